#include "platform/firebird/FbConnection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

// In a process of its own: SIGINT ignored, as a job started in the background has it; a database
// of the embedded engine made (the client library takes both signals then), kept attached or
// closed again; SIGINT must still be ignored, and SIGTERM must end the process. A process that
// lives on past the signal ends with status 0 after a while, which the test refuses.
void AttachIdleAndTerminate(const QString& path, bool stayAttached) {
    ::signal(SIGINT, SIG_IGN);
    FbConnection connection;
    FbConnectOptions options;
    options.database = path;
    options.user = QStringLiteral("SYSDBA");
    connection.Create(options, 4096);
    if (!stayAttached)
        connection.Close();
    struct sigaction interrupt {};
    ::sigaction(SIGINT, nullptr, &interrupt);
    if (interrupt.sa_handler != SIG_IGN)
        std::_Exit(3);
    ::kill(::getpid(), SIGINT);
    ::kill(::getpid(), SIGTERM);
    for (int i = 0; i < 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::_Exit(0);
}

} // namespace

TEST(FbEndSignalTest, AProcessAttachedOrIdleAfterItsWorkEndsOnSigterm) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        bool stayAttached;
    } cases[] = {{"attached", true}, {"idle after closing", false}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("sygnal.fdb"));
        EXPECT_EXIT(AttachIdleAndTerminate(path, c.stayAttached), ::testing::KilledBySignal(SIGTERM), "")
            << c.name;
    }
}
