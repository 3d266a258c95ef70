// Reservations under load on the test server (127.0.0.1): workstations, each a process of its own
// logged in as its own session, reserve a patient exclusively, edit its row and release it. In
// rounds (KVN_BENCH_ROUNDS, three unless set): one workstation alone (the round's baseline), then
// 200 with patients of their own at a person's pace, then the bare API's 200 at that pace; then
// 1, 10, 50 and 200 back to back, each followed by the bare API's as many, then 200 sharing 50
// patients. Prints refused reservations split into real clashes, refusals after the waiting limit
// and errors, double holds (a patient held while another session holds it too), the median and
// 95th percentile of a cycle and reservations per second, beside the single workstation's 95th percentile of
// the same round (and back to back beside the bare API's rate measured just after), and the pages a cycle
// writes (what it costs the disk) and fetches (what it costs the server). The floor: as many processes
// through the bare Firebird API, each cycle three write transactions of one row (a reservation cycle commits
// three: reserve, edit, release), which is what this server and disk commit at most. Each workstation, like
// the bare one, prepares its statements before the start (one uncounted cycle), as a program does once when
// it starts. Every run is bounded in workstations and seconds. An argument "3,5" makes only those runs (and
// the baseline); KVN_BENCH_FORCED_WRITES=0 turns the database's synchronous writes off, to tell the disk's
// part of the figures from the rest.

#include "bench/BenchSupport.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/FbTestServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kWorkstations = bench::Size(200, 4);
constexpr int kSharedPatients = 50;

struct Run {
    const char* title;
    int workstations;
    int patients; // 0: one patient per workstation
    bool paced;
    int seconds;
    // The floor: the same processes through the bare Firebird API, each cycle as many write
    // transactions as a cycle above commits (reserve, edit, release), one row changed in each.
    bool bare = false;
};

struct Figures {
    int cycles = 0;
    int refused = 0;
    // The refusals by their reason: another session held the patient, the patient stayed in
    // another workstation's hands past the waiting limit, an error.
    int clashes = 0;
    int timeLimits = 0;
    int failures = 0;
    int doubleHolds = 0;
    int failedLogins = 0;
    // Workstations that gave no figures (did not start, or were ended): a machine short of
    // memory for so many processes shows here rather than as a run with fewer cycles.
    int silent = 0;
    qint64 pagesWritten = 0;
    qint64 pagesFetched = 0;
    int late = 0;
    qint64 latestMs = 0;
    std::vector<double> times;
    QList<QByteArray> loginErrors;
};

// --- one workstation ------------------------------------------------------------------------

// Pages this attachment has written and fetched so far: with synchronous writes on, a commit
// writes the pages it changed, so their number per cycle is what a cycle costs the disk; the
// pages fetched (from the server's cache mostly) are what it costs the server's processors.
struct Pages {
    qint64 written = 0;
    qint64 fetched = 0;
};

const QString kPages =
    QStringLiteral("SELECT I.MON$PAGE_WRITES AS W, I.MON$PAGE_FETCHES AS F FROM MON$ATTACHMENTS A "
                   "JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID "
                   "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");

Pages PagesSoFar(FbConnection& connection) {
    FbStatement pages(connection, kPages);
    pages.Execute();
    Pages counts;
    if (pages.Fetch())
        counts = {pages.Value(0).toLongLong(), pages.Value(1).toLongLong()};
    pages.Close();
    return counts;
}

Pages PagesSoFar(TdmDataBase& module, TKvnSqlQuery& query) {
    const auto written = module.QuickExecSQL(query, {kPages}, {}, QStringLiteral("W"));
    if (!written)
        return {};
    return {written->AsLargeInt(), query.FieldByName(QStringLiteral("F")).AsLargeInt()};
}

void PrintPages(const Pages& before, const Pages& after) {
    std::printf("P %lld %lld\n", static_cast<long long>(after.written - before.written),
                static_cast<long long>(after.fetched - before.fetched));
}

// The workstation's own statements, prepared once as a program's data module keeps them. The
// check for a double hold runs in the edit's unit of work, which adds no commit of its own.
qint64 HeldByOthers(TdmDataBase& module, TKvnSqlQuery& query, const QString& name) {
    const auto count = module.QuickExecSQL(
        query, {QStringLiteral("SELECT COUNT(*) AS N FROM Zasoby WHERE Zasob = :z AND IdPolaczenia <> :id")},
        {name, module.ConnectionId()}, QStringLiteral("N"));
    return count ? count->AsInteger() : 0;
}

