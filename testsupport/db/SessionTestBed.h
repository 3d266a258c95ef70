#pragma once

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/FbTestServer.h"
#include "testsupport/db/TestServerGuard.h"

#include <QRandomGenerator>
#include <QVariantList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// Where the session tests run: a database file of the embedded engine, or a database on the
// test server on 127.0.0.1, where every program user is also a server user.
enum class Backend { Embedded, Server };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Embedded ? "Embedded" : "Server";
}

// A user of the programs made for one test: a row of Osoby, its program rights and, on the
// server, a server user whose password is the program's server password of it.
struct TestUser {
    int key = 0;
    QString name;
    QString password;
};

class SessionDatabase {
public:
    // demo: the database also holds the demo data set.
    explicit SessionDatabase(Backend backend, const std::optional<FbTestServer>& server = std::nullopt,
                             bool demo = false)
        : m_backend(backend), m_server(server),
          m_tag(QStringLiteral("T%1")
                    .arg(QRandomGenerator::global()->bounded(0x10000000), 7, 16, QChar(u'0'))
                    .toUpper()) {
        const QString schema = QStringLiteral("main");
        m_database = server ? std::make_unique<FbTestDatabase>(*server, schema, demo)
                            : std::make_unique<FbTestDatabase>(schema, demo);
    }

    ~SessionDatabase() {
        for (const QString& name : m_serverUsers) {
            try {
                m_database->Connection().ExecuteImmediate(QStringLiteral("DROP USER %1").arg(name));
            } catch (const std::exception&) {
                // A user left behind on the test server does no harm to later runs.
            }
        }
    }

    Backend Kind() const { return m_backend; }
    const QString& Address() const { return m_database->Database(); }
    FbTestDatabase& Database() { return *m_database; }
    FbConnection& Connection() { return m_database->Connection(); }
    const std::optional<FbTestServer>& Server() const { return m_server; }

    // The database administrator's password on this backend (the embedded engine checks none).
    QString SysdbaPassword() const { return m_server ? m_server->password : QStringLiteral("dowolne"); }

    void Exec(const QString& sql, const QVariantList& params = {}) {
        FbStatement statement(Connection(), sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(static_cast<int>(i), params.at(i));
        statement.Execute();
    }

    QVariant Select(const QString& sql, const QVariantList& params = {}) {
        FbStatement statement(Connection(), sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(static_cast<int>(i), params.at(i));
        statement.Execute();
        const QVariant value = statement.Fetch() ? statement.Value(0) : QVariant();
        statement.Close();
        return value;
    }

    int Count(const QString& sql, const QVariantList& params = {}) { return Select(sql, params).toInt(); }

    // A new user allowed into the given programs, with the rights text of Osoby.prawa.
    TestUser AddUser(const QStringList& programs, const QString& rightsText = {}) {
        TestUser user;
        user.key = 100 + ++m_users;
        user.name = m_tag + QStringLiteral("_U%1").arg(m_users);
        user.password = QStringLiteral("Haslo%1x").arg(m_users);
        Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, PRAWA) "
                            "VALUES (:klucz, :nazwisko, :imie, :nazwa, 'A', :prawa)"),
             {user.key, QStringLiteral("Kowalska-Żółć"), QStringLiteral("Łucja"), user.name, rightsText});
        for (const QString& program : programs)
            Grant(user, program, QStringLiteral("T"));
        AddServerUser(user);
        return user;
    }

    // A user the database server knows (any user, on the embedded engine) who has no row in Osoby.
    TestUser AddUnknownUser() {
        TestUser user;
        user.name = m_tag + QStringLiteral("_N%1").arg(++m_users);
        user.password = QStringLiteral("Haslo%1x").arg(m_users);
        AddServerUser(user);
        return user;
    }

    void Grant(const TestUser& user, const QString& program, const QString& value) {
        Exec(QStringLiteral(
                 "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                 "VALUES (:osoba, 'O', 'P', 'PROGRAMY', 0, :prawo, :wartosc)"),
             {user.key, program, value});
    }

    void SetSystemVariables(const QString& text) {
        Exec(QStringLiteral("UPDATE Systemu_dane SET ZMIENNE = :zmienne"), {text});
    }

    // A stock record inserted with its quantity gets the receipt batch that quantity came from:
    // one opening receipt dated 1 January 2000 holding the record's quantity and value (quantity
    // times price when the record has no value), so that issues have a batch to take from.
    void AddOpeningBatch(int stockRecord) {
        Exec(QStringLiteral(
                 "EXECUTE BLOCK (WM INTEGER = ?) AS "
                 "DECLARE O INTEGER; DECLARE P INTEGER; DECLARE Z INTEGER; DECLARE M INTEGER; "
                 "DECLARE I DOUBLE PRECISION; DECLARE W NUMERIC(18,4); "
                 "BEGIN "
                 "  SELECT ZAKLAD, MATERIAL, COALESCE(ILOSC, 0), "
                 "    CASE WHEN COALESCE(WARTOSC, 0) <> 0 THEN WARTOSC ELSE ROUND(COALESCE(ILOSC, 0) * "
                 "      COALESCE(CENA, 0), 2) END FROM WMagazynie WHERE KLUCZ = :WM INTO :Z, :M, :I, :W; "
                 "  UPDATE WMagazynie SET WARTOSC = :W WHERE KLUCZ = :WM; "
                 "  O = NEXT VALUE FOR DAJ_OBROTYMAGAZYNU_GEN; P = NEXT VALUE FOR DAJ_POZYCJAOBROTU_GEN; "
                 "  INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                 "    PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, KOREKTA, PRZYCHOD, ROZCHOD) VALUES (:O, :Z, "
                 "2000, "
                 "    1, '+', 'BO', 'XXX', 'L', LPAD(:O, 15), '2000-01-01', 'N', :W, 0); "
                 "  INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
                 "    WMAGAZYNIE, ILOSC, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, "
                 "    ZDJETO_WARTOSCI) VALUES (:P, :O, 1, '+', :M, :WM, :I, :W, :P, :I, :W, 0, 0); "
                 "END"),
             {stockRecord});
    }

private:
    // A program user works through the user role, on either backend (the embedded engine checks
    // no password, but it keeps the grants).
    void AddServerUser(const TestUser& user) {
        Connection().ExecuteImmediate(QStringLiteral("GRANT KVN_UZYTKOWNIK TO %1").arg(user.name));
        if (!m_server)
            return;
        // Server users cannot be made with parameters; the name and password are our own.
        const QString password = DataBasePassword(user.name, user.password);
        Connection().ExecuteImmediate(
            QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(user.name, password));
        m_serverUsers << user.name;
    }

    Backend m_backend;
    std::optional<FbTestServer> m_server;
    QString m_tag;
    std::unique_ptr<FbTestDatabase> m_database;
    QStringList m_serverUsers;
    int m_users = 0;
};

