#include "ui/shell/password/KvnPasswordAgeing.h"

#include "framework/program/KvnParamList.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

using Step = TKvnPasswordAgeing::Step;

const QString kNotChanged =
    QStringLiteral("UWAGA\n\rHasło nie zostało zmienione\n\rPołączenie z bazą zostanie zamknięte");

struct JudgeCase {
    int notify;
    int force;
    qint64 days;
    Step step;
    const char* message;
};

class PasswordAgeingRuleTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(PasswordAgeingRuleTest, JudgesTheAgeInDays) {
    const JudgeCase c = GetParam();
    const TKvnPasswordAgeing::Verdict verdict = TKvnPasswordAgeing(c.notify, c.force).Judge(c.days);
    EXPECT_EQ(verdict.step, c.step);
    const QString expected = c.step == Step::ForceChange ? kNotChanged : QString::fromUtf8(c.message);
    EXPECT_EQ(verdict.message, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordAgeingRuleTest,
    ::testing::Values(JudgeCase{7, 0, 6, Step::Nothing, ""},
                      JudgeCase{7, 0, 7, Step::Remind, "Od ostatniej zmiany hasła minęło już dni 7"},
                      JudgeCase{7, 30, 29, Step::Remind, "Zmiana hasła zostanie wymuszona za dni 1"},
                      JudgeCase{7, 30, 30, Step::ForceChange, ""},
                      // Forcing only when it comes after the reminder.
                      JudgeCase{30, 7, 40, Step::Remind, "Od ostatniej zmiany hasła minęło już dni 40"},
                      JudgeCase{7, 7, 40, Step::Remind, "Od ostatniej zmiany hasła minęło już dni 40"},
                      JudgeCase{0, 30, 40, Step::Nothing, ""}, JudgeCase{-1, 30, 40, Step::Nothing, ""}));

TEST(PasswordAgeingVariablesTest, ReadsTheDaysOfSectionDomyslne) {
    const TKvnParamList variables(QStringLiteral("[Domyslne]\nPowiadomZmHasla=5\nWymuszZmHasla=9\n"));
    const TKvnPasswordAgeing ageing(variables);
    EXPECT_EQ(ageing.Judge(4).step, Step::Nothing);
    EXPECT_EQ(ageing.Judge(5).message, QStringLiteral("Zmiana hasła zostanie wymuszona za dni 4"));
    EXPECT_EQ(ageing.Judge(9).step, Step::ForceChange);
    EXPECT_EQ(TKvnPasswordAgeing(TKvnParamList()).Judge(1000).step, Step::Nothing);
}

// The age at login comes from the person's row of a real database.
class PasswordAgeingAtLoginTest : public SysdbaSessionTest {
protected:
    PasswordAgeingAtLoginTest() : SysdbaSessionTest(TestProgram::None) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (!user.key)
            user = Db().AddUser({});
        SetLastChange(QVariant());
    }

    void SetLastChange(const QVariant& when) {
        Db().Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = :d WHERE klucz = :k"), {when, user.key});
    }
    QVariant LastChange() {
        return Db().Select(QStringLiteral("SELECT OstatniaZmHasla FROM Osoby WHERE klucz = :k"), {user.key});
    }

    static inline TestUser user;
    KvnClockScope clock{QDateTime(QDate(2026, 3, 2), QTime(9, 15))};
};

TEST_F(PasswordAgeingAtLoginTest, AgeComesFromTheLastChangeInCalendarDays) {
    SetLastChange(QDateTime(QDate(2026, 2, 20), QTime(23, 59)));
    const TKvnPasswordAgeing::Verdict verdict =
        TKvnPasswordAgeing(7, 30).AfterLogin(*module, user.key, false);
    EXPECT_EQ(verdict.step, Step::Remind);
    EXPECT_EQ(verdict.message, QStringLiteral("Zmiana hasła zostanie wymuszona za dni 20"));
    EXPECT_EQ(TKvnPasswordAgeing(7, 10).AfterLogin(*module, user.key, false).step, Step::ForceChange);
}

TEST_F(PasswordAgeingAtLoginTest, NoChangeNotedYetNotesNowAndAsksNothing) {
    EXPECT_EQ(TKvnPasswordAgeing(7, 30).AfterLogin(*module, user.key, false).step, Step::Nothing);
    EXPECT_EQ(LastChange().toDateTime(), clock.Clock().Now());
}

TEST_F(PasswordAgeingAtLoginTest, SysdbaAndNoReminderLeaveTheRowAlone) {
    EXPECT_EQ(TKvnPasswordAgeing(7, 30).AfterLogin(*module, user.key, true).step, Step::Nothing);
    EXPECT_EQ(TKvnPasswordAgeing(0, 30).AfterLogin(*module, user.key, false).step, Step::Nothing);
    EXPECT_TRUE(LastChange().isNull());
}

} // namespace
