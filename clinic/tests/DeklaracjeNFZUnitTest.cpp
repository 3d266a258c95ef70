#include "clinic/dDeklaracjeNFZUnit.h"

#include <gtest/gtest.h>

namespace {

const QDate kStan(2026, 6, 15);

TEST(DeklaracjeNFZUnitTest, AgeGroupsFollowTheListsLimits) {
    const struct {
        QDate urodzenie;
        GraniceWieku granice;
        const char* grupa;
        int zakresOd, zakresDo;
        const char* opis;
    } przypadki[] = {
        // Five whole months is the sixth month begun: within "6 months".
        {kStan.addMonths(-5).addDays(-3), {6, 18, 40, 65, QStringLiteral("M")}, "1", 0, 6, "Do 6 m-cy"},
        {kStan.addYears(-45), {6, 18, 0, 0, QStringLiteral("L")}, "3", 18, -100, "Od 19 lat"},
        {kStan.addYears(-10), {6, 18, 40, 65, QStringLiteral("L")}, "2", 6, 18, "Od 7 lat     do 18 lat"},
        {kStan.addYears(-70), {6, 18, 40, 65, QStringLiteral("L")}, "5", 65, -100, "Od 66 lat"},
        {kStan.addYears(-30), {0, 0, 0, 0, QStringLiteral("L")}, "6", 0, 0, ""},
    };
    for (const auto& p : przypadki) {
        const GrupaWiekowaDeklaracji g = GrupaWiekowa(p.urodzenie, kStan, p.granice);
        EXPECT_EQ(g.nrGrupy, QString::fromLatin1(p.grupa)) << p.opis;
        EXPECT_EQ(g.zakresOd, p.zakresOd) << p.opis;
        EXPECT_EQ(g.zakresDo, p.zakresDo) << p.opis;
        EXPECT_EQ(g.opis, QString::fromLatin1(p.opis));
    }
    EXPECT_EQ(GrupaWiekowa(kStan.addMonths(-5).addDays(-3), kStan, {6, 18, 40, 65, QStringLiteral("M")})
                  .wiekMiesiace,
              6);
}

TEST(DeklaracjeNFZUnitTest, PeselAndNewbornFlags) {
    EXPECT_TRUE(PoprawnyPeselDeklaracji({}, {}, {}));
    EXPECT_TRUE(PoprawnyPeselDeklaracji(QStringLiteral("00000000000"), {}, {}));
    EXPECT_FALSE(PoprawnyPeselDeklaracji(QStringLiteral("80010112341"), {}, {}));
    EXPECT_TRUE(PoprawnyPeselDeklaracji(QStringLiteral("80010112341"), QStringLiteral("E-123"), {}));
    EXPECT_TRUE(Noworodek(kStan.addDays(-180), kStan));
    EXPECT_FALSE(Noworodek(kStan.addDays(-181), kStan));
}

} // namespace
