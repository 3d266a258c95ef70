#include "testsupport/db/SessionTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmSystem.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

#include <QJsonObject>

namespace {

const QString kPolish = QStringLiteral("ĄĆĘŁŃÓŚŻŹąćęłńóśżź");

class ClientDataSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        FbConnection& c = database->Connection();
        c.ExecuteImmediate("CREATE TABLE CDS_AUDYT (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(60), "
                           "ILOSC INTEGER, UTWORZYL INTEGER, UTWORZONO TIMESTAMP, ZMIENIAL INTEGER, "
                           "ZMIENIANO TIMESTAMP, OPIS BLOB SUB_TYPE TEXT)");
        c.ExecuteImmediate("CREATE TABLE CDS_BEZ (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), "
                           "UTWORZONO TIMESTAMP, ZMIENIAL INTEGER)");
        c.ExecuteImmediate("CREATE TABLE CDS_POZ (KLUCZ INTEGER NOT NULL PRIMARY KEY, GRUPA VARCHAR(10), "
                           "KOD VARCHAR(10), DATA DATE, KWOTA NUMERIC(15,2))");
        c.ExecuteImmediate("CREATE TABLE CDS_TEKSTY (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), "
                           "KOD CHAR(5), DLUGI VARCHAR(8000), OPIS BLOB SUB_TYPE TEXT)");
        c.ExecuteImmediate("CREATE TABLE CDS_BEZ_KLUCZA (GRUPA INTEGER, KWOTA DOUBLE PRECISION)");
    }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        Login();
        for (const char* table : {"CDS_AUDYT", "CDS_BEZ", "CDS_POZ", "CDS_TEKSTY", "CDS_BEZ_KLUCZA"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }

    void Login() {
        dataSet.reset();
        system.reset();
        program.reset();
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = ::LoginSysdba(*module, *database);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        program = std::make_unique<TKvnProgram>();
        module->BindProgram(*program);
        program->UserKey = 7;
        system = std::make_unique<TdmSystem>(*module);
        dataSet = NewDataSet();
    }

    std::unique_ptr<TKvnClientDataSet> NewDataSet() {
        auto made = std::make_unique<TKvnClientDataSet>();
        made->SetProvider(system->NewProvider());
        return made;
    }

    void TearDown() override {
        dataSet.reset();
        system.reset();
        program.reset();
        if (TdmDataBase::Global() == module.get())
            TdmDataBase::SetGlobal(nullptr);
        module.reset();
        SetStoredTextEncoding({});
    }

    void Apply(TKvnClientDataSet& ds) {
        module->RunTransaction(
            nullptr, [&](QObject*) { ds.ApplyUpdates(-1); }, nullptr, nullptr);
    }

    void AddPositions() {
        Db().Exec("INSERT INTO CDS_POZ VALUES (1, 'A', 'B', '2024-01-05', 10.50)");
        Db().Exec("INSERT INTO CDS_POZ VALUES (2, 'B', NULL, '2024-01-06', 2)");
        Db().Exec("INSERT INTO CDS_POZ VALUES (3, NULL, 'B', NULL, NULL)");
    }

    SessionDatabase& Db() { return *database; }

    static std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TKvnClientDataSet> dataSet;
};

std::unique_ptr<SessionDatabase> ClientDataSetTest::database;

// A table without a key: a row is found by all it holds, and of two twins only the one edited or
// deleted changes.
TEST_F(ClientDataSetTest, AChangeOfARowWithoutAKeyLeavesItsTwin) {
    for (int i = 0; i < 2; ++i) {
        Db().Exec("INSERT INTO CDS_BEZ_KLUCZA VALUES (1, 2.5)");
        Db().Exec("INSERT INTO CDS_BEZ_KLUCZA VALUES (2, 2.5)");
    }
    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"select * from cds_bez_klucza order by grupa"});
    ds.First();
    ds.Edit();
    ds.FieldByName("KWOTA").SetAsFloat(4);
    ds.Post();
    Apply(ds);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_BEZ_KLUCZA WHERE GRUPA = 1 AND KWOTA = 4"), 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_BEZ_KLUCZA WHERE KWOTA = 2.5"), 3);
    ds.Last();
    ds.Delete();
    Apply(ds);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_BEZ_KLUCZA"), 3);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_BEZ_KLUCZA WHERE GRUPA = 2"), 1);
}

TEST_F(ClientDataSetTest, AuditColumnsFollowInsertEditAndUser) {
    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"select * from cds_audyt"});
    ds.Insert();
    ds.FieldByName("KLUCZ").SetAsInteger(1);
    ds.FieldByName("NAZWA").SetAsString("pierwszy");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("UTWORZYL").AsInteger(), 7);
    EXPECT_FALSE(ds.FieldByName("UTWORZONO").IsNull());
    EXPECT_TRUE(ds.FieldByName("ZMIENIAL").IsNull());
    EXPECT_TRUE(ds.FieldByName("ZMIENIANO").IsNull());
    Apply(ds);
    EXPECT_EQ(Db().Count("SELECT UTWORZYL FROM CDS_AUDYT WHERE KLUCZ = 1"), 7);
    EXPECT_TRUE(Db().Select("SELECT ZMIENIAL FROM CDS_AUDYT WHERE KLUCZ = 1").isNull());

    const QDateTime created = ds.FieldByName("UTWORZONO").AsDateTime();
    program->UserKey = 8;
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("zmieniony");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("UTWORZYL").AsInteger(), 7);
    EXPECT_EQ(ds.FieldByName("UTWORZONO").AsDateTime(), created);
    EXPECT_EQ(ds.FieldByName("ZMIENIAL").AsInteger(), 8);
    EXPECT_FALSE(ds.FieldByName("ZMIENIANO").IsNull());
    Apply(ds);
    EXPECT_EQ(Db().Count("SELECT ZMIENIAL FROM CDS_AUDYT WHERE KLUCZ = 1"), 8);

    // No logged-in user: nothing is written.
    for (const int key : {0, -1}) {
        program->UserKey = key;
        ds.Insert();
        ds.FieldByName("KLUCZ").SetAsInteger(10 - key);
        ds.Post();
        for (const char* name : {"UTWORZYL", "UTWORZONO", "ZMIENIAL", "ZMIENIANO"})
            EXPECT_TRUE(ds.FieldByName(name).IsNull()) << name;
    }
    Apply(ds);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_AUDYT WHERE UTWORZYL IS NULL"), 2);

    // A table without the creator's column posts; the columns it has are filled.
    program->UserKey = 7;
    auto other = NewDataSet();
    other->QuickExecSQL({"SELECT * FROM CDS_BEZ"});
    other->Insert();
    other->FieldByName("KLUCZ").SetAsInteger(1);
    other->Post();
    EXPECT_FALSE(other->FieldByName("UTWORZONO").IsNull());
    EXPECT_TRUE(other->FieldByName("ZMIENIAL").IsNull());
    other->Edit();
    other->FieldByName("NAZWA").SetAsString("x");
    other->Post();
    EXPECT_EQ(other->FieldByName("ZMIENIAL").AsInteger(), 7);
    Apply(*other);
    EXPECT_EQ(Db().Count("SELECT ZMIENIAL FROM CDS_BEZ WHERE KLUCZ = 1"), 7);
}

