#include "waitinglists/dDoOczekujacych.h"

#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncSql.h"

namespace {

// The rows of a SELECT with its values bound by position.
template <typename F> void Wiersze(const QString& sql, const QVariantList& params, F&& naWiersz) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!FinSql::Open(*q, {sql}, params))
        return;
    for (q->First(); !q->Eof(); q->Next())
        naWiersz(*q);
}

int Licz(const QString& sql, const QVariantList& params) {
    int n = 0;
    Wiersze(sql, params, [&](const TKvnSqlQuery& q) { n = FinSql::Integer(q, QStringLiteral("ILE")); });
    return n;
}

} // namespace

int TdmDoOczekujacych::PacjenciOddzialu(int AZaklad) {
    return Licz(QStringLiteral("SELECT COUNT(*) AS ILE FROM RuchOddzialowy WHERE ZAKLAD = ? AND STAN = 'O'"),
                {AZaklad});
}

TOddzialOczekujacych TdmDoOczekujacych::UstawieniaOddzialu(int AZaklad) {
    TOddzialOczekujacych wynik;
    Wiersze(QStringLiteral("SELECT LOZKA, DANE FROM Zaklady WHERE KLUCZ = ?"), {AZaklad},
            [&](const TKvnSqlQuery& q) {
                wynik.ObslugaLozek = FinSql::Text(q, QStringLiteral("LOZKA")).trimmed() == u"T";
                TKvnParamList dane;
                dane.SetParamText(FinSql::Text(q, QStringLiteral("DANE")));
                wynik.DlugoscPobytu =
                    dane.ReadAsInteger(QStringLiteral("Domyslne"), QStringLiteral("DlugoscPobytu"), 31);
            });
    return wynik;
}

TLozkaOddzialu TdmDoOczekujacych::LozkaOddzialu(int AZaklad, int APacjent) {
    const QString lozkaOddzialu = QStringLiteral(
        "(L.ZAKLAD = ? OR (L.ZAKLAD IS NULL OR L.ZAKLAD = 0) AND EXISTS (SELECT 1 FROM Lokale K WHERE "
        "K.BUDYNEK = L.BUDYNEK AND K.IDENT = L.LOKAL AND K.ZAKLAD = ?))");
    TLozkaOddzialu wynik;
    wynik.Ilosc =
        Licz(QStringLiteral("SELECT COUNT(*) AS ILE FROM Lozka L WHERE L.STAN <> 'R' AND ") + lozkaOddzialu,
             {AZaklad, AZaklad});
    wynik.Wolne =
        Licz(QStringLiteral("SELECT COUNT(*) AS ILE FROM Lozka L WHERE L.STAN = 'W' AND ") + lozkaOddzialu,
             {AZaklad, AZaklad}) -
        Licz(QStringLiteral("SELECT COUNT(*) AS ILE FROM Zlecenia WHERE TYP IN ('I', 'O') AND "
                            "STAN = 'D' AND WYK_ZAKLAD = ? AND PACJENT <> ?"),
             {AZaklad, APacjent});
    return wynik;
}

QString TdmDoOczekujacych::DaneZakladu(int AZaklad) {
    QString dane;
    Wiersze(QStringLiteral("SELECT DANE FROM Zaklady WHERE KLUCZ = ?"), {AZaklad},
            [&](const TKvnSqlQuery& q) { dane = FinSql::Text(q, QStringLiteral("DANE")); });
    return dane;
}

std::vector<TPrzyjeciaDnia> TdmDoOczekujacych::PrzyjeciaOddzialu(int AZaklad, const QDateTime& AOd,
                                                                 const QDateTime& ADo,
                                                                 std::optional<int> ALekarz) {
    QString sql =
        QStringLiteral("SELECT NA_KIEDY, COUNT(*) AS ILE FROM Zlecenia WHERE ZLC_ZAKLAD = ? AND STAN = 'D' "
                       "AND TYP = 'C' AND COALESCE(PODTYP, 0) <> 1 AND NA_KIEDY >= ? AND NA_KIEDY < ?");
    QVariantList params{AZaklad, AOd, ADo};
    if (ALekarz) {
        sql += QStringLiteral(" AND DO_KOGO = ?");
        params << *ALekarz;
    }
    sql += QStringLiteral(" GROUP BY NA_KIEDY");
    std::vector<TPrzyjeciaDnia> wynik;
    Wiersze(sql, params, [&](const TKvnSqlQuery& q) {
        wynik.push_back({FinSql::Value(q, QStringLiteral("NA_KIEDY")).toDateTime().date(),
                         FinSql::Integer(q, QStringLiteral("ILE"))});
    });
    return wynik;
}

