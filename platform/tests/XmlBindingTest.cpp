#include "platform/core/KvnError.h"
#include "platform/xml/XmlBoundValue.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/StepError.h"

#include <gtest/gtest.h>

namespace {

const QString kNs = QStringLiteral("urn:test:wiazanie");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// A small unit of its own: a period, a base type with every form of item, a type derived from
// it, a collection and the root.
constexpr XmlBindingUnit kUnit{"test"};

constexpr XmlBoundItem kOkresItems[] = {XmlValueItem("od"), XmlValueItem("do")};
constinit const XmlBoundType kOkres{&kUnit, "TXMLOkres", nullptr, kOkresItems};

constexpr XmlBoundItem kPodstawaItems[] = {
    XmlAttributeItem("id", XmlValueKind::Unsigned),
    XmlAttributeItem("status"),
    XmlValueItem("a"),
    XmlValueItem("b"),
    XmlValueItem("liczba", XmlValueKind::Unsigned),
    XmlValueItem("roznica", XmlValueKind::Signed),
    XmlValueItem("flaga", XmlValueKind::Boolean),
    XmlSingleItem("okres", kOkres),
    XmlListItem("pozycja", kOkres),
    XmlTextListItem("uwaga"),
};
constinit const XmlBoundType kPodstawa{&kUnit, "TXMLPodstawa", nullptr, kPodstawaItems};

constexpr XmlBoundItem kPochodnaItems[] = {XmlValueItem("informacja")};
constinit const XmlBoundType kPochodna{&kUnit, "TXMLPochodna", &kPodstawa, kPochodnaItems};

constinit const XmlBoundType kOkresy{&kUnit, "TXMLOkresy", nullptr, {}, "okres", &kOkres};

constexpr XmlBoundItem kRootItems[] = {XmlSingleItem("tresc", kPochodna), XmlSingleItem("okresy", kOkresy)};
constinit const XmlBoundType kRoot{&kUnit, "TXMLRoot", nullptr, kRootItems};

// Typed handles as a binding writes them: thin wrappers naming the items.
class IOkres : public XmlBoundNode {
public:
    explicit IOkres(const XmlBoundNode& node) : XmlBoundNode(node, kOkres) {}
};

class IPodstawa : public XmlBoundNode {
public:
    explicit IPodstawa(const XmlBoundNode& node) : XmlBoundNode(node, kPodstawa) {}
};

class IPochodna : public XmlBoundNode {
public:
    explicit IPochodna(const XmlBoundNode& node) : XmlBoundNode(node, kPochodna) {}
};

// The child elements' tags of an element, in document order.
QStringList Tags(const XmlNode& node) {
    QStringList tags;
    for (const XmlNode& child : node.ChildElements())
        tags << child.LocalName();
    return tags;
}

} // namespace

TEST(XmlBinding, ChildrenComeInTheOrderOfFirstAccessInTheParentsNamespace) {
    XmlDocument document;
    XmlBoundNode root = GetDocBinding(document, QStringLiteral("dok"), kRoot, kNs);
    IPochodna tresc(root.Child("tresc"));
    tresc.WriteText("b", QStringLiteral("drugi"));
    tresc.WriteText("a", QStringLiteral("pierwszy"));
    IOkres okres(tresc.Child("okres"));
    okres.WriteText("do", QStringLiteral("2026-01-31"));
    EXPECT_EQ(tresc.ReadText("informacja"), QString());

    EXPECT_EQ(Tags(tresc.Node()), (QStringList{"b", "a", "okres", "informacja"}));
    // A second read gives the element the first one made.
    EXPECT_EQ(tresc.Child("okres"), okres);
    EXPECT_EQ(root.Child("tresc"), tresc);
    EXPECT_EQ(tresc.Node().FindChildren(QStringLiteral("okres")).size(), 1u);
    EXPECT_EQ(okres.ReadText("do"), QStringLiteral("2026-01-31"));

    for (const XmlNode& node : document.XPathNodes(QStringLiteral("//*")))
        EXPECT_EQ(node.NamespaceUri(), kNs) << node.LocalName().toStdString();
    const QByteArray text = document.ToUtf8();
    EXPECT_FALSE(text.contains("xmlns=\"\"")) << text.constData();
    EXPECT_EQ(text.count("xmlns="), 1) << text.constData();
}

