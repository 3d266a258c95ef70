#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbError.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

class ReadOnlyWorkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        database->Connection().ExecuteImmediate(
            "CREATE TABLE RO_LISTA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20))");
        database->Exec("INSERT INTO RO_LISTA VALUES (1, 'Nowak')");
    }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = LoginSysdba(*module, *database);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
    }

    static inline std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TdmDataBase> module;
};

TEST_F(ReadOnlyWorkTest, ReadsButNeverWrites) {
    const auto query = module->NewQuery();
    int count = 0;
    module->RunReadOnly([&] {
        module->QuickExecSQL(*query, {"SELECT COUNT(*) AS ile FROM RO_LISTA"}, {});
        count = query->FieldByName("ile").AsInteger();
    });
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(module->InTransaction());

    // A write in the read-only unit is refused by the server and the unit is rolled back.
    EXPECT_THROW(module->RunReadOnly([&] { module->QuickExecSQL(*query, {"DELETE FROM RO_LISTA"}, {}); }),
                 FbError);
    EXPECT_FALSE(module->InTransaction());
    EXPECT_EQ(database->Count("SELECT COUNT(*) FROM RO_LISTA"), 1);

    // The session's ordinary units still write.
    module->StartTransaction();
    module->QuickExecSQL(*query, {"UPDATE RO_LISTA SET NAZWA = 'Kowal'"}, {});
    module->CommitTransaction();
    EXPECT_EQ(database->Count("SELECT COUNT(*) FROM RO_LISTA WHERE NAZWA = 'Kowal'"), 1);
}

} // namespace
