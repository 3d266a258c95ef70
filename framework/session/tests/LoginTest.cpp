#include "testsupport/db/SessionTestBed.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/dmSystem.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbGrantRule.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnOsUser.h"

namespace {

class LoginTest : public BackendTest {
protected:
    void TearDown() override {
        if (HasFatalFailure() || IsSkipped())
            return;
        Db().SetSystemVariables({});
        Db().Exec("UPDATE Baza SET WERSJA = 1, PROGRAMY = 0, KODOWANIE = 'ISO'");
        Db().Exec("DELETE FROM Min_wersje_prog");
        SetStoredTextEncoding({});
    }

    int FailedRows(int userKey) {
        return Db().Count("SELECT COUNT(*) FROM Slad WHERE OsobyKlucz = :k AND Kod = 'B' AND Typ = 'O'",
                          {userKey});
    }

    // A refused login: the message, the module left unconnected and one more failed-login row.
    void ExpectRefused(TdmDataBase& module, const LoginResult& result, const QString& message, int userKey,
                       int failedBefore) {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.err, message);
        EXPECT_EQ(module.LastError(), message);
        EXPECT_FALSE(module.Connected());
        EXPECT_EQ(module.ConnectionId(), 0);
        EXPECT_EQ(result.connectionId, 0);
        EXPECT_EQ(FailedRows(userKey), failedBefore + 1) << message.toStdString();
        EXPECT_EQ(Db().Select("SELECT FIRST 1 CAST(Info AS VARCHAR(500)) FROM Slad "
                              "WHERE OsobyKlucz = :k AND Kod = 'B' ORDER BY Czas DESC",
                              {userKey})
                      .toString(),
                  message);
    }
};

TEST_P(LoginTest, GoodLoginOpensASessionAndLogoutEndsIt) {
    const TestUser user = Db().AddUser({"ODDZIAL"}, "[Ogolne]\r\nTylko1Program=F\r\n");
    TdmDataBase module;
    LoginRequest request;
    request.program = "oddzial";
    request.computer = "STACJA-PIELEGNIAREK-Z-BARDZO-DLUGA-NAZWA";
    const LoginResult r = LoginAs(module, user, request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    EXPECT_TRUE(module.Connected());
    EXPECT_EQ(r.usr, user.name);
    EXPECT_EQ(r.userKey, user.key);
    EXPECT_EQ(module.UserKey(), user.key);
    EXPECT_GE(r.connectionId, 1000);
    EXPECT_EQ(module.ConnectionId(), r.connectionId);
    EXPECT_EQ(r.nazwisko, "Kowalska-Żółć");
    EXPECT_EQ(r.imie, "Łucja");
    EXPECT_EQ(r.grupa, "A");
    EXPECT_TRUE(r.prawa.contains("Tylko1Program"));
    EXPECT_EQ(module.UserName(), "Łucja Kowalska-Żółć");
    EXPECT_EQ(module.ProgramName(), "ODDZIAL");
    EXPECT_EQ(r.connectionTime.time().msec(), 0);

    // The session row carries the connection time the login gave, the program upper-cased and
    // the computer name cut to its column.
    FbStatement row(Db().Connection(), "SELECT OTWARCIEBAZY, PROGRAMUID, KOMPUTER, DZIALANIE, OSOBYNAZWA "
                                       "FROM Pracujacy WHERE IdPolaczenia = :id AND OsobyKlucz = :k");
    row.SetParam(0, r.connectionId);
    row.SetParam(1, user.key);
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toDateTime(), r.connectionTime);
    EXPECT_EQ(row.Value(1).toString(), "ODDZIAL");
    EXPECT_EQ(row.Value(2).toString(), "STACJA-PIELEGNIAREK-");
    EXPECT_EQ(row.Value(3).toString(), "O");
    EXPECT_EQ(row.Value(4).toString(), user.name);
    row.Close();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Slad WHERE OsobyKlucz = :k AND Typ = 'O' AND Kod = 'P' AND "
                         "OtwarcieBazy = :t AND CAST(Info AS VARCHAR(100)) = 'Poprawne otwarcie'",
                         {user.key, r.connectionTime}),
              1);

    module.LogoutDataBase(r.connectionId, r.userKey, false);
    EXPECT_FALSE(module.Connected());
    EXPECT_EQ(module.ConnectionId(), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = :id", {r.connectionId}), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Slad WHERE OsobyKlucz = :k AND Typ = 'Z' AND Kod = 'P' AND "
                         "CAST(Info AS VARCHAR(100)) = 'Poprawne zamknięcie'",
                         {user.key}),
              1);
    // Logging out twice does nothing.
    module.LogoutDataBase(r.connectionId, r.userKey, false);
}

