#include "testsupport/db/HeldRowWrite.h"
#include "testsupport/db/SessionTestBed.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnDictionaryHooks.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

namespace {

const QString kBuiltIn = "[Plec]\r\nK=Kobieta\r\nM=Mężczyzna\r\n"
                         "[GrupyFirm]\r\n1=Dostawcy\r\n"
                         "[JM]\r\nszt=sztuka\r\n"
                         "[Inne_oplaty_czynszu]\r\nA=Abonament\r\n"
                         "[CZYNSZE_MEDIA]\r\nW=Woda\r\n";

QString Lines(const TKvnParamList& list, const QString& section) {
    return list.SectionText(section);
}

class SystemDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<SessionDatabase>(Backend::Embedded); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        Db().Exec("DELETE FROM System");
        Db().Exec("DELETE FROM Podmioty_finansowe");
        Db().Exec("UPDATE Systemu_dane SET ZMIENNE = NULL, WYKAZYDANYCH = NULL, FORMATY = NULL");
        Db().Exec("UPDATE Baza SET KODOWANIE = 'ISO'");
        AddYear(2018, 12, "N", "[PROCENTYVAT]\r\n22=22\r\n", {});
        AddYear(2019, 12, "N", "[PROCENTYVAT]\r\n23=23\r\n5=5\r\n", "[PLACE.ZUS]\r\nStopa=9.5\r\n");
        AddYear(2020, 7, "T", "[PROCENTYVAT]\r\n23=23\r\n8=8\r\n[Inne]\r\nx=y\r\n",
                "[PLACE.ZUS]\r\nStopa=9.76\r\n[CZYNSZE]\r\nStawka=5\r\n");
    }

    void TearDown() override {
        TKvnDictionaryHooks::Current() = {};
        SetStoredTextEncoding({});
    }

    void Connect() {
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = LoginSysdba(*module, Db());
        ASSERT_TRUE(r.ok) << r.err.toStdString();
    }

    void AddYear(int year, int month, const char* current, const QString& params, const QString& variables) {
        Db().Exec("INSERT INTO System (ROK, MIESIAC, BIEZACY, WYKAZYDANYCH, ZMIENNE, FORMATY) "
                  "VALUES (:rok, :miesiac, :biezacy, :w, :z, '[Druk]')",
                  {year, month, current, params, variables});
    }

    void SetStored(const QString& params, const QString& variables, const QString& formats) {
        Db().Exec("UPDATE Systemu_dane SET WYKAZYDANYCH = :w, ZMIENNE = :z, FORMATY = :f",
                  {params, variables, formats});
    }

    struct Loaded {
        TKvnParamList params;
        TKvnParamList variables;
        TKvnParamList formats;
        int startedYear = 0;
        int year = 0;
        int month = 0;
    };

    Loaded Load(const QString& builtIn = kBuiltIn) {
        QString params = builtIn;
        QString variables;
        QString formats = "[Display]\r\nDateFormat=dd/mm/yyyy\r\nDateTimeFormat=dd/mm/yyyy hh:nn\r\n";
        Loaded loaded;
        module->LoadSystemData(params, variables, formats, loaded.startedYear, loaded.year, loaded.month);
        loaded.params.SetParamText(params);
        loaded.variables.SetParamText(variables);
        loaded.formats.SetParamText(formats);
        return loaded;
    }

    SessionDatabase& Db() { return *database; }

    static std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TdmDataBase> module;
};

std::unique_ptr<SessionDatabase> SystemDataTest::database;

