#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

// A store with two records of two products; a receipt of last year, a receipt of 1 January (one
// line fully taken, one in part) and an issue of today late in the evening.
class WykazyDokumentowTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8100, 'Apteka', 'APT', 'T')",
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8101, 'Oddział', 'ODD', 'O')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (8110, 'L', 'Ferrum', 'T')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (8111, 8110, "
            "'Żelazo', 10)",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (8112, 8110, "
            "'Ferrum', 5)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) VALUES (8120, 8100, "
            "8111, "
            "8110, 12, 24)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) VALUES (8121, 8100, "
            "8112, "
            "8110, 3, 6)",
            // key, direction, type, number, date
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, "
            "NR_DOKUM, DATA_WYST) VALUES (8130, 8100, 2025, 12, 'L', '+', 'PZ', 'XXX', '5', '2025-12-31 "
            "12:00')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, "
            "PODTYP_DOKUM, "
            "NR_DOKUM, DATA_WYST) VALUES (8131, 8100, 2026, 1, 'L', '+', 'PZ', 'XXX', '1', '2026-01-01 "
            "00:00')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, TYP, PRZYCH_ROZCH, "
            "TYP_DOKUM, "
            "PODTYP_DOKUM, NR_DOKUM, DATA_WYST) VALUES (8132, 8100, 8101, 2026, 3, 'L', '-', 'RW', 'XXX', "
            "'7', "
            "'2026-03-10 23:00')",
            // line = position, header, record, direction, quantity, value, taken
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (8140, 8140, 8130, 8120, 8110, '+', 10, 20, 0, 0)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (8141, 8141, 8131, "
            "8120, 8110, "
            "'+', 5, 10, 0, 0, 4.999995, 10.0005)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (8142, 8142, 8131, "
            "8121, 8110, "
            "'+', 4, 8, 0, 0, 1, 2)",
            "INSERT INTO PozycjaObrotu (KLUCZ, POZYCJA, OBROTYMAGAZYNU, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, "
            "ILOSC, "
            "WARTOSC, ORYGILOSC, ORYGWARTOSC) VALUES (8143, 8143, 8132, 8120, 8110, '-', 3, 6, 0, 0)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        clock = std::make_unique<KvnClockScope>(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    void TearDown() override {
        clock.reset();
        SysdbaSessionTest::TearDown();
    }

    static QString Kolumna(KvnDataSet& d, const char* kolumna) {
        if (!d.Active())
            return QStringLiteral("(zamknięty)");
        QStringList wartosci;
        for (d.First(); !d.Eof(); d.Next())
            wartosci << d.FieldByName(QString::fromLatin1(kolumna)).AsString().trimmed();
        return wartosci.join(u',');
    }

    std::unique_ptr<KvnClockScope> clock;
};

struct Wartosc {
    const char* nazwa;
    QVariant wartosc;
};

void Ustaw(TKvnOpenDataObject& o, std::initializer_list<Wartosc> wartosci) {
    for (const Wartosc& w : wartosci) {
        TKvnOpenDataField* f = o.FieldByName(QString::fromLatin1(w.nazwa));
        if (w.wartosc.typeId() == QMetaType::QDate)
            f->SetAsDateTime(w.wartosc.toDate().startOfDay());
        else if (w.wartosc.typeId() == QMetaType::Int)
            f->SetAsInteger(w.wartosc.toInt());
        else if (w.wartosc.typeId() == QMetaType::Bool)
            f->SetAsBoolean(w.wartosc.toBool());
        else
            f->SetAsString(w.wartosc.toString());
    }
}

// The turnover list by its kind and the filters of the stores' printouts: lines named by their
// position.
TEST_F(WykazyDokumentowTest, TheTurnoverListKeepsItsKindsAndFilters) {
    const QString stany = QStringLiteral("STANYPRODUKTYMAGAZYNU");
    const struct {
        const char* opis;
        QString stan;
        std::initializer_list<Wartosc> wartosci;
        const char* pozycje;
    } przypadki[] = {
        // Without dates: 1 January to the end of today.
        {"kind 0 default period", {}, {{"WykazObrotowMagazyn", 8100}}, "8141,8142,8143"},
        // "-" is the lines' direction, not a document type.
        {"direction",
         stany,
         {{"WykazObrotowMagazyn", 8100}, {"WykazObrotowTyp_dokum", QStringLiteral("-")}},
         "8143"},
        {"type",
         stany,
         {{"WykazObrotowMagazyn", 8100}, {"WykazObrotowTyp_dokum", QStringLiteral("PZ")}},
         "8141,8142"},
        {"stock record over a longer period",
         stany,
         {{"WykazObrotowWMagazynie", 8120}, {"WykazObrotowPocz", QDate(2025, 1, 1)}},
         "8140,8141,8143"},
        {"receiving unit", stany, {{"WykazObrotowZaklad_przyj", 8101}}, "8143"},
        // Receipts with something left; the one taken within the tolerances is not.
        {"kind 1", stany, {{"WykazObrotowRodzajDanych", 1}, {"WykazObrotowMagazyn", 8100}}, "8140,8142"},
        {"kind 1 of a product",
         stany,
         {{"WykazObrotowRodzajDanych", 1}, {"WykazObrotowProdukt", 8112}},
         "8142"},
        {"kind 1 before the receipt",
         stany,
         {{"WykazObrotowRodzajDanych", 1},
          {"WykazObrotowMagazyn", 8100},
          {"WykazObrotowStanNa", QDate(2025, 12, 30)}},
         ""},
        // Any other state takes the store only; no condition leaves the list closed.
        {"other state",
         QStringLiteral("INNY"),
         {{"WykazObrotowRodzajDanych", 2}, {"WykazObrotowMagazyn", 8100}, {"WykazObrotowProdukt", 8112}},
         "8140,8141,8142,8143"},
        {"no condition", {}, {{"WykazObrotowRodzajDanych", 2}}, "(zamknięty)"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TdmDokumentyMagazynowe dm;
        TKvnOpenDataObject o;
        o.SetState(p.stan);
        Ustaw(o, p.wartosci);
        dm.WykazObrotowOtworz(o);
        EXPECT_EQ(Kolumna(*dm.WykazObrotow(), "POZYCJA"), QString::fromUtf8(p.pozycje));
    }
    // The rows carry the header's number and what it concerns.
    TdmDokumentyMagazynowe dm;
    TKvnOpenDataObject o;
    o.SetState(stany);
    Ustaw(o, {{"WykazObrotowTyp_dokum", QStringLiteral("RW")}, {"WykazObrotowMagazyn", 8100}});
    dm.WykazObrotowOtworz(o);
    EXPECT_EQ(Kolumna(*dm.WykazObrotow(), "OpisDokumentu"), QStringLiteral("7/APT/RW/3/2026"));
    EXPECT_EQ(Kolumna(*dm.WykazObrotow(), "OpisDotyczy"), QStringLiteral("Oddział"));
    EXPECT_EQ(Kolumna(*dm.WykazObrotow(), "PRozchod"), QStringLiteral("3"));
    // A sort that is not the list's columns never reaches the statement.
    Ustaw(o, {{"WykazObrotowOrder", QStringLiteral("1; DELETE FROM Produkty")}});
    EXPECT_THROW(dm.WykazObrotowOtworz(o), EKvnError);
}

// The document list by store, period, type and direction.
TEST_F(WykazyDokumentowTest, TheDocumentListTakesThePeriodOnlyWhole) {
    const struct {
        const char* opis;
        std::initializer_list<Wartosc> wartosci;
        const char* klucze;
    } przypadki[] = {
        {"year without month",
         {{"WykazDokumentowMagazynuMagazyn", 8100}, {"WykazDokumentowMagazynuRok", QStringLiteral("2026")}},
         "8131,8130,8132"},
        {"year and month",
         {{"WykazDokumentowMagazynuRok", QStringLiteral("2026")},
          {"WykazDokumentowMagazynuMiesiac", QStringLiteral("3")}},
         "8132"},
        {"full type", {{"WykazDokumentowMagazynuPelnyTyp", QStringLiteral("-;RW;XXX")}}, "8132"},
        {"type and subtype", {{"WykazDokumentowMagazynuTyp", QStringLiteral("PZ;XXX")}}, "8131,8130"},
        {"direction as type", {{"WykazDokumentowMagazynuTyp_dokum", QStringLiteral("+")}}, "8131,8130"},
        {"only the year", {{"WykazDokumentowMagazynuRok", QStringLiteral("2026")}}, "(zamknięty)"},
        {"nothing", {}, "(zamknięty)"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TdmDokumentyMagazynowe dm;
        TKvnOpenDataObject o;
        Ustaw(o, p.wartosci);
        dm.WykazDokumentowMagazynuOtworz(o);
        EXPECT_EQ(Kolumna(*dm.WykazDokumentowMagazynu(), "KLUCZ"), QString::fromUtf8(p.klucze));
    }
    TdmDokumentyMagazynowe dm;
    TKvnOpenDataObject o;
    Ustaw(o, {{"WykazDokumentowMagazynuPelnyTyp", QStringLiteral("-;RW;XXX")}});
    dm.WykazDokumentowMagazynuOtworz(o);
    EXPECT_EQ(Kolumna(*dm.WykazDokumentowMagazynu(), "nr_dokum_trim"), QStringLiteral("7"));
    EXPECT_EQ(Kolumna(*dm.WykazDokumentowMagazynu(), "OpisDotyczy"), QStringLiteral("Oddział"));
}

// The caller's condition of both lists: its values bound one a line, the turnover list taking it
// only for the turnover between dates, and read where it can write nothing.
TEST_F(WykazyDokumentowTest, TheCallersConditionIsBoundAndCannotWrite) {
    const struct {
        const char* opis;
        int rodzaj;
        const char* pozycje;
    } przypadki[] = {
        {"turnover between dates", 0, "8141"},
        // The batches left on a day take no condition of the caller.
        {"batches left", 1, "8140,8142"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TdmDokumentyMagazynowe dm;
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("STANYPRODUKTYMAGAZYNU"));
        Ustaw(o, {{"WykazObrotowRodzajDanych", p.rodzaj},
                  {"WykazObrotowMagazyn", 8100},
                  {"Sql", QStringLiteral("P.WMAGAZYNIE = :wm AND P.ILOSC > :ilosc")},
                  {"SqlParams", QStringLiteral("8120\n4")}});
        dm.WykazObrotowOtworz(o);
        EXPECT_EQ(Kolumna(*dm.WykazObrotow(), "POZYCJA"), QString::fromUtf8(p.pozycje));
    }
    {
        TdmDokumentyMagazynowe dm;
        TKvnOpenDataObject o;
        Ustaw(o, {{"WykazDokumentowMagazynuMagazyn", 8100},
                  {"Sql", QStringLiteral("O.NR_DOKUM = :n")},
                  {"SqlParams", QStringLiteral("5")}});
        dm.WykazDokumentowMagazynuOtworz(o);
        EXPECT_EQ(Kolumna(*dm.WykazDokumentowMagazynu(), "KLUCZ"), QStringLiteral("8130"));
    }
    database->Exec(QStringLiteral("CREATE OR ALTER PROCEDURE KASUJ_OBROTY RETURNS (N INTEGER) AS BEGIN "
                                  "DELETE FROM PozycjaObrotu WHERE KLUCZ = 8143; N = 1; SUSPEND; END"));
    const QString zapis = QStringLiteral("EXISTS(SELECT N FROM KASUJ_OBROTY)");
    TdmDokumentyMagazynowe dm;
    TKvnOpenDataObject obroty;
    Ustaw(obroty, {{"WykazObrotowMagazyn", 8100}, {"Sql", zapis}});
    EXPECT_ANY_THROW(dm.WykazObrotowOtworz(obroty));
    TKvnOpenDataObject dokumenty;
    Ustaw(dokumenty, {{"WykazDokumentowMagazynuMagazyn", 8100}, {"Sql", zapis}});
    EXPECT_ANY_THROW(dm.WykazDokumentowMagazynuOtworz(dokumenty));
    EXPECT_EQ(
        database->Select(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE KLUCZ = 8143")).toInt(), 1);
}

} // namespace
