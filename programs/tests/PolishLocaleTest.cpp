#include "platform/core/KvnFormat.h"
#include "platform/core/KvnPolishLocale.h"
#include "platform/data/KvnDataSet.h"
#include "ui/controls/KvnDate.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The suite runs under LANG=C.UTF-8 and LC_ALL=C.UTF-8 (its test environment), the locale of a
// freshly installed machine, where numbers and dates are read and written the English way.
class PolishLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QLocale::system().language(), QLocale::C) << "run with LC_ALL=C.UTF-8";
        KvnPolishLocale::Install();
    }
};

TEST_F(PolishLocaleTest, ATemperatureWithADecimalCommaIsAccepted) {
    KvnDataSet record;
    record.AddField("TEMPERATURA", KvnFieldType::Float);
    record.CreateDataSet();
    record.Append();
    record.FieldByName("TEMPERATURA").SetAsString(QStringLiteral("36,8"));
    record.Post();
    EXPECT_DOUBLE_EQ(record.FieldByName("TEMPERATURA").AsFloat(), 36.8);
    EXPECT_EQ(record.FieldByName("TEMPERATURA").DisplayText(), QStringLiteral("36,8"));
}

TEST_F(PolishLocaleTest, ADatePickerAndDateTextsNameTheMonthInPolish) {
    TKvnDate picker;
    picker.setDate(QDate(2026, 12, 19));
    picker.calendarWidget()->setSelectedDate(picker.date());
    const auto* month =
        picker.calendarWidget()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text(), QStringLiteral("grudzień"));
    EXPECT_EQ(picker.text(), QStringLiteral("19.12.2026"));
    EXPECT_EQ(
        KvnFormat::FormatDateTime(QStringLiteral("d mmm yyyy"), QDateTime(QDate(2026, 12, 19), QTime(0, 0))),
        QStringLiteral("19 gru 2026"));
}

TEST_F(PolishLocaleTest, QtDialogsSpeakPolish) {
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Zachowaj jako"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
}

} // namespace
