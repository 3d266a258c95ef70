#include "platform/tests/bindings/mini_misspelt_xbind.h"
#include "platform/tests/bindings/mini_wrong_kind_xbind.h"
#include "platform/tests/bindings/mini_xbind.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlBoundNode.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"
#include "testsupport/SourceTree.h"
#include "testsupport/StepError.h"
#include "testsupport/XmlRoundTrip.h"

#include <QFile>
#include <gtest/gtest.h>

// The binding runtime under the NFZ messages' rules (strict numbers, prefixed attributes, the
// binding state of a document), on a small message written once by hand as tables and once
// generated from its description: both must behave alike.
namespace {

const QString kNs = QStringLiteral("urn:test:mini");
const QString kNfz = QStringLiteral("urn:test:mini:nfz");
const QString kRoot = QStringLiteral("komunikat");

namespace Hand {
constexpr XmlBindingUnit kUnit{"mini (tables)", XmlNumberRule::Strict};
extern const XmlBoundType kPozycja;
constexpr XmlBoundItem kNaglowekItems[] = {XmlAttributeItem("data-od"), XmlAttributeItem("kod-swd")};
constinit const XmlBoundType kNaglowek{&kUnit, "TXMLNaglowek", nullptr, kNaglowekItems};
constexpr XmlBoundItem kPozycjaItems[] = {XmlAttributeItem("nr", XmlValueKind::Unsigned),
                                          XmlAttributeItem("opis")};
constinit const XmlBoundType kPozycja{&kUnit, "TXMLPozycja", nullptr, kPozycjaItems};
constexpr XmlBoundItem kPozycjeItems[] = {XmlAttributeItem("ile", XmlValueKind::Unsigned)};
constinit const XmlBoundType kPozycje{&kUnit, "TXMLPozycje", nullptr, kPozycjeItems, "pozycja", &kPozycja};
// The attributes stand among the children here and in order in the description: only the
// children's order is the type's.
constexpr XmlBoundItem kRootItems[] = {XmlSingleItem("naglowek", kNaglowek),
                                       XmlAttributeItem("typ"),
                                       XmlListItem("pozycja", kPozycja),
                                       XmlAttributeItem("wersja"),
                                       XmlSingleItem("pozycje", kPozycje),
                                       XmlAttributeItem("nfz:wersja"),
                                       XmlValueItem("uwagi"),
                                       XmlAttributeItem("nr-gen", XmlValueKind::Unsigned),
                                       XmlTextListItem("uwaga"),
                                       XmlAttributeItem("roznica", XmlValueKind::Signed),
                                       XmlAttributeItem("id-swiad", XmlValueKind::Int64)};
constexpr const char* kRootUnbound[] = {"xsi:schemaLocation"};
constinit const XmlBoundType kKomunikat{&kUnit, "TXMLKomunikatMini", nullptr, kRootItems, nullptr, nullptr,
                                        true,   kRootUnbound};
} // namespace Hand

struct HandTables {
    static const XmlBoundType& Root() { return Hand::kKomunikat; }
};
struct Generated {
    static const XmlBoundType& Root() { return MiniXml::TXMLKomunikatMini::Description(); }
};

QByteArray Golden(const char* name = "mini.xml") {
    QFile file(KvnSourceTree::Path(QStringLiteral("platform/tests/bindings/") + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A message with the two namespaces declared on its root, as the NFZ register makes it.
XmlBoundNode NewMessage(XmlDocument& document, const XmlBoundType& root) {
    document = XmlDocument();
    XmlBoundNode node = GetDocBinding(document, kRoot, root, kNs);
    XmlNode(node.Node()).DeclareNamespace(QStringLiteral("nfz"), kNfz);
    return node;
}

QString Saved(const XmlDocument& document) {
    return QString::fromUtf8(document.ToUtf8());
}

template <class Binding> class XmlMessageBinding : public ::testing::Test {};
using Bindings = ::testing::Types<HandTables, Generated>;
TYPED_TEST_SUITE(XmlMessageBinding, Bindings);

} // namespace

TYPED_TEST(XmlMessageBinding, ReadingAnAbsentChildAddsItToTheSavedText) {
    XmlDocument document = XmlDocument::Parse("<komunikat xmlns=\"urn:test:mini\" typ=\"FZX\"/>");
    XmlBoundNode root = GetDocBinding(document, kRoot, TypeParam::Root());
    EXPECT_FALSE(root.Has("naglowek"));
    EXPECT_EQ(root.Find("naglowek"), XmlBoundNode());
    EXPECT_EQ(root.Child("naglowek").ReadText("kod-swd"), QString());
    EXPECT_TRUE(root.Has("naglowek"));
    EXPECT_TRUE(Saved(document).contains(QStringLiteral("<naglowek kod-swd=\"\"/>")))
        << Saved(document).toStdString();
}

TYPED_TEST(XmlMessageBinding, AChildInAnotherNamespaceIsNotFoundAndANewOneIsAppended) {
    XmlDocument document = XmlDocument::Parse(
        "<komunikat xmlns=\"urn:test:mini\"><naglowek xmlns=\"urn:inny\" kod-swd=\"obcy\"/></komunikat>");
    XmlBoundNode root = GetDocBinding(document, kRoot, TypeParam::Root());
    XmlBoundNode naglowek = root.Child("naglowek");
    EXPECT_EQ(naglowek.ReadText("kod-swd"), QString());
    EXPECT_EQ(naglowek.Node().NamespaceUri(), kNs);
    EXPECT_EQ(root.Node().ChildElements().size(), 2u);
    // The URI is compared without regard to case.
    XmlDocument upper = XmlDocument::Parse("<komunikat xmlns=\"urn:test:mini\"><naglowek "
                                           "xmlns=\"URN:TEST:MINI\" kod-swd=\"swoj\"/></komunikat>");
    EXPECT_EQ(GetDocBinding(upper, kRoot, TypeParam::Root()).Child("naglowek").ReadText("kod-swd"), u"swoj");
}

TYPED_TEST(XmlMessageBinding, ANullWriteRemovesAnAttributeAndAnEmptyTextKeepsIt) {
    XmlDocument document;
    XmlBoundNode root = NewMessage(document, TypeParam::Root());
    root.WriteText("typ", QString());
    root.WriteText("wersja", QStringLiteral("1.07"));
    root.WriteNull("wersja");
    root.WriteNull("roznica");
    EXPECT_TRUE(root.Node().HasAttribute(QStringLiteral("typ")));
    EXPECT_FALSE(root.Node().HasAttribute(QStringLiteral("wersja")));
    EXPECT_TRUE(Saved(document).contains(QStringLiteral("typ=\"\""))) << Saved(document).toStdString();
}

TYPED_TEST(XmlMessageBinding, AttributesMatchByTheirExactQualifiedName) {
    XmlDocument document = XmlDocument::Parse(
        "<komunikat xmlns=\"urn:test:mini\" xmlns:nfz=\"urn:test:mini:nfz\" nfz:wersja=\"2\"/>");
    XmlBoundNode root = GetDocBinding(document, kRoot, TypeParam::Root());
    EXPECT_EQ(root.ReadText("wersja"), QString());
    EXPECT_EQ(root.ReadText("nfz:wersja"), u"2");
    root.WriteText("nfz:wersja", QStringLiteral("3"));
    root.WriteText("wersja", QStringLiteral("1.07"));
    EXPECT_EQ(root.Node().Attribute(QStringLiteral("wersja"), kNfz), u"3");
    EXPECT_EQ(root.Node().Attribute(QStringLiteral("wersja")), u"1.07");
}

TYPED_TEST(XmlMessageBinding, UnsignedValuesCoverTheirWholeRangeAndNothingElse) {
    XmlDocument document;
    XmlBoundNode root = NewMessage(document, TypeParam::Root());
    root.WriteUnsigned("nr-gen", 4294967295u);
    EXPECT_EQ(root.Node().Attribute(QStringLiteral("nr-gen")), u"4294967295");
    struct Case {
        const char* text;
        qint64 value; // -1: the read raises
    };
    const Case cases[] = {{"4000000000", 4000000000LL},
                          {"0", 0},
                          {"+7", 7},
                          {"4294967295", 4294967295LL},
                          {"4294967296", -1},
                          {"-1", -1},
                          {" 5", -1},
                          {"5a", -1},
                          {"", -1},
                          {"1e3", -1}};
    for (const Case& c : cases) {
        XmlNode(root.Node()).SetAttribute(QStringLiteral("nr-gen"), QString::fromLatin1(c.text));
        if (c.value >= 0) {
            EXPECT_EQ(root.ReadUnsigned("nr-gen"), static_cast<quint32>(c.value)) << c.text;
        } else {
            EXPECT_THROW(root.ReadUnsigned("nr-gen"), EXmlBindingError) << c.text;
        }
    }
    root.WriteInt64("id-swiad", 1234005);
    EXPECT_EQ(root.ReadInt64("id-swiad"), 1234005);
    root.WriteSigned("roznica", -3);
    EXPECT_EQ(root.ReadSigned("roznica"), -3);
}

TYPED_TEST(XmlMessageBinding, AnIntegerReadOfAnAbsentAttributeRaisesAndLeavesItEmpty) {
    XmlDocument document;
    XmlBoundNode root = NewMessage(document, TypeParam::Root());
    try {
        root.ReadUnsigned("nr-gen");
        FAIL() << "no error";
    } catch (const EXmlBindingError& error) {
        EXPECT_EQ(error.Element(), u"komunikat");
        EXPECT_EQ(error.Item(), u"nr-gen");
        EXPECT_EQ(error.Text(), QString());
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Błąd w dokumencie XML: element \"komunikat\", pozycja \"nr-gen\", "
                                 "wartość \"\": wartość nie jest liczbą całkowitą"));
    }
    EXPECT_TRUE(root.Node().HasAttribute(QStringLiteral("nr-gen")));
    EXPECT_EQ(root.Node().Attribute(QStringLiteral("nr-gen")), QString());
}

TYPED_TEST(XmlMessageBinding, ADefaultNamespaceRootWritesNoEmptyDeclarations) {
    XmlDocument document;
    XmlBoundNode root = NewMessage(document, TypeParam::Root());
    root.Child("naglowek").WriteText("kod-swd", QStringLiteral("123"));
    root.List("pozycja").Add().WriteUnsigned("nr", 1);
    root.Child("pozycje").Items().Add().WriteText("opis", QStringLiteral("x"));
    const QString text = Saved(document);
    EXPECT_FALSE(text.contains(QStringLiteral("xmlns=\"\""))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("xmlns=")), 1) << text.toStdString();
}