TEST_F(ClientDataSetTest, DataTestRefusesAsksAndGivesWayToModuleHandlers) {
    Db().Exec("INSERT INTO CDS_AUDYT (KLUCZ, NAZWA) VALUES (1, 'stary')");
    TKvnClientDataSet& ds = *dataSet;
    QList<TKvnDataSetTestMode> modes;
    ds.OnKvnDataSetDataTest = [&](TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                                  TKvnDataSetTestResult& result) {
        modes << mode;
        const QString name = fields.FieldByName("NAZWA").AsString();
        if (name == "zly" || (mode == kvntmBeforeDelete && name == "stary")) {
            error = "Nazwa jest niedozwolona";
            result = kvntrAbort;
        } else if (name == "pytaj") {
            error = "Nazwa budzi wątpliwości";
            result = kvntrConfirm;
        }
    };
    ds.QuickExecSQL({"SELECT KLUCZ, NAZWA FROM CDS_AUDYT"});
    KvnInteractionScope interaction;

    // A refusal raises the module's text; the record stays as it was being edited.
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("zly");
    try {
        ds.Post();
        FAIL() << "refusal expected";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Nazwa jest niedozwolona");
    }
    EXPECT_EQ(ds.State(), KvnDataSetState::Edit);
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "zly");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "stary");

    // A declined question aborts silently; an accepted one lets the post through.
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("pytaj");
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(ds.Post(), EKvnAbort);
    EXPECT_EQ(ds.State(), KvnDataSetState::Edit);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList({"Nazwa budzi wątpliwości\n\rCzy kontynuować pracę ?"}));
    interaction.Script().AnswerNext(true);
    ds.Post();
    EXPECT_EQ(ds.State(), KvnDataSetState::Browse);
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.CancelUpdates();

    // A refused delete keeps the record.
    EXPECT_THROW(ds.Delete(), EKvnError);
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(modes.count(kvntmBeforeEdit), 2);
    EXPECT_EQ(modes.count(kvntmBeforeDelete), 1);

    // The module's own BeforePost switches the automatic test off.
    modes.clear();
    int beforePost = 0;
    ds.BeforePost = [&](KvnDataSet&) { ++beforePost; };
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("zly");
    ds.Post();
    EXPECT_EQ(beforePost, 1);
    EXPECT_EQ(modes, QList<TKvnDataSetTestMode>({kvntmBeforeEdit}));
    EXPECT_EQ(ds.KvnDataSetState(), KvnDataSetState::Browse);
}

TEST_F(ClientDataSetTest, ReconcileErrorRollsTheWholeUnitBack) {
    Db().Exec("INSERT INTO CDS_AUDYT (KLUCZ, NAZWA, ILOSC) VALUES (10, 'czytany', 1)");
    Db().Exec("INSERT INTO CDS_AUDYT (KLUCZ, NAZWA, ILOSC) VALUES (20, 'drugi', 1)");
    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT * FROM CDS_AUDYT ORDER BY KLUCZ"});
    EXPECT_EQ(ds.TableName(), "CDS_AUDYT");

    // Another workstation changes a column we do not change: our edit still applies.
    Db().Exec("UPDATE CDS_AUDYT SET ILOSC = 5 WHERE KLUCZ = 20");
    ASSERT_TRUE(ds.Locate("KLUCZ", 20));
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("nasz drugi");
    ds.Post();
    Apply(ds);
    EXPECT_EQ(Db().Select("SELECT NAZWA || ILOSC FROM CDS_AUDYT WHERE KLUCZ = 20").toString(), "nasz drugi5");

    // It changes the column we change: the unit (with our insert before it) rolls back.
    Db().Exec("UPDATE CDS_AUDYT SET NAZWA = 'cudzy' WHERE KLUCZ = 10");
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(30);
    ds.Post();
    ASSERT_TRUE(ds.Locate("KLUCZ", 10));
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("nasz");
    ds.Post();
    try {
        Apply(ds);
        FAIL() << "reconcile error expected";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message().count("CDS_AUDYT"), 1) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains("innego użytkownika")) << error.Message().toStdString();
    }
    EXPECT_TRUE(ds.ReconcileError());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_AUDYT WHERE KLUCZ = 30"), 0);
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM CDS_AUDYT WHERE KLUCZ = 10").toString(), "cudzy");
    // The refused change is cancelled: the record shows what was read.
    ASSERT_TRUE(ds.Locate("KLUCZ", 10));
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "czytany");
    EXPECT_FALSE(module->InTransaction());
    // The insert that was rolled back with the unit is still to be saved, and is saved next time.
    EXPECT_EQ(ds.ChangeCount(), 1);
    Apply(ds);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_AUDYT WHERE KLUCZ = 30"), 1);
}

TEST_F(ClientDataSetTest, TheReconcileHandlerSeesTheDatabasesOwnError) {
    Db().Exec("INSERT INTO CDS_AUDYT (KLUCZ, NAZWA, ILOSC) VALUES (40, 'stary', 1)");
    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT * FROM CDS_AUDYT WHERE KLUCZ = 0"});
    bool uniqueViolation = false;
    ds.OnReconcileError = [&](KvnDataSet&, const EKvnError& error, KvnUpdateKind, KvnReconcileAction&) {
        const auto* fb = dynamic_cast<const FbError*>(&error);
        uniqueViolation = fb && fb->IsUniqueViolation();
        // A module turns the database's refusal into its own Polish message.
        throw EKvnError("Istnieje już klucz 40");
    };
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(40);
    ds.Post();
    try {
        Apply(ds);
        FAIL() << "a duplicate key must be refused";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Istnieje już klucz 40");
    }
    EXPECT_TRUE(uniqueViolation);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_AUDYT WHERE KLUCZ = 40"), 1);
}

