#include "framework/session/KvnSqlConnection.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/KvnTransactionScope.h"
#include "testsupport/db/SessionTestBed.h"

#include <stdexcept>

namespace {

class TransactionScopeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<SessionDatabase>(Backend::Embedded); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        database->Exec("DELETE FROM Zasoby");
        connection->Open(database->Database().Options());
    }

    void Insert(const QString& name) {
        TKvnSqlQuery query(connection);
        query.SQL = {
            "INSERT INTO Zasoby (IDPOLACZENIA, OSOBA, ZASOB, TRYB, ILOSC) VALUES (1, 1, :z, '0', 1)"};
        query.Params = {name};
        query.ExecSQL();
    }

    static int Stored(const QString& name) {
        return database->Count("SELECT COUNT(*) FROM Zasoby WHERE Zasob = :z", {name});
    }

    static inline std::unique_ptr<SessionDatabase> database;
    std::shared_ptr<TKvnSqlConnection> connection =
        std::make_shared<TKvnSqlConnection>(FbTransactionOptions::NoWait());
};

TEST_F(TransactionScopeTest, CommitsTheTransactionItStarted) {
    TKvnTransactionScope scope(*connection);
    EXPECT_TRUE(connection->InTransaction());
    Insert("A");
    EXPECT_EQ(Stored("A"), 0);
    scope.Commit();
    EXPECT_FALSE(connection->InTransaction());
    EXPECT_EQ(Stored("A"), 1);
}

TEST_F(TransactionScopeTest, RollsBackWhatWasNotCommitted) {
    {
        TKvnTransactionScope scope(*connection);
        Insert("B");
    }
    EXPECT_FALSE(connection->InTransaction());
    EXPECT_EQ(Stored("B"), 0);

    EXPECT_THROW(
        {
            TKvnTransactionScope scope(*connection);
            Insert("C");
            throw std::runtime_error("przerwane");
        },
        std::runtime_error);
    EXPECT_FALSE(connection->InTransaction());
    EXPECT_EQ(Stored("C"), 0);
}

TEST_F(TransactionScopeTest, LeavesTheCallersUnitOfWorkToTheCaller) {
    connection->StartTransaction();
    {
        TKvnTransactionScope scope(*connection);
        Insert("D");
        scope.Commit();
    }
    {
        TKvnTransactionScope scope(*connection);
        Insert("E");
    }
    EXPECT_TRUE(connection->InTransaction());
    EXPECT_EQ(Stored("D"), 0);
    connection->Commit();
    EXPECT_EQ(Stored("D"), 1);
    EXPECT_EQ(Stored("E"), 1);
}

} // namespace
