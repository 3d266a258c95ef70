#include "tools/KvnCreateDb.h"

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbScriptSplitter.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestServer.h"
#include "testsupport/db/TestServerGuard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

Outcome RunTool(const QStringList& arguments, const KvnCreateDb::PasswordPrompt& prompt = {}) {
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.code = KvnCreateDb::Run(QStringList{"kvn-createdb"} + arguments, out, err, prompt);
    return outcome;
}

QVariant SelectOne(FbConnection& connection, const QString& sql) {
    FbStatement statement(connection, sql);
    statement.Execute();
    EXPECT_TRUE(statement.Fetch()) << sql.toStdString();
    return statement.HasRow() ? statement.Value(0) : QVariant();
}

std::unique_ptr<FbConnection> Attach(const QString& database, const QString& password = {}) {
    auto connection = std::make_unique<FbConnection>();
    FbConnectOptions options;
    options.database = database;
    options.user = "SYSDBA";
    options.password = password;
    connection->Open(options);
    return connection;
}

// Takes the password variable away for the scope, giving it back after.
class PasswordVariable {
public:
    explicit PasswordVariable(const QByteArray& value = {}) : m_saved(qgetenv("KVN_DB_PASSWORD")) {
        m_wasSet = qEnvironmentVariableIsSet("KVN_DB_PASSWORD");
        if (value.isNull())
            qunsetenv("KVN_DB_PASSWORD");
        else
            qputenv("KVN_DB_PASSWORD", value);
    }
    ~PasswordVariable() {
        if (m_wasSet)
            qputenv("KVN_DB_PASSWORD", m_saved);
        else
            qunsetenv("KVN_DB_PASSWORD");
    }

private:
    QByteArray m_saved;
    bool m_wasSet = false;
};