// True when another session held the patient too.
bool EditPatient(TdmDataBase& module, TKvnSqlQuery& heldQuery, TKvnSqlQuery& query, int patient,
                 const QString& name) {
    module.StartTransaction();
    try {
        const bool doubleHold = HeldByOthers(module, heldQuery, name) > 0;
        module.QuickExecSQL(query,
                            {QStringLiteral("UPDATE BENCH_PACJENCI SET LICZNIK = LICZNIK + 1"),
                             QStringLiteral("WHERE KLUCZ = :k")},
                            {patient});
        module.CommitTransaction();
        return doubleHold;
    } catch (...) {
        module.RollbackTransaction();
        throw;
    }
}

// Arguments as the workstation's; no login, no reservations: the ceiling of what this server
// and machine commit for so many processes.
int BareWorker(const QStringList& args) {
    const QString password = args.at(3);
    const int index = args.at(4).toInt();
    const bool paced = args.at(6) == QLatin1String("1");
    const qint64 start = args.at(7).toLongLong();
    const qint64 end = args.at(8).toLongLong();
    FbConnection connection;
    connection.Open({args.at(2), QStringLiteral("SYSDBA"), password});
    FbStatement update(connection,
                       QStringLiteral("UPDATE BENCH_PACJENCI SET LICZNIK = LICZNIK + 1 WHERE KLUCZ = :k"));
    update.SetParam(0, index);
    FbTransaction transaction(connection);
    transaction.Commit();
    auto* random = QRandomGenerator::global();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(5);
    if (paced)
        QThread::msleep(random->bounded(1000));
    const Pages pagesBefore = PagesSoFar(connection);
    int cycles = 0;
    while (QDateTime::currentMSecsSinceEpoch() < end) {
        QElapsedTimer cycle;
        cycle.start();
        for (int i = 0; i < 3; ++i) {
            transaction.Start();
            update.Execute(&transaction);
            transaction.Commit();
        }
        ++cycles;
        std::printf("T %.3f\n", double(cycle.nsecsElapsed()) / 1e6);
        if (paced)
            QThread::msleep(std::max<qint64>(0, 500 + random->bounded(1000) - cycle.elapsed()));
    }
    PrintPages(pagesBefore, PagesSoFar(connection));
    std::printf("R %d 0 0 0 0 0\n", cycles);
    return 0;
}

