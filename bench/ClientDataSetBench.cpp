// Opens 200,000 rows of a ten-column table into a client dataset and applies 20,000 inserted
// rows through its provider. Every opening figure is the median ratio to the client library's own
// fetch of the same rows (its object API fetching into one buffer), the two run in turn; the
// memory the open rows hold is set against the bytes of their values; the inserts are measured
// against the object API running one prepared INSERT in one transaction. Both on the embedded engine and,
// when it runs, on the test server on 127.0.0.1.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnResidentMemory.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <firebird/Interface.h>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

const int Rows = bench::Size(200000, 2000);
const int Inserts = bench::Size(20000, 200);
// Pairs of runs (baseline, ours) whose ratios give the median.
constexpr int Runs = 7;

const char* const Columns = "KLUCZ INTEGER NOT NULL PRIMARY KEY, PACJENT INTEGER, ODDZIAL SMALLINT, "
                            "NAZWISKO VARCHAR(40), IMIE VARCHAR(30), PESEL VARCHAR(11), DATA DATE, "
                            "ZMIENIANO TIMESTAMP, KWOTA NUMERIC(15,2), UWAGI VARCHAR(100)";
const char* const Select = "SELECT * FROM BENCH10";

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

// The baseline: the client library alone, on an attachment of its own. One statement, one cursor,
// one buffer laid out by the statement's own output metadata, fetchNext until the end. Given
// `rawBytes`, it also adds up what the values themselves take: each non-null number and date at its
// own size, each text at its UTF-8 length.
int ObjectApiFetch(bench::BareAttachment& bare, qint64* rawBytes = nullptr) {
    Firebird::ITransaction* transaction = bare.Start();
    int rows = 0;
    {
        bench::BareStatement statement(bare.Handle(), transaction, Select);
        statement.Execute(transaction);
        const unsigned columns = rawBytes ? statement.ColumnCount() : 0;
        while (statement.Fetch()) {
            ++rows;
            for (unsigned c = 0; c < columns; ++c)
                if (!statement.IsNull(c))
                    *rawBytes += statement.ValueBytes(c);
        }
    }
    bench::BareAttachment::Commit(transaction);
    return rows;
}

