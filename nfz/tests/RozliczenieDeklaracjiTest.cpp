#include "nfz/bindings/rdz_xbind.h"
#include "nfz/tests/WzorcoweKomunikaty.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/XmlRoundTrip.h"

#include <gtest/gtest.h>

using namespace rdz;

namespace {

const QString kCentrum = QStringLiteral("urn:test:centrum");
const QString kNfz = QStringLiteral("urn:test:nfz");

struct Wiersz {
    QString produkt, swiadczenie;
    int ilosc;
    bool operator==(const Wiersz&) const = default;
};

struct Odczyt {
    QString umowa;
    int rok = 0, miesiac = 0;
    std::vector<Wiersz> wiersze;
};

// What the NFZ invoice dialog reads: the template as the root's second child, then positions,
// statistics and categories by index, every value through the generic attribute getter.
Odczyt Czytaj(XmlDocument& document) {
    const IXMLKomunikatRozlDeklaracji root = GetKomunikatRozlDeklaracji(document, kCentrum);
    const XmlNode szablon = root.Node().ChildElements().at(1);
    Odczyt odczyt;
    odczyt.umowa = szablon.Attribute(QStringLiteral("umowa"));
    odczyt.rok = szablon.Attribute(QStringLiteral("rok")).toInt();
    odczyt.miesiac = szablon.Attribute(QStringLiteral("miesiac")).toInt();
    const std::vector<XmlNode> pozycje = szablon.ChildElements();
    for (std::size_t p = 0; p < pozycje.size(); ++p) {
        const std::vector<XmlNode> statystyki = pozycje[p].ChildElements();
        for (std::size_t s = 0; s < statystyki.size(); ++s) {
            const std::vector<XmlNode> kategorie = statystyki[s].ChildElements();
            for (std::size_t k = 0; k < kategorie.size(); ++k) {
                odczyt.wiersze.push_back({pozycje[p].Attribute(QStringLiteral("prod-kontr")),
                                          pozycje[p].Attribute(QStringLiteral("prod-jedn")),
                                          kategorie[k].Attribute(QStringLiteral("lb-dekl")).toInt()});
            }
        }
    }
    return odczyt;
}

} // namespace

TEST(RozliczenieDeklaracji, TheGoldenFileRoundTrips) {
    // The positions lie in the default namespace below a template in the NFZ one: the message's
    // shape, which the validator names for each position.
    QStringList positions;
    for (int i = 1; i <= 2; ++i) {
        positions << QStringLiteral(
                         "/komunikat/nfz:szablon-rach-dekl-poz[1]/pozyc-rach-poz[%1]: element leży w "
                         "przestrzeni nazw \"%2\", a powinien w \"%3\"")
                         .arg(i)
                         .arg(kCentrum, kNfz);
    }
    EXPECT_TRUE(XmlRoundTrip(Golden("rdz.xml"), TXMLKomunikatRozlDeklaracji::RootTag(),
                             TXMLKomunikatRozlDeklaracji::Description(), positions));
}

TEST(RozliczenieDeklaracji, TheReaderWalksAPrettyPrintedMessageByPosition) {
    XmlDocument document = XmlDocument::Parse(Golden("rdz.xml"));
    const Odczyt odczyt = Czytaj(document);
    EXPECT_EQ(odczyt.umowa, u"07-24-00123-01-01");
    EXPECT_EQ(odczyt.rok, 2024);
    EXPECT_EQ(odczyt.miesiac, 1);
    const QString p1 = QStringLiteral("01.0010.094.01"), s1 = QStringLiteral("5.01.00.0000001");
    // Two statistics of two categories each: four rows for the first position.
    const std::vector<Wiersz> expected = {
        {p1, s1, 10},
        {p1, s1, 40},
        {p1, s1, 35},
        {p1, s1, 25},
        {QStringLiteral("01.0010.094.02"), QStringLiteral("5.01.00.0000002"), 5}};
    EXPECT_EQ(odczyt.wiersze, expected);
}

