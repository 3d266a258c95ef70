#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbScriptSplitter.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QVariant SelectOne(FbConnection& connection, const QString& sql) {
    FbStatement statement(connection, sql);
    statement.Execute();
    EXPECT_TRUE(statement.Fetch()) << sql.toStdString();
    return statement.HasRow() ? statement.Value(0) : QVariant();
}

void WriteScript(const QTemporaryDir& folder, const QString& name, const QString& text) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

class FbSchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<FbTestDatabase>(); }
    static void TearDownTestSuite() { database.reset(); }
    static FbConnection& Db() { return database->Connection(); }
    static std::unique_ptr<FbTestDatabase> database;
};

std::unique_ptr<FbTestDatabase> FbSchemaTest::database;

TEST_F(FbSchemaTest, ApplyingTheSchemaAgainChangesNothing) {
    FbSchemaApplier applier(Db());
    const QString folder = FbSchemaApplier::SchemaFolder("main");
    EXPECT_EQ(applier.Applied(), FbSchemaApplier::Scripts(folder));
    EXPECT_TRUE(applier.Pending(folder).isEmpty());
    EXPECT_TRUE(applier.Apply(folder).isEmpty());
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM Baza").toInt(), 1);
}

TEST_F(FbSchemaTest, BazaHasExactlyOneRow) {
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM Baza").toInt(), 1);
    EXPECT_EQ(SelectOne(Db(), "SELECT KODOWANIE FROM Baza").toString(), "ISO");
    EXPECT_THROW(Db().ExecuteImmediate("INSERT INTO Baza (KLUCZ, WERSJA) VALUES (2, 1)"), FbError);
    EXPECT_THROW(Db().ExecuteImmediate("INSERT INTO Baza (KLUCZ, WERSJA) VALUES (1, 1)"), FbError);
    try {
        Db().ExecuteImmediate("DELETE FROM Baza");
        ADD_FAILURE() << "Baza lost its row";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.Message().contains("Tabela Baza musi mieć dokładnie jeden wiersz")) << e.what();
    }
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM Baza").toInt(), 1);
}

TEST_F(FbSchemaTest, SessionTablesTakeTheirRows) {
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM System WHERE BIEZACY = 'T'").toInt(), 1);
    EXPECT_EQ(SelectOne(Db(), "SELECT COUNT(*) FROM Systemu_dane").toInt(), 1);
    const QDateTime serverTime = SelectOne(Db(), "SELECT CZAS FROM Czas_serwera").toDateTime();
    EXPECT_LT(qAbs(serverTime.secsTo(QDateTime::currentDateTime())), 60);

    FbStatement reserve(Db(), "INSERT INTO Zasoby (ZASOB, OSOBA, IDPOLACZENIA, TRYB, ILOSC)\n"
                              "VALUES (:zasob, 1, :id, '1', 1)");
    reserve.SetParam("zasob", "PACJENT.7*");
    reserve.SetParam("id", 5000);
    reserve.Execute();
    reserve.SetParam("id", 5001);
    reserve.Execute();
    reserve.SetParam("id", 5000);
    try {
        reserve.Execute();
        ADD_FAILURE() << "one session holds one name once";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsUniqueViolation()) << e.what();
    }

    FbStatement trace(Db(),
                      "INSERT INTO Slad (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, KLUCZ, TYP, KOD, PROGRAMUID, INFO)\n"
                      "VALUES (1, :otwarcie, :czas, 0, 'O', 'P', 'ODDZIAL', :info)");
    trace.SetParam("otwarcie", "5-Mar-2020 13:45:07:0");
    trace.SetParam("czas", QDateTime(QDate(2020, 3, 5), QTime(13, 45, 8)));
    trace.SetParam("info", "Poprawne otwarcie");
    trace.Execute();
    EXPECT_EQ(
        SelectOne(Db(), "SELECT MAX(CZAS) FROM Slad WHERE OSOBYKLUCZ = 1 AND (KOD <> 'B' OR TYP <> 'O')"),
        QDateTime(QDate(2020, 3, 5), QTime(13, 45, 8)));
}

