// Numbering. Book numbers on 1,000,000 stays over 10 units and 5 years: numbers of the
// waiting-list book (kind 'O') drawn through NowyNumer with the caller's dataset (the book's highest
// number read from the descending index, then the counter) and numbers of a counter-only book, each
// stored as a stay as the stays module does, all in one transaction rolled back, so the database made
// once beside the program stays as it was; the baseline is the same work through the client library
// alone. Then numbers of a series, each in a transaction of its own committed at once (as a window
// saving a new patient gives one): TKvnNumerator::Next against a prepared UPDATE … RETURNING, in one
// process on the embedded engine and on the test server, and on the server in eight processes (the
// bench starts copies of itself) sharing one series against the bare row lock, and each on a series
// of its own against one process alone, that gain set beside the library's own.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/KvnNumerator.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/records/dmNumeryKsiag.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/FbTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const int kStays = bench::Size(1000000, 2000);
constexpr int kUnits = 10;
constexpr int kFirstYear = 2022;
constexpr int kYears = 5;
const int kDraws = bench::Size(1000, 20);
constexpr int kUnit = 5; // the unit whose book is drawn from
constexpr int kYear = kFirstYear + kYears - 1;

constexpr int kPairs = 5;

// bench::Alternate for runs that time themselves (processes measure their own work, not their
// start and login): baseline and ours in turn, the medians and the median of the pairs' ratios.
bench::Alternated AlternateTimed(const std::function<double()>& baseline,
                                 const std::function<double()>& ours) {
    std::vector<double> base;
    std::vector<double> mine;
    std::vector<double> ratios;
    for (int i = 0; i < (bench::Small() ? 1 : kPairs); ++i) {
        base.push_back(baseline());
        mine.push_back(ours());
        ratios.push_back(base.back() > 0 ? mine.back() / base.back() : 0);
    }
    return {bench::Median(base), bench::Median(mine), bench::Median(ratios)};
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options, QString(), bench::NewDatabase::kLater);
    for (const char* index : {"POBYTY_KSIEGA", "POBYTY_KSIEGA_MAX", "POBYTY_NUMER_NFZ",
                              "POBYTY_NUMER_NFZ_MAX", "POBYTY_PACJENT", "POBYTY_ZGL_DATA"})
        db.Connection().ExecuteImmediate(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(QLatin1String(index)));
    QRandomGenerator random(20261218);
    db.Begin();
    for (int unit = 1; unit <= kUnits; ++unit) {
        FbStatement zaklad(db.Connection(),
                           QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'I')"));
        zaklad.SetParam(0, unit);
        zaklad.SetParam(1, QStringLiteral("Izba %1").arg(unit));
        zaklad.Execute(&db.Transaction());
    }
    FbStatement stay(
        db.Connection(),
        QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                       "ZGL_NUMER) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    std::map<std::pair<int, int>, int> books;
    static const char* kinds[] = {"I", "S", "O", "D", "O"};
    for (int key = 1; key <= kStays; ++key) {
        const int year = kFirstYear + random.bounded(kYears);
        const int unit = 1 + random.bounded(kUnits);
        const QString kind = QString::fromLatin1(kinds[random.bounded(5)]);
        QVariant number;
        if (kind == u"O")
            number = ++books[{year, unit}];
        const QVariantList values = {
            key,   1 + random.bounded(200000),
            kind,  QDateTime(QDate(year, 1, 1).addDays(random.bounded(365)), QTime(10, 0)),
            year,  unit,
            number};
        for (int i = 0; i < values.size(); ++i)
            stay.SetParam(i, values.at(i));
        stay.Execute(&db.Transaction());
        if (key % 100000 == 0) {
            db.Transaction().CommitRetaining();
            std::fprintf(stderr, "  %d pobytów\n", key);
        }
    }
    stay.Close();
    FbStatement counter(
        db.Connection(),
        QStringLiteral("INSERT INTO NumeryKsiag (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (?, ?, 'O', ?)"));
    for (const auto& [book, last] : books) {
        counter.SetParam(0, book.first);
        counter.SetParam(1, book.second);
        counter.SetParam(2, last);
        counter.Execute(&db.Transaction());
    }
    counter.Close();
    db.Commit();
    std::fprintf(stderr, "Budowa indeksów ...\n");
    for (const char* index : {"POBYTY_KSIEGA", "POBYTY_KSIEGA_MAX", "POBYTY_NUMER_NFZ",
                              "POBYTY_NUMER_NFZ_MAX", "POBYTY_PACJENT", "POBYTY_ZGL_DATA"})
        db.Connection().ExecuteImmediate(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(QLatin1String(index)));
    db.Connection().ExecuteImmediate(QStringLiteral("SET STATISTICS INDEX POBYTY_KSIEGA_MAX"));
}