TEST(RozliczenieDeklaracji, OnlyKomunikatInThePayerExchangeNamespaceBinds) {
    struct Case {
        const char* text;
        bool binds;
    };
    const Case cases[] = {
        {"<komunikat xmlns=\"urn:test:centrum\"/>", true}, {"<komunikat xmlns=\"URN:TEST:Centrum\"/>", true},
        {"<komunikat xmlns=\"urn:test:nfz\"/>", false},    {"<komunikat/>", false},
        {"<rachunek xmlns=\"urn:test:centrum\"/>", false},
    };
    for (const Case& c : cases) {
        XmlDocument document = XmlDocument::Parse(QByteArray(c.text));
        if (c.binds) {
            EXPECT_NO_THROW(GetKomunikatRozlDeklaracji(document, kCentrum)) << c.text;
        } else {
            EXPECT_THROW(GetKomunikatRozlDeklaracji(document, kCentrum), EKvnError) << c.text;
        }
    }
    // An empty document gets an empty komunikat in that namespace.
    XmlDocument empty;
    const TXMLKomunikatRozlDeklaracji root = GetKomunikatRozlDeklaracji(empty, kCentrum);
    EXPECT_EQ(root.Node().LocalName(), u"komunikat");
    EXPECT_EQ(root.Node().NamespaceUri(), kCentrum);
    EXPECT_TRUE(root.Node().ChildElements().empty());
}

TEST(RozliczenieDeklaracji, TheTypedTemplateHoldsNoPositionsOfALoadedMessage) {
    XmlDocument document = XmlDocument::Parse(Golden("rdz.xml"));
    TXMLKomunikatRozlDeklaracji root = GetKomunikatRozlDeklaracji(document, kCentrum);
    // The template lies in the NFZ namespace, its positions in the root's default one: the typed
    // template is the real one, but its collection, looking in the template's namespace, is empty.
    const TXMLSzablonrachdeklpoz szablon = root.Get_Szablonrachdeklpoz();
    const std::vector<XmlNode> children = root.Node().ChildElements();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(szablon.Node() == children[1]);
    EXPECT_EQ(children[1].NamespaceUri(), kNfz);
    EXPECT_EQ(szablon.Count(), 0);
    // The reader's walk by position finds every row.
    EXPECT_EQ(Czytaj(document).wiersze.size(), 5u);
}

TEST(RozliczenieDeklaracji, AnEmptyNumberRaisesAtTheTypedRead) {
    // The prefix bound to the root's own namespace, so that the typed accessors reach every level.
    XmlDocument document = XmlDocument::Parse(
        "<komunikat xmlns=\"urn:test:centrum\" xmlns:nfz=\"urn:test:centrum\" "
        "nr-gen=\"\"><nfz:szablon-rach-dekl-poz><pozyc-rach-poz wyroznik=\"\" "
        "lb-dekl=\"\"><stat-rach-poz><stat-rach-poz-kateg lb-dekl=\"\"/></stat-rach-poz></pozyc-rach-poz>"
        "</nfz:szablon-rach-dekl-poz></komunikat>");
    const TXMLKomunikatRozlDeklaracji root = GetKomunikatRozlDeklaracji(document, kCentrum);
    EXPECT_THROW(root.Get_Nrgen(), EXmlBindingError);
    const TXMLPozycrachpoz pozycja = root.Get_Szablonrachdeklpoz().Get_Pozycrachpoz(0);
    EXPECT_THROW(pozycja.Get_Wyroznik(), EXmlBindingError);
    EXPECT_THROW(pozycja.Get_Lbdekl(), EXmlBindingError);
    EXPECT_THROW(pozycja.Get_Statrachpoz(0).Get_Statrachpozkateg(0).Get_Lbdekl(), EXmlBindingError);
}