TEST_F(ClientDataSetTest, ProviderWritesOnlyTheUpdateTableAndDeletesByKey) {
    AddPositions();
    Db().Exec("INSERT INTO CDS_AUDYT (KLUCZ, NAZWA, ILOSC) VALUES (1, 'a', 1)");
    TKvnClientDataSet& ds = *dataSet;
    ds.SaveUserDataOnChanges = false;
    ds.QuickExecSQL({"SELECT P.KLUCZ, P.KOD, P.KWOTA, A.NAZWA AS NAZWA_A, P.KWOTA * 2 AS PODWOJNA",
                     "FROM CDS_POZ P LEFT JOIN CDS_AUDYT A ON A.KLUCZ = P.KLUCZ WHERE P.KLUCZ <= :k"},
                    {2});
    EXPECT_EQ(ds.TableName(), "CDS_POZ");
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(ds.FieldByName("KWOTA").AsString(), ds.FieldByName("KWOTA").AsCurrency().ToString());
    ds.Edit();
    ds.FieldByName("KOD").SetAsString("NOWY");
    ds.FieldByName("KWOTA").SetAsString("12.34");
    ds.FieldByName("NAZWA_A").SetAsString("nie do zapisu");
    ds.FieldByName("PODWOJNA").SetAsFloat(1);
    ds.Post();
    ds.Next();
    ds.Delete();
    Apply(ds);
    EXPECT_EQ(Db().Select("SELECT KOD || '/' || KWOTA FROM CDS_POZ WHERE KLUCZ = 1").toString(),
              "NOWY/12.34");
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM CDS_AUDYT WHERE KLUCZ = 1").toString(), "a");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_POZ"), 2);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// Rows changed alike share one statement text in a run; each row still gets the text of its own
// columns and of the nulls among its old values.
TEST_F(ClientDataSetTest, ApplyUpdatesWritesRowsOfEveryShapeInOneRun) {
    AddPositions();
    TKvnClientDataSet& ds = *dataSet;
    ds.SaveUserDataOnChanges = false;
    ds.QuickExecSQL({"SELECT KLUCZ, GRUPA, KOD, DATA, KWOTA FROM CDS_POZ ORDER BY KLUCZ"});
    ASSERT_EQ(ds.RecordCount(), 3);
    // Old KOD 'B', NULL and 'B': the WHERE compares, tests for null, compares again.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("KOD").SetAsString(QStringLiteral("K") + ds.FieldByName("KLUCZ").AsString());
        if (ds.FieldByName("KLUCZ").AsInteger() == 3)
            ds.FieldByName("GRUPA").SetAsString("C");
        ds.Post();
    }
    const struct {
        int klucz;
        const char* kod;
    } wstawiane[] = {{4, "D"}, {5, nullptr}, {6, "F"}};
    for (const auto& w : wstawiane) {
        ds.Append();
        ds.FieldByName("KLUCZ").SetAsInteger(w.klucz);
        if (w.kod)
            ds.FieldByName("KOD").SetAsString(QString::fromLatin1(w.kod));
        ds.Post();
    }
    ds.First();
    ds.Next();
    ds.Delete();
    Apply(ds);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(
        Db().Select("SELECT LIST(KLUCZ || ':' || COALESCE(GRUPA, '-') || ':' || COALESCE(KOD, '-'), ' ') "
                    "FROM (SELECT * FROM CDS_POZ ORDER BY KLUCZ)")
            .toString(),
        "1:A:K1 3:C:K3 4:-:D 5:-:- 6:-:F");
}

// A dataset saved again and again resolves its table's columns once; opened on other columns, on
// the same names from other columns, or on another table, it writes where its columns now come from.
TEST_F(ClientDataSetTest, SavingAgainWritesWhereTheColumnsNowComeFrom) {
    AddPositions();
    Db().Exec("INSERT INTO CDS_BEZ (KLUCZ, NAZWA) VALUES (1, 'b')");
    TKvnClientDataSet& ds = *dataSet;
    ds.SaveUserDataOnChanges = false;
    const auto save = [&](const QString& sql, int key, const QString& value) {
        ds.QuickExecSQL({sql}, {key});
        ASSERT_EQ(ds.RecordCount(), 1) << sql.toStdString();
        ds.Edit();
        ds.FieldByName("KOD").SetAsString(value);
        ds.Post();
        Apply(ds);
        EXPECT_EQ(ds.ChangeCount(), 0);
    };
    save(QStringLiteral("SELECT KLUCZ, KOD FROM CDS_POZ WHERE KLUCZ = :k"), 1, QStringLiteral("K1"));
    save(QStringLiteral("SELECT KLUCZ, KOD FROM CDS_POZ WHERE KLUCZ = :k"), 2, QStringLiteral("K2"));
    save(QStringLiteral("SELECT KLUCZ, GRUPA AS KOD FROM CDS_POZ WHERE KLUCZ = :k"), 3, QStringLiteral("G3"));
    save(QStringLiteral("SELECT KLUCZ, NAZWA AS KOD FROM CDS_BEZ WHERE KLUCZ = :k"), 1, QStringLiteral("N1"));
    EXPECT_EQ(
        Db().Select("SELECT LIST(KLUCZ || ':' || COALESCE(GRUPA, '-') || ':' || COALESCE(KOD, '-'), ' ') "
                    "FROM (SELECT * FROM CDS_POZ ORDER BY KLUCZ)")
            .toString(),
        "1:A:K1 2:B:K2 3:G3:B");
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM CDS_BEZ WHERE KLUCZ = 1").toString(), "N1");
}

TEST_F(ClientDataSetTest, CalculationCacheCallsTheModuleOncePerKey) {
    AddPositions();
    TKvnClientDataSet& ds = *dataSet;
    ds.AddField("OPIS", KvnFieldType::String, 40, KvnFieldKind::Calculated);
    ds.KvnKeyCalcFields = "KLUCZ;GRUPA";
    QMap<int, int> calls;
    ds.OnCalcFields = [&](KvnDataSet& d) {
        TKvnFields& m = static_cast<TKvnClientDataSet&>(d).KvnFields();
        ++calls[m.FieldByName("KLUCZ").AsInteger()];
        m.FieldByName("OPIS").SetAsString(m.FieldByName("KOD").AsString() + "!");
    };
    ds.QuickExecSQL({"SELECT * FROM CDS_POZ ORDER BY KLUCZ"});
    for (int round = 0; round < 3; ++round)
        for (ds.First(); !ds.Eof(); ds.Next())
            EXPECT_EQ(ds.FieldByName("OPIS").AsString(), ds.FieldByName("KOD").AsString() + "!");
    EXPECT_EQ(calls.value(1), 1);
    EXPECT_EQ(calls.value(2), 1);
    // Record 3 has a null key: calculated whenever it is shown.
    EXPECT_GE(calls.value(3), 3);

    // While editing the module is called again and sees which fields changed.
    QList<bool> canCalc;
    ds.SetKvnCalcDependency({"OPIS=KOD;GRUPA"});
    ds.OnCalcFields = [&](KvnDataSet& d) {
        TKvnFields& m = static_cast<TKvnClientDataSet&>(d).KvnFields();
        canCalc << m.CanCalculate("OPIS");
        if (m.CanCalculate("OPIS"))
            m.FieldByName("OPIS").SetAsString(m.FieldByName("KOD").AsString() + "?");
    };
    ds.First();
    ds.Edit();
    canCalc.clear();
    ds.FieldByName("KWOTA").SetAsFloat(1);
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "B!");
    EXPECT_EQ(canCalc, QList<bool>({false}));
    ds.FieldByName("KOD").SetAsString("X");
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "X?");
    EXPECT_EQ(canCalc, QList<bool>({false, true}));
    ds.Cancel();

    TKvnFields& mirror = ds.KvnFields();
    mirror.SetAllChanged(false);
    EXPECT_FALSE(mirror.CanCalculate("OPIS"));
    EXPECT_TRUE(mirror.CanCalculate("KWOTA")); // no line: always
    mirror.FieldByName("GRUPA").Changed = true;
    EXPECT_TRUE(mirror.CanCalculate("OPIS"));
    ds.KvnCalculateDisable("OPIS");
    EXPECT_FALSE(mirror.CanCalculate("OPIS"));
    ds.KvnCalculateEnable("OPIS");
    ds.KvnCalculateEnable("OPIS");
    EXPECT_EQ(mirror.RDisableCount("OPIS"), 0);
    EXPECT_TRUE(mirror.CanCalculate("OPIS"));
    ds.SetKvnCalcDependency({"OPIS=KOD;NIEMA"});
    mirror.SetAllChanged(false);
    EXPECT_THROW(mirror.CanCalculate("OPIS"), EKvnError);

    ds.KvnCalculateEnable("");
    EXPECT_EQ(ds.KvnCalcDisableCount(), 0);
    ds.KvnCalculateDisable("");
    ds.KvnCalculateDisable("");
    ds.KvnCalculateEnable("");
    ds.KvnCalculateEnable("");
    ds.KvnCalculateEnable("");
    EXPECT_EQ(ds.KvnCalcDisableCount(), 0);
}

