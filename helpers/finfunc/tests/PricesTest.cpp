#include "helpers/tests/LedgerTestBed.h"

#include "helpers/finfunc/FinFunc.h"

namespace {

const QDate kMonday(2024, 7, 1);

class PricesTest : public LedgerTest {
protected:
    static void SetUpTestSuite() {
        LedgerTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        db.Exec(
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPAPROWIZYJNA) VALUES (500, ' Nowak ', 'Jan', 1)");
        db.Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPAPROWIZYJNA) VALUES (501, 'Lis', 'Ewa', 1)");
        db.Exec(
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPAPROWIZYJNA) VALUES (502, 'Wrona', 'Adam', 3)");
        db.Exec("INSERT INTO Procedury (KLUCZ, CENA) VALUES (1, 55.5)");
        db.Exec("INSERT INTO Procedury (KLUCZ, CENA) VALUES (2, 40.12345)");
        const char* item =
            "INSERT INTO CenySprzedazy (KLUCZ, CENA, RODZAJ, TYPWIZYTY) VALUES (:k, :c, :r, :t)";
        db.Exec(item, {100, 120.0, "R", QVariant()});
        db.Exec(item, {101, 0.0, "R", QVariant()});
        db.Exec(item, {200, 80.0, "P", QVariant()});
        db.Exec(item, {201, 90.0, "P", "D"});
        db.Exec("INSERT INTO SkladnikiCen (CENASPRZEDAZY, TYP, SKLADNIK) VALUES (100, 'R', 1)");
        db.Exec("INSERT INTO SkladnikiCen (CENASPRZEDAZY, TYP, SKLADNIK) VALUES (101, 'R', 2)");
        db.Exec("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (200, 7)");
        db.Exec("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (201, 7)");
        db.Exec("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (100, 9)");
        db.Exec("INSERT INTO OsobyWykonujace (CENASPRZEDAZY, OSOBA) VALUES (100, 501)");
        // Firm 3 has two contracts valid in July: the one that started later counts.
        db.Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (11, 2, 3, "
                "'2024-06-01', "
                "'2024-12-31')");
        db.Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (10, 1, 3, "
                "'2024-01-01', "
                "'2024-12-31')");
        const char* contract =
            "INSERT INTO CenyFirmowe (UMOWA, WERSJA, CENASPRZEDAZY, CENA, PAKIET, PAKIETY) "
            "VALUES (:u, :w, :c, :cena, :p, :ps)";
        db.Exec(contract, {10, 1, 100, 110.0, QVariant(), QVariant()});
        db.Exec(contract, {11, 2, 100, 105.0, QVariant(), QVariant()});
        db.Exec(contract, {11, 2, 200, 70.0, QVariant(), QVariant()});
        db.Exec(contract, {11, 3, 100, 95.12345, QVariant(), "|A||B|"});
        db.Exec("INSERT INTO GrupyProwizyjne (KLUCZ, TYP) VALUES (1, 'Z')");
        db.Exec("INSERT INTO GrupyProwizyjne (KLUCZ, TYP) VALUES (2, 'P')");
        db.Exec("INSERT INTO GrupyProwizyjne (KLUCZ, TYP) VALUES (3, 'Z')");
        const char* rule =
            "INSERT INTO Prowizje (KLUCZ, GRUPA, DOTYCZY, PROCENT, DNITYGODNIA, DATA_OD, DLAZAKLADU) "
            "VALUES (:k, :g, :d, :p, :dni, '2024-01-01', :z)";
        db.Exec(rule, {1, 1, "3", 10.0, QVariant(), "A"});
        db.Exec(rule, {2, 1, "5", 0.0, "", "B"});
        db.Exec(rule, {3, 1, "1", 0.0, "135", "A"});
        db.Exec(rule, {10, 2, "4", 90.0, QVariant(), "A"});
        // Group 3: a fixed amount for a service item first, then 20 % without amounts.
        db.Exec(rule, {20, 3, "5", 0.0, QVariant(), "A"});
        db.Exec(rule, {21, 3, "5", 20.0, QVariant(), "B"});
        const char* amount =
            "INSERT INTO PozycjeProwizji (PROWIZJA, CENASPRZEDAZY, CENA) VALUES (:p, :c, :cena)";
        db.Exec(amount, {1, 100, 15.0});
        db.Exec(amount, {2, 100, 7.0});
        db.Exec(amount, {3, 100, 3.0});
        db.Exec(amount, {20, 200, 12.0});
        db.Exec("INSERT INTO Swieta (DATA) VALUES ('2024-07-10')");
        db.Exec("INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (1, '07', '123456')");
        db.Exec("INSERT INTO Powiaty (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '65', 'Warszawa')");
        db.Exec("INSERT INTO Gminy (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA) VALUES ('14', '65', "
                "'01', '1', "
                "'Warszawa-Śródmieście')");
    }
};

