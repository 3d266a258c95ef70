#include "testsupport/db/SessionTestBed.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/dmSystem.h"
#include "framework/tests/FakeDatabase.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <vector>

namespace {

// A record of a client dataset as the builders see it: named values, some of them calculated.
class TestRecord : public KvnRecordFields {
public:
    struct Field {
        QString name;
        TKvnFieldKind kind;
        QVariant value;
        bool data = true;
    };

    explicit TestRecord(std::vector<Field> fields) : m_fields(std::move(fields)) {}

    int FieldCount() const override { return static_cast<int>(m_fields.size()); }
    int FieldIndex(const QString& name) const override {
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }
    QString FieldName(int index) const override { return At(index).name; }
    TKvnFieldKind FieldKind(int index) const override { return At(index).kind; }
    bool IsDataField(int index) const override { return At(index).data; }
    QVariant FieldData(int index) const override { return At(index).value; }
    void Set(const QString& name, const QVariant& value) {
        m_fields[static_cast<std::size_t>(FieldIndex(name))].value = value;
    }

private:
    const Field& At(int index) const { return m_fields.at(static_cast<std::size_t>(index)); }
    std::vector<Field> m_fields;
};

class SqlHelpersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        database->Connection().ExecuteImmediate(
            "CREATE TABLE PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY, PACJENT INTEGER, PACJENTKLUCZ INTEGER, "
            "NAZWA VARCHAR(40) DEFAULT 'domyślna', KWOTA DOUBLE PRECISION, CZAS TIMESTAMP, OPIS BLOB "
            "SUB_TYPE TEXT)");
        database->Connection().ExecuteImmediate("GRANT ALL ON PROBA TO PUBLIC");
    }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = LoginSysdba(*module, *database);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        database->Exec("DELETE FROM PROBA");
    }

    void TearDown() override {
        if (TdmDataBase::Global() == module.get())
            TdmDataBase::SetGlobal(nullptr);
    }

    SessionDatabase& Db() { return *database; }

    static std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TdmDataBase> module;
};

std::unique_ptr<SessionDatabase> SqlHelpersTest::database;

TEST_F(SqlHelpersTest, QuickExecSQLOpensOnlyWhatBeginsWithSelect) {
    auto query = module->NewQuery();
    // Leading blanks and a lower-case select: opened, the field given.
    auto field = module->QuickExecSQL(*query, {"   select klucz, nazwa", "from osoby where klucz = :k"}, {-1},
                                      "NAZWA");
    ASSERT_TRUE(field.has_value());
    EXPECT_TRUE(query->Active());
    // A result without rows reads as empty values.
    EXPECT_TRUE(query->Eof());
    EXPECT_EQ(field->AsString(), "");
    EXPECT_EQ(query->FieldByName("klucz").AsInteger(), 0);
    EXPECT_TRUE(field->IsNull());

    // No field name, or a name the result lacks: no field.
    EXPECT_FALSE(module->QuickExecSQL(*query, {"SELECT klucz FROM osoby"}, {}).has_value());
    EXPECT_FALSE(module->QuickExecSQL(*query, {"SELECT klucz FROM osoby"}, {}, "NAZWISKO").has_value());

    // Everything else is executed and gives no field, also a SELECT behind a comment or WITH.
    EXPECT_FALSE(module->QuickExecSQL(*query, {"INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (:k, :n)"}, {1, "a"},
                                      "KLUCZ"));
    EXPECT_EQ(query->RowsAffected(), 1);
    EXPECT_FALSE(module->QuickExecSQL(*query, {"UPDATE PROBA SET NAZWA = 'b'"}, {}, "NAZWA").has_value());
    EXPECT_FALSE(module->QuickExecSQL(*query, {"-- komentarz", "SELECT KLUCZ FROM PROBA"}, {}, "KLUCZ"));
    EXPECT_FALSE(query->Active());
    EXPECT_FALSE(module->QuickExecSQL(*query, {"WITH X AS (SELECT KLUCZ FROM PROBA) SELECT KLUCZ FROM X"}, {},
                                      "KLUCZ"));
    EXPECT_FALSE(module->QuickExecSQL(*query, {"", "SELECT KLUCZ FROM PROBA"}, {}, "KLUCZ"));

    // Values are bound by position, to every occurrence in turn.
    field = module->QuickExecSQL(*query, {"SELECT COUNT(*) AS ILE FROM PROBA WHERE KLUCZ = :k OR KLUCZ = :k"},
                                 {5, 1}, "ILE");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->AsInteger(), 1);
    EXPECT_THROW(module->QuickExecSQL(*query, {"SELECT KLUCZ FROM PROBA WHERE KLUCZ = :k"}, {1, 2}),
                 EKvnError);
    EXPECT_THROW(module->QuickExecSQL(*query, {"SELECT KLUCZ FROM PROBA WHERE KLUCZ = :k"}, {}), EKvnError);
    EXPECT_THROW(module->QuickExecSQL(*query, {"SELECT NIEMA FROM PROBA"}, {}), EKvnError);
    // A value pasted by a caller's text would be data, not SQL.
    field = module->QuickExecSQL(*query, {"SELECT COUNT(*) AS ILE FROM PROBA WHERE NAZWA = :n"},
                                 {"b' OR '1'='1"}, "ILE");
    EXPECT_EQ(field->AsInteger(), 0);

    field =
        module->QuickExecSQLToStrings(*query, {"SELECT NAZWA FROM PROBA WHERE KLUCZ = :k"}, {"1"}, "NAZWA");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->AsString(), "b");

    EXPECT_TRUE(module->IsRecord(*query, {"SELECT * FROM PROBA WHERE KLUCZ = :k"}, {1}));
    EXPECT_FALSE(module->IsRecord(*query, {"SELECT * FROM PROBA WHERE KLUCZ = :k"}, {2}));
    EXPECT_FALSE(module->IsRecord(*query, {"DELETE FROM PROBA WHERE KLUCZ = :k"}, {2}));
}