TEST_F(ClientDataSetTest, PolishLettersSurviveEveryPathOfADosDatabase) {
    Db().Exec("UPDATE Baza SET KODOWANIE = 'DOS'");
    const auto restore = qScopeGuard([&] { Db().Exec("UPDATE Baza SET KODOWANIE = NULL"); });
    Login();
    ASSERT_EQ(StoredTextEncoding(), "DOS");
    const QString stored = TranslatePolish(kPolish, true);
    ASSERT_NE(stored, kPolish);

    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT KLUCZ, NAZWA, OPIS FROM CDS_AUDYT"});
    ds.Insert();
    ds.FieldByName("KLUCZ").SetAsInteger(1);
    ds.FieldByName("NAZWA").SetAsString(kPolish);
    ds.FieldByName("OPIS").SetAsString("notatka " + kPolish);
    ds.Post();
    Apply(ds);
    // The database holds the carriers, the dataset the letters.
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM CDS_AUDYT WHERE KLUCZ = 1").toString(), stored);
    EXPECT_EQ(Db().Select("SELECT OPIS FROM CDS_AUDYT WHERE KLUCZ = 1").toString(), "notatka " + stored);
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), kPolish);

    // A memo written by a raw query (the caller translates) reads back through the dataset.
    auto query = module->NewQuery();
    module->QuickExecSQL(*query, {"INSERT INTO CDS_AUDYT (KLUCZ, NAZWA, OPIS) VALUES (2, :n, :o)"},
                         {TranslatePolish(kPolish, true), TranslatePolish("surowe " + kPolish, true)});
    ds.QuickExecSQL({"SELECT KLUCZ, NAZWA, OPIS FROM CDS_AUDYT ORDER BY KLUCZ"});
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), kPolish);
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "notatka " + kPolish);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "surowe " + kPolish);
    module->QuickExecSQL(*query, {"SELECT OPIS FROM CDS_AUDYT WHERE KLUCZ = 1"}, {});
    EXPECT_EQ(TranslatePolish(query->FieldByName("OPIS").AsString(), false), "notatka " + kPolish);

    // An edit finds its row by the stored form of the original values.
    ds.First();
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString(kPolish.toLower());
    ds.Post();
    Apply(ds);
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM CDS_AUDYT WHERE KLUCZ = 1").toString(),
              TranslatePolish(kPolish.toLower(), true));

    // Without translation the carriers show as they are.
    auto plain = NewDataSet();
    plain->KvnTranslateMode = kvntrNone;
    plain->QuickExecSQL({"SELECT NAZWA FROM CDS_AUDYT WHERE KLUCZ = 2"});
    EXPECT_EQ(plain->FieldByName("NAZWA").AsString(), stored);
}

TEST_F(ClientDataSetTest, MemoRecordsAndMemoLinesOverATranslatingDataSetOfADosDatabase) {
    Db().Exec("UPDATE Baza SET KODOWANIE = 'DOS'");
    const auto restore = qScopeGuard([&] { Db().Exec("UPDATE Baza SET KODOWANIE = NULL"); });
    Login();
    ASSERT_EQ(StoredTextEncoding(), "DOS");

    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT KLUCZ, NAZWA, OPIS FROM CDS_AUDYT"});
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(1);
    ds.FieldByName("NAZWA").SetAsString("rekord");
    ds.FieldByName("OPIS").SetAsString("");
    ds.Post();
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(2);
    ds.FieldByName("NAZWA").SetAsString("wiersze");
    ds.FieldByName("OPIS").SetAsString("");
    ds.Post();
    Apply(ds);

    KvnDataSource link;
    link.SetDataSet(&ds);
    ds.First();
    {
        TKvnMemoRecordDataSet memo;
        memo.SetKvnMemoStructure({"Kod;C;40;Ogolne;Kod", "Opis;M;0;Ogolne;Opis"});
        memo.KvnCreateFieldStructure(nullptr, nullptr);
        memo.SetDataSource(&link);
        memo.SetDataField("OPIS");
        ds.Edit();
        memo.Edit();
        memo.FieldByName("Kod").SetAsString(kPolish);
        memo.FieldByName("Opis").SetAsString(kPolish.toLower() + "\r\n" + kPolish);
        memo.Post();
        ds.Post();
    }
    ds.Next();
    {
        TKvnMemoFileDataSet lines;
        lines.AddField("KOD", KvnFieldType::String, 40);
        lines.AddField("NAZWA", KvnFieldType::String, 40);
        lines.SetDataSource(&link);
        lines.SetDataField("OPIS");
        ds.Edit();
        lines.Append();
        lines.FieldByName("KOD").SetAsString(QStringLiteral("Ż"));
        lines.FieldByName("NAZWA").SetAsString(kPolish);
        lines.Post();
        ds.Post();
    }
    Apply(ds);

    // Stored once as carriers: neither the dataset nor the memo datasets translated twice.
    const QString record = Db().Select("SELECT OPIS FROM CDS_AUDYT WHERE KLUCZ = 1").toString();
    EXPECT_FALSE(record.contains(kPolish));
    EXPECT_TRUE(record.contains("Kod=" + TranslatePolish(kPolish, true)));
    const QString stored = Db().Select("SELECT OPIS FROM CDS_AUDYT WHERE KLUCZ = 2").toString();
    EXPECT_EQ(TextToLines(TranslatePolish(stored, false)), QStringList({QStringLiteral("Ż;") + kPolish}));

    // A fresh dataset reads the letters back through both memo datasets.
    auto again = NewDataSet();
    again->QuickExecSQL({"SELECT KLUCZ, NAZWA, OPIS FROM CDS_AUDYT ORDER BY KLUCZ"});
    KvnDataSource againLink;
    againLink.SetDataSet(again.get());
    TKvnMemoRecordDataSet memo;
    memo.SetKvnMemoStructure({"Kod;C;40;Ogolne;Kod", "Opis;M;0;Ogolne;Opis"});
    memo.KvnCreateFieldStructure(nullptr, nullptr);
    memo.SetDataSource(&againLink);
    memo.SetDataField("OPIS");
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), kPolish);
    EXPECT_EQ(memo.FieldByName("Opis").AsString(), kPolish.toLower() + "\r\n" + kPolish);
    again->Next();
    TKvnMemoFileDataSet lines;
    lines.AddField("KOD", KvnFieldType::String, 40);
    lines.AddField("NAZWA", KvnFieldType::String, 40);
    lines.SetDataSource(&againLink);
    lines.SetDataField("OPIS");
    ASSERT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines.FieldByName("KOD").AsString(), QStringLiteral("Ż"));
    EXPECT_EQ(lines.FieldByName("NAZWA").AsString(), kPolish);
}