TEST_F(SystemDataTest, LoadBuildsTheTextsOnTheBuiltIns) {
    SetStored(
        "[Plec]\r\nX=Inna\r\n[GrupyFirm]\r\n9=Odbiorcy\r\n[Kraje]\r\nPL=Polska\r\n[PROCENTYVAT]\r\n7=7\r\n"
        "[BANKI]\r\n1=Bank\r\n[CZYNSZE_MEDIA]\r\nG=Gaz\r\n[CZYNSZE_MEDIA_BEZ_DODATKU]\r\nG=Gaz\r\n",
        "[Firma]\r\nKlucz=1\r\n[PLACE.ZUS]\r\nStopa=0\r\n", "[Display]\r\nDateFormat=dd-mm-yyyy\r\n");
    KvnClockScope clock(QDateTime(QDate(2020, 6, 1), QTime(12, 0)));
    Connect();
    const Loaded l = Load();
    EXPECT_EQ(l.startedYear, 2018);
    EXPECT_EQ(l.year, 2020);
    EXPECT_EQ(l.month, 7);
    EXPECT_EQ(module->ProcessedYear(), 2020);
    EXPECT_EQ(module->ProcessedMonth(), 7);

    // A stored section named as a built-in one is ignored unless it may be overridden.
    EXPECT_EQ(Lines(l.params, "Plec"), "K=Kobieta\r\nM=Mężczyzna\r\n");
    EXPECT_EQ(Lines(l.params, "GrupyFirm"), "9=Odbiorcy\r\n");
    EXPECT_EQ(Lines(l.params, "Kraje"), "PL=Polska\r\n");
    // The year's parameters come as the year's group, from its own row only.
    EXPECT_EQ(Lines(l.params, "2020:PROCENTYVAT"), "23=23\r\n8=8\r\n");
    EXPECT_FALSE(l.params.IsSection("PROCENTYVAT"));
    EXPECT_FALSE(l.params.IsSection("2020:Inne"));
    // The entity parameters get their program-wide default.
    EXPECT_EQ(Lines(l.params, "BANKI"), "1=Bank\r\n");
    EXPECT_EQ(Lines(l.params, "PF_0:BANKI"), "1=Bank\r\n");
    // The media are merged, and the composite sections built from them.
    EXPECT_EQ(Lines(l.params, "CZYNSZE_MEDIA"), "W=Woda\r\nG=Gaz\r\n");
    EXPECT_EQ(Lines(l.params, "Oplaty_czynszu_razem"), "A=Abonament\r\nW=Woda\r\nG=Gaz\r\n");
    EXPECT_EQ(Lines(l.params, "Oplaty_czynszu_razem_bez_dodatku"), "A=Abonament\r\nG=Gaz\r\n");
    EXPECT_EQ(Lines(l.params, "Oplaty_czynszu_razem1"), "W=Woda\r\nG=Gaz\r\n");
    EXPECT_EQ(Lines(l.params, "Lata"), "2018=2018\r\n2019=2019\r\n2020=2020\r\n2021=2021\r\n");

    EXPECT_EQ(Lines(l.variables, "2020:PLACE.ZUS"), "Stopa=9.76\r\n");
    EXPECT_FALSE(l.variables.IsSection("PLACE.ZUS"));
    EXPECT_EQ(Lines(l.variables, "CZYNSZE"), "Stawka=5\r\n");
    EXPECT_EQ(Lines(l.variables, "PF_0:CZYNSZE"), "Stawka=5\r\n");
    EXPECT_EQ(l.variables.ReadAsInteger("Firma", "Klucz", 0), 1);

    EXPECT_EQ(l.formats.ReadAsString("Display", "DateFormat"), "dd-mm-yyyy");
    EXPECT_EQ(l.formats.ReadAsString("Display", "DateTimeFormat"), "dd/mm/yyyy hh:nn");

    // Lata runs to the year after the later of today's and the processed year.
    clock.Clock().SetNow(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
    EXPECT_EQ(TextToLines(Lines(Load().params, "Lata")).last(), "2024=2024");
}

// The built-in texts name some dictionaries without entries: the installation's own entries fill
// them, are saved back and are read again, while a filled built-in one stays protected.
TEST_F(SystemDataTest, AnInstallationFillsTheDictionariesTheBuiltInsLeaveEmpty) {
    const QString builtIn = kBuiltIn + "[TrybWypisuMz2002]\r\n[EfektyLeczenia]\r\n";
    SetStored("[TrybWypisuMz2002]\r\n1=Zakończenie procesu terapeutycznego\r\n[Plec]\r\nX=Inna\r\n", {}, {});
    Connect();
    Loaded l = Load(builtIn);
    EXPECT_EQ(Lines(l.params, "TrybWypisuMz2002"), "1=Zakończenie procesu terapeutycznego\r\n");
    EXPECT_EQ(Lines(l.params, "Plec"), "K=Kobieta\r\nM=Mężczyzna\r\n");

    l.params.SetSection("EfektyLeczenia", QStringList{"1=Wyleczenie"}, aplmClear);
    module->SaveSystemData(l.params.ParamText(), l.variables.ParamText(), l.formats.ParamText());
    Connect();
    const Loaded back = Load(builtIn);
    EXPECT_EQ(Lines(back.params, "EfektyLeczenia"), "1=Wyleczenie\r\n");
    EXPECT_EQ(Lines(back.params, "TrybWypisuMz2002"), "1=Zakończenie procesu terapeutycznego\r\n");
}

TEST_F(SystemDataTest, EveryLoadStartsFromTheFirstBuiltInText) {
    Connect();
    Load();
    const Loaded again = Load("[Inne]\r\nz=z\r\n");
    EXPECT_TRUE(again.params.IsSection("Plec"));
    EXPECT_FALSE(again.params.IsSection("Inne"));
}

TEST_F(SystemDataTest, GeneratedDictionariesComeThroughTheHooksAndAreNeverStored) {
    auto& hooks = TKvnDictionaryHooks::Current();
    int calledFor = -1;
    hooks.WczytajSlownikFinansowy = [&calledFor](TKvnParamList& params, int entity) {
        calledFor = entity;
        params.SetSection("Osiedla", QStringList{"1=Zielone"}, aplmClear);
    };
    hooks.SlownikiFinansowe = [] { return QString("TypyDyzurow;Osiedla"); };
    hooks.SlownikiUmowNFZ = [](int year) { return QString("[UmowyNFZ]\r\n%1=Umowa %1\r\n").arg(year); };
    Connect();
    const Loaded l = Load();
    EXPECT_EQ(calledFor, 0);
    EXPECT_EQ(Lines(l.params, "Osiedla"), "1=Zielone\r\n");
    EXPECT_EQ(Lines(l.params, "2020:UmowyNFZ"), "2020=Umowa 2020\r\n");

    module->SaveSystemData(l.params.ParamText(), l.variables.ParamText(), l.formats.ParamText());
    const TKvnParamList stored(Db().Select("SELECT WYKAZYDANYCH FROM Systemu_dane").toString());
    EXPECT_FALSE(stored.IsSection("Osiedla"));
    EXPECT_FALSE(stored.IsSection("Lata"));
    EXPECT_FALSE(stored.IsSection("Oplaty_czynszu_razem"));
    EXPECT_FALSE(stored.IsSection("Oplaty_czynszu_razem_bez_dodatku"));

    QString params;
    QString variables;
    module->LoadYearData(2019, params, variables);
    EXPECT_EQ(TKvnParamList(params).SectionText("2019:UmowyNFZ"), "2019=Umowa 2019\r\n");
}

TEST_F(SystemDataTest, SavedTextsAreDividedAndReadBackInTheStoredEncoding) {
    Db().Exec("UPDATE Baza SET KODOWANIE = 'DOS'");
    Connect();
    ASSERT_EQ(StoredTextEncoding(), "DOS");
    const Loaded loaded = Load();
    TKvnParamList params = loaded.params;
    params.SetSection("Kraje", QStringList{"PL=Polska Zażółć gęślą jaźń", "DE=ŻÓŁĆ ĄĘŚŹŃ"}, aplmClear);
    params.SetSection("Plec", QStringList{"N=Nieznana"}, aplmOverWrite);
    params.SetSection("2020:PROCENTYVAT", QStringList{"23=Stawka podstawowa ŻÓŁTA"}, aplmClear);
    params.SetSection("2019:PROCENTYVAT", QStringList{"23=Inny rok"}, aplmClear);
    TKvnParamList variables = loaded.variables;
    variables.SetSection("Firma", QStringList{"Nazwa=Szpital Łąkowy", "Klucz=1"}, aplmClear);
    variables.SetSection("ZUS", QStringList{"Oddział=Łódź"}, aplmClear);
    variables.SetSection("2020:PLACE.ZUS", QStringList{"Stopa=9,76"}, aplmClear);
    variables.SetSection("CZYNSZE", QStringList{"Stawka=7"}, aplmClear);
    TKvnParamList formats = loaded.formats;
    formats.WriteAsString("Display", "Tytuł", "Źródło");
    module->SaveSystemData(params.ParamText(), variables.ParamText(), formats.ParamText());

    // Stored in code page 852 carriers: no Polish letter reaches the database as such.
    const QString storedParams = Db().Select("SELECT WYKAZYDANYCH FROM Systemu_dane").toString();
    EXPECT_FALSE(storedParams.contains("Ż"));
    EXPECT_TRUE(storedParams.contains(TranslatePolish("Zażółć", true, true)));
    const TKvnParamList stored(TranslatePolish(storedParams, false, true));
    EXPECT_TRUE(stored.IsSection("Kraje"));
    EXPECT_TRUE(stored.IsSection("GrupyFirm"));
    EXPECT_FALSE(stored.IsSection("BANKI"));
    EXPECT_FALSE(stored.IsSection("PF_0:BANKI"));
    EXPECT_FALSE(stored.IsSection("Plec"));
    EXPECT_FALSE(stored.IsSection("2020:PROCENTYVAT"));
    const TKvnParamList storedVariables(
        TranslatePolish(Db().Select("SELECT ZMIENNE FROM Systemu_dane").toString(), false, true));
    // "ZUS" is a section of its own, not one of the year's PLACE.ZUS.
    EXPECT_EQ(storedVariables.SectionText("ZUS"), "Oddział=Łódź\r\n");
    EXPECT_FALSE(storedVariables.IsSection("CZYNSZE"));
    EXPECT_FALSE(storedVariables.IsSection("PF_0:CZYNSZE"));
    const TKvnParamList yearRow(TranslatePolish(
        Db().Select("SELECT WYKAZYDANYCH FROM System WHERE ROK = 2020").toString(), false, true));
    EXPECT_EQ(yearRow.SectionNames(), QStringList{"PROCENTYVAT"});
    EXPECT_EQ(yearRow.SectionText("PROCENTYVAT"), "23=Stawka podstawowa ŻÓŁTA\r\n");
    const TKvnParamList yearVariables(
        TranslatePolish(Db().Select("SELECT ZMIENNE FROM System WHERE ROK = 2020").toString(), false, true));
    EXPECT_EQ(yearVariables.SectionNames(), QStringList({"PLACE.ZUS", "CZYNSZE"}));

    // Read back by another workstation: the same texts.
    Connect();
    const Loaded back = Load();
    EXPECT_EQ(Lines(back.params, "Kraje"), "PL=Polska Zażółć gęślą jaźń\r\nDE=ŻÓŁĆ ĄĘŚŹŃ\r\n");
    EXPECT_EQ(Lines(back.params, "2020:PROCENTYVAT"), "23=Stawka podstawowa ŻÓŁTA\r\n");
    EXPECT_EQ(Lines(back.params, "Plec"), "K=Kobieta\r\nM=Mężczyzna\r\n");
    EXPECT_EQ(back.variables.ReadAsString("Firma", "Nazwa"), "Szpital Łąkowy");
    EXPECT_EQ(Lines(back.variables, "ZUS"), "Oddział=Łódź\r\n");
    EXPECT_EQ(Lines(back.variables, "2020:PLACE.ZUS"), "Stopa=9,76\r\n");
    EXPECT_EQ(Lines(back.variables, "CZYNSZE"), "Stawka=7\r\n");
    EXPECT_EQ(back.formats.ReadAsString("Display", "Tytuł"), "Źródło");
}

TEST_F(SystemDataTest, YearData) {
    Connect();
    QString params = "niezmienione";
    QString variables = "niezmienione";
    module->LoadYearData(2017, params, variables);
    EXPECT_EQ(params, "niezmienione");
    EXPECT_EQ(variables, "niezmienione");

    // A future year borrows the last year's data, under its own group.
    module->LoadYearData(2022, params, variables);
    TKvnParamList p(params);
    EXPECT_EQ(p.SectionText("2022:PROCENTYVAT"), "23=23\r\n8=8\r\n");
    EXPECT_EQ(p.SectionText("PROCENTYVAT"), "23=23\r\n8=8\r\n");
    EXPECT_FALSE(p.IsSection("2022:Inne"));
    EXPECT_EQ(TKvnParamList(variables).SectionNames(), QStringList{"2022:PLACE.ZUS"});

    module->LoadYearData(2019, params, variables);
    EXPECT_EQ(TKvnParamList(params).SectionText("2019:PROCENTYVAT"), "23=23\r\n5=5\r\n");
    EXPECT_EQ(TKvnParamList(variables).SectionText("2019:PLACE.ZUS"), "Stopa=9.5\r\n");

    TKvnParamList changed;
    changed.SetSection("2019:PROCENTYVAT", QStringList{"23=23", "0=zw"}, aplmClear);
    changed.SetSection("2019:Inne", QStringList{"a=b"}, aplmClear);
    changed.SetSection("PROCENTYVAT", QStringList{"1=1"}, aplmClear);
    TKvnParamList changedVariables;
    changedVariables.SetSection("2019:PLACE.ZUS", QStringList{"Stopa=9.9"}, aplmClear);
    changedVariables.SetSection("WINDYKACJE", QStringList{"Dni=14"}, aplmClear);
    module->SaveYearData(2019, changed.ParamText(), changedVariables.ParamText());
    EXPECT_EQ(Db().Select("SELECT WYKAZYDANYCH FROM System WHERE ROK = 2019").toString(),
              "[PROCENTYVAT]\r\n23=23\r\n0=zw\r\n");
    EXPECT_EQ(Db().Select("SELECT ZMIENNE FROM System WHERE ROK = 2019").toString(),
              "[PLACE.ZUS]\r\nStopa=9.9\r\n[WINDYKACJE]\r\nDni=14\r\n");
    try {
        module->SaveYearData(2030, changed.ParamText(), changedVariables.ParamText());
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Brak roku 2030 w pliku SYSTEM");
    }
}

TEST_F(SystemDataTest, SwitchingTheCurrentYear) {
    Connect();
    EXPECT_EQ(module->MaxSystemYear(), 2020);
    module->OpenNextYear(2019);
    EXPECT_EQ(module->MaxSystemYear(), 2020);

    module->SwitchCurrentYear();
    EXPECT_EQ(module->MaxSystemYear(), 2021);
    EXPECT_EQ(Db().Select("SELECT ROK FROM System WHERE BIEZACY = 'T'").toInt(), 2021);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM System WHERE BIEZACY = 'T'"), 1);
    FbStatement row(Db().Connection(),
                    "SELECT MIESIAC, WYKAZYDANYCH, ZMIENNE, FORMATY FROM System WHERE ROK = 2021");
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toInt(), 1);
    EXPECT_EQ(row.Value(1).toString(), "[PROCENTYVAT]\r\n23=23\r\n8=8\r\n[Inne]\r\nx=y\r\n");
    EXPECT_EQ(row.Value(2).toString(), "[PLACE.ZUS]\r\nStopa=9.76\r\n[CZYNSZE]\r\nStawka=5\r\n");
    EXPECT_EQ(row.Value(3).toString(), "[Druk]");
    row.Close();

    // Switching when the next year exists makes it current without a copy.
    Db().Exec("UPDATE System SET BIEZACY = 'T' WHERE ROK = 2019");
    Db().Exec("UPDATE System SET BIEZACY = 'N' WHERE ROK = 2021");
    Db().Exec("UPDATE System SET MIESIAC = 12 WHERE ROK = 2020");
    module->SwitchCurrentYear();
    EXPECT_EQ(Db().Select("SELECT ROK FROM System WHERE BIEZACY = 'T'").toInt(), 2020);
    EXPECT_EQ(Db().Select("SELECT MIESIAC FROM System WHERE ROK = 2020").toInt(), 1);
    EXPECT_EQ(module->MaxSystemYear(), 2021);

    // Another workstation saving the next year's data at that moment is waited out.
    const std::unique_ptr<FbConnection> other = Db().Database().Connect();
    HeldRowWrite saving(*other, "UPDATE System SET ZMIENNE = ZMIENNE WHERE ROK = 2021");
    saving.CommitAfter(300);
    EXPECT_NO_THROW(module->SwitchCurrentYear());
    EXPECT_EQ(Db().Select("SELECT ROK FROM System WHERE BIEZACY = 'T'").toInt(), 2021);
}

