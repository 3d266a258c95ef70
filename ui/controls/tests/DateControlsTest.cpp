#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnPolishLocale.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/QtPrinters.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnDateTimePicker.h"
#include "ui/controls/KvnRadioButton.h"
#include "ui/controls/KvnUserDateEdits.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

class DateControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataSet.AddField("GODZ", KvnFieldType::Float);
        dataSet.AddField("DATA", KvnFieldType::Date);
        dataSet.AddField("CZAS", KvnFieldType::DateTime);
        dataSet.CreateDataSet();
        dataSet.Append();
        dataSet.FieldByName("GODZ").SetAsFloat(7.5);
        dataSet.FieldByName("DATA").SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        dataSet.FieldByName("CZAS").SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10)));
        dataSet.Post();
        source.SetDataSet(&dataSet);
    }

    KvnDataSet dataSet;
    KvnDataSource source;
};

} // namespace

TEST_F(DateControlsTest, HoursInAFloatFieldShowAndWriteAsTime) {
    for (const QString& format : {QString("HH:mm"), QString("HH:mm:ss")}) {
        dataSet.Edit();
        dataSet.FieldByName("GODZ").SetAsFloat(7.5);
        dataSet.Post();
        TKvnDBDateTimePicker picker;
        picker.SetKind(TKvnDateTimeKind::Time);
        picker.SetFormat(format);
        picker.SetDataSource(&source);
        picker.SetDataField("GODZ");
        ASSERT_TRUE(picker.IsFloatAsTime());
        EXPECT_EQ(picker.FormatFloatToMinute(), format == "HH:mm");
        EXPECT_EQ(picker.time(), QTime(7, 30)) << format.toStdString();
        EXPECT_TRUE(picker.text().startsWith("07:30")) << picker.text().toStdString();

        // Just under the half hour still rounds to it.
        dataSet.Edit();
        dataSet.FieldByName("GODZ").SetAsFloat(7.4999);
        EXPECT_EQ(picker.time(), QTime(7, 30)) << format.toStdString();
        dataSet.Post();

        picker.setTime(QTime(8, 15));
        EXPECT_EQ(dataSet.State(), KvnDataSetState::Edit);
        EXPECT_DOUBLE_EQ(dataSet.FieldByName("GODZ").AsFloat(), 8.25);
        dataSet.Post();
    }
}

TEST_F(DateControlsTest, DateTimeFieldPassesUnchanged) {
    TKvnDBDateTimePicker picker;
    picker.SetFormat("dd.MM.yyyy HH:mm:ss");
    picker.SetDataSource(&source);
    picker.SetDataField("CZAS");
    EXPECT_FALSE(picker.IsFloatAsTime());
    EXPECT_EQ(picker.dateTime(), QDateTime(QDate(2024, 3, 1), QTime(13, 45, 10)));
    picker.setDateTime(QDateTime(QDate(2025, 1, 2), QTime(6, 7, 8)));
    EXPECT_EQ(dataSet.FieldByName("CZAS").AsDateTime(), QDateTime(QDate(2025, 1, 2), QTime(6, 7, 8)));

    // A read-only link undoes the change.
    dataSet.Post();
    picker.FieldDataLink().SetReadOnly(true);
    picker.setDateTime(QDateTime(QDate(2020, 1, 1), QTime(1, 1)));
    EXPECT_EQ(picker.dateTime(), QDateTime(QDate(2025, 1, 2), QTime(6, 7, 8)));
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);
}

TEST_F(DateControlsTest, DateEditWritesOnlyChangesAndReadOnlyUndoes) {
    TKvnDBDate edit;
    edit.SetDataSource(&source);
    edit.SetDataField("DATA");
    EXPECT_EQ(edit.date(), QDate(2024, 3, 1));
    EXPECT_EQ(edit.displayFormat(), "dd.MM.yyyy");
    EXPECT_TRUE(edit.calendarPopup());

    edit.SetReadOnly(true);
    edit.setDate(QDate(2024, 5, 5));
    EXPECT_EQ(edit.date(), QDate(2024, 3, 1));
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);
    EXPECT_EQ(dataSet.FieldByName("DATA").AsDateTime().date(), QDate(2024, 3, 1));

    edit.SetReadOnly(false);
    edit.setDate(QDate(2024, 5, 5));
    EXPECT_EQ(dataSet.FieldByName("DATA").AsDateTime().date(), QDate(2024, 5, 5));
    dataSet.Post();

    // A null field reads as date 0; showing that date writes nothing back.
    dataSet.Edit();
    dataSet.FieldByName("DATA").Clear();
    dataSet.Post();
    EXPECT_EQ(edit.date(), KvnDays::Epoch());
    dataSet.Edit();
    edit.setDate(QDate(2024, 1, 1));
    edit.setDate(KvnDays::Epoch());
    EXPECT_EQ(dataSet.FieldByName("DATA").AsDateTime().date(), KvnDays::Epoch());
    dataSet.Cancel();
    EXPECT_TRUE(dataSet.FieldByName("DATA").IsNull());
}