TEST_F(ClientDataSetTest, QuickExecSQLAndSortEdgeCases) {
    AddPositions();
    TKvnClientDataSet& ds = *dataSet;
    KvnField* field = ds.QuickExecSQL({"select klucz, kod", "from cds_poz where klucz > :k"}, {0}, "KOD");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->FieldName(), "KOD");
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.TableName(), "CDS_POZ");
    EXPECT_EQ(ds.QuerySQL(), QStringList({"select klucz, kod", "from cds_poz where klucz > :k"}));
    EXPECT_EQ(ds.QuickExecSQL({"SELECT KLUCZ FROM CDS_POZ"}, {}, "NIEMA"), nullptr);

    // Anything that does not begin with SELECT is executed.
    EXPECT_EQ(ds.QuickExecSQL({" select klucz from cds_poz"}, {}, "KLUCZ"), nullptr);
    EXPECT_FALSE(ds.Active());
    ds.QuickExecSQL({"INSERT INTO CDS_POZ (KLUCZ, KOD) VALUES (:k, :kod)"}, {4, "Z'; --"});
    EXPECT_EQ(ds.TableName(), "");
    EXPECT_EQ(Db().Select("SELECT KOD FROM CDS_POZ WHERE KLUCZ = 4").toString(), "Z'; --");
    ds.QuickExecSQLToStrings({"DELETE FROM cds_poz WHERE KLUCZ = :k"}, {"4"});
    EXPECT_EQ(ds.TableName(), "CDS_POZ");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_POZ"), 3);
    EXPECT_THROW(ds.QuickExecSQL({"SELECT NIEMA FROM CDS_POZ"}), EKvnError);
    EXPECT_FALSE(ds.KvnWhileOpening());

    ds.QuickExecSQL({"SELECT * FROM CDS_POZ ORDER BY KLUCZ"});
    const auto keys = [&] {
        QList<int> list;
        for (ds.First(); !ds.Eof(); ds.Next())
            list << ds.FieldByName("KLUCZ").AsInteger();
        return list;
    };
    ds.KvnSort("KOD", "KOD;KLUCZ", "asc"); // anything but "ASC" sorts descending
    EXPECT_TRUE(ds.KvnIsSort());
    EXPECT_EQ(keys(), QList<int>({3, 1, 2}));
    ds.KvnSort("KODY", "KOD;KLUCZ", "ASC");
    EXPECT_EQ(keys(), QList<int>({2, 1, 3}));
    ds.KvnSort("KOD", "KOD;KLUCZ", "asc"); // the index made before is taken again
    EXPECT_EQ(keys(), QList<int>({3, 1, 2}));
    ds.KvnUnSort();
    EXPECT_FALSE(ds.KvnIsSort());
    EXPECT_EQ(ds.KvnSortFields(), "");
    EXPECT_EQ(keys(), QList<int>({1, 2, 3}));
    ds.KvnSort("KOD", "", "DESC");
    EXPECT_FALSE(ds.KvnIsSort());
    EXPECT_EQ(ds.KvnSortOrder(), "DESC");
    EXPECT_EQ(keys(), QList<int>({1, 2, 3}));
}

