#include "testsupport/db/SessionTestBed.h"

#include "platform/core/KvnError.h"
#include "platform/firebird/FbCounters.h"

// The session's queries over the connection's statement cache: modules make a new query for every
// call, and only the first of a text prepares it; a query inside the unit of work's transaction
// starts no other one.

namespace {

class SqlQueryCacheTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Connection().ExecuteImmediate(
            "CREATE TABLE PODRECZNA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20))");
        database->Connection().ExecuteImmediate("GRANT ALL ON PODRECZNA TO PUBLIC");
        database->Exec("INSERT INTO PODRECZNA VALUES (1, 'pierwsza')");
        database->Exec("INSERT INTO PODRECZNA VALUES (2, 'druga')");
    }

    QVariant Name(const QVariantList& params) {
        auto query = module->NewQuery();
        const auto field = module->QuickExecSQL(*query, {"SELECT NAZWA FROM PODRECZNA", "WHERE KLUCZ = :k"},
                                                params, "NAZWA");
        return query->Eof() ? QVariant() : field->Value();
    }
};

TEST_F(SqlQueryCacheTest, NewQueriesOfOneTextInTheUnitsTransactionPrepareOnceAndStartNothing) {
    EXPECT_EQ(Name({1}).toString(), "pierwsza");
    module->StartTransaction();
    const FbCounts before = FbCounters::Now();
    EXPECT_EQ(Name({2}).toString(), "druga");
    EXPECT_EQ(Name({1}).toString(), "pierwsza");
    EXPECT_FALSE(Name({3}).isValid());
    auto insert = module->NewQuery();
    module->QuickExecSQL(*insert, {"INSERT INTO PODRECZNA VALUES (:k, :n)"}, {3, QStringLiteral("trzecia")});
    EXPECT_EQ(Name({3}).toString(), "trzecia");
    const FbCounts inside = FbCounters::Now() - before;
    // Only the INSERT is new, and it is prepared in the unit's own transaction.
    EXPECT_EQ(inside.prepares, 1);
    EXPECT_EQ(inside.transactions, 0);
    module->RollbackTransaction();
    EXPECT_FALSE(Name({3}).isValid());

    // A value given last time is not there for a query that gives none.
    auto query = module->NewQuery();
    EXPECT_THROW(module->QuickExecSQL(*query, {"SELECT NAZWA FROM PODRECZNA", "WHERE KLUCZ = :k"}, {}),
                 EKvnError);
}

TEST_F(SqlQueryCacheTest, AQueryKeptAcrossAnAlteredTableReadsItsNewColumns) {
    database->Connection().ExecuteImmediate("CREATE TABLE ROSNACA (A INTEGER)");
    database->Connection().ExecuteImmediate("GRANT ALL ON ROSNACA TO PUBLIC");
    database->Exec("INSERT INTO ROSNACA VALUES (5)");
    auto query = module->NewQuery();
    module->QuickExecSQL(*query, {"SELECT * FROM ROSNACA"}, {});
    EXPECT_EQ(query->FieldCount(), 1);
    FbConnection& connection = query->SqlConnection().Connection();
    connection.ExecuteImmediate("ALTER TABLE ROSNACA ADD B INTEGER DEFAULT 6 NOT NULL");
    module->QuickExecSQL(*query, {"SELECT * FROM ROSNACA"}, {});
    ASSERT_EQ(query->FieldCount(), 2);
    EXPECT_EQ(query->FieldByName("B").AsInteger(), 6);
}

} // namespace
