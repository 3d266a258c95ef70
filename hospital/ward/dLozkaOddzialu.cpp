#include "hospital/ward/dLozkaOddzialu.h"

#include "framework/session/KvnSqlQuery.h"

void TdmLozkaOddzialu::OtworzLozka(TKvnSqlQuery& AQuery, int AOddzial) {
    // A room is known by its building and ident: two buildings may number their rooms alike.
    AQuery.SQL = {
        QStringLiteral("SELECT B.Ident AS BD_Ident, B.Nazwa AS BD_Nazwa,"),
        QStringLiteral(
            "  K.Ident AS LK_Ident, K.Nazwa AS LK_Nazwa, K.Grupa AS LK_Grupa, K.Zaklad AS LK_Zaklad,"),
        QStringLiteral("  L.Klucz, L.Numer, L.Rodzaj, L.Plec, L.Stan, L.Zaklad AS LZ_Zaklad, L.Pacjent,"),
        QStringLiteral("  P.Nazwisko, P.Imie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal,"),
        QStringLiteral("  R.Przepustka, R.Zaklad AS PC_Zaklad"),
        QStringLiteral("FROM Lozka L"),
        QStringLiteral("  JOIN Lokale K ON K.Budynek = L.Budynek AND K.Ident = L.Lokal"),
        QStringLiteral("  JOIN Budynki B ON B.Ident = K.Budynek"),
        QStringLiteral("  LEFT JOIN Pacjenci P ON P.Klucz = L.Pacjent"),
        QStringLiteral("  LEFT JOIN RuchOddzialowy R ON R.Pacjent = L.Pacjent AND R.Stan = 'O'"),
        QStringLiteral(
            "WHERE (K.Zaklad = :oddzial AND (L.Zaklad IS NULL OR L.Zaklad = 0 OR L.Zaklad = K.Zaklad))"),
        QStringLiteral("   OR L.Zaklad = :oddzial2"),
        QStringLiteral("   OR ((K.Zaklad IS NULL OR K.Zaklad = 0) AND (L.Zaklad IS NULL OR L.Zaklad = 0))"),
        QStringLiteral("ORDER BY B.Ident, K.Ident, L.Numer")};
    AQuery.Params = {AOddzial, AOddzial};
    AQuery.Open();
}