TYPED_TEST(XmlMessageBinding, ANewMessageLeavesOnlyItselfAndOlderHandlesRaise) {
    XmlDocument document;
    XmlBoundNode first = NewMessage(document, TypeParam::Root());
    first.WriteText("typ", QStringLiteral("pierwszy"));
    XmlBoundNode naglowek = first.Child("naglowek");
    XmlBoundList pozycje = first.List("pozycja");
    pozycje.Add();
    XmlBoundNode second = NewMessage(document, TypeParam::Root());
    second.WriteText("typ", QStringLiteral("drugi"));

    EXPECT_FALSE(Saved(document).contains(QStringLiteral("pierwszy")));
    EXPECT_TRUE(Saved(document).contains(QStringLiteral("drugi")));
    EXPECT_THROW(naglowek.ReadText("kod-swd"), EXmlBindingError);
    EXPECT_THROW(first.WriteText("typ", QStringLiteral("x")), EXmlBindingError);
    EXPECT_THROW(pozycje.Count(), EXmlBindingError);
    EXPECT_TRUE(StepError([&] { naglowek.Child("x"); }).contains(QStringLiteral("utworzono od nowa")));
}

TYPED_TEST(XmlMessageBinding, ListsAddInsertDeleteAndClearTheirItemsOnly) {
    XmlDocument document;
    XmlBoundNode root = NewMessage(document, TypeParam::Root());
    XmlBoundList pozycje = root.List("pozycja");
    pozycje.Add().WriteUnsigned("nr", 1);
    root.Child("naglowek");
    pozycje.Add().WriteUnsigned("nr", 2);
    // A second list object of the host shows the same items, the cached ones kept current.
    EXPECT_EQ(root.List("pozycja").Count(), 2);
    pozycje.Insert(0).WriteUnsigned("nr", 0);
    const auto numbers = [&] {
        QStringList nr;
        XmlBoundList list = root.List("pozycja");
        for (int i = 0; i < list.Count(); ++i)
            nr << QString::number(list.Item(i).ReadUnsigned("nr"));
        return nr.join(u',');
    };
    EXPECT_EQ(numbers(), u"0,1,2");
    root.List("pozycja").Delete(1);
    EXPECT_EQ(numbers(), u"0,2");
    EXPECT_EQ(pozycje.Count(), 2);
    pozycje.Clear();
    EXPECT_EQ(root.List("pozycja").Count(), 0);
    EXPECT_TRUE(root.Has("naglowek"));
    EXPECT_THROW(pozycje.Item(0), EKvnError);
}

