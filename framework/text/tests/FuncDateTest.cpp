#include "framework/text/KvnFunc.h"
#include "framework/text/KvnLocale.h"
#include "platform/os/KvnClock.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>
#include <time.h>

namespace {

const QLocale kPolish(QLocale::Polish, QLocale::Poland);

// Local time of Poland for the scope, whatever the machine's zone.
class WarsawTime {
public:
    WarsawTime() : m_previous(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "Europe/Warsaw");
        tzset();
    }
    ~WarsawTime() {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_had;
};

} // namespace

TEST(KvnFuncDate, SqlLiterals) {
    EXPECT_EQ(DateToSQL(QDate(2020, 3, 5)), "5-Mar-2020");
    EXPECT_EQ(DateToSQL(QDate(800, 12, 24)), "24-Dec-0800");
    EXPECT_EQ(DateTimeToSQL(QDateTime(QDate(2020, 3, 5), QTime(7, 5, 9, 3))), "5-Mar-2020 7:5:9:3");
    EXPECT_EQ(DateTimeToSQL(QDateTime(QDate(2021, 11, 30), QTime(23, 59, 58, 999))),
              "30-Nov-2021 23:59:58:999");
}

// The clock stands in 2026, so two-digit years up to 76 are this century's.
TEST(KvnFuncDate, SixDigitDatesAndTheirCenturies) {
    KvnClockScope clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    struct Row {
        const char* text;
        QDate ymd;
        QDate dmy;
    };
    const Row rows[] = {
        {"200305", QDate(2020, 3, 5), QDate(2005, 3, 20)},
        {"200200", QDate(2020, 2, 29), QDate(2000, 2, 20)},
        {"000200", QDate(2000, 2, 29), QDate()},
        {"010200", QDate(2001, 2, 28), QDate(2000, 2, 1)},
        {"0102xx", QDate(2001, 2, 28), QDate()},
        {"052210", QDate(2005, 2, 10), QDate(2010, 2, 5)},
        {"058210", QDate(1805, 2, 10), QDate(1810, 2, 5)},
        {"990215", QDate(1999, 2, 15), QDate()},
        {"760215", QDate(2076, 2, 15), QDate()},
        {"770215", QDate(1977, 2, 15), QDate()},
        {"150299", QDate(), QDate(1999, 2, 15)},
        {"991301", QDate(), QDate()},
        {"20-03-05", QDate(2020, 3, 5), QDate(2005, 3, 20)},
        {"15.82.10", QDate(1815, 2, 10), QDate(1810, 2, 15)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(TextToDateYMD(row.text, false), row.ymd);
        EXPECT_EQ(TextToDateDMY(row.text), row.dmy);
    }
    EXPECT_EQ(TextToDateYMD("150299", true), QDate(1999, 2, 15));
    EXPECT_EQ(TextToDateDMY("5032020"), QDate());
    EXPECT_EQ(TextToDateDMY("05.03.2020x"), QDate());
    EXPECT_EQ(TextToDateYMD(" 2020-03-05 ", false), QDate(2020, 3, 5));
    EXPECT_EQ(TextToDateYMD("20200305", false), QDate(2020, 3, 5));
}

TEST(KvnFuncDate, TypedDatesUnderBothLocales) {
    for (const QLocale& locale : {kPolish, QLocale::c()}) {
        KvnLocaleScope scope(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(TextToDate("20200305", 0), QDate(2020, 3, 5));
        EXPECT_EQ(TextToDate("25122020", 0), QDate(2020, 12, 25));
        EXPECT_EQ(TextToDate("05.03.2020", 0), QDate(2020, 3, 5));
        EXPECT_EQ(TextToDate("2020-03-05", 1), QDate(2020, 3, 5));
        EXPECT_EQ(TextToDate("05-03-2020", 2), QDate(2020, 3, 5));
        EXPECT_EQ(TextToDate("05-03-2020", 3), QDate());
        EXPECT_EQ(TextToDate("", 0), QDate());
    }
    KvnLocaleScope polish(kPolish);
    EXPECT_EQ(TextToDate("5.3.2020", 0), QDate(2020, 3, 5));
}

TEST(KvnFuncDate, IsoTextsInPolishTime) {
    WarsawTime warsaw;
    EXPECT_EQ(DateTimeToISO("+", ":", QDateTime(QDate(2020, 1, 15), QTime(7, 0))),
              "2020-01-15T06:00:00+00:00");
    EXPECT_EQ(DateTimeToISO("%2B", "%3A", QDateTime(QDate(2020, 7, 15), QTime(7, 0))),
              "2020-07-15T05%3A00%3A00%2B00%3A00");
    const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_EQ(ISOToDateTime("2020-07-15T01:30:00+02:00", fallback),
              QDateTime(QDate(2020, 7, 15), QTime(1, 30)));
    EXPECT_EQ(ISOToDateTime("2020-07-15T01:30:00-01:00", fallback),
              QDateTime(QDate(2020, 7, 15), QTime(4, 30)));
    EXPECT_EQ(ISOToDateTime("2020-01-15T10:00:00Z", fallback), QDateTime(QDate(2020, 1, 15), QTime(11, 0)));
    EXPECT_EQ(ISOToDateTime("2020-01-15T10:00:00.5", fallback),
              QDateTime(QDate(2020, 1, 15), QTime(11, 0, 0, 5)));
    EXPECT_EQ(ISOToDateTime("2020-01-15", fallback), QDateTime(QDate(2020, 1, 15), QTime(1, 0)));
    EXPECT_EQ(ISOToDateTime("to nie data", fallback), fallback);
    EXPECT_EQ(ISOToDateTime("2020-02-30T10:00:00", fallback), fallback);
}

TEST(KvnFuncDate, PeriodsAndMonths) {
    EXPECT_EQ(PeriodFirstDay(2020, 0), QDate(2019, 12, 31));
    EXPECT_EQ(PeriodLastDay(2020, 0), QDate(2019, 12, 31));
    EXPECT_EQ(PeriodFirstDay(2020, 13), QDate(2020, 12, 31));
    EXPECT_EQ(PeriodLastDay(2020, 13), QDate(2020, 12, 31));
    EXPECT_EQ(PeriodLastDay(2020, 2), QDate(2020, 2, 29));
    EXPECT_EQ(PeriodFirstDay(2020, 14), QDate());
    EXPECT_EQ(PeriodMonthName(0), "Bilans otwarcia");
    EXPECT_EQ(PeriodMonthName(10), "Październik");
    EXPECT_EQ(PeriodMonthName(13), "Bilans zamknięcia");
    EXPECT_EQ(PeriodMonthName(14), "");

    int year = 2020;
    int month = 1;
    DecYearMonth(year, month, 1);
    EXPECT_EQ(std::pair(year, month), std::pair(2019, 12));
    IncYearMonth(year, month, 1);
    EXPECT_EQ(std::pair(year, month), std::pair(2020, 1));
    DecYearMonth(year, month, 25);
    EXPECT_EQ(std::pair(year, month), std::pair(2017, 12));
    EXPECT_EQ(MonthsBetween(2019, 11, 2020, 2), 3);

    int days = 0;
    int years = 0;
    YearsAndDaysBetween(days, years, QDate(2000, 3, 1), QDate(2020, 2, 29));
    EXPECT_EQ(days, 7305);
    EXPECT_EQ(years, 19);
    EXPECT_EQ(LastDayOfMonth(QDate(2021, 2, 10)), QDate(2021, 2, 28));
    EXPECT_EQ(TruncMilliseconds(QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3, 456))),
              QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)));
}

