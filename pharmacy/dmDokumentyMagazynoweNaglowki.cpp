// The reads of the stock-document window's header work: the hospital pharmacy, a store's group
// and a person's rights in it, the checks before a document is saved or deleted, and what a
// correction takes over from its original.

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dmDokumentyMagazynowe.h"

int TdmDokumentyMagazynowe::ApteczkaSzpitalna(TdmDataBase& ASesja) {
    auto q = ASesja.NewQuery();
    q->SQL = {
        QStringLiteral("SELECT FIRST 2 KLUCZ FROM Zaklady WHERE GRUPA = 'T'"),
        QStringLiteral("  AND (AKTYWNY IS NULL OR AKTYWNY = '' OR AKTYWNY = 'T') AND MODULOBSLUGI = 'T'")};
    q->Open();
    if (q->RecordCount() != 1)
        return 0;
    return q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
}

QString TdmDokumentyMagazynowe::GrupaZakladu(TdmDataBase& ASesja, int AZaklad) {
    auto q = ASesja.NewQuery();
    const auto grupa = ASesja.QuickExecSQL(*q, {QStringLiteral("SELECT GRUPA FROM Zaklady WHERE KLUCZ = :k")},
                                           {AZaklad}, QStringLiteral("GRUPA"));
    return grupa ? grupa->AsString().trimmed() : QString();
}

std::optional<std::pair<QString, QString>> TdmDokumentyMagazynowe::TypDokumentu(int AKlucz) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q, QStringLiteral("SELECT TYP_DOKUM, PODTYP_DOKUM FROM ObrotyMagazynu WHERE KLUCZ = ?"),
                AKlucz))
        return std::nullopt;
    return std::pair{Tekst(*q, "TYP_DOKUM"), Tekst(*q, "PODTYP_DOKUM")};
}

QString TdmDokumentyMagazynowe::PrawoOsoby(TdmDataBase& ASesja, int AOsoba, int AZaklad,
                                           const QString& AZakladka, const QString& APrawo) {
    auto q = ASesja.NewQuery();
    const auto w = ASesja.QuickExecSQL(
        *q,
        {QStringLiteral("SELECT WARTOSC FROM Prawa_uzytkownikow WHERE OSOBA = :o AND KTO = 'O'"),
         QStringLiteral("  AND DOTYCZY = :d AND ZAKLADKA = :z AND PRAWO = :p")},
        {AOsoba, AZaklad, AZakladka, APrawo}, QStringLiteral("WARTOSC"));
    return w ? w->AsString().trimmed() : QString();
}

bool TdmDokumentyMagazynowe::FakturaFirmyWRoku(int ADokument, int ARok, int AFirma, const QString& AFaktura) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    return db.IsRecord(
        *q,
        {QStringLiteral("SELECT 1 FROM ObrotyMagazynu WHERE KLUCZ <> :k AND ROK = :r AND FIRMA = :f"),
         QStringLiteral("  AND FAKTURA = :n")},
        {ADokument, ARok, AFirma, AFaktura});
}

bool TdmDokumentyMagazynowe::DokumentZafakturowany(int ADokument) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    return db.IsRecord(
        *q,
        {QStringLiteral(
             "SELECT 1 FROM SpecyfikacjaFaktury S JOIN PozycjaObrotu P ON P.KLUCZ = S.POZYCJAOBROTU"),
         QStringLiteral("WHERE P.OBROTYMAGAZYNU = :o")},
        {ADokument});
}

int TdmDokumentyMagazynowe::PierwszaWydanaPartia(int ADokument) {
    auto q = Session().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT KLUCZ FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o AND ZDJETO_ILOSCI > 0"),
        QStringLiteral("ORDER BY POZYCJA")};
    q->Params = {ADokument};
    q->Open();
    return q->Eof() ? 0 : q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
}

std::optional<TdmDokumentyMagazynowe::TZrodloDokumentu> TdmDokumentyMagazynowe::ZrodloDokumentu(int AKlucz) {
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("SELECT DOKUMENT_MM, DO_FAKTURY FROM ObrotyMagazynu WHERE KLUCZ = :k")};
    q->Params = {AKlucz};
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return TZrodloDokumentu{q->FieldByName(QStringLiteral("DOKUMENT_MM")).AsInteger(),
                            q->FieldByName(QStringLiteral("DO_FAKTURY")).AsInteger()};
}

bool TdmDokumentyMagazynowe::DokumentKorygowany(int AKlucz) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    return db.IsRecord(*q, {QStringLiteral("SELECT 1 FROM ObrotyMagazynu WHERE ORYGKLUCZ = :k")}, {AKlucz});
}

bool TdmDokumentyMagazynowe::DokumentPrzyjetyMM(int AKlucz) {
    TdmDataBase& db = Session();
    auto q = db.NewQuery();
    return db.IsRecord(*q, {QStringLiteral("SELECT 1 FROM ObrotyMagazynu WHERE DOKUMENT_MM = :k")}, {AKlucz});
}

std::optional<TdmDokumentyMagazynowe::TDaneOryginalu> TdmDokumentyMagazynowe::DaneOryginalu(int AKlucz) {
    auto q = Session().NewQuery();
    q->SQL = {QStringLiteral("SELECT ZAKLAD_PRZYJ, FIRMA, PACJENT, POBYT, ODBIERAJACY, POBRAL, PODTYP_DOKUM"),
              QStringLiteral("FROM ObrotyMagazynu WHERE KLUCZ = :k")};
    q->Params = {AKlucz};
    q->Open();
    if (q->Eof())
        return std::nullopt;
    const auto liczba = [&q](const char* pole) {
        return q->FieldByName(QString::fromLatin1(pole)).AsInteger();
    };
    return TDaneOryginalu{liczba("ZAKLAD_PRZYJ"),
                          liczba("FIRMA"),
                          liczba("PACJENT"),
                          liczba("POBYT"),
                          liczba("ODBIERAJACY"),
                          liczba("POBRAL"),
                          q->FieldByName(QStringLiteral("PODTYP_DOKUM")).AsString().trimmed()};
}
