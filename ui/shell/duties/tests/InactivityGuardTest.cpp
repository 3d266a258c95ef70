#include "ui/shell/duties/KvnInactivityGuard.h"

#include "platform/os/KvnClock.h"

#include <gtest/gtest.h>

namespace {

using Step = TKvnInactivityGuard::Step;

struct WatchCase {
    int minutes;
    qint64 idleMs;
    bool connected;
    bool sysdba;
    Step step;
    qint64 secondsLeft;
};

class InactivityGuardTest : public ::testing::TestWithParam<WatchCase> {
protected:
    void SetUp() override { clock.Clock().NoteUserInput(); }

    KvnClockScope clock;
    TKvnInactivityGuard guard;
};

TEST_P(InactivityGuardTest, TickFollowsTheIdleTimeInWholeSeconds) {
    const WatchCase c = GetParam();
    guard.SetMinutes(c.minutes);
    clock.Clock().Advance(c.idleMs);
    const TKvnInactivityGuard::Outcome outcome = guard.Tick(c.connected, c.sysdba);
    EXPECT_EQ(outcome.step, c.step);
    if (c.step == Step::ShowCountdown) {
        EXPECT_EQ(outcome.secondsLeft, c.secondsLeft);
    }
    EXPECT_EQ(guard.ForcedClose(), c.step == Step::Close);
}

INSTANTIATE_TEST_SUITE_P(Table, InactivityGuardTest,
                         ::testing::Values(WatchCase{5, 199000, true, false, Step::HideCountdown, 0},
                                           WatchCase{5, 200999, true, false, Step::HideCountdown, 0},
                                           WatchCase{5, 201000, true, false, Step::ShowCountdown, 99},
                                           WatchCase{5, 250000, true, false, Step::ShowCountdown, 50},
                                           WatchCase{5, 300999, true, false, Step::ShowCountdown, 0},
                                           WatchCase{5, 301000, true, false, Step::Close, 0},
                                           WatchCase{0, 3600000, true, false, Step::Nothing, 0},
                                           WatchCase{5, 3600000, false, false, Step::Nothing, 0},
                                           WatchCase{5, 3600000, true, true, Step::Nothing, 0}));

class InactivityCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.Clock().NoteUserInput();
        guard.SetMinutes(5);
        clock.Clock().Advance(301000);
        ASSERT_EQ(guard.Tick(true, false).step, Step::Close);
    }

    KvnClockScope clock;
    TKvnInactivityGuard guard;
};

TEST_F(InactivityCloseTest, NothingIsWatchedWhileTheCountdownDialogIsOpen) {
    const bool close = guard.RunCountdown([this] {
        clock.Clock().Advance(100000);
        EXPECT_EQ(guard.Tick(true, false).step, Step::Nothing);
        return true;
    });
    EXPECT_TRUE(close);
    EXPECT_TRUE(guard.ForcedClose());
    EXPECT_EQ(guard.Tick(true, false).step, Step::Nothing);
}

TEST_F(InactivityCloseTest, CancelledDialogGoesBackToWatchingFromTheLastInput) {
    EXPECT_FALSE(guard.RunCountdown([] { return false; }));
    EXPECT_FALSE(guard.ForcedClose());
    // No input since: the close comes again at the next tick.
    EXPECT_EQ(guard.Tick(true, false).step, Step::Close);
    EXPECT_FALSE(guard.RunCountdown([] { return false; }));
    clock.Clock().NoteUserInput();
    EXPECT_EQ(guard.Tick(true, false).step, Step::HideCountdown);
}

} // namespace
