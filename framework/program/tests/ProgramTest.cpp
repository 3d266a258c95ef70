#include "framework/program/KvnInstallation.h"
#include "framework/program/KvnProgram.h"
#include "framework/tests/FakeDatabase.h"
#include "framework/text/KvnFunc.h"
#include "framework/text/KvnLocale.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString Text(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return LinesToText(list);
}

} // namespace

TEST(Program, OneApplicationObjectPerThread) {
    EXPECT_EQ(TKvnProgram::Current(), nullptr);
    {
        TKvnProgram first;
        EXPECT_EQ(TKvnProgram::Current(), &first);
        try {
            TKvnProgram second;
            FAIL() << "a second application object was accepted";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), "Tylko jeden KvnProgram może wystąpić w programie");
        }
        EXPECT_EQ(TKvnProgram::Current(), &first);

        bool otherThreadHadNone = false;
        bool otherThreadMadeOne = false;
        std::thread other([&] {
            otherThreadHadNone = TKvnProgram::Current() == nullptr;
            TKvnProgram own;
            otherThreadMadeOne = TKvnProgram::Current() == &own;
        });
        other.join();
        EXPECT_TRUE(otherThreadHadNone);
        EXPECT_TRUE(otherThreadMadeOne);
    }
    EXPECT_EQ(TKvnProgram::Current(), nullptr);
    TKvnProgram again;
    EXPECT_EQ(TKvnProgram::Current(), &again);
}

TEST(Program, IsMonthOpenAroundTheProcessedPeriod) {
    TKvnProgram program;
    program.SystemYear = 2020;
    program.SystemMonth = 5;
    struct Row {
        int year;
        int month;
        bool open;
    };
    const Row rows[] = {{2019, 13, true}, {2019, 12, false}, {2020, 0, true},  {2020, 4, false},
                        {2020, 5, true},  {2020, 12, true},  {2020, 13, true}, {2021, 1, true}};
    for (const Row& row : rows)
        EXPECT_EQ(program.IsMonthOpen(row.month, row.year), row.open) << row.year << "/" << row.month;
}

TEST(Program, NamedPeriodsOfTheUnitAndOfTheEntity) {
    TKvnProgram program;
    program.SystemYear = 2020;
    program.SystemMonth = 5;
    program.Variables.SetParamText(Text({"[Systemowe]", "Rok.12=2019", "Miesiac.12=11"}));
    program.ProcessOrgUnitPeriod = true;
    program.SetOrgUnitKey(12);
    EXPECT_EQ(program.ProcessedPeriodName(), "12");
    EXPECT_EQ(program.ProcessedYear(), 2019);
    EXPECT_EQ(program.ProcessedMonth(), 11);
    EXPECT_FALSE(program.IsMonthOpen(10, 2019));
    EXPECT_TRUE(program.IsMonthOpen(11, 2019));

    program.SetProcessedYear(2021);
    EXPECT_EQ(program.Variables.ReadAsInteger("Systemowe", "Rok.12", 0), 2021);
    EXPECT_EQ(program.SystemYear, 2020);
    EXPECT_TRUE(program.IsProcessedPeriodName("12", 0));
    EXPECT_FALSE(program.IsProcessedPeriodName("13", 0));

    program.SetOrgUnitKey(0);
    EXPECT_EQ(program.ProcessedPeriodName(), "");
    program.SetProcessedMonth(7);
    EXPECT_EQ(program.SystemMonth, 7);

    // With an entity chosen, its own texts hold the period.
    program.OnLoadPodmiot = [](TKvnProgram& p) {
        p.PodmiotYear = 2018;
        p.PodmiotMonth = 3;
        p.PodmiotVariables = Text({"[Systemowe]", "Rok.KASA=2017"});
    };
    program.SetPodmiotFinansowy(5);
    EXPECT_EQ(program.ProcessedYear(), 2018);
    program.SetProcessedPeriodName("KASA");
    EXPECT_EQ(program.ProcessedYear(), 2017);
    EXPECT_EQ(program.ProcessedMonth(), 3);
    program.SetProcessedMonth(9);
    EXPECT_EQ(TKvnParamList(program.PodmiotVariables).ReadAsInteger("Systemowe", "Miesiac.KASA", 0), 9);
    EXPECT_EQ(program.ReadProcessedYear("KASA", 5), 2017);
    EXPECT_EQ(program.ReadProcessedYear("KASA", 0), 2020);
    EXPECT_EQ(program.ReadProcessedMonth("", 0), 7);
}