// What a login asks of the database: one attachment and, beside the short transactions of
// preparing, one transaction for its reads and one for its writes. An administrator's role can
// only be taken at connect, so his first login attaches again, with a read-only transaction of its
// own for the role's check; his next one asks for his role at once, and once the role is taken
// back, his next login attaches again to work with the user role.
TEST_P(LoginTest, ALoginAttachesOnceAndReadsAndWritesInATransactionEach) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    const TestUser administrator = Db().AddUser({"ODDZIAL"});
    const QString grant = QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, administrator.name);
    const QString revoke =
        QStringLiteral("REVOKE %1 FROM %2").arg(FbGrantRule::AdminRole, administrator.name);
    struct Case {
        const TestUser& user;
        QString before;
        QString role;
        qint64 attachments;
        qint64 transactions;
    };
    for (const Case& c : {Case{user, grant, FbGrantRule::UserRole, 1, 2},
                          Case{administrator, {}, FbGrantRule::AdminRole, 2, 3},
                          Case{administrator, {}, FbGrantRule::AdminRole, 1, 2},
                          Case{administrator, revoke, FbGrantRule::UserRole, 2, 3},
                          Case{administrator, {}, FbGrantRule::UserRole, 1, 2}}) {
        if (!c.before.isEmpty())
            Db().Connection().ExecuteImmediate(c.before);
        TdmDataBase module;
        const FbCounts before = FbCounters::Now();
        const LoginResult r = LoginAs(module, c.user);
        const FbCounts login = FbCounters::Now() - before;
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_EQ(module.ConnectRole(), c.role);
        EXPECT_EQ(login.attachments, c.attachments) << c.role.toStdString();
        EXPECT_LE(login.transactions - login.prepares, c.transactions) << c.role.toStdString();
        EXPECT_LE(login.prepares, 13) << c.role.toStdString();
        // The session's row was written through the connection the login ended with.
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = :id", {r.connectionId}), 1);
        module.LogoutDataBase(module.ConnectionId(), module.UserKey(), false);
    }
}

TEST_P(LoginTest, VersionGate) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    struct Case {
        const char* what;
        double bazaWersja;
        double bazaProgramy;
        double minWersja; // 0: no row for the program
        double programVersion;
        double dataBaseVersion;
        const char* computer;
        const char* error; // nullptr: the login succeeds
    } const cases[] = {
        {"both versions 0 skip the tests", 1, 5, 5, 0, 0, "STACJA1", nullptr},
        {"MOBILE skips the tests", 1, 5, 5, 1, 9, "mobile", nullptr},
        {"older than the program's row", 1, 0, 5, 1, 0, "STACJA1", "Nieaktualna wersja programu"},
        {"older than Baza without a row", 1, 5, 0, 1, 0, "STACJA1", "Nieaktualna wersja programu"},
        {"the program's row overrides Baza", 1, 5, 2, 3, 0, "STACJA1", nullptr},
        {"exactly the lowest version", 1, 0, 3, 3, 0, "STACJA1", nullptr},
        {"database older than needed", 1, 0, 0, 3, 2, "STACJA1", "Nieaktualna wersja bazy danych"},
        {"database as new as needed", 1, 0, 0, 3, 1, "STACJA1", nullptr},
        {"database newer than the program knows", 9.8, 0, 0, 3, 9.5, "STACJA1",
         "Nieaktualna wersja programu"},
        {"a newer database for a program needing none", 9.8, 0, 0, 3, 0, "STACJA1", nullptr},
        {"MOBILE skips the newer database", 9.8, 0, 0, 3, 9.5, "mobile", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().Exec("UPDATE Baza SET WERSJA = :w, PROGRAMY = :p", {c.bazaWersja, c.bazaProgramy});
        Db().Exec("DELETE FROM Min_wersje_prog");
        if (c.minWersja > 0)
            Db().Exec("INSERT INTO Min_wersje_prog (NAZWA_PROG, WERSJA) VALUES ('Oddzial', :w)",
                      {c.minWersja});
        TdmDataBase module;
        LoginRequest request;
        request.programVersion = c.programVersion;
        request.dataBaseVersion = c.dataBaseVersion;
        request.computer = c.computer;
        // The versions are checked before the user is looked up: the row has no user yet.
        const int failed = FailedRows(0);
        const LoginResult r = LoginAs(module, user, request);
        if (c.error) {
            ExpectRefused(module, r, c.error, 0, failed);
            continue;
        }
        EXPECT_TRUE(r.ok) << r.err.toStdString();
        module.LogoutDataBase(r.connectionId, r.userKey, false);
    }
}

