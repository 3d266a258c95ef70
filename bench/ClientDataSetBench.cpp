// Opens 200,000 rows of a ten-column table into a client dataset and applies 20,000 inserted
// rows through its provider, each against the bare work of our Firebird layer: a cursor that
// fetches the same rows, and one prepared INSERT run in one transaction.

#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

constexpr int Rows = 200000;
constexpr int Inserts = 20000;

const char* const Columns = "KLUCZ INTEGER NOT NULL PRIMARY KEY, PACJENT INTEGER, ODDZIAL SMALLINT, "
                            "NAZWISKO VARCHAR(40), IMIE VARCHAR(30), PESEL VARCHAR(11), DATA DATE, "
                            "ZMIENIANO TIMESTAMP, KWOTA NUMERIC(15,2), UWAGI VARCHAR(100)";

qint64 ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The best of a few runs, in milliseconds: the first runs warm the engine's page cache.
void Fill(FbConnection& connection) {
    connection.ExecuteImmediate(QStringLiteral("CREATE TABLE BENCH10 (%1)").arg(QLatin1String(Columns)));
    connection.ExecuteImmediate(QStringLiteral("CREATE TABLE BENCH_INS (%1)").arg(QLatin1String(Columns)));
    connection.ExecuteImmediate(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO BENCH10 VALUES (:I, MOD(:I * 7919, 50000), MOD(:I, 40), 'Kowalski' || MOD(:I, 100), "
            "'Małgorzata', 80010100000 + :I, DATEADD(MOD(:I, 1500) DAY TO DATE '2020-01-01'), "
            "DATEADD(MOD(:I, 86400) SECOND TO TIMESTAMP '2021-03-04 00:00:00'), MOD(:I * 31, 1000000) / "
            "100.0, "
            "IIF(MOD(:I, 3) = 0, 'Pacjent przyjęty w trybie nagłym, skierowanie do poradni', NULL)); "
            "I = I + 1; END END")
            .arg(Rows));
}

// What one inserted row holds; the same for both ways of inserting.
QVariantList RowValues(int i) {
    return {i,
            i % 50000,
            i % 40,
            QStringLiteral("Nowak%1").arg(i % 100),
            QStringLiteral("Żaneta"),
            QString::number(90010100000LL + i),
            QDate(2022, 1, 1).addDays(i % 700),
            QDateTime(QDate(2022, 5, 6), QTime(i % 24, i % 60)),
            QVariant::fromValue(FbDecimal{i * 13LL, 2}),
            i % 2 ? QVariant(QStringLiteral("uwagi")) : QVariant()};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
    try {
        FbTestDatabase database;
        Fill(database.Connection());
        TdmDataBase module;
        if (!bench::Login(module, database.Database()))
            return 1;
        TdmSystem system(module);
        TKvnDataSetProvider* provider = system.NewProvider();
        FbConnection& connection = provider->DataSet().SqlConnection().Connection();

        // --- Opening ------------------------------------------------------------------------------
        int fetched = 0;
        const double cursorMs = bench::Best(3, nullptr, [&] {
            FbStatement statement(connection, QStringLiteral("SELECT * FROM BENCH10"));
            statement.Execute();
            fetched = 0;
            while (statement.Fetch())
                ++fetched;
        });
        TKvnClientDataSet ds;
        ds.SetProvider(provider);
        const double openMs = bench::Best(
            3, [&] { ds.Close(); }, [&] { ds.QuickExecSQL({"SELECT * FROM BENCH10"}); });
        ds.Close();
        const qint64 before = ResidentBytes();
        ds.QuickExecSQL({"SELECT * FROM BENCH10"});
        const qint64 after = ResidentBytes();
        std::printf("rows: %d (cursor %d), columns: %d\n", ds.RecordCount(), fetched, ds.FieldCount());
        std::printf("bare FbStatement cursor:        %8.1f ms\n", cursorMs);
        std::printf("client dataset QuickExecSQL:    %8.1f ms\n", openMs);
        std::printf("open ratio:                     %8.2fx  (aim <= 1.3x)\n", openMs / cursorMs);
        std::printf("memory, engine's count:         %8.1f bytes per row\n", double(ds.MemoryBytes()) / Rows);
        std::printf("memory, resident growth:        %8.1f bytes per row\n", double(after - before) / Rows);
        ds.Close();

        // --- Inserting ----------------------------------------------------------------------------
        const QString insert =
            QStringLiteral("INSERT INTO BENCH_INS VALUES (:a, :b, :c, :d, :e, :f, :g, :h, :i, :j)");
        const auto clear = [&] { connection.ExecuteImmediate(QStringLiteral("DELETE FROM BENCH_INS")); };
        const double preparedMs = bench::Best(3, clear, [&] {
            FbTransaction transaction(connection);
            transaction.Start();
            FbStatement statement(connection, insert);
            for (int i = 1; i <= Inserts; ++i) {
                const QVariantList values = RowValues(i);
                for (int c = 0; c < values.size(); ++c)
                    statement.SetParam(c, values.at(c));
                statement.Execute(&transaction);
            }
            transaction.Commit();
        });

        double appendMs = 0;
        const double applyMs = bench::Best(
            3,
            [&] {
                clear();
                ds.QuickExecSQL({"SELECT * FROM BENCH_INS"});
                QElapsedTimer timer;
                timer.start();
                ds.DisableControls();
                for (int i = 1; i <= Inserts; ++i) {
                    ds.Append();
                    const QVariantList values = RowValues(i);
                    for (int c = 0; c < values.size(); ++c) {
                        if (c == 8)
                            ds.Field(c)->SetAsCurrency(
                                KvnCurrency::FromScaled(values.at(c).value<FbDecimal>().units, 2));
                        else
                            ds.Field(c)->SetValue(values.at(c));
                    }
                    ds.Post();
                }
                ds.EnableControls();
                appendMs = double(timer.nsecsElapsed()) / 1e6;
            },
            [&] {
                module.RunTransaction(
                    nullptr, [&](QObject*) { ds.ApplyUpdates(-1); }, nullptr, nullptr);
            });
        QStringList count{QStringLiteral("SELECT COUNT(*) AS ILE FROM BENCH_INS")};
        auto query = module.NewQuery();
        module.QuickExecSQL(*query, count, {});
        std::printf("inserted rows: %d (in the table: %d)\n", Inserts, query->FieldByName("ILE").AsInteger());
        std::printf("one prepared INSERT, one transaction: %8.1f ms\n", preparedMs);
        std::printf("provider ApplyUpdates:          %8.1f ms  (appending the rows before: %.1f ms)\n",
                    applyMs, appendMs);
        std::printf("apply ratio:                    %8.2fx  (aim <= 2x)\n", applyMs / preparedMs);
        TdmSystem::FreeProvider(provider);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
