#include "ui/shell/password/KvnPasswordChange.h"

#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace {

const QString kNotChanged =
    QStringLiteral("UWAGA\n\rHasło nie zostało zmienione\n\rPołączenie z bazą zostanie zamknięte");

// The logged-in user of the application object is a person of the database; the session module
// is SYSDBA's. The dialog answers with the text a test gives it, or cancels without one.
class PasswordChangeTest : public SysdbaSessionTest {
protected:
    // Every suite of the file gets its own database, and the person in it.
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        user = database->AddUser({});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = NULL, haslo = NULL WHERE klucz = :k"),
                  {user.key});
        program->UserKey = user.key;
        program->UserId = user.name;
        program->UserPassword = user.password;
    }

    TKvnPasswordChange Change(TKvnPasswordChange::Save save = {}) {
        TKvnPasswordChange::Dialog dialog = [this](const QString& current, QString& newPassword) {
            offered = current;
            if (!answer)
                return false;
            newPassword = *answer;
            return true;
        };
        return TKvnPasswordChange(*program, *module, dialog, std::move(save));
    }

    QVariant Column(const QString& name) {
        return Db().Select(QStringLiteral("SELECT %1 FROM Osoby WHERE klucz = :k").arg(name), {user.key});
    }

    void AgeDays(int days) {
        Db().Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = :d WHERE klucz = :k"),
                  {clock.Clock().Now().addDays(-days), user.key});
    }

    static inline TestUser user;
    KvnClockScope clock{QDateTime(QDate(2026, 3, 2), QTime(9, 15))};
    KvnInteractionScope interaction;
    std::optional<QString> answer;
    QString offered;
};

TEST_F(PasswordChangeTest, CancelledOrMissingDialogChangesNothing) {
    EXPECT_FALSE(Change().Execute());
    EXPECT_EQ(offered, user.password);
    EXPECT_FALSE(TKvnPasswordChange(*program, *module, {}, {}).Execute());
    EXPECT_EQ(program->UserPassword, user.password);
    EXPECT_TRUE(Column(QStringLiteral("OstatniaZmHasla")).isNull());
}

// The server would get only the letters and digits: a password of punctuation alone would reach
// it empty, and one with too few of them shorter than the policy allows.
TEST_F(PasswordChangeTest, APasswordTheServerWouldGetTooShortIsRefused) {
    for (const auto& [variables, password, refusal] :
         {std::tuple{"", "!!!!",
                     "Hasło musi zawierać co najmniej 1 liter lub cyfr: inne znaki nie liczą się do "
                     "hasła na serwerze bazy danych"},
          std::tuple{"MinimalnaDlugoscHasla=6\n", "ab--cd--e",
                     "Hasło musi zawierać co najmniej 6 liter lub cyfr: inne znaki nie liczą się do hasła na "
                     "serwerze bazy danych"}}) {
        program->Variables.SetParamText(QStringLiteral("[Domyslne]\n") + variables);
        answer = QString::fromUtf8(password);
        try {
            Change().Execute();
            ADD_FAILURE() << password;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(refusal));
        }
        EXPECT_EQ(program->UserPassword, user.password);
        EXPECT_TRUE(Column(QStringLiteral("OstatniaZmHasla")).isNull());
    }
}

TEST_F(PasswordChangeTest, RulesRefuseInOrderAndTheLengthLimitOnlyWarns) {
    program->Variables.SetParamText(QStringLiteral(
        "[Domyslne]\nMinDlHasla=6\nMaxDlHasla=8\nLiteryWHasle=T\nCyfryWHasle=T\nZnakiWHasle=T\n"));
    for (const auto& [password, refusal] :
         {std::pair{"abc", "Minimalna długość hasła to 6"},
          std::pair{"12345678", "W haśle muszą wystąpić litery"},
          std::pair{"abcdefgh", "W haśle muszą wystąpić cyfry"},
          std::pair{"abcd1234", "W haśle muszą wystąpić znaki specjalne"}}) {
        answer = QString::fromUtf8(password);
        try {
            Change().Execute();
            ADD_FAILURE() << password;
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(refusal));
        }
    }
    EXPECT_EQ(program->UserPassword, user.password);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());

    answer = QStringLiteral("  abcd-1234-xyz ");
    EXPECT_TRUE(Change().Execute());
    EXPECT_EQ(program->UserPassword, QStringLiteral("abcd-1234-xyz"));
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("UWAGA\nSerwer rozpoznaje tylko 8 pierwszych znaków hasła")});
}

// Without the persons module the change is written to the person's row here; the hash only for
// SYSDBA or where the firm records passwords.
struct RecordCase {
    bool sysdba;
    bool firmRecords;
    bool recorded;
};