TEST(FbSchemaUpgrade, AppliesOnlyTheNewerScriptsAndNamesAFailingLine) {
    QTemporaryDir folder;
    WriteScript(folder, "001_a.sql", "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n");
    FbTestDatabase database;
    FbSchemaApplier applier(database.Connection());
    EXPECT_EQ(applier.Apply(folder.path()), QStringList({"001_a.sql"}));
    EXPECT_TRUE(applier.Apply(folder.path()).isEmpty());

    WriteScript(folder, "002_b.sql", "-- two\nSET SQL DIALECT 3;\nCREATE TABLE B (Y VARCHAR(5));\nCOMMIT;\n");
    EXPECT_EQ(applier.Apply(folder.path()), QStringList({"002_b.sql"}));
    EXPECT_EQ(SelectOne(database.Connection(), "SELECT COUNT(*) FROM A").toInt(), 1);

    WriteScript(folder, "003_zly.sql", "INSERT INTO B VALUES ('ok');\n\nINSERT INTO BRAK VALUES (1);\n");
    try {
        applier.Apply(folder.path());
        ADD_FAILURE() << "a broken script was applied";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.Message().startsWith("Skrypt 003_zly.sql, wiersz 3:")) << e.what();
        EXPECT_NE(e.Code(), 0);
    }
    EXPECT_EQ(applier.Pending(folder.path()), QStringList({"003_zly.sql"}));

    WriteScript(folder, "004_baza.sql", "CREATE DATABASE '/tmp/x.fdb';\n");
    EXPECT_THROW(applier.Run(folder.path()), FbError);
    EXPECT_THROW(FbSchemaApplier::Scripts(folder.filePath("brak")), FbError);
}

TEST(FbSchemaUpgrade, GoesOnAfterTheLastStatementDoneAndRecordsTheScriptOnce) {
    QTemporaryDir folder;
    WriteScript(folder, "001_a.sql",
                "CREATE SEQUENCE S;\nCREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n"
                "INSERT INTO POZNIEJ VALUES (2);\nINSERT INTO A VALUES (3);\n");
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    FbSchemaApplier applier(db);
    EXPECT_THROW(applier.Apply(folder.path()), FbError);
    EXPECT_EQ(SelectOne(db, "SELECT POLECENIE FROM POSTEP_SCHEMATU WHERE SKRYPT = '001_a.sql'").toInt(), 3);

    db.ExecuteImmediate("CREATE TABLE POZNIEJ (Y INTEGER)");
    QStringList applied;
    applier.SetOnApplied([&](const QString& name) { applied << name; });
    EXPECT_EQ(applier.Apply(folder.path()), QStringList({"001_a.sql"}));
    EXPECT_EQ(SelectOne(db, "SELECT COUNT(*) || ' ' || SUM(X) FROM A").toString(), "2 4");
    EXPECT_EQ(SelectOne(db, "SELECT Y FROM POZNIEJ").toInt(), 2);
    EXPECT_EQ(SelectOne(db, "SELECT COUNT(*) FROM POSTEP_SCHEMATU").toInt(), 0);
    EXPECT_TRUE(applier.Pending(folder.path()).isEmpty());

    // Another folder recorded in the same database under a prefix, noted as intended first.
    QTemporaryDir demo;
    WriteScript(demo, "001_a.sql", "INSERT INTO A VALUES (5);\n");
    EXPECT_FALSE(applier.Intended("demo/"));
    applier.Intend(demo.path(), "demo/");
    EXPECT_TRUE(applier.Intended("demo/"));
    EXPECT_EQ(applier.Pending(demo.path(), "demo/"), QStringList({"001_a.sql"}));
    EXPECT_EQ(applier.Apply(demo.path(), "demo/"), QStringList({"001_a.sql"}));
    EXPECT_EQ(applied, QStringList({"001_a.sql", "demo/001_a.sql"}));
    EXPECT_TRUE(applier.Applied().contains("demo/001_a.sql"));
    EXPECT_TRUE(applier.Intended("demo/"));
    EXPECT_FALSE(applier.Intended("inne/"));
}