TEST(XmlBinding, ValuesAreWrittenAsTheirKindsAndReadBack) {
    XmlDocument document;
    IPodstawa tresc(GetDocBinding(document, QStringLiteral("dok"), kRoot).Child("tresc"));
    const XmlNode node = tresc.Node();

    // Reading an absent attribute leaves it behind, empty.
    EXPECT_FALSE(node.HasAttribute(QStringLiteral("status")));
    EXPECT_EQ(tresc.ReadText("status"), QString());
    EXPECT_TRUE(node.HasAttribute(QStringLiteral("status")));

    tresc.WriteUnsigned("id", 0);
    EXPECT_EQ(node.Attribute(QStringLiteral("id")), QStringLiteral("0"));
    tresc.WriteUnsigned("liczba", 4294967295u);
    tresc.WriteSigned("roznica", -5);
    tresc.WriteBoolean("flaga", true);
    const auto text = [&](const char* tag) { return node.FindChild(QString::fromLatin1(tag)).Text(); };
    EXPECT_EQ(text("liczba"), QStringLiteral("4294967295"));
    EXPECT_EQ(text("roznica"), QStringLiteral("-5"));
    EXPECT_EQ(text("flaga"), QStringLiteral("true"));
    EXPECT_EQ(tresc.ReadSigned("roznica"), -5);
    EXPECT_TRUE(tresc.ReadBoolean("flaga"));
    tresc.WriteBoolean("flaga", false);
    EXPECT_EQ(text("flaga"), QStringLiteral("false"));
    // The typed properties of the handles read and write through the same rules.
    XmlBoundValue<bool>(tresc, "flaga").Set(true);
    EXPECT_EQ(text("flaga"), QStringLiteral("true"));
    XmlBoundValue<quint32> liczba(tresc, "liczba");
    liczba.Set(12);
    EXPECT_EQ(liczba.Get(), 12u);
    EXPECT_EQ(XmlBoundValue<qint32>(tresc, "roznica").Get(), -5);
    EXPECT_EQ(XmlBoundText(tresc, "status").Get(), QString());

    // An empty value is an element without children, whatever it held before.
    tresc.WriteText("a", QStringLiteral("x"));
    tresc.WriteText("a", QString());
    EXPECT_TRUE(node.FindChild(QStringLiteral("a")).Children().empty());
    EXPECT_TRUE(document.ToUtf8().contains("<a/>"));

    // An unsigned read takes the text as 64 bits and keeps the low 32.
    const struct {
        const char* stored;
        quint32 read;
    } unsigned_[] = {{"7", 7u},
                     {" 4294967295 ", 4294967295u},
                     {"4294967297", 1u},
                     {"-1", 4294967295u},
                     {"12345678901", 3755744309u}};
    for (const auto& c : unsigned_) {
        SCOPED_TRACE(c.stored);
        XmlNode(node).SetAttribute(QStringLiteral("id"), QString::fromLatin1(c.stored));
        EXPECT_EQ(tresc.ReadUnsigned("id"), c.read);
    }

    XmlNode(node.FindChild(QStringLiteral("flaga"))).SetText(QStringLiteral("tak"));
    EXPECT_EQ(StepError([&] { tresc.ReadBoolean("flaga"); }),
              QStringLiteral("'tak' nie jest poprawną wartością logiczną"));
    XmlNode(node).SetAttribute(QStringLiteral("id"), QStringLiteral("abc"));
    EXPECT_EQ(StepError([&] { tresc.ReadUnsigned("id"); }),
              QStringLiteral("'abc' nie jest poprawną liczbą całkowitą"));
}