class PasswordChangeRecordTest : public PasswordChangeTest,
                                 public ::testing::WithParamInterface<RecordCase> {};

TEST_P(PasswordChangeRecordTest, ChangeIsSavedByThePersonsModuleOrInTheRow) {
    const RecordCase c = GetParam();
    if (c.sysdba)
        program->UserId = QStringLiteral("sysdba");
    if (c.firmRecords)
        program->Variables.SetParamText(QStringLiteral("[Firma]\nRejestracjaHasla=T\n"));
    answer = QStringLiteral("Nowe123");

    std::optional<bool> savedRecord;
    ASSERT_TRUE(Change([&](const QString& newPassword, bool record) {
                    EXPECT_EQ(newPassword, QStringLiteral("Nowe123"));
                    savedRecord = record;
                }).Execute());
    EXPECT_EQ(savedRecord, c.recorded);
    EXPECT_EQ(program->UserPassword, QStringLiteral("Nowe123"));
    EXPECT_TRUE(Column(QStringLiteral("OstatniaZmHasla")).isNull());

    answer = QStringLiteral("Inne456");
    ASSERT_TRUE(Change().Execute());
    EXPECT_EQ(program->UserPassword, QStringLiteral("Inne456"));
    EXPECT_EQ(Column(QStringLiteral("OstatniaZmHasla")).toDateTime(), clock.Clock().Now());
    const QVariant hash = Column(QStringLiteral("haslo"));
    EXPECT_EQ(!hash.isNull(), c.recorded);
    if (c.recorded) {
        EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("Inne456"), hash.toString()));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PasswordChangeRecordTest,
                         ::testing::Values(RecordCase{false, false, false}, RecordCase{false, true, true},
                                           RecordCase{true, false, true}));

TEST_F(PasswordChangeTest, AgeingAtLoginRemindsOrForcesTheChange) {
    program->Variables.SetParamText(
        QStringLiteral("[Domyslne]\nPowiadomZmHasla=7\nWymuszZmHasla=30\nMinDlHasla=6\n"));
    AgeDays(10);
    EXPECT_TRUE(Change().AfterLogin().isEmpty());
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Zmiana hasła zostanie wymuszona za dni 20")});

    struct Case {
        std::optional<QString> answer;
        QString ending;
    };
    for (const Case& c :
         {Case{std::nullopt, kNotChanged}, Case{QStringLiteral("abc"), "Minimalna długość hasła to 6"},
          Case{QStringLiteral("Nowe1234"), QString()}}) {
        AgeDays(31);
        answer = c.answer;
        EXPECT_EQ(Change().AfterLogin(), c.ending);
    }
    EXPECT_EQ(program->UserPassword, QStringLiteral("Nowe1234"));
    // The change just made is no longer old.
    EXPECT_EQ(Column(QStringLiteral("OstatniaZmHasla")).toDateTime(), clock.Clock().Now());
}

TEST_F(PasswordChangeTest, SilentAbortOfAForcedChangeEndsTheSessionLikeACancel) {
    program->Variables.SetParamText(QStringLiteral("[Domyslne]\nPowiadomZmHasla=7\nWymuszZmHasla=30\n"));
    AgeDays(40);
    TKvnPasswordChange change(*program, *module, [](const QString&, QString&) -> bool { throw EKvnAbort(); },
                              {});
    EXPECT_EQ(change.AfterLogin(), kNotChanged);
}

struct LoginRecordCase {
    bool trusted;
    bool sysdba;
    bool firmRecords;
    bool recorded;
};

class LoginPasswordRecordTest : public PasswordChangeTest,
                                public ::testing::WithParamInterface<LoginRecordCase> {};

TEST_P(LoginPasswordRecordTest, LoginPasswordIsRecordedOnlyForAnOrdinaryLoginWhereTheFirmRecords) {
    const LoginRecordCase c = GetParam();
    if (c.sysdba)
        program->UserId = QStringLiteral("SYSDBA");
    if (c.firmRecords)
        program->Variables.SetParamText(QStringLiteral("[Firma]\nRejestracjaHasla=T\n"));
    Change().RecordLoginPassword(c.trusted);
    const QVariant hash = Column(QStringLiteral("haslo"));
    EXPECT_EQ(!hash.isNull(), c.recorded);
    if (c.recorded) {
        EXPECT_TRUE(KvnPasswordHash::Verify(user.password, hash.toString()));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LoginPasswordRecordTest,
                         ::testing::Values(LoginRecordCase{false, false, true, true},
                                           LoginRecordCase{false, false, false, false},
                                           LoginRecordCase{true, false, true, false},
                                           LoginRecordCase{false, true, true, false}));

} // namespace