TEST(FbSchemaDocuments, DocumentsDatabaseKeepsTheChangeHistory) {
    FbTestDatabase database("documents");
    FbConnection& db = database.Connection();
    EXPECT_EQ(SelectOne(db, "SELECT WERSJA FROM Baza").toInt(), 15);
    EXPECT_GT(SelectOne(db, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").toInt(), 1000);
    FbStatement insert(db, "INSERT INTO HISTORIA_ZMIAN(Klucz, Kto, Kiedy, Dane)\n"
                           "VALUES(:Klucz, :Kto, :Kiedy, :Dane)");
    insert.SetParam("Klucz", "OSOBY|7|");
    insert.SetParam("Kto", 1);
    insert.SetParam("Kiedy", "5-Mar-2020 13:45:07:10");
    insert.SetParam("Dane", "[OSOBY]\nNAZWISKO=Żółkiewski\n");
    insert.Execute();
    FbStatement select(db, "SELECT * FROM Historia_zmian WHERE klucz = :klucz ORDER BY Kiedy");
    select.SetParam("klucz", "OSOBY|7|");
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Value("KIEDY"), QDateTime(QDate(2020, 3, 5), QTime(13, 45, 7, 10)));
    EXPECT_EQ(select.Value("DANE").toString(), "[OSOBY]\nNAZWISKO=Żółkiewski\n");
}

TEST(FbSchemaDemo, DemoDataHasTheAdministratorAndOneEntity) {
    FbTestDatabase database("main", true);
    FbConnection& db = database.Connection();
    EXPECT_EQ(SelectOne(db, "SELECT COUNT(*) FROM Prawa_uzytkownikow P JOIN Osoby O ON O.KLUCZ = P.OSOBA\n"
                            "WHERE UPPER(O.NAZWA) = 'ADMINISTRATOR' AND P.KTO = 'O' AND P.RODZAJ = 'P' AND\n"
                            "  P.ZAKLADKA = 'PROGRAMY' AND P.DOTYCZY = 0 AND P.WARTOSC = 'T'")
                  .toInt(),
              4);
    EXPECT_EQ(SelectOne(db, "SELECT COUNT(*) FROM Podmioty_finansowe").toInt(), 1);
    EXPECT_EQ(SelectOne(db, "SELECT ROK FROM Podmioty_finansowe").toInt(), QDate::currentDate().year());
}

TEST(FbSchemaGrants, ProgramUsersWorkOnEveryObject) {
    FbTestDatabase database("main", true);
    FbSchemaApplier(database.Connection()).GrantToPublic();
    FbConnectOptions options = database.Options();
    options.user = "ADMINISTRATOR";
    FbConnection user;
    user.Open(options);
    EXPECT_EQ(SelectOne(user, "SELECT COUNT(*) FROM Baza").toInt(), 1);
    EXPECT_GT(SelectOne(user, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").toInt(), 1000);
    EXPECT_GT(user.NextValue("GET_UNIQUE_KEY_GEN"), 1000);
    EXPECT_NE(SelectOne(user, "SELECT CZAS FROM Czas_serwera"), QVariant());
    user.ExecuteImmediate(
        "INSERT INTO Pracujacy (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA) VALUES (1, CURRENT_TIMESTAMP, 1)");
    user.ExecuteImmediate("DELETE FROM Pracujacy");
    try {
        user.ExecuteImmediate("DELETE FROM Baza");
        ADD_FAILURE() << "Baza lost its row";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.Message().contains("Tabela Baza musi mieć dokładnie jeden wiersz")) << e.what();
    }
}

// Every object of the database's own, one line each, and the rows the first script writes, so two
// databases can be compared. Names the engine gives (RDB$..., CHECK_...) depend on the order
// tables were made in and are left out.
QStringList Objects(FbConnection& db) {
    const char* const queries[] = {
        "SELECT 'K ' || TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) || ' ' || "
        "TRIM(RDB$FIELD_SOURCE)"
        " FROM RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_SOURCE NOT STARTING "
        "'RDB$'",
        "SELECT 'K ' || TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME)"
        " FROM RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'I ' || TRIM(RDB$INDEX_NAME) || ' ' || TRIM(RDB$RELATION_NAME) FROM RDB$INDICES"
        " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT STARTING 'RDB$'",
        "SELECT 'P ' || TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'T ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS"
        " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$TRIGGER_NAME NOT STARTING 'CHECK_'",
        "SELECT 'G ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
        " AND RDB$GENERATOR_NAME NOT STARTING 'RDB$'",
        "SELECT 'E ' || TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'W ' || (SELECT COUNT(*) FROM Baza) || (SELECT COUNT(*) FROM System) ||"
        " (SELECT COUNT(*) FROM Systemu_dane) FROM RDB$DATABASE",
    };
    QStringList lines;
    for (const char* sql : queries) {
        FbStatement select(db, QString::fromLatin1(sql));
        select.Execute();
        while (select.Fetch())
            lines << select.Value(0).toString();
    }
    lines.sort();
    return lines;
}

// A new empty database in the folder.
std::unique_ptr<FbConnection> EmptyDatabase(const QTemporaryDir& folder, const QString& name) {
    auto connection = std::make_unique<FbConnection>();
    FbConnectOptions options;
    options.database = folder.filePath(name);
    options.user = "SYSDBA";
    connection->Create(options);
    return connection;
}

// What an older version of the tool left when it was stopped inside the first script: its first
// statements committed one by one, no progress and no record of the script.
void RunAsTheOlderTool(FbConnection& db, const QList<FbScriptStatement>& statements, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        FbTransaction transaction(db);
        db.ExecuteImmediate(statements.at(i).sql, &transaction);
        transaction.Commit();
    }
}

QList<FbScriptStatement> FirstScript() {
    QFile file(FbSchemaApplier::SchemaFolder("main") + "/001_session.sql");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return FbScriptSplitter::Split(QString::fromUtf8(file.readAll()));
}

qsizetype After(const QList<FbScriptStatement>& statements, const QString& beginning) {
    for (qsizetype i = 0; i < statements.size(); ++i)
        if (statements.at(i).sql.startsWith(beginning))
            return i + 1;
    ADD_FAILURE() << "no statement " << beginning.toStdString();
    return 0;
}

TEST(FbSchemaUpgrade, FinishesAFirstScriptAnOlderToolLeftHalfRunAndThenHasNothingToDo) {
    const QString folder = FbSchemaApplier::SchemaFolder("main");
    const QList<FbScriptStatement> statements = FirstScript();
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> whole = EmptyDatabase(files, "cala.fdb");
    FbSchemaApplier(*whole).Apply(folder);
    const QStringList expected = Objects(*whole);

    struct Case {
        const char* where;
        qsizetype count;
    } const cases[] = {
        {"the first statement", 1},
        {"the procedure", After(statements, "CREATE PROCEDURE GET_UNIQUE_KEY_GEN")},
        {"the row of Baza, which nothing after it shows", After(statements, "INSERT INTO Baza")},
        {"half of the script", statements.size() / 2},
        {"the last row of a table", After(statements, "INSERT INTO Systemu_dane")},
        {"every statement, the script unrecorded", statements.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::unique_ptr<FbConnection> db = EmptyDatabase(files, QString("pol%1.fdb").arg(c.count));
        RunAsTheOlderTool(*db, statements, c.count);
        FbSchemaApplier applier(*db);
        EXPECT_EQ(applier.Apply(folder), FbSchemaApplier::Scripts(folder));
        EXPECT_EQ(Objects(*db), expected);
        EXPECT_TRUE(applier.Apply(folder).isEmpty());
        EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM POSTEP_SCHEMATU").toInt(), 0);
    }
}

TEST(FbSchemaUpgrade, AnObjectOfAnotherShapeIsNotTakenForTheScriptsOwn) {
    const QList<FbScriptStatement> statements = FirstScript();
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "inna.fdb");
    const qsizetype beforeBaza = After(statements, "CREATE PROCEDURE GET_UNIQUE_KEY_GEN");
    RunAsTheOlderTool(*db, statements, beforeBaza);
    db->ExecuteImmediate("CREATE TABLE Baza (KLUCZ SMALLINT NOT NULL, INNA INTEGER)");
    FbSchemaApplier applier(*db);
    try {
        applier.Apply(FbSchemaApplier::SchemaFolder("main"));
        ADD_FAILURE() << "a table of another shape was taken as made";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QString("Skrypt 001_session.sql, wiersz %1:").arg(statements.at(beforeBaza).line)))
            << e.what();
    }
    EXPECT_TRUE(applier.Applied().isEmpty());
}

} // namespace