TEST(XmlBinding, NamesOutsideTheTableAndWrongTypesAreRefused) {
    XmlDocument document;
    XmlBoundNode root = GetDocBinding(document, QStringLiteral("dok"), kRoot);
    IPochodna tresc(root.Child("tresc"));
    const struct {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"unknown value", [&] { tresc.ReadText("brak"); }},
        {"value of another kind", [&] { tresc.ReadText("liczba"); }},
        {"a list as a child", [&] { tresc.Child("pozycja"); }},
        {"a value as a list", [&] { tresc.List("a"); }},
        {"not a collection", [&] { tresc.Items(); }},
        {"derived from another type", [&] { IOkres{root.Child("tresc")}; }},
        {"a plain node", [&] { IPodstawa{root.AddChild(QStringLiteral("obcy"))}; }},
        {"a text list's item as an element", [&] { tresc.List("uwaga").Item(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(StepError(c.action).isEmpty());
    }
    // A derived type is one of its base too, with the base's items first.
    IPodstawa podstawa(tresc);
    podstawa.WriteText("a", QStringLiteral("x"));
    EXPECT_EQ(tresc.ReadText("a"), QStringLiteral("x"));
}

TEST(XmlBinding, ListsAddInsertAndIndexTheirItems) {
    XmlDocument document;
    XmlBoundNode tresc = GetDocBinding(document, QStringLiteral("dok"), kRoot, kNs).Child("tresc");
    tresc.WriteText("a", QStringLiteral("1"));
    XmlBoundList pozycje = tresc.List("pozycja");
    EXPECT_EQ(pozycje.Count(), 0);
    IOkres(pozycje.Add()).WriteText("od", QStringLiteral("pierwsza"));
    tresc.WriteText("b", QStringLiteral("2"));
    IOkres(pozycje.Add()).WriteText("od", QStringLiteral("druga"));
    // Insert counts every child element of the parent, whatever its tag.
    IOkres(pozycje.Insert(1)).WriteText("od", QStringLiteral("wstawiona"));
    EXPECT_EQ(Tags(tresc.Node()), (QStringList{"a", "pozycja", "pozycja", "b", "pozycja"}));
    ASSERT_EQ(pozycje.Count(), 3);
    EXPECT_EQ(IOkres(pozycje.Item(0)).ReadText("od"), QStringLiteral("wstawiona"));
    EXPECT_EQ(IOkres(pozycje.Item(2)).ReadText("od"), QStringLiteral("druga"));
    EXPECT_EQ(pozycje.Item(1), tresc.List("pozycja").Item(1));
    EXPECT_EQ(StepError([&] { pozycje.Item(3); }),
              QStringLiteral("Indeks listy \"pozycja\" poza zakresem (3)"));

    XmlBoundList uwagi = tresc.List("uwaga");
    uwagi.Add(QStringLiteral("ostatnia"));
    uwagi.Insert(0, QStringLiteral("na początku"));
    ASSERT_EQ(uwagi.Count(), 2);
    EXPECT_EQ(uwagi.ItemText(0), QStringLiteral("na początku"));
    EXPECT_EQ(Tags(tresc.Node()).first(), QStringLiteral("uwaga"));
    for (const XmlNode& node : document.XPathNodes(QStringLiteral("//*")))
        EXPECT_EQ(node.NamespaceUri(), kNs);

    XmlBoundList okresy = GetDocBinding(document, QStringLiteral("dok"), kRoot).Child("okresy").Items();
    IOkres(okresy.Add()).WriteText("do", QStringLiteral("koniec"));
    EXPECT_EQ(okresy.Count(), 1);
    EXPECT_EQ(document.XPathString(QStringLiteral("string(//*[local-name()='okresy']/*[1]/*[1])")),
              QStringLiteral("koniec"));
}

TEST(XmlBinding, TheGenericSideAddsFindsAndNamesAttributes) {
    XmlDocument document;
    XmlBoundNode root = GetDocBinding(document, QStringLiteral("dok"), kRoot, kNs);
    XmlNode(root.Node()).DeclareNamespace(QStringLiteral("xsi"), kXsi);
    XmlBoundNode tresc = root.Child("tresc");
    EXPECT_TRUE(tresc.FindChild(QStringLiteral("okres")).IsNull());
    EXPECT_TRUE(tresc.Node().ChildElements().empty());

    XmlBoundNode a = tresc.AddChild(QStringLiteral("a"));
    a.SetAttribute(QStringLiteral("xsi:nil"), QStringLiteral("true"));
    tresc.AddChild(QStringLiteral("b")).SetNodeText(QStringLiteral("12345678901"));
    // A registered tag gets its type whichever side makes it; any other is a plain node.
    XmlBoundNode okres = tresc.InsertChild(1, QStringLiteral("okres"));
    IOkres(okres).WriteText("od", QStringLiteral("x"));
    EXPECT_EQ(tresc.FindChild(QStringLiteral("okres")), okres);
    EXPECT_EQ(tresc.AddChild(QStringLiteral("obcy")).Type(), nullptr);
    EXPECT_EQ(Tags(tresc.Node()), (QStringList{"a", "okres", "b", "obcy"}));
    EXPECT_EQ(a.Node().Attribute(QStringLiteral("nil"), kXsi), QStringLiteral("true"));
    EXPECT_TRUE(document.ToUtf8().contains("<a xsi:nil=\"true\"/>"));
    EXPECT_EQ(StepError([&] { tresc.InsertChild(5, QStringLiteral("c")); }),
              QStringLiteral("Indeks elementu 5 poza zakresem 0..4"));
    EXPECT_EQ(StepError([&] { a.SetAttribute(QStringLiteral("brak:x"), QStringLiteral("1")); }),
              QStringLiteral("Nieznany prefiks przestrzeni nazw w nazwie \"brak:x\""));
}

TEST(XmlBinding, ALoadedDocumentBindsItsRootOnly) {
    XmlDocument loaded = XmlDocument::Parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dok xmlns=\"urn:test:wiazanie\">\r\n<tresc>\r\n"
        "<a>stare</a>\r\n</tresc>\r\n</dok>");
    XmlBoundNode tresc = GetDocBinding(loaded, QStringLiteral("dok"), kRoot, kNs).Child("tresc");
    EXPECT_EQ(tresc.ReadText("a"), QStringLiteral("stare"));
    tresc.WriteText("b", QStringLiteral("nowe"));
    EXPECT_EQ(Tags(tresc.Node()), (QStringList{"a", "b"}));
    EXPECT_EQ(loaded.XPathString(QStringLiteral("string(/t:dok/t:tresc/t:b)"), {{QStringLiteral("t"), kNs}}),
              QStringLiteral("nowe"));

    for (const QString& wrong :
         {QStringLiteral("<inny xmlns=\"urn:test:wiazanie\"/>"), QStringLiteral("<dok/>")}) {
        XmlDocument other = XmlDocument::Parse(wrong.toUtf8());
        EXPECT_TRUE(StepError([&] {
                        GetDocBinding(other, QStringLiteral("dok"), kRoot, kNs);
                    }).startsWith(QStringLiteral("Dokument XML nie jest dokumentem \"dok\"")))
            << wrong.toStdString();
    }
}

// Items that name their namespace by URI (a schema's): made there under a root in a default
// namespace, found there whatever prefixes a received text uses, never in another namespace.
namespace {

const char* const kTypy = "urn:test:typy";
constexpr XmlBoundItem kOidItems[] = {XmlValueItem("root", XmlValueKind::Text, kTypy),
                                      XmlAttributeItem("Id", XmlValueKind::Text, "urn:test:wsu")};
constinit const XmlBoundType kOid{&kUnit, "Oid", nullptr, kOidItems};
constexpr XmlBoundItem kKomunikatItems[] = {XmlSingleItem("numer", kOid, ""),
                                            XmlListItem("inny", kOid, kTypy), XmlTextListItem("uwaga", "")};
constinit const XmlBoundType kKomunikat{&kUnit, "Komunikat", nullptr, kKomunikatItems};

} // namespace

TEST(XmlBinding, ItemsOfANamedNamespaceLieThereWhateverThePrefixes) {
    XmlDocument d;
    XmlBoundNode root = GetDocBinding(d, QStringLiteral("Komunikat"), kKomunikat, kNs);
    XmlBoundNode numer = root.Child("numer");
    numer.WriteText("root", QStringLiteral("1.2.3"));
    numer.WriteText("Id", QStringLiteral("id-1"));
    root.List("inny").Add().WriteText("root", QStringLiteral("4.5"));
    root.List("uwaga").Add(QStringLiteral("u"));
    // The unqualified child undeclares the root's default namespace; the others' namespace is
    // declared once, on the root.
    EXPECT_TRUE(numer.Node().NamespaceUri().isEmpty());
    const QByteArray text = d.ToUtf8();
    EXPECT_EQ(text.count("xmlns:ns1=\"urn:test:typy\""), 1) << text.constData();
    const XmlDocument loaded = XmlDocument::Parse(text);
    const XmlNode uwaga = loaded.Root().ChildElements().back();
    EXPECT_TRUE(uwaga.NamespaceUri().isEmpty()) << text.constData();

    // A text of other prefixes reads the same; an element of the same name in another namespace is
    // not taken for the item.
    XmlDocument obcy = XmlDocument::Parse(
        "<k:Komunikat xmlns:k=\"urn:test:wiazanie\" xmlns:t=\"urn:test:typy\" xmlns:w=\"urn:test:wsu\">"
        "<k:numer><t:root>zly</t:root></k:numer><numer "
        "w:Id=\"id-2\"><root>zly</root><t:root>9.9</t:root></numer>"
        "<t:inny><t:root>7</t:root></t:inny><inny/></k:Komunikat>");
    const XmlBoundNode r = GetDocBinding(obcy, QStringLiteral("Komunikat"), kKomunikat, kNs);
    EXPECT_EQ(r.Child("numer").ReadText("root"), u"9.9");
    EXPECT_EQ(r.Child("numer").ReadText("Id"), u"id-2");
    EXPECT_EQ(r.List("inny").Count(), 1);
    EXPECT_EQ(r.List("inny").Item(0).ReadText("root"), u"7");
    EXPECT_FALSE(r.Has("uwaga"));
}