// The rows keep texts as the database sends them: what every reader sees must not depend on it.
// Texts of every length: shared stores filling and overflowing (the long VARCHARs), a memo larger
// than any shared store, empty beside null, CHAR padding and Polish letters in each.
TEST_F(ClientDataSetTest, TextsReadTheSameThroughReadersSortLocateEditAndCancel) {
    struct Row {
        int key;
        QVariant name; // null where invalid
        QVariant code;
        QVariant memo;
    };
    const QString longMemo = QString(kPolish + u' ').repeated(20000);
    const std::vector<Row> rows = {
        {1, QStringLiteral("Źdźbło łąki"), QStringLiteral("ab"), longMemo},
        {2, QStringLiteral(""), QVariant(), QVariant()},
        {3, QVariant(), QStringLiteral("żółw"), QStringLiteral("")},
        {4, QStringLiteral("ąbecadło"), QStringLiteral("ŻÓŁWI"), QStringLiteral("krótki")},
        {5, QStringLiteral("Abecadło"), QStringLiteral(""), kPolish},
    };
    const auto longText = [](int key) {
        return QString(u'ż').repeated(2000 + key * 20) + QString::number(key);
    };
    const int longRows = 60; // about 550 KB of shared texts
    for (const Row& row : rows)
        Db().Exec("INSERT INTO CDS_TEKSTY (KLUCZ, NAZWA, KOD, OPIS) VALUES (:k, :n, :c, :o)",
                  {row.key, row.name, row.code, row.memo});
    for (int key = 100; key < 100 + longRows; ++key)
        Db().Exec("INSERT INTO CDS_TEKSTY (KLUCZ, DLUGI) VALUES (:k, :d)", {key, longText(key)});

    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT * FROM CDS_TEKSTY ORDER BY KLUCZ"});
    ASSERT_EQ(ds.RecordCount(), int(rows.size()) + longRows);
    KvnField& name = ds.FieldByName("NAZWA");
    KvnField& code = ds.FieldByName("KOD");
    KvnField& memo = ds.FieldByName("OPIS");
    const auto padded = [](const QVariant& value) {
        return value.isValid() ? value.toString().leftJustified(5, u' ') : QString();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(ds.Locate("KLUCZ", row.key));
        EXPECT_EQ(name.IsNull(), !row.name.isValid());
        EXPECT_EQ(name.AsString(), row.name.toString());
        EXPECT_EQ(name.Value().isValid(), row.name.isValid());
        EXPECT_EQ(code.IsNull(), !row.code.isValid());
        EXPECT_EQ(code.AsString(), padded(row.code));
        EXPECT_EQ(memo.IsNull(), !row.memo.isValid());
        EXPECT_EQ(memo.AsString(), row.memo.toString());
    }
    for (int key = 100; key < 100 + longRows; ++key)
        ASSERT_TRUE(ds.Locate("KLUCZ;DLUGI", QVariantList{key, longText(key)})) << key;

    // Sorting and locating by the Polish alphabet, null first and the empty text next.
    ds.SetIndexFieldNames("NAZWA;KLUCZ");
    QList<int> order;
    for (ds.First(); !ds.Eof() && order.size() < 5; ds.Next())
        order << ds.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(order, QList<int>({3, 100, 101, 102, 103}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 1);
    ds.Prior();
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 4); // ą after every a
    EXPECT_TRUE(ds.Locate("NAZWA", QStringLiteral("źdŹBŁO"),
                          KvnLocateOption::CaseInsensitive | KvnLocateOption::PartialKey));
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 1);
    EXPECT_TRUE(ds.Locate("NAZWA", QString()));
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 2);
    EXPECT_FALSE(ds.Locate("NAZWA", QStringLiteral("Zdzblo")));

    // An edit cancelled leaves the text; one posted replaces it, reverted gives the old one back.
    ASSERT_TRUE(ds.Locate("KLUCZ", 1));
    ds.Edit();
    name.SetAsString(QStringLiteral("Gżegżółka"));
    ds.Cancel();
    EXPECT_EQ(name.AsString(), "Źdźbło łąki");
    ds.Edit();
    name.SetAsString(QStringLiteral("Gżegżółka"));
    memo.SetAsString(QString());
    ds.Post();
    EXPECT_EQ(name.AsString(), "Gżegżółka");
    EXPECT_EQ(memo.AsString(), "");
    EXPECT_FALSE(memo.IsNull());
    ds.RevertRecord();
    EXPECT_EQ(name.AsString(), "Źdźbło łąki");
    EXPECT_EQ(memo.AsString(), longMemo);
    EXPECT_EQ(ds.ChangeCount(), 0);

    ds.Edit();
    name.SetAsString(QStringLiteral("Gżegżółka"));
    ds.Post();
    ASSERT_TRUE(ds.Locate("KLUCZ", 2));
    ds.Edit();
    name.Clear();
    ds.Post();
    Apply(ds);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM CDS_TEKSTY WHERE KLUCZ = 1").toString(), "Gżegżółka");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM CDS_TEKSTY WHERE KLUCZ = 2 AND NAZWA IS NULL"), 1);
    EXPECT_EQ(Db().Select("SELECT OPIS FROM CDS_TEKSTY WHERE KLUCZ = 1").toString(), longMemo);
}

TEST_F(ClientDataSetTest, CombinationFilterComparesWholeKeysWithEmptyPlaces) {
    AddPositions();
    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT * FROM CDS_POZ ORDER BY KLUCZ"});
    QStringList values;
    ds.Last();
    ds.KvnCreateFilterData(&ds.FieldByName("KOD"), "GRUPA;KOD;DATA", values);
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(values, QStringList({"|A|B|2024-01-05|=B", "|B||2024-01-06|=", "||B||=B"}));

    // Only the chosen record: neither "B, empty" nor "empty, B" is taken for "A, B".
    ds.KvnApplyFilter("GRUPA;KOD;DATA", values, values.at(0), "Kod", "B");
    EXPECT_TRUE(ds.KvnIsFilter());
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 1);
    ds.KvnApplyFilter("GRUPA;KOD", values, "||B|\n|B||", "Kod", "");
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.KvnCloseFilter();
    EXPECT_FALSE(ds.KvnIsFilter());
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(ClientDataSetTest, RecordFieldsServeTheSqlBuildersAndListRoutines) {
    AddPositions();
    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT * FROM CDS_POZ WHERE KLUCZ = 1"});
    ds.Edit();
    ds.FieldByName("KLUCZ").SetAsInteger(9);
    ds.FieldByName("GRUPA").SetAsString("O'Hara");
    module->BuildInsertSQL("CDS_POZ", ds, nullptr, "");
    EXPECT_EQ(Db().Select("SELECT GRUPA FROM CDS_POZ WHERE KLUCZ = 9").toString(), "O'Hara");
    ds.FieldByName("KOD").SetAsString("ZM");
    module->BuildUpdateSQL("CDS_POZ", ";KLUCZ;", ds, nullptr, "");
    EXPECT_EQ(Db().Select("SELECT KOD FROM CDS_POZ WHERE KLUCZ = 9").toString(), "ZM");
    ds.Cancel();

    ds.QuickExecSQL({"SELECT * FROM CDS_POZ ORDER BY KLUCZ"});
    ds.Next();
    EXPECT_EQ(SQLInListOfField(ds, "KLUCZ"), "(2, 3, 9)");
    EXPECT_TRUE(ds.Eof());
    EXPECT_THROW(SQLInListOfField(ds, "KOD"), EKvnError);
    ds.First();
    EXPECT_EQ(FieldToSheetText(ds.FieldByName("KOD")), "'B");
    EXPECT_EQ(FieldToSheetText(ds.FieldByName("KLUCZ")), "1");

    // Dictionary display texts: a code the section lacks shows empty, editing shows the code.
    program->Params.WriteAsString("GRUPY", "A", "Grupa A");
    auto dictionary = NewDataSet();
    dictionary->SetKvnDictionaryList({"GRUPA=GRUPY"});
    dictionary->QuickExecSQL({"SELECT * FROM CDS_POZ ORDER BY KLUCZ"});
    EXPECT_EQ(dictionary->FieldByName("GRUPA").DisplayText(), "Grupa A");
    EXPECT_EQ(dictionary->FieldByName("GRUPA").Text(), "A");
    dictionary->Next();
    EXPECT_EQ(dictionary->FieldByName("GRUPA").DisplayText(), "");
    EXPECT_EQ(DatesToSQLText({"2024-03-05", "12", "abc"}), "5-Mar-2024\n12\nabc");
}