TEST(Program, EntitySectionsFallBackToTheProgramWideDefaults) {
    TKvnProgram program;
    program.Variables.SetParamText(
        Text({"[PF_0:CZYNSZE]", "stawka=1", "[PF_0:WINDYKACJE]", "dni=14", "[Firma]", "Klucz=77"}));
    program.Params.SetParamText(Text({"[PF_0:BANKI]", "1=Bank domyślny"}));
    program.LoadPodmiot(0);
    EXPECT_EQ(program.Variables.ReadAsString("CZYNSZE", "stawka"), "1");
    EXPECT_EQ(program.Params.ReadAsString("BANKI", "1"), "Bank domyślny");
    EXPECT_EQ(program.FirmaPodmiotuFinansowego(), 77);

    int loads = 0;
    int changes = 0;
    program.OnLoadPodmiot = [&loads](TKvnProgram& p) {
        ++loads;
        p.PodmiotVariables = Text({"[CZYNSZE]", "stawka=2"});
        p.PodmiotParams = Text({"[INNE]", "x=1"});
    };
    program.GdyZmianyPodmiotu = [&changes](TKvnProgram&) { ++changes; };
    QObject first;
    QObject second;
    QStringList told;
    program.RejestrujObiektPodmiotu(&first, [&told](QObject* sender) { told << sender->objectName(); });
    program.RejestrujObiektPodmiotu(&second, [&told](QObject* sender) { told << sender->objectName(); });
    first.setObjectName("pierwszy");
    second.setObjectName("drugi");

    program.SetPodmiotFinansowy(5);
    EXPECT_EQ(program.Variables.ReadAsString("CZYNSZE", "stawka"), "2");
    EXPECT_EQ(program.Variables.ReadAsString("WINDYKACJE", "dni"), "14");
    EXPECT_TRUE(program.Params.IsSection("BANKI"));
    EXPECT_EQ(program.Params.SectionText("BANKI"), "");
    EXPECT_EQ(program.FirmaPodmiotuFinansowego(), 5);
    EXPECT_EQ(told, QStringList({"pierwszy", "drugi"}));

    program.SetPodmiotFinansowy(5);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(changes, 1);

    // The entity's changes go back into its own text, the defaults stay.
    program.Variables.WriteAsString("WINDYKACJE", "dni", "30");
    program.SavePodmiot(5);
    EXPECT_EQ(TKvnParamList(program.PodmiotVariables).ReadAsString("WINDYKACJE", "dni"), "30");
    EXPECT_EQ(program.Variables.ReadAsString("PF_0:WINDYKACJE", "dni"), "14");

    program.WyRejestrujObiektPodmiotu(&first);
    told.clear();
    program.SetPodmiotFinansowy(0);
    EXPECT_EQ(told, QStringList({"drugi"}));
    EXPECT_EQ(program.Variables.ReadAsString("WINDYKACJE", "dni"), "14");
    EXPECT_EQ(program.Params.ReadAsString("BANKI", "1"), "Bank domyślny");
}

