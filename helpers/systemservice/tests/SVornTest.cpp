#include "helpers/tests/HelperDatabase.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "helpers/systemservice/dSVorn.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <functional>
#include <string>

namespace {

const QDateTime kNow(QDate(2026, 1, 15), QTime(10, 0));

class SVornTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"Proces_systemowy", "Harmonogram", "Definicje_zadan", "Odebrane_komunikaty", "Komunikaty"});
        dm = std::make_unique<TdmSVorn>();
    }
    void TearDown() override {
        dm.reset();
        HelperDatabaseTest::TearDown();
    }

    // A definition of the kind with the settings lines of its section, saved or refused.
    void SaveDefinition(const QString& typ, const QStringList& dane) {
        dm->DefinicjeZadanOtworz({});
        dm->DefinicjeZadanAppend();
        TKvnClientDataSet& d = *dm->DefinicjeZadan();
        d.FieldByName("TYP").SetAsString(typ);
        d.FieldByName("NAZWA").SetAsString("Zadanie " + typ);
        d.FieldByName("DANE").SetAsString(dane.join("\r\n"));
        dm->DefinicjeZadanZapisz();
    }

    QString StoredSettings() { return Db().Select("SELECT DANE FROM Definicje_zadan").toString(); }

    QString PostError(const std::function<void()>& step) {
        try {
            step();
        } catch (const EKvnError& error) {
            return error.Message();
        }
        return {};
    }

    // A schedule entry of task 1 with the given changes, posted; the error text or empty.
    QString PostSchedule(const std::function<void(TKvnClientDataSet&)>& fill) {
        dm->HarmonogramOtworz(false);
        dm->HarmonogramAppend();
        TKvnClientDataSet& h = *dm->Harmonogram();
        h.FieldByName("ZADANIE").SetAsInteger(1);
        fill(h);
        const QString error = PostError([&] { dm->HarmonogramZapisz(); });
        dm->HarmonogramAnuluj();
        return error;
    }

    KvnClockScope clock{kNow};
    std::unique_ptr<TdmSVorn> dm;
};

TEST_F(SVornTest, LaboratoryAndPacsTasksGetTheirDelayAndArchiveDefaults) {
    SaveDefinition("LE",
                   {"[LABORATORIUM]", "schemat=S", "definicje=d.xml", "Katalog_wyj=/x", "Plik_wyj=w.txt"});
    EXPECT_EQ(TKvnParamList(StoredSettings()).ReadAsInteger("LABORATORIUM", "Opoznienie", 0), 15);
    Clear({"Definicje_zadan"});

    SaveDefinition("LI",
                   {"[LABORATORIUM]", "schemat=S", "definicje=d.xml", "Katalog_wej=/x", "DniArchiwum=-2"});
    EXPECT_EQ(TKvnParamList(StoredSettings()).ReadAsInteger("LABORATORIUM", "DniArchiwum", 0), 30);
    Clear({"Definicje_zadan"});

    SaveDefinition(
        "PI", {"[PACS]", "gabinet=7", "schemat=S", "definicje=d.xml", "Katalog_wej=/x", "DniArchiwum=12"});
    EXPECT_EQ(TKvnParamList(StoredSettings()).ReadAsInteger("PACS", "DniArchiwum", 0), 12);
}

