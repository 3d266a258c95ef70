#include "waitinglists/KvnCalendar.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Where the 1st of a month lands and how many days it shows, by first week day.
struct MiesiacCase {
    QDate data;
    int startTygodnia;
    int kolumnaPierwszego;
    int dni;
    int wierszOstatniego;
};

TEST(KvnCalendar, MonthsLandInTheirCells) {
    const MiesiacCase cases[] = {
        {QDate(2024, 1, 10), 1, 0, 31, 5},  // starts on Monday
        {QDate(2023, 10, 10), 1, 6, 31, 6}, // starts on Sunday: a 31-day month fills row 6
        {QDate(2023, 10, 10), 0, 0, 31, 5}, // Sunday first: Sunday in the first column
        {QDate(2024, 2, 10), 1, 3, 29, 5},  // leap year
        {QDate(2000, 2, 10), 1, 1, 29, 5},  // divisible by 400
        {QDate(2100, 2, 10), 1, 0, 28, 4},  // divisible by 100 only
    };
    for (const MiesiacCase& c : cases) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString() + " start " +
                     std::to_string(c.startTygodnia));
        TKvnCalendar k;
        k.SetStartOfWeek(c.startTygodnia);
        k.SetKvCalendarDate(c.data);
        EXPECT_EQ(k.ShownMonthLength(), c.dni);
        EXPECT_EQ(k.GetCellText(c.kolumnaPierwszego, 1), QStringLiteral("1"));
        int wiersz = 0, kolumna = 0;
        k.DayToCell(c.dni, wiersz, kolumna);
        EXPECT_EQ(wiersz, c.wierszOstatniego);
        EXPECT_EQ(k.GetCellText(kolumna, wiersz), QString::number(c.dni));
        // The cell after the last day and the one before the 1st are empty.
        k.DayToCell(c.dni + 1, wiersz, kolumna);
        EXPECT_TRUE(k.GetCellText(kolumna, wiersz).isEmpty());
        EXPECT_FALSE(k.CellDate(kolumna, wiersz).isValid());
        // The day of the date is the selected cell.
        k.DayToCell(c.data.day(), wiersz, kolumna);
        EXPECT_EQ(k.Col(), kolumna);
        EXPECT_EQ(k.Row(), wiersz);
        EXPECT_EQ(k.CellDate(kolumna, wiersz), c.data);
    }
}

TEST(KvnCalendar, TitleRowNamesTheWeekDaysFromTheLocale) {
    TKvnCalendar k;
    EXPECT_EQ(k.GetCellText(0, 0), QLocale().dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(k.GetCellText(6, 0), QLocale().dayName(7, QLocale::ShortFormat));
    k.SetStartOfWeek(0);
    EXPECT_EQ(k.GetCellText(0, 0), QLocale().dayName(7, QLocale::ShortFormat));
    EXPECT_EQ(k.GetCellText(1, 0), QLocale().dayName(1, QLocale::ShortFormat));
}

TEST(KvnCalendar, StepsAndRefusedMonthKeepTheDate) {
    KvnClockScope zegar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    TKvnCalendar k;
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 3, 31));
    EXPECT_TRUE(k.UseCurrentDate());
    int zmiany = 0;
    k.OnChange = [&] { ++zmiany; };
    // April has no 31st: a Polish error, the date stays.
    EXPECT_THROW(k.SetMonth(4), EKvnError);
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 3, 31));
    EXPECT_EQ(zmiany, 0);
    // Values out of range and unchanged values are ignored.
    for (int m : {0, 13, 3})
        k.SetMonth(m);
    k.SetDay(32);
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 3, 31));
    EXPECT_EQ(zmiany, 0);
    EXPECT_TRUE(k.UseCurrentDate());

    k.SetKvCalendarDate(QDate(2024, 1, 31));
    k.NextMonth();
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 2, 29));
    k.PrevMonth();
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 1, 29));
    k.SetKvCalendarDate(QDate(2024, 12, 15));
    k.NextMonth();
    EXPECT_EQ(k.KvCalendarDate(), QDate(2025, 1, 15));
    k.PrevMonth();
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 12, 15));
    k.SetKvCalendarDate(QDate(2024, 2, 29));
    k.NextYear();
    EXPECT_EQ(k.KvCalendarDate(), QDate(2025, 2, 28));
    k.SetKvCalendarDate(QDate(2024, 2, 29));
    k.PrevYear();
    EXPECT_EQ(k.KvCalendarDate(), QDate(2023, 2, 28));
    k.SetDay(5);
    EXPECT_EQ(k.KvCalendarDate(), QDate(2023, 2, 5));
    EXPECT_FALSE(k.UseCurrentDate());
    EXPECT_GT(zmiany, 0);
    // Back to following today, without a change notice.
    const int przed = zmiany;
    k.SetUseCurrentDate(true);
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 3, 31));
    EXPECT_EQ(zmiany, przed);
}