TEST(KvnCreateDb, CreatesTheDemoDatabaseAndUpgradesItWithNothingNew) {
    PasswordVariable none;
    QTemporaryDir folder;
    const QString path = folder.filePath("demo.fdb");
    const Outcome created = RunTool({"--demo", path});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains("Utworzono bazę danych")) << created.out.toStdString();
    {
        auto db = Attach(path);
        EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM Baza").toInt(), 1);
        // Made without waiting for the disk, the finished database waits for it again.
        EXPECT_EQ(SelectOne(*db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt(), 1);
        FbStatement admin(*db, "SELECT klucz, nazwisko, imie FROM osoby WHERE UPPER(nazwa) = :nazwa");
        admin.SetParam("nazwa", "ADMINISTRATOR");
        admin.Execute();
        ASSERT_TRUE(admin.Fetch());
        const int key = admin.Value(0).toInt();
        EXPECT_FALSE(admin.Fetch());
        FbStatement right(*db, "SELECT wartosc FROM Prawa_uzytkownikow\n"
                               "WHERE\n"
                               "  osoba = :osoba AND kto = 'O' AND rodzaj = 'P' AND\n"
                               "  zakladka = 'PROGRAMY' AND dotyczy = 0 AND prawo = :prawo");
        for (const char* program : {"ODDZIAL", "WROTNIA", "RIRIRIVOZEDU", "DORAVIZI"}) {
            right.SetParam("osoba", key);
            right.SetParam("prawo", program);
            right.Execute();
            ASSERT_TRUE(right.Fetch()) << program;
            EXPECT_EQ(right.Value(0).toString(), "T") << program;
            right.Close();
        }
        EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM Podmioty_finansowe").toInt(), 1);
        // The administrator writes, accepts and invoices the demo registers; a pharmacy register
        // carries no rights.
        EXPECT_EQ(SelectOne(*db,
                            "SELECT LIST(prawo || '=' || wartosc, ' ') FROM (SELECT prawo, wartosc FROM "
                            "Prawa_uzytkownikow WHERE osoba = 1 AND prawo IN ('REJESTR_4100', 'AKCEPT_4100', "
                            "'FAKTURY_4100') ORDER BY zakladka)")
                      .toString(),
                  "AKCEPT_4100=YES FAKTURY_4100=NEW REJESTR_4100=NEW");
        EXPECT_EQ(
            SelectOne(*db, "SELECT COUNT(*) FROM Prawa_uzytkownikow WHERE prawo LIKE '%\\_4109' ESCAPE '\\'")
                .toInt(),
            0);
        // The internal ward invoices in the commercial register, which offers the demo price list
        // and no fiscal printer; the advance register is one of advance invoices.
        EXPECT_TRUE(SelectOne(*db, "SELECT DANE FROM Zaklady WHERE KLUCZ = 103")
                        .toString()
                        .contains("RejestrFaktur=1590"));
        EXPECT_EQ(SelectOne(*db,
                            "SELECT LIST(KLUCZ || '=' || TRIM(PODRODZAJ), ' ') FROM (SELECT KLUCZ, PODRODZAJ "
                            "FROM DefinicjeDokKsiegowych WHERE KLUCZ IN (1590, 1591) ORDER BY KLUCZ)")
                      .toString(),
                  "1590=XXX 1591=ZAL");
        EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM Prawa_uzytkownikow WHERE osoba = 1 AND prawo IN "
                                 "('FAKTURY_1590', 'FAKTURY_1591')")
                      .toInt(),
                  2);
        EXPECT_EQ(SelectOne(*db, "SELECT ROK FROM System WHERE BIEZACY = 'T'").toInt(),
                  QDate::currentDate().year());
        // As an older database had it: the audit trail open to everyone.
        db->ExecuteImmediate("GRANT ALL ON Slad TO PUBLIC");
    }

    const Outcome upgraded = RunTool({"--upgrade", path});
    EXPECT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains("jest aktualna")) << upgraded.out.toStdString();
    EXPECT_EQ(SelectOne(*Attach(path), "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES "
                                       "WHERE RDB$USER = 'PUBLIC' AND RDB$RELATION_NAME = 'SLAD'")
                  .toInt(),
              0);
    const Outcome checked = RunTool({"--check", "--demo", path});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains("jest kompletna")) << checked.out.toStdString();

    const Outcome again = RunTool({path});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("Plik bazy danych już istnieje")) << again.err.toStdString();
}

TEST(KvnCreateDb, MakesTheInstallationKeyFileOnceReadableByItsOwnerOnly) {
    PasswordVariable none;
    QTemporaryDir folder;
    const QString path = folder.filePath("klucz.fdb");
    const QString key = folder.filePath("kvn.key");
    const Outcome created = RunTool({"--key-file", key, path});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    QFile file(key);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll().trimmed();
    file.close();
    EXPECT_EQ(QByteArray::fromHex(first).size(), 32);
    EXPECT_EQ(first.size(), 64);
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner |
                                     QFileDevice::WriteOwner),
              QFileDevice::Permissions())
        << "no one but the owner";

    const Outcome upgraded = RunTool({"--upgrade", "--key-file", key, path});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains("pozostaje bez zmian")) << upgraded.out.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), first);
}

