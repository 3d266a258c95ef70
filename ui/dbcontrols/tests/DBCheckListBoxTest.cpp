#include "framework/program/KvnProgram.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/QtPrinters.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Opens the field menu the box builds when it is entered.
class MenuCheckList : public TKvnDBCheckListBox {
public:
    void Enter() { CreatePopup(this); }
    void Leave() { FreePopup(this); }
};

class DBCheckListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.SetDictionary("", "Plec", "K=Kobieta\nM=Mężczyzna\nN=Nieznana", aplmClear);
        dataSet.AddField("OPIS", KvnFieldType::Memo);
        dataSet.AddField("KODY", KvnFieldType::String, 40);
        dataSet.CreateDataSet();
        dataSet.Append();
        dataSet.Post();
        source.SetDataSet(&dataSet);
        box.SetDictionary("Plec");
        box.SetDataSource(&source);
    }

    TKvnProgram program;
    KvnDataSet dataSet;
    KvnDataSource source;
    MenuCheckList box;
};

} // namespace

TEST_F(DBCheckListBoxTest, MemoFieldKeepsDictionaryTextOrValue) {
    box.SetDataField("OPIS");
    box.SetValue("K;N");
    EXPECT_EQ(dataSet.FieldByName("OPIS").AsString(), box.DictionaryValue());
    EXPECT_TRUE(dataSet.FieldByName("OPIS").AsString().contains("Kobieta"));
    dataSet.Post();

    box.ValueIsMemo = true;
    box.SetValue("M=T");
    EXPECT_EQ(dataSet.FieldByName("OPIS").AsString(), box.Value());
    EXPECT_TRUE(box.IsChecked("M"));
    dataSet.Post();

    // Any other field keeps Value; a read-only box undoes the change.
    box.ValueIsMemo = false;
    box.SetDataField("KODY");
    box.SetValue("M");
    EXPECT_EQ(dataSet.FieldByName("KODY").AsString(), "M");
    dataSet.Post();
    box.SetReadOnly(true);
    box.SetValue("K");
    EXPECT_EQ(box.Value(), "M");
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);
}

TEST_F(DBCheckListBoxTest, DictionaryIdentifierItemOnlyWhereItHelps) {
    box.SetDataField("KODY");
    box.Enter();
    ASSERT_NE(box.FieldMenu(), nullptr);
    QAction* item = box.FieldMenu()->findChild<QAction*>("DMenuDict");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Pokaż identyfikatory słownikowe");
    item->trigger();
    EXPECT_EQ(box.ShowType, stBoth);
    EXPECT_EQ(item->text(), "Ukryj identyfikatory słownikowe");
    box.Leave();
    EXPECT_EQ(box.FieldMenu(), nullptr);

    box.ShowType = stValue;
    box.Enter();
    EXPECT_EQ(box.FieldMenu()->findChild<QAction*>("DMenuDict"), nullptr);
    EXPECT_NE(box.FieldMenu()->findChild<QAction*>("DMenuKto"), nullptr);
    box.Leave();

    box.ShowType = stName;
    program.SetDictionary("", "Plec", "", aplmClear);
    box.Enter();
    EXPECT_EQ(box.FieldMenu()->findChild<QAction*>("DMenuDict"), nullptr);
}
