#include "nfz/dPobierzFakturyChemioterapii.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"

#include <QStringList>

namespace {

std::unique_ptr<TKvnSqlQuery> Otworz(const QStringList& sql, const QVariantList& params) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = sql;
    q->Params = params;
    q->Open();
    return q;
}

double Suma(const QStringList& sql, const QVariantList& params) {
    const auto q = Otworz(sql, params);
    return q->Eof() ? 0 : RoundValue(LiczbaRzeczywistaKolumny(*q, QStringLiteral("SUMA")), 4);
}

} // namespace

std::vector<TWydanieChemii> TdmPobierzFakturyChemioterapii::Wydania(int APacjent, int APobyt,
                                                                    const QDate& AOd, const QDate& ADo) {
    const auto q = Otworz(
        {QStringLiteral("SELECT W.PRODUKT, R.NAZWA_HANDLOWA, R.KOD_KRESKOWY, P.WMAGAZYNIE, W.SERIA, "
                        "SUM(P.ILOSC) AS ILOSC, SUM(P.DAWKA) AS DAWKA, SUM(P.ZUZYCIE) AS ZUZYCIE"),
         QStringLiteral("FROM ObrotyMagazynu O JOIN PozycjaObrotu P ON P.OBROTYMAGAZYNU = O.KLUCZ"),
         QStringLiteral("JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE JOIN Produkty R ON R.KLUCZ = W.PRODUKT"),
         QStringLiteral("WHERE R.CHEMIOTERAPIA = 'T' AND COALESCE(NULLIF(P.PRZYCH_ROZCH, ''), "
                        "O.PRZYCH_ROZCH) = '-'"),
         QStringLiteral("AND P.PACJENT = :pacjent AND P.POBYT = :pobyt"),
         QStringLiteral("AND O.DATA_WYST >= :od AND O.DATA_WYST < :do"),
         QStringLiteral("GROUP BY W.PRODUKT, R.NAZWA_HANDLOWA, R.KOD_KRESKOWY, P.WMAGAZYNIE, W.SERIA"),
         QStringLiteral("ORDER BY W.PRODUKT, P.WMAGAZYNIE, W.SERIA")},
        {APacjent, APobyt, AOd.isValid() ? QVariant(AOd.startOfDay()) : QVariant(),
         ADo.isValid() ? QVariant(ADo.addDays(1).startOfDay()) : QVariant()});
    std::vector<TWydanieChemii> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({LiczbaKolumny(*q, QStringLiteral("PRODUKT")), Tekst(*q, "NAZWA_HANDLOWA"),
                         LiczbaKolumny(*q, QStringLiteral("WMAGAZYNIE")), Tekst(*q, "SERIA"),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC")),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("DAWKA")),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("ZUZYCIE"))});
    return wynik;
}

double TdmPobierzFakturyChemioterapii::Rozliczono(int APacjent, int APobyt, int AZaklad, int AProdukt) {
    return Suma({QStringLiteral("SELECT SUM(F.ILOSC_SUBST_CZ) AS SUMA FROM Faktury_swiadczenia_pacjenta F"),
                 QStringLiteral("JOIN Swiadczenia_pacjenta S ON S.KLUCZ = F.SWIADCZENIE_PACJENTA"),
                 QStringLiteral("WHERE S.PACJENT = :pacjent AND S.POBYT = :pobyt AND S.ZAKLAD = :zaklad AND "
                                "S.PRODUKT_CHEMII = :produkt")},
                {APacjent, APobyt, AZaklad, AProdukt});
}

double TdmPobierzFakturyChemioterapii::JednostekMiary(int AProdukt) {
    const auto q =
        Otworz({QStringLiteral("SELECT ILOSC_J_MIARY FROM Produkty WHERE KLUCZ = :k")}, {AProdukt});
    return q->Eof() ? 0 : LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC_J_MIARY"));
}

std::vector<TPrzychodChemii> TdmPobierzFakturyChemioterapii::Przychody(int AWMagazynie) {
    const auto q = Otworz(
        {QStringLiteral(
             "SELECT O.FIRMA, O.FAKTURA, O.TYP_DOKUM, P.KLUCZ, P.POZYCJA, O.DOKUMENT_MM, O.DATA_WYST, "
             "P.ILOSC, R.ILOSC_J_MIARY, W.PRODUKT, W.SERIA"),
         QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU"),
         QStringLiteral(
             "JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE LEFT JOIN Produkty R ON R.KLUCZ = W.PRODUKT"),
         // The ward stock writes the direction on its documents only.
         QStringLiteral(
             "WHERE P.WMAGAZYNIE = :w AND COALESCE(NULLIF(P.PRZYCH_ROZCH, ''), O.PRZYCH_ROZCH) = '+'"),
         QStringLiteral("AND (P.BEZNFZ IS NULL OR P.BEZNFZ IN ('', 'N'))"),
         QStringLiteral("ORDER BY O.DATA_WYST DESC, P.KLUCZ DESC")},
        {AWMagazynie});
    std::vector<TPrzychodChemii> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({LiczbaKolumny(*q, QStringLiteral("FIRMA")), Tekst(*q, "FAKTURA"),
                         Tekst(*q, "TYP_DOKUM"), LiczbaKolumny(*q, QStringLiteral("KLUCZ")),
                         WartoscKolumny(*q, QStringLiteral("POZYCJA")),
                         LiczbaKolumny(*q, QStringLiteral("DOKUMENT_MM")),
                         WartoscKolumny(*q, QStringLiteral("DATA_WYST")).toDateTime(),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC")),
                         LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC_J_MIARY")),
                         LiczbaKolumny(*q, QStringLiteral("PRODUKT")), Tekst(*q, "SERIA")});
    return wynik;
}

QList<int> TdmPobierzFakturyChemioterapii::ZrodlaPrzesuniecia(int ADokumentMM, int AProdukt,
                                                              const QVariant& APozycja) {
    const auto q = Otworz(
        {QStringLiteral(
             "SELECT P.WMAGAZYNIE FROM PozycjaObrotu P JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE"),
         QStringLiteral("WHERE P.OBROTYMAGAZYNU = :mm AND W.PRODUKT = :produkt AND P.POZYCJA = :pozycja")},
        {ADokumentMM, AProdukt, APozycja});
    QList<int> wynik;
    for (; !q->Eof(); q->Next())
        wynik << LiczbaKolumny(*q, QStringLiteral("WMAGAZYNIE"));
    return wynik;
}

double TdmPobierzFakturyChemioterapii::UzyteNaInnych(int ALinia, int ASwiadczenie) {
    return Suma({QStringLiteral("SELECT SUM(ILOSC_SUBST_CZ) AS SUMA FROM Faktury_swiadczenia_pacjenta"),
                 QStringLiteral("WHERE POZYCJA_OBROTU = :linia AND SWIADCZENIE_PACJENTA <> :s")},
                {ALinia, ASwiadczenie});
}

std::optional<TSprzedawcaChemii> TdmPobierzFakturyChemioterapii::Sprzedawca(int AFirma) {
    const auto q =
        Otworz({QStringLiteral("SELECT NAZWA1, NAZWA2, NAZWA3, NIP FROM Firmy WHERE KLUCZ = :k")}, {AFirma});
    if (q->Eof())
        return std::nullopt;
    QStringList nazwa;
    for (const char* czesc : {"NAZWA1", "NAZWA2", "NAZWA3"})
        if (const QString t = Tekst(*q, czesc).trimmed(); !t.isEmpty())
            nazwa << t;
    return TSprzedawcaChemii{nazwa.join(u' '), Tekst(*q, "NIP")};
}

QList<double> TdmPobierzFakturyChemioterapii::TaryfyNFZ(int AProdukt, const QString& AKodKreskowy,
                                                        const QDate& ADzien) {
    const auto q = Otworz(
        {QStringLiteral("SELECT TARYFA_BAZOWA FROM Taryfy_produktow"),
         QStringLiteral("WHERE (PRODUKT = :produkt OR KOD_KRESKOWY = :kod) AND UPPER(KOD_KATALOGU) = '1N'"),
         QStringLiteral("AND DATA_OD <= :koniec AND (DATA_DO IS NULL OR DATA_DO >= :koniec)")},
        {AProdukt, AKodKreskowy.isEmpty() ? QVariant() : QVariant(AKodKreskowy),
         ADzien.isValid() ? QVariant(ADzien) : QVariant(), ADzien.isValid() ? QVariant(ADzien) : QVariant()});
    QList<double> wynik;
    for (; !q->Eof(); q->Next())
        wynik << LiczbaRzeczywistaKolumny(*q, QStringLiteral("TARYFA_BAZOWA"));
    return wynik;
}
