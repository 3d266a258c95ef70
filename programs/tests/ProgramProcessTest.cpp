#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "programs/tests/BazaDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

QString BinaryDir() {
    return qEnvironmentVariable("KVN_BINARY_DIR");
}

struct ProcessRun {
    int exitCode = -1;
    QString output;
};

ProcessRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("KVN_DB_PASSWORD"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.output = QStringLiteral("nie zakończył się");
        return run;
    }
    run.output = QString::fromUtf8(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The settings file system.ini of the folder with the text given; its path, empty when it could
// not be written.
QString WriteSettings(const QTemporaryDir& folder, const QString& text) {
    QFile file(folder.filePath(QStringLiteral("system.ini")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return {};
    return file.fileName();
}

class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (BinaryDir().isEmpty())
            GTEST_SKIP() << "KVN_BINARY_DIR is not set";
    }
};

// Every program starts offscreen against a demo database made by the tool, logs in as the demo
// administrator from its settings file, logs out and ends cleanly, leaving the login and the
// logout in the audit trail and no session behind.
TEST_F(ProgramProcessTest, EveryProgramLogsInAndOutOfADemoDatabase) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = folder.filePath(QStringLiteral("demo.fdb"));
    const ProcessRun created =
        RunProgram(BinaryDir() + QStringLiteral("/tools/kvn-createdb"), {QStringLiteral("--demo"), base});
    ASSERT_EQ(created.exitCode, 0) << created.output.toStdString();
    const QString settings = WriteSettings(
        folder, QStringLiteral("[DEMO]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=ADMINISTRATOR\n").arg(base));
    ASSERT_FALSE(settings.isEmpty());

    struct Case {
        const char* binary;
        const char* id;
    };
    for (const Case& c : {Case{"Roduroz", "ODDZIAL"}, Case{"Wrotnia", "WROTNIA"},
                          Case{"Riririvozedu", "RIRIRIVOZEDU"}, Case{"Doravizi", "DORAVIZI"}}) {
        SCOPED_TRACE(c.binary);
        const ProcessRun run =
            RunProgram(BinaryDir() + QStringLiteral("/programs/") + QString::fromLatin1(c.binary),
                       {settings, QStringLiteral("--test-logowania")});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

        FbConnection connection;
        FbConnectOptions options;
        options.database = base;
        options.user = QStringLiteral("SYSDBA");
        connection.Open(options);
        FbStatement trail(connection, QStringLiteral("SELECT TYP, KOD FROM Slad WHERE OSOBYKLUCZ = 1 AND "
                                                     "PROGRAMUID = :p ORDER BY CZAS"));
        trail.SetParam(0, QString::fromLatin1(c.id));
        trail.Execute();
        QStringList rows;
        while (trail.Fetch())
            rows << trail.Value(0).toString().trimmed() + trail.Value(1).toString().trimmed();
        trail.Close();
        EXPECT_EQ(rows, (QStringList{QStringLiteral("OP"), QStringLiteral("ZP")}));
        FbStatement sessions(connection, QStringLiteral("SELECT COUNT(*) FROM Pracujacy"));
        sessions.Execute();
        ASSERT_TRUE(sessions.Fetch());
        EXPECT_EQ(sessions.Value(0).toInt(), 0);
        sessions.Close();
    }
}

// The nurse station as the demo nurse starts it: her one ward is chosen while the login ends and
// its windows dock, and the program ends cleanly after.
TEST_F(ProgramProcessTest, TheDemoNurseLogsIntoTheNurseStationWithHerWard) {
    BazaDemo demo;
    demo.Utworz();
    ASSERT_TRUE(demo.created) << demo.output.toStdString();
    const QString settings = WriteSettings(
        *demo.folder,
        QStringLiteral("[DEMO]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=BKACZMAREK\n").arg(demo.base));
    const ProcessRun run = RunProgram(BinaryDir() + QStringLiteral("/programs/Riririvozedu"),
                                      {settings, QStringLiteral("--test-logowania")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("Brak"))) << run.output.toStdString();
    EXPECT_EQ(demo.Wartosc(QStringLiteral("SELECT COUNT(*) FROM Slad WHERE OSOBYKLUCZ = 103 AND PROGRAMUID = "
                                          "'RIRIRIVOZEDU' AND TYP = 'O'"))
                  .toInt(),
              1)
        << "the nurse logged in";
}