TEST_F(SVornTest, IncompleteDefinitionsAreRefusedAndNothingIsStored) {
    const struct {
        QString typ;
        QStringList dane;
        QString error;
    } cases[] = {
        {"", {}, "Brak typu zadania"},
        {"B",
         {"[BACKUP]", "Gbak=g", "Baza=b", "Katalog=k", "Kopia=c", "Cykle=0"},
         "Brak kompletu danych kopiowania"},
        {"NB",
         {"[NBACKUP]", "Nbackup=n", "Baza=b", "Katalog=k", "Roboczy=r", "Cykle=2", "ServiceManager=T"},
         "Niekompletny opis dla kopiowania zdalnego"},
        {"KM", {"[KOMUNIKAT]", "Program=ODDZIAL"}, "Brak treści komunikatu"},
        {"EW", {"[EWUS]", "tylkoNFZ=T"}, "Brak rodzaju obsługi e-WUŚ"},
        {"EW", {"[EWUS]", "zakres=3"}, "Brak gabinetu dla weryfikacji stałych pacjentów"},
        {"LE", {"[LABORATORIUM]", "definicje=d"}, "Brak schematu importu"},
        {"LI", {"[LABORATORIUM]", "schemat=S"}, "Brak kompletu danych"},
        {"PI", {"[PACS]", "schemat=S"}, "Brak gabinetu diagnostycznego"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ.toStdString() + " " + c.error.toStdString());
        EXPECT_EQ(PostError([&] { SaveDefinition(c.typ, c.dane); }), c.error);
        // The edit stays open for the user to complete.
        EXPECT_EQ(dm->DefinicjeZadan()->State(), KvnDataSetState::Insert);
        dm->DefinicjeZadanAnuluj();
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Definicje_zadan"), 0);
}

TEST_F(SVornTest, MemoRecordFollowsTheDefinitionAndKeepsTheExclusiveFlags) {
    dm->DefinicjeZadanOtworz({});
    dm->DefinicjeZadanAppend();
    TKvnClientDataSet& d = *dm->DefinicjeZadan();
    d.FieldByName("TYP").SetAsString("EW");
    d.FieldByName("NAZWA").SetAsString("eWUŚ");
    TKvnMemoRecordDataSet& memo = *dm->DefinicjeZadanMemo();
    ASSERT_TRUE(memo.Active());
    memo.Edit();
    memo.FieldByName("E_zakres").SetAsInteger(1);
    memo.FieldByName("E_Rejestracja").SetAsInteger(5);
    memo.FieldByName("E_Internet").SetAsBoolean(true);
    EXPECT_TRUE(memo.FieldByName("E_Rejestracja").IsNull() ||
                memo.FieldByName("E_Rejestracja").AsInteger() == 0);
    memo.FieldByName("E_Rejestracja").SetAsInteger(6);
    EXPECT_FALSE(memo.FieldByName("E_Internet").AsBoolean());
    EXPECT_EQ(memo.FieldByName("E_Rejestracja").AsInteger(), 6);
    memo.FieldByName("NB_Katalog").SetAsString("/kopie");
    EXPECT_EQ(memo.FieldByName("NB_Roboczy").AsString(), "/kopie");
    memo.Post();
    dm->DefinicjeZadanZapisz();
    const TKvnParamList stored(StoredSettings());
    EXPECT_EQ(stored.ReadAsInteger("EWUS", "Rejestracja", 0), 6);
    EXPECT_EQ(stored.ReadAsInteger("EWUS", "zakres", 0), 1);
}

TEST_F(SVornTest, ScheduleChecks) {
    Exec({"INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (1, 'NB', 'Kopia')"});
    const QString poziom = "Poziom kopiowania musi zawierać się w zakresie 0 - 5";
    const QString minal = "Czas uruchomienia już minął";
    const struct {
        const char* name;
        std::function<void(TKvnClientDataSet&)> fill;
        QString error;
    } cases[] = {
        {"level -1", [](TKvnClientDataSet& h) { h.FieldByName("POZIOM").SetAsInteger(-1); }, poziom},
        {"level 6", [](TKvnClientDataSet& h) { h.FieldByName("POZIOM").SetAsInteger(6); }, poziom},
        {"level 0", [](TKvnClientDataSet& h) { h.FieldByName("POZIOM").SetAsInteger(0); }, {}},
        {"level 5", [](TKvnClientDataSet& h) { h.FieldByName("POZIOM").SetAsInteger(5); }, {}},
        {"once in 30 s",
         [](TKvnClientDataSet& h) { h.FieldByName("WAZNY_OD").SetAsDateTime(kNow.addSecs(30)); }, minal},
        {"once in 2 min",
         [](TKvnClientDataSet& h) { h.FieldByName("WAZNY_OD").SetAsDateTime(kNow.addSecs(120)); },
         {}},
        {"no task", [](TKvnClientDataSet& h) { h.FieldByName("ZADANIE").SetAsInteger(0); },
         "Brak rodzaju zadania do wykonania"},
        {"no launch kind", [](TKvnClientDataSet& h) { h.FieldByName("URUCHAMIANIE").Clear(); },
         "Brak opisu uruchamiania"},
        {"cyclic start without end",
         [](TKvnClientDataSet& h) {
             h.FieldByName("URUCHAMIANIE").SetAsString("C");
             h.FieldByName("URUCHOM").SetAsDateTime(QDateTime(kNow.date(), QTime(8, 0)));
         },
         "Godzina uruchomienia późniejsza od godziny zakończenia"},
        {"cyclic expiring before start",
         [](TKvnClientDataSet& h) {
             h.FieldByName("URUCHAMIANIE").SetAsString("C");
             h.FieldByName("WYGASA").SetAsDateTime(kNow);
         },
         "Czas wygaśnięcia wcześniejszy od rozpoczęcia"},
        {"cyclic negative frequency",
         [](TKvnClientDataSet& h) {
             h.FieldByName("URUCHAMIANIE").SetAsString("C");
             h.FieldByName("CZESTOTLIWOSC").SetAsInteger(-1);
         },
         "Ujemna częstotliwość uruchamiania"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PostSchedule(c.fill), c.error);
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Harmonogram"), 3);
}

TEST_F(SVornTest, CyclicEntryWithOnlyAnEndTimeLosesItAndGetsDefaults) {
    Exec({"INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (1, 'B', 'Kopia')"});
    EXPECT_EQ(PostSchedule([](TKvnClientDataSet& h) {
                  h.FieldByName("URUCHAMIANIE").SetAsString("C");
                  h.FieldByName("ZAKONCZ").SetAsDateTime(QDateTime(kNow.date(), QTime(16, 0)));
                  h.FieldByName("CZESTOTLIWOSC").Clear();
                  h.FieldByName("WYGASA").SetAsDateTime(KvnDays::ToDateTime(0));
              }),
              QString());
    EXPECT_TRUE(Db().Select("SELECT ZAKONCZ FROM Harmonogram").isNull());
    EXPECT_TRUE(Db().Select("SELECT WYGASA FROM Harmonogram").isNull());
    EXPECT_EQ(Db().Count("SELECT CZESTOTLIWOSC FROM Harmonogram"), 0);
    EXPECT_FALSE(Db().Select("SELECT CZESTOTLIWOSC FROM Harmonogram").isNull());
}

TEST_F(SVornTest, DeletesAreRefusedWhileUsed) {
    Exec({"INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (1, 'B', 'Kopia')",
          "INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (2, 'B', 'Wolna')",
          "INSERT INTO Harmonogram (KLUCZ, ZADANIE, URUCHAMIANIE) VALUES (10, 1, 'C')",
          "INSERT INTO Harmonogram (KLUCZ, ZADANIE, URUCHAMIANIE) VALUES (11, 1, 'C')",
          "INSERT INTO Proces_systemowy (KLUCZ, ZADANIE, HARMONOGRAM) VALUES (20, 1, 10)"});
    dm->DefinicjeZadanOtworz({});
    ASSERT_TRUE(dm->DefinicjeZadan()->Locate("KLUCZ", 1));
    EXPECT_EQ(PostError([&] { dm->DefinicjeZadanUsun(); }), "Zadanie jest używane w harmonogramie");
    ASSERT_TRUE(dm->DefinicjeZadan()->Locate("KLUCZ", 2));
    dm->DefinicjeZadanUsun();

    dm->HarmonogramOtworz(false);
    ASSERT_TRUE(dm->Harmonogram()->Locate("KLUCZ", 10));
    EXPECT_EQ(PostError([&] { dm->HarmonogramUsun(); }), "Występują procesy harmonogramu");
    ASSERT_TRUE(dm->Harmonogram()->Locate("KLUCZ", 11));
    dm->HarmonogramUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Definicje_zadan"), 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Harmonogram"), 1);
}

