#include "platform/firebird/FbError.h"
#include "platform/firebird/FbGrantRule.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbScriptSplitter.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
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

// Copies those of the main database's scripts whose number the filter takes into the folder.
void CopyMainScripts(const QTemporaryDir& folder, const std::function<bool(int)>& take) {
    const QString main = FbSchemaApplier::SchemaFolder("main");
    for (const QString& name : FbSchemaApplier::Scripts(main)) {
        if (!take(name.section(u'_', 0, 0).toInt()))
            continue;
        ASSERT_TRUE(QFile::copy(main + "/" + name, folder.filePath(name)));
    }
}

// Writes a main script into the folder as an older version had it: with one text in place of another.
void WriteOlderMainScript(const QTemporaryDir& folder, const QString& name, const QString& now,
                          const QString& before) {
    QFile script(FbSchemaApplier::SchemaFolder("main") + "/" + name);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(script.readAll());
    ASSERT_TRUE(text.contains(now)) << name.toStdString();
    text.replace(now, before);
    WriteScript(folder, name, text);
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
    EXPECT_EQ(SelectOne(Db(), "SELECT WERSJA FROM Baza").toDouble(),
              FbSchemaApplier::SchemaVersion(FbSchemaApplier::Scripts(folder)));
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

// A database made from the scripts of the tree knows them by their names; a new script numbered
// above every other (past a thousand, in four digits) is the only one it takes, after every other.
TEST(FbSchemaUpgrade, ADatabaseMadeBeforeTakesOnlyTheNewScriptNumberedAboveTheOthers) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    FbSchemaApplier applier(db);
    const QStringList made = applier.Applied();
    ASSERT_EQ(made, FbSchemaApplier::Scripts(FbSchemaApplier::SchemaFolder("main")));

    QTemporaryDir folder;
    CopyMainScripts(folder, [](int) { return true; });
    // What it reads shows every other script recorded before it ran.
    WriteScript(folder, "9000_po_wszystkich.sql",
                "CREATE TABLE PO_WSZYSTKICH (SKRYPTOW INTEGER);\n"
                "INSERT INTO PO_WSZYSTKICH SELECT COUNT(*) FROM WERSJE_SCHEMATU;\n");
    EXPECT_EQ(applier.Pending(folder.path()), QStringList({"9000_po_wszystkich.sql"}));
    EXPECT_EQ(applier.Apply(folder.path()), QStringList({"9000_po_wszystkich.sql"}));
    EXPECT_EQ(SelectOne(db, "SELECT SKRYPTOW FROM PO_WSZYSTKICH").toInt(), made.size());
    EXPECT_EQ(applier.Applied(), made + QStringList({"9000_po_wszystkich.sql"}));
    EXPECT_TRUE(applier.Apply(folder.path()).isEmpty());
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

// A connection of a program user made with the demo data: ADMINISTRATOR, through the role given.
std::unique_ptr<FbConnection> ConnectAs(const FbTestDatabase& database, const QString& user,
                                        const QString& role) {
    FbConnectOptions options = database.Options();
    options.user = user;
    options.role = role;
    auto connection = std::make_unique<FbConnection>();
    connection->Open(options);
    return connection;
}

// Runs the statement and undoes it; true when the server let it through.
bool Allowed(FbConnection& connection, const QString& sql) {
    FbTransaction transaction(connection);
    try {
        connection.ExecuteImmediate(sql, &transaction);
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsNoPermission() || e.Message().contains("E_OSOBY")) << e.what();
        return false;
    }
    transaction.Rollback();
    return true;
}