TEST_F(PricesTest, ContractAndPackagePrices) {
    EXPECT_DOUBLE_EQ(CenaWgUmowyIPakietu(0, 0, 100, ""), 120);
    // A procedure item without a list price falls back to the procedure's, to 4 places.
    EXPECT_DOUBLE_EQ(CenaWgUmowyIPakietu(0, 0, 101, ""), 40.1235);
    EXPECT_DOUBLE_EQ(CenaWgUmowyIPakietu(11, 3, 100, "B"), 95.1235);
    EXPECT_DOUBLE_EQ(CenaWgUmowyIPakietu(11, 3, 100, " A "), 95.1235);
    EXPECT_DOUBLE_EQ(CenaWgUmowyIPakietu(11, 3, 100, "C"), 120);

    EXPECT_DOUBLE_EQ(CenaProceduryWgUmowy(3, 1, kMonday), 105);
    EXPECT_DOUBLE_EQ(CenaProceduryWgUmowy(3, 1, QDate(2024, 3, 1)), 110);
    EXPECT_DOUBLE_EQ(CenaProceduryWgUmowy(3, 1, QDate(2023, 3, 1)), 0);
    EXPECT_DOUBLE_EQ(CenaProceduryWgUmowy(0, 1, kMonday), 0);
}

TEST_F(PricesTest, ProcedureAndServicePrices) {
    EXPECT_DOUBLE_EQ(CenaProcedury(500, 1, 0, kMonday, "P", 3), 105);
    EXPECT_DOUBLE_EQ(CenaUmownaProcedury(500, 1, 0, kMonday, "P", 3), 105);
    // Payer N never looks at contracts.
    EXPECT_DOUBLE_EQ(CenaProcedury(500, 1, 0, kMonday, "N", 3), 120);
    EXPECT_DOUBLE_EQ(CenaUmownaProcedury(500, 1, 0, kMonday, "N", 3), 0);
    // With a unit the item is limited to performer 501; without one no limit applies.
    EXPECT_DOUBLE_EQ(CenaProcedury(500, 1, 9, kMonday, "N", 0), 0);
    EXPECT_DOUBLE_EQ(CenaProcedury(501, 1, 9, kMonday, "N", 0), 120);
    EXPECT_DOUBLE_EQ(CenaProcedury(500, 2, 0, kMonday, "N", 0), 40.12345);
    EXPECT_DOUBLE_EQ(CenaProcedury(0, 1, 0, kMonday, "N", 0), 0);

    EXPECT_DOUBLE_EQ(CenaUslugi(500, 7, 3, kMonday, "", "P"), 70);
    EXPECT_DOUBLE_EQ(CenaUmownaUslugi(500, 7, 3, kMonday, "", "P"), 70);
    EXPECT_DOUBLE_EQ(CenaUslugi(500, 7, 0, kMonday, "D", "N"), 80);
    EXPECT_DOUBLE_EQ(CenaUslugi(500, 8, 0, kMonday, "", "N"), 0);
}