TEST_F(SqlHelpersTest, QueryReadsRowsAndFields) {
    Db().Exec("INSERT INTO PROBA (KLUCZ, NAZWA, KWOTA, CZAS, OPIS) VALUES (1, 'Łódź', 12.5, '2020-03-05 "
              "07:05:09.003', "
              "'długi opis')");
    Db().Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'T')");
    auto query = module->NewQuery();
    query->SQL = {"SELECT * FROM PROBA", "ORDER BY KLUCZ"};
    query->Open();
    ASSERT_EQ(query->RecordCount(), 2);
    const TKvnRecordField nazwa = query->FieldByName("nazwa");
    EXPECT_EQ(nazwa.AsString(), "Łódź");
    EXPECT_EQ(query->FieldByName("KWOTA").AsFloat(), 12.5);
    EXPECT_EQ(query->FieldByName("KWOTA").Kind(), TKvnFieldKind::Float);
    EXPECT_EQ(query->FieldByName("CZAS").AsDateTime(), QDateTime(QDate(2020, 3, 5), QTime(7, 5, 9, 3)));
    EXPECT_EQ(query->FieldByName("OPIS").AsString(), "długi opis");
    EXPECT_EQ(query->FieldByName("OPIS").Kind(), TKvnFieldKind::Memo);
    EXPECT_TRUE(query->FieldByName("PACJENT").IsNull());
    EXPECT_FALSE(nazwa.AsBoolean());
    query->Next();
    // The same field object reads the current row.
    EXPECT_EQ(nazwa.AsString(), "T");
    EXPECT_TRUE(nazwa.AsBoolean());
    query->Next();
    EXPECT_TRUE(query->Eof());
    EXPECT_TRUE(nazwa.IsNull());
    EXPECT_FALSE(query->FindField("BRAK").has_value());
    EXPECT_THROW(query->FieldByName("BRAK"), EKvnError);
}