// A definition or schedule entry the database refuses to delete stays, and the deletion raises,
// whether the program reports the refusal or not; nothing of it is left for the next save.
TEST_F(SVornTest, ADeletionTheDatabaseRefusesRaisesAndTheRowStays) {
    Exec({"INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (-40, 'B', 'Kopia')",
          "INSERT INTO Harmonogram (KLUCZ, ZADANIE, URUCHAMIANIE) VALUES (-41, 1, 'C')",
          "CREATE EXCEPTION E_TEST_ODMOWA 'deletion refused by the test database'",
          "CREATE TRIGGER T_TEST_ODMOWA_DEF FOR Definicje_zadan BEFORE DELETE AS "
          "BEGIN IF (OLD.KLUCZ = -40) THEN EXCEPTION E_TEST_ODMOWA; END",
          "CREATE TRIGGER T_TEST_ODMOWA_HAR FOR Harmonogram BEFORE DELETE AS "
          "BEGIN IF (OLD.KLUCZ = -41) THEN EXCEPTION E_TEST_ODMOWA; END"});
    const struct {
        const char* what;
        const char* table;
        std::function<TKvnClientDataSet*()> open;
        std::function<void()> remove;
    } cases[] = {
        {"definition", "Definicje_zadan",
         [&] {
             dm->DefinicjeZadanOtworz({});
             return dm->DefinicjeZadan();
         },
         [&] { dm->DefinicjeZadanUsun(); }},
        {"schedule entry", "Harmonogram",
         [&] {
             dm->HarmonogramOtworz(false);
             return dm->Harmonogram();
         },
         [&] { dm->HarmonogramUsun(); }},
    };
    for (const auto& c : cases) {
        for (const bool reported : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reported ? ", reported" : ", not reported"));
            if (reported)
                module->BindProgram(*program);
            TKvnClientDataSet& d = *c.open();
            ASSERT_EQ(d.RecordCount(), 1);
            const QString error = PostError(c.remove);
            EXPECT_TRUE(error.startsWith("Nie usunięto wiersza")) << error.toStdString();
            EXPECT_EQ(d.RecordCount(), 1);
            EXPECT_EQ(d.ChangeCount(), 0);
            EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ") + c.table), 1);
        }
    }
    // The later tests empty both tables: the rows move out of the refusal's way.
    Exec({"UPDATE Harmonogram SET KLUCZ = -42 WHERE KLUCZ = -41",
          "UPDATE Definicje_zadan SET KLUCZ = -43 WHERE KLUCZ = -40"});
}