// What a user can do with a database tool: connect to the server with his server password,
// taking whichever role he names.
inline std::unique_ptr<FbConnection> ConnectAsTool(SessionDatabase& db, const TestUser& user,
                                                   const QString& role) {
    FbConnectOptions options = db.Database().Options();
    options.user = user.name;
    options.password = DataBasePassword(user.name, user.password);
    options.role = role;
    auto connection = std::make_unique<FbConnection>();
    connection->Open(options);
    return connection;
}

using LoginResult = TKvnLoginResult;

// The login most tests make: a user of the ward program at the first workstation.
struct LoginRequest : TKvnLoginRequest {
    LoginRequest() {
        program = QStringLiteral("ODDZIAL");
        computer = QStringLiteral("STACJA1");
    }
};

inline LoginResult Login(TdmDataBase& module, const QString& address, TKvnLoginRequest request,
                         bool doRaise = false) {
    request.dataBase = address;
    request.doRaise = doRaise;
    LoginResult r;
    module.LoginDataBase(request, r);
    return r;
}

// The user logged in to the ward program at the first workstation with his own password.
inline LoginResult LoginUser(TdmDataBase& module, const SessionDatabase& database, const TestUser& user) {
    LoginRequest request;
    request.user = user.name;
    request.password = user.password;
    return Login(module, database.Address(), request);
}

// SYSDBA logged in with no program: what most tests need before their own work.
inline LoginResult LoginSysdba(TdmDataBase& module, const SessionDatabase& database) {
    LoginRequest request;
    request.user = QStringLiteral("SYSDBA");
    request.password = database.SysdbaPassword();
    request.program = QString();
    return Login(module, database.Address(), request);
}

// Shared by the suites that run on both backends: one database per backend for the suite,
// made when its first test runs; a missing server skips the test, or fails it in CI.
// One embedded database for the suite and, for every test, a session module logged in as
// SYSDBA and set as the global one, with a program object when the suite asks for it (bound to
// the module: the module raises its events on it).
enum class TestProgram { None, Unbound, Bound };

class SysdbaSessionTest : public ::testing::Test {
protected:
    explicit SysdbaSessionTest(TestProgram use = TestProgram::Unbound) : m_programUse(use) {}

    static void SetUpTestSuite() { database = std::make_unique<SessionDatabase>(Backend::Embedded); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        if (m_programUse != TestProgram::None)
            program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        const LoginResult r = LoginSysdba(*module, *database);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        if (m_programUse == TestProgram::Bound)
            module->BindProgram(*program);
        TdmDataBase::SetGlobal(module.get());
    }

    void TearDown() override {
        if (TdmDataBase::Global() == module.get())
            TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    SessionDatabase& Db() { return *database; }

    static inline std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;

private:
    TestProgram m_programUse;
};

class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    static void TearDownTestSuite() { Databases().clear(); }

    void SetUp() override {
        if (GetParam() == Backend::Server) {
            KVN_TEST_SERVER_OR_SKIP(server);
            if (!Databases().count(Backend::Server))
                Databases()[Backend::Server] = std::make_unique<SessionDatabase>(Backend::Server, server);
        } else if (!Databases().count(Backend::Embedded)) {
            Databases()[Backend::Embedded] = std::make_unique<SessionDatabase>(Backend::Embedded);
        }
        m_database = Databases()[GetParam()].get();
    }

    SessionDatabase& Db() { return *m_database; }

    LoginResult LoginAs(TdmDataBase& module, const TestUser& user, LoginRequest request = {}) {
        request.user = user.name;
        request.password = user.password;
        return Login(module, Db().Address(), request);
    }

    LoginResult LoginAsSysdba(TdmDataBase& module, LoginRequest request = {}) {
        request.user = QStringLiteral("SYSDBA");
        request.password = Db().SysdbaPassword();
        return Login(module, Db().Address(), request);
    }

private:
    static std::map<Backend, std::unique_ptr<SessionDatabase>>& Databases() {
        static std::map<Backend, std::unique_ptr<SessionDatabase>> databases;
        return databases;
    }

    SessionDatabase* m_database = nullptr;
};
