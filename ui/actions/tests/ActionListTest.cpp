#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnPanel.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(ActionList, IsInStateOverNamesAndConditions) {
    TKvnActionList list(nullptr, false);
    list.SetFormState("JESTDOKUMENT", true);
    list.SetFormState("TYLKODOODCZYTU", false);
    struct Case {
        const char* data;
        bool expected;
    } cases[] = {
        {"", true},
        {"JESTDOKUMENT", true},
        {" JESTDOKUMENT ; !TYLKODOODCZYTU", true},
        {"!EDIT", true}, // never set reads off
        {"EDIT", false},
        {"JESTDOKUMENT;!JESTDOKUMENT", false},
        {"TYLKODOODCZYTU", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.IsInState("FORM", QString::fromUtf8(c.data)), c.expected) << c.data;

    TKvnParamList conditions("[FORM]\nJESTDOKUMENT\n!TYLKODOODCZYTU\n!EDIT\n[USER]\nEDIT\nPKEDIT\n");
    EXPECT_TRUE(list.IsInState("FORM", conditions));
    EXPECT_FALSE(list.IsInState("USER", conditions));
    EXPECT_TRUE(list.IsInState("SYSTEM", conditions)); // absent section
    list.SetUserState("EDIT", true);
    list.SetUserState("PKEDIT", true);
    EXPECT_TRUE(list.IsInState("USER", conditions));
    EXPECT_TRUE(list.GetUserState("edit"));
}

TEST(ActionList, UpdateDrivesActionsAndTheirControls) {
    QWidget window;
    TKvnActionList list(&window, false);
    TKvnAction untouched(&list, "Bez warunków");
    untouched.setEnabled(false);
    TKvnAction save(&list, "Zapisz");
    save.SetActionStates("[FORM]\nEDIT\n");
    TKvnAction hidden(&list, "Ukryte");
    hidden.SetActionStates("[FORM]\n!EDIT\n");
    hidden.AlterEnabled = false;
    hidden.AlterVisible = true;
    TKvnAction locker(&list, "Blokada");
    locker.SetActionStates("[FORM]\nEDIT\n");
    locker.AlterReadOnly = true;
    locker.AlterEnabled = false;

    auto* saveEdit = new TKvnEdit(&window);
    saveEdit->SetKvnAction(&save);
    auto* hiddenEdit = new TKvnEdit(&window);
    hiddenEdit->SetKvnAction(&hidden);
    auto* lockedEdit = new TKvnEdit(&window);
    lockedEdit->SetKvnAction(&locker);
    window.show();

    list.UpdateFormState(false, false);
    EXPECT_FALSE(untouched.isEnabled());
    EXPECT_FALSE(save.isEnabled());
    EXPECT_FALSE(saveEdit->isEnabled());
    EXPECT_TRUE(hidden.isVisible());
    EXPECT_TRUE(locker.ReadOnly());
    EXPECT_TRUE(lockedEdit->isReadOnly());

    list.SetFormState("EDIT", true);
    list.UpdateFormState(false, false);
    EXPECT_TRUE(save.isEnabled());
    EXPECT_TRUE(saveEdit->isEnabled());
    EXPECT_FALSE(hidden.isVisible()); // Qt reports a hidden action disabled until it shows again
    EXPECT_FALSE(hiddenEdit->isVisible());
    EXPECT_TRUE(hiddenEdit->isEnabled());
    EXPECT_FALSE(locker.ReadOnly());
    EXPECT_FALSE(lockedEdit->isReadOnly());
    EXPECT_FALSE(untouched.isEnabled());

    // Controls are touched only on a change, unless the caller asks for a push.
    saveEdit->setEnabled(false);
    list.UpdateFormState(false, false);
    EXPECT_FALSE(saveEdit->isEnabled());
    list.UpdateFormState(true, false);
    EXPECT_TRUE(saveEdit->isEnabled());

    list.SetFormState("EDIT", false);
    list.UpdateFormState(false, false);
    EXPECT_TRUE(hidden.isVisible());
    EXPECT_TRUE(hidden.isEnabled());

    delete saveEdit;
    EXPECT_EQ(save.Controls().size(), 0u);
}

TEST(ActionList, UpdatesWithin100msEvaluateOnce) {
    KvnClockScope clock;
    TKvnActionList list(nullptr, false);
    int tests = 0;
    list.OnKvnTestForm = [&] {
        ++tests;
        list.SetFormState("EDIT", tests % 2 == 1);
    };
    TKvnAction action(&list, "Zapisz");
    action.SetActionStates("[FORM]\nEDIT\n");

    list.Update();
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(action.isEnabled());
    clock.Clock().Advance(50);
    list.Update();
    EXPECT_EQ(tests, 1);
    clock.Clock().Advance(51);
    list.Update();
    EXPECT_EQ(tests, 2);
    EXPECT_FALSE(action.isEnabled());
}

TEST(ActionList, ActionExecutionOrderAndLastError) {
    TKvnActionList list(nullptr, false);
    TKvnAction action(&list, "Licz");
    QStringList steps;
    action.BeforeExecute = [&](QObject*) { steps << "before"; };
    action.OnExecute = [&](QObject*) {
        steps << "execute";
        throw EKvnError("Błąd liczenia");
    };
    action.AfterExecute = [&](QObject*) { steps << "after"; };
    action.OnError = [&](QObject*) { steps << "error:" + action.LastError(); };
    EXPECT_THROW(action.Execute(), EKvnError);
    EXPECT_EQ(steps, (QStringList{"before", "execute", "error:Błąd liczenia"}));

    // An error before the execution stops it without OnError.
    steps.clear();
    action.BeforeExecute = [&](QObject*) { throw EKvnAbort(); };
    EXPECT_THROW(action.Execute(), EKvnAbort);
    EXPECT_TRUE(steps.isEmpty());
}