TEST(BoundDateControls, DatesAndChecksFollowTheirValues) {
    TKvnOpenDataObject data;
    TKvnDate date;
    int changes = 0;
    date.OnChange = [&](QWidget*) { ++changes; };
    date.setDate(QDate(2024, 2, 29));
    changes = 0;
    date.RegisterOpenDataObject("OD", &data);
    EXPECT_EQ(data.FieldByName("OD")->AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    data.FieldByName("OD")->SetAsDateTime(QDateTime(QDate(2023, 7, 1), QTime(0, 0)));
    EXPECT_EQ(date.date(), QDate(2023, 7, 1));
    EXPECT_EQ(changes, 1);
    date.setDate(QDate(2023, 8, 2));
    EXPECT_EQ(data.FieldByName("OD")->AsDateTime().date(), QDate(2023, 8, 2));

    TKvnDateTimePicker picker;
    picker.RegisterOpenDataObject("KIEDY", &data);
    data.FieldByName("KIEDY")->SetAsDateTime(QDateTime(QDate(2023, 1, 2), QTime(3, 4)));
    EXPECT_EQ(picker.dateTime(), QDateTime(QDate(2023, 1, 2), QTime(3, 4)));

    TKvnCheckBox box("Pilne");
    int clicks = 0;
    box.OnClick = [&](QWidget*) { ++clicks; };
    box.RegisterOpenDataObject("PILNE", &data);
    EXPECT_FALSE(data.FieldByName("PILNE")->AsBoolean());
    data.FieldByName("PILNE")->SetAsBoolean(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 1);
    box.setChecked(false);
    EXPECT_FALSE(data.FieldByName("PILNE")->AsBoolean());

    TKvnRadioButton radio("Tak");
    radio.RegisterOpenDataObject("TAK", &data);
    data.FieldByName("TAK")->SetAsBoolean(true);
    EXPECT_TRUE(radio.isChecked());
}

// Date edits show dates as the grids do, and no date (null or the zero date) as a blank; a time
// edit still shows midnight.
TEST_F(DateControlsTest, DateEditsShowTheProgramsFormatAndABlankForNoDate) {
    const KvnFormatSettingsScope polish(KvnPolishLocale::FormatSettings());
    TKvnDBDateTimePicker picker;
    picker.SetDataSource(&source);
    picker.SetDataField("CZAS");
    TKvnDBDate date;
    date.SetDataSource(&source);
    date.SetDataField("DATA");
    EXPECT_EQ(picker.text(), "01.03.2024");
    EXPECT_EQ(date.text(), "01.03.2024");
    for (const QDateTime& none : {QDateTime(), QDateTime(KvnDays::Epoch(), QTime(0, 0))}) {
        dataSet.Edit();
        if (none.isValid()) {
            dataSet.FieldByName("CZAS").SetAsDateTime(none);
            dataSet.FieldByName("DATA").SetAsDateTime(none);
        } else {
            dataSet.FieldByName("CZAS").Clear();
            dataSet.FieldByName("DATA").Clear();
        }
        dataSet.Post();
        EXPECT_EQ(picker.text().trimmed(), "") << none.toString().toStdString();
        EXPECT_EQ(date.text().trimmed(), "") << none.toString().toStdString();
    }

    TKvnDBDateTimePicker time;
    time.SetKind(TKvnDateTimeKind::Time);
    time.SetDataSource(&source);
    time.SetDataField("CZAS");
    EXPECT_EQ(time.text(), "00:00:00");

    TKvnDateTimePicker free;
    free.setDateTime(QDateTime(QDate(2026, 12, 19), QTime(8, 30)));
    EXPECT_EQ(free.text(), "19.12.2026 08:30");
    free.setDateTime(KvnDays::ToDateTime(0));
    EXPECT_EQ(free.text().trimmed(), "");
}

// A date edit shows the user's date format whatever picture its window gave it, or Qt's own
// locale default; a time edit keeps its picture.
TEST(UserDateEdits, DateEditsShowTheUsersDateFormatAndTimeEditsKeepTheirs) {
    TKvnUserDateEdits::Install();
    TKvnUserDateEdits::Install(); // once per application
    const KvnFormatSettingsScope polish(KvnPolishLocale::FormatSettings());
    QWidget okno;
    auto* iso = new QDateEdit(&okno);
    iso->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto* zCzasem = new QDateTimeEdit(&okno);
    zCzasem->setDisplayFormat(QStringLiteral("dd-MM-yyyy HH:mm"));
    auto* domyslna = new QDateEdit(&okno);
    auto* czas = new QTimeEdit(&okno);
    czas->setDisplayFormat(QStringLiteral("HH:mm"));
    okno.show();
    EXPECT_EQ(iso->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(zCzasem->displayFormat(), QStringLiteral("dd.MM.yyyy HH:mm"));
    EXPECT_EQ(domyslna->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(czas->displayFormat(), QStringLiteral("HH:mm"));
    EXPECT_EQ(QCoreApplication::instance()->findChildren<TKvnUserDateEdits*>().size(), 1);
}