TEST(FbSchemaGrants, ProgramUsersWorkThroughTheirRole) {
    FbTestDatabase database("main", true);
    database.Connection().ExecuteImmediate("GRANT KVN_UZYTKOWNIK TO ADMINISTRATOR");
    auto user = ConnectAs(database, "ADMINISTRATOR", FbGrantRule::UserRole);
    EXPECT_EQ(SelectOne(*user, "SELECT COUNT(*) FROM Baza").toInt(), 1);
    EXPECT_GT(SelectOne(*user, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").toInt(), 1000);
    // Keys come through their procedures; the sequences underneath are theirs alone.
    EXPECT_GT(SelectOne(*user, "SELECT KLUCZ FROM DAJ_PACJENTA").toInt(), 0);
    EXPECT_THROW(user->NextValue("GET_UNIQUE_KEY_GEN"), FbError);
    EXPECT_NE(SelectOne(*user, "SELECT CZAS FROM Czas_serwera"), QVariant());
    user->ExecuteImmediate(
        "INSERT INTO Pracujacy (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA) VALUES (1, CURRENT_TIMESTAMP, 1)");
    user->ExecuteImmediate("DELETE FROM Pracujacy");
    // Without the role a user may do nothing at all.
    auto bare = ConnectAs(database, "ADMINISTRATOR", {});
    EXPECT_FALSE(Allowed(*bare, "SELECT COUNT(*) FROM Pracujacy"));
}

struct GrantCase {
    const char* sql;
    bool user;
    bool admin;
};

// What each role may do with each kind of table; every statement is undone.
TEST(FbSchemaGrants, EachRoleMayDoWhatTheRuleSays) {
    FbTestDatabase database("main", true);
    database.Connection().ExecuteImmediate("GRANT KVN_UZYTKOWNIK TO ADMINISTRATOR");
    database.Connection().ExecuteImmediate("GRANT KVN_ADMINISTRATOR TO SZEF");
    auto user = ConnectAs(database, "ADMINISTRATOR", FbGrantRule::UserRole);
    auto admin = ConnectAs(database, "SZEF", FbGrantRule::AdminRole);
    const GrantCase cases[] = {
        {"INSERT INTO Slad (OSOBYKLUCZ, OTWARCIEBAZY, CZAS) VALUES (1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)",
         true, true},
        {"DELETE FROM Slad", false, false},
        {"UPDATE Slad SET INFO = 'x'", false, false},
        {"UPDATE Osoby SET NAZWISKO = 'Nowak' WHERE KLUCZ = 1", true, true},
        {"UPDATE Osoby SET EKRAN = 'x' WHERE KLUCZ = 1", true, true},
        {"UPDATE Osoby SET HASLO = 'x' WHERE KLUCZ = 1", false, true},
        {"UPDATE Osoby SET PRAWA = 'x' WHERE KLUCZ = 1", false, true},
        {"UPDATE Osoby SET NAZWA = 'ADMINISTRATOR' WHERE KLUCZ = 1", false, true},
        {"UPDATE Osoby SET OSTATNIAZMHASLA = CURRENT_TIMESTAMP WHERE KLUCZ = 1", false, true},
        {"INSERT INTO Osoby (KLUCZ, NAZWISKO) VALUES (900, 'Lekarz')", true, true},
        {"INSERT INTO Osoby (KLUCZ, NAZWISKO, NAZWA) VALUES (901, 'Lekarz', 'SZEF')", false, true},
        {"DELETE FROM Osoby WHERE NAZWA IS NOT NULL", false, true},
        {"INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, ZAKLADKA, PRAWO) VALUES (1, 'O', 'PROGRAMY', "
         "'ODDZIAL')",
         false, true},
        {"DELETE FROM Prawa_uzytkownikow", false, true},
        {"UPDATE Systemu_dane SET ZMIENNE = '[Firma]\nBazaDokumentow=inny:/baza.fdb'", false, true},
        {"UPDATE System SET MIESIAC = 2", false, true},
        {"UPDATE Min_wersje_prog SET WERSJA = 0", false, true},
        {"UPDATE Baza SET WERSJA = 99", false, true},
        {"UPDATE Baza SET ODSWIEZONO = CURRENT_TIMESTAMP", true, true},
        {"DELETE FROM WERSJE_SCHEMATU", false, true},
        {"INSERT INTO Zasoby (ZASOB, OSOBA, IDPOLACZENIA) VALUES ('X', 1, 1)", true, true},
    };
    for (const GrantCase& c : cases) {
        EXPECT_EQ(Allowed(*user, c.sql), c.user) << "user: " << c.sql;
        EXPECT_EQ(Allowed(*admin, c.sql), c.admin) << "admin: " << c.sql;
        EXPECT_TRUE(Allowed(database.Connection(), c.sql)) << "SYSDBA: " << c.sql;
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
    options.forcedWrites = false;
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

// An older database granted everything to PUBLIC; the applier takes that back. A table of a later
// script gets the grants of the kind the rule names it with, and none while the rule names it not.
TEST(FbSchemaGrants, UpgradeRevokesPublicAndGrantsNewTables) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    db.ExecuteImmediate("GRANT ALL ON Slad TO PUBLIC");
    db.ExecuteImmediate("GRANT ALL ON Prawa_uzytkownikow TO KVN_UZYTKOWNIK");
    db.ExecuteImmediate("GRANT EXECUTE ON PROCEDURE GET_UNIQUE_KEY_GEN TO PUBLIC");
    db.ExecuteImmediate("GRANT KVN_UZYTKOWNIK TO KOWALSKI");

    QTemporaryDir folder;
    WriteScript(folder, "001_first.sql", "CREATE TABLE PIERWSZA (A INTEGER);");
    FbSchemaApplier applier(db);
    applier.Apply(folder.path());
    WriteScript(folder, "002_later.sql", "CREATE TABLE NOWA_TABELA (A INTEGER);");
    applier.Apply(folder.path());

    EXPECT_EQ(SelectOne(db, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' AND "
                            "RDB$RELATION_NAME IN ('SLAD', 'GET_UNIQUE_KEY_GEN')")
                  .toInt(),
              0);
    auto user = ConnectAs(database, "KOWALSKI", FbGrantRule::UserRole);
    EXPECT_FALSE(Allowed(*user, "INSERT INTO NOWA_TABELA (A) VALUES (1)"));
    EXPECT_FALSE(Allowed(*user, "DELETE FROM PIERWSZA"));
    EXPECT_TRUE(Allowed(*user, "DELETE FROM PACJENCI WHERE KLUCZ = -1"));
    EXPECT_FALSE(Allowed(*user, "DELETE FROM Prawa_uzytkownikow"));
    EXPECT_FALSE(Allowed(*user, "DELETE FROM Slad"));
    auto other = ConnectAs(database, "NOWAK", {});
    EXPECT_FALSE(Allowed(*other, "SELECT COUNT(*) FROM Slad"));
    EXPECT_FALSE(Allowed(*other, "EXECUTE PROCEDURE GET_UNIQUE_KEY_GEN"));

    // Nothing more to do the second time.
    const QVariant before = SelectOne(db, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES");
    applier.GrantByRule();
    EXPECT_EQ(SelectOne(db, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES"), before);
}

// The order is the scripts' numbers', not their names': a name order would run 1000_x before
// 200_x. Scripts of one number keep their name order; a name without a number has no place.
TEST(FbSchemaUpgrade, AppliesTheScriptsInTheOrderOfTheirNumbers) {
    QTemporaryDir folder;
    WriteScript(folder, "001_kolejnosc.sql",
                "CREATE TABLE KOLEJNOSC (N INTEGER, SKRYPT VARCHAR(20));\nCREATE SEQUENCE KOLEJNOSC_GEN;\n");
    const QStringList order = {"030_a.sql", "030_b.sql",  "30_c.sql",   "200_x.sql",
                               "950_x.sql", "0999_y.sql", "1000_x.sql", "1000_y.sql"};
    for (const QString& name : order)
        WriteScript(
            folder, name,
            QString("INSERT INTO KOLEJNOSC VALUES (NEXT VALUE FOR KOLEJNOSC_GEN, '%1');\n").arg(name));
    const QStringList all = QStringList{"001_kolejnosc.sql"} + order;
    EXPECT_EQ(FbSchemaApplier::Scripts(folder.path()), all);

    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "kolejnosc.fdb");
    FbSchemaApplier applier(*db);
    EXPECT_EQ(applier.Apply(folder.path()), all);
    FbStatement ran(*db, "SELECT SKRYPT FROM KOLEJNOSC ORDER BY N");
    ran.Execute();
    QStringList ranOrder;
    while (ran.Fetch())
        ranOrder << ran.Value(0).toString();
    EXPECT_EQ(ranOrder, order);
    EXPECT_EQ(applier.Applied(), all);

    WriteScript(folder, "bez_numeru.sql", "INSERT INTO KOLEJNOSC VALUES (0, 'bez');\n");
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { FbSchemaApplier::Scripts(folder.path()); }, [&] { applier.Apply(folder.path()); }}) {
        try {
            call();
            ADD_FAILURE() << "a script without a number was given a place";
        } catch (const FbError& e) {
            EXPECT_TRUE(e.Message().contains("bez_numeru.sql")) << e.what();
        }
    }
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM KOLEJNOSC").toInt(), order.size());
}

// The first column of every row the query gives, in order.
QStringList FirstColumn(FbConnection& db, const QString& sql) {
    FbStatement select(db, sql);
    select.Execute();
    QStringList values;
    while (select.Fetch())
        values << select.Value(0).toString();
    return values;
}

// The columns of the vaccination schedule and of the card definitions, one line each in their
// order: name, type, sub-type, length and whether a value is required.
QStringList CardTableColumns(FbConnection& db) {
    return FirstColumn(
        db,
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE || "
        "'/' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || '/' || COALESCE(F.RDB$CHARACTER_LENGTH, "
        "F.RDB$FIELD_LENGTH) || '/' || COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0)\n"
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
        "WHERE RF.RDB$RELATION_NAME IN ('HARMONOGRAM_SZCZEPIEN', 'DEFINICJE_KART_PACJENTA', "
        "'SKL_DEFINICJI_KARTYPAC')\n"
        "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
}

// The registers' script makes these tables with what the registers read and the orders' script
// gives them their full shape. A database whose tables had their full shape before the registers'
// script ran, as those made before it was narrowed, ends with the same columns in the same order.
TEST_F(FbSchemaTest, TheCardTablesEndAlikeWhicheverScriptMadeThemFirst) {
    const QStringList fresh = CardTableColumns(Db());
    // The card definitions' 11 columns and their name's sort key.
    EXPECT_EQ(fresh.size(), 12 + 11 + 1 + 17);
    EXPECT_TRUE(fresh.contains("HARMONOGRAM_SZCZEPIEN.ZMIENIANO 35/0/8/0")) << fresh.join('\n').toStdString();
    EXPECT_TRUE(fresh.contains("SKL_DEFINICJI_KARTYPAC.TYPWIZYTY 37/0/5/0"))
        << fresh.join('\n').toStdString();

    struct Case {
        const char* first;
        std::function<bool(int)> take;
    } const cases[] = {
        {"the scripts up to the registers' one", [](int number) { return number <= 162; }},
        {"the orders' script before the registers' one",
         [](int number) { return number < 162 || number == 700; }},
    };
    QTemporaryDir files;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        QTemporaryDir first;
        CopyMainScripts(first, c.take);
        const std::unique_ptr<FbConnection> db = EmptyDatabase(files, QString("karty%1.fdb").arg(++index));
        FbSchemaApplier applier(*db);
        applier.Apply(first.path());
        applier.Apply(FbSchemaApplier::SchemaFolder("main"));
        EXPECT_EQ(applier.Applied(), FbSchemaApplier::Scripts(FbSchemaApplier::SchemaFolder("main")));
        EXPECT_EQ(CardTableColumns(*db), fresh);
    }
}

// The columns of the firms' table in their order, and REGON's width.
QStringList FirmColumns(FbConnection& db) {
    return FirstColumn(
        db, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'FIRMY' "
            "ORDER BY RDB$FIELD_POSITION");
}

int FirmColumnWidth(FbConnection& db, const QString& column) {
    return SelectOne(db, "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                         "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'FIRMY' AND "
                         "RF.RDB$FIELD_NAME = '" +
                             column + "'")
        .toInt();
}

int RegonWidth(FbConnection& db) {
    return FirmColumnWidth(db, "REGON");
}

TEST_F(FbSchemaTest, AFirmsRegonIsNineCharactersWide) {
    EXPECT_EQ(RegonWidth(Db()), 9);
}

// A firm's name is 200 wide in a new database, and a database whose firms' table was made with
// the narrower name the later scripts used to state is brought to the same width.
TEST_F(FbSchemaTest, AFirmsNameIsTwoHundredCharactersWideInANewAndAnUpgradedDatabase) {
    EXPECT_EQ(FirmColumnWidth(Db(), "NAZWA"), 200);

    const QString main = FbSchemaApplier::SchemaFolder("main");
    QTemporaryDir old;
    CopyMainScripts(old, [](int number) { return number != 10 && number < 130; });
    WriteOlderMainScript(old, "010_helper_tables.sql", "NAZWA VARCHAR(200), NIP", "NAZWA VARCHAR(60), NIP");
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "nazwy.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(old.path());
    ASSERT_EQ(FirmColumnWidth(*db, "NAZWA"), 60);
    applier.Apply(main);
    EXPECT_EQ(FirmColumnWidth(*db, "NAZWA"), 200);
}

// A database made while the stays' script still widened REGON holds 14-digit numbers in it. The
// upgrade keeps the whole number in REGON14 where that is empty, cuts REGON to its first 9 digits
// and narrows the column in its place; where an installation's own view reads the column it cannot
// be made anew, and the values are cut all the same.
TEST(FbSchemaUpgrade, FourteenDigitRegonsAreCutToNineAndKeptInRegon14) {
    const QString main = FbSchemaApplier::SchemaFolder("main");
    QTemporaryDir old;
    CopyMainScripts(old, [](int number) { return number != 142 && number != 130; });
    WriteOlderMainScript(old, "130_stays_record.sql", "'FIRMY', 'REGON', 'VARCHAR(9)'",
                         "'FIRMY', 'REGON', 'VARCHAR(15)'");

    const struct {
        const char* name;
        const char* installationsOwn;
        int width;
    } cases[] = {
        {"nothing else uses the column", nullptr, 9},
        {"an installation's view reads it", "CREATE VIEW FIRMY_REGONY AS SELECT KLUCZ, REGON FROM FIRMY", 15},
    };
    QTemporaryDir files;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<FbConnection> db = EmptyDatabase(files, QString("firmy%1.fdb").arg(++index));
        FbSchemaApplier applier(*db);
        applier.Apply(old.path());
        ASSERT_EQ(RegonWidth(*db), 15);
        db->ExecuteImmediate(
            "INSERT INTO FIRMY (KLUCZ, REGON, REGON14) SELECT 1, '01234567800012', NULL FROM "
            "RDB$DATABASE UNION ALL SELECT 2, '01234567800012', '01234567800099' FROM "
            "RDB$DATABASE UNION ALL SELECT 3, '123456789', NULL FROM RDB$DATABASE UNION ALL "
            "SELECT 4, NULL, NULL FROM RDB$DATABASE UNION ALL SELECT 5, ' 98765432100018', '' "
            "FROM RDB$DATABASE");
        if (c.installationsOwn != nullptr)
            db->ExecuteImmediate(QString::fromLatin1(c.installationsOwn));
        const QStringList columns = FirmColumns(*db);

        EXPECT_EQ(applier.Apply(main), QStringList({"142_firm_regon_width.sql"}));
        EXPECT_EQ(RegonWidth(*db), c.width);
        EXPECT_EQ(FirmColumns(*db), columns);
        const QStringList read = FirstColumn(
            *db, "SELECT COALESCE(REGON, '-') || '/' || COALESCE(REGON14, '-') FROM FIRMY ORDER BY KLUCZ");
        EXPECT_EQ(read, QStringList({"012345678/01234567800012", "012345678/01234567800099", "123456789/-",
                                     "-/-", "987654321/98765432100018"}));
        EXPECT_EQ(SelectOne(*db,
                            "SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = 'FIRMY_REGON' "
                            "AND RDB$FIELD_NAME = 'REGON'")
                      .toInt(),
                  1);
        EXPECT_TRUE(applier.Apply(main).isEmpty());
    }
}

} // namespace

// A database made before the certificates left Osoby: every script below the move, and the two
// columns that script 120 used to add. The upgrade moves each person's values to the table no role
// reads, takes the columns away, and a plain user reads none of it.
TEST(FbSchemaUpgrade, CertificatesKeptInOsobyAreMovedToTheirOwnTable) {
    const QString folder = FbSchemaApplier::SchemaFolder("main");
    QTemporaryDir older;
    CopyMainScripts(older, [](int number) { return number < 962; });
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "starsza.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(older.path());
    db->ExecuteImmediate("ALTER TABLE Osoby ADD CERT BLOB SUB_TYPE BINARY, ADD HCERT VARCHAR(300)");
    const QByteArray cert("PFX\x00\xff", 5);
    for (const auto& [klucz, hcert] : {std::pair{501, "wiadomosc501"}, std::pair{502, ""}}) {
        FbTransaction transaction(*db);
        FbStatement insert(*db, "INSERT INTO Osoby (KLUCZ, NAZWISKO, CERT, HCERT) VALUES (?, 'Lekarz', ?, ?)",
                           &transaction);
        insert.SetParam(0, klucz);
        insert.SetParam(1, cert);
        insert.SetParam(2, *hcert ? QVariant(QString::fromLatin1(hcert))
                                  : QVariant(QMetaType(QMetaType::QString)));
        insert.Execute(&transaction);
        transaction.Commit();
    }
    db->ExecuteImmediate("INSERT INTO Osoby (KLUCZ, NAZWISKO) VALUES (503, 'Bez certyfikatu')");

    EXPECT_TRUE(applier.Apply(folder).contains("962_person_certificates.sql"));
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'OSOBY' AND "
                             "RDB$FIELD_NAME IN ('CERT', 'HCERT')")
                  .toInt(),
              0);
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM OSOBY_CERTYFIKATY").toInt(), 2);
    EXPECT_EQ(SelectOne(*db, "SELECT HCERT FROM OSOBY_CERTYFIKATY WHERE OSOBA = 501").toString(),
              "wiadomosc501");
    EXPECT_EQ(SelectOne(*db, "SELECT CERT FROM OSOBY_CERTYFIKATY WHERE OSOBA = 502").toByteArray(), cert);
    EXPECT_TRUE(SelectOne(*db, "SELECT HCERT FROM OSOBY_CERTYFIKATY WHERE OSOBA = 502").isNull());
    // No role holds anything on the table.
    EXPECT_EQ(
        SelectOne(
            *db, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = "
                 "'OSOBY_CERTYFIKATY' AND RDB$USER_TYPE <> 5 AND RDB$USER_TYPE <> 2 AND RDB$USER <> 'SYSDBA'")
            .toInt(),
        0);
    // A new database has the same shape.
    const std::unique_ptr<FbConnection> fresh = EmptyDatabase(files, "nowa.fdb");
    FbSchemaApplier(*fresh).Apply(folder);
    EXPECT_EQ(Objects(*fresh), Objects(*db));
}

