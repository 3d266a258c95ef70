#include "framework/program/KvnInteraction.h"
#include "helpers/windows/gOswiadczeniePacjenta.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnListBox.h"
#include "ui/forms/KvnModal.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 3, 10);

KvnModal::Runner Work(std::function<void(TdlgOswiadczeniePacjenta&)> work) {
    return [work](QWidget& window) {
        auto& dialog = dynamic_cast<TdlgOswiadczeniePacjenta&>(window);
        dialog.ActionList()->UpdateFormState(true, true);
        work(dialog);
        return dialog.result() == QDialog::Accepted;
    };
}

void PressOK(TdlgOswiadczeniePacjenta& dialog) {
    dialog.ActionList()->UpdateFormState(true, true);
    dialog.acnOK()->trigger();
}

QStringList Keys(const TKvnListBox& list) {
    QStringList keys;
    for (int i = 0; i < list.LocalDictionary().Count(); ++i)
        keys << list.LocalDictionary().Key(i);
    return keys;
}

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        OswiadczenieData = {};
        OswiadczeniePodstawa.clear();
        OswiadczenieTytul.clear();
        OswiadczenieTelefonicznie = false;
    }

    KvnClockScope clock{QDateTime(kToday, QTime(14, 30))};
    KvnInteractionScope interaction;
    KvnModalScope modal;
};

TEST_F(StatementTest, OwnStatementUnchangedGivesTodayAndTheFirstTitle) {
    modal.Next(Work([](TdlgOswiadczeniePacjenta& d) {
        EXPECT_EQ(d.windowTitle(), "Oświadczenie własne");
        EXPECT_EQ(d.MonthCalendar()->selectedDate(), kToday);
        EXPECT_EQ(d.MonthCalendar()->maximumDate(), kToday);
        EXPECT_EQ(Keys(*d.TytulOswiadczenia()),
                  QStringList({"1;U", "2;N", "5;BU", "5;UC", "5;CH", "5;EM", "8;IB", "9;IBU"}));
        EXPECT_EQ(d.TytulOswiadczenia()->Name(), "z tytułu objęcia ubezpieczeniem zdrowotnym");
        EXPECT_EQ(d.OswTel()->text(), "Oświadczenie przyjęto telefonicznie");
        PressOK(d);
    }));
    EXPECT_TRUE(PobierzOswiadczenie("OSW"));
    EXPECT_EQ(OswiadczenieData, kToday);
    EXPECT_EQ(OswiadczeniePodstawa, "1");
    EXPECT_EQ(OswiadczenieTytul, "U");
    EXPECT_FALSE(OswiadczenieTelefonicznie);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

TEST_F(StatementTest, GuardianChoosesTitleDayAndPhone) {
    modal.Next(Work([](TdlgOswiadczeniePacjenta& d) {
        EXPECT_EQ(d.windowTitle(), "Oświadczenie opiekuna");
        EXPECT_EQ(Keys(*d.TytulOswiadczenia()), QStringList({"1;U", "2;N", "5;BU", "5;UC", "5;CH", "5;EM",
                                                             "6;IA", "7;IAU", "8;IB", "9;IBU"}));
        // A later day is refused: the calendar stays within today.
        d.MonthCalendar()->setSelectedDate(kToday.addDays(1));
        EXPECT_EQ(d.MonthCalendar()->selectedDate(), kToday);
        d.MonthCalendar()->setSelectedDate(QDate(2026, 2, 27));
        d.TytulOswiadczenia()->SetValue("7;IAU");
        d.OswTel()->setChecked(true);
        PressOK(d);
    }));
    EXPECT_TRUE(PobierzOswiadczenie("OSO"));
    EXPECT_EQ(OswiadczenieData, QDate(2026, 2, 27));
    EXPECT_EQ(OswiadczeniePodstawa, "7");
    EXPECT_EQ(OswiadczenieTytul, "IAU");
    EXPECT_TRUE(OswiadczenieTelefonicznie);
}

TEST_F(StatementTest, CancelAndMissingTitleLeaveTheValues) {
    OswiadczeniePodstawa = "5";
    OswiadczenieTytul = "BU";
    OswiadczenieData = QDate(2026, 1, 2);
    modal.Next(Work([](TdlgOswiadczeniePacjenta& d) {
        d.TytulOswiadczenia()->SetValue("8;IB");
        d.OswTel()->setChecked(true);
        d.acnCancel()->trigger();
    }));
    EXPECT_FALSE(PobierzOswiadczenie("OSW"));

    // No title chosen: OK cannot run, so only cancelling ends the dialog.
    modal.Next(Work([](TdlgOswiadczeniePacjenta& d) {
        d.TytulOswiadczenia()->SetValue({});
        ASSERT_TRUE(d.TytulOswiadczenia()->Value().isEmpty());
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(d.acnOK()->isEnabled());
        PressOK(d);
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.acnCancel()->trigger();
    }));
    EXPECT_FALSE(PobierzOswiadczenie("OSO"));

    EXPECT_EQ(OswiadczeniePodstawa, "5");
    EXPECT_EQ(OswiadczenieTytul, "BU");
    EXPECT_EQ(OswiadczenieData, QDate(2026, 1, 2));
    EXPECT_FALSE(OswiadczenieTelefonicznie);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace
