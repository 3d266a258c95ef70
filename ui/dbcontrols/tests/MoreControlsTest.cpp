#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/QtPrinters.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnListBox.h"
#include "ui/controls/KvnMemo.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBListBox.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/dbcontrols/KvnDBRadioGroup.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList kPlec{"K=Kobieta", "M=Mężczyzna", "N=Nieznana"};

// A window over a one-row dataset with a text, a flag and a memo field.
class DataControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.FieldDefs().Add("NAZWA", KvnFieldType::String, 40);
        data.FieldDefs().Add("PLEC", KvnFieldType::String, 2);
        data.FieldDefs().Add("ZGODA", KvnFieldType::String, 1);
        data.FieldDefs().Add("OPIS", KvnFieldType::Memo);
        data.FieldDefs().Add("KOD", KvnFieldType::String, 10);
        data.CreateDataSet();
        data.Append();
        data.FieldByName("NAZWA").SetAsString("Nowak");
        data.FieldByName("PLEC").SetAsString("K");
        data.FieldByName("ZGODA").SetAsString("F");
        data.Post();
        source.SetDataSet(&data);
        window.resize(400, 300);
    }

    void Show() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    TKvnClientDataSet data;
    KvnDataSource source;
};

} // namespace

TEST_F(DataControlsTest, DBEditWritesOnlyWhenEditableAndUndoesReadOnlyChanges) {
    auto* edit = new TKvnDBEdit(&window);
    edit->SetDataSource(&source);
    edit->SetDataField("NAZWA");
    auto* other = new TKvnDBEdit(&window);
    other->move(0, 40);
    TKvnFieldMenu::FieldHasHistory = [](KvnField*) { return true; };
    QStringList shown;
    TKvnFieldMenu::ShowFieldInfo = [&](KvnField* field, const QString&) { shown << field->FieldName(); };
    Show();

    edit->setFocus();
    ASSERT_TRUE(edit->FieldMenu());
    const QList<QAction*> items = edit->FieldMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Opis pola / utworzył / zmieniał");
    EXPECT_EQ(items[1]->text(), "Historia zmian");
    items[0]->trigger();
    EXPECT_EQ(shown, QStringList{"NAZWA"});
    TKvnFieldMenu::FieldHasHistory = nullptr;
    TKvnFieldMenu::ShowFieldInfo = nullptr;

    // Leaving without a change does not even put the dataset into edit.
    other->setFocus();
    EXPECT_EQ(data.State(), KvnDataSetState::Browse);
    EXPECT_EQ(edit->FieldMenu(), nullptr);

    edit->SetReadOnly(true);
    edit->setReadOnly(false); // as if the lock had been bypassed: the change is undone
    edit->setFocus();
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->text(), "Nowak");
    EXPECT_EQ(data.State(), KvnDataSetState::Browse);

    edit->SetReadOnly(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "owna");
    other->setFocus();
    EXPECT_EQ(data.FieldByName("NAZWA").AsString(), "Nowakowna");
    // Alt+Backspace puts the text of the last visit into the field.
    data.FieldByName("NAZWA").SetAsString("Inna");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(data.FieldByName("NAZWA").AsString(), "Nowakowna");
}

// The memo keeps the edit protocol of the one-line edit: typing puts the dataset into edit, the
// text reaches the field at the post even without leaving, and a change past a lock is undone.
TEST_F(DataControlsTest, DBMemoTypingEditsPostsAndUndoesPastALock) {
    auto* memo = new TKvnDBMemo(&window);
    memo->BlokadaPopUp = true;
    memo->SetDataSource(&source);
    memo->SetDataField("OPIS");
    auto* other = new TKvnDBEdit(&window);
    other->move(0, 200);
    Show();

    memo->SetReadOnly(true);
    memo->setReadOnly(false); // as if the lock had been bypassed
    memo->setFocus();
    QTest::keyClicks(memo, "x");
    EXPECT_EQ(memo->toPlainText(), "");
    EXPECT_EQ(data.State(), KvnDataSetState::Browse);

    memo->SetReadOnly(false);
    memo->setFocus();
    QTest::keyClicks(memo, "Bez uwag");
    EXPECT_EQ(data.State(), KvnDataSetState::Edit);
    EXPECT_EQ(data.FieldByName("OPIS").AsString(), "");
    data.Post();
    EXPECT_EQ(data.FieldByName("OPIS").AsString(), "Bez uwag");

    // A field changed by the program shows at once; leaving without typing changes nothing.
    data.Edit();
    data.FieldByName("OPIS").SetAsString("Inny opis");
    EXPECT_EQ(memo->toPlainText(), "Inny opis");
    other->setFocus();
    data.Post();
    EXPECT_EQ(data.FieldByName("OPIS").AsString(), "Inny opis");
}