TEST_F(SVornTest, MessageDescriptionsAndReadMarks) {
    program->UserKey = 5;
    Exec({"INSERT INTO Komunikaty (KLUCZ, NADAWCA_PROGRAM, TYTUL) VALUES (1, 'ODDZIAL', 'A')",
          "INSERT INTO Komunikaty (KLUCZ, ODBIORCA_PROGRAM, TYTUL) VALUES (2, 'apteka', 'B')",
          "INSERT INTO Odebrane_komunikaty (KOMUNIKAT, OSOBA, ODEBRANO) VALUES (2, 9, '2026-01-14 "
          "08:00:00')"});
    dm->KomunikatyOtworz({"SELECT * FROM Komunikaty K", "ORDER BY K.Klucz"}, {});
    TKvnClientDataSet& k = *dm->Komunikaty();
    EXPECT_EQ(k.FieldByName("OpisOdbiorcy").AsString(), "Wszyscy");
    EXPECT_EQ(k.FieldByName("OpisNadawcy").AsString(), "ODDZIAL");
    EXPECT_EQ(k.FieldByName("OpisOdOgolnie").AsString(), "Nieodczytany");
    // Without synchronisation moving through the messages leaves the read marks alone.
    k.Next();
    EXPECT_FALSE(dm->OdebraneKomunikaty()->Active());
    EXPECT_EQ(k.FieldByName("OpisOdbiorcy").AsString(), "APTEKA");
    EXPECT_EQ(k.FieldByName("OpisOdOgolnieSkrot").AsString(), "O");
    EXPECT_FALSE(k.FieldByName("OdebraneBiezacy").AsBoolean());
}

