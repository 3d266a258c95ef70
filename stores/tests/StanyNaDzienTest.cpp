#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/tests/MagazynTestSupport.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

// Three records of one drug in a unit: one received in February and issued to nothing in March,
// one received in March, one received in January and untouched since; a stocktaking of 20 March
// counted the last one.
class StanyNaDzienTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (7950, 'Oddział', 'ODD', 'O')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA) VALUES (7951, 'L', 'Ferrum')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (7952, 7951, "
            "'ŻELAZO Ó', 10)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES (7960, "
            "7950, 7952, 7951, 0, 0, 2)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES (7961, "
            "7950, 7952, 7951, 5, 10, 2)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES (7962, "
            "7950, 7952, 7951, 4, 8, 2)",
            // key, month, date
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, MIESIAC, ROK, DATA_WYST) VALUES (7971, 7950, 2, "
            "2026, '2026-02-01')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, MIESIAC, ROK, DATA_WYST) VALUES (7972, 7950, 3, "
            "2026, '2026-03-10')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, MIESIAC, ROK, DATA_WYST) VALUES (7973, 7950, 3, "
            "2026, '2026-03-05')",
            "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, MIESIAC, ROK, DATA_WYST) VALUES (7974, 7950, 1, "
            "2026, '2026-01-10')",
            "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC) "
            "VALUES (7981, 7971, 7960, '+', 10, 20)",
            "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC) "
            "VALUES (7982, 7972, 7960, '-', 10, 20)",
            "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC) "
            "VALUES (7983, 7973, 7961, '+', 5, 10)",
            "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC) "
            "VALUES (7984, 7974, 7962, '+', 4, 8)",
            "INSERT INTO Inwentaryzacja (KLUCZ, ZAKLAD, DATA_WYST) VALUES (7990, 7950, '2026-03-20 12:00')",
            "INSERT INTO PozycjaInwent (INWENTARYZACJA, POZYCJA, WMAGAZYNIE, SPISANO, CENA, WARTOSC) VALUES "
            "(7990, 1, 7962, 4, 2, 8)",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    // The unit's list by the values, in key order.
    static void Warunki(TKvnOpenDataObject& o) {
        o.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(7950);
        o.FieldByName(QStringLiteral("PorzadekWykazuStanow"))->SetAsString(QStringLiteral("WM.KLUCZ"));
    }

    // The same, for the turnover from 1 to 15 March.
    static void WarunkiOkresu(TKvnOpenDataObject& o) {
        Warunki(o);
        o.FieldByName(QStringLiteral("TestZaOkresWykazuStanow"))->SetAsBoolean(true);
        o.FieldByName(QStringLiteral("DataNaDzienWykazuStanow"))
            ->SetAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        o.FieldByName(QStringLiteral("DataNaKoniecWykazuStanow"))
            ->SetAsDateTime(QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    }
};

// A record issued to nothing after the day shows that day's stock, and is not current stock.
TEST_F(StanyNaDzienTest, TheStockOfADayShowsWhatWasIssuedSince) {
    TdmStanyMagazynowe dm;
    TKvnOpenDataObject o;
    Warunki(o);
    o.FieldByName(QStringLiteral("TestNaDzienWykazuStanow"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("DataNaDzienWykazuStanow"))
        ->SetAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    dm.WykazStanowOtworz(o);
    KvnDataSet& d = *dm.WykazStanow();
    EXPECT_EQ(Klucze(d), QStringLiteral("7960,7962"));
    d.First();
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("IloscNaDzien")).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("WartoscNaDzien")).AsFloat(), 20);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("IloscOpakNaDzien")).AsFloat(), 1);

    TKvnOpenDataObject biezacy;
    Warunki(biezacy);
    biezacy.FieldByName(QStringLiteral("NiezeroweWykazuStanow"))->SetAsBoolean(true);
    dm.WykazStanowOtworz(biezacy);
    EXPECT_EQ(Klucze(d), QStringLiteral("7961,7962"));
}

