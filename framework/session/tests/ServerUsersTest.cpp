#include "testsupport/db/SessionTestBed.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/dmFirebird.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/TestServerGuard.h"

namespace {

const QString kNote = QStringLiteral("\n\r(na pierwszych 8 znakach)");

QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EKvnError& e) {
        return e.Message();
    }
    return QStringLiteral("(bez błędu)");
}

// A module logged in as SYSDBA to a database on the test server, with the application object
// the password policy reads. Every server user a test makes is dropped afterwards.
class ServerUsersTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { Database().reset(); }

    void SetUp() override {
        KVN_TEST_SERVER_OR_SKIP(server);
        if (!Database())
            Database() = std::make_unique<SessionDatabase>(Backend::Server, server);
        LoginRequest request;
        request.user = QStringLiteral("SYSDBA");
        request.password = Db().SysdbaPassword();
        const LoginResult r = Login(module, Db().Address(), request);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        m_connectionId = r.connectionId;
        m_userKey = r.userKey;
    }

    void TearDown() override {
        for (const QString& name : m_made) {
            try {
                Db().Connection().ExecuteImmediate(QStringLiteral("DROP USER \"%1\"").arg(name.toUpper()));
            } catch (const std::exception&) {
                // Already dropped by the test itself.
            }
        }
        if (module.Connected())
            module.LogoutDataBase(m_connectionId, m_userKey, false);
    }

    static std::unique_ptr<SessionDatabase>& Database() {
        static std::unique_ptr<SessionDatabase> database;
        return database;
    }
    SessionDatabase& Db() { return *Database(); }

    // A fresh server user name, remembered for the clean-up.
    QString NewName(const QString& suffix) {
        const QString name = QStringLiteral("kvn%1_%2")
                                 .arg(QRandomGenerator::global()->bounded(0x10000000), 7, 16, QChar(u'0'))
                                 .arg(suffix);
        m_made << name;
        return name;
    }

    QStringList ServerNames(const QString& name) {
        FbStatement row(Db().Connection(), "SELECT SEC$FIRST_NAME, SEC$MIDDLE_NAME, SEC$LAST_NAME "
                                           "FROM SEC$USERS WHERE SEC$USER_NAME = :n");
        row.SetParam(0, name.toUpper());
        row.Execute();
        QStringList names;
        if (row.Fetch())
            names << row.Value(0).toString() << row.Value(1).toString() << row.Value(2).toString();
        row.Close();
        return names;
    }

    TKvnProgram program;
    TdmDataBase module;

private:
    QStringList m_made;
    int m_connectionId = 0;
    int m_userKey = 0;
};

TEST_F(ServerUsersTest, AddFindChangeCheckAndDelete) {
    const QString name = NewName("a");
    module.NewUser(name, "Pierwsze1", "Jan", "", "Nowak");
    EXPECT_TRUE(module.IsUser(name));
    EXPECT_TRUE(module.IsUser(name.toUpper()));
    EXPECT_FALSE(module.IsUser(name + "x"));
    EXPECT_TRUE(module.CorrectPassword(name, "Pierwsze1"));
    EXPECT_TRUE(module.CorrectPassword(name.toUpper(), " Pierwsze1 "));
    EXPECT_FALSE(module.CorrectPassword(name, "Inne1234"));
    EXPECT_FALSE(module.CorrectPassword(name + "x", "Pierwsze1"));
    // A duplicate passes the server's refusal on.
    EXPECT_THROW(module.NewUser(name.toUpper(), "Pierwsze1", "", "", ""), EKvnError);

    module.ModifyUser(name.toUpper(), "Drugie22", "Janina", "Maria", "Nowakowa");
    EXPECT_TRUE(module.CorrectPassword(name, "Drugie22"));
    EXPECT_FALSE(module.CorrectPassword(name, "Pierwsze1"));
    EXPECT_EQ(ServerNames(name), QStringList({"Janina", "Maria", "Nowakowa"}));

    module.DeleteUser(name);
    EXPECT_FALSE(module.IsUser(name));
    EXPECT_FALSE(module.CorrectPassword(name, "Drugie22"));
    EXPECT_THROW(module.DeleteUser(name), EKvnError);
    EXPECT_THROW(module.ModifyUser(name, "Trzecie3", "", "", ""), EKvnError);
}

TEST_F(ServerUsersTest, PolishNamesReachTheServerInLatinLettersWithoutHyphens) {
    const QString name = NewName("p");
    module.NewUser(name, "Haslo123", "Łucja", "Żaneta-Ćma", "Kowalska-Żółć");
    EXPECT_EQ(ServerNames(name), QStringList({"Lucja", "ZanetaCma", "KowalskaZolc"}));
}