// Draws kDraws numbers and stores a stay for each; the time of the whole run in ms.
double Draw(TdmDataBase& module, bool zKsiega) {
    TdmNumeryKsiag dm;
    TKvnDataSetProvider* provider = nullptr;
    QObject owner;
    TKvnClientDataSet* ds = NowyZbiorRejestru(&owner, QStringLiteral("Nowy"), provider);
    ds->QuickExecSQL({QStringLiteral("SELECT * FROM Pobyty WHERE klucz = 0")});
    ds->Append();
    ds->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(kStays + 1);
    module.StartTransaction();
    auto insert = module.NewQuery();
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kDraws; ++i) {
        const int number = zKsiega ? dm.NowyNumer(kYear, kUnit, QStringLiteral("O"), 0, ds)
                                   : dm.NowyNumer(kYear, kUnit, QStringLiteral("X"), 0, nullptr);
        module.QuickExecSQL(
            *insert,
            {QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, "
                            "ZGL_NUMER) VALUES (:k, 1, :r, :y, :u, :n)")},
            {kStays + 1 + i, zKsiega ? QStringLiteral("O") : QStringLiteral("I"), kYear, kUnit,
             zKsiega ? QVariant(number) : QVariant()});
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    module.RollbackTransaction();
    return ms;
}

// The same numbers through the Firebird object API alone: for the book its highest number read by
// one probe down the descending index, the counter row raised past it, the stay stored; the time in
// ms.
double DrawBare(const FbConnectOptions& options, bool zKsiega) {
    bench::BareAttachment attachment(options);
    Firebird::ITransaction* transaction = attachment.Start();
    bench::BareStatement probe(attachment.Handle(), transaction,
                               "SELECT FIRST 1 ZGL_NUMER FROM Pobyty WHERE ZGL_ROK = ? AND ZGL_ZAKLAD = ? "
                               "AND RODZAJ = 'O' AND ZGL_NUMER IS NOT NULL "
                               "ORDER BY ZGL_ROK DESC, ZGL_ZAKLAD DESC, RODZAJ DESC, ZGL_NUMER DESC");
    bench::BareStatement counter(attachment.Handle(), transaction,
                                 "UPDATE NumeryKsiag SET NUMER = MAXVALUE(NUMER, ?) + 1 "
                                 "WHERE ROK = ? AND ZAKLAD = ? AND RODZAJ = ? RETURNING NUMER");
    bench::BareStatement insert(attachment.Handle(), transaction,
                                "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, "
                                "ZGL_NUMER) VALUES (?, 1, ?, ?, ?, ?)");
    const QByteArray kind = zKsiega ? "O" : "X";
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kDraws; ++i) {
        qint64 highest = 0;
        if (zKsiega) {
            probe.SetInt(0, kYear);
            probe.SetInt(1, kUnit);
            probe.Execute(transaction);
            if (probe.Fetch()) {
                highest = probe.Int(0);
                while (probe.Fetch()) {
                }
            }
        }
        counter.SetInt(0, highest);
        counter.SetInt(1, kYear);
        counter.SetInt(2, kUnit);
        counter.SetText(3, kind);
        counter.Execute(transaction);
        insert.SetInt(0, kStays + 1 + i);
        insert.SetText(1, zKsiega ? QByteArray("O") : QByteArray("I"));
        insert.SetInt(2, kYear);
        insert.SetInt(3, kUnit);
        if (zKsiega)
            insert.SetInt(4, counter.Int(0));
        else
            insert.SetNull(4);
        insert.Execute(transaction);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    bench::BareStatus status;
    transaction->rollback(&status);
    return ms;
}

// --- numbers of a series, each committed at once ------------------------------------------

const int kNumbers = bench::Size(2000, 10);
const int kPerProcess = bench::Size(500, 5);
constexpr int kProcesses = 8;

constexpr char kStep[] = "UPDATE NUMERY_SERII SET LICZNIK = LICZNIK + 1 WHERE SERIA = ? RETURNING LICZNIK";

// The transaction our sessions number in: read committed, no waiting for a row another holds.
Firebird::ITransaction* StartNoWait(bench::BareAttachment& attachment) {
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    bench::BareStatus status;
    return attachment.Handle()->startTransaction(&status, sizeof tpb, tpb);
}

