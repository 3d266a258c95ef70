#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

class DBButtonedEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataSet.FieldDefs().Add("ODDZIAL", KvnFieldType::Integer);
        dataSet.FieldDefs().Add("SYMBOL", KvnFieldType::String, 10);
        dataSet.FieldDefs().Add("NAZWA_ODDZIALU", KvnFieldType::String, 40);
        dataSet.CreateDataSet();
        dataSet.Append();
        dataSet.FieldByName("ODDZIAL").SetAsInteger(4);
        dataSet.FieldByName("SYMBOL").SetAsString("CH");
        dataSet.FieldByName("NAZWA_ODDZIALU").SetAsString("Chirurgia");
        dataSet.Post();
        source.SetDataSet(&dataSet);
    }

    void Bind(TKvnDBButtonedEdit& edit, const QString& field) {
        edit.DescriptionDataField = "NAZWA_ODDZIALU";
        edit.SetDataSource(&source);
        edit.SetDataField(field);
    }

    KvnDataSet dataSet;
    KvnDataSource source;
};

TEST_F(DBButtonedEditTest, IntegerFieldTakesTheKeyAndShowsTheDescription) {
    TKvnDBButtonedEdit edit;
    Bind(edit, "ODDZIAL");
    EXPECT_EQ(edit.KeyValue(), 4);
    EXPECT_EQ(edit.text(), "  Chirurgia");

    QMenu menu;
    edit.SetDictMenu(&menu);
    QAction* interna = edit.NewDictMenuItem(7, "Interna");
    dataSet.Edit();
    edit.DictMenuItemClicked(interna);
    EXPECT_EQ(dataSet.FieldByName("ODDZIAL").AsInteger(), 7);
    // The shown text is the record's description, not the entry's caption.
    EXPECT_EQ(edit.text(), "  Chirurgia");
    EXPECT_FALSE(interna->isChecked());

    // An integer field ignores the string value.
    edit.SetStringValue("XX");
    EXPECT_EQ(dataSet.FieldByName("ODDZIAL").AsInteger(), 7);
}

TEST_F(DBButtonedEditTest, TextFieldIgnoresTheKey) {
    TKvnDBButtonedEdit edit;
    Bind(edit, "SYMBOL");
    EXPECT_EQ(edit.StringValue(), "CH");
    dataSet.Edit();
    edit.SetKeyValue(9);
    EXPECT_EQ(dataSet.FieldByName("SYMBOL").AsString(), "CH");
    edit.SetStringValue("WEW");
    EXPECT_EQ(dataSet.FieldByName("SYMBOL").AsString(), "WEW");
}

TEST_F(DBButtonedEditTest, NothingIsWrittenOutsideEditAndReadOnlyLinkUndoes) {
    TKvnDBButtonedEdit edit;
    Bind(edit, "ODDZIAL");
    edit.FieldDataLink().SetReadOnly(true);
    dataSet.Edit();
    edit.SetKeyValue(12);
    EXPECT_EQ(dataSet.FieldByName("ODDZIAL").AsInteger(), 4);
    EXPECT_EQ(edit.KeyValue(), 4);
}

TEST_F(DBButtonedEditTest, DescriptionForKeyZeroOnlyWhenAlwaysShown) {
    dataSet.Edit();
    dataSet.FieldByName("ODDZIAL").SetAsInteger(0);
    dataSet.Post();
    TKvnDBButtonedEdit edit;
    Bind(edit, "ODDZIAL");
    EXPECT_EQ(edit.text(), "");
    edit.AlwaysShowDescription = true;
    edit.ReadDescription();
    EXPECT_EQ(edit.text(), "  Chirurgia");
}

} // namespace