// A built-in section that is slow to make is made once, by the first use that needs it: a read of
// the section in Params, or StartedParams (what a reload of the system data starts from); a read of
// another section leaves it unmade, and new built-in texts drop it.
TEST(Program, ABuiltInSectionMadeLaterIsMadeOnceWhenFirstNeeded) {
    const struct {
        const char* what;
        std::function<void(TKvnProgram&)> use;
        int made;
        // After reads of the section and of the text that follow.
        int madeInTheEnd;
    } cases[] = {
        {"a read of another section", [](TKvnProgram& p) { p.Params.ReadAsString("Plec", "K"); }, 0, 1},
        {"a read of the section", [](TKvnProgram& p) { p.Params.ReadAsString("Porty", "1"); }, 1, 1},
        {"the names of all sections", [](TKvnProgram& p) { p.Params.SectionNames(); }, 1, 1},
        {"the text the system data start from", [](TKvnProgram& p) { p.StartedParams(); }, 1, 1},
        {"the reload from that text", [](TKvnProgram& p) { p.Params.SetParamText(p.StartedParams()); }, 1, 1},
        {"new built-in texts",
         [](TKvnProgram& p) {
             p.SetBuiltInParams(Text({"[Plec]", "K=Kobieta"}));
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKvnProgram program;
        program.SetBuiltInParams(Text({"[Plec]", "K=Kobieta", "[Porty]", "[Miesiace]", "1=Styczeń"}));
        int made = 0;
        program.SetBuiltInSectionLater("Porty", [&made] {
            ++made;
            return QStringList{"1=COM2 (/dev/ttyS1)", "ETH=TCP/IP"};
        });
        c.use(program);
        EXPECT_EQ(made, c.made);
        program.Params.ReadAsString("Porty", "1");
        program.StartedParams();
        EXPECT_EQ(made, c.madeInTheEnd);
        if (c.madeInTheEnd == 0) {
            EXPECT_FALSE(program.Params.IsSection("Porty"));
            continue;
        }
        for (const TKvnParamList& list : {TKvnParamList(program.StartedParams()), program.Params}) {
            EXPECT_EQ(list.ReadAsString("Porty", "1"), "COM2 (/dev/ttyS1)");
            EXPECT_EQ(list.ReadAsString("Porty", "ETH"), "TCP/IP");
            EXPECT_EQ(list.ReadAsString("Plec", "K"), "Kobieta");
            EXPECT_EQ(list.ReadAsString("Miesiace", "1"), "Styczeń");
        }
        EXPECT_EQ(program.StartedParams().count("[Porty]"), 1);
    }
}

TEST(Program, DictionaryListenersAreToldOfChanges) {
    TKvnProgram program;
    program.SetBuiltInParams(
        Text({"[Plec]", "K=Kobieta", "M=Mężczyzna", "[Plec]", "N=Nieznana", "[2020:Stawki]", "A=1"}));
    EXPECT_EQ(program.Params.ReadAsString("Plec", "N"), "Nieznana");
    EXPECT_FALSE(program.Params.IsKey("Plec", "K"));

    struct Call {
        QObject* control;
        QString group;
        QString text;
        QString name;
    };
    std::vector<Call> calls;
    const TKvnDictionaryListener listener = [&calls](QObject* control, const QString& group,
                                                     const QString& text, const QString& name) {
        calls.push_back({control, group, text, name});
    };
    QObject a;
    QObject b;
    QObject c;
    RegisterDictionaryControl("", "Plec", &a, listener);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "N=Nieznana\r\n");
    RegisterDictionaryControl("", "plec", &b, listener);
    RegisterDictionaryControl("2020", "Stawki", &c, listener);
    {
        QObject gone;
        RegisterDictionaryControl("", "Plec", &gone, listener);
    }
    calls.clear();

    program.DictionaryChange("", "");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].control, &a);
    EXPECT_EQ(calls[1].control, &b);
    EXPECT_EQ(calls[2].control, &c);
    EXPECT_EQ(calls[2].group, "2020");
    EXPECT_EQ(calls[2].name, "Stawki");
    EXPECT_EQ(calls[2].text, "A=1\r\n");

    calls.clear();
    program.SetDictionary("", "Plec", Text({"K=Kobieta"}), aplmAdd);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "N=Nieznana\r\nK=Kobieta\r\n");

    UnRegisterDictionaryControl("", "Plec", &a);
    calls.clear();
    program.DictionaryChange("", "Plec");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].control, &b);

    // A failing listener fails its registration's first call and every later notification.
    EXPECT_THROW(RegisterDictionaryControl("", "Plec", &a,
                                           [](QObject*, const QString&, const QString&, const QString&) {
                                               throw EKvnError("błąd kontrolki");
                                           }),
                 EKvnError);
    EXPECT_THROW(program.DictionaryChange("", "Plec"), EKvnError);
    UnRegisterDictionaryControl("", "Plec", &a);
    UnRegisterDictionaryControl("", "Plec", &b);
    UnRegisterDictionaryControl("2020", "Stawki", &c);
    EXPECT_EQ(program.StartedParams().count("[Plec]"), 2);
}

