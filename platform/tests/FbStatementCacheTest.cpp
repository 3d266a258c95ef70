#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class FbStatementCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<FbTestDatabase>();
        FbConnection& db = database->Connection();
        db.ExecuteImmediate("CREATE TABLE KLUCZE (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20))");
        db.ExecuteImmediate("INSERT INTO KLUCZE VALUES (1, 'jeden')");
        db.ExecuteImmediate("INSERT INTO KLUCZE VALUES (2, 'dwa')");
        db.ExecuteImmediate("INSERT INTO KLUCZE VALUES (3, 'trzy')");
    }
    static void TearDownTestSuite() { database.reset(); }

    // Each test on an attachment of its own, so that it starts with an empty cache.
    void SetUp() override { connection = database->Connect(); }

    static qint64 Prepares() { return FbCounters::Now().prepares; }

    QString Name(int id, FbTransaction* transaction = nullptr) {
        FbStatement select(*connection, "SELECT NAZWA FROM KLUCZE WHERE ID = :id", transaction);
        select.SetParam("id", id);
        select.Execute(transaction);
        const QString name = select.Fetch() ? select.Value(0).toString() : QStringLiteral("(brak)");
        select.Close();
        return name;
    }

    static std::unique_ptr<FbTestDatabase> database;
    std::unique_ptr<FbConnection> connection;
};

std::unique_ptr<FbTestDatabase> FbStatementCacheTest::database;

TEST_F(FbStatementCacheTest, ATextIsPreparedOnceAndItsValuesDoNotLeakIntoTheNextUse) {
    const qint64 before = Prepares();
    EXPECT_EQ(Name(1), "jeden");
    EXPECT_EQ(Name(3), "trzy");
    EXPECT_EQ(Name(4), "(brak)");
    EXPECT_EQ(Name(2), "dwa");
    EXPECT_EQ(Prepares() - before, 1);

    // The same text reused starts with nothing bound, whatever the last user bound.
    FbStatement again(*connection, "SELECT NAZWA FROM KLUCZE WHERE ID = :id");
    EXPECT_EQ(Prepares() - before, 1);
    EXPECT_THROW(again.Execute(), FbError);
    // Names are the caller's own even where the server got the same text.
    FbStatement renamed(*connection, "SELECT NAZWA FROM KLUCZE WHERE ID = :klucz");
    EXPECT_EQ(renamed.ParamNames(), QStringList{"KLUCZ"});
    renamed.SetParam("klucz", 2);
    renamed.Execute();
    ASSERT_TRUE(renamed.Fetch());
    EXPECT_EQ(renamed.Value("NAZWA").toString(), "dwa");
}

TEST_F(FbStatementCacheTest, TwoLiveStatementsOfOneTextHaveACursorEach) {
    FbTransaction transaction(*connection);
    const qint64 before = Prepares();
    const QString sql = "SELECT ID FROM KLUCZE WHERE ID >= :od ORDER BY ID";
    {
        FbStatement first(*connection, sql, &transaction);
        FbStatement second(*connection, sql, &transaction);
        EXPECT_EQ(Prepares() - before, 2);
        first.SetParam("od", 1);
        second.SetParam("od", 2);
        first.Execute(&transaction);
        second.Execute(&transaction);
        QList<int> rows;
        while (first.Fetch() && second.Fetch())
            rows << first.Value(0).toInt() << second.Value(0).toInt();
        EXPECT_EQ(rows, (QList<int>{1, 2, 2, 3}));
    }
    // Both went back: two at once again need no prepare.
    FbStatement third(*connection, sql, &transaction);
    FbStatement fourth(*connection, sql, &transaction);
    EXPECT_EQ(Prepares() - before, 2);
    EXPECT_EQ(connection->StatementCache().IdleCount(), 0u);
}

