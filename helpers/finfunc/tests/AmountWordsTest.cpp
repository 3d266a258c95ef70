#include "framework/program/KvnProgram.h"
#include "framework/text/KvnLocale.h"
#include "helpers/finfunc/FinFunc.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kZl = QStringLiteral("zł");

} // namespace

TEST(AmountInWords, TextsAsPrintedOnDocuments) {
    struct Row {
        const char* currency;
        double amount;
        const char* words;
    };
    const Row rows[] = {
        {"zł", 0, "zero zł zero gr"},
        {"zł", 12.50, "dwanaście zł pięćdziesiąt gr"},
        {"EUR", 1000.05, "jeden tysiąc EUR 05/100"},
        {"zł", -5, "minus pięć zł zero gr"},
        {"zł", 0.99, "zero zł dziewięćdziesiąt dziewięć gr"},
        {"EUR", 3, "trzy EUR 00/100"},
        {"EUR", 0, "zero EUR 00/100"},
        {"zł", 0.29, "zero zł dwadzieścia dziewięć gr"}, // 0.28999... in binary
        {"zł", 1234567.89,
         "jeden milion dwieście trzydzieści cztery tysiące pięćset sześćdziesiąt siedem zł "
         "osiemdziesiąt dziewięć gr"},
        {"zł", -1.5, "minus jeden zł pięćdziesiąt gr"},
        {"mg", 500, "pięćset mg 00/100"},
        {"mg", 2.5, "dwa mg 50/100"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KwotaSlownie(QString::fromUtf8(row.currency), row.amount), QString::fromUtf8(row.words))
            << row.amount;
}

TEST(AmountInWords, GroszeCarryIntoTheZloty) {
    // 0.7 + 0.2 + 0.1 is a double just below 1.
    EXPECT_EQ(KwotaSlownie(kZl, 0.7 + 0.2 + 0.1), "jeden zł zero gr");
    EXPECT_EQ(KwotaSlownie(kZl, 2.995), "trzy zł zero gr");
    EXPECT_EQ(KwotaSlownie(kZl, 19.999), "dwadzieścia zł zero gr");
    EXPECT_EQ(KwotaSlownie(QStringLiteral("EUR"), 0.999), "jeden EUR 00/100");
    // A negative amount that rounds to nothing is no debt.
    EXPECT_EQ(KwotaSlownie(kZl, -0.001), "zero zł zero gr");
}

TEST(NumberInWords, GroupWordsByThePluralRule) {
    struct Row {
        double number;
        const char* words;
    };
    const Row rows[] = {
        {0, ""},
        {1, "jeden "},
        {15, "piętnaście "},
        {115, "sto piętnaście "},
        {1000, "jeden tysiąc "},
        {2000, "dwa tysiące "},
        {5000, "pięć tysięcy "},
        {12000, "dwanaście tysięcy "},
        {14000, "czternaście tysięcy "},
        {22000, "dwadzieścia dwa tysiące "},
        {21000, "dwadzieścia jeden tysięcy "},
        {101000, "sto jeden tysięcy "},
        {1001000, "jeden milion jeden tysiąc "},
        {2000000, "dwa miliony "},
        {2000000000, "dwa miliardy "},
        {5000000000, "pięć miliardów "},
        {999999999999, "dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset dziewięćdziesiąt "
                       "dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset "
                       "dziewięćdziesiąt dziewięć "},
        {1000000000007, "siedem "}, // digits from 10^12 up are passed over
        {42.9, "czterdzieści dwa "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LiczbaSlownie(row.number), QString::fromUtf8(row.words)) << row.number;
}

TEST(NumberWithPoint, WhateverTheLocale) {
    KvnLocaleScope polish{QLocale(QLocale::Polish, QLocale::Poland)};
    EXPECT_EQ(LiczbaZKropka(false, 3), "3.0");
    EXPECT_EQ(LiczbaZKropka(false, 2.5), "2.5");
    EXPECT_EQ(LiczbaZKropka(true, 1.005), "1.01");
    EXPECT_EQ(LiczbaZKropka(false, 1.005), "1.005");
    EXPECT_EQ(LiczbaZKropka(false, 1.0 / 3), "0.3333333");
    EXPECT_EQ(LiczbaZKropka(false, -1234567.25), "-1234567.25");
    EXPECT_EQ(LiczbaZKropka(true, -0.001), "0.0");
}

TEST(Vat, RatesFromTheYearsParameters) {
    EXPECT_EQ(StawkaVat(2020, QStringLiteral("23")), ""); // no program

    TKvnProgram program;
    program.Params.SetParamText(QStringLiteral("[2020:ProcentyVat]\r\n23=23\r\n5=5,5\r\nzw=zw\r\n"));
    int groupsAsked = 0;
    program.OnGroupWanted = [&groupsAsked](const QString& group) -> std::optional<TKvnGroupTexts> {
        ++groupsAsked;
        if (group != QStringLiteral("2021"))
            return std::nullopt;
        return TKvnGroupTexts{QStringLiteral("[2021:ProcentyVat]\r\nA=8\r\n"), QString()};
    };

    EXPECT_EQ(StawkaVat(2020, QStringLiteral("23")), "23");
    EXPECT_EQ(ProcentVat(2020, QStringLiteral("23")), 23.0);
    EXPECT_EQ(ProcentVat(2020, QStringLiteral("5")), 5.5);
    EXPECT_EQ(StawkaVat(2020, QStringLiteral("zw")), "zw");
    EXPECT_EQ(ProcentVat(2020, QStringLiteral("zw")), 0.0);
    EXPECT_EQ(StawkaVat(2020, QStringLiteral("8")), "");
    EXPECT_EQ(ProcentVat(2020, QStringLiteral("8")), 0.0);

    EXPECT_EQ(StawkaVat(2021, QStringLiteral("A")), "8");
    EXPECT_EQ(ProcentVat(2021, QStringLiteral("A")), 8.0);
    EXPECT_TRUE(program.IsGroup(QStringLiteral("2021")));
    const int afterLoad = groupsAsked;
    EXPECT_EQ(StawkaVat(2021, QStringLiteral("A")), "8");
    EXPECT_EQ(groupsAsked, afterLoad); // a loaded year is not asked for again
}

TEST(Vat, NetAndGross) {
    EXPECT_DOUBLE_EQ(NettoZBrutto(QStringLiteral("B"), 2, 23, 123), 100);
    EXPECT_DOUBLE_EQ(NettoZBrutto(QStringLiteral("B"), 2, 23, 100), 81.3);
    EXPECT_DOUBLE_EQ(NettoZBrutto(QStringLiteral("B"), 4, 23, 100), 81.3008);
    EXPECT_DOUBLE_EQ(NettoZBrutto(QStringLiteral("B"), -1, 23, 100), 10000.0 / 123);
    EXPECT_DOUBLE_EQ(NettoZBrutto(QStringLiteral("N"), 2, 23, 123.456), 123.456);

    EXPECT_DOUBLE_EQ(BruttoZNetto(QStringLiteral("N"), 2, 23, 100), 123);
    EXPECT_DOUBLE_EQ(BruttoZNetto(QStringLiteral("N"), 2, 23, 0.5), 0.62); // 0.615, half away from zero
    EXPECT_DOUBLE_EQ(BruttoZNetto(QStringLiteral("N"), 2, 23, -0.5), -0.62);
    EXPECT_DOUBLE_EQ(BruttoZNetto(QStringLiteral("B"), 2, 23, 99.999), 99.999);
}
