#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/persons/dmOsoby.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// The documents window's template kind lives in the rights text, which the server does not let a
// plain user write: the procedure writes that one line of his own row, and nothing else.
TEST(TypSzablonuSerwerTest, APlainUserKeepsHisTemplateKindAndOnlyThat) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    const TestUser user = database.AddUser({QStringLiteral("ODDZIAL")}, QStringLiteral("[INNE]\r\nA=1\r\n"));
    const TestUser other = database.AddUser({QStringLiteral("ODDZIAL")}, QStringLiteral("[INNE]\r\nB=2\r\n"));
    TdmDataBase module;
    LoginRequest request;
    request.user = user.name;
    request.password = user.password;
    const LoginResult r = Login(module, database.Address(), request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TdmDataBase::SetGlobal(&module);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    const auto prawa = [&](const TestUser& u) {
        return database.Select(QStringLiteral("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k"), {u.key})
            .toString();
    };

    TdmOsoby::ZapiszTypSzablonu(user.key, 2);
    EXPECT_EQ(prawa(user), QStringLiteral("[INNE]\r\nA=1\r\n[DOKUMENTYROZNE]\r\nTYP=2\r\n"));
    TdmOsoby::ZapiszTypSzablonu(user.key, 1);
    EXPECT_EQ(prawa(user), QStringLiteral("[INNE]\r\nA=1\r\n[DOKUMENTYROZNE]\r\nTYP=1\r\n"));

    // Another user's row, and a kind there is none of, are refused and change nothing.
    const struct {
        int klucz;
        int typ;
        const char* blad;
    } odmowy[] = {{other.key, 2, "Można zmienić tylko własne ustawienia"},
                  {user.key, 3, "Nieznany rodzaj szablonu dokumentu"}};
    for (const auto& o : odmowy) {
        SCOPED_TRACE(o.blad);
        try {
            TdmOsoby::ZapiszTypSzablonu(o.klucz, o.typ);
            ADD_FAILURE() << "stored";
        } catch (const EKvnError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(o.blad))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(prawa(other), QStringLiteral("[INNE]\r\nB=2\r\n"));
    EXPECT_EQ(prawa(user), QStringLiteral("[INNE]\r\nA=1\r\n[DOKUMENTYROZNE]\r\nTYP=1\r\n"));
    module.LogoutDataBase(r.connectionId, r.userKey, false);
}

} // namespace
