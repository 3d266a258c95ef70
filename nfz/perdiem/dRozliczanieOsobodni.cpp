#include "nfz/perdiem/dRozliczanieOsobodni.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace {

QDateTime Chwila(const QDate& d) {
    return d.isValid() ? d.startOfDay() : QDateTime();
}

} // namespace

QString TdmRozliczanieOsobodni::NazwiskoImie(int APacjent) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q, QStringLiteral("SELECT NAZWISKO, IMIE FROM Pacjenci WHERE KLUCZ = :k"), APacjent))
        return {};
    return (Tekst(*q, "NAZWISKO").trimmed() + u' ' + Tekst(*q, "IMIE").trimmed()).trimmed();
}

std::vector<TSwiadczenieOsobodni> TdmRozliczanieOsobodni::Swiadczenia(int APacjent, int APobyt, int AZaklad,
                                                                      int AWizyta, const QDate& AStart,
                                                                      const QDate& AKoniec) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT SP.SWIADCZENIE, SW.NAZWA, SP.DATA_OD, SP.DATA_DO, SP.ILOSC, SP.ILOSC_ROZL, "
                       "SP.PUNKTY"),
        QStringLiteral("FROM Swiadczenia_pacjenta SP JOIN Swiadczenia SW ON SW.KLUCZ = SP.SWIADCZENIE"),
        QStringLiteral("WHERE SP.PACJENT = :pacjent AND SP.POBYT = :pobyt AND SP.ZAKLAD = :zaklad AND "
                       "SP.WIZYTA = :wizyta"),
        QStringLiteral("AND SP.DOKASY = 'T' AND (SP.ANULOWANO IS NULL OR SP.ANULOWANO = 'N')"),
        QStringLiteral("AND SW.SCHEM_KROTN IN ('OB', 'OZ')"),
        QStringLiteral("AND SP.DATA_OD < :koniec AND SP.DATA_DO >= :poczatek"),
        QStringLiteral("ORDER BY SP.DATA_OD")};
    q->Params = {APacjent, APobyt, AZaklad, AWizyta, Chwila(AKoniec.addDays(1)), Chwila(AStart)};
    q->Open();
    std::vector<TSwiadczenieOsobodni> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({LiczbaKolumny(*q, QStringLiteral("SWIADCZENIE")), Tekst(*q, "NAZWA"),
                         WartoscKolumny(*q, QStringLiteral("DATA_OD")).toDateTime(),
                         WartoscKolumny(*q, QStringLiteral("DATA_DO")).toDateTime(),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC")),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC_ROZL")),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("PUNKTY"))});
    return wynik;
}
