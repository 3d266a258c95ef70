#include "platform/firebird/FbClient.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnPartLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The embedded engine keeps its lock files in FIREBIRD_LOCK, by default /tmp/firebird. That
// folder is made by whoever used the engine first (often root) with no access for others, and
// the engine then refuses every local database. A user who cannot write there gets a folder of
// his own; the database files stay safe because the engine locks each file it opens.
void SettleLockFolder() {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QByteArray standard = "/tmp/firebird";
    if (!QFileInfo::exists(QString::fromLocal8Bit(standard)) ||
        ::access(standard.constData(), W_OK | X_OK) == 0)
        return;
    const QString own = QDir::tempPath() + QStringLiteral("/firebird-%1").arg(::getuid());
    QDir().mkpath(own);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
}

// How long the library may take to close the attachments when the process is told to end.
constexpr unsigned kShutdownMilliseconds = 10000;
constexpr std::array<int, 2> kEndSignals = {SIGINT, SIGTERM};

// The dispositions before the library was loaded, in the order of kEndSignals.
std::array<struct sigaction, kEndSignals.size()> g_before{};
int g_signalPipe[2] = {-1, -1};
int (*g_shutdown)(unsigned int, const int) = nullptr;

void RememberEndSignals() {
    for (size_t i = 0; i < kEndSignals.size(); ++i)
        ::sigaction(kEndSignals[i], nullptr, &g_before[i]);
}

// Only what is safe in a signal handler: the number goes to the thread that ends the process.
void OnEndSignal(int signal) {
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = saved;
}

// The library closes every attachment (the embedded engine writes out what it holds), as its own
// handler does; then the signal ends the process as it ends any program.
void EndOnSignal() {
    unsigned char number = 0;
    for (;;) {
        const ssize_t read = ::read(g_signalPipe[0], &number, 1);
        if (read == 1)
            break;
        if (read < 0 && errno == EINTR)
            continue;
        return;
    }
    if (g_shutdown)
        g_shutdown(kShutdownMilliseconds, fb_shutrsn_signal);
    ::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    ::_exit(128 + number);
}

bool IsDefault(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

bool Same(const struct sigaction& a, const struct sigaction& b) {
    if ((a.sa_flags & SA_SIGINFO) != (b.sa_flags & SA_SIGINFO))
        return false;
    return (a.sa_flags & SA_SIGINFO) != 0 ? a.sa_sigaction == b.sa_sigaction : a.sa_handler == b.sa_handler;
}

struct Library {
    decltype(&Firebird::fb_get_master_interface) master = nullptr;
    decltype(&fb_sqlstate) sqlstate = nullptr;
    decltype(&isc_sqlcode) sqlcode = nullptr;
    QString error;
};

Library Load() {
    Library loaded;
    const QString what = QStringLiteral("bazy danych");
    QLibrary* library = KvnPartLibrary::OpenSystem(QStringLiteral("libfbclient.so.2"), what, loaded.error);
    if (!library)
        return loaded;
    loaded.master = reinterpret_cast<decltype(loaded.master)>(library->resolve("fb_get_master_interface"));
    loaded.sqlstate = reinterpret_cast<decltype(loaded.sqlstate)>(library->resolve("fb_sqlstate"));
    loaded.sqlcode = reinterpret_cast<decltype(loaded.sqlcode)>(library->resolve("isc_sqlcode"));
    g_shutdown = reinterpret_cast<decltype(g_shutdown)>(library->resolve("fb_shutdown"));
    if (!loaded.master || !loaded.sqlstate || !loaded.sqlcode)
        loaded.error =
            KvnPartLibrary::Message(what, QStringLiteral("biblioteka libfbclient.so.2 jest niepełna"));
    return loaded;
}

const Library& Client() {
    static const Library library = [] {
        SettleLockFolder();
        RememberEndSignals();
        return Load();
    }();
    if (!library.error.isEmpty())
        throw EKvnError(library.error);
    return library;
}

} // namespace

Firebird::IMaster* FbClient::Master() {
    static Firebird::IMaster* const master = Client().master();
    return master;
}

void FbClient::SqlState(char* state, const intptr_t* vector) {
    Client().sqlstate(state, reinterpret_cast<const ISC_STATUS*>(vector));
}

int FbClient::SqlCode(const intptr_t* vector) {
    return static_cast<int>(Client().sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
}

Firebird::IUtil* FbClient::Util() {
    return Master()->getUtilInterface();
}

Firebird::IProvider* FbClient::Provider() {
    // Held for the whole process: the library tears its providers down itself at exit.
    static Firebird::IProvider* const provider = Master()->getDispatcher();
    return provider;
}

void FbClient::KeepEndSignals() {
    static std::once_flag started;
    std::call_once(started, [] {
        if (::pipe2(g_signalPipe, O_CLOEXEC) == 0)
            std::thread(EndOnSignal).detach();
    });
    if (g_signalPipe[1] < 0)
        return;
    struct sigaction ending {};
    ending.sa_handler = &OnEndSignal;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kEndSignals.size(); ++i) {
        // What the process chose itself (ignored, a handler of its own) is its again.
        const struct sigaction& wanted = IsDefault(g_before[i]) ? ending : g_before[i];
        struct sigaction now {};
        ::sigaction(kEndSignals[i], nullptr, &now);
        if (!Same(now, wanted))
            ::sigaction(kEndSignals[i], &wanted, nullptr);
    }
}
