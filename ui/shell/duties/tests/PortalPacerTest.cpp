#include "ui/shell/duties/KvnPortalPacer.h"

#include "platform/os/KvnClock.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class PortalPacerTest : public ::testing::Test {
protected:
    KvnClockScope clock;
    TKvnPortalPacer pacer;
    int runs = 0;
    const std::function<void()> count = [this] { ++runs; };
};

TEST_F(PortalPacerTest, FirstRunOnceMoreThanThreeSecondsPassedSinceTheStartOrARestart) {
    clock.Clock().Advance(3000);
    EXPECT_FALSE(pacer.RunWhenDue(count));
    pacer.Restart();
    clock.Clock().Advance(3000);
    EXPECT_FALSE(pacer.RunWhenDue(count));
    EXPECT_EQ(runs, 0);
    clock.Clock().Advance(1);
    EXPECT_TRUE(pacer.RunWhenDue(count));
    EXPECT_EQ(runs, 1);
}

TEST_F(PortalPacerTest, LongRunIsNotStartedAgainAndThePauseCountsFromItsEnd) {
    clock.Clock().Advance(3001);
    const bool ran = pacer.RunWhenDue([this] {
        ++runs;
        EXPECT_TRUE(pacer.Running());
        for (int second = 0; second < 5; ++second) {
            clock.Clock().Advance(1000);
            EXPECT_FALSE(pacer.RunWhenDue(count));
        }
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(pacer.Running());
    clock.Clock().Advance(3000);
    EXPECT_FALSE(pacer.RunWhenDue(count));
    clock.Clock().Advance(1);
    EXPECT_TRUE(pacer.RunWhenDue(count));
    EXPECT_EQ(runs, 2);
}

TEST_F(PortalPacerTest, FailedRunEndsLikeAnyOther) {
    clock.Clock().Advance(3001);
    EXPECT_THROW(pacer.RunWhenDue([] { throw std::runtime_error("portal"); }), std::runtime_error);
    EXPECT_FALSE(pacer.Running());
    EXPECT_FALSE(pacer.RunWhenDue(count));
    clock.Clock().Advance(3001);
    EXPECT_TRUE(pacer.RunWhenDue(count));
}

} // namespace