// A row another process holds, or (seen under eight processes at once) the row's version gone
// from under the step: the step is undone and made again.
bool IsConflict(const Firebird::FbException& error) {
    const ISC_STATUS* at = error.getStatus()->getErrors();
    while (*at != isc_arg_end) {
        if (at[0] == isc_arg_gds && (at[1] == isc_lock_conflict || at[1] == isc_update_conflict ||
                                     at[1] == isc_deadlock || at[1] == isc_no_cur_rec))
            return true;
        at += at[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The floor: the series' row stepped by a prepared UPDATE … RETURNING in a transaction committed at
// once; a step another process's row lock refuses is made again at once. Under eight processes on
// one row the engine also lets a step pass over the row another has just committed, with no error
// and no row (as the numbering procedure sees it and comes round again): that step is made again
// too, up to a bound past which the row is taken to be missing.
void BareNumbers(bench::BareAttachment& attachment, bench::BareStatement& step, int count) {
    constexpr int kMissedSteps = 10000;
    for (int i = 0; i < count; ++i) {
        Firebird::ITransaction* transaction = StartNoWait(attachment);
        for (int missed = 0;;) {
            try {
                step.Execute(transaction);
                if (step.IsNull(0)) {
                    if (++missed < kMissedSteps)
                        continue;
                    bench::BareStatus status;
                    transaction->rollback(&status);
                    throw std::runtime_error("BareNumbers: the series has no counter row");
                }
                break;
            } catch (const Firebird::FbException& error) {
                if (IsConflict(error))
                    continue;
                bench::BareStatus status;
                transaction->rollback(&status);
                throw;
            }
        }
        bench::BareAttachment::Commit(transaction);
    }
}

// Ours as a window storing a new row numbers it: a unit of work, a numerator of its own, commit.
void OurNumbers(TdmDataBase& module, const QString& series, int count) {
    for (int i = 0; i < count; ++i) {
        module.StartTransaction();
        try {
            TKvnNumerator(module).Next(series, 0);
            module.CommitTransaction();
        } catch (...) {
            module.RollbackTransaction();
            throw;
        }
    }
}

// A process of its own numbering: arguments "--numery", "ours" or "bare", the database, the
// password, the series and the count. It logs in and gives one number untimed (as a program has
// prepared its statements by the time a person saves), says "GOTOWY", waits for a line on its input,
// numbers and prints the time it took ("T ms").
int NumberingProcess(const QStringList& args) {
    const bool bare = args.at(2) == QLatin1String("bare");
    const FbConnectOptions options{args.at(3), QStringLiteral("SYSDBA"), args.at(4)};
    const QString series = args.at(5);
    const int count = args.at(6).toInt();
    const auto go = [] {
        std::printf("GOTOWY\n");
        std::fflush(stdout);
        char line[16];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    };
    QElapsedTimer timer;
    if (bare) {
        bench::BareAttachment attachment(options);
        Firebird::ITransaction* transaction = StartNoWait(attachment);
        bench::BareStatement step(attachment.Handle(), transaction, kStep);
        bench::BareAttachment::Commit(transaction);
        step.SetText(0, series.toUtf8());
        BareNumbers(attachment, step, 1);
        if (!go())
            return 1;
        timer.start();
        BareNumbers(attachment, step, count);
    } else {
        bench::RequiredSession session(options.database, nullptr, QString(), options.password);
        OurNumbers(session.Module(), series, 1);
        if (!go())
            return 1;
        timer.start();
        OurNumbers(session.Module(), series, count);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        session.Logout();
        std::printf("T %.3f\n", ms);
        return 0;
    }
    std::printf("T %.3f\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

// The processes, one per series given (a series may be given several times), started together
// once all are logged in; the time until the last one is done, in ms.
double Processes(const QString& program, const QString& database, const QString& password, bool bare,
                 const QStringList& series) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& one : series) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program,
                       {QStringLiteral("--numery"), bare ? QStringLiteral("bare") : QStringLiteral("ours"),
                        database, password, one, QString::number(kPerProcess)});
        processes.push_back(std::move(process));
    }
    for (auto& process : processes) {
        while (!process->canReadLine())
            if (!process->waitForReadyRead(60000))
                throw EKvnError(QStringLiteral("Proces numerujący nie zgłosił gotowości"));
        if (process->readLine().trimmed() != "GOTOWY")
            throw EKvnError(QStringLiteral("Proces numerujący nie zgłosił gotowości"));
    }
    for (auto& process : processes) {
        process->write("\n");
        process->waitForBytesWritten();
    }
    double slowest = 0;
    for (auto& process : processes) {
        if (!process->waitForFinished(300000)) {
            process->kill();
            process->waitForFinished();
        }
        const QByteArray out = process->readAllStandardOutput().trimmed();
        if (process->exitCode() != 0 || !out.startsWith("T "))
            throw EKvnError(QStringLiteral("Proces numerujący skończył się błędem"));
        slowest = std::max(slowest, out.mid(2).toDouble());
    }
    return slowest;
}

// One process numbering kNumbers numbers, against the library alone; prints the line.
void OneProcess(const char* what, const FbConnectOptions& options) {
    bench::Session session(options.database, nullptr, QString(), options.password);
    if (!session.LoggedIn())
        throw EKvnError(QStringLiteral("Logowanie nieudane"));
    bench::BareAttachment attachment(options);
    Firebird::ITransaction* transaction = StartNoWait(attachment);
    bench::BareStatus status;
    attachment.Handle()->execute(&status, transaction, 0,
                                 "INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES ('BENCH.GOLY', 0)", 3,
                                 nullptr, nullptr, nullptr, nullptr);
    bench::BareStatement step(attachment.Handle(), transaction, kStep);
    bench::BareAttachment::Commit(transaction);
    step.SetText(0, "BENCH.GOLY");
    const QString series = QStringLiteral("BENCH.NASZ");
    BareNumbers(attachment, step, 1);
    OurNumbers(session.Module(), series, 1);
    const FbCounts before = FbCounters::Now();
    OurNumbers(session.Module(), series, kNumbers);
    const FbCounts spent = FbCounters::Now() - before;
    std::printf("  %s: na numer %.2f przygotowań, %.2f transakcji\n", what, double(spent.prepares) / kNumbers,
                double(spent.transactions) / kNumbers);
    const bench::Alternated figure = bench::Alternate(
        kPairs, [&] { BareNumbers(attachment, step, kNumbers); },
        [&] { OurNumbers(session.Module(), series, kNumbers); });
    std::printf("  %s: %.0f numerów/s, goły UPDATE … RETURNING %.0f numerów/s\n", what,
                kNumbers / figure.oursMs * 1000, kNumbers / figure.baselineMs * 1000);
    bench::PrintRatio(what, figure, 1.5);
    session.Logout();
}

// A rate of ours against its baseline's, aim: at least `aim` times the baseline's rate (0: none).
void PrintRate(const char* what, double oursPerSecond, double baselinePerSecond, double ratio, double aim) {
    if (aim <= 0) {
        std::printf("%-44s %9.0f /s  baseline %9.0f /s  %6.2fx\n", what, oursPerSecond, baselinePerSecond,
                    ratio);
        return;
    }
    std::printf("%-44s %9.0f /s  baseline %9.0f /s  %6.2fx  (aim >= %.1fx)%s\n", what, oursPerSecond,
                baselinePerSecond, ratio, aim, ratio >= aim ? "" : "  MISSED");
}

// Eight processes on one series against the bare row lock, and eight on series of their own
// against one process alone, on the test server. Rates are numbers a second of all the processes
// together. How far eight processes on series of their own gain over one is the server's and the
// machine's as much as ours, so that aim is a share of the same gain through the library alone,
// measured in the same rounds (one bare process, eight bare, one of ours, eight of ours).
void ManyProcesses(const QString& program, FbTestDatabase& database, const QString& password) {
    const QStringList shared(kProcesses, QStringLiteral("BENCH.WSPOLNA"));
    QStringList own;
    for (int i = 0; i < kProcesses; ++i)
        own << QStringLiteral("BENCH.WLASNA.%1").arg(i);
    // The bare processes step rows that are there; ours would make theirs.
    for (const QString& series : QStringList{shared.first()} + own)
        database.Connection().ExecuteImmediate(
            QStringLiteral("INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES ('%1', 0)").arg(series));
    const auto run = [&](bool bare, const QStringList& series) {
        return Processes(program, database.Database(), password, bare, series);
    };
    const double total = kProcesses * kPerProcess;
    const bench::Alternated line =
        AlternateTimed([&] { return run(true, shared); }, [&] { return run(false, shared); });
    PrintRate("Next + commit, 8 procesów, jedna seria", total / line.oursMs * 1000,
              total / line.baselineMs * 1000, line.ratio > 0 ? 1 / line.ratio : 0, 0.7);
    std::vector<double> bareOne, bareEight, oursOne, oursEight, bareGain, oursGain, shares;
    for (int i = 0; i < (bench::Small() ? 1 : kPairs); ++i) {
        bareOne.push_back(run(true, {own.first()}));
        bareEight.push_back(run(true, own));
        oursOne.push_back(run(false, {own.first()}));
        oursEight.push_back(run(false, own));
        bareGain.push_back(bareEight.back() > 0 ? kProcesses * bareOne.back() / bareEight.back() : 0);
        oursGain.push_back(oursEight.back() > 0 ? kProcesses * oursOne.back() / oursEight.back() : 0);
        shares.push_back(bareGain.back() > 0 ? oursGain.back() / bareGain.back() : 0);
    }
    PrintRate("goły UPDATE … RETURNING, 8 procesów, własne serie", total / bench::Median(bareEight) * 1000,
              kPerProcess / bench::Median(bareOne) * 1000, bench::Median(bareGain), 0);
    PrintRate("Next + commit, 8 procesów, własne serie", total / bench::Median(oursEight) * 1000,
              kPerProcess / bench::Median(oursOne) * 1000, bench::Median(oursGain), 0);
    std::printf("%-44s %6.2f  (aim >= 0.8)%s\n", "  zysk 8 procesów wobec zysku gołej biblioteki",
                bench::Median(shares), bench::Median(shares) >= 0.8 ? "" : "  MISSED");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 6 && args.at(1) == QLatin1String("--numery")) {
        try {
            return bench::Run([&] { return NumberingProcess(args); });
        } catch (const Firebird::FbException& error) {
            char text[1024];
            FbClient::Util()->formatStatus(text, sizeof text, error.getStatus());
            std::fprintf(stderr, "%s\n", text);
            return 1;
        }
    }
    // An argument "serwer" makes only the figures on the test server, "wbudowany" only the series'
    // numbers on the embedded engine.
    const QString only = args.size() > 1 ? args.at(1) : QString();
    const bool serverOnly = only == QLatin1String("serwer");
    const bool embeddedOnly = only == QLatin1String("wbudowany");
    return bench::Run([&] {
        if (only.isEmpty()) {
            FbConnectOptions options = bench::KeptDatabase(QStringLiteral("BookNumberBench.fdb"), Generate);
            const QString path = options.database;
            bench::RequiredSession session(path);
            TdmDataBase& module = session.Module();
            std::printf("BookNumberBench: %d pobytów, %d jednostek, %d lat; %d numerów, mediana z %d par\n",
                        kStays, kUnits, kYears, kDraws, kPairs);
            // The counter-only book has its row before the runs, so that both sides step it.
            module.StartTransaction();
            auto row = module.NewQuery();
            module.QuickExecSQL(
                *row,
                {QStringLiteral("UPDATE OR INSERT INTO NumeryKsiag (ROK, ZAKLAD, RODZAJ, NUMER) "
                                "VALUES (:r, :z, 'X', 0) MATCHING (ROK, ZAKLAD, RODZAJ)")},
                {kYear, kUnit});
            module.CommitTransaction();
            for (const bool zKsiega : {true, false}) {
                const auto figure = AlternateTimed([&] { return DrawBare(options, zKsiega); },
                                                   [&] { return Draw(module, zKsiega); });
                bench::PrintRatio(zKsiega ? "księga 'O' (maksimum księgi + licznik)" : "sam licznik księgi",
                                  figure);
            }
            session.Logout();
        }
        std::printf("Numery serii, każdy zatwierdzany osobno: %d numerów w jednym procesie, %d w każdym z "
                    "%d procesów\n",
                    kNumbers, kPerProcess, kProcesses);
        if (!serverOnly) {
            FbTestDatabase embedded;
            FbConnectOptions local = embedded.Options();
            local.password = QStringLiteral("bench");
            OneProcess("Next + commit, 1 proces, wbudowany", local);
        }
        if (embeddedOnly)
            return 0;
        QString reason;
        if (const auto server = FbTestServer::Find(&reason)) {
            FbTestDatabase database(*server);
            OneProcess("Next + commit, 1 proces, serwer", database.Options());
            ManyProcesses(app.applicationFilePath(), database, server->password);
            return 0;
        }
        std::printf("Brak serwera testowego (%s): pomiary na serwerze pominięte\n", qPrintable(reason));
        return FbTestServer::Required() ? 1 : 0;
    });
}
