#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The counts of one piece of work, as the login's and the benchmarks' figures are read. The
// transactions a statement starts for itself are its own business and not looked at here.
TEST(FbCountersTest, CountAttachmentsTransactionsAndPreparesOfAPieceOfWork) {
    FbTestDatabase database;
    FbConnection& connection = database.Connection();
    constexpr qint64 kAny = -1;
    struct Case {
        const char* what;
        std::function<void()> work;
        FbCounts expected;
    };
    const std::vector<Case> cases = {
        {"an attachment",
         [&] {
             FbConnection other;
             other.Open(connection.Options());
         },
         {1, 0, 0}},
        {"a transaction started again after its commit",
         [&] {
             FbTransaction transaction(connection);
             transaction.Commit();
             transaction.Start();
             transaction.Commit();
         },
         {0, 2, 0}},
        {"two statements",
         [&] {
             FbTransaction transaction(connection);
             for (int i = 0; i < 2; ++i) {
                 FbStatement statement(connection, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                 statement.Execute(&transaction);
                 statement.Close();
             }
         },
         {0, kAny, 2}},
    };
    for (const Case& c : cases) {
        const FbCounts before = FbCounters::Now();
        c.work();
        const FbCounts counted = FbCounters::Now() - before;
        EXPECT_EQ(counted.attachments, c.expected.attachments) << c.what;
        if (c.expected.transactions != kAny) {
            EXPECT_EQ(counted.transactions, c.expected.transactions) << c.what;
        }
        EXPECT_EQ(counted.prepares, c.expected.prepares) << c.what;
    }
}

} // namespace
