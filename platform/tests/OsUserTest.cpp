#include "platform/os/KvnOsUser.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

TEST(KvnOsUser, TheAccountTheProgramRunsUnder) {
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(KvnOsUser::Name(), QString::fromLocal8Bit(account->pw_name));
    if (::geteuid() == 0) {
        EXPECT_TRUE(KvnOsUser::IsAdministrator());
    }
    {
        KvnOsUserScope scope("jkowalski", false);
        EXPECT_EQ(KvnOsUser::Name(), "jkowalski");
        EXPECT_FALSE(KvnOsUser::IsAdministrator());
        {
            KvnOsUserScope inner("admin", true);
            EXPECT_TRUE(KvnOsUser::IsAdministrator());
        }
        EXPECT_EQ(KvnOsUser::Name(), "jkowalski");
    }
    EXPECT_EQ(KvnOsUser::Name(), QString::fromLocal8Bit(account->pw_name));
}