// A masked edit gives its field what was typed up to the last place filled: no blanks of the empty
// places and no separator after them, so an emptied code is empty.
TEST_F(DataControlsTest, MaskedDBEditWritesTheTypedCodeWithoutItsEmptyPlaces) {
    auto* edit = new TKvnDBEdit(&window);
    edit->SetDataSource(&source);
    edit->SetDataField("KOD");
    edit->setInputMask(">x<00.000");
    auto* other = new TKvnDBEdit(&window);
    other->move(0, 40);
    Show();
    const struct {
        const char* before;
        const char* typed;
        const char* value;
    } cases[] = {
        {"", "j189", "J18.9"}, {"", "s72.00", "S72.00"},   {"", "j18", "J18"},
        {"", "a1", "A1"},      {"", "m16.123", "M16.123"}, {"I10", "", ""}, // the code wiped out
        {".", "j20", "J20"}, // over an empty code saved with its separator
    };
    for (const auto& c : cases) {
        data.Edit();
        data.FieldByName("KOD").SetAsString(c.before);
        data.Post();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, c.typed);
        other->setFocus();
        EXPECT_EQ(data.FieldByName("KOD").AsString(), QString::fromLatin1(c.value)) << c.before << c.typed;
        data.Post();
    }
    // A stored code fills the mask's places as it is shown again.
    data.Edit();
    data.FieldByName("KOD").SetAsString("K21.0");
    data.Post();
    EXPECT_EQ(edit->displayText(), "K21.0  ");
    EXPECT_EQ(edit->FieldText(), "K21.0");
}

TEST_F(DataControlsTest, DBCheckBoxRadioGroupAndListBoxFollowTheirFields) {
    auto* check = new TKvnDBCheckBox("Zgoda", &window);
    check->SetDataSource(&source);
    check->SetDataField("ZGODA");
    int clicks = 0;
    check->OnCLick = [&](QWidget*) { ++clicks; };
    auto* radio = new TKvnDBRadioGroup("Płeć", &window);
    radio->setGeometry(0, 40, 200, 100);
    radio->SetLocalDictionary(kPlec);
    radio->SetDataSource(&source);
    radio->SetDataField("PLEC");
    auto* list = new TKvnDBListBox(&window);
    list->setGeometry(210, 40, 150, 100);
    list->SetLocalDictionary(kPlec);
    list->SetDataSource(&source);
    list->SetDataField("PLEC");
    Show();

    EXPECT_EQ(radio->Value(), "K");
    EXPECT_EQ(list->Value(), "K");
    data.Edit();
    data.FieldByName("ZGODA").SetAsString("T");
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(clicks, 0); // a change from the data raises no click
    data.Post();

    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(data.FieldByName("ZGODA").AsString(), "F");
    EXPECT_EQ(clicks, 1);

    radio->Button(2)->click();
    EXPECT_EQ(radio->Value(), "N");
    EXPECT_EQ(data.FieldByName("PLEC").AsString(), "N");
    EXPECT_EQ(list->Value(), "N");
    list->setCurrentRow(1);
    EXPECT_EQ(data.FieldByName("PLEC").AsString(), "M");
    EXPECT_EQ(radio->Value(), "M");
    data.FieldByName("PLEC").SetAsString("Z");
    EXPECT_EQ(list->Value(), "");
    EXPECT_EQ(radio->Value(), "M"); // the group keeps its choice for a key it does not know
}