TEST_F(ServerUsersTest, NamesThatCannotBeWrittenIntoTheStatementAreRefused) {
    const QString before = Db().Select("SELECT COUNT(*) FROM SEC$USERS").toString();
    for (const QString& bad : {QStringLiteral("Łucja"), QStringLiteral("ab\" PASSWORD 'x"),
                               QStringLiteral("a b"), QStringLiteral("a-b"), QString(), QString(32, u'a')}) {
        const QString message = MessageOf([&] { module.NewUser(bad, "Haslo123", "", "", ""); });
        EXPECT_TRUE(message.startsWith("Niepoprawna nazwa użytkownika serwera")) << message.toStdString();
        EXPECT_TRUE(MessageOf([&] { module.DeleteUser(bad); }).startsWith("Niepoprawna nazwa"));
    }
    EXPECT_EQ(Db().Select("SELECT COUNT(*) FROM SEC$USERS").toString(), before);
}

// A user who is no administrator changes their own password, and nothing else.
TEST_F(ServerUsersTest, AUserChangesTheirOwnPasswordOnly) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    TdmDataBase own;
    LoginRequest request;
    request.user = user.name;
    request.password = user.password;
    const LoginResult r = Login(own, Db().Address(), request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();

    own.ModifyUser(user.name.toLower(), "Zmienione9", "Łucja", "", "Kowalska-Żółć");
    EXPECT_TRUE(module.CorrectPassword(user.name, "Zmienione9"));
    EXPECT_FALSE(module.CorrectPassword(user.name, user.password));
    EXPECT_EQ(ServerNames(user.name), QStringList({"Lucja", "", "KowalskaZolc"}));
    // The session reopens with the new password.
    EXPECT_EQ(own.Password(), "Zmienione9");

    const QString other = NewName("o");
    EXPECT_THROW(own.NewUser(other, "Haslo123", "", "", ""), EKvnError);
    EXPECT_FALSE(module.IsUser(other));
    EXPECT_THROW(own.ModifyUser("SYSDBA", "Haslo123", "", "", ""), EKvnError);
    EXPECT_TRUE(module.CorrectPassword("SYSDBA", Db().SysdbaPassword()));
    own.LogoutDataBase(r.connectionId, r.userKey, false);
}

// --- Without the server ----------------------------------------------------------------------

struct PolicyCase {
    const char* variables;
    const char* password;
    QString message;
};

// The policy stops the change before the server is touched: the module here is not even
// connected, so a password that passes ends with another error.
TEST(ServerUserPolicyTest, MessagesCarryTheEightCharacterNote) {
    TKvnProgram program;
    TdmDataBase module;
    const QString digit = "W haśle musi wystąpić conajmniej jedna cyfra" + kNote;
    const QString upper = "W haśle musi wystąpić conajmniej jedna duża litera" + kNote;
    const QString lower = "W haśle musi wystąpić conajmniej jedna mała litera" + kNote;
    const QString passes;
    const PolicyCase cases[] = {
        {"", "", "Brak hasła"},
        {"MinimalnaDlugoscHasla=6", "   ", "Brak hasła"},
        {"", "a", passes},
        {"MinimalnaDlugoscHasla=6", "abcde", "Za krótkie hasło, minimum znaków : 6" + kNote},
        {"MinimalnaDlugoscHasla=6", " abcde ", "Za krótkie hasło, minimum znaków : 6" + kNote},
        {"MinimalnaDlugoscHasla=6", "abcdef", passes},
        {"WymaganeCyfryWHasle=T", "abcdefghij", digit},
        {"WymaganeCyfryWHasle=T", "abcdefgh9j", digit},
        {"WymaganeCyfryWHasle=T", "abcdefg9ij", passes},
        {"WymaganeCyfryWHasle=F", "abcdefghij", passes},
        {"WymaganeDuzeLiteryWHasle=T", "abcdefghIJ", upper},
        {"WymaganeDuzeLiteryWHasle=T", "żółwiŚ12", passes},
        {"WymaganeMaleLiteryWHasle=T", "ABCDEFGHij", lower},
        {"WymaganeMaleLiteryWHasle=T", "ŻÓŁWIś12", passes},
        {"MinimalnaDlugoscHasla=4\r\nWymaganeCyfryWHasle=T\r\nWymaganeDuzeLiteryWHasle=T", "abc",
         "Za krótkie hasło, minimum znaków : 4" + kNote},
        {"MinimalnaDlugoscHasla=4\r\nWymaganeCyfryWHasle=T\r\nWymaganeDuzeLiteryWHasle=T", "abcd", digit},
        {"MinimalnaDlugoscHasla=4\r\nWymaganeCyfryWHasle=T\r\nWymaganeDuzeLiteryWHasle=T", "abc1", upper},
    };
    for (const PolicyCase& c : cases) {
        program.Variables = TKvnParamList(QStringLiteral("[Domyslne]\r\n") + c.variables + "\r\n");
        const QString password = QString::fromUtf8(c.password);
        const QString check = MessageOf([&] { module.CheckPasswordPolicy(password); });
        EXPECT_EQ(check, c.message.isEmpty() ? "(bez błędu)" : c.message)
            << c.variables << " / " << c.password;
        if (c.message.isEmpty())
            continue;
        EXPECT_EQ(MessageOf([&] { module.NewUser("kowalski", password, "", "", ""); }), c.message);
        EXPECT_EQ(MessageOf([&] { module.ModifyUser("kowalski", password, "", "", ""); }), c.message);
    }
}

