#pragma once

// What every benchmark needs: a large database made once and kept beside the program, a SYSDBA
// session on the embedded engine, the error print of a failed run and the best time of a few
// runs (the best run is the one least disturbed by the rest of the machine).
//
// With KVN_BENCH_SMALL=1 (as the tests run every benchmark) a benchmark runs once on a few rows
// in a database of its own made afresh: it shows that the benchmark still works, its figures
// mean nothing, and the kept large database is left alone.

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbConnectOptions.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <firebird/Interface.h>
#include <functional>
#include <malloc.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// A failure already told on stderr: the run ends with 1 and nothing more is printed.
struct Failed {};

inline bool Small() {
    static const bool small = qEnvironmentVariableIntValue("KVN_BENCH_SMALL") > 0;
    return small;
}

// The exit code of a benchmark that could not run here (the tests count it as skipped).
constexpr int kSkipped = 77;

// The benchmark's count, or the small one under KVN_BENCH_SMALL.
inline int Size(int full, int small) {
    return Small() ? small : full;
}

// The embedded engine takes any password; a server needs its own.
inline bool Login(TdmDataBase& module, const QString& database, const QString& programId = QString(),
                  const QString& password = QStringLiteral("bench")) {
    TKvnLoginRequest request;
    request.dataBase = database;
    request.user = QStringLiteral("SYSDBA");
    request.password = password;
    request.computer = QStringLiteral("BENCH");
    request.program = programId;
    TKvnLoginResult result;
    const bool ok = module.LoginDataBase(request, result);
    if (!ok)
        std::fprintf(stderr, "Logowanie nieudane: %s\n", qPrintable(result.err));
    return ok;
}

// As Login, for a benchmark that cannot go on without the session: a failure ends the run with 1.
inline void RequireLogin(TdmDataBase& module, const QString& database, const QString& programId = QString(),
                         const QString& password = QStringLiteral("bench")) {
    if (!Login(module, database, programId, password))
        throw Failed{};
}