// A memo of a record at rest goes to the SQL builders as the bytes it is stored in: a long Polish
// text (a letter across the client's 32 KiB segments), an empty one and a null one come back
// as they were, written by an INSERT and by an UPDATE; a memo just posted goes the same way.
TEST_F(ClientDataSetTest, SqlBuildersWriteStoredMemosUnchanged) {
    const QString longMemo = QString(32767, u'a') + QStringLiteral("żółć ") + QString(u'ę').repeated(70000);
    const QList<QVariant> memos{longMemo, QString(), QVariant()};
    for (qsizetype i = 0; i < memos.size(); ++i)
        Db().Exec("INSERT INTO CDS_TEKSTY (KLUCZ, OPIS) VALUES (:k, :o)", {int(i + 1), memos[i]});
    TKvnClientDataSet& ds = *dataSet;
    ds.QuickExecSQL({"SELECT KLUCZ, OPIS FROM CDS_TEKSTY ORDER BY KLUCZ"});
    ASSERT_EQ(ds.RecordCount(), 3);
    const auto stored = [&](int key) {
        return Db().Select("SELECT OPIS FROM CDS_TEKSTY WHERE KLUCZ = :k", {key});
    };
    const auto same = [&](int key) {
        const QVariant expected = memos[key - 1];
        const QVariant value = stored(key);
        EXPECT_EQ(value.isNull(), expected.isNull()) << key;
        EXPECT_EQ(value.toString(), expected.toString()) << key;
    };

    Db().Exec("UPDATE CDS_TEKSTY SET OPIS = 'inny'");
    for (ds.First(); !ds.Eof(); ds.Next())
        module->BuildUpdateSQL("CDS_TEKSTY", ";KLUCZ;", ds, nullptr, "");
    for (int key = 1; key <= 3; ++key)
        same(key);

    Db().Exec("DELETE FROM CDS_TEKSTY");
    for (ds.First(); !ds.Eof(); ds.Next())
        module->BuildInsertSQL("CDS_TEKSTY", ds, nullptr, "");
    for (int key = 1; key <= 3; ++key)
        same(key);

    ds.First();
    ds.Edit();
    ds.FieldByName("OPIS").SetAsString(QStringLiteral("Zażółć ") + longMemo);
    ds.Post();
    module->BuildUpdateSQL("CDS_TEKSTY", ";KLUCZ;", ds, nullptr, "");
    EXPECT_EQ(stored(1).toString(), QStringLiteral("Zażółć ") + longMemo);
}

TEST(ClientDataSetMemory, JsonAndFieldHelpers) {
    TKvnClientDataSet ds;
    ds.AddField("KLUCZ", KvnFieldType::Integer);
    ds.AddField("INFO", KvnFieldType::String, 20);
    ds.AddField("FLAGA", KvnFieldType::Boolean);
    ds.AddField("KWOTA", KvnFieldType::Float);
    ds.AddField("CZAS", KvnFieldType::DateTime);
    ds.AddField("PUSTE", KvnFieldType::String, 20);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(42);
    ds.FieldByName("INFO").SetAsString("  tekst ");
    ds.FieldByName("FLAGA").SetAsBoolean(true);
    ds.FieldByName("KWOTA").SetAsFloat(2.5);
    const QDateTime local(QDate(2024, 6, 1), QTime(12, 0, 5));
    ds.FieldByName("CZAS").SetAsDateTime(local);
    TrimStringField(ds.FieldByName("INFO"));
    TrimStringField(ds.FieldByName("PUSTE"));
    EXPECT_EQ(ds.FieldByName("INFO").AsString(), "tekst");
    EXPECT_FALSE(ds.FieldByName("PUSTE").IsNull());
    ds.FieldByName("PUSTE").Clear();
    ds.Post();

    EXPECT_EQ(JoinFieldValues("KLUCZ;INFO", ds), "42;tekst");
    EXPECT_EQ(JoinFieldValues("KLUCZ;PUSTE", ds), "");
    EXPECT_EQ(JoinFieldValues("KLUCZ;NIEMA", ds), "");

    const QJsonObject json = DataSetToJSON(ds, "", "");
    EXPECT_EQ(json.value("klucz"), QJsonValue("42"));
    EXPECT_EQ(json.value("info"), QJsonValue("tekst"));
    EXPECT_EQ(json.value("flaga"), QJsonValue(true));
    EXPECT_EQ(json.value("kwota"), QJsonValue(2.5));
    EXPECT_TRUE(json.value("puste").isNull());
    EXPECT_EQ(json.value("czas").toString(), local.toUTC().toString("yyyy-MM-ddTHH:mm:ss") + "+00:00");
    EXPECT_EQ(DataSetToJSON(ds, "info", "").keys(), QStringList({"info"}));
    EXPECT_FALSE(DataSetToJSON(ds, "", "klucz,czas").contains("klucz"));

    ds.Append();
    JSONToRecord(ds, json, "");
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 42);
    EXPECT_EQ(ds.FieldByName("CZAS").AsDateTime(), local);
    EXPECT_TRUE(ds.FieldByName("FLAGA").AsBoolean());
    JSONToRecord(ds, QJsonObject{{"klucz", 42}, {"INFO", QJsonValue::Null}, {"niema", "x"}}, "");
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 0);
    EXPECT_TRUE(ds.FieldByName("INFO").IsNull());
    JSONToRecord(ds, QJsonObject{{"klucz", "7"}, {"kwota", 1.25}}, ",klucz,");
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName("KWOTA").AsFloat(), 1.25);
    EXPECT_THROW(JSONToRecord(ds, QJsonObject{{"kwota", "1"}}, ""), EKvnError);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST(ClientDataSetMemory, MirrorCacheAndProviderRequests) {
    TKvnField field("A", KvnFieldKind::Data, nullptr);
    for (const QVariant& value : {QVariant(), QVariant("abc")}) {
        field.FValue = value;
        EXPECT_EQ(field.AsInteger(), 0);
        EXPECT_EQ(field.AsFloat(), 0.0);
        EXPECT_FALSE(field.AsBoolean());
    }
    field.FValue = QVariant();
    EXPECT_EQ(field.AsString(), "");

    TKvnClientDataSet ds;
    ds.AddField("KLUCZ", KvnFieldType::Integer);
    ds.AddField("OPIS", KvnFieldType::String, 10, KvnFieldKind::Calculated);
    ds.CreateDataSet();
    TKvnFields mirror;
    mirror.SetVariantDef({"KLUCZ;0", "NIEMA;0", "LICZONE;1", "OPIS;x"}, &ds);
    ASSERT_EQ(mirror.Count(), 3);
    EXPECT_EQ(mirror.CalcFieldsCount(), 1);
    EXPECT_EQ(mirror.FieldByName("liczone").Field, nullptr);
    EXPECT_EQ(mirror.GetVariantDef(), QVariantList({"KLUCZ;0", "LICZONE;1", "OPIS;0"}));
    EXPECT_THROW(mirror.FieldByName("NIEMA"), EKvnError);

    TKvnDataSetData cache;
    cache.SetRecordValue("", 1);
    EXPECT_EQ(cache.Count(), 0);
    cache.SetRecordValue("Ab;1", 1);
    cache.SetRecordValue("aB;1", 2);
    QVariant value;
    EXPECT_FALSE(cache.GetRecordValue("", value));
    ASSERT_TRUE(cache.GetRecordValue("AB;1", value));
    EXPECT_EQ(value, 2);
    TKvnDataSetData copy;
    copy.SetVariantData(cache.VariantData());
    EXPECT_TRUE(copy.GetRecordValue("ab;1", value));
    copy.DeleteRecordValue("AB;1");
    EXPECT_EQ(copy.Count(), 0);
}