// The database's version follows the highest script it holds: a new database is at the version of
// the scripts that made it, an older one (made with the version left at 1) is brought along by
// the upgrade, and an interrupted upgrade leaves the version it had.
TEST(FbSchemaVersion, TheVersionFollowsTheScriptsTheDatabaseHolds) {
    const QStringList main = FbSchemaApplier::Scripts(FbSchemaApplier::SchemaFolder("main"));
    const double newest = FbSchemaApplier::SchemaVersion(main);
    EXPECT_GE(newest, 9.5);
    EXPECT_EQ(FbSchemaApplier::SchemaVersion({"001_a.sql", "950_b.sql", "demo/1000_c.sql", "120_d.sql"}),
              10.0);

    QTemporaryDir files;
    QTemporaryDir older;
    CopyMainScripts(older, [](int number) { return number <= 200; });
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "wersja.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(older.path());
    EXPECT_EQ(SelectOne(*db, "SELECT WERSJA FROM Baza").toDouble(), 2.0);

    db->ExecuteImmediate("UPDATE Baza SET WERSJA = 1");
    WriteScript(older, "900_zle.sql", "CREATE TABLE ZLE (X INTEGER);\nINSERT INTO BRAK VALUES (1);\n");
    EXPECT_THROW(applier.Apply(older.path()), FbError);
    EXPECT_EQ(SelectOne(*db, "SELECT WERSJA FROM Baza").toDouble(), 1.0);
    ASSERT_TRUE(QFile::remove(older.filePath("900_zle.sql")));
    db->ExecuteImmediate("DELETE FROM POSTEP_SCHEMATU");
    db->ExecuteImmediate("DROP TABLE ZLE");

    applier.Apply(FbSchemaApplier::SchemaFolder("main"));
    EXPECT_EQ(SelectOne(*db, "SELECT WERSJA FROM Baza").toDouble(), newest);
}