TEST_F(SqlHelpersTest, QueriesRunInTheOpenTransaction) {
    TdmDataBase other;
    LoginRequest request;
    request.user = "SYSDBA";
    request.password = Db().SysdbaPassword();
    request.program = "";
    ASSERT_TRUE(Login(other, Db().Address(), request).ok);
    auto mine = module->NewQuery();
    auto theirs = other.NewQuery();
    const QStringList count = {"SELECT COUNT(*) AS ILE FROM PROBA"};

    module->StartTransaction();
    EXPECT_THROW(module->StartTransaction(), EKvnError);
    module->QuickExecSQL(*mine, {"INSERT INTO PROBA (KLUCZ) VALUES (:k)"}, {10});
    EXPECT_EQ(module->QuickExecSQL(*mine, count, {}, "ILE")->AsInteger(), 1);
    EXPECT_EQ(other.QuickExecSQL(*theirs, count, {}, "ILE")->AsInteger(), 0);
    // An opened result stays readable after the transaction ends.
    module->QuickExecSQL(*mine, {"SELECT KLUCZ FROM PROBA"}, {});
    module->RollbackTransaction();
    EXPECT_EQ(mine->FieldByName("KLUCZ").AsInteger(), 10);
    EXPECT_EQ(other.QuickExecSQL(*theirs, count, {}, "ILE")->AsInteger(), 0);

    // Without a transaction each statement commits on its own.
    module->QuickExecSQL(*mine, {"INSERT INTO PROBA (KLUCZ) VALUES (:k)"}, {11});
    EXPECT_EQ(other.QuickExecSQL(*theirs, count, {}, "ILE")->AsInteger(), 1);
    // Commit and rollback without a transaction do nothing.
    module->CommitTransaction();
    module->RollbackTransaction();

    // A query that outlives its module fails plainly.
    module.reset();
    EXPECT_THROW(mine->Open(), EKvnError);
}