// The baseline of the inserts: one INSERT prepared by hand, each row's values (those of
// RowValues) written straight into the buffer its input metadata lays out, every row in one
// read-committed transaction.
void ObjectApiInsert(bench::BareAttachment& bare) {
    Firebird::ITransaction* transaction = bare.Start();
    {
        bench::BareStatement statement(bare.Handle(), transaction,
                                       "INSERT INTO BENCH_INS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QByteArray name = QStringLiteral("Żaneta").toUtf8();
        for (int i = 1; i <= Inserts; ++i) {
            statement.SetInt(0, i);
            statement.SetInt(1, i % 50000);
            statement.SetInt(2, i % 40);
            statement.SetText(3, "Nowak" + QByteArray::number(i % 100));
            statement.SetText(4, name);
            statement.SetText(5, QByteArray::number(90010100000LL + i));
            statement.SetTimestamp(6, QDateTime(QDate(2022, 1, 1).addDays(i % 700), QTime()));
            statement.SetTimestamp(7, QDateTime(QDate(2022, 5, 6), QTime(i % 24, i % 60)));
            statement.SetInt(8, i * 13LL);
            if (i % 2)
                statement.SetText(9, "uwagi");
            else
                statement.SetNull(9);
            statement.Execute(transaction);
        }
    }
    bench::BareAttachment::Commit(transaction);
}

// Our layer's cursor, every value read through the typed readers as a loader would read it.
int TypedCursorFetch(FbConnection& connection) {
    FbStatement statement(connection, QString::fromLatin1(Select));
    statement.Execute();
    const int count = statement.ColumnCount();
    std::vector<FbColumn::Type> types;
    for (const FbColumn& column : statement.Columns())
        types.push_back(column.type);
    int rows = 0;
    qint64 sink = 0;
    while (statement.Fetch()) {
        ++rows;
        for (int i = 0; i < count; ++i) {
            if (statement.IsNull(i))
                continue;
            switch (types[size_t(i)]) {
            case FbColumn::Type::VarChar:
            case FbColumn::Type::Char:
                sink += statement.AsUtf8(i).size();
                break;
            case FbColumn::Type::Date:
                sink += statement.AsJulianDay(i);
                break;
            case FbColumn::Type::Timestamp:
                sink += statement.AsJulianDay(i) + statement.AsMilliseconds(i);
                break;
            default:
                sink += statement.AsInteger(i);
                break;
            }
        }
    }
    return sink == 0 ? -1 : rows;
}

// The cursor asked for every value as a QVariant, as callers of Value do.
int VariantCursorFetch(FbConnection& connection) {
    FbStatement statement(connection, QString::fromLatin1(Select));
    statement.Execute();
    int rows = 0;
    qint64 sink = 0;
    while (statement.Fetch()) {
        ++rows;
        for (int i = 0; i < statement.ColumnCount(); ++i)
            sink += statement.Value(i).isNull() ? 0 : 1;
    }
    return sink == 0 ? -1 : rows;
}

// What the process holds from the allocator: its heap and its own mappings.
qint64 HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

void PrintMemory(const char* what, qint64 bytes, qint64 rawBytes) {
    const double ratio = double(bytes) / double(rawBytes);
    std::printf("%-44s %9.1f MB  raw values %6.1f MB  %6.2fx  (aim <= 2.0x)%s\n", what, double(bytes) / 1e6,
                double(rawBytes) / 1e6, ratio, ratio <= 2.0 ? "" : "  MISSED");
}

bool Run(FbTestDatabase& database, const char* where, const QString& password) {
    std::printf("=== %s ===\n", where);
    Fill(database.Connection());
    TdmDataBase module;
    if (!bench::Login(module, database.Database(), QString(), password))
        return false;
    TdmSystem system(module);
    TKvnDataSetProvider* provider = system.NewProvider();
    FbConnection& connection = provider->DataSet().SqlConnection().Connection();
    bench::BareAttachment bare(database.Options());

    // --- Opening ----------------------------------------------------------------------------------
    // The memory first, while nothing freed by earlier openings lies in the heap to be taken again:
    // after a bare scan of the same rows (the engine's page cache is warm then), what holding the
    // rows adds, against the bytes of the values themselves.
    qint64 rawBytes = 0;
    const int apiRows = ObjectApiFetch(bare, &rawBytes);
    TKvnClientDataSet ds;
    ds.SetProvider(provider);
    const qint64 residentBefore = KvnResidentMemory::Bytes();
    const qint64 heapBefore = HeapBytes();
    ds.QuickExecSQL({Select});
    const qint64 heapAfter = HeapBytes();
    const qint64 residentAfter = KvnResidentMemory::Bytes();
    std::printf("rows: %d (object API %d), columns: %d\n", ds.RecordCount(), apiRows, ds.FieldCount());
    PrintMemory("memory, allocated for the rows:", heapAfter - heapBefore, rawBytes);
    PrintMemory("memory, resident growth:", residentAfter - residentBefore, rawBytes);
    std::printf("memory, engine's count: %.1f bytes per row (raw values %.1f)\n",
                double(ds.MemoryBytes()) / Rows, double(rawBytes) / Rows);
    ds.Close();

    const auto baseline = [&] { ObjectApiFetch(bare); };
    bench::PrintRatio("FbStatement cursor, typed readers:",
                      bench::Alternate(Runs, baseline, [&] { TypedCursorFetch(connection); }), 1.3);
    bench::PrintRatio("FbStatement cursor, every Value():",
                      bench::Alternate(Runs, baseline, [&] { VariantCursorFetch(connection); }));
    bench::PrintRatio("client dataset QuickExecSQL:",
                      bench::Alternate(
                          Runs, baseline, [&] { ds.QuickExecSQL({Select}); }, [&] { ds.Close(); }),
                      1.3);
    ds.Close();

    // --- Inserting --------------------------------------------------------------------------------
    // Both sides start from an empty table and the same rows appended to the dataset; the
    // baseline inserts its own copy of them, ours resolves the dataset's change log.
    double appendMs = 0;
    const auto prepare = [&] {
        connection.ExecuteImmediate(QStringLiteral("DELETE FROM BENCH_INS"));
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
    };
    const bench::Alternated apply = bench::Alternate(
        3, [&] { ObjectApiInsert(bare); },
        [&] {
            module.RunTransaction(
                nullptr, [&](QObject*) { ds.ApplyUpdates(-1); }, nullptr, nullptr);
        },
        prepare);
    QStringList count{QStringLiteral("SELECT COUNT(*) AS ILE FROM BENCH_INS")};
    auto query = module.NewQuery();
    module.QuickExecSQL(*query, count, {});
    std::printf("inserted rows: %d (in the table: %d)\n", Inserts, query->FieldByName("ILE").AsInteger());
    bench::PrintRatio("provider ApplyUpdates:", apply, 2.0);
    std::printf("appending the rows to the dataset before: %.1f ms\n", appendMs);
    ds.Close();
    TdmSystem::FreeProvider(provider);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
        {
            FbTestDatabase database;
            if (!Run(database, "embedded engine", QStringLiteral("bench")))
                return 1;
        }
        QString reason;
        const auto server = FbTestServer::Find(&reason);
        if (!server) {
            std::printf("=== server on 127.0.0.1: not measured (%s) ===\n", qPrintable(reason));
            return FbTestServer::Required() ? 1 : 0;
        }
        FbTestDatabase database(*server);
        if (!Run(database, "server on 127.0.0.1", server->password))
            return 1;
        return 0;
    });
}