std::vector<TPobytNaOddziale> TdmDoOczekujacych::PobytyOddzialu(int AZaklad, const QDateTime& AOd,
                                                                const QDateTime& ADo) {
    std::vector<TPobytNaOddziale> wynik;
    Wiersze(
        QStringLiteral("SELECT R.PRZ_DATA, R.WYP_DATA, P.TYPWIZYTY FROM RuchOddzialowy R JOIN Pobyty P ON "
                       "P.KLUCZ = R.POBYT WHERE R.ZAKLAD = ? AND R.PRZ_DATA < ? AND (R.WYP_DATA IS NULL OR "
                       "R.WYP_DATA >= ?)"),
        {AZaklad, ADo, AOd}, [&](const TKvnSqlQuery& w) {
            wynik.push_back({FinSql::Value(w, QStringLiteral("PRZ_DATA")).toDateTime(),
                             FinSql::Value(w, QStringLiteral("WYP_DATA")).toDateTime(),
                             FinSql::Text(w, QStringLiteral("TYPWIZYTY"))});
        });
    return wynik;
}

std::vector<TPlanowanePrzyjecie> TdmDoOczekujacych::PlanowanePrzyjecia(int AZaklad, const QDateTime& AOd,
                                                                       const QDateTime& ADo) {
    std::vector<TPlanowanePrzyjecie> wynik;
    Wiersze(QStringLiteral(
                "SELECT NA_KIEDY, TYPWIZYTY FROM Zlecenia WHERE ZLC_ZAKLAD = ? AND STAN = 'D' AND TYP = 'C' "
                "AND COALESCE(PODTYP, 0) <> 1 AND NA_KIEDY >= ? AND NA_KIEDY < ? ORDER BY NA_KIEDY"),
            {AZaklad, AOd, ADo}, [&](const TKvnSqlQuery& w) {
                wynik.push_back({FinSql::Value(w, QStringLiteral("NA_KIEDY")).toDateTime().date(),
                                 FinSql::Text(w, QStringLiteral("TYPWIZYTY"))});
            });
    return wynik;
}

std::vector<TOperacjeSali> TdmDoOczekujacych::OperacjeBloku(int ABlok, const QDateTime& AOd,
                                                            const QDateTime& ADo) {
    std::vector<TOperacjeSali> wynik;
    Wiersze(QStringLiteral(
                "SELECT CAST(BLOK_NA_KIEDY AS DATE) AS DZIEN, SALA, COUNT(*) AS ILE FROM Zlecenia WHERE "
                "BLOK = ? AND TYP = 'C' AND PODTYP IN (1, 2) AND STAN = 'D' AND BLOK_NA_KIEDY >= ? AND "
                "BLOK_NA_KIEDY < ? GROUP BY 1, 2"),
            {ABlok, AOd, ADo}, [&](const TKvnSqlQuery& w) {
                wynik.push_back({FinSql::Value(w, QStringLiteral("DZIEN")).toDate(),
                                 FinSql::Text(w, QStringLiteral("SALA")).trimmed(),
                                 FinSql::Integer(w, QStringLiteral("ILE"))});
            });
    return wynik;
}

bool TdmDoOczekujacych::OczekujeNaOddzial(int APacjent, int AZaklad, int APobyt) {
    return Licz(QStringLiteral("SELECT COUNT(*) AS ILE FROM Zlecenia WHERE PACJENT = ? AND TYP = 'C' AND "
                               "COALESCE(PODTYP, 0) <> 1 AND STAN = 'D' AND ZLC_ZAKLAD = ? AND "
                               "(POBYT IS NULL OR POBYT <> ?)"),
                {APacjent, AZaklad, APobyt}) > 0;
}

bool TdmDoOczekujacych::OczekujeNaOperacje(int APacjent, int APobyt) {
    return Licz(QStringLiteral("SELECT COUNT(*) AS ILE FROM Zlecenia WHERE PACJENT = ? AND TYP = 'C' AND "
                               "PODTYP IN (1, 2) AND STAN = 'D' AND (POBYT IS NULL OR POBYT <> ?)"),
                {APacjent, APobyt}) > 0;
}