TEST_F(SqlHelpersTest, KeysAndServerTime) {
    const int first = module->FetchKey("GET_UNIQUE_KEY_GEN");
    EXPECT_GE(first, 1000);
    EXPECT_EQ(module->FetchKey("get_unique_key_gen"), first + 1);
    EXPECT_THROW(module->FetchKey("GET_UNIQUE_KEY_GEN; DROP TABLE PROBA"), EKvnError);

    const QDateTime server = module->ServerTime();
    EXPECT_TRUE(server.isValid());
    EXPECT_LT(std::abs(server.secsTo(QDateTime::currentDateTime())), 600);

    // Not connected, the module gives the workstation's time.
    KvnClockScope clock(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    TdmDataBase idle;
    EXPECT_EQ(idle.ServerTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    EXPECT_FALSE(idle.InTransaction());
}

TEST_F(SqlHelpersTest, RunTransaction) {
    QObject sender;
    QStringList steps;
    const auto insert = [this](int key) {
        auto query = module->NewQuery();
        module->QuickExecSQL(*query, {"INSERT INTO PROBA (KLUCZ) VALUES (:k)"}, {key});
    };
    const auto rows = [this] { return Db().Count("SELECT COUNT(*) FROM PROBA"); };
    const TKvnNotifyEvent committed = [&](QObject* s) {
        EXPECT_EQ(s, &sender);
        steps << "commit";
    };
    const TKvnNotifyEvent rolledBack = [&](QObject* s) {
        EXPECT_EQ(s, &sender);
        steps << "rollback";
    };

    EXPECT_TRUE(module->RunTransaction(
        &sender, [&](QObject*) { insert(1); }, committed, rolledBack));
    EXPECT_EQ(steps, QStringList{"commit"});
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(module->InTransaction());

    // An error text added inside rolls the unit back and is raised as one error.
    steps.clear();
    try {
        module->RunTransaction(
            &sender,
            [&](QObject*) {
                insert(2);
                AddTransactionError("Rekord zmieniony przez innego użytkownika");
                AddTransactionError("Drugi błąd");
            },
            committed, rolledBack);
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Rekord zmieniony przez innego użytkownika\n\rDrugi błąd");
    }
    EXPECT_EQ(steps, QStringList{"rollback"});
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(module->InTransaction());

    // The executing step's own error reaches the caller after the rollback step.
    steps.clear();
    try {
        module->RunTransaction(
            &sender,
            [&](QObject*) {
                insert(3);
                throw EKvnError("Własny błąd");
            },
            committed, rolledBack);
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Własny błąd");
    }
    EXPECT_EQ(steps, QStringList{"rollback"});
    EXPECT_EQ(rows(), 1);

    // A silent abort stays silent.
    EXPECT_THROW(module->RunTransaction(
                     &sender, [](QObject*) { throw EKvnAbort(); }, nullptr, nullptr),
                 EKvnAbort);

    // A database error inside wins over nothing, but an error text wins over it.
    try {
        module->RunTransaction(
            &sender,
            [&](QObject*) {
                AddTransactionError("Tekst błędu");
                insert(1);
            },
            nullptr, nullptr);
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Tekst błędu");
    }

    // A rollback step that empties the text turns the failure into a false result.
    EXPECT_FALSE(module->RunTransaction(
        &sender, [](QObject*) { AddTransactionError("x"); }, nullptr,
        [](QObject*) { SetTransactionErrorText({}); }));

    // An error of the commit step comes after the commit: the work stays.
    EXPECT_THROW(module->RunTransaction(
                     &sender, [&](QObject*) { insert(4); },
                     [](QObject*) { throw EKvnError("po zatwierdzeniu"); }, rolledBack),
                 EKvnError);
    EXPECT_EQ(rows(), 2);

    // Units of work never nest.
    EXPECT_THROW(module->RunTransaction(
                     &sender, [&](QObject*) { module->StartTransaction(); }, nullptr, nullptr),
                 EKvnError);
    EXPECT_FALSE(module->InTransaction());
}

TEST_F(SqlHelpersTest, ReconcileErrorsOfTheProgramRollTheUnitBack) {
    TKvnProgram program;
    module->BindProgram(program);
    try {
        module->RunTransaction(
            nullptr,
            [&](QObject*) {
                auto query = module->NewQuery();
                module->QuickExecSQL(*query, {"INSERT INTO PROBA (KLUCZ) VALUES (7)"}, {});
                program.ReconcileError("Naruszenie klucza");
            },
            nullptr, nullptr);
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Naruszenie klucza");
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PROBA"), 0);

    // The application object reaches the database through the module.
    EXPECT_LT(std::abs(program.ServerTime().secsTo(QDateTime::currentDateTime())), 600);
    EXPECT_GE(program.OnFetchKey("GET_UNIQUE_KEY_GEN"), 1000);
    FakeQuery foreign;
    EXPECT_THROW(program.OnExecSql(foreign, {"SELECT 1 FROM RDB$DATABASE"}, {}), EKvnError);
    module.reset();
    EXPECT_FALSE(program.HasDatabaseEvents());
}

TEST_F(SqlHelpersTest, BuildInsertSQL) {
    TestRecord record({{"Klucz", TKvnFieldKind::Integer, 1},
                       {"Pacjent", TKvnFieldKind::Integer, QVariant()},
                       {"Nazwa", TKvnFieldKind::String, QVariant()},
                       {"Kwota", TKvnFieldKind::Float, 2.5},
                       {"Czas", TKvnFieldKind::DateTime, QDateTime(QDate(2020, 3, 5), QTime(7, 5, 9, 3))},
                       {"Opis", TKvnFieldKind::Memo, "O'Brien; DROP TABLE PROBA"},
                       {"Wyliczone", TKvnFieldKind::String, "nie w tabeli", false}});
    module->BuildInsertSQL("PROBA", record, nullptr, {});
    // Null columns are left out: the table's default applies.
    FbStatement row(Db().Connection(), "SELECT NAZWA, KWOTA, CZAS, OPIS, PACJENT FROM PROBA WHERE KLUCZ = 1");
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toString(), "domyślna");
    EXPECT_EQ(row.Value(1).toDouble(), 2.5);
    EXPECT_EQ(row.Value(2).toDateTime(), QDateTime(QDate(2020, 3, 5), QTime(7, 5, 9, 3)));
    EXPECT_EQ(row.Value(3).toString(), "O'Brien; DROP TABLE PROBA");
    EXPECT_TRUE(row.Value(4).isNull());
    row.Close();

    // The skip list names each column between semicolons, in any letter case.
    record.Set("Klucz", 2);
    auto query = module->NewQuery();
    module->BuildInsertSQL("PROBA", record, query.get(), ";kwota;opis;");
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PROBA WHERE KLUCZ = 2 AND KWOTA IS NULL AND OPIS IS NULL"), 1);
    // A duplicate key is the server's error.
    EXPECT_THROW(module->BuildInsertSQL("PROBA", record, nullptr, {}), EKvnError);
}

TEST_F(SqlHelpersTest, BuildUpdateSQL) {
    Db().Exec("INSERT INTO PROBA (KLUCZ, PACJENT, PACJENTKLUCZ, NAZWA, KWOTA) VALUES (1, 5, 50, 'a', 1)");
    Db().Exec("INSERT INTO PROBA (KLUCZ, PACJENT, PACJENTKLUCZ, NAZWA, KWOTA) VALUES (2, 5, 60, 'b', 1)");
    TestRecord record({{"KLUCZ", TKvnFieldKind::Integer, 1},
                       {"PACJENT", TKvnFieldKind::Integer, 5},
                       {"PACJENTKLUCZ", TKvnFieldKind::Integer, 70},
                       {"NAZWA", TKvnFieldKind::String, "Ala's"},
                       {"KWOTA", TKvnFieldKind::Float, QVariant()},
                       {"Wyliczone", TKvnFieldKind::String, "nie w tabeli", false}});
    module->BuildUpdateSQL("PROBA", "KLUCZ", record, nullptr, {});
    FbStatement row(Db().Connection(), "SELECT PACJENTKLUCZ, NAZWA, KWOTA FROM PROBA WHERE KLUCZ = :k");
    row.SetParam(0, 1);
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toInt(), 70);
    EXPECT_EQ(row.Value(1).toString(), "Ala's");
    EXPECT_TRUE(row.Value(2).isNull());
    row.Close();

    // PACJENT is a key; PACJENTKLUCZ, whose name contains it, is a value to set.
    record.Set("KLUCZ", 2);
    record.Set("PACJENTKLUCZ", 80);
    module->BuildUpdateSQL("PROBA", "PACJENT;KLUCZ", record, nullptr, ";kwota;");
    row.SetParam(0, 2);
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toInt(), 80);
    row.Close();

    // An UPDATE that finds no row is an error, never a success.
    record.Set("KLUCZ", 99);
    try {
        module->BuildUpdateSQL("PROBA", "KLUCZ", record, nullptr, {});
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith("Nie zmieniono żadnego rekordu")) << e.what();
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PROBA WHERE PACJENTKLUCZ = 80"), 1);
}