// The benchmark's body; a failure prints its message and ends the run with 1.
inline int Run(const std::function<int()>& body) {
    try {
        return body();
    } catch (const Failed&) {
    } catch (const EKvnError& e) {
        std::fprintf(stderr, "Błąd: %s\n", qPrintable(e.Message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const Firebird::FbException& e) {
        // A baseline's error (the library's own exception type, not derived from std::exception).
        char text[1024];
        FbClient::Util()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "Błąd biblioteki klienta: %s\n", text);
    }
    return 1;
}

// How a benchmark's windows are shown: on the offscreen platform always, on it only where no
// platform is chosen, or on the chosen one.
enum class Screen { Offscreen, OffscreenUnlessChosen, AsChosen };

// A benchmark's main: its Qt application (`Application`, so that one without windows needs no
// widgets) on the screen asked for, and its body run as Run runs it.
template <class Application>
int Main(int argc, char** argv, Screen screen, const std::function<int()>& body) {
    if (screen == Screen::Offscreen ||
        (screen == Screen::OffscreenUnlessChosen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    return Run(body);
}

template <class Application> int Main(int argc, char** argv, const std::function<int()>& body) {
    return Main<Application>(argc, argv, Screen::AsChosen, body);
}

// The benchmark's count: the program's first argument where one is given, otherwise `fallback`.
inline int CountArgument(int fallback) {
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 ? args.at(1).toInt() : fallback;
}

// One statement of a benchmark's data, its parameters in order, inside the generator's transaction.
inline void Exec(FbConnection& connection, FbTransaction& transaction, const QString& sql,
                 const QVariantList& params) {
    FbStatement s(connection, sql);
    for (int i = 0; i < params.size(); ++i)
        s.SetParam(i, params.at(i));
    s.Execute(&transaction);
}

// The SYSDBA options of the database file beside the program, made by `generate` at the first
// run and kept for the next ones. It is made beside the final name, so that an interrupted run
// never leaves half a database.
inline FbConnectOptions KeptDatabase(const QString& fileName,
                                     const std::function<void(const FbConnectOptions&)>& generate) {
    FbConnectOptions options;
    options.user = QStringLiteral("SYSDBA");
    options.password = QStringLiteral("bench");
    // A small run makes its database each time, so that a generator that breaks is seen.
    static QTemporaryDir smallDir;
    const QString path =
        QDir(Small() ? smallDir.path() : QCoreApplication::applicationDirPath()).filePath(fileName);
    if (!QFile::exists(path)) {
        options.database = path + QStringLiteral(".tworzona");
        QFile::remove(options.database);
        generate(options);
        QFile::rename(options.database, path);
    }
    options.database = path;
    return options;
}

// The statistics of every index brought up to date, as a database in use has them: a benchmark's
// indexes are made on empty tables, and the engine would plan by that.
inline void UpdateIndexStatistics(FbConnection& connection) {
    FbStatement st(
        connection,
        QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$INDEX_NAME) FROM "
                       "RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT "
                       "'SET STATISTICS INDEX \"' || N || '\"'; END"));
    st.Execute();
}

// A SYSDBA session for the length of a benchmark: the module logged in (bound to the program
// first where one is given) and the global session module until the session ends.
class Session {
public:
    explicit Session(const QString& database, TKvnProgram* program = nullptr,
                     const QString& programId = QString(),
                     const QString& password = QStringLiteral("bench")) {
        if (program)
            m_module.BindProgram(*program);
        m_loggedIn = Login(m_module, database, programId, password);
        if (m_loggedIn)
            TdmDataBase::SetGlobal(&m_module);
    }
    ~Session() {
        if (m_loggedIn)
            TdmDataBase::SetGlobal(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool LoggedIn() const { return m_loggedIn; }
    TdmDataBase& Module() { return m_module; }
    void Logout() { m_module.LogoutDataBase(m_module.ConnectionId(), m_module.UserKey(), false); }

private:
    TdmDataBase m_module;
    bool m_loggedIn = false;
};

inline double Best(int runs, const std::function<void()>& prepare, const std::function<void()>& action) {
    double best = 1e300;
    for (int i = 0; i < (Small() ? 1 : runs); ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        action();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// A session the benchmark cannot go on without: a failed login (its reason printed) ends the run
// with 1.
class RequiredSession : public Session {
public:
    explicit RequiredSession(const QString& database, TKvnProgram* program = nullptr,
                             const QString& programId = QString(),
                             const QString& password = QStringLiteral("bench"))
        : Session(database, program, programId, password) {
        if (!LoggedIn())
            throw Failed{};
    }
};

// A figure of ours beside its baseline: the two run in turn (baseline, ours, baseline, ours …), so
// that whatever else the machine does falls on both alike, and the ratio given is the median of
// the pairs' ratios. The times are the medians of each side, in milliseconds.
struct Alternated {
    double baselineMs = 0;
    double oursMs = 0;
    double ratio = 0;
};

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// As Alternate, for runs that time themselves (a run made in a child process, or one whose
// setting-up is left out of the figure): each gives its own milliseconds.
inline Alternated AlternateTimed(int pairs, const std::function<double()>& baseline,
                                 const std::function<double()>& ours) {
    std::vector<double> base;
    std::vector<double> mine;
    std::vector<double> ratios;
    for (int i = 0; i < (Small() ? 1 : pairs); ++i) {
        base.push_back(baseline());
        mine.push_back(ours());
        ratios.push_back(base.back() > 0 ? mine.back() / base.back() : 0);
    }
    return {Median(base), Median(mine), Median(ratios)};
}

// The milliseconds `action` takes, `prepare` (when given) run first and not counted.
inline double Timed(const std::function<void()>& action, const std::function<void()>& prepare = nullptr) {
    if (prepare)
        prepare();
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline Alternated Alternate(int pairs, const std::function<void()>& baseline,
                            const std::function<void()>& ours,
                            const std::function<void()>& prepare = nullptr) {
    return AlternateTimed(
        pairs, [&] { return Timed(baseline, prepare); }, [&] { return Timed(ours, prepare); });
}

// The figure `run` gives (its time, the memory it holds), run in a child process forked from this
// one. Runs of the two sides made so start from the same heap: a tree of a few hundred megabytes
// built where another was just freed lies scattered, and walking it costs two or three times what
// walking one laid out in order does, so whichever side built second would lose.
inline double InChild(const std::function<double()>& run) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    // Memory this process freed goes back to the system first: the child would otherwise copy each
    // page of it that it writes to.
    malloc_trim(0);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        close(fds[0]);
        int code = 0;
        double figure = -1;
        try {
            figure = run();
        } catch (const Failed&) {
            code = 1;
        } catch (const EKvnError& e) {
            std::fprintf(stderr, "Błąd: %s\n", qPrintable(e.Message()));
            code = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
        std::fflush(nullptr);
        const bool sent = write(fds[1], &figure, sizeof figure) == sizeof figure;
        // Neither the parent's exit handlers nor the child's own tree are worth the time at exit.
        _exit(sent ? code : 1);
    }
    close(fds[1]);
    double figure = -1;
    const bool received = read(fds[0], &figure, sizeof figure) == sizeof figure;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("a benchmark run in a child process failed");
    return figure;
}

// The milliseconds `action` takes, run in a child process (see InChild); `prepare` runs first in
// the child, untimed.
inline double TimedInChild(const std::function<void()>& action,
                           const std::function<void()>& prepare = nullptr) {
    return InChild([&] { return Timed(action, prepare); });
}

// One line of a benchmark's table: what was measured, both times, the ratio and its aim (a ratio
// of at most `aim`; 0 prints none).
inline void PrintRatio(const char* what, const Alternated& figure, double aim = 0) {
    if (aim > 0)
        std::printf("%-44s %9.2f ms  baseline %9.2f ms  %6.2fx  (aim <= %.1fx)%s\n", what, figure.oursMs,
                    figure.baselineMs, figure.ratio, aim, figure.ratio <= aim ? "" : "  MISSED");
    else
        std::printf("%-44s %9.2f ms  baseline %9.2f ms  %6.2fx\n", what, figure.oursMs, figure.baselineMs,
                    figure.ratio);
}

// What one more run of `action` costs the server through our layer: statements prepared,
// transactions started and, where it made any, attachments (the client library's own calls are not
// counted).
inline void PrintCounts(const char* what, const std::function<void()>& action) {
    const FbCounts before = FbCounters::Now();
    action();
    const FbCounts spent = FbCounters::Now() - before;
    std::printf("%-44s %6lld prepared, %6lld transactions", what, static_cast<long long>(spent.prepares),
                static_cast<long long>(spent.transactions));
    if (spent.attachments != 0)
        std::printf(", %6lld attachments", static_cast<long long>(spent.attachments));
    std::printf("\n");
}

// The most memory this process has held so far, in kB (0 where the system does not tell).
inline long PeakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace bench