TEST_P(LoginTest, ProgramRights) {
    const TestUser allowed = Db().AddUser({"WROTNIA"});
    const TestUser refused = Db().AddUser({});
    Db().Grant(refused, "ODDZIAL", "N");
    {
        TdmDataBase module;
        const int failed = FailedRows(refused.key);
        ExpectRefused(module, LoginAs(module, refused), "Brak uprawnień do programu : ODDZIAL", refused.key,
                      failed);
    }
    {
        // A right to another program is no right to this one.
        TdmDataBase module;
        const int failed = FailedRows(allowed.key);
        ExpectRefused(module, LoginAs(module, allowed), "Brak uprawnień do programu : ODDZIAL", allowed.key,
                      failed);
    }
    {
        // Without a program name no right is needed.
        TdmDataBase module;
        LoginRequest request;
        request.program = "";
        const LoginResult r = LoginAs(module, allowed, request);
        EXPECT_TRUE(r.ok) << r.err.toStdString();
    }
    {
        TdmDataBase module;
        const LoginResult r = LoginAsSysdba(module);
        EXPECT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_EQ(r.usr, "SYSDBA");
        module.LogoutDataBase(r.connectionId, r.userKey, false);
    }
    {
        // A raising login raises the same message after the failure handling.
        TdmDataBase module;
        LoginRequest request;
        request.user = refused.name;
        request.password = refused.password;
        try {
            Login(module, Db().Address(), request, true);
            ADD_FAILURE() << "the login did not raise";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), "Brak uprawnień do programu : ODDZIAL");
        }
        EXPECT_FALSE(module.Connected());
    }
}

TEST_P(LoginTest, UserUnknownToTheProgramsHasNoRight) {
    const TestUser unknown = Db().AddUnknownUser();
    TdmDataBase module;
    const int failed = FailedRows(0);
    const LoginResult r = LoginAs(module, unknown);
    ExpectRefused(module, r, "Brak uprawnień do programu : ODDZIAL", 0, failed);
    EXPECT_EQ(r.userKey, 0);
}

TEST_P(LoginTest, RefusedConnectionLeavesNoTrace) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    TdmDataBase module;
    LoginRequest request;
    request.user = user.name;
    request.password = user.password + "zle";
    QString address = Db().Address();
    if (Db().Kind() == Backend::Embedded)
        address += ".brak";
    const LoginResult r = Login(module, address, request);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_EQ(module.LastError(), r.err);
    EXPECT_FALSE(module.Connected());
    EXPECT_EQ(FailedRows(user.key), 0);
}

TEST_P(LoginTest, InactivityLock) {
    const TestUser idle = Db().AddUser({"ODDZIAL"});
    const TestUser triedOnly = Db().AddUser({"ODDZIAL"});
    const TestUser active = Db().AddUser({"ODDZIAL"});
    Db().SetSystemVariables("[Domyslne]\r\nBlokadaPoNieaktywnosci=30\r\n");
    const QDateTime now = KvnClock::Instance().Now();
    const auto trace = [this, &now](const TestUser& user, int daysAgo, const char* kod) {
        Db().Exec(
            "INSERT INTO Slad (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, KLUCZ, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ) "
            "VALUES (:k, :o, :c, 0, 'O', :kod, 'ODDZIAL', 0)",
            {user.key, now.addDays(-daysAgo), now.addDays(-daysAgo), kod});
    };
    trace(idle, 31, "P");
    trace(triedOnly, 31, "P");
    trace(triedOnly, 2, "B");
    trace(triedOnly, 1, "B");
    trace(active, 29, "P");
    const QString lock = "Blokada uzytkownika - przekroczony czas dopuszczalnej nieaktywnosci";
    for (const TestUser* user : {&idle, &triedOnly}) {
        TdmDataBase module;
        const int failed = FailedRows(user->key);
        ExpectRefused(module, LoginAs(module, *user), lock, user->key, failed);
        // The failed attempt itself does not count as activity.
        TdmDataBase again;
        EXPECT_EQ(LoginAs(again, *user).err, lock);
    }
    TdmDataBase module;
    const LoginResult r = LoginAs(module, active);
    EXPECT_TRUE(r.ok) << r.err.toStdString();
    // The database administrator is never locked.
    TdmDataBase sysdba;
    Db().Exec("INSERT INTO Slad (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, KLUCZ, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ) "
              "VALUES (0, :o, :c, 0, 'O', 'P', 'ODDZIAL', 0)",
              {now.addDays(-400), now.addDays(-400)});
    EXPECT_TRUE(LoginAsSysdba(sysdba).ok);
}