TEST_F(ProgramProcessTest, ALoginThatFailsEndsTheCheckWithCodeTwo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settings =
        WriteSettings(folder, QStringLiteral("[DEMO]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=ADMINISTRATOR\n")
                                  .arg(folder.filePath(QStringLiteral("brak.fdb"))));
    ASSERT_FALSE(settings.isEmpty());
    const ProcessRun run = RunProgram(BinaryDir() + QStringLiteral("/programs/Roduroz"),
                                      {settings, QStringLiteral("--test-logowania")});
    EXPECT_EQ(run.exitCode, 2) << run.output.toStdString();
}

// The settings file names the run's log: the program writes its start and its end there, each
// line with its time.
TEST_F(ProgramProcessTest, TheRunIsWrittenToTheLogTheSettingsName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString log = folder.filePath(QStringLiteral("dziennik/kvn.log"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(log).absolutePath()));
    const QString settings = WriteSettings(
        folder, QStringLiteral("[PROGRAM]\nLOG=%1\n[DEMO]\nSERVER NAME=%2\n[OSOBA]\nUSERNAME=ADMINISTRATOR\n")
                    .arg(log, folder.filePath(QStringLiteral("brak.fdb"))));
    ASSERT_FALSE(settings.isEmpty());
    const ProcessRun run = RunProgram(BinaryDir() + QStringLiteral("/programs/Roduroz"),
                                      {settings, QStringLiteral("--test-logowania")});
    EXPECT_EQ(run.exitCode, 2) << run.output.toStdString();
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << log.toStdString();
    const QStringList lines =
        QString::fromUtf8(written.readAll()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}:\\d{3}   "));
    for (const QString& line : lines)
        EXPECT_TRUE(time.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("Start programu Roduroz")))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Koniec programu Roduroz")))
        << lines.last().toStdString();
}