TYPED_TEST(XmlMessageBinding, TheGoldenMessageMakesTheRoundTrip) {
    EXPECT_TRUE(XmlRoundTrip(Golden(), kRoot, TypeParam::Root()));
}

TEST(XmlMessageBindingHarness, AWrongDescriptionFailsTheRoundTrip) {
    EXPECT_FALSE(XmlRoundTrip(Golden(), kRoot, MiniXmlWrongKind::TXMLKomunikatMini::Description()));
    EXPECT_FALSE(XmlRoundTrip(Golden(), kRoot, MiniXmlMisspelt::TXMLKomunikatMini::Description()));
}

TEST(XmlMessageBindingHarness, TheStructureCheckNamesEachFault) {
    struct Case {
        const char* inside; // attributes of the root, then its content
        const char* fault;  // empty: none
    };
    const Case cases[] = {
        {" typ=\"FZX\"><naglowek/><pozycja nr=\"1\"/>", ""},
        {" wrsja=\"1\">", "/komunikat: atrybut \"wrsja\" nie jest zadeklarowany w typie TXMLKomunikatMini"},
        {"><pozycja nr=\"x1\"/>",
         "/komunikat/pozycja[1]/@nr: wartość \"x1\" nie jest typu liczba całkowita bez znaku"},
        {"><pozycja/><naglowek/>",
         "/komunikat/naglowek[1]: element stoi poza kolejnością typu TXMLKomunikatMini (po \"pozycja\")"},
        {"><naglowek/><naglowek/>", "/komunikat/naglowek[2]: element pojedynczy występuje więcej niż raz"},
        {"><naglowk/>", "/komunikat/naglowk[1]: element nie jest zadeklarowany w typie TXMLKomunikatMini"},
        {"><naglowek xmlns=\"urn:inny\"/>", "/komunikat/naglowek[1]: element leży w przestrzeni nazw "
                                            "\"urn:inny\", a powinien w \"urn:test:mini\""},
        {"><pozycje><pozycja nr=\"1\"/><x/></pozycje>",
         "/komunikat/pozycje[1]/x[1]: element nie jest zadeklarowany w typie TXMLPozycje"},
    };
    for (const Case& c : cases) {
        const QByteArray text = QByteArray("<komunikat xmlns=\"urn:test:mini\"") + c.inside + "</komunikat>";
        const QStringList faults = XmlStructureFaults(text, kRoot, Generated::Root());
        EXPECT_EQ(faults.join(u'\n'), QString::fromUtf8(c.fault)) << c.inside;
    }
}

