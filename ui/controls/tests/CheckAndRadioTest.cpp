#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/QtPrinters.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the calls of the hook that the data-aware box uses to write its field.
class CountingCheckList : public TKvnCheckListBox {
public:
    int changes = 0;

protected:
    void ValueChanged(QObject*) override { ++changes; }
};

QPoint CheckPoint(QListWidget& box, int row) {
    const QRect rect = box.visualItemRect(box.item(row));
    return QPoint(rect.left() + 8, rect.center().y());
}

} // namespace

TEST(CheckListBox, ValueIsMemoListsEveryEntry) {
    TKvnProgram program;
    program.SetDictionary("", "Plec", "K=Kobieta\nM=Mężczyzna\nN=Nieznana", aplmClear);
    CountingCheckList box;
    box.SetDictionary("Plec");
    box.ValueIsMemo = true;
    box.SetValue("K=F\nM=T\nN=F");
    EXPECT_TRUE(box.IsChecked("m"));
    EXPECT_FALSE(box.IsChecked("K"));
    EXPECT_EQ(box.Value(), "K=F\nM=T\nN=F");
    EXPECT_EQ(box.Name(), "Mężczyzna");
    EXPECT_EQ(box.DictionaryValue(), "M=Mężczyzna");

    box.ValueIsMemo = false;
    box.FieldValuesSeparator = u',';
    box.SetValue("k,N");
    EXPECT_EQ(box.Value(), "K,N");
    box.changes = 0;
    box.SetValue("Z");
    EXPECT_EQ(box.Value(), "");
    EXPECT_EQ(box.changes, 1);

    // A dictionary change keeps a single check and loses several.
    box.SetValue("M");
    program.SetDictionary("", "Plec", "K=Kobieta\nM=Mężczyzna\nN=Nieznana\nX=Inna", aplmClear);
    EXPECT_EQ(box.Value(), "M");
    box.SetValue("K,M");
    program.SetDictionary("", "Plec", "K=Kobieta\nM=Mężczyzna", aplmClear);
    EXPECT_EQ(box.Value(), "");
}

TEST(CheckListBox, ReadOnlyBoxCannotBeToggled) {
    QWidget window;
    auto* box = new TKvnCheckListBox(&window);
    box->resize(200, 120);
    box->SetLocalDictionary({"K=Kobieta", "M=Mężczyzna"});
    box->SetValue("K");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TKvnOpenDataObject data;
    box->RegisterOpenDataObject("OPIS", "KLUCZE", &data);

    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, CheckPoint(*box, 1));
    EXPECT_EQ(box->Value(), "K;M");
    EXPECT_EQ(data.FieldByName("KLUCZE")->AsString(), "K;M");
    EXPECT_EQ(data.FieldByName("OPIS")->AsString(), "Kobieta, Mężczyzna");

    box->SetReadOnly(true);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, CheckPoint(*box, 0));
    box->setCurrentRow(0);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->Value(), "K;M");
}

TEST(RadioGroup, OverADictionaryWithReadOnlyAndIndexBinding) {
    QWidget window;
    auto* group = new TKvnRadioGroup("Płeć", &window);
    group->SetItems({"pierwszy", "drugi"});
    EXPECT_EQ(group->Value(), ""); // no dictionary lines
    group->SetValue("K");
    EXPECT_EQ(group->ItemIndex(), -1);

    group->SetLocalDictionary({"K=Kobieta", "", "M=Mężczyzna", "N=Nieznana"});
    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->Button(1)->text(), "Mężczyzna");
    group->SetValue("m");
    EXPECT_EQ(group->Value(), "M");
    EXPECT_EQ(group->Name(), "Mężczyzna");

    TKvnOpenDataObject data;
    group->RegisterOpenDataObject("PLEC_OPIS", "PLEC_NR", &data);
    EXPECT_EQ(data.FieldByName("PLEC_NR")->AsInteger(), 1);
    EXPECT_EQ(data.FieldByName("PLEC_OPIS")->AsString(), "Mężczyzna");
    data.FieldByName("PLEC_NR")->SetAsInteger(2); // the button's index, not the key
    EXPECT_EQ(group->Value(), "N");

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    group->SetReadOnly(true);
    QTest::mouseClick(group->Button(0), Qt::LeftButton);
    EXPECT_EQ(group->Value(), "N");
    group->SetReadOnly(false);
    QTest::mouseClick(group->Button(0), Qt::LeftButton);
    EXPECT_EQ(group->Value(), "K");
    EXPECT_EQ(data.FieldByName("PLEC_NR")->AsInteger(), 0);
    group->SetValue("");
    EXPECT_EQ(group->ItemIndex(), -1);
}
