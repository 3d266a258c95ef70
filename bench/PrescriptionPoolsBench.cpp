// The register of prescription-number pools over 1,000,000 prescription headers: the pools with
// their calculated columns (each pool's used numbers counted through the NR_NFZ index, the
// doctor's name read) against the same pools without their calculated columns, in one run (aim: at
// most 3 times). Beside them, the same counts as one grouped statement through the bare API: what
// counting costs by itself. The database is made once beside the program.

#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

constexpr int kDoctors = 50;
const int kPools = bench::Size(2000, 20);
const int kPoolSize = bench::Size(500, 20);
const int kHeaders = kPools * kPoolSize;

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    connection.Create(options);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    FbTransaction transaction(connection);
    transaction.Start();
    const auto put = [&](FbStatement& statement, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            statement.SetParam(i, values.at(i));
        statement.Execute(&transaction);
    };
    FbStatement doctor(connection,
                       QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL, AKTYWNA) "
                                      "VALUES (?, ?, 'Jan', 'L', '1234567', 'T')"));
    for (int d = 1; d <= kDoctors; ++d)
        put(doctor, {1000 + d, QStringLiteral("Lekarz%1").arg(d)});
    FbStatement pool(
        connection,
        QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, "
                       "DATA, TYPRECEPTY, POCZATEK) VALUES (?, '05', ?, ?, ?, ?, ?, '8', '02')"));
    for (int p = 0; p < kPools; ++p) {
        const double start = 1000000.0 + double(p) * kPoolSize;
        put(pool, {p + 1, 1001 + p % kDoctors, start, start + kPoolSize - 1, start + kPoolSize,
                   QDateTime(QDate(2020, 1, 1).addDays(p), QTime())});
    }
    FbStatement header(connection,
                       QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LEKARZ, LP, NR_NFZ, "
                                      "DATAWYSTAWIENIA) VALUES (?, ?, ?, 1, ?, ?)"));
    for (int h = 0; h < kHeaders; ++h) {
        const int p = h / kPoolSize;
        put(header, {h + 1, 1 + h % 20000, 1001 + p % kDoctors, 1000000.0 + h,
                     QDateTime(QDate(2020, 1, 1).addDays(h / 300), QTime())});
        if (h % 100000 == 99999) {
            transaction.CommitRetaining();
            std::fprintf(stderr, "  %d nagłówków\n", h + 1);
        }
    }
    transaction.Commit();
}

double Bare(const FbConnectOptions& options, const QString& sql) {
    FbConnection connection;
    connection.Open(options);
    FbStatement statement(connection, sql);
    FbTransaction transaction(connection);
    transaction.Start();
    QElapsedTimer timer;
    timer.start();
    statement.Execute(&transaction);
    while (statement.Fetch()) {
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    transaction.Commit();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::Run([&] {
        FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("PrescriptionPoolsBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        bench::Session session(path, &program);
        if (!session.LoggedIn())
            return 1;
        constexpr int kRuns = 5;

        int rows = 0;
        qint64 used = 0;
        const double withColumns = bench::Best(kRuns, nullptr, [&] {
            TdmRecepty dm;
            dm.NumeryReceptDoEdycji();
            dm.NumeryReceptOtworz(0, 0);
            KvnDataSet& pools = *dm.NumeryRecept();
            rows = pools.RecordCount();
            used = 0;
            for (pools.First(); !pools.Eof(); pools.Next())
                used += pools.FieldByName(QStringLiteral("Wykorzystano")).AsInteger();
        });
        const double plain = bench::Best(kRuns, nullptr, [&] {
            TdmRecepty dm;
            dm.NumeryReceptOtworz(0, 0);
            KvnDataSet& pools = *dm.NumeryRecept();
            for (pools.First(); !pools.Eof(); pools.Next()) {
            }
        });
        double grouped = 1e300;
        for (int run = 0; run < kRuns; ++run)
            grouped = std::min(
                grouped,
                Bare(options, QStringLiteral("SELECT P.*, (SELECT COUNT(*) FROM NaglowekRecepty N WHERE "
                                             "N.Nr_NFZ BETWEEN P.Nr_start AND P.Nr_end) AS Wykorzystano "
                                             "FROM NumeryRecept P ORDER BY P.Nr_start")));

        std::printf("PrescriptionPoolsBench: najlepszy z %d przebiegów\n", kRuns);
        std::printf(
            "  rejestr pul, %d pul, %d nagłówków (%lld wykorzystanych): z kolumnami wyliczanymi %.1f ms, "
            "bez nich %.1f ms, stosunek %.2f (cel <= 3); same liczenia jednym zapytaniem API %.1f ms, "
            "stosunek %.2f\n",
            rows, kHeaders, static_cast<long long>(used), withColumns, plain, withColumns / plain, grouped,
            withColumns / grouped);
        if (used != kHeaders)
            return 2;
        return 0;
    });
}
