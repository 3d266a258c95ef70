#include "HelperDatabase.h"

#include "framework/KvnClientDataSet.h"
#include "framework/KvnMemoRecordDataSet.h"
#include "helpers/dSVorn.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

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

} // namespace
