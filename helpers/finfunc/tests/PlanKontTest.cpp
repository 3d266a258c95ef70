#include "helpers/tests/LedgerTestBed.h"

#include "helpers/expressions/WyrazeniaPuste.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/HeldRowWrite.h"

namespace {

TEST(PlanKontText, KeyPathsAndTemplates) {
    EXPECT_EQ(KluczNaTekst(12), "000012");
    EXPECT_EQ(KluczNaTekst(1234567), "1234567");
    EXPECT_EQ(PierwszyKluczSciezki(";000012;000345"), 12);
    EXPECT_EQ(PierwszyKluczSciezki(""), 0);
    EXPECT_EQ(PierwszyKluczSciezki("abc"), 0);
    EXPECT_EQ(StalaCzescWzorca("40?-01"), "40");
    EXPECT_EQ(StalaCzescWzorca("201-01|"), "201-01");
    EXPECT_EQ(StalaCzescWzorca("201 x"), "201");

    struct Case {
        const char* symbol;
        const char* pattern;
        bool match;
    };
    for (const Case& c : {Case{"401", "4?", true}, Case{"401", "4?|", false}, Case{"40", "40|", true},
                          Case{"40", "4??", true}, Case{"402", "401", false}, Case{"4", "4?|", true},
                          Case{"401-01", "401", true}, Case{"", "", true}})
        EXPECT_EQ(KontoZgodneZWzorcem(c.symbol, c.pattern), c.match) << c.symbol << " / " << c.pattern;
    EXPECT_TRUE(KontoZgodneZWzorcami("401", ""));
    EXPECT_TRUE(KontoZgodneZWzorcami("501", "4?;5??"));
    EXPECT_FALSE(KontoZgodneZWzorcami("601", "4?;5??"));

    EXPECT_EQ(WypelnijWzorzec("402", "4?9"), "409");
    EXPECT_EQ(WypelnijWzorzec(" 40 ", "4???"), "40??");
    EXPECT_TRUE(ZgodnyZMaska("201-05", "201-?5"));
    EXPECT_FALSE(ZgodnyZMaska("201-05", "201-?"));
    EXPECT_FALSE(ZgodnyZMaska("201-05", "202-??"));
}

class PlanKontTest : public LedgerTest {
protected:
    static void SetUpTestSuite() {
        LedgerTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        const char* row =
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
            "BILANS) VALUES (:k, 2024, :t, :r, :n, :d, :nazwa, :s, :b)";
        db.Exec(row, {1, "P", "S", 0, 0, "Plan kont", "", ""});
        db.Exec(row, {10, "K", "S", 1, 0, "Rozrachunki z odbiorcami", "201", "A"});
        db.Exec(row, {11, "K", "A", 10, 0, "Krajowi", "01", ""});
        db.Exec(row, {12, "K", "K", 11, 0, "Firma", "K", ""});
        db.Exec(row, {20, "K", "S", 1, 0, "Koszty według rodzajów", "401", "W"});
        db.Exec(row, {21, "K", "S", 1, 0, "Usługi obce", "402", "W"});
        db.Exec(row, {22, "K", "A", 21, 0, "Remonty", "01", ""});
        db.Exec(row, {30, "D", "X", 0, 0, "Ośrodki", "", ""});
        db.Exec(row, {31, "S", "A", 30, 0, "Interna", "A1", ""});
        db.Exec(row, {32, "S", "A", 30, 0, "Chirurgia", "A2", ""});
        db.Exec(row, {40, "K", "S", 1, 0, "Koszty działalności", "500", "W"});
        db.Exec(row, {41, "K", "W", 40, 30, "Ośrodek", "", ""});
        db.Exec(row, {42, "K", "A", 41, 0, "Materiały", "1", ""});
        db.Exec(row, {43, "K", "A", 41, 0, "Energia", "2", ""});
        // A broken plan of another year: a component whose parent is missing.
        db.Exec("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, NAZWA, SYMBOL) VALUES "
                "(100, 2030, 'P', 'S', 0, 'Plan', '')");
        db.Exec("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, NAZWA, SYMBOL) VALUES "
                "(101, 2030, 'K', 'A', 999, 'Sierota', '01')");
    }
};

TEST_F(PlanKontTest, TemplatesBecomeKeyPathsAndBack) {
    TPlanKont plan(0, 2024);
    ASSERT_NE(plan.Syntetyka(), nullptr);
    EXPECT_EQ(plan.Syntetyka()->Podrzedne.size(), 4u);
    EXPECT_TRUE(plan.JestDefinicjaPlanuKont(false));

    EXPECT_EQ(plan.SzablonDoKluczy("201-01-K", "", 0), ";000010;000011;000012");
    EXPECT_EQ(plan.SzablonDoKluczy("201-01-??", "", 0), ";000010;000011");
    EXPECT_EQ(plan.SzablonDoKluczy("201-01-K", "K", 7), ";000010;000011;000012");
    EXPECT_EQ(plan.SzablonDoKluczy("201-01-K", "C", 7), ";000010;000011");
    // Through the slot into the dictionary and below the slot again.
    EXPECT_EQ(plan.SzablonDoKluczy("500-A2-1", "", 0), ";000040;000032;000042");
    EXPECT_EQ(plan.SzablonDoKluczy("999", "", 0), "");
    EXPECT_EQ(plan.SyntetykaDoKluczy("4?"), "000020;000021");

    EXPECT_EQ(plan.ListaSzablonowDoKluczy("P.Klucze", "402-01;4?", "", 0),
              " ( P.Klucze LIKE '%;000021;000022%'  OR P.Klucze LIKE '%;000020%'  OR P.Klucze LIKE "
              "'%;000021%'  ) ");
    EXPECT_EQ(plan.ListaSzablonowDoKluczy("P.Klucze", "401;9?9", "", 0), "");

    QString symbol, nazwa, snazwa, anazwa, dnazwa, bilans;
    bool ewidencja = false;
    EXPECT_TRUE(plan.SymbolNazwaKonta(";000040;000032;000043", "", 0, symbol, nazwa, snazwa, anazwa, dnazwa,
                                      bilans, ewidencja, false, true));
    EXPECT_EQ(symbol, "500-A2-2");
    EXPECT_EQ(nazwa, "Koszty działalności, Chirurgia, Energia");
    EXPECT_EQ(snazwa, "Koszty działalności");
    EXPECT_EQ(anazwa, "Energia");
    EXPECT_EQ(bilans, "W");
    EXPECT_TRUE(ewidencja);
    EXPECT_EQ(plan.ANalitykaBezDotyczy_z_SymbolNazwaKonta(), "Chirurgia, Energia");

    EXPECT_EQ(plan.SymbolKontaZKluczy(";000010;000011;000012", "K", 0), "201-01-K");
    EXPECT_EQ(plan.SymbolKontaZKluczy(";000010;000011;000012", "C", 0), "");
    EXPECT_EQ(plan.NazwaKontaZKluczy(";000010;000011", "", 0), "Rozrachunki z odbiorcami, Krajowi");
    // A key of no component of its level, and one key more than the levels.
    EXPECT_FALSE(plan.SymbolNazwaKonta(";000010;000022", "", 0, symbol, nazwa, anazwa, bilans, ewidencja,
                                       false, false));
    EXPECT_FALSE(plan.SymbolNazwaKonta(";000020;000022", "", 0, symbol, nazwa, anazwa, bilans, ewidencja,
                                       false, false));
    EXPECT_TRUE(plan.SymbolNazwaKonta("", "", 0, symbol, nazwa, anazwa, bilans, ewidencja, false, false));
    EXPECT_TRUE(symbol.isEmpty());

    ASSERT_NE(plan.OpisSyntetyki(";000021;000022"), nullptr);
    EXPECT_EQ(plan.OpisSyntetyki(";000021;000022")->Symbol, "402");
    EXPECT_EQ(plan.OpisSyntetyki(";000099"), nullptr);
    EXPECT_EQ(plan.SlownikSlownikow(""), "30=Ośrodki");
    EXPECT_EQ(plan.SlownikSlownikow("Y"), "");
}

TEST_F(PlanKontTest, ChangesOfAnotherWorkstationArePickedUp) {
    TPlanKont plan(0, 2024);
    EXPECT_FALSE(plan.OdswiezPlanKont(false));
    EXPECT_TRUE(plan.OdswiezPlanKont(true));

    // Another connection renames an account and marks the plan changed.
    Db().Exec("UPDATE SkladnikiKont SET NAZWA = 'Usługi obce i remonty' WHERE KLUCZ = 21");
    EXPECT_FALSE(plan.OdswiezPlanKont(false)) << "nothing marked, no reload";
    EXPECT_EQ(plan.NazwaKontaZKluczy(";000021", "", 0), "Usługi obce");
    Db().Exec("UPDATE SkladnikiKont SET ZMIENIANO = DATEADD(1 DAY TO CURRENT_TIMESTAMP) WHERE KLUCZ = 1");
    EXPECT_TRUE(plan.OdswiezPlanKont(false));
    EXPECT_EQ(plan.NazwaKontaZKluczy(";000021", "", 0), "Usługi obce i remonty");
    EXPECT_FALSE(plan.OdswiezPlanKont(false));

    plan.SetWczasieEdycji(true);
    EXPECT_FALSE(plan.OdswiezPlanKont(true));
    plan.SetWczasieEdycji(false);

    Db().Exec("INSERT INTO WykazKont (ROK, KLUCZE) VALUES (2024, ';000021')");
    plan.ZmienianoPlanKont();
    EXPECT_TRUE(plan.ZmianyPlanuKont());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WykazKont WHERE ROK = 2024"), 0);
    EXPECT_TRUE(plan.OdswiezPlanKont(false));
    EXPECT_FALSE(plan.ZmianyPlanuKont());
    Db().Exec("UPDATE SkladnikiKont SET NAZWA = 'Usługi obce' WHERE KLUCZ = 21");
}

// Another accountant marking the plan changed at the same moment: the change waits for that
// write instead of failing.
TEST_F(PlanKontTest, MarkingThePlanChangedWaitsOutAnotherWorkstation) {
    TPlanKont plan(0, 2024);
    HeldRowWrite other(Db().Connection(),
                       "UPDATE SkladnikiKont SET ZMIENIANO = CURRENT_TIMESTAMP WHERE KLUCZ = 1");
    other.CommitAfter(300);
    EXPECT_NO_THROW(plan.ZmienianoPlanKont());
    EXPECT_TRUE(plan.ZmianyPlanuKont());
}

TEST_F(PlanKontTest, ComponentsNameTheirObjects) {
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (5, 'Apteka Zdrowie')");
    Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (601, 'Nowak', 'Jan')");
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Zając', 'Ewa')");
    Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (8, 'Interna')");
    Db().Exec("INSERT INTO Indeks (KLUCZ, NAZWA) VALUES (60, 'Zestaw komputerowy')");
    Db().Exec("INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, NR_INWENT, NAZWA) VALUES (61, 60, 'IT/1', 'inna')");
    const char* row =
        "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL) "
        "VALUES (:k, 2025, :t, :r, :n, :d, :nazwa, :s)";
    Db().Exec(row, {1000, "P", "S", 0, 0, "Plan kont", ""});
    Db().Exec(row, {1010, "K", "S", 1000, 0, "Rozrachunki", "202"});
    Db().Exec(row, {1011, "A", "K", 1010, 5, "", "01"});
    Db().Exec(row, {1012, "A", "P", 1010, 601, "", "02"});
    Db().Exec(row, {1013, "A", "C", 1010, 7, "", "03"});
    Db().Exec(row, {1014, "A", "M", 1010, 8, "", "04"});
    Db().Exec(row, {1015, "A", "R", 1010, 61, "", "05"});
    Db().Exec(row, {1016, "A", "K", 1010, 999, "", "06"});
    Db().Exec(row, {1017, "K", "K", 1010, 0, "", "K"});

    TPlanKont plan(0, 2025);
    EXPECT_EQ(plan.OpisDotyczyKonta("P", 601), "Nowak Jan");
    EXPECT_EQ(plan.OpisDotyczyKonta("K", 0), "");
    EXPECT_EQ(plan.OpisDotyczyKonta("X", 5), "");
    struct Case {
        const char* keys;
        const char* name;
    };
    for (const Case& c :
         {Case{";001010;001011", "Rozrachunki, Apteka Zdrowie"},
          Case{";001010;001012", "Rozrachunki, Nowak Jan"}, Case{";001010;001013", "Rozrachunki, Zając Ewa"},
          Case{";001010;001014", "Rozrachunki, Interna"},
          Case{";001010;001015", "Rozrachunki, IT/1 : Zestaw komputerowy"},
          Case{";001010;001016", "Rozrachunki"}})
        EXPECT_EQ(plan.NazwaKontaZKluczy(c.keys, "", 0), c.name) << c.keys;

    // A component standing for any firm is named by the posting's firm.
    EXPECT_EQ(plan.NazwaKontaZKluczy(";001010;001017", "K", 5), "Rozrachunki, Apteka Zdrowie");
    EXPECT_EQ(plan.OpisDotyczy_z_SymbolNazwaKonta(), "Apteka Zdrowie");
    EXPECT_EQ(plan.NazwaKontaZKluczy(";001010;001017", "", 5), "Rozrachunki, Apteka Zdrowie");
    EXPECT_EQ(plan.SymbolKontaZKluczy(";001010;001017", "K", 5), "202-K");
}

TEST_F(PlanKontTest, BrokenOrMissingPlans) {
    try {
        TPlanKont broken(0, 2030);
        FAIL() << "a component without its parent was loaded";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Błąd struktury planu kont");
    }
    TPlanKont none(0, 2031);
    EXPECT_EQ(none.Syntetyka(), nullptr);
    EXPECT_FALSE(none.JestDefinicjaPlanuKont(true));
    EXPECT_EQ(none.SzablonDoKluczy("201", "", 0), "");
    EXPECT_EQ(none.SymbolKontaZKluczy(";000010", "", 0), "");
}

TEST_F(PlanKontTest, YearlyDataBuildsTheCostTestFromTheSyntheticAccounts) {
    RejestrujWyrazenia({});
    TRoczneDaneFinansowe dane(0, 2024);
    EXPECT_NE(dynamic_cast<TWyrazeniaPuste*>(&dane.dmWyrazenia()), nullptr);
    EXPECT_EQ(dane.ProcentKosztow(), 0);
    EXPECT_TRUE(dane.kk490().isEmpty());

    QString war4, war56;
    ASSERT_TRUE(dane.WarunekBleduKosztow("D.Klucz", war4, war56));
    EXPECT_TRUE(war4.contains("P4.Klucze LIKE '%;000020;%'"));
    EXPECT_TRUE(war4.contains("P4.Klucze LIKE '%;000021;%'"));
    EXPECT_FALSE(war4.contains("000040"));
    EXPECT_TRUE(war56.startsWith("SELECT SUM(P56.Winien - P56.Ma) FROM PozDokumentowKsiegowych P56 WHERE "
                                 "P56.Dokument = D.Klucz AND ("));
    EXPECT_TRUE(war56.contains("P56.Klucze LIKE '%;000040;%'"));

    // One document whose class-4 costs are not matched by class 5.
    Db().Exec("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK) VALUES (900, 2024)");
    Db().Exec("INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, KLUCZE, WINIEN, MA) VALUES "
              "(900, 900, ';000021;000022;', 50, 0)");
    Db().Exec("INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, KLUCZE, WINIEN, MA) VALUES "
              "(901, 900, ';000040;000031;000042;', 0, 50)");
    const QString condition = dane.WarunekBleduKosztow("D.Klucz");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM DokumentyKsiegowe D WHERE " + condition), 1);

    dane.WykazKontWyrazen().Add("201", std::make_unique<TWpisWykazu>());
    dane.dmWyrazenia().WyczyscWykazKontWyrazen();
    EXPECT_EQ(dane.WykazKontWyrazen().Count(), 0);

    TRoczneDaneFinansowe empty(0, 2031);
    EXPECT_EQ(empty.WarunekBleduKosztow("D.Klucz"), "D.Klucz = 0");
    EXPECT_EQ(empty.SlownikRejestrowVAT(), "");
}

TEST_F(PlanKontTest, YearlyParametersAndRegisterDictionary) {
    Db().Exec(
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (70, 2024, 'R', 'S', "
        "'Sprzedaż')");
    Db().Exec(
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (71, 2024, 'F', 'Z', "
        "'Faktury')");
    Db().Exec("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA, PODMIOT_FINANSOWY) VALUES "
              "(72, 2024, 'R', 'S', 'Innego podmiotu', 3)");
    program->Params.ReadFromString("[2024:InneParametry]\r\nProcVatKoszty=40.5\r\nSplitPayment=1\r\n"
                                   "[2024:KragKosztow]\r\n4ki= 401 \r\n490=490\r\n5ki=500\r\n",
                                   aplmOverWrite);
    TRoczneDaneFinansowe dane(0, 2024);
    EXPECT_DOUBLE_EQ(dane.ProcentKosztow(), 40.5);
    EXPECT_DOUBLE_EQ(dane.SplitPayment(), 1);
    EXPECT_EQ(dane.kk4(), "401");
    EXPECT_EQ(dane.SlownikRejestrowVAT(), "71=F/Z : Faktury\n70=R/S : Sprzedaż");

    // With templates the test follows them; 490 is not in this plan and is skipped.
    QString war4, war56;
    ASSERT_TRUE(dane.WarunekBleduKosztow("7", war4, war56));
    EXPECT_TRUE(war4.contains("P4.Klucze LIKE '%;000020%'"));
    EXPECT_FALSE(war4.contains("000021"));
    EXPECT_TRUE(war56.contains("P56.Klucze LIKE '%;000040%'"));

    TRoczneDaneFinansowe zero(0, 0);
    EXPECT_EQ(zero.ProcentKosztow(), 0);
    EXPECT_TRUE(zero.kk4().isEmpty());
}

} // namespace
