#include "ui/shell/KvnProgLogin.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnLoginRequest.h"
#include "framework/session/KvnLoginResult.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/os/KvnOsUser.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/shell/KvnLoginCredentials.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// One embedded database with a user of the ward program; each test gets an application object
// and a session module not yet logged in, with settings naming the database in two sections.
class ProgLoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        user = database->AddUser({QStringLiteral("ODDZIAL")}, QStringLiteral("[Ogolne]\nDrukowanie=T\n"));
    }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        database->SetSystemVariables(QString());
        database->Exec(QStringLiteral("UPDATE Systemu_dane SET WPortalu = 'N'"));
        database->Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE ZAKLADKA = 'ADMINISTRACYJNE'"));
        program = std::make_unique<TKvnProgram>();
        program->ProgramId = QStringLiteral("ODDZIAL");
        module = std::make_unique<TdmDataBase>();
        TdmDataBase::SetGlobal(module.get());
        module->BindProgram(*program);
        Settings(QStringLiteral("OSOBA"));
    }

    void TearDown() override {
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    void Settings(const QString& userName) {
        program->IniFile.SetParamText(
            QStringLiteral("[ZWYKLA]\nSERVER NAME=%1\n[DRUGA]\nSERVER NAME=inny:%1\n[OSOBA]\nUSERNAME=%2\n")
                .arg(database->Address(), userName));
    }

    TKvnProgLogin Login() { return TKvnProgLogin(*program, *module); }

    // The dialog that answers with the test user, counting its runs.
    TKvnProgLogin::Dialog UserDialog() {
        return [this](TKvnLoginData& data) {
            ++dialogs;
            data.User = user.name;
            data.Password = user.password;
            return true;
        };
    }

    int Sessions() {
        return database->Count(QStringLiteral("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = :id"),
                               {program->ConnectionId});
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser user;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    int dialogs = 0;
};

TEST_F(ProgLoginTest, RequestNamesTheChosenSectionsServerAndTheProgram) {
    program->ProgVersion = 2.5;
    program->DataBaseVersion = 7.25;
    TKvnProgLogin login = Login();
    login.NoteComputerName();
    ASSERT_FALSE(program->ComputerName.isEmpty());
    EXPECT_LE(program->ComputerName.size(), 20);
    EXPECT_EQ(program->ComputerName, program->ComputerName.toUpper());
    const TKvnLoginRequest request =
        login.Request({{}, QStringLiteral("DRUGA"), QStringLiteral("kowalska"), QStringLiteral("Tajne1")});
    EXPECT_EQ(request.dataBase, QStringLiteral("inny:") + database->Address());
    EXPECT_EQ(request.user, QStringLiteral("kowalska"));
    EXPECT_EQ(request.password, QStringLiteral("Tajne1"));
    EXPECT_EQ(request.type, QStringLiteral("U"));
    EXPECT_EQ(request.computer, program->ComputerName);
    EXPECT_EQ(request.program, QStringLiteral("ODDZIAL"));
    EXPECT_EQ(request.programVersion, 2.5);
    EXPECT_EQ(request.dataBaseVersion, 7.25);
    // A refusal reaches the window as an error.
    EXPECT_TRUE(request.doRaise);
}

TEST_F(ProgLoginTest, LoginGivesTheApplicationObjectTheSession) {
    TKvnLoginCredentials credentials(program->IniFile, program->ProgramId, true);
    ASSERT_TRUE(Login().Login(credentials, UserDialog()));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(program->BaseName, QStringLiteral("ZWYKLA"));
    EXPECT_EQ(program->UserKey, user.key);
    EXPECT_EQ(program->UserId, user.name);
    EXPECT_EQ(program->UserPassword, user.password);
    EXPECT_EQ(program->UserFirstName, QStringLiteral("Łucja"));
    EXPECT_EQ(program->UserLastName, QStringLiteral("Kowalska-Żółć"));
    EXPECT_EQ(program->UserName, QStringLiteral("Łucja Kowalska-Żółć"));
    EXPECT_EQ(program->UserGroup, QStringLiteral("A"));
    EXPECT_TRUE(
        program->UserRights.ReadAsBoolean(QStringLiteral("Ogolne"), QStringLiteral("Drukowanie"), false));
    EXPECT_GT(program->ConnectionId, 0);
    EXPECT_TRUE(program->ConnectionTime.isValid());
    EXPECT_FALSE(program->DokumentyConnected());
    EXPECT_EQ(Sessions(), 1);
}

TEST_F(ProgLoginTest, TrustedLoginKeepsTheAccountAndNoPassword) {
    const KvnOsUserScope account(user.name, false);
    Settings(QStringLiteral("windows"));
    TKvnLoginCredentials credentials(program->IniFile, program->ProgramId, true);
    ASSERT_TRUE(Login().Login(credentials, UserDialog()));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(credentials.Trusted());
    EXPECT_EQ(program->UserId, user.name);
    EXPECT_EQ(program->UserKey, user.key);
    EXPECT_TRUE(program->UserPassword.isEmpty());
}

TEST_F(ProgLoginTest, RefusedTrustedLoginAsksTheDialogAndItsCancelEndsTheLogin) {
    const KvnOsUserScope account(QStringLiteral("NIKT_TAKI"), false);
    Settings(QStringLiteral("WINDOWS"));
    struct Case {
        bool answer;
        bool connected;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        TKvnLoginCredentials credentials(program->IniFile, program->ProgramId, true);
        QString offeredUser = QStringLiteral("?");
        const bool connected = Login().Login(credentials, [&](TKvnLoginData& data) {
            offeredUser = data.User;
            return c.answer && UserDialog()(data);
        });
        EXPECT_EQ(connected, c.connected);
        EXPECT_TRUE(offeredUser.isEmpty());
        EXPECT_FALSE(credentials.Trusted());
        EXPECT_EQ(program->UserKey, c.connected ? user.key : 0);
    }
}

TEST_F(ProgLoginTest, CancelledOrMissingDialogLogsNobodyIn) {
    for (const TKvnProgLogin::Dialog& dialog :
         {TKvnProgLogin::Dialog(), TKvnProgLogin::Dialog([](TKvnLoginData&) { return false; })}) {
        TKvnLoginCredentials credentials(program->IniFile, program->ProgramId, true);
        EXPECT_FALSE(Login().Login(credentials, dialog));
        EXPECT_FALSE(module->Connected());
        EXPECT_EQ(program->UserKey, 0);
        EXPECT_TRUE(program->BaseName.isEmpty());
    }
}

TEST_F(ProgLoginTest, RefusedPasswordLoginIsRaisedAndLeavesTheApplicationObject) {
    TKvnLoginCredentials credentials(program->IniFile, program->ProgramId, true);
    EXPECT_THROW(Login().Login(credentials,
                               [](TKvnLoginData& data) {
                                   data.User = QStringLiteral("NIEZNANY_UZYTKOWNIK");
                                   data.Password = user.password;
                                   return true;
                               }),
                 EKvnError);
    EXPECT_FALSE(module->Connected());
    EXPECT_EQ(program->UserKey, 0);
    EXPECT_TRUE(program->UserId.isEmpty());
}

TEST_F(ProgLoginTest, AfterLoginTheSessionLoadsFlagsSystemDataRightAndInactivity) {
    database->Exec(QStringLiteral("UPDATE Systemu_dane SET WPortalu = 'T'"));
    database->SetSystemVariables(QStringLiteral("[Domyslne]\nZamknieciePoNieaktywnosci=15\n"));
    TKvnProgLogin login = Login();
    TKvnLoginCredentials credentials(program->IniFile, program->ProgramId, true);
    ASSERT_TRUE(login.Login(credentials, UserDialog()));
    EXPECT_FALSE(login.MemoHintsRight());
    login.LoadPortalFlags();
    EXPECT_TRUE(program->WPortalu);
    EXPECT_EQ(login.InactivityMinutes(), 0);
    login.LoadSystemData();
    EXPECT_EQ(login.InactivityMinutes(), 15);

    database->Exec(
        QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                       "WARTOSC) VALUES (:o, 'O', 'F', 'ADMINISTRACYJNE', 0, 'MEMOPOPUP', 'YES')"),
        {user.key});
    EXPECT_TRUE(login.MemoHintsRight());
}

TEST_F(ProgLoginTest, ShortDateFormatPutsTheDayFirstOnlyForADisplayFormatStartingWithD) {
    const KvnFormatSettingsScope formats{KvnFormatSettings()};
    for (const auto& [display, expected] :
         {std::pair{"dd-mm-yyyy", "dd/mm/yyyy"}, std::pair{"d.m.yy", "dd/mm/yyyy"},
          std::pair{"yyyy-mm-dd", "yyyy/mm/dd"}, std::pair{"", "yyyy/mm/dd"}}) {
        program->Formats.SetParamText(QStringLiteral("[Display]\nDateFormat=") + QLatin1String(display) +
                                      u'\n');
        Login().ApplyDateFormat();
        EXPECT_EQ(KvnFormatSettings::Current().ShortDateFormat, QLatin1String(expected)) << display;
    }
}

} // namespace
