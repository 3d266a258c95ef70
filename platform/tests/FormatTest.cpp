#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

KvnFormatSettings Polish() {
    KvnFormatSettings settings(QLocale(QLocale::Polish, QLocale::Poland));
    settings.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    settings.DateSeparator = QLatin1Char('.');
    return settings;
}

} // namespace

TEST(FormatFloat, PicturesOfTheModules) {
    const KvnFormatSettings pl = Polish();
    const QString nbsp(QChar(0xA0));
    struct Case {
        const char* picture;
        double value;
        QString expected;
    } const cases[] = {
        {"### ### ##0.00", 1234.5, "1 234,50"},
        {"### ### ##0.00", 12.5, "12,50"},
        {"### ### ##0.00", 0, "0,00"},
        {"### ### ##0.00", -1234567.891, "-1 234 567,89"},
        {"### ### ##0.00", 123456789012.0, "123456 789 012,00"}, // digits beyond the places
        {"### ### ### ### ##0.00##", 1234.56789, "1 234,5679"},
        {"### ### ### ### ##0.00##", 3, "3,00"},
        {"#0.00##", 2.5, "2,50"},
        {"#0.00##", 2.123456, "2,1235"},
        {"#0.00", 1.005, "1,01"},
        {"#0.00", 2.675, "2,68"},
        {"#0.0###", 0.1, "0,1"},
        {"##0.#", 7, "7"},
        {"##0.#", 7.25, "7,3"},
        {"0.00", -0.001, "0,00"},
        {"#,##0.00", 1234567.5, "1" + nbsp + "234" + nbsp + "567,50"},
        {"###0.00;###0.00", -12.345, "12,35"},
        {"0.00;(0.00);zero", 0, "zero"},
        {"0.00;(0.00);zero", -3, "(3,00)"},
        {"### ### ##0.00 zł", 99.999, "100,00 zł"},
        {"'Saldo: '0.00", 5, "Saldo: 5,00"},
        {"########0.00", 42, "42,00"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"", 0.1 + 0.2, "0,3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvnFormat::FormatFloat(c.picture, c.value, pl), c.expected) << c.picture << " " << c.value;
    EXPECT_EQ(KvnFormat::FormatCurrency("#0.00", KvnCurrency::FromUnits(12345), pl), "1,23");
    EXPECT_EQ(KvnFormat::FormatCurrency("#0.00", KvnCurrency::FromUnits(12355), pl), "1,24");
}

TEST(FormatFloat, PlainPicturesWriteWhatTheGeneralRendererWrites) {
    // An empty quoted literal changes nothing of the text but sends the picture through the
    // general renderer: both ways must agree on every value.
    const KvnFormatSettings pl = Polish();
    const KvnFormatSettings dot{QLocale::c()};
    const char* pictures[] = {"#0.0000", "#0.00#", "#0.00", "0", "#.##", "00.0", "#,0.00x", "#0.0#0"};
    const double values[] = {0,    -0.0,    1.005,   -1.005, 2.5,     0.0049999, 123456789.125, -0.004,
                             1e-7, 99.9999, 3.99999, 1e15,   -7.5e14, 0.125,     4.0,           1.33333 * 3};
    for (const char* p : pictures) {
        const QString plain = QString::fromLatin1(p);
        for (const double v : values) {
            for (const KvnFormatSettings* s : {&pl, &dot})
                EXPECT_EQ(KvnFormat::FormatFloat(plain, v, *s),
                          KvnFormat::FormatFloat(plain + QStringLiteral("''"), v, *s))
                    << p << " " << v;
        }
    }
    EXPECT_EQ(KvnFormat::FormatFloat(QStringLiteral("#0.0000"), 3.99999, dot), u"4.0000");
    EXPECT_EQ(KvnFormat::FormatFloat(QStringLiteral("#0.00#"), -120.5, dot), u"-120.50");
    EXPECT_EQ(KvnFormat::FormatFloat(QStringLiteral("#0.00"), -0.004, dot), u"0.00");
    EXPECT_EQ(
        KvnFormat::FormatDateTime(QStringLiteral("yyyy-mm-dd"), QDateTime(QDate(24, 3, 5), QTime(1, 2)), dot),
        u"0024-03-05");
}

TEST(FormatDateTime, PicturesAndSeparators) {
    const KvnFormatSettings pl = Polish();
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
    struct Case {
        const char* picture;
        QString expected;
    } const cases[] = {
        {"yyyy-mm-dd", "2024-03-05"},
        {"dd/mm/yyyy hh:nn", "05.03.2024 07:08"},
        {"yyyy-MM-dd HH:nn:ss", "2024-03-05 07:08:09"},
        {"d.m.yy", "5.3.24"},
        {"hh:mm", "07:08"},
        {"hh:nn:ss:zzz", "07:08:09:045"},
        {"mmmm yyyy", "marzec 2024"},
        {"\"dnia\" d mmm", "dnia 5 mar"},
        {"h:nn am/pm", "7:08 am"},
        {"c", "05.03.2024 07:08:09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvnFormat::FormatDateTime(c.picture, moment, pl), c.expected) << c.picture;
    EXPECT_EQ(KvnFormat::DateTimeToText(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), pl), "05.03.2024");
    EXPECT_TRUE(KvnFormat::FormatDateTime("yyyy", QDateTime(), pl).isEmpty());
}

// A window's own picture of a date, in the letters of the system or of Qt's date edits, shows the
// date as the user's short date format; its time stays, and a picture of no whole date is kept.
TEST(FormatDateTime, UserPicturesTakeTheShortDateFormatForTheirDate) {
    const KvnFormatSettings pl = Polish();
    struct Case {
        const char* picture;
        const char* user;
        const char* edit;
    } const cases[] = {
        {"yyyy-mm-dd", "dd/mm/yyyy", "dd.MM.yyyy"},
        {"yyyy-MM-dd HH:mm", "dd/mm/yyyy HH:mm", "dd.MM.yyyy HH:mm"},
        {"dd-mm-yyyy hh:nn", "dd/mm/yyyy hh:nn", "dd.MM.yyyy hh:nn"},
        {"d.MM.yyyy", "dd/mm/yyyy", "dd.MM.yyyy"},
        {"dd/mm/yyyy", "dd/mm/yyyy", "dd.MM.yyyy"},
        {"HH:mm", "HH:mm", "HH:mm"},
        {"mmmm yyyy", "mmmm yyyy", "mmmm yyyy"},
        {"dddd dd.mm.yyyy", "dddd dd.mm.yyyy", "dddd dd.mm.yyyy"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KvnDateDisplay::UserPicture(c.picture, pl), QString::fromLatin1(c.user)) << c.picture;
        EXPECT_EQ(KvnDateDisplay::UserEditPicture(c.picture, pl), QString::fromLatin1(c.edit)) << c.picture;
    }
    const QDateTime moment(QDate(2026, 12, 29), QTime(7, 45));
    EXPECT_EQ(KvnFormat::FormatDateTime(KvnDateDisplay::UserPicture("yyyy-mm-dd hh:nn", pl), moment, pl),
              "29.12.2026 07:45");
}

TEST(FormatParse, TextsReadBackPerWorkstation) {
    const KvnFormatSettings pl = Polish();
    EXPECT_EQ(KvnFormat::TextToFloat(QStringLiteral(" 12,5 "), pl), 12.5);
    EXPECT_EQ(KvnFormat::TextToFloat(QStringLiteral("1 234,5"), pl), 1234.5);
    EXPECT_FALSE(KvnFormat::TextToFloat(QStringLiteral("12.5"), pl));
    EXPECT_FALSE(KvnFormat::TextToFloat(QStringLiteral("abc"), pl));
    EXPECT_EQ(KvnFormat::TextToInteger(QStringLiteral(" -42 ")), -42);
    EXPECT_FALSE(KvnFormat::TextToInteger(QStringLiteral("4x")));
    EXPECT_EQ(KvnFormat::TextToDate(QStringLiteral("05.03.2024"), pl), QDate(2024, 3, 5));
    EXPECT_EQ(KvnFormat::TextToDate(QStringLiteral("5/3/24"), pl), QDate(2024, 3, 5));
    EXPECT_EQ(KvnFormat::TextToDate(QStringLiteral("2024-03-05"), pl), QDate(2024, 3, 5));
    EXPECT_FALSE(KvnFormat::TextToDate(QStringLiteral("31.02.2024"), pl));
    EXPECT_EQ(KvnFormat::TextToDateTime(QStringLiteral("05.03.2024 7:08:09.5"), pl),
              QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 500)));
    EXPECT_EQ(KvnFormat::TextToTime(QStringLiteral("23:59")), QTime(23, 59));
    EXPECT_FALSE(KvnFormat::TextToTime(QStringLiteral("24:00")));
}

// The import's reading: the separated form first, then fixed positions; whatever is no time
// reads as midnight, the 0 of a time column.
TEST(Format, TextToTimeByFixedPositionsGivesMidnightForWhatIsNoTime) {
    using KvnFormat::KvnTimeReading;
    const struct {
        const char* text;
        QTime time;
    } cases[] = {
        {"7:05", QTime(7, 5)},     {"07.05.30", QTime(7, 5, 30)}, {"07h05m30s250", QTime(7, 5, 30, 250)},
        {"0730", QTime(7, 0)},     {"abc", QTime(0, 0)},          {"", QTime(0, 0)},
        {"25.00.00", QTime(0, 0)}, {"00:00", QTime(0, 0)},
    };
    for (const auto& c : cases) {
        const auto time = KvnFormat::TextToTime(QString::fromLatin1(c.text), KvnTimeReading::FixedPositions);
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(*time, c.time) << c.text;
    }
    EXPECT_FALSE(KvnFormat::TextToTime(QStringLiteral("07.05.30")));
}

TEST(Currency, ExactArithmeticAndText) {
    const KvnCurrency a = *KvnCurrency::Parse(QStringLiteral("0.1"));
    const KvnCurrency b = KvnCurrency::FromDouble(0.2);
    EXPECT_EQ((a + b).Units(), 3000);
    EXPECT_EQ((a + b).ToString(), "0.3");
    EXPECT_EQ((a - b).ToString(QLatin1Char(',')), "-0,1");
    EXPECT_EQ((b * 3).ToFixed(2), "0.60");
    EXPECT_EQ(KvnCurrency::Parse(QStringLiteral("-12,34565"), QLatin1Char(','))->Units(), -123457);
    EXPECT_FALSE(KvnCurrency::Parse(QStringLiteral("1.2.3")));
    EXPECT_FALSE(KvnCurrency::Parse(QStringLiteral("")));
    EXPECT_EQ(KvnCurrency::FromScaled(12345, 2).ToString(), "123.45");
    EXPECT_EQ(KvnCurrency::FromScaled(123455, 5).ToString(), "1.2346");
    EXPECT_EQ(KvnCurrency::FromUnits(15).ToScaled(1), 0);
    EXPECT_EQ(KvnCurrency::FromUnits(500).ToScaled(1), 1);
    EXPECT_EQ(KvnCurrency::FromUnits(-500).ToScaled(1), -1);
    EXPECT_THROW(KvnCurrency::FromDouble(1e300), EKvnError);
    EXPECT_THROW(KvnCurrency::FromUnits(std::numeric_limits<qint64>::max()) + KvnCurrency::FromUnits(1),
                 EKvnError);
    EXPECT_LT(KvnCurrency::FromInteger(1), KvnCurrency::FromDouble(1.0001));
}

TEST(Currency, RoundsMoneyHalfAwayFromZero) {
    const struct {
        const char* value;
        const char* rounded;
    } cases[] = {{"0.005", "0.01"}, {"-0.005", "-0.01"}, {"1.005", "1.01"},
                 {"2.675", "2.68"}, {"1.0049", "1"},     {"-1.0049", "-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(KvnCurrency::Parse(QString::fromLatin1(c.value))->Rounded().ToString(), c.rounded)
            << c.value;
    // An accumulator rounds at each addition, so two halves of a grosz make two grosze.
    const KvnCurrency half = *KvnCurrency::Parse(QStringLiteral("0.005"));
    KvnCurrency sum;
    sum = (sum + half).Rounded();
    sum = (sum + half).Rounded();
    EXPECT_EQ(sum.ToString(), "0.02");
    EXPECT_EQ(KvnCurrency::Parse(QStringLiteral("12.3456"))->Rounded(0).ToString(), "12");
}

TEST(Currency, SharesAreComputedInWholeNumbers) {
    const KvnCurrency amount = *KvnCurrency::Parse(QStringLiteral("100"));
    // One third of 100 by coefficients 1/3 (four-place coefficient units): rounded once.
    EXPECT_EQ(amount.MulDiv(10000, 30000).ToString(), "33.3333");
    EXPECT_EQ(amount.MulDiv(10000, 30000).Rounded().ToString(), "33.33");
    // 23 % of 0.05 is 0.0115: no double in between to land on 0.011499...
    EXPECT_EQ(KvnCurrency::Parse(QStringLiteral("0.05"))->MulDiv(23, 100).ToString(), "0.0115");
    EXPECT_EQ(KvnCurrency::Parse(QStringLiteral("-0.05"))->MulDiv(23, 100).Rounded().ToString(), "-0.01");
    EXPECT_EQ(KvnCurrency::Parse(QStringLiteral("1"))->MulDiv(1, -3).ToString(), "-0.3333");
    EXPECT_THROW(amount.MulDiv(1, 0), EKvnError);
}
