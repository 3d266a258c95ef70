#include "framework/program/KvnProgram.h"
#include "framework/program/KvnProgramLog.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// A log file of `count` lines, as a long-running workstation leaves it.
void WriteLogFixture(const QString& fileName, int count) {
    QByteArray bytes;
    bytes.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        bytes += "old line\r\n";
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

qsizetype LineCount(const QString& fileName) {
    return TextToLines(LoadTextFromFile(fileName)).size();
}

class ProgramLog : public ::testing::Test {
protected:
    ProgramLog() : clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0, 1, 500))) {
        log = dir.filePath("roduroz.log");
        program.IniFile.WriteAsString("PROGRAM", "LOG", log);
    }

    QTemporaryDir dir;
    KvnClockScope clock;
    TKvnProgram program;
    QString log;
};

} // namespace

TEST_F(ProgramLog, LinesCarryTheTimeAndListsTheirFrame) {
    program.LogAppend("Poprawne otwarcie");
    program.LogAppend(QStringList({"a", "b"}));
    EXPECT_EQ(program.LogLines(),
              QStringList({"2026-01-15 10:00:01:500   Poprawne otwarcie", "2026-01-15 10:00:01:500",
                           "-----------------------", "", "a", "b", ""}));
    program.LogWrite();
    EXPECT_TRUE(program.LogLines().isEmpty());
    program.LogAppend("druga");
    program.LogWrite();
    EXPECT_EQ(LineCount(log), 8);
    program.LogClear();
    EXPECT_TRUE(program.LogLines().isEmpty());
}

TEST_F(ProgramLog, WithoutAFileNameTheBufferWaits) {
    program.IniFile.ClearAll();
    program.LogAppend("x");
    program.LogWrite();
    EXPECT_EQ(program.LogLines().size(), 1);
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(ProgramLog, ExactlyTheLimitIsKeptAndExtended) {
    WriteLogFixture(log, 100000);
    program.LogAppend("nowa");
    program.LogWrite();
    EXPECT_EQ(LineCount(log), 100001);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ProgramLog, OverTheLimitIsMovedAsideUnderTheDatedName) {
    WriteLogFixture(log, 100001);
    program.LogAppend("nowa");
    program.LogWrite();
    const QString dated = log + ".2601151001.log";
    ASSERT_TRUE(QFile::exists(dated));
    EXPECT_EQ(LineCount(dated), 100001);
    EXPECT_EQ(TextToLines(LoadTextFromFile(log)), QStringList({"2026-01-15 10:00:01:500   nowa"}));

    // A second move in the same second keeps the first one.
    WriteLogFixture(log, 100002);
    program.LogAppend("jeszcze");
    program.LogWrite();
    EXPECT_EQ(LineCount(dated), 100001);
    EXPECT_EQ(LineCount(log + ".2601151001_2.log"), 100002);
    EXPECT_EQ(LineCount(log), 1);
}

TEST_F(ProgramLog, AnUnreadableLogRaisesAndKeepsTheBuffer) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("roduroz.log"));
    program.LogAppend("zachowana");
    EXPECT_THROW(program.LogWrite(), EKvnError);
    EXPECT_EQ(program.LogLines().size(), 1);
    program.LogClear();
}

// The log names patients: it is the user's alone whatever the umask, also when an older run left
// it readable to others.
TEST_F(ProgramLog, TheLogIsReadableByItsOwnerOnly) {
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const mode_t umask = ::umask(022);
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left);
        QFile::remove(log);
        if (left)
            WriteLogFixture(log, 2);
        program.LogAppend("Kowalski Jan");
        program.LogWrite();
        EXPECT_EQ(QFile::permissions(log) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), own);
    }
    ::umask(umask);
}

// The start's write that does not wait for the disk: the old lines and the new ones under the
// log's own name, the user's alone, nothing else left beside it; the wait for the disk after
// keeps them, and a log to be moved aside is moved as the program's own write moves it.
TEST_F(ProgramLog, TheStartsWriteThatDoesNotWaitForTheDiskLeavesTheWholeLog) {
    const mode_t umask = ::umask(022);
    const QString start = "2026-01-15 10:00:01:500   Start programu " + QCoreApplication::applicationName();
    WriteLogFixture(log, 3);
    {
        KvnProgramLog run(program);
        run.Write(false);
        EXPECT_TRUE(program.LogLines().isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"roduroz.log"}));
        EXPECT_EQ(TextToLines(LoadTextFromFile(log)),
                  QStringList({"old line", "old line", "old line", start}));
        EXPECT_EQ(QFile::permissions(log) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        run.Sync();
        EXPECT_EQ(LineCount(log), 4);
    }
    // The end of the run, not written here.
    program.LogClear();
    ::umask(umask);

    WriteLogFixture(log, 100001);
    {
        KvnProgramLog run(program);
        run.Write(false);
        EXPECT_EQ(LineCount(log + ".2601151001.log"), 100001);
        EXPECT_EQ(TextToLines(LoadTextFromFile(log)), QStringList({start}));
    }
    program.LogClear();

    // A folder that is gone loses the write, not the run.
    program.IniFile.WriteAsString("PROGRAM", "LOG", dir.filePath("brak/roduroz.log"));
    {
        KvnProgramLog run(program);
        EXPECT_NO_THROW(run.Write(false));
        EXPECT_NO_THROW(run.Sync());
        EXPECT_FALSE(QFile::exists(dir.filePath("brak/roduroz.log")));
        EXPECT_TRUE(program.LogLines().isEmpty());
    }
    program.LogClear();
}

