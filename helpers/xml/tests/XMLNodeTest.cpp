#include "helpers/xml/KvnXMLNode.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The tree written into the root element "w" of a new document.
XmlNode Write(TKvnXMLNode& node, XmlDocument& document) {
    document = XmlDocument::Create("w");
    XmlNode root = document.Root();
    node.SaveToXMLNode(root);
    return root;
}

TEST(XMLNode, ValuesBecomeAttributesInTheirForms) {
    TKvnXMLNode node;
    node.FieldByName("data").SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    node.FieldByName("chwila").SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    node.FieldByName("dzien").SetAsDate(QDate(2024, 3, 6));
    node.FieldByName("zero").SetAsDate(QDate(1899, 12, 30));
    node.FieldByName("kwota").SetAsFloat(2.5);
    node.FieldByName("pi").SetAsFloat(3.14159);
    node.FieldByName("ilosc").SetAsInteger(12345678901LL);
    node.FieldByName("pusty").SetAsString("   ");
    node.FieldByName("nazwa").SetAsString(" a ");
    node.FieldByName("opis").SetAsMemo("linia");
    node.FieldByName("brak").SetAsMemo(" ");
    XmlDocument document;
    const XmlNode root = Write(node, document);
    EXPECT_EQ(root.Attribute("data"), "2024-03-05");
    EXPECT_EQ(root.Attribute("chwila"), "2024-03-05 14:07");
    EXPECT_EQ(root.Attribute("dzien"), "2024-03-06");
    EXPECT_FALSE(root.HasAttribute("zero"));
    EXPECT_EQ(root.Attribute("kwota"), "2.50");
    EXPECT_EQ(root.Attribute("pi"), "3.142");
    EXPECT_EQ(root.Attribute("ilosc"), "12345678901");
    EXPECT_FALSE(root.HasAttribute("pusty"));
    EXPECT_EQ(root.Attribute("nazwa"), " a ");
    EXPECT_EQ(root.FindChild("opis").Text(), "linia");
    EXPECT_TRUE(root.FindChild("brak").IsNull());
    EXPECT_FALSE(root.HasAttribute("opis"));
}

TEST(XMLNode, ChildrenByNameAreSharedAndAddedNodesRepeat) {
    TKvnXMLNode node;
    node.DateFormat = "dd/mm/yyyy";
    TKvnXMLNode& first = node.NodeByName("Pozycja");
    EXPECT_EQ(&node.NodeByName("POZYCJA"), &first);
    // A child takes the formats its parent has at the moment it is made.
    EXPECT_EQ(first.DateFormat, "dd/mm/yyyy");
    node.AddNode("Lek", std::make_unique<TKvnXMLNode>());
    node.AddNode("Lek", std::make_unique<TKvnXMLNode>());
    node.GetNode(2)->FieldByName("nr").SetAsInteger(2);
    EXPECT_EQ(node.GetNode(3), nullptr);
    XmlDocument document;
    const XmlNode root = Write(node, document);
    const auto leki = root.FindChildren("Lek");
    ASSERT_EQ(leki.size(), 2u);
    EXPECT_EQ(leki.at(1).Attribute("nr"), "2");
    EXPECT_FALSE(root.FindChild("Pozycja").IsNull());
    node.ClearAll();
    EXPECT_EQ(node.NodeCount(), 0);
    EXPECT_EQ(node.FieldCount(), 0);
}

TEST(XMLNode, FieldsConvertAndHelpersWriteTheirForms) {
    TKvnXMLNode node;
    TKvnXMLField& field = node.FieldByName("a");
    EXPECT_EQ(field.DataType(), u'V');
    field.SetAsString("abc");
    EXPECT_EQ(field.AsInteger(), 0);
    EXPECT_EQ(field.AsFloat(), 0);
    EXPECT_EQ(node.FindField("A"), &field);
    EXPECT_EQ(node.GetField(1), nullptr);
    EXPECT_EQ(DateTimeToXML(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), "2024-01-02T03:04:05");
    EXPECT_EQ(FormatFloatDot("0.00", 1234.5), "1234.50");
}