int Worker(const QStringList& args) {
    const QString database = args.at(2);
    const QString password = args.at(3);
    const int index = args.at(4).toInt();
    const int patients = args.at(5).toInt();
    const bool paced = args.at(6) == QLatin1String("1");
    const qint64 start = args.at(7).toLongLong();
    const qint64 end = args.at(8).toLongLong();

    TdmDataBase module;
    TKvnLoginRequest request;
    request.dataBase = database;
    request.user = QStringLiteral("SYSDBA");
    request.password = password;
    request.computer = QStringLiteral("STANOWISKO%1").arg(index);
    request.program = QStringLiteral("ODDZIAL");
    TKvnLoginResult result;
    if (!module.LoginDataBase(request, result)) {
        std::printf("LOGIN %s\n", qPrintable(result.err));
        return 1;
    }
    // KVN_BENCH_WAIT_LIMIT: the reservations' waiting limit in ms, to compare settings.
    const int waitLimit = qEnvironmentVariableIntValue("KVN_BENCH_WAIT_LIMIT");
    if (waitLimit > 0)
        module.SetReservationWaitLimit(waitLimit);
    Figures figures;
    const auto heldQuery = module.NewQuery();
    const auto editQuery = module.NewQuery();
    // Before the start, uncounted, one cycle on a name of each length the run will use: the
    // workstation prepares its statements once, as a
    // program does when it starts and as the bare worker does before its loop. The names are the
    // workstation's own, of the same lengths, and the edit finds no row: a warm-up running late
    // meets no other workstation's cycle.
    QList<int> warmUp;
    for (const int patient : {0, 10, 100}) {
        if (patients > 0 && patient < patients)
            warmUp.push_back(patient);
    }
    if (patients == 0)
        warmUp = {index};
    for (const int patient : warmUp) {
        const QString name = QStringLiteral("X%1ENT.%2*=1").arg(index, 3, 10, QChar(u'0')).arg(patient);
        if (module.ResourceAssign(module.UserKey(), module.ConnectionId(), name, false, false, {}, 0, {})) {
            EditPatient(module, *heldQuery, *editQuery, kWorkstations + index, name.chopped(2));
            module.ResourceRelease(module.UserKey(), module.ConnectionId(), name, false, {}, 0);
        }
    }
    auto* random = QRandomGenerator::global();
    // A workstation still logging in or warming up when the run starts loads the server with
    // work that is not the run's: the coordinator says how many there were.
    if (const qint64 late = QDateTime::currentMSecsSinceEpoch() - start; late > 0)
        std::printf("L %lld\n", static_cast<long long>(late));
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(5);
    // At a person's pace the workstations start spread over the first second.
    if (paced)
        QThread::msleep(random->bounded(1000));
    const auto pagesQuery = module.NewQuery();
    const Pages pagesBefore = PagesSoFar(module, *pagesQuery);
    while (QDateTime::currentMSecsSinceEpoch() < end) {
        const int patient = patients > 0 ? random->bounded(patients) : index;
        const QString name = QStringLiteral("PACJENT.%1*").arg(patient);
        QElapsedTimer cycle;
        cycle.start();
        try {
            if (module.ResourceAssign(module.UserKey(), module.ConnectionId(), name + QStringLiteral("=1"),
                                      false, false, {}, 0, {})) {
                if (EditPatient(module, *heldQuery, *editQuery, patient, name))
                    ++figures.doubleHolds;
                module.ResourceRelease(module.UserKey(), module.ConnectionId(), name + QStringLiteral("=1"),
                                       false, {}, 0);
            } else {
                ++figures.refused;
                switch (module.ReservationRefusal()) {
                case TKvnReservations::Refusal::Clash:
                    ++figures.clashes;
                    break;
                case TKvnReservations::Refusal::TimeLimit:
                    ++figures.timeLimits;
                    break;
                default:
                    ++figures.failures;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ++figures.refused;
            ++figures.failures;
        }
        const qint64 took = cycle.elapsed();
        ++figures.cycles;
        std::printf("T %.3f\n", double(cycle.nsecsElapsed()) / 1e6);
        if (paced)
            QThread::msleep(std::max<qint64>(0, 500 + random->bounded(1000) - took));
    }
    PrintPages(pagesBefore, PagesSoFar(module, *pagesQuery));
    std::printf("R %d %d %d %d %d %d\n", figures.cycles, figures.refused, figures.doubleHolds,
                figures.clashes, figures.timeLimits, figures.failures);
    module.LogoutDataBase(module.ConnectionId(), module.UserKey(), false);
    return 0;
}

// --- the coordinator ------------------------------------------------------------------------

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * double(values.size() - 1));
    return values[at];
}

Figures RunWorkstations(const QString& program, const FbTestDatabase& database, const QString& password,
                        const Run& run) {
    // Time for every workstation to log in and warm up before the run, even with synchronous
    // writes on a busy disk.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000 + 60 * run.workstations;
    const qint64 end = start + 1000LL * run.seconds;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < run.workstations; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program,
                       {run.bare ? QStringLiteral("--goly") : QStringLiteral("--stanowisko"),
                        database.Database(), password, QString::number(i), QString::number(run.patients),
                        run.paced ? QStringLiteral("1") : QStringLiteral("0"), QString::number(start),
                        QString::number(end)});
        processes.push_back(std::move(process));
    }
    Figures figures;
    for (auto& process : processes) {
        // Bounded: a workstation that does not stop by itself is ended.
        if (!process->waitForFinished(int(end - QDateTime::currentMSecsSinceEpoch()) + 30000))
            process->kill();
        const QList<QByteArray> lines = process->readAllStandardOutput().split('\n');
        if (std::none_of(lines.begin(), lines.end(),
                         [](const QByteArray& line) { return line.startsWith("R "); }))
            ++figures.silent;
        for (const QByteArray& line : lines) {
            if (line.startsWith("T "))
                figures.times.push_back(line.mid(2).toDouble());
            else if (line.startsWith("P ")) {
                const QList<QByteArray> parts = line.split(' ');
                figures.pagesWritten += parts.value(1).toLongLong();
                figures.pagesFetched += parts.value(2).toLongLong();
            } else if (line.startsWith("L ")) {
                ++figures.late;
                figures.latestMs = std::max(figures.latestMs, line.mid(2).toLongLong());
            } else if (line.startsWith("LOGIN")) {
                ++figures.failedLogins;
                if (!figures.loginErrors.contains(line))
                    figures.loginErrors.push_back(line);
            } else if (line.startsWith("R ")) {
                const QList<QByteArray> parts = line.split(' ');
                figures.cycles += parts.at(1).toInt();
                figures.refused += parts.at(2).toInt();
                figures.doubleHolds += parts.at(3).toInt();
                figures.clashes += parts.at(4).toInt();
                figures.timeLimits += parts.at(5).toInt();
                figures.failures += parts.at(6).toInt();
            }
        }
    }
    return figures;
}

