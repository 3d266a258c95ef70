#include "clinic/dERozliczenia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPeriods.h"
#include "platform/os/KvnClock.h"

namespace {

QVariant LubNull(const auto& AWartosc) {
    return AWartosc ? QVariant(*AWartosc) : QVariant();
}

} // namespace

std::optional<QString> TdmERozliczenia::NazwiskoImie(int APacjent) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q, {QStringLiteral("SELECT Nazwisko, Imie FROM Pacjenci WHERE Klucz = :k")},
                     {APacjent}))
        return std::nullopt;
    return Tekst(*q, "NAZWISKO") + u' ' + Tekst(*q, "IMIE");
}

void TdmERozliczenia::PlatnosciOtworz(TKvnClientDataSet& APlatnosci, int APacjent) {
    APlatnosci.Close();
    APlatnosci.QuickExecSQL({QStringLiteral("SELECT * FROM ERozliczenia"),
                             QStringLiteral("WHERE Pacjent = :pacjent"),
                             QStringLiteral("ORDER BY Czas, klucz")},
                            {APacjent});
}

bool TdmERozliczenia::OkresOplacony(int APacjent, const QString& ADzialanie, int ARok, int AMiesiac,
                                    int AIlosc) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT COUNT(Klucz) FROM ERozliczenia"), QStringLiteral("WHERE"),
              QStringLiteral("  pacjent = :pacjent AND dzialanie = :dzialanie AND"),
              QStringLiteral("  rok = :rok AND miesiac = :mies AND sposob IN ('I', 'F')")};
    for (int rok = ARok, mies = AMiesiac, i = 0; i < AIlosc; ++i) {
        q->Params = {APacjent, ADzialanie, rok, mies};
        q->Open();
        if (q->FieldData(0).toInt() > 0)
            return true;
        IncYearMonth(rok, mies, 1);
    }
    return false;
}

int TdmERozliczenia::ZapiszZamiar(int APacjent, int AOsoba, const QString& ARodzaj, const QString& ADane,
                                  const QString& AStan) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int klucz = db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("INSERT INTO EROZLICZENIA_ZLECENIA (KLUCZ, PACJENT, CZAS, OSOBA, RODZAJ, DANE, "
                        "STAN) VALUES (:k, :p, :c, :o, :r, :d, :s)")},
        {klucz, APacjent, KvnClock::Instance().Now(), AOsoba, ARodzaj, ADane, AStan});
    return klucz;
}

void TdmERozliczenia::StanZlecenia(int AZlecenie, const QString& AStan, const QString& AOdpowiedz,
                                   const QString& ABlad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("UPDATE EROZLICZENIA_ZLECENIA SET STAN = :s, ODPOWIEDZ = COALESCE(:o, "
                                    "ODPOWIEDZ), BLAD = :b WHERE KLUCZ = :k")},
                    {AStan, AOdpowiedz.isEmpty() ? QVariant() : QVariant(AOdpowiedz),
                     ABlad.isEmpty() ? QVariant() : QVariant(ABlad.left(1000)), AZlecenie});
}

void TdmERozliczenia::ZlecenieZakonczone(int AZlecenie, const QString& AStan) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q, {QStringLiteral("UPDATE EROZLICZENIA_ZLECENIA SET STAN = :s, BLAD = NULL WHERE KLUCZ = :k")},
        {AStan, AZlecenie});
}

bool TdmERozliczenia::JestPlatnosc(int AKlucz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    return db.IsRecord(*q, {QStringLiteral("SELECT Klucz FROM ERozliczenia WHERE Klucz = :k")}, {AKlucz});
}

int TdmERozliczenia::OsobaPoSymbolu(const QString& ASymbol) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q,
                     {QStringLiteral("SELECT klucz FROM Osoby"), QStringLiteral("WHERE symbol = :symbol")},
                     {ASymbol}))
        return 0;
    return q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
}

void TdmERozliczenia::DopiszPlatnosc(const TPlatnoscPortalu& p) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("INSERT INTO ERozliczenia (KLUCZ, PACJENT, CZAS, DZIALANIE, OSOBA, ZAKLAD, ILOSC, "
                        "WINIEN, RABAT, MA, ROK, MIESIAC, TYP, ID_CENNIK, ID_CENA, NAZWA_CENY, SPOSOB)"),
         QStringLiteral("VALUES (:k, :p, :c, :d, :o, :z, 1, :w, :r, :m, :rok, :mies, :t, :ic, :icn, "
                        ":n, 'F')")},
        {p.Klucz, p.Pacjent, p.Czas, p.Dzialanie, p.Osoba, p.Zaklad, p.Winien, p.Rabat, p.Ma, p.Rok,
         p.Miesiac, p.Typ, LubNull(p.IdCennik), LubNull(p.IdCena), LubNull(p.NazwaCeny)});
}

void TdmERozliczenia::AnulujPlatnosc(int AKlucz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("UPDATE ERozliczenia SET Sposob = 'A' WHERE Klucz = :k")}, {AKlucz});
}

std::optional<TZlecenieZOdpowiedzia> TdmERozliczenia::ZlecenieZOdpowiedzia(int AZlecenie, int APacjent,
                                                                           const QString& AStan) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(
            *q,
            {QStringLiteral("SELECT RODZAJ, DANE, ODPOWIEDZ FROM EROZLICZENIA_ZLECENIA WHERE KLUCZ = :k AND "
                            "PACJENT = :p AND STAN = :s AND ODPOWIEDZ IS NOT NULL")},
            {AZlecenie, APacjent, AStan}))
        return std::nullopt;
    return TZlecenieZOdpowiedzia{Tekst(*q, "RODZAJ"),
                                 q->FieldByName(QStringLiteral("DANE")).AsString().trimmed(),
                                 q->FieldByName(QStringLiteral("ODPOWIEDZ")).AsString()};
}

QList<int> TdmERozliczenia::ZleceniaZOdpowiedzia(int APacjent, const QString& AStan) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT KLUCZ FROM EROZLICZENIA_ZLECENIA WHERE PACJENT = :p AND STAN = :s AND "
                             "ODPOWIEDZ IS NOT NULL ORDER BY CZAS")};
    q->Params = {APacjent, AStan};
    q->Open();
    QList<int> klucze;
    for (; !q->Eof(); q->Next())
        klucze << q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    return klucze;
}

std::vector<TZlecenieNiedokonczone> TdmERozliczenia::Niedokonczone(int APacjent, const QString& AStan) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral(
        "SELECT KLUCZ, CZAS, RODZAJ, ODPOWIEDZ, BLAD FROM EROZLICZENIA_ZLECENIA WHERE PACJENT = "
        ":p AND STAN = :s ORDER BY CZAS")};
    q->Params = {APacjent, AStan};
    q->Open();
    std::vector<TZlecenieNiedokonczone> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                         q->FieldByName(QStringLiteral("CZAS")).AsDateTime(), Tekst(*q, "RODZAJ"),
                         !q->FieldByName(QStringLiteral("ODPOWIEDZ")).IsNull()});
    return wynik;
}
