#include "ui/shell/duties/KvnHeartbeat.h"

#include "platform/os/KvnClock.h"

#include <gtest/gtest.h>

namespace {

TEST(HeartbeatTest, DueOnceMoreThanThirtyWholeSecondsPassed) {
    KvnClockScope clock;
    TKvnHeartbeat heartbeat;
    clock.Clock().Advance(30999);
    EXPECT_FALSE(heartbeat.Due(false));
    clock.Clock().Advance(1);
    EXPECT_TRUE(heartbeat.Due(false));
    EXPECT_FALSE(heartbeat.Due(false));
    clock.Clock().Advance(31000);
    EXPECT_TRUE(heartbeat.Due(false));
}

TEST(HeartbeatTest, PauseGivesNoSignAndNotesNone) {
    KvnClockScope clock;
    TKvnHeartbeat heartbeat;
    clock.Clock().Advance(45000);
    EXPECT_FALSE(heartbeat.Due(true));
    clock.Clock().Advance(1000);
    EXPECT_TRUE(heartbeat.Due(false));
}

} // namespace