namespace {

// The surnames of the patients in the order a list reads them.
QStringList PatientsInListOrder(FbConnection& db) {
    return FirstColumn(db, "SELECT NAZWISKO FROM PACJENCI WHERE KLUCZ BETWEEN 91001 AND 91999 "
                           "ORDER BY NAZWISKO_PL, NAZWISKO, IMIE_PL, IMIE");
}

void AddPatients(FbConnection& db, const QStringList& surnames) {
    int klucz = 91001;
    for (const QString& surname : surnames) {
        FbTransaction transaction(db);
        FbStatement insert(db, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, 'Jan')",
                           &transaction);
        insert.SetParam(0, klucz++);
        insert.SetParam(1, surname);
        insert.Execute(&transaction);
        transaction.Commit();
    }
}

} // namespace

// Names read in the order of the Polish alphabet, small and capital letters together, on a new
// database and on one made before the order was known, whose names get their keys in the
// upgrade; a name changed later takes its key along.
TEST_F(FbSchemaTest, NamesReadInThePolishOrderOnANewAndAnUpgradedDatabase) {
    const QStringList stored{"Żak",  "zoo", "Śliwa", "Zając", "Nowak", "Lis", "Łukasik",
                             "Sowa", "Zoo", "łata",  "Ląd",   "Lu",    "Ćma", "Cyna"};
    const QStringList expected{"Cyna",  "Ćma",  "Ląd",   "Lis",   "Lu",  "łata", "Łukasik",
                               "Nowak", "Sowa", "Śliwa", "Zając", "Zoo", "zoo",  "Żak"};
    const QString main = FbSchemaApplier::SchemaFolder("main");
    QTemporaryDir files;
    QTemporaryDir older;
    CopyMainScripts(older, [](int number) { return number < 1010; });
    const std::unique_ptr<FbConnection> upgraded = EmptyDatabase(files, "porzadek.fdb");
    FbSchemaApplier applier(*upgraded);
    applier.Apply(older.path());
    AddPatients(*upgraded, stored);
    EXPECT_EQ(applier.Apply(main).value(0), QStringLiteral("1010_polish_order.sql"));

    AddPatients(Db(), stored);
    for (FbConnection* db : {&Db(), upgraded.get()}) {
        SCOPED_TRACE(db == upgraded.get() ? "upgraded" : "new");
        EXPECT_EQ(PatientsInListOrder(*db), expected);
        db->ExecuteImmediate(
            "UPDATE PACJENCI SET NAZWISKO = 'Źrebiec' WHERE NAZWISKO = 'Cyna' AND KLUCZ > 91000");
        QStringList moved = expected.mid(1);
        moved.insert(moved.size() - 1, "Źrebiec");
        EXPECT_EQ(PatientsInListOrder(*db), moved);
    }
}