TEST(Program, GroupsAreLoadedOnceThroughTheEvent) {
    TKvnProgram program;
    QStringList asked;
    program.OnGroupWanted = [&asked](const QString& group) -> std::optional<TKvnGroupTexts> {
        asked << group;
        if (group != "2021")
            return std::nullopt;
        return TKvnGroupTexts{Text({"[2021:PROCENTYVAT]", "23=23"}), Text({"[2021:NFZ]", "Oddzial=07"})};
    };
    EXPECT_EQ(program.GetDictionary("2021", "PROCENTYVAT"), "23=23\r\n");
    EXPECT_EQ(program.GetDictionary("2021", "PROCENTYVAT"), "23=23\r\n");
    EXPECT_EQ(program.Variables.ReadAsString("2021:NFZ", "Oddzial"), "07");
    EXPECT_EQ(program.GetDictionary("1999", "PROCENTYVAT"), "");
    EXPECT_EQ(asked, QStringList({"2021", "1999"}));
    EXPECT_TRUE(program.IsGroup("2021"));
    EXPECT_FALSE(program.IsGroup("1999"));
    program.LoadGroup("2021", true);
    EXPECT_EQ(asked.size(), 3);
}

TEST(Program, DatabaseFactsComeThroughTheEventsOnly) {
    KvnClockScope clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    TKvnProgram program;
    EXPECT_EQ(program.ServerTime(), QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    EXPECT_EQ(program.GetPodmiotRecord(5, false), nullptr);
    program.SetOrgUnitKey(4);
    EXPECT_EQ(program.OrgUnitOwner(), 0);

    FakeDatabase db;
    db.Bind(program);
    db.Answer("SELECT czas FROM Czas_serwera", {}, {{{"CZAS", QDateTime(QDate(2026, 1, 15), QTime(9, 59))}}});
    db.Answer("SELECT Firma FROM Zaklady", 4, {{{"FIRMA", 9}}});
    const QString dosText =
        TranslatePolish(Text({"[Systemowe]", "Rok.A=2016", "[Opis]", "n=Łódź"}), true, true);
    db.Answer("SELECT * FROM Podmioty_finansowe", 5,
              {{{"FIRMA", 5},
                {"ROK", 2017},
                {"MIESIAC", 2},
                {"ZMIENNE", dosText},
                {"WYKAZYDANYCH", ""},
                {"ROCZNE", ""}}});

    EXPECT_EQ(program.ServerTime(), QDateTime(QDate(2026, 1, 15), QTime(9, 59)));
    program.SetOrgUnitKey(4);
    EXPECT_EQ(program.OrgUnitOwner(), 9);

    SetStoredTextEncoding("DOS");
    const TPodmiotRecord* record = program.GetPodmiotRecord(5, false);
    SetStoredTextEncoding("ISO");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->PodmiotYear, 2017);
    EXPECT_EQ(TKvnParamList(record->PodmiotVariables).ReadAsString("Opis", "n"), "Łódź");
    EXPECT_EQ(program.ReadProcessedYear("A", 5), 2016);
    EXPECT_EQ(program.ReadProcessedMonth("A", 5), 2);
    EXPECT_TRUE(program.IsProcessedPeriodName("A", 5));

    const auto& last = db.Executed().back();
    EXPECT_EQ(last.sql, QStringList({"SELECT * FROM Podmioty_finansowe", "WHERE firma = :firma"}));
    EXPECT_EQ(last.params, QVariantList({5}));

    const std::size_t before = db.Executed().size();
    program.GetPodmiotRecord(5, false);
    EXPECT_EQ(db.Executed().size(), before);
    program.GetPodmiotRecord(5, true);
    EXPECT_EQ(db.Executed().size(), before + 1);
    program.ClearPodmiotList();
    program.OnNewQuery = nullptr;
    EXPECT_EQ(program.GetPodmiotRecord(5, false), nullptr);
}

