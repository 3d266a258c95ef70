#include "ui/shell/KvnLoginCredentials.h"

#include "framework/program/KvnParamList.h"
#include "platform/os/KvnOsUser.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using Next = TKvnLoginCredentials::Next;

// The preset password of the environment for the scope, the previous state after it.
class PresetPassword {
public:
    explicit PresetPassword(const QString& password) {
        if (qEnvironmentVariableIsSet(kName))
            m_previous = qEnvironmentVariable(kName);
        if (password.isEmpty())
            qunsetenv(kName);
        else
            qputenv(kName, password.toUtf8());
    }
    ~PresetPassword() {
        if (m_previous)
            qputenv(kName, m_previous->toUtf8());
        else
            qunsetenv(kName);
    }
    PresetPassword(const PresetPassword&) = delete;
    PresetPassword& operator=(const PresetPassword&) = delete;

private:
    static constexpr const char* kName = "KVN_DB_PASSWORD";
    std::optional<QString> m_previous;
};

TKvnParamList Settings(const QString& user, const QString& extra = {}) {
    return TKvnParamList(QStringLiteral("[ZWYKLA]\nSERVER NAME=a\n[PROGRAM]\nLOG=\n%2[DRUGA]\nSERVER NAME=b\n"
                                        "[OSOBA]\nUSERNAME=%1\n")
                             .arg(user, extra));
}

TEST(LoginCredentialsTest, PresetComesFromTheSettingsAndTheEnvironment) {
    const PresetPassword password(QStringLiteral("Tajne1"));
    TKvnLoginCredentials credentials(Settings(QStringLiteral("KOWALSKA")), QStringLiteral("ODDZIAL"), true);
    const TKvnLoginData& data = credentials.Data();
    EXPECT_EQ(data.DataBases, (QStringList{QStringLiteral("ZWYKLA=ZWYKLA"), QStringLiteral("DRUGA=DRUGA")}));
    EXPECT_EQ(data.DataBase, QStringLiteral("ZWYKLA"));
    EXPECT_EQ(data.User, QStringLiteral("KOWALSKA"));
    EXPECT_EQ(data.Password, QStringLiteral("Tajne1"));
    EXPECT_FALSE(credentials.Trusted());
    EXPECT_EQ(credentials.Prepare(), Next::Dialog);
}

struct TrustedCase {
    const char* user;
    const char* password;
    bool firstLogin;
    bool administrator;
    bool trusted;
    const char* loginUser;
    Next next;
};

class TrustedLoginTest : public ::testing::TestWithParam<TrustedCase> {};

TEST_P(TrustedLoginTest, OnlyWindowsWithoutPasswordOnTheFirstLogin) {
    const TrustedCase c = GetParam();
    const PresetPassword password(QString::fromUtf8(c.password));
    const KvnOsUserScope account(QStringLiteral("jan"), c.administrator);
    TKvnLoginCredentials credentials(Settings(QString::fromUtf8(c.user)), QStringLiteral("ODDZIAL"),
                                     c.firstLogin);
    EXPECT_EQ(credentials.Trusted(), c.trusted);
    EXPECT_EQ(credentials.Prepare(), c.next);
    EXPECT_EQ(credentials.Data().User, QString::fromUtf8(c.loginUser));
    if (c.trusted) {
        EXPECT_EQ(credentials.Data().Password, QStringLiteral("jan"));
        EXPECT_EQ(credentials.Data().DataBase, QStringLiteral("ZWYKLA"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrustedLoginTest,
    ::testing::Values(TrustedCase{"windows", "", true, false, true, "windows", Next::Connect},
                      TrustedCase{"Windows", "", true, true, true, "WINDOWSADMIN", Next::Connect},
                      TrustedCase{"WINDOWS", "", false, false, false, "", Next::Dialog},
                      TrustedCase{"WINDOWS", "x", true, false, false, "WINDOWS", Next::Dialog}));

TEST(LoginCredentialsTest, TrustedLoginNeedsADatabase) {
    const PresetPassword password(QString{});
    TKvnLoginCredentials credentials(TKvnParamList(QStringLiteral("[OSOBA]\nUSERNAME=WINDOWS\n")),
                                     QStringLiteral("ODDZIAL"), true);
    EXPECT_TRUE(credentials.Trusted());
    EXPECT_EQ(credentials.Prepare(), Next::Stop);
}

TEST(LoginCredentialsTest, RefusedTrustedLoginGoesOnWithAnEmptyDialog) {
    const PresetPassword password(QString{});
    const KvnOsUserScope account(QStringLiteral("jan"), false);
    TKvnLoginCredentials credentials(Settings(QStringLiteral("WINDOWS")), QStringLiteral("SYSTEM"), true);
    ASSERT_EQ(credentials.Prepare(), Next::Connect);
    credentials.DropTrusted();
    EXPECT_FALSE(credentials.Trusted());
    EXPECT_TRUE(credentials.Data().User.isEmpty());
    EXPECT_TRUE(credentials.Data().Password.isEmpty());
    EXPECT_EQ(credentials.Prepare(), Next::Dialog);
}

TEST(LoginCredentialsTest, AutomaticStartOnlyForProgramSystemWithACompletePreset) {
    const QString automatic = QStringLiteral("AUTOMATYCZNYSTART=tak\n");
    struct Case {
        QString program;
        QString user;
        QString password;
        QString extra;
        Next next;
    };
    for (const Case& c :
         {Case{QStringLiteral("SYSTEM"), QStringLiteral("ADMIN"), QStringLiteral("x"), automatic,
               Next::Connect},
          Case{QStringLiteral("ODDZIAL"), QStringLiteral("ADMIN"), QStringLiteral("x"), automatic,
               Next::Dialog},
          Case{QStringLiteral("SYSTEM"), QStringLiteral("ADMIN"), QString(), automatic, Next::Dialog},
          Case{QStringLiteral("SYSTEM"), QString(), QStringLiteral("x"), automatic, Next::Dialog},
          Case{QStringLiteral("SYSTEM"), QStringLiteral("ADMIN"), QStringLiteral("x"), QString(),
               Next::Dialog}}) {
        const PresetPassword password(c.password);
        TKvnLoginCredentials credentials(Settings(c.user, c.extra), c.program, true);
        EXPECT_EQ(credentials.Prepare(), c.next) << qPrintable(c.program + u' ' + c.user + u' ' + c.password);
        EXPECT_EQ(credentials.Data().DataBase, QStringLiteral("ZWYKLA"));
    }
}

} // namespace