// The trusted-profile password is stored sealed, a form longer than the password: a new database
// has the room for it, and one whose column was made for the password itself is widened with its
// stored value kept (and moved with it to the credentials no role reads).
TEST(FbSchemaUpgrade, TheTrustedProfilePasswordHasRoomForItsSealedForm) {
    const auto width = [](FbConnection& db, const char* table = "SYSTEMU_DANE") {
        return SelectOne(db, QStringLiteral(
                                 "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS "
                                 "F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = "
                                 "'%1' AND RF.RDB$FIELD_NAME = 'EPUAP_HASLO'")
                                 .arg(QLatin1String(table)))
            .toInt();
    };
    QTemporaryDir old;
    CopyMainScripts(old, [](int number) { return number < 910; });
    WriteScript(old, "905_older_epuap.sql",
                "ALTER TABLE SYSTEMU_DANE ADD EPUAP_HASLO VARCHAR(50);\n"
                "UPDATE SYSTEMU_DANE SET EPUAP_HASLO = 'aGFzxYJvIGtvbXVuaWthY3lqbmU=';\n");
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "epuap.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(old.path());
    ASSERT_EQ(width(*db), 50);
    applier.Apply(FbSchemaApplier::SchemaFolder("main"));
    EXPECT_EQ(width(*db, "SYSTEMU_POSWIADCZENIA"), 200);
    EXPECT_EQ(SelectOne(*db, "SELECT EPUAP_HASLO FROM SYSTEMU_POSWIADCZENIA").toString(),
              QStringLiteral("aGFzxYJvIGtvbXVuaWthY3lqbmU="));
    EXPECT_EQ(
        SelectOne(*db,
                  "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                  "'SYSTEMU_POSWIADCZENIA' AND RDB$FIELD_NAME IN ('EPUAP_CERT_WLASNY', 'EPUAP_CERT_EPUAP')")
            .toInt(),
        2);
}

// A database made before the service credentials left Firmy and Systemu_dane: the upgrade moves
// every stored value to the tables no role reads, takes the old columns away, and a plain user
// reads none of it; a new database has the same shape.
TEST(FbSchemaUpgrade, ServiceCredentialsAreMovedToTheirOwnTables) {
    const QString folder = FbSchemaApplier::SchemaFolder("main");
    QTemporaryDir older;
    CopyMainScripts(older, [](int number) { return number < 1880; });
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "poswiadczenia.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(older.path());
    const QByteArray cert("PEM\x00\xff", 5);
    const auto exec = [&db](const QString& sql, const QVariantList& params) {
        FbTransaction transaction(*db);
        FbStatement statement(*db, sql, &transaction);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(static_cast<int>(i), params.at(i));
        statement.Execute(&transaction);
        transaction.Commit();
    };
    exec("INSERT INTO Firmy (KLUCZ, NAZWA, P1_CERT_P1, P1_HASLO, P1_CERT_TLS, P1_HASLO_TLS, P1_TLS_NUMER) "
         "VALUES (?, 'Z kluczem', ?, ?, ?, ?, '5A0B1C')",
         {8801, cert, QStringLiteral("zapieczetowane"), QByteArray("TLS"), QStringLiteral("tls-haslo")});
    exec("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (?, 'Bez klucza')", {8802});
    exec("UPDATE SYSTEMU_DANE SET P1_CERT_P1 = ?, P1_HASLO = ?, EPUAP_CERT_WLASNY = ?, EPUAP_CERT_EPUAP = ?, "
         "EPUAP_HASLO = ?, JPK_CERT_JPK = ?, P1_TLS_NUMER = '77'",
         {QByteArray("P1 systemu"), QStringLiteral("haslo-p1"), QStringLiteral("wlasny"),
          QStringLiteral("platformy"), QStringLiteral("haslo-epuap"), QByteArray("JPK")});

    EXPECT_TRUE(applier.Apply(folder).contains("1880_credentials.sql"));
    EXPECT_EQ(SelectOne(*db,
                        "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME IN ('FIRMY', "
                        "'SYSTEMU_DANE') AND RDB$FIELD_NAME IN ('P1_CERT_P1', 'P1_HASLO', 'P1_CERT_TLS', "
                        "'P1_HASLO_TLS', 'EPUAP_CERT_WLASNY', 'EPUAP_CERT_EPUAP', 'EPUAP_HASLO', "
                        "'JPK_CERT_JPK')")
                  .toInt(),
              0);
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM FIRMY_POSWIADCZENIA").toInt(), 1);
    EXPECT_EQ(SelectOne(*db, "SELECT P1_CERT_P1 FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 8801").toByteArray(),
              cert);
    EXPECT_EQ(SelectOne(*db, "SELECT P1_HASLO FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 8801").toString(),
              "zapieczetowane");
    EXPECT_EQ(SelectOne(*db, "SELECT P1_CERT_TLS FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 8801").toByteArray(),
              QByteArray("TLS"));
    EXPECT_EQ(SelectOne(*db, "SELECT P1_HASLO_TLS FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 8801").toString(),
              "tls-haslo");
    EXPECT_EQ(SelectOne(*db, "SELECT P1_TLS_NUMER FROM Firmy WHERE KLUCZ = 8801").toString(), "5A0B1C");
    const struct {
        const char* column;
        QVariant value;
    } system[] = {
        {"P1_CERT_P1", QByteArray("P1 systemu")},        {"P1_HASLO", QStringLiteral("haslo-p1")},
        {"EPUAP_CERT_WLASNY", QStringLiteral("wlasny")}, {"EPUAP_CERT_EPUAP", QStringLiteral("platformy")},
        {"EPUAP_HASLO", QStringLiteral("haslo-epuap")},  {"JPK_CERT_JPK", QByteArray("JPK")},
    };
    for (const auto& c : system) {
        const QVariant stored = SelectOne(
            *db, QStringLiteral("SELECT %1 FROM SYSTEMU_POSWIADCZENIA").arg(QLatin1String(c.column)));
        if (c.value.typeId() == QMetaType::QByteArray)
            EXPECT_EQ(stored.toByteArray(), c.value.toByteArray()) << c.column;
        else
            EXPECT_EQ(stored.toString(), c.value.toString()) << c.column;
    }
    // No role holds anything on the two tables.
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME IN "
                             "('FIRMY_POSWIADCZENIA', 'SYSTEMU_POSWIADCZENIA') AND RDB$USER_TYPE <> 5 AND "
                             "RDB$USER_TYPE <> 2 AND RDB$USER <> 'SYSDBA'")
                  .toInt(),
              0);
    // A second upgrade has nothing left to run.
    EXPECT_TRUE(applier.Apply(folder).isEmpty());
    const std::unique_ptr<FbConnection> fresh = EmptyDatabase(files, "nowa.fdb");
    FbSchemaApplier(*fresh).Apply(folder);
    EXPECT_EQ(Objects(*fresh), Objects(*db));
}

