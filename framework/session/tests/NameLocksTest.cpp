#include "framework/session/KvnNameLocks.h"

#include <gtest/gtest.h>

namespace {

bool ShareRow(const QString& a, const QString& b) {
    const QStringList keysA = TKvnNameLocks::ReservationKeys({a});
    const QStringList keysB = TKvnNameLocks::ReservationKeys({b});
    for (const QString& key : keysA) {
        if (keysB.contains(key))
            return true;
    }
    return false;
}

} // namespace

// Two reservations whose names can clash (one begins with the other) must be put in line by a
// shared row, whatever stars the names carry; otherwise both could pass their clash tests at once.
TEST(NameLocks, NamesThatCanClashShareARow) {
    const struct {
        const char* a;
        const char* b;
    } cases[] = {
        {"PACJENT.7*", "PACJENT.7*"}, {"PACJENT.7*", "PACJENT.7*9*"},
        {"PACJENT.", "PACJENT.7*"},   {"PACJENT", "PACJENT.7*"},
        {"P", "PACJENT.7*"},          {"PLANKONT", "PLANKONT.2024"},
        {"PACJENT.7", "PACJENT.7*"},  {"PACJENT.7", "PACJENT.71"},
        {"ZLECENIE.1*", "ZLECENIE."},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ShareRow(QString::fromUtf8(c.a), QString::fromUtf8(c.b))) << c.a << " / " << c.b;
}

// Reservations of different patients take no common row of their own, so they do not queue behind
// one another (they may meet on a slot row, seldom).
TEST(NameLocks, DifferentStarredNamesHaveRowsOfTheirOwn) {
    const QStringList first = TKvnNameLocks::ReservationKeys({QStringLiteral("PACJENT.7*")});
    const QStringList second = TKvnNameLocks::ReservationKeys({QStringLiteral("PACJENT.8*")});
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_NE(first.front(), second.front());
    int shared = 0;
    for (int i = 0; i < 64; ++i) {
        const QStringList a = TKvnNameLocks::ReservationKeys({QStringLiteral("PACJENT.%1*").arg(i)});
        const QStringList b = TKvnNameLocks::ReservationKeys({QStringLiteral("PACJENT.%1*").arg(i + 1000)});
        shared += a.back() == b.back();
    }
    EXPECT_LT(shared, 8);
}
