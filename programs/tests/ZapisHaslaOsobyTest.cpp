#include "programs/ZapisHaslaOsoby.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

// The password change saved through the persons module: only a hash of the password, and only
// when it is to be recorded; the change time always.
TEST(ZapisHaslaOsobyTest, RecordsTheChangeTimeAndOnlyAHash) {
    SessionDatabase database(Backend::Embedded);
    const TestUser user = database.AddUser({QStringLiteral("ODDZIAL")});
    const KvnClockScope clock(QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
    TKvnProgram program;
    TdmDataBase module;
    TdmDataBase::SetGlobal(&module);
    module.BindProgram(program);
    LoginRequest request;
    request.user = user.name;
    request.password = user.password;
    const LoginResult r = Login(module, database.Address(), request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    program.UserKey = r.userKey;
    program.UserId = r.usr;

    const QString sql = QStringLiteral("SELECT haslo FROM Osoby WHERE klucz = :k");
    ZapiszHasloOsoby(QStringLiteral("Pierwsze1"), false);
    EXPECT_TRUE(database.Select(sql, {user.key}).isNull());
    EXPECT_EQ(
        database.Select(QStringLiteral("SELECT OstatniaZmHasla FROM Osoby WHERE klucz = :k"), {user.key})
            .toDateTime(),
        QDateTime(QDate(2026, 3, 2), QTime(9, 15)));

    ZapiszHasloOsoby(QStringLiteral("Drugie2"), true);
    const QString stored = database.Select(sql, {user.key}).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Drugie2")));
    EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("Drugie2"), stored));
    module.LogoutDataBase(r.connectionId, r.userKey, false);
    TdmDataBase::SetGlobal(nullptr);
}

} // namespace