TEST_F(FbStatementCacheTest, ClosingOrReopeningTheConnectionDropsTheCache) {
    EXPECT_EQ(Name(1), "jeden");
    EXPECT_EQ(connection->StatementCache().IdleCount(), 1u);
    const FbConnectOptions options = connection->Options();
    connection->Close();
    EXPECT_EQ(connection->StatementCache().IdleCount(), 0u);
    connection->Open(options);
    const qint64 before = Prepares();
    EXPECT_EQ(Name(2), "dwa");
    EXPECT_EQ(Prepares() - before, 1);

    // Opening again without closing first drops it too.
    connection->Open(options);
    EXPECT_EQ(connection->StatementCache().IdleCount(), 0u);
    EXPECT_EQ(Name(3), "trzy");
}

TEST_F(FbStatementCacheTest, ATableAlteredAndSelectedAgainGivesItsNewColumns) {
    struct Case {
        const char* route;
        std::function<void(FbConnection&, const QString&)> alter;
    };
    const std::vector<Case> cases = {
        {"ExecuteImmediate", [](FbConnection& c, const QString& sql) { c.ExecuteImmediate(sql); }},
        {"FbStatement",
         [](FbConnection& c, const QString& sql) {
             FbStatement ddl(c, sql);
             ddl.Execute();
         }},
        {"inside a transaction",
         [](FbConnection& c, const QString& sql) {
             FbTransaction transaction(c);
             FbStatement ddl(c, sql, &transaction);
             ddl.Execute(&transaction);
             transaction.Commit();
         }},
    };
    int table = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("ZMIENIANA%1").arg(++table);
        connection->ExecuteImmediate(QStringLiteral("CREATE TABLE %1 (A INTEGER)").arg(name));
        connection->ExecuteImmediate(QStringLiteral("INSERT INTO %1 VALUES (7)").arg(name));
        const QString select = QStringLiteral("SELECT * FROM %1").arg(name);
        auto held = std::make_unique<FbStatement>(*connection, select);
        EXPECT_EQ(held->ColumnCount(), 1) << c.route;
        { FbStatement idle(*connection, select); }
        c.alter(*connection,
                QStringLiteral("ALTER TABLE %1 ADD B VARCHAR(5) DEFAULT 'nowa' NOT NULL").arg(name));
        EXPECT_TRUE(held->IsStale()) << c.route;
        FbStatement after(*connection, select);
        EXPECT_FALSE(after.IsStale()) << c.route;
        ASSERT_EQ(after.ColumnCount(), 2) << c.route;
        after.Execute();
        ASSERT_TRUE(after.Fetch()) << c.route;
        EXPECT_EQ(after.Value("B").toString(), "nowa") << c.route;
        after.Close();
        held.reset();
        // The outdated one was freed, not kept beside the new one.
        EXPECT_EQ(connection->StatementCache().Take(after.PreparedSql()), nullptr) << c.route;
    }
}

TEST_F(FbStatementCacheTest, TheLeastRecentlyUsedIdleStatementsArePastTheBound) {
    connection->StatementCache().SetLimit(3);
    const auto select = [&](int n) {
        FbStatement statement(*connection, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(n));
        statement.Execute();
        statement.Fetch();
        return statement.Value(0).toInt();
    };
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(select(n), n);
    EXPECT_EQ(connection->StatementCache().IdleCount(), 3u);
    qint64 before = Prepares();
    select(3);
    select(5);
    EXPECT_EQ(Prepares() - before, 0);
    before = Prepares();
    select(1);
    EXPECT_EQ(Prepares() - before, 1);
    EXPECT_EQ(connection->StatementCache().IdleCount(), 3u);
    // 4 was the least recently used when 1 came back.
    before = Prepares();
    select(4);
    EXPECT_EQ(Prepares() - before, 1);

    connection->StatementCache().SetLimit(0);
    EXPECT_EQ(connection->StatementCache().IdleCount(), 0u);
    EXPECT_EQ(select(6), 6);
    EXPECT_EQ(connection->StatementCache().IdleCount(), 0u);
}