TEST(Program, ServiceLoginsFromTheUsersRights) {
    TKvnProgram program;
    program.UserKey = 3;
    FakeDatabase db;
    db.Bind(program);
    db.Answer(
        "SELECT Prawa FROM Osoby", 3,
        {{{"PRAWA", Text({"[EWUS]", "USR=jan", "PSW=" + EncodeBase64("tajne hasło").toUtf8(), "idntLek=123",
                          "[KOLCE]", "Ogolny=T", "[DILO.2]", "USR=onko2", "PSW=zwykłe hasło"})}}});
    program.Variables.SetParamText(Text({"[Firma]", "KOLCE.2.USR=szpital2",
                                         "KOLCE.2.PSW="
                                         "czwarte",
                                         "KOLCE.USR=szpital", "KOLCE.PSW=inne"}));

    program.OdczytEwus(2, 0);
    EXPECT_EQ(program.eWUS_usr, "jan");
    EXPECT_EQ(program.eWUS_psw, "tajne hasło");
    EXPECT_EQ(program.eWUS_idntLek, "123");
    EXPECT_EQ(program.eWUS_instNFZ, 0);
    EXPECT_TRUE(program.eWUS_jestUSR);
    EXPECT_TRUE(program.eWUS_jestDOSTEP);

    program.OdczytKolce(2);
    EXPECT_EQ(program.KOLCE_usr, "szpital2");
    EXPECT_EQ(program.KOLCE_instNFZ, 2);
    EXPECT_FALSE(program.KOLCE_jestUSR);
    EXPECT_TRUE(program.KOLCE_jestDOSTEP);
    program.OdczytKolce(3);
    EXPECT_EQ(program.KOLCE_usr, "szpital");
    EXPECT_EQ(program.KOLCE_instNFZ, 0);

    program.OdczytDilo(2);
    EXPECT_EQ(program.DILO_usr, "onko2");
    EXPECT_EQ(program.DILO_psw, "zwykłe hasło");
    EXPECT_EQ(program.DILO_instNFZ, 2);
    program.OdczytDilo(1);
    EXPECT_EQ(program.DILO_usr, "");
    EXPECT_FALSE(program.DILO_jestDOSTEP);
}