TEST(XmlMessageBindingGenerated, AccessorsAreNamedAfterTheNodes) {
    XmlDocument document;
    NewMessage(document, Generated::Root());
    MiniXml::IXMLKomunikatMini root = MiniXml::GetKomunikatMini(document);
    root.Set_Typ(QStringLiteral("FZX"));
    root.Set_Wersja(QStringLiteral("1.07"));
    root.Set_Wersja_nfz(QStringLiteral("2"));
    root.Set_Nrgen(4000000000u);
    root.Set_Idswiad(1234005);
    root.Get_Naglowek().Set_Kodswd(QStringLiteral("123"));
    MiniXml::IXMLPozycjaList pozycje = root.Get_Pozycja();
    pozycje.Add().Set_Nr(1);
    pozycje.Add().Set_Nr(2);
    root.Get_Pozycje().Add().Set_Opis(QStringLiteral("w zbiorze"));
    root.Set_Uwagi(QStringLiteral("tekst"));
    root.Set_Typ(nullptr);

    EXPECT_EQ(root.Get_Nrgen(), 4000000000u);
    EXPECT_EQ(root.Get_Wersja_nfz(), u"2");
    EXPECT_EQ(pozycje.Count(), 2);
    EXPECT_EQ(pozycje.Get_Item(1).Get_Nr(), 2u);
    EXPECT_EQ(root.Get_Pozycje().Get_Pozycja(0).Get_Opis(), u"w zbiorze");
    EXPECT_FALSE(root.Node().HasAttribute(QStringLiteral("typ")));
    EXPECT_TRUE(XmlStructureFaults(document, kRoot, Generated::Root()).isEmpty())
        << XmlStructureFaults(document, kRoot, Generated::Root()).join(u'\n').toStdString();
}