TEST_F(SystemDataTest, WithoutACurrentYear) {
    Db().Exec("UPDATE System SET BIEZACY = 'N'");
    Connect();
    QString params = "p";
    QString variables = "v";
    QString formats = "f";
    int started = 0;
    int year = 0;
    int month = 0;
    try {
        module->LoadSystemData(params, variables, formats, started, year, month);
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Błędne dane w pliku SYSTEM");
    }
    EXPECT_EQ(params, "p");
    EXPECT_EQ(variables, "v");
    EXPECT_EQ(formats, "f");
    EXPECT_THROW(module->SaveSystemData({}, {}, {}), EKvnError);
    EXPECT_THROW(module->SwitchCurrentYear(), EKvnError);
}

TEST_F(SystemDataTest, TheApplicationObjectLoadsThroughTheModule) {
    Db().Exec("INSERT INTO Podmioty_finansowe (FIRMA, ROK, MIESIAC, ZMIENNE, WYKAZYDANYCH, ROCZNE) "
              "VALUES (1, 2019, 5, :z, :w, 'roczne')",
              {"[Systemowe]\r\nRok.KASA=2019\r\nMiesiac.KASA=5\r\n[CZYNSZE]\r\nStawka=9\r\n", ""});
    Connect();
    TKvnProgram program;
    program.SetBuiltInParams(kBuiltIn);
    module->BindProgram(program);
    TdmDataBase::SetGlobal(module.get());
    int told = 0;
    QObject listener;
    RegisterDictionaryControl({}, "Plec", &listener,
                              [&told](QObject*, const QString&, const QString&, const QString&) { ++told; });
    told = 0;

    module->ReloadSystemDataAndPodmiot();
    EXPECT_EQ(program.SystemYear, 2020);
    EXPECT_EQ(program.SystemMonth, 7);
    EXPECT_EQ(program.StartedYear, 2018);
    EXPECT_TRUE(program.IsGroup("2020"));
    EXPECT_EQ(program.Params.SectionText("2020:PROCENTYVAT"), "23=23\r\n8=8\r\n");
    EXPECT_EQ(program.Variables.SectionText("CZYNSZE"), "Stawka=5\r\n");
    EXPECT_EQ(told, 1);

    // A year's group is loaded on demand; a group that is no year is not.
    program.LoadGroup("2019", false);
    EXPECT_TRUE(program.IsGroup("2019"));
    EXPECT_EQ(program.Params.SectionText("2019:PROCENTYVAT"), "23=23\r\n5=5\r\n");
    EXPECT_EQ(program.Variables.SectionText("2019:PLACE.ZUS"), "Stopa=9.5\r\n");
    program.LoadGroup("1999", false);
    program.LoadGroup("PF_0", false);
    EXPECT_FALSE(program.IsGroup("1999"));
    EXPECT_FALSE(program.IsGroup("PF_0"));

    // Choosing the entity loads its row and switches its own sections in.
    program.SetPodmiotFinansowy(1);
    EXPECT_EQ(program.PodmiotYear, 2019);
    EXPECT_EQ(program.PodmiotMonth, 5);
    EXPECT_EQ(program.PodmiotYearData, "roczne");
    EXPECT_EQ(program.Variables.SectionText("CZYNSZE"), "Stawka=9\r\n");
    ASSERT_NE(program.GetPodmiotRecord(1, false), nullptr);
    EXPECT_EQ(program.GetPodmiotRecord(1, false)->PodmiotYear, 2019);

    // The entity's own period: its year and month, not the program's.
    EXPECT_FALSE(module->IsPeriodOpen(4, 2019, "KASA", 1));
    EXPECT_TRUE(module->IsPeriodOpen(5, 2019, "KASA", 1));
    EXPECT_TRUE(module->IsPeriodOpen(0, 2019, "KASA", 1));
    EXPECT_TRUE(module->IsPeriodOpen(13, 2018, "KASA", 1));
    EXPECT_FALSE(module->IsPeriodOpen(12, 2018, "KASA", 1));
    EXPECT_TRUE(module->IsPeriodOpen(1, 2020, "KASA", 1));
    EXPECT_FALSE(module->IsPeriodOpen(6, 2020, "KASA", 0));
    EXPECT_TRUE(module->IsPeriodOpen(7, 2020, "KASA", 0));

    // An entity without stored parameters gives the program's.
    EXPECT_EQ(&PodmiotParams(1), &program.Params);
    EXPECT_EQ(PodmiotVariables(1).SectionText("CZYNSZE"), "Stawka=9\r\n");
    EXPECT_EQ(&PodmiotVariables(0), &program.Variables);
    EXPECT_EQ(DisplayDateFormat(), "");

    program.SetPodmiotFinansowy(0);
    EXPECT_EQ(program.PodmiotYear, 0);
    EXPECT_TRUE(program.PodmiotVariables.isEmpty());
    UnRegisterDictionaryControl({}, "Plec", &listener);
    module.reset();
}

} // namespace
