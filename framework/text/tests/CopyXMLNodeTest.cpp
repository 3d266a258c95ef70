#include "framework/text/KvnFunc.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <gtest/gtest.h>

namespace {

const QString kNfz = QStringLiteral("http://nfz.test/grupy");
const QString kInna = QStringLiteral("http://inna.test/typy");

const QByteArray kGrupy = R"(<?xml version="1.0" encoding="utf-8"?>
<nfz:grupy xmlns:nfz="http://nfz.test/grupy" xmlns:x="http://inna.test/typy">
  <nfz:grupa nfz:kod="A01" nazwa="Zapalenie &amp; &quot;ból&quot;" x:typ="J" puste="">
    <pozycja lp="1">   </pozycja>
    <pozycja lp="2"><!-- uwaga --><opis>Żółć</opis></pozycja>
    <nfz:rozliczenie nfz:wartosc="12.50"/>
  </nfz:grupa>
</nfz:grupy>)";

// Group records copied into a new list, as a module keeps the groups of a grouper's answer.
TEST(CopyXMLNode, CopiesAttributesAndElementsIntoAnotherDocument) {
    const XmlDocument source = XmlDocument::Parse(kGrupy);
    XmlDocument lista = XmlDocument::Create(QStringLiteral("ListaGrup"));
    XmlNode opis = lista.Root().AddElement(QStringLiteral("OpisGrupy"));
    CopyXMLNode(source.Root().FirstChildElement(), opis);

    // Written out and read back, so that every namespace the copy uses is declared in it.
    const XmlDocument copy = XmlDocument::Parse(lista.ToUtf8());
    const XmlNode grupa = copy.Root().FirstChildElement();
    EXPECT_EQ(grupa.QualifiedName(), "OpisGrupy");
    EXPECT_EQ(grupa.Attribute(QStringLiteral("kod"), kNfz), "A01");
    EXPECT_EQ(grupa.Attribute(QStringLiteral("nazwa")), "Zapalenie & \"ból\"");
    EXPECT_EQ(grupa.Attribute(QStringLiteral("typ"), kInna), "J");
    EXPECT_TRUE(grupa.HasAttribute(QStringLiteral("puste")));
    EXPECT_EQ(grupa.Attributes().size(), 4u);
    for (const XmlAttribute& attribute : grupa.Attributes())
        EXPECT_FALSE(attribute.QualifiedName.startsWith(QLatin1String("xmlns")))
            << attribute.QualifiedName.toStdString();

    const std::vector<XmlNode> children = grupa.ChildElements();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].Attribute(QStringLiteral("lp")), "1");
    // Layout blanks are no data; the text of a leaf element is.
    EXPECT_EQ(children[0].ToString(), "<pozycja lp=\"1\"/>");
    EXPECT_EQ(children[1].Attribute(QStringLiteral("lp")), "2");
    EXPECT_EQ(children[1].ToString(), "<pozycja lp=\"2\"><opis>Żółć</opis></pozycja>");
    EXPECT_EQ(children[2].LocalName(), "rozliczenie");
    EXPECT_EQ(children[2].NamespaceUri(), kNfz);
    EXPECT_EQ(children[2].Attribute(QStringLiteral("wartosc"), kNfz), "12.50");
}

TEST(CopyXMLNode, CopyingIntoAnElementWithContentAppends) {
    const XmlDocument source = XmlDocument::Parse(R"(<a k="1"><b/></a>)");
    XmlDocument target = XmlDocument::Parse(R"(<c k="0" m="2"><d/></c>)");
    CopyXMLNode(source.Root(), target.Root());
    EXPECT_EQ(target.Root().ToString(), "<c k=\"1\" m=\"2\"><d/><b/></c>");
}

} // namespace