TEST_F(PricesTest, CommissionRules) {
    // The rule for firms under contract applies only while firm 3 has one.
    EXPECT_DOUBLE_EQ(ProwizjaZaProcedure(500, 1, 0, kMonday, "", "P", 3), 15);
    EXPECT_DOUBLE_EQ(ProwizjaZaProcedure(500, 1, 0, kMonday, "", "P", 4), 7);
    EXPECT_DOUBLE_EQ(ProwizjaZaProcedure(500, 1, 0, QDate(2025, 7, 1), "", "P", 3), 7);

    // Rule 3 holds on Monday, Wednesday and Friday only.
    struct Day {
        QDate date;
        double amount;
    };
    for (const Day& d : {Day{kMonday, 3}, Day{kMonday.addDays(1), 0}, Day{kMonday.addDays(2), 3},
                         Day{kMonday.addDays(3), 0}, Day{kMonday.addDays(4), 3}, Day{kMonday.addDays(5), 0}})
        EXPECT_DOUBLE_EQ(ProwizjaZaProcedure(500, 1, 0, d.date, "", "N", 0), d.amount)
            << d.date.toString().toStdString();

    EXPECT_DOUBLE_EQ(ProwizjaZaUsluge(500, 7, 4, kMonday, "", "P"), 0);

    // Without amounts for procedures, the last rule's percentage of the list price, or of the
    // procedure's own price when the list price is 0.
    EXPECT_DOUBLE_EQ(ProwizjaZaProcedure(502, 1, 0, kMonday, "", "P", 5), 24);
    EXPECT_DOUBLE_EQ(ProwizjaZaProcedure(502, 2, 0, kMonday, "", "P", 5), 8.02);
    EXPECT_DOUBLE_EQ(ProwizjaZaUsluge(502, 7, 5, kMonday, "", "P"), 12);
    EXPECT_DOUBLE_EQ(ProwizjaZaUsluge(502, 8, 5, kMonday, "", "P"), 0);
    EXPECT_DOUBLE_EQ(ProwizjaZaProcedure(999, 1, 0, kMonday, "", "P", 3), 0);
}

TEST_F(PricesTest, PromotionOfNinetyPercentIsRounded) {
    EXPECT_DOUBLE_EQ(CenaPromocyjna(200, 0, kMonday, 123.45), 111.11);
    EXPECT_DOUBLE_EQ(CenaPromocyjna(200, 0, QDate(2023, 7, 1), 123.45), 123.45);
}

TEST_F(PricesTest, WorkingDaysAndTexts) {
    EXPECT_EQ(LiczbaDniRoboczych(QDate(2024, 7, 5), QDate(2024, 7, 8)), 2);
    EXPECT_EQ(LiczbaDniRoboczych(QDate(2024, 7, 8), QDate(2024, 7, 14)), 4);
    EXPECT_EQ(LiczbaDniRoboczych(QDate(2024, 7, 8), QDate(2024, 7, 7)), 0);

    EXPECT_EQ(OpisInstalacjiNFZ(999), " : ");
    EXPECT_EQ(OpisInstalacjiNFZ(0), "");
    program->Params.ReadFromString("[OddzialyNFZ]\r\n07=Mazowiecki\r\n[Wojewodztwa]\r\n14=mazowieckie\r\n",
                                   aplmOverWrite);
    EXPECT_EQ(OpisInstalacjiNFZ(1), "123456 : Mazowiecki");

    EXPECT_EQ(OpisKoduTerytorialnego(""), "");
    EXPECT_EQ(OpisKoduTerytorialnego("1465011"), "mazowieckie, Warszawa, Warszawa-Śródmieście");
    EXPECT_EQ(OpisKoduTerytorialnego("1465022"), "mazowieckie, , ");
    QString voivodeship, county, commune;
    NazwyTerytorialne("1465022", voivodeship, county, commune);
    EXPECT_EQ(voivodeship, "mazowieckie");
    EXPECT_EQ(county, "Warszawa");
    EXPECT_EQ(commune, "");

    // Made after the login, which drops reservations of dead sessions.
    Db().Exec("INSERT INTO Zasoby (ZASOB, OSOBA, IDPOLACZENIA) VALUES ('PACJENT*12*', 500, 1)");
    EXPECT_EQ(OsobaZasobu("PACJENT*12*=Edycja"), "Nowak Jan");
    EXPECT_EQ(OsobaZasobu("PACJENT*13*"), "");
}

} // namespace