// Entitlements an older database numbered twice within a stay and visit are numbered again in
// the upgrade, every one kept, and from then on a second line of one number is refused; the
// services' sending state answers a never-sent visit with one row of HISTORIAXML 0 on both.
TEST_F(FbSchemaTest, EntitlementLinesAreUniqueOnANewAndAnUpgradedDatabase) {
    const QString main = FbSchemaApplier::SchemaFolder("main");
    QTemporaryDir files;
    QTemporaryDir older;
    // A database made before the NFZ services script has none of the scripts after it either (later
    // ones grow its tables).
    CopyMainScripts(older, [](int number) { return number < 810; });
    const std::unique_ptr<FbConnection> upgraded = EmptyDatabase(files, "uprawnienia.fdb");
    FbSchemaApplier applier(*upgraded);
    applier.Apply(older.path());
    upgraded->ExecuteImmediate("INSERT INTO UPRAWNIENIA (KLUCZ, POBYT, WIZYTA, LP, DOK_UBEZP_POCZATEK) "
                               "SELECT 1, 70, 1, 1, '2026-03-02' FROM RDB$DATABASE UNION ALL "
                               "SELECT 2, 70, 1, 1, '2026-03-01' FROM RDB$DATABASE UNION ALL "
                               "SELECT 3, 70, 1, 2, '2026-03-03' FROM RDB$DATABASE UNION ALL "
                               "SELECT 4, 70, 2, 1, '2026-03-01' FROM RDB$DATABASE");
    const QStringList applied = applier.Apply(main);
    ASSERT_FALSE(applied.isEmpty());
    EXPECT_EQ(applied.first(), QStringLiteral("810_nfz_services.sql"));
    EXPECT_EQ(FirstColumn(*upgraded, "SELECT KLUCZ || ':' || LP FROM UPRAWNIENIA ORDER BY KLUCZ"),
              QStringList({"1:2", "2:1", "3:3", "4:1"}));

    for (FbConnection* db : {&Db(), upgraded.get()}) {
        SCOPED_TRACE(db == upgraded.get() ? "upgraded" : "new");
        db->ExecuteImmediate("INSERT INTO UPRAWNIENIA (KLUCZ, POBYT, WIZYTA, LP) VALUES (11, 71, 1, 1)");
        EXPECT_THROW(
            db->ExecuteImmediate("INSERT INTO UPRAWNIENIA (KLUCZ, POBYT, WIZYTA, LP) VALUES (12, 71, 1, 1)"),
            FbError);
        EXPECT_EQ(FirstColumn(*db, "SELECT HISTORIAXML || '/' || COALESCE(STATUS_NFZ, '-') FROM "
                                   "WYSYLKI_XML(9, 71, 3, 'A')"),
                  QStringList({"0/-"}));
    }
}

TEST(FbSchemaUpgrade, LedgerDocumentsMadeBeforeTheirFullShapeKeepTheirRowsExactAndTakeTheirKeys) {
    const QString folder = FbSchemaApplier::SchemaFolder("main");
    QTemporaryDir older;
    CopyMainScripts(older, [](int number) { return number < 1050; });
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "starsza.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(older.path());
    db->ExecuteImmediate(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, WINIEN, MA) VALUES (1, 2026, 5, 0.1, 0)");
    for (const char* line : {"INSERT INTO PozDokumentowKsiegowych (DOKUMENT, KLUCZE, WINIEN, MA) VALUES (1, "
                             "';000010;', 0.1, 0)",
                             "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, KLUCZE, WINIEN, MA) VALUES (1, "
                             "';000020;', 0, 0.1)"})
        db->ExecuteImmediate(line);
    db->ExecuteImmediate(
        "INSERT INTO DokumentyKasyBanku (DOKUMENT, TYPDOTYCZY, DOTYCZY) VALUES (1, 'K', 15)");

    const QStringList applied = applier.Apply(folder);
    EXPECT_TRUE(applied.contains("1050_ledger_documents.sql"));
    EXPECT_TRUE(applied.contains("1051_ledger_cash_transfers.sql"));
    // Every line has its own key, and the amounts are exact to four places.
    EXPECT_EQ(
        SelectOne(*db, "SELECT COUNT(DISTINCT KLUCZ) FROM PozDokumentowKsiegowych WHERE KLUCZ IS NOT NULL")
            .toInt(),
        2);
    EXPECT_EQ(SelectOne(*db, "SELECT CAST(SUM(WINIEN) - SUM(MA) AS VARCHAR(30)) FROM PozDokumentowKsiegowych")
                  .toString(),
              "0.0000");
    EXPECT_EQ(SelectOne(*db, "SELECT CAST(WINIEN AS VARCHAR(30)) FROM DokumentyKsiegowe WHERE KLUCZ = 1")
                  .toString(),
              "0.1000");
    // The cash entry is the document's first, and takes the entry's totals.
    EXPECT_EQ(SelectOne(*db, "SELECT LP FROM DokumentyKasyBanku WHERE DOKUMENT = 1").toInt(), 1);
    db->ExecuteImmediate(
        "UPDATE DokumentyKasyBanku SET WINIEN = 12.5, DATA_WYST = '2026-05-04' WHERE DOKUMENT = 1");
    db->ExecuteImmediate("INSERT INTO DokumentyKasyBanku (DOKUMENT, LP, KWOTA) VALUES (1, 2, 3)");
    db->ExecuteImmediate("INSERT INTO Przelewy (KLUCZ, KWOTA) VALUES (1, 100)");
    const std::unique_ptr<FbConnection> fresh = EmptyDatabase(files, "nowa.fdb");
    FbSchemaApplier(*fresh).Apply(folder);
    EXPECT_EQ(Objects(*fresh), Objects(*db));
}