// Over a period: the record with nothing at the start and receipts in it rises by 100; "+0" keeps
// the records without receipts whatever they gave out.
TEST_F(StanyNaDzienTest, APeriodKeepsRecordsByTheirRiseOrFall) {
    const struct {
        const char* kod;
        const char* klucze;
    } przypadki[] = {{">50+", "7961"}, {"+0", "7960,7962"},    {"<50+", "7960"},
                     {">>", "7961"},   {"", "7960,7961,7962"}, {"?", ""}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        TdmStanyMagazynowe dm;
        TKvnOpenDataObject o;
        WarunkiOkresu(o);
        o.FieldByName(QStringLiteral("WarunkiZmianyStanuWykazuStanow"))
            ->SetAsString(QString::fromLatin1(p.kod));
        dm.WykazStanowOtworz(o);
        EXPECT_EQ(Klucze(*dm.WykazStanow()), QString::fromLatin1(p.klucze));
    }
    TdmStanyMagazynowe dm;
    TKvnOpenDataObject o;
    WarunkiOkresu(o);
    dm.WykazStanowOtworz(o);
    KvnDataSet& d = *dm.WykazStanow();
    d.First();
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("Rozchod")).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("IloscNaKoniec")).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("WartoscNaKoniec")).AsFloat(), 0);
}

// The stocktaking view by its conditions: book stock without a count is a shortage; the view with
// no other value still opens.
TEST_F(StanyNaDzienTest, TheStocktakingViewSetsCountsAgainstTheBook) {
    const struct {
        int warunek;
        const char* klucze;
    } przypadki[] = {{0, "7961,7962"}, {1, "7962"}, {2, "7961"}, {3, "7961"}};
    // Without a unit each record's figures are read on their own; with one, for the unit at once.
    for (const auto& p : przypadki)
        for (const int zaklad : {0, 7950}) {
            SCOPED_TRACE(p.warunek);
            SCOPED_TRACE(zaklad);
            TdmStanyMagazynowe dm;
            TKvnOpenDataObject o;
            o.FieldByName(QStringLiteral("PorzadekWykazuStanow"))->SetAsString(QStringLiteral("WM.KLUCZ"));
            if (zaklad)
                o.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(zaklad);
            o.FieldByName(QStringLiteral("InwentaryzacjaWykazuStanow"))->SetAsBoolean(true);
            o.FieldByName(QStringLiteral("DataNaDzienWykazuStanow"))
                ->SetAsDateTime(QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
            o.FieldByName(QStringLiteral("WarunekInwentaryzacji"))->SetAsInteger(p.warunek);
            dm.WykazStanowOtworz(o);
            KvnDataSet& d = *dm.WykazStanow();
            EXPECT_EQ(Klucze(d), QString::fromLatin1(p.klucze));
            if (p.warunek == 2) {
                d.First();
                EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("Spisano")).AsFloat(), 0);
                EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("NdbIlosc")).AsFloat(), 5);
                EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("NdbWartosc")).AsFloat(), 10);
                EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("NdbIloscOpakowan")).AsFloat(), 0.5);
            }
        }
}

// A name typed in lower case finds it stored in capitals with Polish letters; a list with no value
// at all stays closed; the caller's sort is taken only as the list's columns.
TEST_F(StanyNaDzienTest, TheNameFindsCapitalsAndTheListNeedsACondition) {
    TdmStanyMagazynowe dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("NazwaWykazuStanow"))->SetAsString(QStringLiteral("żelazo ó"));
    o.FieldByName(QStringLiteral("PorzadekWykazuStanow"))->SetAsString(QStringLiteral("WM.KLUCZ DESC"));
    dm.WykazStanowOtworz(o);
    EXPECT_EQ(Klucze(*dm.WykazStanow()), QStringLiteral("7962,7961,7960"));
    TKvnOpenDataObject materialy;
    Warunki(materialy);
    materialy.FieldByName(QStringLiteral("TypWykazuStanow"))->SetAsString(QStringLiteral("M"));
    dm.WykazStanowOtworz(materialy);
    EXPECT_EQ(Klucze(*dm.WykazStanow()), QString());
    TKvnOpenDataObject pusty;
    dm.WykazStanowOtworz(pusty);
    EXPECT_EQ(Klucze(*dm.WykazStanow()), QStringLiteral("(zamknięty)"));
    TKvnOpenDataObject zly;
    zly.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(7950);
    zly.FieldByName(QStringLiteral("PorzadekWykazuStanow"))
        ->SetAsString(QStringLiteral("1; DELETE FROM WMagazynie"));
    EXPECT_ANY_THROW(dm.WykazStanowOtworz(zly));
}

} // namespace
