#include "pharmacy/RozchodyWgJednostek.h"

#include <gtest/gtest.h>

namespace {

using namespace RozchodyWgJednostek;

constexpr int kProdukt = 11;
constexpr int kOddzial = 21;
constexpr int kInnyOddzial = 22;

TLinia Linia(const char* typ, double ilosc, double wartosc, double wOpak = 10, int zaklad = kOddzial,
             double orygIlosc = 0, double orygWartosc = 0) {
    return {kProdukt, zaklad, QString::fromUtf8(typ), ilosc, orygIlosc, wOpak, wartosc, orygWartosc};
}

// Each line lands in its own type's triple only; what any other type carries counts nowhere.
TEST(RozchodyWgJednostekTest, EachIssueTypeSumsApartAndOtherTypesAddNothing) {
    const struct {
        const char* typ;
        TRodzaj rodzaj;
    } przypadki[] = {{"RW", rwRW},   {"ZW", rwZW},   {"MM+", rwMMP},  {"MM-", rwMMM},
                     {"PZ", rwInny}, {"PW", rwInny}, {"KOR", rwInny}, {"", rwInny}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        TSumy sumy;
        EXPECT_TRUE(sumy.Dodaj(Linia(p.typ, 20, 12.5)));
        EXPECT_EQ(RodzajLinii(QString::fromUtf8(p.typ)), p.rodzaj);
        for (TRodzaj r : {rwRW, rwZW, rwMMP, rwMMM}) {
            const TSuma s = sumy.Suma({kProdukt, kOddzial}, r);
            const bool tu = r == p.rodzaj;
            EXPECT_DOUBLE_EQ(s.Ilosc, tu ? 20 : 0) << r;
            EXPECT_DOUBLE_EQ(s.Opakowania, tu ? 2 : 0) << r;
            EXPECT_DOUBLE_EQ(s.Wartosc, tu ? 12.5 : 0) << r;
        }
    }
}

// Only the change against a line's original counts, rounded at every step; a line still equal
// to its original adds 0, and a line without a package size still adds quantity and value.
TEST(RozchodyWgJednostekTest, OnlyTheChangeAgainstTheOriginalCountsRoundedAtEveryStep) {
    TSumy sumy;
    EXPECT_TRUE(sumy.Dodaj(Linia("RW", 5, 7.3, 10, kOddzial, 5, 7.3)));
    EXPECT_DOUBLE_EQ(sumy.Suma({kProdukt, kOddzial}, rwRW).Ilosc, 0);
    EXPECT_DOUBLE_EQ(sumy.Suma({kProdukt, kOddzial}, rwRW).Wartosc, 0);
    EXPECT_FALSE(sumy.Dodaj(Linia("RW", 8, 10.005, 3, kOddzial, 5, 0)));
    EXPECT_FALSE(sumy.Dodaj(Linia("RW", 1, 0.004, 0)));
    const TSuma s = sumy.Suma({kProdukt, kOddzial}, rwRW);
    EXPECT_DOUBLE_EQ(s.Ilosc, 4);
    EXPECT_DOUBLE_EQ(s.Opakowania, 1);  // 3 / 3; the line without a package size gives none
    EXPECT_DOUBLE_EQ(s.Wartosc, 10.01); // 10.005 rounds away from zero, 0.004 to nothing
}

// One row per product and receiving unit; an unknown key sums to 0.
TEST(RozchodyWgJednostekTest, RowsAreKeptPerProductAndReceivingUnit) {
    TSumy sumy;
    EXPECT_TRUE(sumy.Dodaj(Linia("RW", 10, 5)));
    EXPECT_TRUE(sumy.Dodaj(Linia("RW", 30, 15, 10, kInnyOddzial)));
    EXPECT_FALSE(sumy.Dodaj(Linia("ZW", 10, 5)));
    EXPECT_EQ(sumy.Wiersze().size(), 2u);
    EXPECT_DOUBLE_EQ(sumy.Suma({kProdukt, kOddzial}, rwRW).Wartosc, 5);
    EXPECT_DOUBLE_EQ(sumy.Suma({kProdukt, kOddzial}, rwZW).Wartosc, 5);
    EXPECT_DOUBLE_EQ(sumy.Suma({kProdukt, kInnyOddzial}, rwRW).Opakowania, 3);
    EXPECT_DOUBLE_EQ(sumy.Suma({kProdukt + 1, kOddzial}, rwRW).Ilosc, 0);
}

} // namespace
