// A small keyed SELECT run again and again inside one transaction, as data modules run their look-ups:
// a new TKvnSqlQuery each time (the statement comes from the connection's cache) against the
// client library with one statement prepared once. On the embedded engine and, when it answers,
// on the test server.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbCounters.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/FbTestServer.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kKeys = 1000;
const char* const kSelect = "SELECT ID, NAZWA FROM BENCH_KLUCZE WHERE ID = ?";

void Fill(FbConnection& connection) {
    connection.ExecuteImmediate(
        QStringLiteral("CREATE TABLE BENCH_KLUCZE (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40))"));
    connection.ExecuteImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
                                               "  WHILE (I <= %1) DO BEGIN\n"
                                               "    INSERT INTO BENCH_KLUCZE VALUES (:I, 'nazwa ' || :I);\n"
                                               "    I = I + 1;\n"
                                               "  END\n"
                                               "END")
                                    .arg(kKeys));
}

bool Run(FbTestDatabase& database, const QString& password) {
    TdmDataBase module;
    if (!bench::Login(module, database.Database(), QString(), password))
        return false;
    Fill(database.Connection());
    bench::BareAttachment bare(database.Options());
    const int runs = bench::Size(5000, 50);
    qint64 checksum = 0;
    qint64 bareChecksum = 0;

    const auto baseline = [&] {
        Firebird::ITransaction* transaction = bare.Start();
        bench::BareStatement select(bare.Handle(), transaction, kSelect);
        for (int i = 0; i < runs; ++i) {
            select.SetInt(0, i % kKeys + 1);
            select.Execute(transaction);
            while (select.Fetch())
                bareChecksum += select.Int(0) + select.Text(1).size();
        }
        bench::BareAttachment::Commit(transaction);
    };
    FbCounts counted;
    const auto ours = [&] {
        const FbCounts before = FbCounters::Now();
        module.StartTransaction();
        for (int i = 0; i < runs; ++i) {
            const auto query = module.NewQuery();
            query->SQL = QStringList{QStringLiteral("SELECT ID, NAZWA FROM BENCH_KLUCZE WHERE ID = :ID")};
            query->Params = {i % kKeys + 1};
            query->Open();
            for (; !query->Eof(); query->Next())
                checksum += query->Fields(0).AsInteger() + query->Fields(1).AsString().size();
        }
        module.CommitTransaction();
        counted = FbCounters::Now() - before;
    };
    const bench::Alternated figure = bench::Alternate(9, baseline, ours);
    if (checksum != bareChecksum) {
        std::fprintf(stderr, "Wyniki różnią się: %lld wobec %lld\n", checksum, bareChecksum);
        return false;
    }
    char what[96];
    std::snprintf(what, sizeof what, "keyed SELECT x%d, new query each, one tr.:", runs);
    bench::PrintRatio(what, figure, 1.5);
    std::printf("last run: %lld prepares, %lld transactions started\n", counted.prepares,
                counted.transactions);
    module.LogoutDataBase(module.ConnectionId(), module.UserKey(), false);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        QString reason;
        const std::optional<FbTestServer> server = FbTestServer::Find(&reason);
        for (const bool onServer : {false, true}) {
            if (onServer && !server) {
                std::printf("=== server on 127.0.0.1: not measured (%s) ===\n", qPrintable(reason));
                return FbTestServer::Required() ? 1 : 0;
            }
            std::printf("=== %s ===\n", onServer ? "server on 127.0.0.1" : "embedded engine");
            const auto database =
                onServer ? std::make_unique<FbTestDatabase>(*server) : std::make_unique<FbTestDatabase>();
            if (!Run(*database, onServer ? server->password : QStringLiteral("bench")))
                return 1;
        }
        return 0;
    });
}
