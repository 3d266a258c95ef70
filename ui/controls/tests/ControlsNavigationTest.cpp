#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/QtPrinters.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnListBox.h"
#include "ui/controls/KvnMemo.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBListBox.h"
#include "ui/dbcontrols/KvnDBMemo.h"

#include "platform/core/KvnFormatSettings.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two rows of edits in a panel:  a b c / d e, and an edit at the left edge 0.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 200);
        panel = new TKvnPanel(&window);
        panel->setGeometry(0, 0, 400, 200);
        a = Edit(10, 10);
        b = Edit(110, 11);
        c = Edit(210, 9);
        d = Edit(10, 60);
        e = Edit(110, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TKvnEdit* Edit(int x, int y, QWidget* parent = nullptr) {
        auto* edit = new TKvnEdit(parent ? parent : panel);
        edit->setGeometry(x, y, 80, 24);
        return edit;
    }

    QWidget window;
    TKvnPanel* panel = nullptr;
    TKvnEdit *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
};

} // namespace

TEST_F(NavigationTest, AltArrowsUpDownAndPagesMoveInsideAKvnContainer) {
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Right); // without Alt the caret moves, not the focus
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), e);
    QTest::keyClick(e, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), d);
    QTest::keyClick(d, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), a);
    // Alt+Left from the leftmost control of a row stays.
    QTest::keyClick(a, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_PageDown);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_PageUp);
    EXPECT_EQ(QApplication::focusWidget(), a);
}

TEST_F(NavigationTest, EnterMovesOnlyAfterAKeyPress) {
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClicks(b, "x");
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c);
    c->JumpOnReturn = false;
    QTest::keyClick(c, Qt::Key_Return);
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c);
    EXPECT_TRUE(c->KeyPressedAfterEnter());
}

TEST_F(NavigationTest, LeftEdgeZeroAndPlainContainers) {
    auto* edge = Edit(0, 10);
    edge->show();
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), a); // a control at left 0 is never a left neighbour

    // In a plain widget the arrows move, the tab-order keys do not.
    auto* plain = new QWidget(&window);
    plain->setGeometry(0, 100, 400, 100);
    auto* p1 = Edit(10, 10, plain);
    auto* p2 = Edit(110, 10, plain);
    plain->show();
    p1->setFocus();
    QTest::keyClick(p1, Qt::Key_PageDown);
    EXPECT_EQ(QApplication::focusWidget(), p1);
    QTest::keyClick(p1, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), p2);
}

TEST_F(NavigationTest, LockingAPanelSparesNestedPanelsAndActionOwnedControls) {
    auto* inner = new TKvnPanel(panel);
    inner->setGeometry(10, 100, 300, 80);
    auto* innerEdit = Edit(5, 5, inner);
    auto* notLockable = Edit(210, 60);
    notLockable->SetLockable(false);
    TKvnActionList list(nullptr, false);
    TKvnAction action(&list, "Edycja");
    action.AlterReadOnly = true;
    auto* actionEdit = Edit(300, 60);
    actionEdit->SetKvnAction(&action);

    panel->SetReadOnly(true);
    EXPECT_TRUE(a->isReadOnly());
    EXPECT_TRUE(e->isReadOnly());
    EXPECT_FALSE(innerEdit->isReadOnly());
    EXPECT_FALSE(notLockable->isReadOnly());
    EXPECT_FALSE(actionEdit->isReadOnly());
    inner->SetReadOnly(true);
    EXPECT_TRUE(innerEdit->isReadOnly());
    panel->SetReadOnly(false);
    EXPECT_FALSE(a->isReadOnly());
    EXPECT_TRUE(innerEdit->isReadOnly());
}

