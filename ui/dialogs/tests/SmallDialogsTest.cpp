#include "framework/program/KvnInteraction.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnListBox.h"
#include "ui/dialogs/KvnGetDate.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/dialogs/KvnListDialog.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"

#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {} // namespace

TEST(SmallDialogs, SelectFromListPresetsAndKeepsTheChosenValue) {
    KvnModalScope modal;
    modal.Next(Work<TdlgList>([](TdlgList& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Oddziały"));
        EXPECT_EQ(d.Wykaz()->Value(), QStringLiteral("B"));
        d.Wykaz()->SetValue(QStringLiteral("C"));
        PressOK(d);
    }));
    SelectedListValue.clear();
    EXPECT_TRUE(SelectFromList(QStringLiteral("A=Pierwszy\nB=Drugi\nC=Trzeci"), QStringLiteral("B"),
                               QStringLiteral("Oddziały")));
    EXPECT_EQ(SelectedListValue, QStringLiteral("C"));

    // Nothing chosen: OK stays disabled; the default caption stays.
    modal.Next(Work<TdlgList>([](TdlgList& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybór pozycji listy"));
        EXPECT_FALSE(d.acnOK()->isEnabled());
        PressOK(d);
    }));
    EXPECT_FALSE(SelectFromList(QStringLiteral("A=Pierwszy"), QStringLiteral("X")));
    EXPECT_EQ(SelectedListValue, QStringLiteral("C"));
}

TEST(SmallDialogs, AskForDateLimitsToTheMaximumOnlyWhenTheStartIsNotAfterIt) {
    KvnModalScope modal;
    modal.Next(Work<TdlgGetDate>([](TdlgGetDate& d) {
        EXPECT_EQ(d.Calendar()->selectedDate(), QDate(2026, 3, 10));
        EXPECT_EQ(d.Calendar()->maximumDate(), QDate(2026, 3, 20));
        d.Calendar()->setSelectedDate(QDate(2026, 3, 25)); // past the maximum: kept at it
        PressOK(d);
    }));
    EXPECT_EQ(AskForDate(QDate(2026, 3, 10), QDate(2026, 3, 20)), QDate(2026, 3, 20));

    modal.Next(Work<TdlgGetDate>([](TdlgGetDate& d) {
        EXPECT_GT(d.Calendar()->maximumDate(), QDate(2100, 1, 1));
        d.Calendar()->setSelectedDate(QDate(2026, 4, 2));
        PressOK(d);
    }));
    EXPECT_EQ(AskForDate(QDate(2026, 3, 10), QDate(2026, 1, 1)), QDate(2026, 4, 2));

    modal.Next(Work<TdlgGetDate>([](TdlgGetDate& d) { d.acnCancel()->trigger(); }));
    EXPECT_FALSE(AskForDate(QDate(2026, 3, 10), QDate(2026, 3, 20)).isValid());
}

TEST(SmallDialogs, ShowInfoGivesTheEditedTextOnlyOnOk) {
    KvnModalScope modal;
    modal.Next(Work<TdlgInfo>([](TdlgInfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Raport"));
        d.Info()->setPlainText(QStringLiteral("zmienione"));
        d.acnCancel()->trigger();
    }));
    QString result;
    EXPECT_FALSE(ShowInfo(QStringLiteral("oryginał"), QStringLiteral("Raport"), false, false, result));
    EXPECT_EQ(result, QStringLiteral("oryginał"));

    modal.Next(Work<TdlgInfo>([](TdlgInfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Info"));
        EXPECT_FALSE(d.btnCancel()->isVisibleTo(&d)); // OK only
        d.Info()->setPlainText(QStringLiteral("zmienione"));
        PressOK(d);
    }));
    EXPECT_TRUE(ShowInfo(QStringLiteral("oryginał"), {}, true, true, result));
    EXPECT_EQ(result, QStringLiteral("zmienione"));
}

TEST(SmallDialogs, InfoSavesItsTextAsUtf8ThroughTheScriptedSaveDialog) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("info.txt"));
    KvnModalScope modal;
    modal.Next(Work<TdlgInfo>([&](TdlgInfo& d) {
        modal.Next([&](QWidget& window) {
            auto& save = dynamic_cast<QFileDialog&>(window);
            save.selectFile(fileName);
            return true;
        });
        d.acnDoPliku()->trigger();
        d.acnCancel()->trigger();
    }));
    QString result;
    ShowInfo(QStringLiteral("Zażółć gęślą jaźń"), {}, false, false, result);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Zażółć gęślą jaźń"));
}

TEST(SmallDialogs, TraceShowsItsLinesWithTheElapsedTime) {
    KvnClockScope clock;
    KvnModalScope modal;
    QString shown;
    modal.Next(Work<TdlgInfo>([&](TdlgInfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wyniki śledzenia"));
        shown = d.Info()->toPlainText();
        d.acnCancel()->trigger();
    }));
    StartTrace(QStringLiteral("Liczenie"));
    StartTrace(QStringLiteral("drugi start nic nie zmienia"));
    clock.Clock().Advance(1500);
    EndTrace();
    EndTrace(); // no trace any more: nothing shown
    EXPECT_EQ(modal.Runs(), 1);
    EXPECT_EQ(shown, QStringLiteral("10:00:00:000 -> Liczenie\n10:00:01:500 (+ 00:00:01:500) -> KONIEC "
                                    "(razem 00:00:01:500)\n"));
}