TEST(XMLNode, AValueSetAgainInAnotherKindReadsAsTheLastKind) {
    // One value goes through every kind in turn (each kind keeps its value in the same slot).
    TKvnXMLNode node;
    TKvnXMLField& field = node.AddField("a");
    const QDateTime czas(QDate(2024, 3, 5), QTime(10, 30));
    const QString tekst = QStringLiteral("tekst ") + QString::number(12345);
    const struct {
        std::function<void()> set;
        char16_t type;
        QVariant value;
    } kroki[] = {
        {[&] { field.SetAsString(tekst); }, u'S', tekst},
        {[&] { field.SetAsDateTime(czas); }, u'T', czas},
        {[&] { field.SetAsMemo(tekst); }, u'M', tekst},
        {[&] { field.SetAsDate(QDate(2024, 3, 5)); }, u'D', QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {[&] { field.SetAsVariant(QVariant(QStringLiteral("w"))); }, u'V', QStringLiteral("w")},
        {[&] { field.SetAsInteger(-7); }, u'I', qint64(-7)},
        {[&] { field.SetAsString(QString()); }, u'S', QString()},
        {[&] { field.SetAsFloat(2.5); }, u'F', 2.5},
        {[&] { field.SetAsVariant(QVariant()); }, u'V', QVariant()},
        {[&] { field.SetAsDateTime(czas); }, u'T', czas},
    };
    for (const auto& krok : kroki) {
        krok.set();
        EXPECT_EQ(field.DataType(), krok.type);
        EXPECT_EQ(field.AsVariant(), krok.value) << char(krok.type);
        EXPECT_EQ(field.AsString(), krok.value.isNull() ? QString() : krok.value.toString());
        EXPECT_EQ(field.Text(), krok.type == u'S' || krok.type == u'M' ? krok.value.toString() : QString());
    }
    EXPECT_EQ(field.AsDate(), QDate(2024, 3, 5));
    EXPECT_EQ(node.FindField("A"), &field);
}

} // namespace

TEST(XMLNode, TheTextWriterGivesTheDocumentsBytes) {
    // Every kind of value and character a report meets, under a root declaring both namespaces.
    TKvnXMLNode tree;
    tree.FieldByName("tekst").SetAsString(QString::fromUtf8("Zażółć & <gęślą> \"jaźń\"\t\n\r 😀 ' "));
    tree.FieldByName("pusty").SetAsString("  ");
    tree.FieldByName("twarda-spacja").SetAsString(QString(QChar(0xA0)));
    tree.FieldByName("nfz:liczba").SetAsFloat(-1.005);
    tree.FieldByName("calkowita").SetAsInteger(-42);
    tree.FieldByName("data").SetAsDate(QDate(2024, 3, 5));
    tree.FieldByName("zero").SetAsDate(QDate());
    tree.FieldByName("czas").SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    tree.FieldByName("opis").SetAsMemo(QString::fromUtf8("wiersz 1\r\nwiersz <2> & \"3\""));
    tree.FieldByName("pusta-notatka").SetAsMemo(" ");
    tree.FieldByName("wariant").SetAsVariant(QVariant(7.25));
    TKvnXMLNode& dziecko = tree.NodeByName("nfz:dane");
    dziecko.NodeByName("pusty-wezel");
    dziecko.FieldByName("a").SetAsString("1");
    tree.AddNode("pozycja", std::make_unique<TKvnXMLNode>());
    tree.AddNode("pozycja", std::make_unique<TKvnXMLNode>());
    tree.NodesList.back().Node->FieldByName("b").SetAsFloat(2.5);

    XmlDocument document = XmlDocument::Create("komunikat", "urn:c");
    document.Root().DeclareNamespace("nfz", "urn:n");
    tree.SaveToXMLNode(document.Root().AddElement("element"));
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat xmlns=\"urn:c\" xmlns:nfz=\"urn:n\">";
    tree.SaveToXMLText(text, "element");
    text += "</komunikat>\n";
    EXPECT_EQ(text, document.ToUtf8());

    // What the document refuses, the text refuses too.
    TKvnXMLNode zly;
    zly.FieldByName("x").SetAsString(QString(QChar(0x1)));
    QByteArray ignored;
    EXPECT_THROW(zly.SaveToXMLText(ignored, "e"), EKvnError);
    TKvnXMLNode nazwa;
    nazwa.FieldByName("1x").SetAsString("a");
    EXPECT_THROW(nazwa.SaveToXMLText(ignored, "e"), EKvnError);
    EXPECT_THROW(TKvnXMLNode().SaveToXMLText(ignored, "a:b:c"), EKvnError);
}

TEST(XMLNode, ManyValuesKeepTheirOrderAndAddresses) {
    TKvnXMLNode node;
    std::vector<TKvnXMLField*> adresy;
    for (int i = 0; i < 40; ++i) {
        adresy.push_back(&node.FieldByName(QStringLiteral("a%1").arg(i)));
        adresy.back()->SetAsInteger(i);
    }
    ASSERT_EQ(node.FieldCount(), 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(node.GetField(i), adresy[size_t(i)]) << i;
        EXPECT_EQ(node.FindField(QStringLiteral("A%1").arg(i)), adresy[size_t(i)]) << i;
        EXPECT_EQ(adresy[size_t(i)]->AsInteger(), i);
    }
    EXPECT_EQ(node.GetField(40), nullptr);
    XmlDocument document;
    const XmlNode root = Write(node, document);
    EXPECT_EQ(root.Attributes().size(), 40u);
    EXPECT_EQ(root.Attribute("a39"), u"39");
    node.ClearAll();
    EXPECT_EQ(node.FieldCount(), 0);
    node.FieldByName("b").SetAsString("x");
    EXPECT_EQ(node.GetField(0)->AsString(), u"x");
    EXPECT_EQ(node.GetField(0)->AsInteger(), 0);
}