TEST(KvnCalendar, CellDataAndColoursBelongToPositions) {
    TKvnCalendar k;
    k.SetKvCalendarDate(QDate(2024, 1, 10)); // the 1st in column 0
    k.SetDayData(3, QStringLiteral("  2"));
    k.SetDayColor(3, Qt::yellow);
    EXPECT_EQ(k.GetCellData(2, 1), QStringLiteral("  2"));
    EXPECT_EQ(k.GetCellColor(2, 1), QColor(Qt::yellow));
    // February 2024 starts on Thursday: the same cell is now an empty one before the 1st.
    k.NextMonth();
    EXPECT_EQ(k.GetCellData(2, 1), QStringLiteral("  2"));
    EXPECT_EQ(k.GetDayData(3), QString());
    // Day 0 lands before the 1st; positions outside the day rows are not written.
    int wiersz = 0, kolumna = 0;
    k.DayToCell(0, wiersz, kolumna);
    EXPECT_EQ(wiersz, 1);
    EXPECT_EQ(kolumna, 2);
    k.SetCellData(7, 1, QStringLiteral("x"));
    k.SetCellData(0, 0, QStringLiteral("x"));
    k.SetCellData(0, 7, QStringLiteral("x"));
    k.SetCellColor(-1, 3, Qt::red);
    EXPECT_EQ(k.GetCellData(7, 1), QString());
    EXPECT_EQ(k.GetCellData(0, 0), QString());
    EXPECT_EQ(k.GetCellColor(-1, 3), QColor(0xFF, 0xFF, 0xFF));
    k.ClearData();
    k.ClearColor();
    EXPECT_EQ(k.GetCellData(2, 1), QString());
    EXPECT_EQ(k.GetCellColor(2, 1), QColor(0xFF, 0xFF, 0xFF));
}

TEST(KvnCalendar, FreeDaysAreSundaysUnlessTheOwnerSaysOtherwise) {
    TKvnCalendar k;
    k.SetKvCalendarDate(QDate(2024, 1, 10)); // Monday 1st: Sundays in column 6
    EXPECT_TRUE(k.GetCellDayFree(6, 1));
    EXPECT_FALSE(k.GetCellDayFree(0, 1));
    EXPECT_FALSE(k.GetCellDayFree(0, 0)); // the title row
    EXPECT_FALSE(k.GetCellDayFree(6, 6)); // no day there
    k.IsDayFree = [](const QDate& d, bool& wolny) {
        if (d == QDate(2024, 1, 1))
            wolny = true;
        if (d == QDate(2024, 1, 7))
            wolny = false;
    };
    EXPECT_TRUE(k.GetCellDayFree(0, 1));
    EXPECT_FALSE(k.GetCellDayFree(6, 1));
}

TEST(KvnCalendar, ClickSelectsOnlyDaysAndSizeSplitsTheControl) {
    TKvnCalendar k;
    k.SetKvCalendarDate(QDate(2024, 2, 10)); // Thursday 1st
    k.show();
    k.resize(7 * 40 + 6, 7 * 30 + 6);
    EXPECT_EQ(k.DefaultColWidth(), 40);
    EXPECT_EQ(k.DefaultRowHeight(), 30);
    int klikniecia = 0;
    k.OnClick = [&] { ++klikniecia; };
    const auto srodek = [&](int c, int r) { return QPoint(c * 41 + 20, r * 31 + 15); };
    QTest::mouseClick(&k, Qt::LeftButton, {}, srodek(4, 2)); // the 9th
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 2, 9));
    EXPECT_EQ(k.ActiveCol(), 4);
    EXPECT_EQ(k.ActiveRow(), 2);
    EXPECT_EQ(klikniecia, 1);
    // A cell before the 1st cannot be selected: the date stays.
    QTest::mouseClick(&k, Qt::LeftButton, {}, srodek(0, 1));
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 2, 9));
    k.SetReadOnly(true);
    EXPECT_FALSE(k.SelectCell(5, 2));
    QTest::mouseClick(&k, Qt::LeftButton, {}, srodek(5, 2));
    EXPECT_EQ(k.KvCalendarDate(), QDate(2024, 2, 9));
}

} // namespace