TEST_F(SqlHelpersTest, FieldToSQLLiteral) {
    const QDateTime stamp(QDate(2020, 3, 5), QTime(7, 5, 9, 3));
    TestRecord record({{"N", TKvnFieldKind::String, QVariant()},
                       {"T", TKvnFieldKind::String, "O'Brien"},
                       {"I", TKvnFieldKind::Integer, -42},
                       {"F", TKvnFieldKind::Float, 2.5},
                       {"D", TKvnFieldKind::DateTime, stamp},
                       {"B", TKvnFieldKind::Boolean, true}});
    EXPECT_EQ(FieldToSQLLiteral(TKvnRecordField(record, 0)), "NULL");
    EXPECT_EQ(FieldToSQLLiteral(TKvnRecordField(record, 1)), "'O''Brien' ");
    EXPECT_EQ(FieldToSQLLiteral(TKvnRecordField(record, 2)), "-42");
    EXPECT_EQ(FieldToSQLLiteral(TKvnRecordField(record, 3)), "2.5");
    EXPECT_EQ(FieldToSQLLiteral(TKvnRecordField(record, 4)), "'5-Mar-2020 7:5:9:003' ");
    EXPECT_EQ(FieldToSQLLiteral(TKvnRecordField(record, 5)), "");

    // Every literal reads back as its value, the date-time to the millisecond.
    auto query = module->NewQuery();
    module->QuickExecSQL(
        *query,
        {"SELECT CAST(" + FieldToSQLLiteral(TKvnRecordField(record, 4)) + "AS TIMESTAMP) AS D,",
         "  " + FieldToSQLLiteral(TKvnRecordField(record, 1)) + "AS T FROM RDB$DATABASE"},
        {});
    EXPECT_EQ(query->FieldByName("D").AsDateTime(), stamp);
    EXPECT_EQ(query->FieldByName("T").AsString(), "O'Brien");
}

TEST_F(SqlHelpersTest, SystemDateTextsBoundToTimestamps) {
    // The session module binds DateTimeToSQL texts to timestamp parameters, as in the session row.
    const QDateTime stamp(QDate(2021, 12, 31), QTime(23, 59, 58, 7));
    auto query = module->NewQuery();
    auto field = module->QuickExecSQL(*query, {"SELECT CAST(:t AS TIMESTAMP) AS T FROM RDB$DATABASE"},
                                      {DateTimeToSQL(stamp)}, "T");
    EXPECT_EQ(field->AsDateTime(), stamp);
    module->QuickExecSQL(*query, {"INSERT INTO PROBA (KLUCZ, CZAS) VALUES (1, :t)"}, {DateTimeToSQL(stamp)});
    EXPECT_EQ(Db().Select("SELECT CZAS FROM PROBA WHERE KLUCZ = 1").toDateTime(), stamp);
}