// The mirror of a dataset with a data test takes its fields' validate handlers over; a field
// detached or cleared while the dataset is closed must get its own handler back at once, since
// the next opening would otherwise write into a field that may be freed by then.
TEST(ClientDataSetMemory, FieldsLeavingTheDataSetAreLetGoByTheMirror) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "ClearFields" : "DetachField");
        TKvnClientDataSet ds;
        ds.OnKvnDataSetDataTest = [](TKvnFields&, TKvnDataSetTestMode, QString&, TKvnDataSetTestResult&) {};
        ds.AddField("KLUCZ", KvnFieldType::Integer);
        KvnField* nazwa = ds.AddField("NAZWA", KvnFieldType::String, 10);
        int own = 0;
        nazwa->OnValidate = [&own](KvnField&) { ++own; };
        ds.CreateDataSet();
        ASSERT_NE(nazwa->Tag(), nullptr) << "the mirror did not take the field";
        ds.Close();

        std::unique_ptr<KvnField> kept;
        if (clear)
            ds.ClearFields();
        else
            kept = ds.DetachField(nazwa);
        if (kept) {
            EXPECT_EQ(kept->Tag(), nullptr);
            ASSERT_TRUE(kept->OnValidate);
            kept->OnValidate(*kept);
            EXPECT_EQ(own, 1);
        }
        EXPECT_EQ(ds.KvnFields().Count(), 0);
        if (clear)
            continue;
        // Built again over the fields there are now.
        ds.CreateDataSet();
        EXPECT_NE(ds.KvnFields().FindField("KLUCZ"), nullptr);
        EXPECT_EQ(ds.KvnFields().FindField("NAZWA"), nullptr);
    }
}

// A dataset reopened on the same columns takes its mirror back, emptied, instead of building it
// again; other columns get a mirror of their own.
TEST(ClientDataSetMemory, TheMirrorOfTheSameColumnsIsTakenBackEmptied) {
    TKvnClientDataSet ds;
    ds.OnKvnDataSetDataTest = [](TKvnFields&, TKvnDataSetTestMode, QString&, TKvnDataSetTestResult&) {};
    ds.AddField("KLUCZ", KvnFieldType::Integer);
    KvnField* nazwa = ds.AddField("NAZWA", KvnFieldType::String, 10);
    ds.AddField("OPIS", KvnFieldType::String, 10, KvnFieldKind::Calculated);
    int own = 0;
    nazwa->OnValidate = [&own](KvnField&) { ++own; };
    ds.CreateDataSet();
    TKvnFields& mirror = ds.KvnFields();
    TKvnField* klucz = mirror.FindField("KLUCZ");
    ASSERT_NE(klucz, nullptr);
    klucz->FValue = 5;
    klucz->Changed = true;

    int hooked = 0;
    mirror.CreateFields(ds, [&hooked](KvnField&) { ++hooked; });
    EXPECT_EQ(mirror.FindField("klucz"), klucz);
    EXPECT_EQ(mirror.Count(), 3);
    EXPECT_EQ(mirror.CalcFieldsCount(), 1);
    EXPECT_TRUE(klucz->FValue.isNull());
    EXPECT_FALSE(klucz->Changed);
    EXPECT_EQ(klucz->Field, &ds.FieldByName("KLUCZ"));
    EXPECT_EQ(ds.FieldByName("KLUCZ").Tag(), klucz);
    nazwa->OnValidate(*nazwa);
    EXPECT_EQ(hooked, 1);
    ASSERT_TRUE(mirror.FindField("NAZWA")->OnValidate);
    mirror.FindField("NAZWA")->OnValidate(*nazwa);
    EXPECT_EQ(own, 1);

    mirror.ClearFields();
    EXPECT_EQ(mirror.Count(), 0);
    EXPECT_EQ(mirror.FindField("KLUCZ"), nullptr);
    EXPECT_EQ(ds.FieldByName("KLUCZ").Tag(), nullptr);
    nazwa->OnValidate(*nazwa);
    EXPECT_EQ(own, 2);

    TKvnClientDataSet other;
    other.AddField("INNE", KvnFieldType::Integer);
    other.AddField("KLUCZ", KvnFieldType::Integer);
    other.CreateDataSet();
    mirror.CreateFields(other, nullptr);
    EXPECT_EQ(mirror.Count(), 2);
    EXPECT_EQ(mirror.CalcFieldsCount(), 0);
    ASSERT_NE(mirror.FindField("INNE"), nullptr);
    EXPECT_EQ(mirror.FindField("INNE")->Field, &other.FieldByName("INNE"));
    EXPECT_EQ(mirror.FindField("KLUCZ")->Field, &other.FieldByName("KLUCZ"));
    EXPECT_EQ(mirror.FindField("NAZWA"), nullptr);
    mirror.ClearFields();
}

TEST_F(ClientDataSetTest, ProviderAnswersDataRequestsAndIsFreed) {
    TKvnDataSetProvider* provider = system->NewProvider();
    provider->setObjectName("prvTest");
    EXPECT_EQ(provider->DataRequestCall(QVariantList{5}), QVariant(1));
    EXPECT_EQ(provider->DataRequestCall(QVariantList{12, QVariantList{"NAZWA;0"}, QVariantList{"x"}, "", ""}),
              QVariant(QVariantList{"", 0}));
    provider->OnKvnDataSetDataTest = [](TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                                        TKvnDataSetTestResult& result) {
        error = fields.FieldByName("NAZWA").AsString() + QString::number(int(mode));
        result = kvntrAbort;
    };
    EXPECT_EQ(provider->DataRequestCall(QVariantList{12, QVariantList{"NAZWA;0"}, QVariantList{"x"}, "", ""}),
              QVariant(QVariantList{"x2", 2}));
    try {
        provider->DataRequestCall(QVariantList{0, QVariantList{}, QVariantList{}, "", ""});
        FAIL();
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak obslugi pól kalkulacyjnych dla KvnProvider-a :prvTest");
    }
    TdmSystem::FreeProvider(provider);
    EXPECT_EQ(provider, nullptr);
    TdmSystem::FreeProvider(provider);
}

} // namespace