TEST(KvnFuncDate, TimesAndDurations) {
    EXPECT_EQ(HoursToTime(1.9999), QTime(2, 0, 0));
    EXPECT_EQ(HoursToTime(25.5), QTime(1, 30));
    EXPECT_EQ(HoursToTimeMinutes(1.2583), QTime(1, 15));
    EXPECT_DOUBLE_EQ(TimeToHours(QTime(1, 30, 36, 999)), 1.51);
    EXPECT_EQ(DurationText(65), "1 min 5 sek");
    EXPECT_EQ(DurationText(0), "0 sek");
    EXPECT_EQ(DurationText(3600 * 30 + 5), "30 godz 5 sek");
}

TEST(KvnFuncDate, RoundingOfAmounts) {
    EXPECT_DOUBLE_EQ(RoundValue(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(RoundValue(-2.345, 2), -2.35);
    EXPECT_DOUBLE_EQ(RoundValue(0.5, 0), 1.0);
    EXPECT_DOUBLE_EQ(RoundValue(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundValue(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RoundValue(2.344, 2), 2.34);
    EXPECT_DOUBLE_EQ(RoundValue(0, 2), 0.0);
    EXPECT_DOUBLE_EQ(TruncValue(-2.349, 2), -2.34);
    EXPECT_DOUBLE_EQ(TruncValue(2.34, 2), 2.34);
    EXPECT_DOUBLE_EQ(TruncValue(4.35, 2), 4.35);
    EXPECT_TRUE(ValueBetween(1, 1, 2));
    EXPECT_FALSE(ValueBetween(1, 2.0001, 2));
}

TEST(KvnFuncDate, NumbersUnderBothLocales) {
    for (const QLocale& locale : {kPolish, QLocale::c()}) {
        KvnLocaleScope scope(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_DOUBLE_EQ(TextToFloat("1,5", 0), 1.5);
        EXPECT_DOUBLE_EQ(TextToFloat("1.5", 0), 1.5);
        EXPECT_DOUBLE_EQ(TextToFloat("", -1), -1);
        EXPECT_DOUBLE_EQ(TextToFloat("1 000,5", -1), -1);
        EXPECT_EQ(FloatToPointText(1234.5), "1234.5");
        EXPECT_EQ(FloatToPointText(2), "2.0");
        EXPECT_EQ(FloatToPointText(0.123456), "0.1235");
        EXPECT_EQ(FloatToPointText(-0.00001), "0.0");
    }
}