TEST(ProgramLogEnd, TheObjectWritesItsLogWhenItGoes) {
    QTemporaryDir dir;
    const QString log = dir.filePath("koniec.log");
    {
        TKvnProgram program;
        program.IniFile.WriteAsString("PROGRAM", "LOG", log);
        program.LogAppend("koniec pracy");
    }
    ASSERT_TRUE(QFile::exists(log));
    EXPECT_TRUE(LoadTextFromFile(log).contains("koniec pracy"));
}

TEST_F(ProgramLog, QtMessagesOfTheRunGoIntoTheLogWithTheirTimeAndLevel) {
    const QString name = QCoreApplication::applicationName();
    {
        KvnProgramLog run(program);
        qWarning("Brak drukarki domyślnej");
        qInfo().noquote() << "Połączono z serwerem";
        std::thread other([] { qWarning("Ostrzeżenie wątku komunikatów"); });
        other.join();
        // The other thread's line waits for the program's thread.
        QCoreApplication::sendPostedEvents();
    }
    qWarning("Po zakończeniu");
    const QString time = QStringLiteral("2026-01-15 10:00:01:500   ");
    EXPECT_EQ(
        program.LogLines(),
        QStringList({time + "Start programu " + name, time + "Ostrzeżenie: Brak drukarki domyślnej",
                     time + "Informacja: Połączono z serwerem",
                     time + "Ostrzeżenie: Ostrzeżenie wątku komunikatów", time + "Koniec programu " + name}));
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(ProgramLog, ACriticalMessageIsWrittenAtOnce) {
    KvnProgramLog run(program);
    qCritical("Utracono połączenie z bazą");
    ASSERT_TRUE(QFile::exists(log));
    EXPECT_TRUE(LoadTextFromFile(log).contains("   Błąd: Utracono połączenie z bazą"));
    EXPECT_TRUE(program.LogLines().isEmpty());
}

TEST(ProgramLogLine, TheLevelIsNamedAndPasswordsAreMasked) {
    qputenv("KVN_DB_PASSWORD", "Xy7!wejscie");
    const struct {
        QtMsgType type;
        const char* text;
        const char* line;
    } cases[] = {
        {QtDebugMsg, "Brak drukarki", "Diagnostyka: Brak drukarki"},
        {QtInfoMsg, "PASSWORD=tajne123 USER=SYSDBA", "Informacja: PASSWORD=**** USER=SYSDBA"},
        {QtWarningMsg, "https://ewus/ws?login=ala&pwd=sekret&tryb=1",
         "Ostrzeżenie: https://ewus/ws?login=ala&pwd=****&tryb=1"},
        {QtWarningMsg, "Hasło: Zażółć", "Ostrzeżenie: Hasło: ****"},
        {QtCriticalMsg, "haslo_uzytkownika = abc; dalej", "Błąd: haslo_uzytkownika = ****; dalej"},
        {QtFatalMsg, "łączenie z hasłem Xy7!wejscie", "Błąd krytyczny: łączenie z hasłem ****"},
        // Every key in any case, and texts that hold a key's letters but no value of one.
        {QtInfoMsg, "Passwd:abc PSW=d1 PwD = e2", "Informacja: Passwd:**** PSW=**** PwD = ****"},
        {QtInfoMsg, "HASŁO=Zx1, HASLO_2: y", "Informacja: HASŁO=****, HASLO_2: ****"},
        {QtInfoMsg, "Hasło nie pasuje", "Informacja: Hasło nie pasuje"},
        {QtInfoMsg, "pwd abc=1: x", "Informacja: pwd abc=1: x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvnProgramLog::Line(c.type, QString::fromUtf8(c.text)), QString::fromUtf8(c.line))
            << c.text;
    qunsetenv("KVN_DB_PASSWORD");
}
