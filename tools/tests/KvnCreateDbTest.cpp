#include "tools/KvnCreateDb.h"

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestServer.h"
#include "testsupport/db/TestServerGuard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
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
        EXPECT_EQ(SelectOne(*db, "SELECT ROK FROM System WHERE BIEZACY = 'T'").toInt(),
                  QDate::currentDate().year());
    }

    const Outcome upgraded = RunTool({"--upgrade", path});
    EXPECT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains("jest aktualna")) << upgraded.out.toStdString();

    const Outcome again = RunTool({path});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("Plik bazy danych już istnieje")) << again.err.toStdString();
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
