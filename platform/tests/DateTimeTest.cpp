#include "platform/core/KvnDateTime.h"
#include "platform/os/KvnClock.h"

#include <gtest/gtest.h>
#include <limits>

TEST(DayNumbers, KnownDaysAndTimesRoundTrip) {
    struct Case {
        QDateTime value;
        double days;
    } const cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(2019, 6, 3), QTime(12, 0)), 43619.5},
        {QDateTime(QDate(2020, 1, 1), QTime(6, 0)), 43831.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(KvnDays::FromDateTime(c.value), c.days) << c.value.toString().toStdString();
        EXPECT_EQ(KvnDays::ToDateTime(c.days), c.value) << c.days;
    }
}

TEST(DayNumbers, FractionRoundingToMidnightMovesToNextDay) {
    EXPECT_EQ(KvnDays::ToDateTime(43830.9999999999), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
}

TEST(DayNumbers, NumbersNoDateCanHoldAreInvalid) {
    const double refused[] = {1e300,
                              -1e300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              KvnDays::MaxDaysExclusive,
                              KvnDays::MinDays - 1};
    for (const double days : refused) {
        EXPECT_FALSE(KvnDays::ToDate(days).isValid()) << days;
        EXPECT_FALSE(KvnDays::ToDateTime(days).isValid()) << days;
    }
    EXPECT_EQ(KvnDays::ToDate(KvnDays::MinDays), QDate(1, 1, 1));
    EXPECT_EQ(KvnDays::ToDate(KvnDays::MaxDaysExclusive - 0.5), QDate(9999, 12, 31));
}

TEST(Clock, ManualClockDrivesIdleTime) {
    KvnClockScope scope;
    auto& clock = KvnClock::Instance();
    clock.NoteUserInput();
    scope.Clock().Advance(61000);
    EXPECT_EQ(clock.IdleMilliseconds(), 61000);
    clock.NoteUserInput();
    EXPECT_EQ(clock.IdleMilliseconds(), 0);
}
