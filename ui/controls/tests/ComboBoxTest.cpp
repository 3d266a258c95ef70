#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/QtPrinters.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dbcontrols/KvnDBComboBox.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList kPlec{"K=Kobieta", "M=Mężczyzna", "", "N=Nieznana", "X"};

} // namespace

TEST(ComboBox, ValueSelectsByKeyIgnoringCaseAndKeepsItOnUnknownKeys) {
    TKvnComboBox box;
    box.SetLocalDictionary(kPlec);
    ASSERT_EQ(box.count(), 4); // the blank line is gone
    box.SetValue("k");
    EXPECT_EQ(box.Value(), "K");
    EXPECT_EQ(box.Name(), "Kobieta");
    EXPECT_EQ(box.currentText(), "Kobieta");
    box.SetValue("X"); // a line without "=" cannot be chosen
    EXPECT_EQ(box.Value(), "K");
    box.SetValue("Z");
    EXPECT_EQ(box.Value(), "K");
    EXPECT_EQ(box.itemText(3), "X");
    box.SetShowType(stBoth);
    EXPECT_EQ(box.currentText(), "K : Kobieta");
    EXPECT_EQ(box.itemText(3), "X");
    box.SetValue("");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Name(), "");
}

TEST(ComboBox, ProgramDictionaryChangeKeepsTheChosenKey) {
    TKvnProgram program;
    program.SetDictionary("", "Plec", "K=Kobieta\nM=Mężczyzna\nN=Nieznana", aplmClear);
    TKvnComboBox box;
    box.SetDictionary("Plec");
    box.SetValue("M");
    program.SetDictionary("", "Plec", "N=Nieznana\nM=Mężczyzna (zmiana)", aplmClear);
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.Value(), "M");
    EXPECT_EQ(box.currentText(), "Mężczyzna (zmiana)");
}

TEST(ComboBox, ReadOnlyRevertsAChoiceDeleteSelectsInitAndBindingFollowsTheKey) {
    QWidget window;
    auto* box = new TKvnComboBox(&window);
    box->SetLocalDictionary(kPlec);
    box->SetInit("N");
    window.show();
    EXPECT_EQ(box->Value(), "N");

    TKvnOpenDataObject data;
    box->RegisterOpenDataObject("PLEC_OPIS", "PLEC", &data);
    EXPECT_EQ(data.FieldByName("PLEC")->AsString(), "N");
    EXPECT_EQ(data.FieldByName("PLEC_OPIS")->AsString(), "Nieznana");
    data.FieldByName("PLEC")->SetAsString("K");
    EXPECT_EQ(box->Value(), "K");

    box->SetReadOnly(true);
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(box->Value(), "K");

    box->SetReadOnly(false);
    int changes = 0;
    box->OnChange = [&](QWidget*) { ++changes; };
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->Value(), "N");
    EXPECT_EQ(changes, 1);
}

namespace {

class DBComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.FieldDefs().Add("PLEC", KvnFieldType::String, 2);
        data.CreateDataSet();
        data.Append();
        data.FieldByName("PLEC").SetAsString("M");
        data.Post();
        source.SetDataSet(&data);
        panel = new TKvnPanel(&window);
        panel->setGeometry(0, 0, 300, 100);
        box = new TKvnDBComboBox(panel);
        box->setGeometry(10, 10, 200, 24);
        box->SetLocalDictionary(
            {"K=Kobieta", "M=Mężczyzna", "KC=Kobieta w ciąży", "KX=Kobieta, xyz", "N=Nieznana"});
        box->SetDataSource(&source);
        box->SetDataField("PLEC");
        other = new TKvnComboBox(panel);
        other->setGeometry(10, 50, 200, 24);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QStringList Keys() const {
        QStringList keys;
        for (int i = 0; i < box->count(); ++i)
            keys << box->itemData(i).toString();
        return keys;
    }

    QWidget window;
    KvnDataSet data;
    KvnDataSource source;
    TKvnPanel* panel = nullptr;
    TKvnDBComboBox* box = nullptr;
    TKvnComboBox* other = nullptr;
};

} // namespace

TEST_F(DBComboTest, ShowsTheFieldAndClearsOnAnUnknownKey) {
    EXPECT_EQ(box->Value(), "M");
    EXPECT_EQ(box->currentText(), "Mężczyzna");
    box->SetValue("Z");
    EXPECT_EQ(box->currentIndex(), -1);
    data.Edit();
    data.FieldByName("PLEC").SetAsString("k");
    EXPECT_EQ(box->Value(), "K");
    data.Cancel();
}

TEST_F(DBComboTest, TypingFilterNarrowsWidensAndLeavingRestores) {
    box->setFocus();
    QTest::keyClicks(box, "kob");
    EXPECT_EQ(box->TypedText(), "kob");
    EXPECT_EQ(Keys(), (QStringList{"K", "KC", "KX"}));
    EXPECT_EQ(box->itemText(1), "KOBIETA W CIĄŻY"); // matches show in capitals
    QTest::keyClicks(box, " x");
    EXPECT_EQ(Keys(), QStringList{"KX"});
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(Keys(), (QStringList{"K", "KC", "KX"}));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(Keys(), (QStringList{"K", "KC", "KX"}));   // "ko"
    EXPECT_EQ(data.FieldByName("PLEC").AsString(), "M"); // filtering writes nothing
    box->hidePopup();
    other->setFocus();
    EXPECT_EQ(Keys(), (QStringList{"K", "M", "KC", "KX", "N"}));
    EXPECT_EQ(box->currentText(), "Kobieta");
}

TEST_F(DBComboTest, FieldMenuTogglesTheDictionaryIdentifiers) {
    box->setFocus();
    QMenu* menu = box->findChild<QMenu*>("DMenu");
    ASSERT_TRUE(menu);
    QAction* item = menu->findChild<QAction*>("DMenuDict");
    ASSERT_TRUE(item);
    EXPECT_EQ(menu->actions().first()->text(), "Opis pola / utworzył / zmieniał");
    EXPECT_EQ(item->text(), "Pokaż identyfikatory słownikowe");
    item->trigger();
    EXPECT_EQ(box->currentText(), "M : Mężczyzna");
    EXPECT_EQ(item->text(), "Ukryj identyfikatory słownikowe");
    item->trigger();
    EXPECT_EQ(box->currentText(), "Mężczyzna");
}

TEST_F(DBComboTest, EnterWritesTheChosenKeyOnlyWhenTheValueDiffers) {
    box->setFocus();
    QTest::keyClicks(box, "nie");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(data.State(), KvnDataSetState::Edit);
    EXPECT_EQ(data.FieldByName("PLEC").AsString(), "N");
    data.Post();
    box->SetReadOnly(true);
    QTest::keyClicks(box, "kob");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(data.FieldByName("PLEC").AsString(), "N");
    EXPECT_EQ(data.State(), KvnDataSetState::Browse);
}
