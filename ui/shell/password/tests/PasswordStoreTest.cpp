#include "ui/shell/password/KvnPasswordStore.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

class PasswordStoreTest : public SysdbaSessionTest {
protected:
    PasswordStoreTest() : SysdbaSessionTest(TestProgram::None) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (!user.key)
            user = Db().AddUser({});
        Db().Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = NULL, haslo = NULL WHERE klucz = :k"),
                  {user.key});
    }

    QVariant Column(const QString& name) {
        return Db().Select(QStringLiteral("SELECT %1 FROM Osoby WHERE klucz = :k").arg(name), {user.key});
    }

    static inline TestUser user;
    KvnClockScope clock{QDateTime(QDate(2026, 3, 2), QTime(9, 15))};
};

TEST_F(PasswordStoreTest, ChangeNotesItsTimeAndOnlyARecordedChangeItsHash) {
    TKvnPasswordStore store(*module, user.key);
    store.NoteChange(QStringLiteral("Pierwsze1"), false);
    EXPECT_EQ(Column(QStringLiteral("OstatniaZmHasla")).toDateTime(), clock.Clock().Now());
    EXPECT_TRUE(Column(QStringLiteral("haslo")).isNull());

    clock.Clock().Advance(60000);
    store.NoteChange(QStringLiteral("Drugie2"), true);
    EXPECT_EQ(Column(QStringLiteral("OstatniaZmHasla")).toDateTime(), clock.Clock().Now());
    const QString stored = Column(QStringLiteral("haslo")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Drugie2")));
    EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("Drugie2"), stored));
}

TEST_F(PasswordStoreTest, LoginPasswordIsRecordedAsAHashAndAnEmptyOneNotAtAll) {
    TKvnPasswordStore store(*module, user.key);
    store.Record(QString());
    EXPECT_TRUE(Column(QStringLiteral("haslo")).isNull());
    store.Record(user.password);
    EXPECT_TRUE(KvnPasswordHash::Verify(user.password, Column(QStringLiteral("haslo")).toString()));
    EXPECT_TRUE(Column(QStringLiteral("OstatniaZmHasla")).isNull());
}

TEST_F(PasswordStoreTest, ServerUserChangeNeedsThePersonsRow) {
    TKvnPasswordStore(*module, user.key).ChangeServerUser(user.name, QStringLiteral("Nowe123"));
    try {
        TKvnPasswordStore(*module, -1).ChangeServerUser(user.name, QStringLiteral("Nowe123"));
        ADD_FAILURE() << "a change without the person's row went through";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Brak danych zalogowanej osoby"));
    }
}

} // namespace