TEST_F(SqlHelpersTest, AddBaseKind) {
    Db().Exec("UPDATE Baza SET RODZAJ = 3");
    EXPECT_EQ(module->AddBaseKind("100"), "103");
    EXPECT_EQ(module->AddBaseKind("abc"), "3");
    // Read once per program run.
    Db().Exec("UPDATE Baza SET RODZAJ = 0");
    EXPECT_EQ(module->AddBaseKind("1"), "4");
}

TEST_F(SqlHelpersTest, UnitLevelRoutinesForwardToTheGlobalModule) {
    EXPECT_THROW(NewQuery(), EKvnError);
    TdmDataBase::SetGlobal(module.get());
    auto query = NewQuery();
    EXPECT_EQ(QuickExecSQL(*query, {"SELECT COUNT(*) AS ILE FROM Baza"}, {}, "ILE")->AsInteger(), 1);
    EXPECT_EQ(QuickExecSQLToStrings(*query, {"SELECT CAST(:a AS VARCHAR(10)) AS A FROM Baza"}, {"x"}, "A")
                  ->AsString(),
              "x");
    EXPECT_TRUE(IsRecord(*query, {"SELECT * FROM Baza"}, {}));
    EXPECT_GE(FetchKey("GET_UNIQUE_KEY_GEN"), 1000);
    EXPECT_TRUE(ServerTime().isValid());
    FakeQuery foreign;
    EXPECT_THROW(QuickExecSQL(foreign, {"SELECT 1 FROM RDB$DATABASE"}, {}), EKvnError);
    StartTransaction();
    EXPECT_TRUE(module->InTransaction());
    RollbackTransaction();
    EXPECT_TRUE(RunTransaction(nullptr, nullptr, nullptr, nullptr));
    module.reset();
    EXPECT_EQ(TdmDataBase::Global(), nullptr);
}

TEST_F(SqlHelpersTest, HasUserRight) {
    TKvnProgram program;
    TdmDataBase::SetGlobal(module.get());
    program.UserId = "ANNA";
    program.UserKey = 77;
    const auto store = [this](const QString& right, const QString& value) {
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (77, 'O', 'F', 'PACJENCI', 0, :prawo, :wartosc)",
                  {right, value});
    };
    store("NOWY", "NEW");
    store("SZUKAJ", "SEEK");
    store("NIEPELNY", "N");
    store("PUSTY", "");
    struct Case {
        const char* right;
        const char* accepted;
        bool defaultValue;
        bool expected;
    } const cases[] = {
        {"NOWY", "EDIT;NEW", false, true},   {"SZUKAJ", "EDIT;NEW", true, false},
        {"BRAK", "EDIT;NEW", true, true},    {"BRAK", "EDIT;NEW", false, false},
        {"PUSTY", "EDIT;NEW", true, true},   {"NIEPELNY", "SEEK;EDIT;NEW", false, false},
        {"NOWY", "EDIT;;NEW", false, false}, {"SZUKAJ", "SEEK", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasUserRight("PACJENCI", c.right, 0, c.accepted, c.defaultValue, false), c.expected)
            << c.right << " / " << c.accepted;
    // Another subject is another right.
    EXPECT_FALSE(HasUserRight("PACJENCI", "NOWY", 5, "NEW", false, false));
    // Skipped while a financial entity is chosen, when the caller asks so.
    program.SetPodmiotFinansowy(1);
    EXPECT_TRUE(HasUserRight("PACJENCI", "SZUKAJ", 0, "NEW", false, true));
    EXPECT_FALSE(HasUserRight("PACJENCI", "SZUKAJ", 0, "NEW", false, false));
    program.UserId = "sysdba";
    EXPECT_TRUE(HasUserRight("PACJENCI", "BRAK", 0, "NEW", false, false));
}

TEST(SystemModule, ReadsTheSessionSettings) {
    TdmDataBase module;
    {
        TdmSystem system(module);
        EXPECT_EQ(module.RefreshTime(), 60);
        EXPECT_EQ(module.MaxWaitingTime(), 180);
    }
    TKvnProgram program;
    program.IniFile.SetParamText("[PROGRAM]\r\nREFRESHTIME=30\r\nMAXCZASUODSWIEZANIA=5\r\n");
    TdmSystem system(module);
    EXPECT_EQ(module.RefreshTime(), 30);
    EXPECT_EQ(module.MaxWaitingTime(), 300);
}

} // namespace