TEST(XmlMessageBindingGenerated, AWritersMessageEqualsItsGoldenFile) {
    XmlDocument document;
    NewMessage(document, Generated::Root());
    MiniXml::TXMLKomunikatMini root = MiniXml::GetKomunikatMini(document, kNs);
    root.Set_Typ(QStringLiteral("FZX"));
    root.Set_Wersja(QStringLiteral("1.07"));
    root.Set_Wersja_nfz(QStringLiteral("2"));
    root.Set_Nrgen(4000000000u);
    root.Get_Naglowek().Set_Kodswd(QStringLiteral("123"));
    for (const auto& [nr, opis] : {std::pair{1u, "pierwsza"}, std::pair{2u, "druga"}}) {
        MiniXml::TXMLPozycja pozycja = root.Get_Pozycja().Add();
        pozycja.Set_Nr(nr);
        pozycja.Set_Opis(QString::fromUtf8(opis));
    }
    MiniXml::TXMLPozycja wZbiorze = root.Get_Pozycje().Add();
    wZbiorze.Set_Nr(3);
    wZbiorze.Set_Opis(QStringLiteral("w zbiorze"));
    root.Set_Uwagi(QStringLiteral("zwykły tekst & znak"));
    root.Get_Uwaga().Add(QStringLiteral("a"));
    EXPECT_TRUE(XmlWrittenAsGolden(document, Golden("mini_zapis.xml"), kRoot, Generated::Root()));
    // One value other than the golden file's is seen.
    root.Get_Naglowek().Set_Kodswd(QStringLiteral("124"));
    EXPECT_FALSE(XmlWrittenAsGolden(document, Golden("mini_zapis.xml"), kRoot, Generated::Root()));
}
