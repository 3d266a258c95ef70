#include "ui/shell/data/KvnPortalFlags.h"

#include "framework/program/KvnProgram.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

class PortalFlagsTest : public SysdbaSessionTest {
protected:
    PortalFlagsTest() : SysdbaSessionTest(TestProgram::Unbound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        user = database->AddUser({}, QStringLiteral("[Ogolne]\nPotwierdzenieAnulowania=T\n"));
    }

    static inline TestUser user;
};

TEST_F(PortalFlagsTest, SystemAndUserFlagsComeFromTheirRows) {
    Db().Exec(QStringLiteral("UPDATE Systemu_dane SET WPortalu = 'T'"));
    Db().Exec(QStringLiteral("UPDATE Osoby SET WPortalu = 'T', LINK_LIVI = 'https://wideo' WHERE klucz = :k"),
              {user.key});
    program->UserKey = user.key;
    TKvnPortalFlags::Load(*module, *program);
    EXPECT_TRUE(program->WPortalu);
    EXPECT_TRUE(program->UserWPortalu);
    EXPECT_TRUE(program->UserVideo);
    EXPECT_TRUE(program->UserPotwAnuluj);

    Db().Exec(QStringLiteral("UPDATE Systemu_dane SET WPortalu = 'N'"));
    Db().Exec(QStringLiteral("UPDATE Osoby SET WPortalu = 'N', LINK_LIVI = NULL WHERE klucz = :k"),
              {user.key});
    TKvnPortalFlags::Load(*module, *program);
    EXPECT_FALSE(program->WPortalu);
    EXPECT_FALSE(program->UserWPortalu);
    EXPECT_FALSE(program->UserVideo);
    EXPECT_TRUE(program->UserPotwAnuluj);
}

TEST_F(PortalFlagsTest, UserWithoutARowHasNoFlags) {
    program->UserKey = user.key;
    TKvnPortalFlags::Load(*module, *program);
    ASSERT_TRUE(program->UserPotwAnuluj);
    program->UserKey = -1;
    TKvnPortalFlags::Load(*module, *program);
    EXPECT_FALSE(program->UserWPortalu);
    EXPECT_FALSE(program->UserVideo);
    EXPECT_FALSE(program->UserPotwAnuluj);
}

} // namespace