TEST(ServerUserPolicyTest, TheUnitLevelModifyUserForwardsToTheGlobalModule) {
    TKvnProgram program;
    EXPECT_EQ(MessageOf([] { ModifyUser("kowalski", "Haslo123", "", "", ""); }), "Brak modułu bazy danych");
    TdmDataBase module;
    TdmDataBase::SetGlobal(&module);
    EXPECT_EQ(MessageOf([] { ModifyUser("kowalski", "", "", "", ""); }), "Brak hasła");
    TdmDataBase::SetGlobal(nullptr);
}

struct AddressCase {
    const char* address;
    const char* server;
    TIBProtocol protocol;
    const char* path;
};

TEST(ServerUserAddressTest, TheAddressGivesServerProtocolAndPath) {
    const AddressCase cases[] = {
        {"serwer:/dane/szpital.fdb", "serwer", TIBProtocol::TCP, "/dane/szpital.fdb"},
        {"127.0.0.1/3050:/dane/szpital.fdb", "127.0.0.1/3050", TIBProtocol::TCP, "/dane/szpital.fdb"},
        {"serwer:C:\\dane\\szpital.fdb", "serwer", TIBProtocol::TCP, "C:\\dane\\szpital.fdb"},
        {"C:\\dane\\szpital.fdb", "", TIBProtocol::Local, "C:\\dane\\szpital.fdb"},
        {"serwer@dane\\szpital.fdb", "serwer", TIBProtocol::SPX, "dane\\szpital.fdb"},
        {"\\\\serwer\\C:\\dane\\szpital.fdb", "serwer", TIBProtocol::NamedPipe, "C:\\dane\\szpital.fdb"},
        {"\\\\serwer", "", TIBProtocol::Local, "\\\\serwer"},
        {"/var/db/x.fdb", "", TIBProtocol::Local, "/var/db/x.fdb"},
        {"/var/db/kopia@2020:x.fdb", "", TIBProtocol::Local, "/var/db/kopia@2020:x.fdb"},
        {"./x.fdb", "", TIBProtocol::Local, "./x.fdb"},
        {"szpital.fdb", "", TIBProtocol::Local, "szpital.fdb"},
        // An alias on a server, as the connection reads it.
        {"serwer:szpital", "serwer", TIBProtocol::TCP, "szpital"},
    };
    TdmDataBase session;
    for (const AddressCase& c : cases) {
        TdmFirebird users(session);
        users.Inicjowanie(c.address, "SYSDBA", {});
        EXPECT_EQ(users.IBServerName(), c.server) << c.address;
        EXPECT_EQ(users.IBProtocol(), c.protocol) << c.address;
        EXPECT_EQ(users.IBAdresPliku(), c.path) << c.address;
        EXPECT_EQ(users.ServerName(), c.address);
        // The connection has no SPX: only that form may read differently there.
        if (c.protocol != TIBProtocol::SPX) {
            EXPECT_EQ(users.IsLocal(), FbConnection::IsLocalAddress(c.address)) << c.address;
        }
    }
}

// A database file opened by the embedded engine has no server users to administer.
TEST(ServerUserEmbeddedTest, ALocalDatabaseHasNoServerUsers) {
    TKvnProgram program;
    SessionDatabase db(Backend::Embedded);
    TdmDataBase module;
    LoginRequest request;
    request.user = QStringLiteral("SYSDBA");
    request.password = db.SysdbaPassword();
    const LoginResult r = Login(module, db.Address(), request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();

    EXPECT_FALSE(module.IsUser("SYSDBA"));
    EXPECT_FALSE(module.CorrectPassword("SYSDBA", db.SysdbaPassword()));
    const QString local = "Baza danych otwierana z pliku na tym komputerze nie ma użytkowników serwera: "
                          "zakładanie, zmiana i usuwanie użytkowników wymaga bazy na serwerze Firebird";
    EXPECT_EQ(MessageOf([&] { module.NewUser("kowalski", "Haslo123", "", "", ""); }), local);
    EXPECT_EQ(MessageOf([&] { module.ModifyUser("kowalski", "Haslo123", "", "", ""); }), local);
    EXPECT_EQ(MessageOf([&] { module.DeleteUser("kowalski"); }), local);
    // The policy still comes first.
    EXPECT_EQ(MessageOf([&] { module.NewUser("kowalski", "", "", "", ""); }), "Brak hasła");
    module.LogoutDataBase(r.connectionId, r.userKey, false);
}

} // namespace