TEST(KvnCreateDb, UpgradeAppliesOnlyTheNewScripts) {
    PasswordVariable none;
    QTemporaryDir scripts;
    QDir(scripts.path()).mkpath("main");
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(scripts.filePath("main/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    QTemporaryDir folder;
    const QString path = folder.filePath("baza.fdb");
    write("001_a.sql", "CREATE TABLE A (X INTEGER);\n");
    ASSERT_EQ(RunTool({"--schema-dir", scripts.path(), path}).code, 0);
    write("002_b.sql", "CREATE TABLE B (Y INTEGER);\nINSERT INTO B VALUES (2);\n");
    const Outcome upgraded = RunTool({"--schema-dir", scripts.path(), "--upgrade", path});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains("(skrypty: 002_b.sql)")) << upgraded.out.toStdString();
    auto db = Attach(path);
    EXPECT_EQ(SelectOne(*db, "SELECT Y FROM B").toInt(), 2);
}

TEST(KvnCreateDb, AFailedCreationLeavesNoDatabase) {
    PasswordVariable none;
    QTemporaryDir scripts;
    QDir(scripts.path()).mkpath("main");
    QFile file(scripts.filePath("main/001_zly.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CREATE TABLE A (X INTEGER);\nCREATE TABLE A (X INTEGER);\n");
    file.close();
    QTemporaryDir folder;
    const QString path = folder.filePath("zla.fdb");
    const Outcome outcome = RunTool({"--schema-dir", scripts.path(), path});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(outcome.err.startsWith("Skrypt 001_zly.sql, wiersz 2:")) << outcome.err.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(KvnCreateDb, RefusesWrongArgumentsAndAMissingServerPassword) {
    PasswordVariable none;
    EXPECT_EQ(RunTool({}).code, 2);
    EXPECT_EQ(RunTool({"a.fdb", "b.fdb"}).code, 2);
    EXPECT_EQ(RunTool({"--demo", "--upgrade", "a.fdb"}).code, 2);
    EXPECT_EQ(RunTool({"--demo", "--documents", "a.fdb"}).code, 2);
    EXPECT_EQ(RunTool({"--page-size", "1000", "a.fdb"}).code, 2);
    EXPECT_EQ(RunTool({"--nieznana", "a.fdb"}).code, 2);
    EXPECT_EQ(RunTool({"--help"}).code, 0);

    bool asked = false;
    const Outcome outcome =
        RunTool({"127.0.0.1:/tmp/kvn-nie-powstanie.fdb"}, [&]() -> std::optional<QString> {
            asked = true;
            return std::nullopt;
        });
    EXPECT_TRUE(asked);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(outcome.err.contains("KVN_DB_PASSWORD")) << outcome.err.toStdString();
}

TEST(KvnCreateDb, TheInstalledToolCarriesItsScripts) {
    const QString binaries = qEnvironmentVariable("KVN_BINARY_DIR");
    if (binaries.isEmpty())
        GTEST_SKIP() << "KVN_BINARY_DIR not set (run through ctest)";
    // A copy of the binary away from the source tree: the scripts travel inside it.
    QTemporaryDir folder;
    const QString tool = folder.filePath("kvn-createdb");
    ASSERT_TRUE(QFile::copy(binaries + "/tools/kvn-createdb", tool));
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    QProcess process;
    process.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("KVN_DB_PASSWORD");
    process.setProcessEnvironment(environment);
    process.start(tool, {"--documents", folder.filePath("dokumenty.fdb")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    auto db = Attach(folder.filePath("dokumenty.fdb"));
    EXPECT_EQ(SelectOne(*db, "SELECT WERSJA FROM Baza").toInt(), 15);
}

// A schema of a few scripts with many statements each, and demo data, so that a kill lands
// between statements as well as between scripts.
void WriteSmallSchema(const QTemporaryDir& scripts) {
    QDir(scripts.path()).mkpath("main");
    QDir(scripts.path()).mkpath("demo/main");
    const auto write = [&](const QString& name, const QString& text) {
        QFile file(scripts.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    for (const int script : {1, 2, 3}) {
        QString text;
        for (int table = 0; table < 25; ++table)
            text += QString("CREATE TABLE T%1_%2 (X INTEGER);\n").arg(script).arg(table);
        text += QString("CREATE SEQUENCE G%1;\n").arg(script);
        write(QString("main/00%1_t.sql").arg(script), text);
    }
    QString demo;
    for (int row = 0; row < 25; ++row)
        demo += QString("INSERT INTO T3_24 (X) VALUES (%1);\n").arg(row);
    write("demo/main/001_demo.sql", demo);
}

QString ToolPath() {
    return qEnvironmentVariable("KVN_BINARY_DIR") + "/tools/kvn-createdb";
}

// Runs the tool as a child and kills it (SIGKILL unless told) once it reports the given line;
// how it ended.
QProcess::ExitStatus KillAfter(const QStringList& arguments, const QString& line, int signal = SIGKILL) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ToolPath(), arguments);
    EXPECT_TRUE(process.waitForStarted());
    QByteArray seen;
    while (!seen.contains(line.toUtf8()) && process.state() == QProcess::Running) {
        process.waitForReadyRead(60000);
        seen += process.readAllStandardOutput();
    }
    if (process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(process.processId()), signal);
    process.waitForFinished(60000);
    return process.exitStatus();
}

int DemoRows(const QString& database, const QString& password = {}) {
    auto db = Attach(database, password);
    return SelectOne(*db, "SELECT COUNT(*) FROM T3_24").toInt();
}

class KvnCreateDbKilled : public ::testing::TestWithParam<const char*> {};

TEST_P(KvnCreateDbKilled, LeavesNoDatabaseOrAWholeOneAndASecondRunSucceeds) {
    if (qEnvironmentVariableIsEmpty("KVN_BINARY_DIR"))
        GTEST_SKIP() << "KVN_BINARY_DIR not set (run through ctest)";
    PasswordVariable none;
    QTemporaryDir scripts;
    WriteSmallSchema(scripts);
    QTemporaryDir folder;
    const QString path = folder.filePath("demo.fdb");
    const QStringList arguments{"--schema-dir", scripts.path(), "--demo", path};
    KillAfter(arguments, QString("Zastosowano skrypt ") + GetParam());

    if (QFile::exists(path)) {
        EXPECT_EQ(RunTool({"--schema-dir", scripts.path(), "--check", "--demo", path}).code, 0);
    } else {
        const Outcome again = RunTool(arguments);
        ASSERT_EQ(again.code, 0) << again.err.toStdString();
        // The second run cleared what the killed one left beside the target.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"demo.fdb"}));
    }
    EXPECT_EQ(DemoRows(path), 25);
}

INSTANTIATE_TEST_SUITE_P(AtEachScript, KvnCreateDbKilled,
                         ::testing::Values("001_t.sql", "002_t.sql", "003_t.sql", "demo/001_demo.sql"));

// The database client's own handler of SIGTERM only closes the attachments and lets the process
// run on; the tool still ends by the signal, as the system's stop wants, and leaves what a kill
// leaves.
TEST(KvnCreateDb, SigtermEndsTheToolByTheSignal) {
    if (qEnvironmentVariableIsEmpty("KVN_BINARY_DIR"))
        GTEST_SKIP() << "KVN_BINARY_DIR not set (run through ctest)";
    PasswordVariable none;
    QTemporaryDir scripts;
    WriteSmallSchema(scripts);
    QTemporaryDir folder;
    const QString path = folder.filePath("demo.fdb");
    const QStringList arguments{"--schema-dir", scripts.path(), "--demo", path};
    EXPECT_EQ(KillAfter(arguments, QString("Zastosowano skrypt 002_t.sql"), SIGTERM), QProcess::CrashExit);
    EXPECT_FALSE(QFile::exists(path)) << "the tool made the whole database before the signal";
    const Outcome again = RunTool(arguments);
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(DemoRows(path), 25);
}

TEST(KvnCreateDb, CheckFindsAHalfMadeDatabaseIncomplete) {
    PasswordVariable none;
    QTemporaryDir folder;
    const QString path = folder.filePath("pol.fdb");
    {
        // What an interrupted run of an older version left: a database with a part of the schema.
        FbConnection connection;
        FbConnectOptions options;
        options.database = path;
        options.user = "SYSDBA";
        connection.Create(options);
        FbSchemaApplier(connection).RunScript("001_session.sql", "CREATE SEQUENCE GET_UNIQUE_KEY_GEN;");
    }
    const Outcome half = RunTool({"--check", "--demo", path});
    EXPECT_EQ(half.code, 3);
    EXPECT_TRUE(half.out.contains("jest niekompletna (brak: 001_session.sql")) << half.out.toStdString();
    EXPECT_TRUE(half.out.contains("demo/001_session.sql")) << half.out.toStdString();
    EXPECT_EQ(RunTool({"--check", folder.filePath("brak.fdb")}).code, 1);
    EXPECT_EQ(RunTool({"--check", "--upgrade", path}).code, 2);
}

TEST(KvnCreateDb, UpgradeFinishesADatabaseAnOlderToolLeftHalfMadeAndThenFindsItCurrent) {
    PasswordVariable none;
    QTemporaryDir folder;
    const QString path = folder.filePath("stara.fdb");
    {
        // The older tool committed the first script's statements one by one and kept no progress.
        QFile file(FbSchemaApplier::SchemaFolder("main") + "/001_session.sql");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<FbScriptStatement> statements =
            FbScriptSplitter::Split(QString::fromUtf8(file.readAll()));
        FbConnection connection;
        FbConnectOptions options;
        options.database = path;
        options.user = "SYSDBA";
        options.forcedWrites = false;
        connection.Create(options);
        for (qsizetype i = 0; i < statements.size() / 2; ++i) {
            FbTransaction transaction(connection);
            connection.ExecuteImmediate(statements.at(i).sql, &transaction);
            transaction.Commit();
        }
    }
    EXPECT_EQ(RunTool({"--check", path}).code, 3);
    const Outcome upgraded = RunTool({"--upgrade", path});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains("001_session.sql")) << upgraded.out.toStdString();
    EXPECT_EQ(RunTool({"--check", path}).code, 0);
    const Outcome again = RunTool({"--upgrade", path});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("jest aktualna")) << again.out.toStdString();
    EXPECT_FALSE(again.out.contains("Zastosowano skrypt")) << again.out.toStdString();
    auto db = Attach(path);
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM Baza").toInt(), 1);
}

TEST(KvnCreateDb, UpgradeFinishesAServerDatabaseWhoseCreationWasKilled) {
    if (qEnvironmentVariableIsEmpty("KVN_BINARY_DIR"))
        GTEST_SKIP() << "KVN_BINARY_DIR not set (run through ctest)";
    KVN_TEST_SERVER_OR_SKIP(server);
    PasswordVariable password(server->password.toUtf8());
    QTemporaryDir scripts;
    WriteSmallSchema(scripts);
    const QString database =
        server->host + ":" +
        QDir(server->folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb");
    KillAfter({"--schema-dir", scripts.path(), "--demo", database}, "Zastosowano skrypt 001_t.sql");

    const Outcome check = RunTool({"--schema-dir", scripts.path(), "--check", database});
    // Incomplete unless the run outpaced the kill.
    EXPECT_TRUE(check.code == 3 || check.code == 0) << check.out.toStdString() << check.err.toStdString();
    const Outcome upgraded = RunTool({"--schema-dir", scripts.path(), "--upgrade", database});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_EQ(RunTool({"--schema-dir", scripts.path(), "--check", database}).code, 0);
    EXPECT_EQ(DemoRows(database, server->password), 25);
    Attach(database, server->password)->Drop();
}

TEST(KvnCreateDb, CreatesADatabaseOnTheServer) {
    KVN_TEST_SERVER_OR_SKIP(server);
    PasswordVariable password(server->password.toUtf8());
    const QString database =
        server->host + ":" +
        QDir(server->folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb");
    const Outcome outcome = RunTool({"--demo", database});
    ASSERT_EQ(outcome.code, 0) << outcome.err.toStdString();
    auto db = Attach(database, server->password);
    EXPECT_EQ(SelectOne(*db, "SELECT COUNT(*) FROM Osoby WHERE NAZWA = 'ADMINISTRATOR'").toInt(), 1);
    db->Drop();
}

} // namespace