TEST_P(LoginTest, SingleProgramRules) {
    const TestUser once = Db().AddUser({"ODDZIAL", "WROTNIA"}, "[Ogolne]\r\nProgramTylkoRaz=T\r\n");
    const TestUser onlyOne = Db().AddUser({"ODDZIAL", "WROTNIA"}, "[Ogolne]\r\nTylko1Program=T\r\n");
    const TestUser free = Db().AddUser({"ODDZIAL"});

    TdmDataBase first;
    ASSERT_TRUE(LoginAs(first, once).ok);
    {
        TdmDataBase second;
        const int failed = FailedRows(once.key);
        ExpectRefused(second, LoginAs(second, once), "Program można uruchomić tylko raz", once.key, failed);
    }
    {
        // Another program of the same user may start.
        TdmDataBase other;
        LoginRequest request;
        request.program = "WROTNIA";
        EXPECT_TRUE(LoginAs(other, once, request).ok);
    }

    // A live row of the administration program never counts.
    Db().Exec("INSERT INTO Pracujacy (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, PROGRAMUID, ODSWIEZANO) "
              "VALUES (:k, CURRENT_TIMESTAMP, 1, 'Admin', CURRENT_TIMESTAMP)",
              {onlyOne.key});
    TdmDataBase firstProgram;
    ASSERT_TRUE(LoginAs(firstProgram, onlyOne).ok);
    {
        TdmDataBase secondProgram;
        LoginRequest request;
        request.program = "WROTNIA";
        const int failed = FailedRows(onlyOne.key);
        ExpectRefused(secondProgram, LoginAs(secondProgram, onlyOne, request),
                      "Proszę najpierw zamknąć wcześniej uruchomione programy systemu", onlyOne.key, failed);
    }
    firstProgram.LogoutDataBase(firstProgram.ConnectionId(), firstProgram.UserKey(), false);
    {
        TdmDataBase secondProgram;
        LoginRequest request;
        request.program = "WROTNIA";
        EXPECT_TRUE(LoginAs(secondProgram, onlyOne, request).ok);
    }
    // Without the rules a user may start a program twice.
    TdmDataBase a;
    TdmDataBase b;
    EXPECT_TRUE(LoginAs(a, free).ok);
    EXPECT_TRUE(LoginAs(b, free).ok);
    Db().Exec("DELETE FROM Pracujacy WHERE IdPolaczenia = 1");
}

TEST_P(LoginTest, DocumentsDatabase) {
    const TestUser user = Db().AddUser({"ODDZIAL", "ADMIN"});
    std::unique_ptr<FbTestDatabase> documents =
        Db().Server() ? std::make_unique<FbTestDatabase>(*Db().Server(), "documents")
                      : std::make_unique<FbTestDatabase>("documents");
    // The user role is granted in each database the user works in.
    documents->Connection().ExecuteImmediate("GRANT KVN_UZYTKOWNIK TO " + user.name);
    {
        // Opened with the session's user and server password, at the first question after the
        // login, not by the login itself.
        Db().SetSystemVariables("[Firma]\r\nBazaDokumentow=" + documents->Database() + "\r\n");
        TdmDataBase module;
        const FbCounts before = FbCounters::Now();
        const LoginResult r = LoginAs(module, user);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_EQ((FbCounters::Now() - before).attachments, 1);
        EXPECT_TRUE(module.Dokumenty());
        EXPECT_EQ((FbCounters::Now() - before).attachments, 2);
        EXPECT_EQ(module.WersjaDokumentow(), 15);
        EXPECT_EQ(module.AdresDokumentow(), documents->Database());
        auto query = module.NewQuery(true);
        module.QuickExecSQL(*query, {"SELECT COUNT(*) AS ILE FROM HISTORIA_ZMIAN"}, {});
        EXPECT_EQ(query->FieldByName("ILE").AsInteger(), 0);
        EXPECT_GE(module.FetchKey("GET_UNIQUE_KEY_GEN", true), 1000);
        // The administration program never opens it.
        TdmDataBase admin;
        LoginRequest request;
        request.program = "ADMIN";
        const LoginResult a = LoginAs(admin, user, request);
        ASSERT_TRUE(a.ok) << a.err.toStdString();
        EXPECT_FALSE(admin.Dokumenty());
        module.LogoutDataBase(r.connectionId, r.userKey, false);
        EXPECT_FALSE(module.Dokumenty());
        EXPECT_TRUE(module.AdresDokumentow().isEmpty());
    }
    {
        // One that cannot be opened does not stop the login.
        Db().SetSystemVariables("[Firma]\r\nBazaDokumentow=" + documents->Database() + ".brak\r\n");
        TdmDataBase module;
        const LoginResult r = LoginAs(module, user);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_FALSE(module.Dokumenty());
        EXPECT_EQ(module.WersjaDokumentow(), 0);
        EXPECT_TRUE(module.AdresDokumentow().isEmpty());
        EXPECT_TRUE(module.Connected());
    }
}