double PerSecond(const Run& run, const Figures& figures) {
    return double(figures.cycles - figures.refused) / run.seconds;
}

// reference: what the line is set against, as a factor (the single workstation's 95th percentile
// of the round for a run at a person's pace, the bare API's reservations a second for a run back to
// back); 0 for none.
void Print(const Run& run, const Figures& figures, double baselineP95, double bareRate = 0) {
    const double p95 = Percentile(figures.times, 0.95);
    std::printf("%-44s stanowisk %3d  cykli %6d  odmow %5d (kolizji %d, po limicie czasu %d, bledow %d)"
                "  podwojnych %d  bledow logowania %d  bez wyniku %d  spoznionych %d (do %lld ms)\n",
                run.title, run.workstations, figures.cycles, figures.refused, figures.clashes,
                figures.timeLimits, figures.failures, figures.doubleHolds, figures.failedLogins,
                figures.silent, figures.late, static_cast<long long>(figures.latestMs));
    std::printf("%-44s p50 %7.1f ms  p95 %7.1f ms (%.1f x jednego stanowiska)  rezerwacji/s %7.1f", "",
                Percentile(figures.times, 0.5), p95, baselineP95 > 0 ? p95 / baselineP95 : 0.0,
                PerSecond(run, figures));
    if (bareRate > 0)
        std::printf(" (%.2f x golego API)", PerSecond(run, figures) / bareRate);
    std::printf("  stron na cykl: zapisanych %.1f, pobranych %.1f\n",
                figures.cycles > 0 ? double(figures.pagesWritten) / figures.cycles : 0.0,
                figures.cycles > 0 ? double(figures.pagesFetched) / figures.cycles : 0.0);
    for (const QByteArray& error : figures.loginErrors)
        std::printf("  %s\n", error.constData());
    std::fflush(stdout);
}