// The AP-KOLCE log of a database made before it knew one row per patient and time: its rows are
// kept and get the audit columns and indexes, and two rows of one time stop the upgrade.
TEST_F(FbSchemaTest, TheApKolceLogOfAnOlderDatabaseGetsItsIndexes) {
    QTemporaryDir files;
    QTemporaryDir older;
    CopyMainScripts(older, [](int number) { return number < 1095; });
    const QString main = FbSchemaApplier::SchemaFolder("main");
    const auto starsza = [&](const QString& name, const QStringList& rows) {
        std::unique_ptr<FbConnection> db = EmptyDatabase(files, name);
        FbSchemaApplier(*db).Apply(older.path());
        EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'AP_KOLCE_PACJENT'")
                      .toInt(),
                  1);
        for (const QString& row : rows)
            db->ExecuteImmediate("INSERT INTO AP_KOLCE (PACJENT, DATA, ZLECENIE, RODZAJ) VALUES (" + row +
                                 ")");
        return db;
    };

    const std::unique_ptr<FbConnection> db =
        starsza("kolce.fdb", {"7, '2025-10-01 10:00:00', 70, 1", "7, '2025-10-01 10:00:01', 72, 3"});
    FbSchemaApplier(*db).Apply(main);
    EXPECT_EQ(SelectOne(*db,
                        "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'AP_KOLCE_PACJENT_DATA' "
                        "AND RDB$UNIQUE_FLAG = 1")
                  .toInt(),
              1);
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                             "('AP_KOLCE_PACJENT', 'AP_KOLCE_ZLECENIE')")
                  .toInt(),
              1);
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'AP_KOLCE' "
                             "AND RDB$FIELD_NAME IN ('UTWORZYL', 'ZMIENIAL', 'UTWORZONO', 'ZMIENIANO')")
                  .toInt(),
              4);
    EXPECT_EQ(SelectOne(*db, "SELECT LIST(ZLECENIE) FROM (SELECT ZLECENIE FROM AP_KOLCE ORDER BY ZLECENIE)")
                  .toString(),
              "70,72");

    const std::unique_ptr<FbConnection> podwojne =
        starsza("podwojne.fdb", {"7, '2025-10-01 10:00:00', 70, 1", "7, '2025-10-01 10:00:00', 71, 1"});
    EXPECT_THROW(FbSchemaApplier(*podwojne).Apply(main), FbError);
    EXPECT_EQ(SelectOne(*podwojne, "SELECT COUNT(*) FROM AP_KOLCE").toInt(), 2);
}

// Rows a database made before kept in the keyless expressions' table take keys from the
// expressions' sequence when the table gets its primary key; afterwards an identifier stands
// once in a year and entity, where no entity is NULL and 0 alike.
TEST(FbSchemaUpgrade, KeylessExpressionsTakeKeysAndAnIdentifierStandsOncePerYearAndEntity) {
    QTemporaryDir old;
    CopyMainScripts(old, [](int number) { return number < 1210; });
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "wyrazenia.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(old.path());
    db->ExecuteImmediate("INSERT INTO WYRAZENIA (TYPDOTYCZY, DOTYCZY) VALUES ('M', 1)");
    db->ExecuteImmediate("INSERT INTO WYRAZENIA (TYPDOTYCZY, DOTYCZY) VALUES (NULL, NULL)");
    applier.Apply(FbSchemaApplier::SchemaFolder("main"));
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(DISTINCT KLUCZ) FROM WYRAZENIA").toInt(), 2);

    const struct {
        int klucz;
        int rok;
        const char* podmiot;
        bool przyjety;
    } cases[] = {{100, 2026, "NULL", true},
                 {101, 2026, "0", false},
                 {102, 2027, "NULL", true},
                 {103, 2026, "5", true},
                 {104, 2026, "5", false}};
    for (const auto& c : cases) {
        const QString sql =
            QString("INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT) VALUES (%1, %2, "
                    "%3, 'PRZYCHODY')")
                .arg(c.klucz)
                .arg(c.rok)
                .arg(c.podmiot);
        if (c.przyjety)
            EXPECT_NO_THROW(db->ExecuteImmediate(sql)) << c.klucz;
        else
            EXPECT_THROW(db->ExecuteImmediate(sql), FbError) << c.klucz;
    }
}

// Contract versions an older database kept under a key of KLUCZ alone, or with no key at all:
// every row stays, a row without a version becomes version 1, one without a key takes one above
// the highest, a version standing twice moves above the contract's highest; the key then is
// (KLUCZ, WERSJA) and the firm's index leads with the start date after the firm.
TEST(FbSchemaUpgrade, StandingContractsKeepTheirRowsAndTakeTheKeyOfContractAndVersion) {
    QTemporaryDir old;
    CopyMainScripts(old, [](int number) { return number < 1511; });
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "umowy.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(old.path());
    for (const char* row : {"5, 1, 70, '2025-01-01'", "5, 1, 71, '2025-02-01'", "6, NULL, 72, '2025-03-01'",
                            "NULL, 2, 73, '2025-04-01'"})
        db->ExecuteImmediate(QString("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (") +
                             row + ")");
    db->ExecuteImmediate(
        "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (5, NULL, 'P', 'Pakiet')");
    applier.Apply(FbSchemaApplier::SchemaFolder("main"));

    EXPECT_EQ(SelectOne(*db, "SELECT LIST(KLUCZ || '.' || WERSJA || '.' || FIRMA, ' ') FROM (SELECT * FROM "
                             "UMOWYSTALE ORDER BY KLUCZ, WERSJA)")
                  .toString(),
              "5.1.70 5.2.71 6.1.72 7.2.73");
    EXPECT_EQ(SelectOne(*db, "SELECT WERSJA FROM PAKIETYUMOWY WHERE UMOWA = 5").toInt(), 1);
    EXPECT_EQ(SelectOne(*db, "SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM (SELECT S.RDB$FIELD_NAME FROM "
                             "RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                             "C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = 'UMOWYSTALE' AND "
                             "C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION) S")
                  .toString(),
              "KLUCZ,WERSJA");
    EXPECT_EQ(SelectOne(*db, "SELECT LIST(TRIM(RDB$FIELD_NAME)) FROM (SELECT RDB$FIELD_NAME FROM "
                             "RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = 'UMOWYSTALE_FIRMA' ORDER BY "
                             "RDB$FIELD_POSITION)")
                  .toString(),
              "FIRMA,DATA_POCZ");
    EXPECT_THROW(db->ExecuteImmediate("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA) VALUES (5, 2)"), FbError);
    EXPECT_NO_THROW(db->ExecuteImmediate("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA) VALUES (5, 3)"));
    EXPECT_NO_THROW(db->ExecuteImmediate(
        "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, NETTO) VALUES (5, 1, 1, 0.1)"));

    const std::unique_ptr<FbConnection> fresh = EmptyDatabase(files, "nowe.fdb");
    FbSchemaApplier(*fresh).Apply(FbSchemaApplier::SchemaFolder("main"));
    EXPECT_EQ(Objects(*fresh), Objects(*db));
}