TEST_F(FbStatementCacheTest, AFailedExecutionLeavesTheCachedStatementUsable) {
    const QString insert = "INSERT INTO KLUCZE (ID, NAZWA) VALUES (:id, :nazwa)";
    FbTransaction transaction(*connection);
    const auto add = [&](int id) {
        FbStatement statement(*connection, insert, &transaction);
        statement.SetParam("id", id);
        statement.SetParam("nazwa", QStringLiteral("k%1").arg(id));
        statement.Execute(&transaction);
    };
    add(100);
    const qint64 before = Prepares();
    try {
        add(100);
        ADD_FAILURE() << "a duplicate key was stored";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsUniqueViolation()) << e.what();
    }
    add(101);
    EXPECT_EQ(Prepares() - before, 0);
    // A text the server refuses is not kept, and leaves the rest as it was.
    EXPECT_THROW(FbStatement(*connection, "SELECT NIEMA FROM KLUCZE"), FbError);
    EXPECT_EQ(Name(100, &transaction), "k100");
    EXPECT_EQ(Name(101, &transaction), "k101");
    transaction.Rollback();
}

TEST_F(FbStatementCacheTest, APrepareInsideTheCallersTransactionStartsNoOtherOne) {
    FbTransaction transaction(*connection);
    const FbCounts before = FbCounters::Now();
    EXPECT_EQ(Name(2, &transaction), "dwa");
    const FbCounts first = FbCounters::Now() - before;
    EXPECT_EQ(first.prepares, 1);
    EXPECT_EQ(first.transactions, 0);
    EXPECT_EQ(first.attachments, 0);
    transaction.Commit();

    // Outside one, the prepare has a short one of its own and the execution another.
    connection->StatementCache().Drop();
    const FbCounts outside = FbCounters::Now();
    EXPECT_EQ(Name(2), "dwa");
    EXPECT_EQ((FbCounters::Now() - outside).transactions, 2);
    const FbCounts cached = FbCounters::Now();
    EXPECT_EQ(Name(2), "dwa");
    EXPECT_EQ((FbCounters::Now() - cached).transactions, 1);
    EXPECT_EQ((FbCounters::Now() - cached).prepares, 0);
}

TEST_F(FbStatementCacheTest, DdlIsNeverKept) {
    connection->ExecuteImmediate("CREATE TABLE NIETRZYMANA (A INTEGER)");
    QString text;
    {
        FbStatement ddl(*connection, "DROP TABLE NIETRZYMANA");
        text = ddl.PreparedSql();
        ddl.Execute();
    }
    EXPECT_EQ(connection->StatementCache().Take(text), nullptr);
}

TEST_F(FbStatementCacheTest, ValuesOfOtherKindsAndLengthsThroughOneCachedTextArriveWhole) {
    connection->ExecuteImmediate(
        "CREATE TABLE ROZNE (ID INTEGER NOT NULL PRIMARY KEY, T VARCHAR(200), N DOUBLE PRECISION)");
    const QString longText = QStringLiteral("Źdźbło ").repeated(20);
    const std::vector<std::pair<QVariant, QVariant>> cases = {
        {QStringLiteral("krótki"), 1.5},
        {longText, 2},
        {QVariant(), QVariant()},
        {QStringLiteral("x"), QStringLiteral("3.25")},
        {QStringLiteral("ąę").repeated(50), QVariant(4)},
        {12345, 0.5},
    };
    FbTransaction transaction(*connection);
    int id = 0;
    for (const auto& [text, number] : cases) {
        FbStatement insert(*connection, "INSERT INTO ROZNE VALUES (:id, :t, :n)", &transaction);
        insert.SetParam("id", ++id);
        insert.SetParam("t", text);
        insert.SetParam("n", number);
        insert.Execute(&transaction);
    }
    id = 0;
    for (const auto& [text, number] : cases) {
        FbStatement select(*connection, "SELECT T, N FROM ROZNE WHERE ID = :id", &transaction);
        select.SetParam("id", ++id);
        select.Execute(&transaction);
        ASSERT_TRUE(select.Fetch()) << id;
        EXPECT_EQ(select.Value(0).toString(), text.toString()) << id;
        EXPECT_EQ(select.Value(0).isNull(), text.isNull()) << id;
        EXPECT_EQ(select.Value(1).isNull(), number.isNull()) << id;
        EXPECT_DOUBLE_EQ(select.Value(1).toDouble(), number.toDouble()) << id;
    }
    transaction.Rollback();
}

} // namespace