TEST_F(NavigationTest, NumberFormatShowsGroupedWhenLeftAndPlainWhileEdited) {
    const KvnFormatSettingsScope polish(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
    b->setFocus();
    a->NumberFormat = "### ### ##0.00";
    a->SetAsFloat(1234.5);
    EXPECT_EQ(a->text(), "1 234,50");
    a->setFocus();
    EXPECT_EQ(a->text(), "1234,50");
    EXPECT_EQ(a->selectedText(), "1234,50");
    b->setFocus();
    EXPECT_EQ(a->text(), "1 234,50");
    EXPECT_DOUBLE_EQ(a->AsFloat(), 1234.5);
    b->setText("12a3");
    EXPECT_DOUBLE_EQ(b->AsFloat(), 123);
    b->setText("");
    EXPECT_EQ(b->AsInteger(), 0);
}

TEST_F(NavigationTest, AltBackspaceRestoresTheTextOfTheLastVisit) {
    a->setText("pierwszy");
    a->setFocus();
    b->setFocus(); // LastText := "pierwszy"
    a->setFocus();
    a->setText("drugi");
    QTest::keyClick(a, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(a->text(), "pierwszy");
    // A read-only edit left by the user keeps its previous LastText.
    a->setReadOnly(true);
    a->setText("trzeci");
    b->setFocus();
    EXPECT_EQ(a->LastText(), "pierwszy");
}

TEST_F(NavigationTest, LookFollowsTheApplicationObject) {
    TKvnProgram program;
    program.ColorActive = QColor(255, 251, 240);
    a->LookRefresh();
    const int initial = a->font().pointSize();
    a->setFocus();
    EXPECT_EQ(a->palette().color(QPalette::Base), QColor(255, 251, 240));
    b->setFocus();
    EXPECT_EQ(a->palette().color(QPalette::Base), program.ColorPassive);
    program.SetFontSizeShift(2);
    program.SetFontSizeShift(3); // from the initial size, not accumulated
    EXPECT_EQ(a->font().pointSize(), initial + 3);
    EXPECT_EQ(b->palette().color(QPalette::Base), QColor(255, 251, 240)); // colours stay
}

TEST_F(NavigationTest, EditFollowsItsOpenDataValue) {
    TKvnOpenDataObject data;
    a->setText("start");
    a->RegisterOpenDataObject("NAZWA", &data);
    EXPECT_EQ(data.FieldByName("NAZWA")->AsString(), "start");
    a->setText("zmiana");
    EXPECT_EQ(data.FieldByName("NAZWA")->AsString(), "zmiana");
    data.FieldByName("NAZWA")->SetAsString("z obiektu");
    EXPECT_EQ(a->text(), "z obiektu");
    a->UnRegisterOpenDataObject("NAZWA", &data);
    a->setText("po");
    EXPECT_EQ(data.FieldByName("NAZWA")->AsString(), "0"); // a value without controls holds 0
}

namespace {

// A focusable control of any navigation group, for the keys each group moves on.
class GroupProbe : public QWidget, public TKvnControl {
public:
    GroupProbe(QWidget* parent, TKvnNavGroup group) : QWidget(parent), m_group(group) {
        setFocusPolicy(Qt::StrongFocus);
    }
    QWidget* Widget() override { return this; }
    bool ReadOnly() const override { return false; }
    void SetReadOnly(bool) override {}
    TKvnNavGroup NavigationGroup() const override { return m_group; }

private:
    TKvnNavGroup m_group;
};

} // namespace

TEST_F(NavigationTest, EachGroupMovesOnItsOwnKeys) {
    // The probe stands right of e on the lower row, below c: Left goes to e, Up to c, the previous
    // tab stop is e and the next one is whatever the panel's tab order gives after the probe.
    enum Where { Stays, ToE, ToC, ToNext };
    const struct {
        TKvnNavGroup group;
        int key;
        Qt::KeyboardModifiers shift;
        Where where;
    } cases[] = {
        {TKvnNavGroup::Edit, Qt::Key_Left, Qt::NoModifier, Stays},
        {TKvnNavGroup::Edit, Qt::Key_Left, Qt::AltModifier, ToE},
        {TKvnNavGroup::Edit, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, Stays},
        {TKvnNavGroup::Edit, Qt::Key_Up, Qt::NoModifier, ToC},
        {TKvnNavGroup::Edit, Qt::Key_Up, Qt::ControlModifier, ToC},
        {TKvnNavGroup::Edit, Qt::Key_PageUp, Qt::ShiftModifier, ToE},
        {TKvnNavGroup::Edit, Qt::Key_PageDown, Qt::NoModifier, ToNext},
        {TKvnNavGroup::Edit, Qt::Key_Return, Qt::NoModifier, ToNext},
        {TKvnNavGroup::Edit, Qt::Key_Enter, Qt::KeypadModifier, ToNext},
        {TKvnNavGroup::Edit, Qt::Key_Return, Qt::ShiftModifier, Stays},
        {TKvnNavGroup::Memo, Qt::Key_Up, Qt::NoModifier, Stays},
        {TKvnNavGroup::Memo, Qt::Key_Up, Qt::AltModifier, ToC},
        {TKvnNavGroup::Memo, Qt::Key_Left, Qt::AltModifier, ToE},
        {TKvnNavGroup::Memo, Qt::Key_PageUp, Qt::NoModifier, Stays},
        {TKvnNavGroup::Memo, Qt::Key_PageUp, Qt::AltModifier, ToE},
        {TKvnNavGroup::Memo, Qt::Key_Return, Qt::NoModifier, Stays},
        {TKvnNavGroup::List, Qt::Key_Return, Qt::NoModifier, ToNext},
        {TKvnNavGroup::List, Qt::Key_Return, Qt::ShiftModifier, Stays},
        {TKvnNavGroup::List, Qt::Key_Return, Qt::AltModifier, Stays},
        {TKvnNavGroup::List, Qt::Key_Down, Qt::NoModifier, Stays},
        {TKvnNavGroup::List, Qt::Key_PageDown, Qt::AltModifier, ToNext},
        {TKvnNavGroup::Button, Qt::Key_Up, Qt::NoModifier, ToC},
        {TKvnNavGroup::Button, Qt::Key_Up, Qt::AltModifier, Stays},
        {TKvnNavGroup::Button, Qt::Key_Left, Qt::NoModifier, Stays},
        {TKvnNavGroup::Button, Qt::Key_Left, Qt::AltModifier, ToE},
        {TKvnNavGroup::Button, Qt::Key_PageUp, Qt::NoModifier, ToE},
        {TKvnNavGroup::Button, Qt::Key_PageDown, Qt::NoModifier, Stays},
        {TKvnNavGroup::Button, Qt::Key_Return, Qt::NoModifier, Stays},
        {TKvnNavGroup::Check, Qt::Key_Up, Qt::NoModifier, ToC},
        {TKvnNavGroup::Check, Qt::Key_PageDown, Qt::NoModifier, Stays},
        {TKvnNavGroup::Check, Qt::Key_PageUp, Qt::ShiftModifier, Stays},
        {TKvnNavGroup::None, Qt::Key_Up, Qt::NoModifier, Stays},
        {TKvnNavGroup::None, Qt::Key_Left, Qt::AltModifier, Stays},
    };
    for (const auto& c : cases) {
        GroupProbe probe(panel, c.group);
        probe.setGeometry(210, 60, 80, 24);
        probe.show();
        QWidget* next = NextTabControl(panel, &probe);
        ASSERT_NE(next, &probe);
        probe.setFocus();
        int key = c.key;
        const bool moved = HandleNavigationKey(panel, &probe, key, c.shift);
        QWidget* expected = c.where == ToE ? e : c.where == ToC ? this->c : c.where == ToNext ? next : &probe;
        SCOPED_TRACE(testing::Message()
                     << "group " << int(c.group) << ", key " << c.key << ", modifiers " << int(c.shift));
        EXPECT_EQ(moved, c.where != Stays);
        EXPECT_EQ(key, c.where == Stays ? c.key : 0);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

namespace {

// The designer's key handler comes before the movement: it sees the key without the keypad flag and
// a key it swallows neither moves the focus nor reaches the control.
template <class Control> void CheckDesignerKeyComesFirst(Control* control, QWidget* left) {
    control->setGeometry(210, 60, 80, 24);
    control->show();
    QList<std::pair<int, Qt::KeyboardModifiers>> seen;
    control->OnKeyDown = [&](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
        EXPECT_EQ(sender, control);
        if (key == Qt::Key_Control || key == Qt::Key_Alt)
            return; // the modifiers' own presses
        seen.append({key, shift});
        if (key == Qt::Key_Left && shift == Qt::ControlModifier)
            key = 0;
        else if (key == Qt::Key_F5)
            key = Qt::Key_Left; // a handler may turn one key into another
    };
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), left);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Left, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), left);
    const QList<std::pair<int, Qt::KeyboardModifiers>> expected{
        {Qt::Key_Left, Qt::ControlModifier}, {Qt::Key_F5, Qt::AltModifier}, {Qt::Key_Left, Qt::AltModifier}};
    EXPECT_EQ(seen, expected);
    delete control;
}

} // namespace

TEST_F(NavigationTest, DesignersKeyHandlerComesBeforeTheMovement) {
    {
        SCOPED_TRACE("memo");
        CheckDesignerKeyComesFirst(new TKvnMemo(panel), e);
    }
    {
        SCOPED_TRACE("list box");
        CheckDesignerKeyComesFirst(new TKvnListBox(panel), e);
    }
    {
        SCOPED_TRACE("bound memo");
        CheckDesignerKeyComesFirst(new TKvnDBMemo(panel), e);
    }
    {
        SCOPED_TRACE("bound list box");
        CheckDesignerKeyComesFirst(new TKvnDBListBox(panel), e);
    }
    {
        SCOPED_TRACE("bound check box");
        CheckDesignerKeyComesFirst(new TKvnDBCheckBox({}, panel), e);
    }
}
