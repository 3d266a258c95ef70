#include "pharmacy/dChemoterapiaDoNFZ.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace {

double Rzeczywista(const TKvnSqlQuery& q, const char* kolumna) {
    return q.FieldByName(QString::fromLatin1(kolumna)).AsFloat();
}

int Calkowita(const TKvnSqlQuery& q, const char* kolumna) {
    return q.FieldByName(QString::fromLatin1(kolumna)).AsInteger();
}

} // namespace

std::optional<TdmChemoterapiaDoNFZ::TDokument> TdmChemoterapiaDoNFZ::Dokument(int ADokument) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q,
                QStringLiteral(
                    "SELECT TYP_DOKUM, NR_DOKUM, FAKTURA, DATA_WYST, KOM_NFZ, USUNIECIE_NFZ, WERSJA_NFZ, "
                    "FIRMA, KOREKTA, ORYGKLUCZ FROM ObrotyMagazynu WHERE KLUCZ = ?"),
                ADokument))
        return std::nullopt;
    return TDokument{Tekst(*q, "TYP_DOKUM"),      Tekst(*q, "NR_DOKUM"),
                     Tekst(*q, "FAKTURA"),        q->FieldByName(QStringLiteral("DATA_WYST")).AsDateTime(),
                     Calkowita(*q, "KOM_NFZ"),    Tekst(*q, "USUNIECIE_NFZ"),
                     Calkowita(*q, "WERSJA_NFZ"), Calkowita(*q, "FIRMA"),
                     Tekst(*q, "KOREKTA"),        Calkowita(*q, "ORYGKLUCZ")};
}

std::optional<TdmChemoterapiaDoNFZ::TSprzedawca> TdmChemoterapiaDoNFZ::Sprzedawca(int AFirma) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q,
                QStringLiteral(
                    "SELECT NIPBEZKRESEK, NAZWA1, NAZWA2, NAZWA3, ADRKRAJ, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, "
                    "ADRULICA, ADRDOM, ADRLOKAL, ADRKODTERYT FROM Firmy WHERE KLUCZ = ?"),
                AFirma))
        return std::nullopt;
    return TSprzedawca{Tekst(*q, "NIPBEZKRESEK"),   Tekst(*q, "NAZWA1"),     Tekst(*q, "NAZWA2"),
                       Tekst(*q, "NAZWA3"),         Tekst(*q, "ADRKRAJ"),    Tekst(*q, "ADRKODPOCZTOWY"),
                       Tekst(*q, "ADRMIEJSCOWOSC"), Tekst(*q, "ADRULICA"),   Tekst(*q, "ADRDOM"),
                       Tekst(*q, "ADRLOKAL"),       Tekst(*q, "ADRKODTERYT")};
}

QList<TdmChemoterapiaDoNFZ::TPozycja> TdmChemoterapiaDoNFZ::Pozycje(int ADokument) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT PO.POZYCJA, PO.ILOSCOPAK, PO.CENAOPAK, PO.ILOSC, PO.WARTOSC, PO.BEZNFZ, "
                        "P.CHEMIOTERAPIA, P.KOD_NFZ, P.DAWKA AS DAWKAPROD, P.KOD_KRESKOWY, P.NAZWA_HANDLOWA, "
                        "P.ILOSC_J_MIARY, P.ILOSC_W_OPAK, O.TYP_DOKUM, O.PODTYP_DOKUM"),
         QStringLiteral("FROM PozycjaObrotu PO JOIN ObrotyMagazynu O ON O.KLUCZ = PO.OBROTYMAGAZYNU"),
         QStringLiteral("  LEFT JOIN WMagazynie W ON W.KLUCZ = PO.WMAGAZYNIE"),
         QStringLiteral("  LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
         QStringLiteral("WHERE PO.OBROTYMAGAZYNU = :d ORDER BY PO.POZYCJA, PO.KLUCZ")},
        {ADokument});
    QList<TPozycja> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik << TPozycja{Calkowita(*q, "POZYCJA"),
                          Rzeczywista(*q, "ILOSCOPAK"),
                          Rzeczywista(*q, "CENAOPAK"),
                          Rzeczywista(*q, "ILOSC"),
                          Rzeczywista(*q, "WARTOSC"),
                          Tekst(*q, "CHEMIOTERAPIA") == u"T" && Tekst(*q, "BEZNFZ") != u"T",
                          Calkowita(*q, "KOD_NFZ"),
                          Rzeczywista(*q, "DAWKAPROD"),
                          Tekst(*q, "KOD_KRESKOWY"),
                          Tekst(*q, "NAZWA_HANDLOWA"),
                          Rzeczywista(*q, "ILOSC_J_MIARY"),
                          Rzeczywista(*q, "ILOSC_W_OPAK"),
                          Tekst(*q, "TYP_DOKUM") == u"PZ" && Tekst(*q, "PODTYP_DOKUM") == u"IMD"};
    return wynik;
}

qint64 TdmChemoterapiaDoNFZ::OstatniNumerKomunikatu(const QString& ATyp) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto max =
        db.QuickExecSQL(*q, {QStringLiteral("SELECT MAX(NUMER) FROM KomunikacjaNFZ WHERE TYP = :typ")},
                        {ATyp}, QStringLiteral("MAX"));
    return max ? max->AsInteger() : 0;
}

std::optional<QString> TdmChemoterapiaDoNFZ::PlikKomunikatu(qint64 ANumer) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(
            *q,
            QStringLiteral("SELECT FIRST 1 NAZWAPLIKU FROM KomunikacjaNFZ WHERE TYP = 'FZX' AND NUMER = ?"),
            ANumer))
        return std::nullopt;
    return Tekst(*q, "NAZWAPLIKU");
}

void TdmChemoterapiaDoNFZ::OznaczWyslanie(int ADokument, qint64 ANumer, int AWersja, bool AWycofanie) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("UPDATE ObrotyMagazynu SET KOM_NFZ = :n, WERSJA_NFZ = :w, "
                                    "USUNIECIE_NFZ = :u WHERE KLUCZ = :k")},
                    {ANumer, AWersja, AWycofanie ? QVariant(QStringLiteral("T")) : QVariant(), ADokument});
}