TEST_F(SVornTest, SettingsShowTheNamesOfTheirUnitsAndPersons) {
    Exec({"DELETE FROM Zaklady WHERE KLUCZ IN (970, 971)", "DELETE FROM Osoby WHERE KLUCZ = 975",
          "INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (970, 'Pracownia RTG')",
          "INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (971, 'Rejestracja główna')",
          "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (975, 'Żak', 'Ewa')"});
    dm->DefinicjeZadanOtworz({});
    dm->DefinicjeZadanAppend();
    TKvnMemoRecordDataSet& memo = *dm->DefinicjeZadanMemo();
    ASSERT_TRUE(memo.Active());
    memo.Edit();
    const struct {
        const char* key;
        int value;
        const char* description;
        QString text;
    } cases[] = {
        {"K_osoba", 975, "K_opisOsoby", "Żak Ewa"},
        {"K_zaklad", 970, "K_opisZakladu", "Pracownia RTG"},
        {"E_Rejestracja", 971, "E_opisRejestracji", "Rejestracja główna"},
        {"E_gabinet", 970, "E_opisGabinetu", "Pracownia RTG"},
        {"E_osoba", 975, "E_opisOsoby", "Żak Ewa"},
        {"P_gabinet", 971, "P_opisGabinetu", "Rejestracja główna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(memo.FieldByName(c.description).AsString(), "");
        memo.FieldByName(c.key).SetAsInteger(c.value);
        EXPECT_EQ(memo.FieldByName(c.description).AsString(), c.text);
        EXPECT_EQ(memo.FieldByName(c.description).Size(), 60);
    }
    // A key of nothing in the register describes nothing, and the descriptions are not stored.
    memo.FieldByName("K_osoba").SetAsInteger(976);
    EXPECT_EQ(memo.FieldByName("K_opisOsoby").AsString(), "");
    memo.Post();
    const TKvnParamList stored(dm->DefinicjeZadan()->FieldByName("DANE").AsString());
    EXPECT_EQ(stored.ReadAsInteger("PACS", "gabinet", 0), 971);
    EXPECT_FALSE(stored.IsKey("PACS", "P_opisGabinetu"));
    EXPECT_FALSE(stored.ParamText().contains("Rejestracja główna"));
}

// The program's date-time picture gives the time; the date is shown in the user's one date format.
TEST_F(SVornTest, DateTimeFieldsShowTheUsersDateAndTheProgramsTime) {
    program->Formats.WriteAsString("Display", "DateTimeFormat", "dd-mm-yyyy hh:nn");
    Exec({"INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (1, 'B', 'Kopia')",
          "INSERT INTO Harmonogram (KLUCZ, ZADANIE, URUCHAMIANIE, WAZNY_OD) "
          "VALUES (10, 1, 'J', '2026-01-16 14:30:00')",
          "INSERT INTO Proces_systemowy (KLUCZ, ZADANIE, HARMONOGRAM, URUCHOMIONY) "
          "VALUES (20, 1, 10, '2026-01-16 14:30:05')",
          "INSERT INTO Komunikaty (KLUCZ, UTWORZONY) VALUES (30, '2026-01-16 14:31:00')"});
    TdmSVorn formatted;
    formatted.HarmonogramOtworz(false);
    EXPECT_EQ(formatted.Harmonogram()->FieldByName("WAZNY_OD").DisplayText(), "16.01.2026 14:30");
    formatted.WykazProcesow()->QuickExecSQL({"SELECT KLUCZ, ZADANIE, HARMONOGRAM, URUCHOMIONY, ZAKONCZONY, "
                                             "POPRAWNOSC FROM Proces_systemowy"},
                                            {});
    EXPECT_EQ(formatted.WykazProcesow()->FieldByName("URUCHOMIONY").DisplayText(), "16.01.2026 14:30");
    EXPECT_EQ(formatted.Procesy()->FieldByName("URUCHOMIONY").DisplayText(), "16.01.2026 14:30");
    formatted.KomunikatyOtworz({"SELECT * FROM Komunikaty"}, {});
    EXPECT_EQ(formatted.Komunikaty()->FieldByName("UTWORZONY").DisplayText(), "16.01.2026 14:31");
    EXPECT_EQ(formatted.Komunikaty()->FieldByName("Odebrano").DisplayFormat(), "dd-mm-yyyy hh:nn");
}

TEST_F(SVornTest, ScheduleProcessesAndTasksDescribeThemselves) {
    program->Formats.WriteAsString("Display", "DateFormat", "dd-mm-yyyy");
    program->Params.ReadFromStrings({"[ZadaniaSVorn]", "B=Backup", "NB=Backup przyrostowy",
                                     "[TypHarmonogramu]", "J=Jednorazowo", "C=Cyklicznie",
                                     "[DniTygodniaSkrocone]", "1=pn", "2=wt", "3=śr"},
                                    aplmOverWrite);
    Exec({"INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (1, 'NB', 'Kopia nocna')",
          "INSERT INTO Definicje_zadan (KLUCZ, TYP, NAZWA) VALUES (2, 'B', 'Kopia pełna')",
          "INSERT INTO Harmonogram (KLUCZ, ZADANIE, URUCHAMIANIE, POZIOM, DNITYGODNIA, URUCHOM, ZAKONCZ, "
          "CZESTOTLIWOSC, WAZNY_OD, WYGASA) VALUES (10, 1, 'C', 2, '1;3', '2026-01-15 08:00:00', "
          "'2026-01-15 16:30:00', 30, '2026-01-20 00:00:00', '2026-02-01 00:00:00')",
          "INSERT INTO Harmonogram (KLUCZ, ZADANIE, URUCHAMIANIE, POZIOM, WAZNY_OD) "
          "VALUES (11, 2, 'J', 0, '2026-01-16 14:35:00')",
          "INSERT INTO Harmonogram (KLUCZ, ZADANIE, URUCHAMIANIE, POZIOM, CZESTOTLIWOSC) "
          "VALUES (12, 2, 'C', 0, 0)",
          "INSERT INTO Proces_systemowy (KLUCZ, ZADANIE, HARMONOGRAM, POPRAWNOSC) VALUES (20, 1, 10, 'T')",
          "INSERT INTO Proces_systemowy (KLUCZ, ZADANIE, HARMONOGRAM, POPRAWNOSC) VALUES (21, 2, 11, 'N')",
          "INSERT INTO Proces_systemowy (KLUCZ, ZADANIE, HARMONOGRAM) VALUES (22, 2, 12)"});

    dm->HarmonogramOtworz(false);
    TKvnClientDataSet& h = *dm->Harmonogram();
    const struct {
        int klucz;
        QString zadanie, typ, uruchamianie, od, doKiedy;
    } schedule[] = {
        {10, "Kopia nocna (Backup przyrostowy) - poziom 2", "NB",
         "pn, śr, 08:00 - 16:30, częstość [min] : 30", "20-01-2026", "01-02-2026"},
        {11, "Kopia pełna (Backup)", "B", "Jednorazowo 16-01-2026 14:35", "", ""},
        {12, "Kopia pełna (Backup)", "B", "Cyklicznie", "", ""},
    };
    for (const auto& c : schedule) {
        SCOPED_TRACE(c.klucz);
        ASSERT_TRUE(h.Locate("KLUCZ", c.klucz));
        EXPECT_EQ(h.FieldByName("OpisZadania").AsString(), c.zadanie);
        EXPECT_EQ(h.FieldByName("TypZadania").AsString(), c.typ);
        EXPECT_EQ(h.FieldByName("OpisUruchamiania").AsString(), c.uruchamianie);
        EXPECT_EQ(h.FieldByName("WaznoscOd").AsString(), c.od);
        EXPECT_EQ(h.FieldByName("WaznoscDo").AsString(), c.doKiedy);
    }

    dm->WykazProcesow()->QuickExecSQL(
        {"SELECT KLUCZ, ZADANIE, HARMONOGRAM, POPRAWNOSC FROM Proces_systemowy", "ORDER BY KLUCZ"}, {});
    TKvnClientDataSet& w = *dm->WykazProcesow();
    const struct {
        int klucz;
        QString zadanie, status, wskaznik;
    } processes[] = {
        {20, "Kopia nocna (Backup przyrostowy) - poziom 2", "Zakończony poprawnie", ""},
        {21, "Kopia pełna (Backup)", "Zakończony błędnie", "?"},
        {22, "Kopia pełna (Backup)", "Pracuje", ""},
    };
    for (const auto& c : processes) {
        SCOPED_TRACE(c.klucz);
        ASSERT_TRUE(w.Locate("KLUCZ", c.klucz));
        EXPECT_EQ(w.FieldByName("OpisZadania").AsString(), c.zadanie);
        EXPECT_EQ(w.FieldByName("OpisStatusu").AsString(), c.status);
        EXPECT_EQ(w.FieldByName("WskaznikPoprawnosci").AsString(), c.wskaznik);
        // Moving through the list loads the process with its memos.
        EXPECT_EQ(dm->Procesy()->FieldByName("KLUCZ").AsInteger(), c.klucz);
        EXPECT_EQ(dm->Procesy()->FieldByName("OpisStatusu").AsString(), c.status);
    }

    EXPECT_EQ(dm->SlownikZadan({}), "1=Kopia nocna (Backup przyrostowy)\r\n2=Kopia pełna (Backup)");
    EXPECT_EQ(dm->SlownikZadan("B"), "2=Kopia pełna (Backup)");
}

TEST_F(SVornTest, SynchronisedReadMarksFollowTheCurrentMessage) {
    Exec({"DELETE FROM Osoby WHERE KLUCZ IN (981, 982)",
          "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (981, 'Nowak', 'Jan')",
          "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (982, 'Ćwik', 'Łucja')",
          "INSERT INTO Komunikaty (KLUCZ, TYTUL) VALUES (1, 'A')",
          "INSERT INTO Komunikaty (KLUCZ, TYTUL) VALUES (2, 'B')",
          "INSERT INTO Odebrane_komunikaty (KOMUNIKAT, OSOBA, ODEBRANO) VALUES (2, 982, '2026-01-14 "
          "08:00:00')",
          "INSERT INTO Odebrane_komunikaty (KOMUNIKAT, OSOBA, ODEBRANO) VALUES (2, 981, '2026-01-14 "
          "09:00:00')"});
    dm->SetSynchronizujOdebrane(true);
    dm->KomunikatyOtworz({"SELECT * FROM Komunikaty K", "ORDER BY K.Klucz"}, {});
    TKvnClientDataSet& odebrane = *dm->OdebraneKomunikaty();
    ASSERT_TRUE(odebrane.Active());
    EXPECT_TRUE(odebrane.IsEmpty());
    dm->Komunikaty()->Next();
    ASSERT_EQ(odebrane.RecordCount(), 2);
    odebrane.First();
    EXPECT_EQ(odebrane.FieldByName("NazwImie").AsString(), "Ćwik Łucja");
    odebrane.Next();
    EXPECT_EQ(odebrane.FieldByName("NazwImie").AsString(), "Nowak Jan");
}

TEST_F(SVornTest, PacsSchemesComeFromTheUnitsSettings) {
    Exec({"DELETE FROM Zaklady WHERE KLUCZ = 990"});
    TKvnParamList definicje;
    definicje.WriteAsString("RTG", "Nazwa", "Zdjęcia RTG");
    definicje.WriteAsString("USG", "Nazwa", "Badania USG");
    TKvnParamList dane;
    dane.WriteAsString("Inne", "x", "1");
    dane.WriteAsMemo("DefinicjePacs", definicje.ParamText());
    Db().Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, DANE) VALUES (990, 'Pracownia RTG', :dane)",
              {dane.ParamText()});
    EXPECT_EQ(dm->SchematyPacs(990), "RTG=Zdjęcia RTG\r\nUSG=Badania USG");
    EXPECT_EQ(dm->SchematyPacs(991), "");
}

} // namespace