TEST(Program, LookListenersRunLastFirstAndAFailingOneIsDropped) {
    QObject a;
    QObject b;
    QObject c;
    QStringList calls;
    int failures = 0;
    const auto note = [&calls](const char* name) { return [&calls, name](QObject*) { calls << name; }; };
    RegisterLookControl(&a, note("a"));
    EXPECT_TRUE(calls.isEmpty());

    TKvnProgram program;
    RegisterLookControl(&b, [&failures](QObject*) {
        if (++failures > 1)
            throw EKvnError("kontrolka zniszczona");
    });
    RegisterLookControl(&c, note("c"));
    RegisterLookControl(&c, note("c twice"));
    EXPECT_EQ(calls, QStringList({"c"}));
    calls.clear();

    bool shiftedDuringRefresh = false;
    QObject d;
    RegisterLookControl(&d, [&](QObject*) { shiftedDuringRefresh = program.FontSizeShifted(); });
    program.SetFontSizeShift(2);
    EXPECT_TRUE(shiftedDuringRefresh);
    EXPECT_FALSE(program.FontSizeShifted());
    EXPECT_EQ(program.FontSizeShift(), 2);
    EXPECT_EQ(calls, QStringList({"c", "a"}));
    EXPECT_EQ(failures, 2);

    calls.clear();
    KvnFont font;
    font.Font.setFamily("Tahoma");
    program.SetFont(kfActive, font);
    EXPECT_EQ(program.FontActive().Font.family(), "Tahoma");
    EXPECT_EQ(calls, QStringList({"c", "a"}));
    EXPECT_EQ(failures, 2);

    UnRegisterLookControl(&a);
    UnRegisterLookControl(&c);
    UnRegisterLookControl(&d);
    calls.clear();
    program.LookRefresh();
    EXPECT_TRUE(calls.isEmpty());
}

TEST(Program, WorkFilesVersionAndSettingsFile) {
    KvnClockScope clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0, 1, 500)));
    KvnLocaleScope locale(QLocale(QLocale::Polish, QLocale::Poland));
    QTemporaryDir dir;
    const QString work = dir.filePath("robocze");
    {
        TKvnProgram program;
        program.UserId = "Łukasz";
        program.IniFile.WriteAsString("PROGRAM", "KatalogRoboczy", work);
        EXPECT_EQ(program.TempDirectory(), work + "/");
        EXPECT_TRUE(program.TempFileName().startsWith(work + "/Lukasz_"));
        EXPECT_TRUE(program.TempFileName().endsWith("_36001500"));
        program.IniFile.ClearAll();
        EXPECT_TRUE(program.TempDirectory().endsWith("/"));
        EXPECT_TRUE(TKvnProgram::ProgDirectory().endsWith("/"));

        program.ProgVersion = 3.12;
        program.DataBaseVersion = 3.05;
        program.DateOfVersion = "2026-01-15";
        EXPECT_EQ(program.VersionDesc(), "Prog : 3,12, Baza : 3,05, 2026-01-15");
        // Logged in, the printouts name the version of the database they come from.
        program.Connected = true;
        program.WersjaBazy = 1;
        EXPECT_EQ(program.VersionDesc(), "Prog : 3,12, Baza : 1,00, 2026-01-15");
        program.Connected = false;

        const QString temp = dir.filePath("a.tmp");
        QFile(temp).open(QIODevice::WriteOnly);
        program.TempFiles << temp << dir.filePath("never-made.tmp");
        EXPECT_TRUE(QFile::exists(temp));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("a.tmp")));

    const QString ini = dir.filePath("oddzial.ini");
    SaveTextToFile(Text({"[PROGRAM]", "LOG=/tmp/x.log", "[INSTALACJA]", "Przesuniecie=500"}), ini);
    const KvnInstallation saved = KvnInstallation::Current();
    {
        TKvnProgram program;
        EXPECT_EQ(program.ReadSettingsFile({"roduroz", ini}), ini);
        EXPECT_EQ(program.IniFile.ReadAsString("PROGRAM", "LOG"), "/tmp/x.log");
        EXPECT_EQ(KvnInstallation::Current().Offset, 500);
        EXPECT_EQ(program.ReadSettingsFile({"roduroz", dir.filePath("brak.ini")}), dir.filePath("brak.ini"));
        EXPECT_EQ(program.IniFile.Count(), 0);
        EXPECT_EQ(KvnInstallation::Current().Offset, KvnInstallation::Defaults().Offset);
    }
    KvnInstallation::Install(saved);
}