namespace {

// What the grant rule leaves undecided in a database: a table or view it does not name (which gets
// no grant), a guard it names that the table lacks or holds inactive, a guarded table without a
// guard, and a sequence it does not name.
QStringList Undecided(FbConnection& db) {
    QStringList undecided;
    for (const QString& table : FirstColumn(
             db, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
                 "= 0 ORDER BY 1")) {
        const std::optional<FbGrantRule::Kind> kind = FbGrantRule::KindOf(table);
        if (!kind) {
            undecided << "tabela " + table;
            continue;
        }
        const QStringList guards = FbGrantRule::Guards(table);
        if (*kind == FbGrantRule::Kind::Guarded && guards.isEmpty())
            undecided << "bez straży " + table;
        for (const QString& guard : guards)
            if (FirstColumn(db, QString("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = '%1' AND "
                                        "RDB$RELATION_NAME = '%2' AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0")
                                    .arg(guard, table))
                    .isEmpty())
                undecided << "straż " + guard + " tabeli " + table;
    }
    for (const QString& sequence : FirstColumn(
             db, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, "
                 "0) = 0 ORDER BY 1"))
        if (!FbGrantRule::NamesSequence(sequence))
            undecided << "sekwencja " + sequence;
    return undecided;
}

QStringList Relations(FbConnection& db) {
    return FirstColumn(
        db, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
}

} // namespace

// Every table, view and sequence of a new database, main with the demo data and documents, has the
// kind the rule names it with, and every name of the rule is a table of one of them.
TEST(FbSchemaGrants, TheRuleNamesEveryTableAndSequenceOfANewDatabase) {
    FbTestDatabase main("main", true);
    FbTestDatabase documents("documents");
    EXPECT_EQ(Undecided(main.Connection()), QStringList());
    EXPECT_EQ(Undecided(documents.Connection()), QStringList());
    const QStringList made = Relations(main.Connection()) + Relations(documents.Connection());
    for (const QString& table : FbGrantRule::Tables())
        EXPECT_TRUE(made.contains(table)) << "the rule names no table of the schema: " << table.toStdString();
}

// A database made before the guarded tables were (every script up to the rights' ones) and then
// upgraded holds every table named as well, its guards too.
TEST(FbSchemaGrants, TheRuleNamesEveryTableOfAnUpgradedDatabase) {
    QTemporaryDir older;
    CopyMainScripts(older, [](int number) { return number < 1800; });
    QTemporaryDir files;
    const std::unique_ptr<FbConnection> db = EmptyDatabase(files, "starsza.fdb");
    FbSchemaApplier applier(*db);
    applier.Apply(older.path());
    ASSERT_TRUE(
        FirstColumn(*db, "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'WMAGAZYNIE_ILOSC'").isEmpty());
    EXPECT_FALSE(applier.Apply(FbSchemaApplier::SchemaFolder("main")).isEmpty());
    EXPECT_EQ(Undecided(*db), QStringList());
}

// A table no line of the rule names gets nothing, however its script made it: it is decided where it
// is made, never by being forgotten.
TEST(FbSchemaGrants, ATableTheRuleDoesNotNameGetsNoGrant) {
    // A table has one kind: one taken from the ordinary list for a guard or a protection leaves it.
    QStringList twice;
    QSet<QString> named;
    for (const QString& table : FbGrantRule::Tables()) {
        if (named.contains(table))
            twice << table;
        named.insert(table);
    }
    EXPECT_EQ(twice, QStringList());
    EXPECT_FALSE(FbGrantRule::KindOf("NOWA_TABELA"));
    EXPECT_TRUE(FbGrantRule::ForTable("NOWA_TABELA", {"A"}).isEmpty());
    EXPECT_EQ(FbGrantRule::KindOf("telefony"), FbGrantRule::Kind::Ordinary);
    EXPECT_EQ(FbGrantRule::KindOf("WMagazynie"), FbGrantRule::Kind::Guarded);
    // A guarded table is granted as an ordinary one: its trigger holds the rows.
    QStringList guarded;
    for (const FbGrantRule::Privilege& p : FbGrantRule::ForTable("WMAGAZYNIE", {"ILOSC"}))
        guarded << p.Grant();
    QStringList ordinary;
    for (const FbGrantRule::Privilege& p : FbGrantRule::ForTable("TELEFONY", {"ILOSC"}))
        ordinary << p.Grant().replace("TELEFONY", "WMAGAZYNIE");
    EXPECT_EQ(guarded, ordinary);
}

// The guards of approved documents, their lines, sent messages and closed months' stock documents
// compare every column but the few the programs still write on such a row; a column a later script adds is
// compared too once the guard is written again, which this test asks for.
TEST(FbSchemaGrants, TheGuardsOfApprovedRowsCompareEveryColumnButTheirMarkers) {
    FbTestDatabase database;
    FbConnection& db = database.Connection();
    const struct {
        const char* table;
        const char* guard;
        QStringList markers;
    } guards[] = {
        {"DOKUMENTYKSIEGOWE", "DOKUMENTYKSIEGOWE_ZATWIERDZONY", {"WYSLANO_XML", "DRUKOWAL", "PARAGON"}},
        {"POZDOKUMENTOWKSIEGOWYCH", "POZDOKKSIEG_ZATWIERDZONY", {"LPDEFINICJI"}},
        {"SPECYFIKACJAFAKTURY", "SPECFAKTURY_ZATWIERDZONA", {}},
        {"DOKUMENTYKASYBANKU", "KASYBANKU_ZATWIERDZONY", {}},
        {"KOMUNIKACJANFZ", "KOMUNIKACJANFZ_WYSLANY", {"NUMER_POTW_PRZES", "ID_SPRAW"}},
        {"OBROTYMAGAZYNU",
         "OBROTYMAGAZYNU_OKRES",
         {"OPIS", "FAKTURA", "UMOWA", "DATA_WYST", "FIRMA", "KOM_NFZ", "WERSJA_NFZ", "USUNIECIE_NFZ",
          "POTW_NFZ", "POPRAWNOSC_NFZ", "INWENT", "DANE"}},
        {"POZYCJAOBROTU",
         "POZYCJAOBROTU_OKRES",
         {"PARTIILOSC", "PARTIWARTOSC", "ZDJETO_ILOSCI", "ZDJETO_WARTOSCI", "JEST_ZERO", "MATERIAL"}},
    };
    for (const auto& g : guards) {
        SCOPED_TRACE(g.table);
        const QString source =
            SelectOne(db, QString("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = '%1'")
                              .arg(g.guard))
                .toString();
        QStringList uncompared;
        for (const QString& column :
             FirstColumn(db, QString("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                     "RDB$RELATION_NAME = '%1'")
                                 .arg(g.table)))
            if (!source.contains(QString("NEW.\"%1\" IS DISTINCT FROM").arg(column)) &&
                !(g.markers + QStringList{"ZMIENIAL", "ZMIENIANO"}).contains(column))
                uncompared << column;
        EXPECT_EQ(uncompared, QStringList());
    }
}
