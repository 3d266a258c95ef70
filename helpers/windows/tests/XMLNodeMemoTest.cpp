#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "helpers/xml/KvnXMLNode.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/xml/XmlDocument.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <gtest/gtest.h>

namespace {

struct Pojecie {
    const char* ident;
    const char* nazwa;
    const char* typ;
};

// A memo-form record of two pages, the set made by hand where a window would read it from the
// database.
class XMLNodeMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        master.AddField("ZESTAW", KvnFieldType::String, 20);
        master.AddField("DANE", KvnFieldType::Memo);
        master.CreateDataSet();
        master.Append();
        master.FieldByName("ZESTAW").SetAsString("1");
        master.FieldByName("DANE").SetAsString(
            "[MEMDANE]\r\nILOSC=3\r\nWAGA=72,5\r\nKOD=A1\r\nOCENA=2\r\nDATA=45356\r\n"
            "PALACZ=F\r\nINNY=x\r\n"
            "[MEMDANE.OPIS]\r\n.linia pierwsza\r\n.linia druga\r\n");
        master.Post();
        masterSource.SetDataSet(&master);
        memo.SetDataSource(&masterSource);
        memo.SetDataField("DANE");
        editor.SetKvnMemoRecordDataSet(&memo);
        editor.OnOdczytZestawu = [this](QObject*) {
            TZestawStron& zestaw = editor.ZestawStron();
            int klucz = 0;
            const auto dodaj = [&](const Pojecie& p) {
                zestaw.PobierzPole(++klucz, p.ident, QString::fromUtf8(p.nazwa));
                zestaw.BiezacaStrona->BiezacePole->TypWartosci = p.typ;
            };
            zestaw.PobierzStrone(1, "OGOLNE", QString::fromUtf8("Badanie ogólne"));
            for (const Pojecie& p : {Pojecie{"ILOSC", "Ilość", "I"}, Pojecie{"WAGA", "Waga ciała", "N"},
                                     Pojecie{"KOD", "Kod_badania", "C"}, Pojecie{"OCENA", "Ocena", "W"},
                                     Pojecie{"PUSTE", "Puste", "C"}})
                dodaj(p);
            zestaw.BiezacaStrona->BiezacePole = nullptr;
            zestaw.Pojecie("OCENA")->zakres = QStringList{"1=Dobra", QString::fromUtf8("2=Zła")};
            zestaw.PobierzStrone(2, "INNE", "Inne/dane");
            for (const Pojecie& p : {Pojecie{"DATA", "Data", "D"}, Pojecie{"GODZINA", "Godzina", "T"},
                                     Pojecie{"PALACZ", "Palacz", "B"}, Pojecie{"OPIS", "Opis", "U"},
                                     Pojecie{"INNY", "Inny", "X"}})
                dodaj(p);
        };
        editor.SetZestaw("1");
    }

    KvnDataSet master;
    KvnDataSource masterSource;
    TKvnMemoRecordDataSet memo;
    TKvnMemoEditObject editor;
};

} // namespace

TEST_F(XMLNodeMemoTest, EveryPageGivesAChildWithItsNonNullValuesByType) {
    ASSERT_EQ(memo.FieldCount(), 10);
    TKvnXMLNode node;
    node.AddFromMemo(editor);
    ASSERT_EQ(node.NodeCount(), 2);
    EXPECT_EQ(node.NodesList[0].NodeName, "Badanie-ogolne");
    EXPECT_EQ(node.NodesList[1].NodeName, "Inne-dane");

    const TKvnXMLNode& ogolne = *node.GetNode(0);
    EXPECT_EQ(ogolne.FieldCount(), 4) << "the null value gives nothing";
    EXPECT_EQ(ogolne.FindField("Ilosc")->DataType(), u'I');
    EXPECT_EQ(ogolne.FindField("Ilosc")->AsInteger(), 3);
    EXPECT_EQ(ogolne.FindField("Waga-ciala")->DataType(), u'F');
    EXPECT_DOUBLE_EQ(ogolne.FindField("Waga-ciala")->AsFloat(), 72.5);
    EXPECT_EQ(ogolne.FindField("Kod-badania")->AsString(), "A1");
    EXPECT_EQ(ogolne.FindField("Ocena")->AsString(), QString::fromUtf8("Zła"));
    EXPECT_EQ(ogolne.FindField("Puste"), nullptr);

    const TKvnXMLNode& inne = *node.GetNode(1);
    EXPECT_EQ(inne.FindField("Data")->DataType(), u'T');
    EXPECT_EQ(inne.FindField("Godzina"), nullptr);
    EXPECT_EQ(inne.FindField("Palacz")->AsString(), "Nie");
    EXPECT_EQ(inne.FindField("Opis")->DataType(), u'M');
    EXPECT_EQ(inne.FindField("Inny"), nullptr) << "a type letter without a form";

    XmlDocument document = XmlDocument::Create("badanie");
    node.SaveToXMLNode(document.Root());
    const XmlNode strona = document.Root().FindChild("Inne-dane");
    EXPECT_EQ(strona.Attribute("Data"), "2024-03-05");
    EXPECT_FALSE(strona.HasAttribute("Godzina"));
    EXPECT_TRUE(strona.FindChild("Opis").Text().startsWith("linia pierwsza"));
    EXPECT_EQ(document.Root().FindChild("Badanie-ogolne").Attribute("Waga-ciala"), "72.50");

    // A second call fills the same children.
    node.AddFromMemo(editor);
    EXPECT_EQ(node.NodeCount(), 2);
}

TEST(XMLNodeMemo, NothingWithoutAMemoDataset) {
    TKvnMemoEditObject editor;
    editor.ZestawStron().PobierzStrone(1, "A", "A");
    TKvnXMLNode node;
    node.AddFromMemo(editor);
    EXPECT_EQ(node.NodeCount(), 0);
}