// only: the runs to make, by index (the baseline, run 0, is always made first); empty for all.
int Coordinator(const QString& program, const QList<int>& only) {
    const auto server = FbTestServer::Find();
    if (!server) {
        std::fprintf(stderr, "Brak serwera testowego na 127.0.0.1\n");
        return FbTestServer::Required() ? 1 : bench::kSkipped;
    }
    FbTestDatabase database(*server);
    database.Connection().ExecuteImmediate(
        QStringLiteral("CREATE TABLE BENCH_PACJENCI (KLUCZ INTEGER NOT NULL PRIMARY KEY, LICZNIK INTEGER)"));
    database.Connection().ExecuteImmediate(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                       "INSERT INTO BENCH_PACJENCI VALUES (:I, 0); I = I + 1; END END")
            .arg(kWorkstations));
    // A test database is made without synchronous writes; the benchmark measures with them, as a
    // hospital's server runs, unless KVN_BENCH_FORCED_WRITES=0 asks to tell the disk's part of the
    // figures from the rest.
    const bool forcedWrites = qEnvironmentVariable("KVN_BENCH_FORCED_WRITES") != QLatin1String("0");
    {
        FbConnectOptions options;
        options.database = database.Database();
        options.user = server->user;
        options.password = server->password;
        options.forcedWrites = forcedWrites;
        FbConnection switcher;
        switcher.Open(options);
    }
    if (!forcedWrites)
        std::printf("Baza bez zapisow synchronicznych (forced writes off)\n");
    Run runs[] = {
        {"jedno stanowisko, tempo czlowieka", 1, 0, true, 10},
        {"jedno stanowisko, bez przerw", 1, 0, false, 6},
        {"wlasni pacjenci, tempo czlowieka", kWorkstations, 0, true, 20},
        {"wlasni pacjenci, bez przerw", 10, 0, false, 8},
        {"wlasni pacjenci, bez przerw", 50, 0, false, 8},
        {"wlasni pacjenci, bez przerw", kWorkstations, 0, false, 8},
        {"50 wspolnych pacjentow, tempo czlowieka", kWorkstations, kSharedPatients, true, 20},
        {"50 wspolnych pacjentow, bez przerw", kWorkstations, kSharedPatients, false, 8},
        {"goly API: 3 transakcje zapisu, tempo czlowieka", kWorkstations, 0, true, 20, true},
        {"goly API: 3 transakcje zapisu, bez przerw", 1, 0, false, 6, true},
        {"goly API: 3 transakcje zapisu, bez przerw", 10, 0, false, 8, true},
        {"goly API: 3 transakcje zapisu, bez przerw", 50, 0, false, 8, true},
        {"goly API: 3 transakcje zapisu, bez przerw", kWorkstations, 0, false, 8, true},
    };
    // A small run: every run once, for a second, with a few workstations.
    if (bench::Small())
        for (Run& run : runs) {
            run.workstations = std::min(run.workstations, kWorkstations);
            run.seconds = 1;
        }
    // The disk of a shared machine has quiet and busy spells of its own, a few seconds to minutes
    // long, that move a run's figures several times over. So every figure stands beside the bare
    // API's measured right next to it: the runs at a person's pace go in rounds (one workstation,
    // two hundred, the bare API's two hundred), repeated, each against the single workstation of
    // its own round; each run back to back is followed by the bare API's with as many processes.
    const int rounds = bench::Small() ? 1
                                      : std::max(1, qEnvironmentVariableIsSet("KVN_BENCH_ROUNDS")
                                                        ? qEnvironmentVariableIntValue("KVN_BENCH_ROUNDS")
                                                        : 3);
    const auto wanted = [&](int i) { return i == 0 || only.isEmpty() || only.contains(i); };
    const auto make = [&](int i) { return RunWorkstations(program, database, server->password, runs[i]); };
    double baselineP95 = 0;
    for (int round = 1; round <= rounds; ++round) {
        std::printf("--- runda %d z %d ---\n", round, rounds);
        const Figures single = make(0);
        baselineP95 = Percentile(single.times, 0.95);
        Print(runs[0], single, baselineP95);
        for (const int i : {2, 8}) {
            if (wanted(i))
                Print(runs[i], make(i), baselineP95);
        }
        // Without asking for the paced runs by name, one round of the baseline is enough.
        if (!only.isEmpty() && !only.contains(2) && !only.contains(8))
            break;
    }
    for (const auto& [ours, bare] : {std::pair{1, 9}, std::pair{3, 10}, std::pair{4, 11}, std::pair{5, 12}}) {
        const bool oursWanted = wanted(ours);
        const bool bareWanted = wanted(bare);
        if (!oursWanted && !bareWanted)
            continue;
        const Figures oursFigures = oursWanted ? make(ours) : Figures{};
        const Figures bareFigures = bareWanted ? make(bare) : Figures{};
        if (oursWanted)
            Print(runs[ours], oursFigures, baselineP95,
                  bareWanted ? PerSecond(runs[bare], bareFigures) : 0.0);
        if (bareWanted)
            Print(runs[bare], bareFigures, baselineP95);
    }
    for (const int i : {6, 7}) {
        if (wanted(i))
            Print(runs[i], make(i), 0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A line per cycle leaves at once: under strace each cycle's round trips then stand between
    // two writes and can be counted.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        const QStringList args = app.arguments();
        if (args.size() > 8 && args.at(1) == QLatin1String("--stanowisko"))
            return Worker(args);
        if (args.size() > 8 && args.at(1) == QLatin1String("--goly"))
            return BareWorker(args);
        QList<int> only;
        if (args.size() > 1) {
            for (const QString& index : args.at(1).split(u','))
                only.push_back(index.toInt());
        }
        return Coordinator(app.applicationFilePath(), only);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