TEST_F(DataControlsTest, MemoHintsAppendOnlyWhenEditableAndOwnMenuIsRestored) {
    QTemporaryDir dir;
    const QString hints = dir.filePath("wywiad.txt");
    SaveTextToFile(LinesToText({"[Bez zmian]", ".Stan ogólny dobry"}), hints);
    TKvnProgram program;
    program.IniFile.WriteAsString("PROGRAM", "WYWIAD", hints);
    program.IniFile.WriteAsString("PROGRAM", "Pacjenci.OPIS", hints);

    auto* memo = new TKvnMemo(&window);
    memo->setGeometry(0, 0, 200, 80);
    memo->PopupDataAdress = "WYWIAD";
    QMenu own;
    own.addAction("Własna");
    memo->SetPopupMenu(&own);
    auto* dbMemo = new TKvnDBMemo(&window);
    dbMemo->setGeometry(0, 100, 200, 80);
    data.setObjectName("Pacjenci");
    dbMemo->SetDataSource(&source);
    dbMemo->SetDataField("OPIS");
    Show();

    memo->setFocus();
    ASSERT_EQ(own.actions().size(), 3);
    own.actions()[2]->trigger();
    EXPECT_EQ(memo->toPlainText(), "Stan ogólny dobry");
    memo->setReadOnly(true);
    own.actions()[2]->trigger();
    EXPECT_EQ(memo->toPlainText(), "Stan ogólny dobry");
    dbMemo->setFocus();
    ASSERT_EQ(own.actions().size(), 1);

    ASSERT_TRUE(dbMemo->CurrentMenu());
    const QList<QAction*> items = dbMemo->CurrentMenu()->actions();
    ASSERT_EQ(items.size(), 3); // the field's description, then a separator and the hint
    items[2]->trigger();
    EXPECT_EQ(data.State(), KvnDataSetState::Edit);
    memo->setFocus();
    EXPECT_EQ(data.FieldByName("OPIS").AsString(), "Stan ogólny dobry");

    dbMemo->BlokadaPopUp = true;
    dbMemo->setFocus();
    EXPECT_EQ(dbMemo->CurrentMenu()->actions().size(), 1);
}

TEST(ListBox, MultipleChoiceOverADictionary) {
    TKvnProgram program;
    program.SetDictionary("", "Plec", kPlec.join(u'\n'), aplmClear);
    TKvnListBox box;
    box.SetMultiSelect(true);
    box.SetDictionary("Plec");
    box.SetValue("K;M");
    EXPECT_EQ(box.Value(), "K;M");
    EXPECT_EQ(box.Name(), "Kobieta, Mężczyzna");
    box.SelectInvert();
    EXPECT_EQ(box.Value(), "N");
    box.SelectAllItems();
    EXPECT_EQ(box.Value(), "K;M;N");
    box.UnSelectAll();
    EXPECT_EQ(box.Value(), "");
}

TEST(BitBtn, RunsItsHandlerItsOnlyMenuItemOrShowsTheMenu) {
    QWidget window;
    auto* button = new TKvnBitBtn("Drukuj", &window);
    button->setGeometry(10, 10, 80, 24);
    window.show();
    QMenu menu;
    int first = 0;
    QObject::connect(menu.addAction("Karta"), &QAction::triggered, [&] { ++first; });
    button->SetPopupMenu(&menu);
    button->click();
    EXPECT_EQ(first, 1);
    menu.addAction("Recepta");
    button->click();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->MenuPoint());
    menu.hide();
    int own = 0;
    button->OnClick = [&](QWidget*) { ++own; };
    button->click();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(first, 1);
}

TEST(DBNavigator, PolishHintsAndConfirmedDelete) {
    TKvnDBNavigator navigator;
    EXPECT_EQ(navigator.ButtonAt(TKvnDBNavigator::nbFirst)->toolTip(), "Początek");
    EXPECT_EQ(navigator.ButtonAt(TKvnDBNavigator::nbPost)->toolTip(), "Zapamiętaj");
    EXPECT_EQ(navigator.ButtonAt(TKvnDBNavigator::nbRefresh)->toolTip(), "Odśwież dane");
    KvnDataSet data;
    data.FieldDefs().Add("A", KvnFieldType::Integer);
    data.CreateDataSet();
    data.Append();
    data.Post();
    KvnDataSource source;
    source.SetDataSet(&data);
    navigator.SetDataSource(&source);
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    EXPECT_THROW(navigator.BtnClick(TKvnDBNavigator::nbDelete), EKvnAbort);
    EXPECT_EQ(data.RecordCount(), 1);
    interaction.Script().AnswerNext(true);
    navigator.BtnClick(TKvnDBNavigator::nbDelete);
    EXPECT_EQ(data.RecordCount(), 0);
}