// The log is on the disk from the start on: the session's login and logout are there as they
// happen, and a run that a fatal signal ends leaves the signal as its last line after them.
TEST_F(ProgramProcessTest, TheLogKeepsTheSessionAndTheSignalThatEndedTheRun) {
    BazaDemo demo;
    demo.Utworz();
    ASSERT_TRUE(demo.created) << demo.output.toStdString();
    const QString log = demo.folder->filePath(QStringLiteral("kvn.log"));
    const QString settings = WriteSettings(
        *demo.folder,
        QStringLiteral("[DEMO]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=ADMINISTRATOR\n[PROGRAM]\nLOG=%2\n")
            .arg(demo.base, log));
    ASSERT_FALSE(settings.isEmpty());
    const auto lines = [&log] {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList read = QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
        // What follows the time, without the libraries' messages.
        QStringList own;
        for (const QString& line : std::as_const(read))
            if (const QString text = line.mid(26); !text.startsWith(QStringLiteral("Ostrzeżenie: ")) &&
                                                   !text.startsWith(QStringLiteral("Informacja: ")) &&
                                                   !text.startsWith(QStringLiteral("Diagnostyka: ")))
                own << text;
        return own;
    };

    const ProcessRun run = RunProgram(BinaryDir() + QStringLiteral("/programs/Wrotnia"),
                                      {settings, QStringLiteral("--test-logowania")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Start programu Wrotnia"),
                                    QStringLiteral("Zalogowanie użytkownika ADMINISTRATOR"),
                                    QStringLiteral("Wylogowanie użytkownika ADMINISTRATOR"),
                                    QStringLiteral("Koniec programu Wrotnia")}));

    // Without the check the program waits in its login dialog: the start is on the disk already.
    QFile::remove(log);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(BinaryDir() + QStringLiteral("/programs/Roduroz"), {settings});
    ASSERT_TRUE(process.waitForStarted());
    for (int i = 0; i < 600 && lines().isEmpty() && process.state() == QProcess::Running; ++i)
        process.waitForFinished(100);
    ASSERT_FALSE(lines().isEmpty()) << process.readAll().toStdString();
    EXPECT_EQ(lines().first(), QStringLiteral("Start programu Roduroz"));
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGSEGV), 0);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    const QStringList after = lines();
    ASSERT_GE(after.size(), 2);
    EXPECT_EQ(after.first(), QStringLiteral("Start programu Roduroz"));
    EXPECT_EQ(after.last(), QStringLiteral("Błąd krytyczny: sygnał 11 (SIGSEGV), program przerwany"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}:\\d{3}   "));
    for (const QString& line :
         QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(time.match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(QFile::permissions(log) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

// The private folder of patients' files lies in the working folder of the settings file: at the
// start the folder a crashed run left there goes, at the end the program's own one.
TEST_F(ProgramProcessTest, TheProgramEmptiesItsPrivateFolderAtTheStartAndTheEnd) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString work = folder.filePath(QStringLiteral("praca"));
    // No process has this number: the run that made the folder is over.
    const QString left = QDir(work).filePath(QStringLiteral("kvn-przegladarka-999999999-AbCdEf"));
    ASSERT_TRUE(QDir().mkpath(left));
    QFile leftFile(QDir(left).filePath(QStringLiteral("wydruk_dokument.pdf")));
    ASSERT_TRUE(leftFile.open(QIODevice::WriteOnly));
    leftFile.write("%PDF-1.7");
    leftFile.close();
    const QString settings = WriteSettings(
        folder, QStringLiteral(
                    "[PROGRAM]\nKatalogRoboczy=%1\n[DEMO]\nSERVER NAME=%2\n[OSOBA]\nUSERNAME=ADMINISTRATOR\n")
                    .arg(work, folder.filePath(QStringLiteral("brak.fdb"))));
    ASSERT_FALSE(settings.isEmpty());
    const ProcessRun run = RunProgram(BinaryDir() + QStringLiteral("/programs/Roduroz"),
                                      {settings, QStringLiteral("--test-logowania")});
    EXPECT_EQ(run.exitCode, 2) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(QDir(work).entryList({QStringLiteral("kvn-przegladarka-*")}, QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList());
}

// A lost database connection raised inside an event ends the program at once with code 1 after
// the four-line message; any other error is shown and the work goes on.
TEST_F(ProgramProcessTest, LostConnectionEndsTheProgramWithCodeOne) {
    const QString probe = BinaryDir() + QStringLiteral("/programs/kvn-network-loss-probe");
    const ProcessRun lost = RunProgram(probe, {QStringLiteral("lost")});
    EXPECT_EQ(lost.exitCode, 1) << lost.output.toStdString();
    EXPECT_TRUE(lost.output.contains(
        QStringLiteral("Wystąpił problem z połączeniem z serwerem :\nPołączenie przerwane\n\n"
                       "Niestety, program trzeba zamknąć")))
        << lost.output.toStdString();
    EXPECT_FALSE(lost.output.contains(QStringLiteral("koniec pracy")));

    const ProcessRun plain = RunProgram(probe, {QStringLiteral("plain")});
    EXPECT_EQ(plain.exitCode, 0) << plain.output.toStdString();
    EXPECT_TRUE(plain.output.contains(QStringLiteral("Zwykły błąd")));
    EXPECT_TRUE(plain.output.contains(QStringLiteral("koniec pracy")));

    // The background service (program "SYSTEM") is not ended by it.
    const ProcessRun service = RunProgram(probe, {QStringLiteral("lost"), QStringLiteral("SYSTEM")});
    EXPECT_EQ(service.exitCode, 0) << service.output.toStdString();
}

} // namespace

// What a program needs only for signing, secrets, spreadsheets or printing is opened at its first
// use: the loader brings none of it in before the login dialog, since binding its symbols at every
// start is most of what a start costs. The loader's own list of what it brings in is read (it runs
// nothing of the program then).
TEST_F(ProgramProcessTest, NoProgramLoadsTheLibrariesOfLaterWorkAtItsStart) {
    for (const char* binary : {"Roduroz", "Wrotnia", "Riririvozedu", "Doravizi"}) {
        SCOPED_TRACE(binary);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(BinaryDir() + QStringLiteral("/programs/") + QString::fromLatin1(binary), {});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString loaded = QString::fromUtf8(process.readAllStandardOutput());
        ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so"))) << loaded.toStdString();
        // libcrypto and libxslt still come with the signing service (xmlsec1 and libp11 link them),
        // which the programs link directly until it sits in a part of its own.
        for (const char* later :
             {"libssl.so", "libxlsxwriter.so", "libzip.so", "libzint.so", "libQt6PrintSupport.so"})
            EXPECT_FALSE(loaded.contains(QString::fromLatin1(later))) << later;
    }
}