TEST_P(LoginTest, TrustedLoginWithTheOperatingSystemAccount) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    if (Db().Kind() == Backend::Server) {
        // A server cannot vouch for this workstation's account: the caller falls back to the dialog.
        KvnOsUserScope account(user.name.toLower(), true);
        for (const char* name : {"WINDOWS", "windowsadmin"}) {
            TdmDataBase module;
            LoginRequest request;
            request.user = name;
            request.password = user.name.toLower();
            const LoginResult r = Login(module, Db().Address(), request);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(
                r.err,
                "Logowanie kontem systemu operacyjnego jest możliwe tylko do bazy danych na tym komputerze");
            EXPECT_FALSE(module.Connected());
        }
        return;
    }
    {
        KvnOsUserScope account(user.name.toLower(), false);
        TdmDataBase module;
        LoginRequest request;
        request.user = "Windows";
        request.password = user.name.toLower();
        const LoginResult r = Login(module, Db().Address(), request);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_EQ(r.usr, user.name.toLower());
        EXPECT_EQ(module.User(), user.name.toLower());
        EXPECT_TRUE(module.Password().isEmpty());
        EXPECT_TRUE(module.Trusted());
        EXPECT_EQ(r.userKey, user.key);
    }
    {
        // The account given must be the one the program runs under.
        KvnOsUserScope account(user.name.toLower(), false);
        TdmDataBase module;
        LoginRequest request;
        request.user = "WINDOWS";
        request.password = "ktos_inny";
        const LoginResult r = Login(module, Db().Address(), request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.err, "Podane konto nie jest kontem zalogowanym w systemie operacyjnym");
    }
    {
        // An administrator of the workstation unknown to the programs continues as SYSDBA.
        KvnOsUserScope account("administrator_stacji", true);
        TdmDataBase module;
        LoginRequest request;
        request.user = "WINDOWSADMIN";
        request.password = "administrator_stacji";
        const LoginResult r = Login(module, Db().Address(), request);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_EQ(r.usr, "SYSDBA");
        EXPECT_EQ(module.SessionLogin(), "SYSDBA");
    }
    {
        // ... but only an administrator.
        KvnOsUserScope account("zwykly_uzytkownik", false);
        TdmDataBase module;
        LoginRequest request;
        request.user = "WINDOWSADMIN";
        request.password = "zwykly_uzytkownik";
        const LoginResult r = Login(module, Db().Address(), request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.err, "Brak uprawnień do programu : ODDZIAL");
    }
}

TEST_P(LoginTest, CountedOpenWithoutSession) {
    TdmDataBase module;
    const LoginResult r = LoginAsSysdba(module);
    ASSERT_TRUE(r.ok);
    module.LogoutDataBase(r.connectionId, r.userKey, false);
    ASSERT_FALSE(module.Connected());

    EXPECT_TRUE(module.LoginDataBase());
    EXPECT_TRUE(module.Connected());
    EXPECT_TRUE(module.LoginDataBase());
    module.LogoutDataBase();
    EXPECT_TRUE(module.Connected());
    module.LogoutDataBase();
    EXPECT_FALSE(module.Connected());
    // Never below 0: a further close does nothing, and the next open connects again.
    module.LogoutDataBase();
    EXPECT_TRUE(module.LoginDataBase());
    EXPECT_TRUE(module.Connected());
    EXPECT_EQ(module.FetchKey("GET_UNIQUE_KEY_GEN") > 0, true);
    module.LogoutDataBase();
    EXPECT_FALSE(module.Connected());
}

TEST_P(LoginTest, InternetSessionWritesNoSessionRow) {
    TdmDataBase module;
    const int rows = Db().Count("SELECT COUNT(*) FROM Pracujacy");
    ASSERT_TRUE(module.LoginInternet(Db().Address(), "SYSDBA", Db().SysdbaPassword()));
    EXPECT_TRUE(module.Connected());
    EXPECT_EQ(module.DefIntUser(), "SYSDBA");
    EXPECT_GE(module.IntConnectionID(), 1000);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy"), rows);
    module.LogoutInternet();
    EXPECT_FALSE(module.Connected());
}

INSTANTIATE_TEST_SUITE_P(, LoginTest, ::testing::Values(Backend::Embedded, Backend::Server), BackendName);

} // namespace
