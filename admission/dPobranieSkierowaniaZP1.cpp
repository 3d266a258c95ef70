#include "admission/dPobranieSkierowaniaZP1.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace {

int Klucz(const QStringList& ASql, const QVariant& AWartosc) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto pole = db.QuickExecSQL(*q, ASql, {AWartosc}, QStringLiteral("KLUCZ"));
    return pole ? pole->AsInteger() : 0;
}

QString Tekst(const TKvnSqlQuery& q, const char* APole) {
    return q.FieldByName(QString::fromLatin1(APole)).AsString().trimmed();
}

} // namespace

std::vector<TJednostkaSkierowania> TdmPobranieSkierowaniaZP1::Jednostki(bool AIzbaPrzyjec) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT * FROM Zaklady"),
              QStringLiteral("WHERE"),
              QStringLiteral("  (Aktywny IS NULL OR Aktywny = 'T') AND"),
              QStringLiteral("  (Jednostka IS NOT NULL AND Jednostka <> '' OR NrJednostki IS NOT NULL AND "
                             "NrJednostki <> '') AND"),
              AIzbaPrzyjec ? QStringLiteral("  (Grupa = 'O')")
                           : QStringLiteral("  (Grupa IN ('P', 'D', 'Z'))"),
              QStringLiteral("ORDER BY Nazwa")};
    q->Open();
    std::vector<TJednostkaSkierowania> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), Tekst(*q, "NAZWA"),
                         Tekst(*q, "JEDNOSTKA"), Tekst(*q, "NRJEDNOSTKI")});
    return wynik;
}

std::optional<TIdentyfikacjaPacjenta> TdmPobranieSkierowaniaZP1::IdentyfikacjaPacjenta(int APacjent) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(
            *q,
            {QStringLiteral("SELECT Pesel, TypDowodu, Dowod, Ubezpieczyciel FROM Pacjenci WHERE klucz = :k")},
            {APacjent}))
        return std::nullopt;
    return TIdentyfikacjaPacjenta{Tekst(*q, "PESEL"), Tekst(*q, "TYPDOWODU"), Tekst(*q, "DOWOD"),
                                  q->FieldByName(QStringLiteral("UBEZPIECZYCIEL")).AsInteger()};
}

int TdmPobranieSkierowaniaZP1::ZarejestrowaneZlecenie(const QString& AKluczP1) {
    return Klucz({QStringLiteral("SELECT FIRST 1 klucz FROM Zlecenia"),
                  QStringLiteral("WHERE P1_klucz = :klucz AND Typ = 'T' AND"),
                  QStringLiteral("  (P1_rodzaj IS DISTINCT FROM 'P1_OD' OR Stan IS DISTINCT FROM 'R' OR"),
                  QStringLiteral("   COALESCE(P1_status, '') = '')")},
                 AKluczP1);
}

int TdmPobranieSkierowaniaZP1::PacjentPoPeselu(const QString& APesel) {
    return Klucz({QStringLiteral("SELECT klucz FROM Pacjenci"), QStringLiteral("WHERE Pesel = :pesel")},
                 APesel);
}

int TdmPobranieSkierowaniaZP1::PacjentPoPaszporcie(const QString& ADowod) {
    return Klucz({QStringLiteral("SELECT klucz FROM Pacjenci"),
                  QStringLiteral("WHERE TypDowodu = '2' AND dowod = :dowod")},
                 ADowod);
}

int TdmPobranieSkierowaniaZP1::OsobaPoSymbolu(const QString& ASymbol) {
    return Klucz({QStringLiteral("SELECT klucz FROM Osoby"), QStringLiteral("WHERE symbol = :symbol")},
                 ASymbol);
}

int TdmPobranieSkierowaniaZP1::FirmaPoRegonie14(const QString& ARegon14) {
    return Klucz({QStringLiteral("SELECT klucz FROM Firmy"), QStringLiteral("WHERE regon14 = :regon")},
                 ARegon14);
}

int TdmPobranieSkierowaniaZP1::FirmaPoRegonie(const QString& ARegon) {
    return Klucz({QStringLiteral("SELECT klucz FROM Firmy"), QStringLiteral("WHERE regon = :regon")}, ARegon);
}

int TdmPobranieSkierowaniaZP1::ZakladPoNumerze(const QString& ANrJednostki) {
    return Klucz({QStringLiteral("SELECT klucz FROM zaklady"), QStringLiteral("WHERE NrJednostki = :nr")},
                 ANrJednostki);
}

std::optional<TOsobaSkierowania> TdmPobranieSkierowaniaZP1::Osoba(int AKlucz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q, {QStringLiteral("SELECT Symbol, Nazwisko, Imie FROM Osoby WHERE klucz = :k")},
                     {AKlucz}))
        return std::nullopt;
    return TOsobaSkierowania{Tekst(*q, "SYMBOL"), Tekst(*q, "NAZWISKO"), Tekst(*q, "IMIE")};
}

QString TdmPobranieSkierowaniaZP1::SymbolOsoby(int AKlucz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto s = db.QuickExecSQL(
        *q, {QStringLiteral("SELECT symbol FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")}, {AKlucz},
        QStringLiteral("SYMBOL"));
    return s ? s->AsString().trimmed() : QString();
}

std::optional<TFirmaSkierowania> TdmPobranieSkierowaniaZP1::Firma(int AKlucz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q, {QStringLiteral("SELECT Regon, Regon14, Nazwa FROM Firmy WHERE klucz = :k")},
                     {AKlucz}))
        return std::nullopt;
    return TFirmaSkierowania{Tekst(*q, "REGON"), Tekst(*q, "REGON14"), Tekst(*q, "NAZWA")};
}

void TdmPobranieSkierowaniaZP1::JednostkiFirmyOtworz(TKvnClientDataSet& AJednostki, int AFirma) {
    AJednostki.Close();
    AJednostki.QuickExecSQL({QStringLiteral("SELECT * FROM ZAKLADY_FIRM"),
                             QStringLiteral("WHERE firma = :firma"),
                             QStringLiteral("ORDER BY kod_VII, kod_VIII")},
                            {AFirma});
}

int TdmPobranieSkierowaniaZP1::NowyPobytZamiaru(int APacjent, const QDateTime& AData) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int pobyt = db.FetchKey(QStringLiteral("DAJ_POBYT"));
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA)"),
                     QStringLiteral("VALUES (:k, :p, 'P', :d)")},
                    {pobyt, APacjent, AData});
    return pobyt;
}

void TdmPobranieSkierowaniaZP1::UsunZamiar(int AZlecenie, int APobyt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("DELETE FROM Skierowania_P1 WHERE Zlecenie = :z")}, {AZlecenie});
    db.QuickExecSQL(
        *q, {QStringLiteral("DELETE FROM Zlecenia WHERE Klucz = :z AND COALESCE(P1_status, '') = ''")},
        {AZlecenie});
    db.QuickExecSQL(*q, {QStringLiteral("DELETE FROM Pobyty WHERE Klucz = :p AND Rodzaj = 'P'")}, {APobyt});
}
