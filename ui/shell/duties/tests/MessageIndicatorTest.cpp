#include "ui/shell/duties/KvnMessageIndicator.h"

#include <gtest/gtest.h>

namespace {

struct IndicatorCase {
    TKvnMessageIndicator::State state;
    int unread; // -1: no count at all
    bool shown;
    bool counted;
};

class MessageIndicatorTest : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(MessageIndicatorTest, ShowsUnreadMessagesOnlyWhenTheStateAllows) {
    const IndicatorCase c = GetParam();
    TKvnMessageIndicator indicator;
    bool counted = false;
    std::function<int()> count;
    if (c.unread >= 0) {
        count = [&counted, &c] {
            counted = true;
            return c.unread;
        };
    }
    EXPECT_EQ(indicator.Update(c.state, count), c.shown);
    EXPECT_EQ(indicator.Shown(), c.shown);
    EXPECT_EQ(counted, c.counted);
}

INSTANTIATE_TEST_SUITE_P(Table, MessageIndicatorTest,
                         ::testing::Values(IndicatorCase{{true, true, false}, 3, true, true},
                                           IndicatorCase{{true, true, false}, 0, false, true},
                                           IndicatorCase{{true, true, false}, -1, false, false},
                                           IndicatorCase{{true, true, true}, 3, false, false},
                                           IndicatorCase{{false, true, false}, 3, false, false},
                                           IndicatorCase{{true, false, false}, 3, false, false}));

TEST(MessageIndicatorStateTest, FollowsTheCountFromTickToTick) {
    TKvnMessageIndicator indicator;
    int unread = 2;
    const TKvnMessageIndicator::State state{true, true, false};
    EXPECT_TRUE(indicator.Update(state, [&unread] { return unread; }));
    unread = 0;
    EXPECT_FALSE(indicator.Update(state, [&unread] { return unread; }));
    EXPECT_FALSE(indicator.Shown());
}

} // namespace
