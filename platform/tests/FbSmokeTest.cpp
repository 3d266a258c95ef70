#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTestDatabase.h"
#include "platform/firebird/FbTransaction.h"

#include <gtest/gtest.h>

TEST(FbSmoke, CreatesAndSelects) {
    FbTestDatabase database;
    FbStatement statement(database.Connection(), "SELECT ROK, BIEZACY, WERSJA FROM System, Baza");
    statement.Execute();
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(statement.Value("BIEZACY").toString(), "T");
    EXPECT_FALSE(statement.Fetch());
}
