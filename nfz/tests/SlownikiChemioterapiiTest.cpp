#include "nfz/bindings/Chemioterapia_xbind.h"
#include "nfz/bindings/SlownikChemii_xbind.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WzorcoweKomunikaty.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/ErrorText.h"
#include "testsupport/XmlRoundTrip.h"

#include <gtest/gtest.h>

namespace {

struct Grupa {
    QString status, kod, nazwa, jednostka;
    QStringList taryfy; // liczba-jedn of each tariff
};

struct Slownik {
    std::vector<std::pair<int, QString>> jednostki; // active ones
    std::vector<Grupa> grupy;
};

// What the stores' import reads of the dictionary: the kind typed, the units typed by index,
// the groups as text through the generic access and their tariffs by element name.
Slownik CzytajSlownik(const QByteArray& text) {
    XmlDocument document = XmlDocument::Parse(text);
    const SlownikChemii::TXMLKomunikatType root(
        GetDocBinding(document, SlownikChemii::TXMLKomunikatType::RootTag(),
                      SlownikChemii::TXMLKomunikatType::Description()));
    if (root.Get_Typ() != u"CZS" || root.Get_Kod_slow() != u"GRS") {
        throw EKvnError(QStringLiteral("Plik nie jest słownikiem grup substancji czynnych NFZ"));
    }
    if (root.Get_Rodz_dystr() != u"K") {
        throw EKvnError(QStringLiteral("Plik jest przyrostową wersją słownika: potrzebna jest pełna"));
    }
    Slownik slownik;
    const SlownikChemii::TXMLSlow_jedn_miarType jednostki = root.Get_Slow_jedn_miar();
    for (int i = 0; i < jednostki.Count(); ++i) {
        const SlownikChemii::TXMLJedn_miaryType jednostka = jednostki.Get_Jedn_miary(i);
        if (jednostka.Get_Status().compare(u"A", Qt::CaseInsensitive) == 0) {
            slownik.jednostki.emplace_back(jednostka.Get_Kod(), jednostka.Get_Nazwa());
        }
    }
    const SlownikChemii::TXMLPoz_slowTypeList grupy = root.Get_Poz_slow();
    for (int i = 0; i < grupy.Count(); ++i) {
        const XmlNode node = grupy.Get_Item(i).Node();
        Grupa grupa{node.Attribute(QStringLiteral("status")),
                    node.Attribute(QStringLiteral("kod")),
                    node.Attribute(QStringLiteral("nazwa")),
                    node.Attribute(QStringLiteral("jednostka")),
                    {}};
        for (const XmlNode& taryfa : node.FindChildren(QStringLiteral("taryfa"))) {
            grupa.taryfy << taryfa.Attribute(QStringLiteral("liczba-jedn"));
        }
        slownik.grupy.push_back(grupa);
    }
    return slownik;
}

const QStringList kAtrybutyPozycji = {
    QStringLiteral("status"),   QStringLiteral("kod"),         QStringLiteral("ean"),
    QStringLiteral("symbol"),   QStringLiteral("nazwa"),       QStringLiteral("grupa-substancji-kod"),
    QStringLiteral("postac"),   QStringLiteral("dawka"),       QStringLiteral("opak"),
    QStringLiteral("podm-odp"), QStringLiteral("ilosc-subst"), QStringLiteral("lb-sztuk")};

// What the import reads of the drug list: the kind typed, then every "pozycja" child of the
// root walked generically, its twelve attributes as text.
std::vector<QStringList> CzytajListe(const QByteArray& text) {
    XmlDocument document = XmlDocument::Parse(text);
    const Chemioterapia::TXMLKomunikatType root(
        GetDocBinding(document, Chemioterapia::TXMLKomunikatType::RootTag(),
                      Chemioterapia::TXMLKomunikatType::Description()));
    if (root.Get_Typ() != u"PRH") {
        throw EKvnError(QStringLiteral("Plik nie jest wykazem leków chemioterapii NFZ"));
    }
    std::vector<QStringList> pozycje;
    for (const XmlNode& child : root.Node().ChildElements()) {
        if (child.LocalName() != u"pozycja") {
            continue;
        }
        QStringList wartosci;
        for (const QString& name : kAtrybutyPozycji) {
            wartosci << child.Attribute(name);
        }
        pozycje.push_back(wartosci);
    }
    return pozycje;
}

} // namespace

TEST(SlownikiChemioterapii, EveryGoldenFileRoundTrips) {
    EXPECT_TRUE(XmlRoundTrip(Golden("slownik_chemii.xml"), SlownikChemii::TXMLKomunikatType::RootTag(),
                             SlownikChemii::TXMLKomunikatType::Description()));
    EXPECT_TRUE(XmlRoundTrip(Golden("chemioterapia.xml"), Chemioterapia::TXMLKomunikatType::RootTag(),
                             Chemioterapia::TXMLKomunikatType::Description()));
}

TEST(SlownikiChemioterapii, TheDictionaryReaderTakesUnitsGroupsAndTariffs) {
    const Slownik slownik = CzytajSlownik(Golden("slownik_chemii.xml"));
    ASSERT_EQ(slownik.jednostki.size(), 2u);
    EXPECT_EQ(slownik.jednostki[1], std::pair(2, QStringLiteral("j.m.")));
    ASSERT_EQ(slownik.grupy.size(), 2u);
    EXPECT_EQ(slownik.grupy[0].jednostka, u"1");
    EXPECT_EQ(slownik.grupy[0].taryfy, QStringList({QStringLiteral("1,0"), QStringLiteral("1.0")}));
    // A group without tariffs is a complete entry.
    EXPECT_TRUE(slownik.grupy[1].taryfy.isEmpty());
}

TEST(SlownikiChemioterapii, OnlyAFullGroupDictionaryIsTaken) {
    const QByteArray golden = Golden("slownik_chemii.xml");
    struct Case {
        const char* from;
        const char* to;
        const char* refusal;
    };
    const Case cases[] = {
        {"typ=\"CZS\"", "typ=\"PRH\"", "Plik nie jest słownikiem grup substancji czynnych NFZ"},
        {"kod_slow=\"GRS\"", "kod_slow=\"JDM\"", "Plik nie jest słownikiem grup substancji czynnych NFZ"},
        {"rodz_dystr=\"K\"", "rodz_dystr=\"P\"",
         "Plik jest przyrostową wersją słownika: potrzebna jest pełna"},
    };
    for (const Case& c : cases) {
        QByteArray text = golden;
        text.replace(c.from, c.to);
        try {
            CzytajSlownik(text);
            ADD_FAILURE() << c.to;
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.refusal));
        }
    }
}

TEST(SlownikiChemioterapii, ANonIntegerCodeRaisesOnlyAtTheTypedRead) {
    QByteArray text = Golden("slownik_chemii.xml");
    text.replace("kod=\"2\" nazwa=\"j.m.\"", "kod=\"2a\" nazwa=\"j.m.\"");
    EXPECT_THROW(CzytajSlownik(text), EXmlBindingError);
    // The groups' values are read as text: a non-integer there passes the reader.
    text = Golden("slownik_chemii.xml");
    text.replace("kod=\"102\" nazwa=\"Interferonum\" jednostka=\"2\"",
                 "kod=\"10x\" nazwa=\"Interferonum\" jednostka=\"?\"");
    EXPECT_EQ(CzytajSlownik(text).grupy[1].kod, u"10x");
}

TEST(SlownikiChemioterapii, AThirteenDigitEanKeepsEveryDigitAsText) {
    QByteArray text = Golden("chemioterapia.xml");
    text.replace("ean=\"590999012\"", "ean=\"5909990123456\"");
    const std::vector<QStringList> pozycje = CzytajListe(text);
    ASSERT_EQ(pozycje.size(), 2u);
    EXPECT_EQ(pozycje[0][2], u"5909990123456");
    EXPECT_EQ(pozycje[1][0], u"a");
    XmlDocument document = XmlDocument::Parse(text);
    const Chemioterapia::TXMLKomunikatType root(
        GetDocBinding(document, Chemioterapia::TXMLKomunikatType::RootTag(),
                      Chemioterapia::TXMLKomunikatType::Description()));
    EXPECT_THROW(root.Get_Pozycja().Get_Item(0).Get_Ean(), EXmlBindingError);
    EXPECT_EQ(root.Get_Pozycja().Get_Item(1).Get_Ean(), 590999013);
}

TEST(SlownikiChemioterapii, AListOfAnotherKindIsRefusedAndAMissingAttributeIsEmpty) {
    QByteArray text = Golden("chemioterapia.xml");
    text.replace(" podm-odp=\"MSD\"", "");
    EXPECT_TRUE(CzytajListe(text)[1][9].isEmpty());
    text.replace("typ=\"PRH\"", "typ=\"CZS\"");
    EXPECT_THROW(CzytajListe(text), EKvnError);
}

TEST(SlownikiChemioterapii, TechnicalVersionsAreNamedExactly) {
    XmlDocument slownik = XmlDocument::Parse(Golden("slownik_chemii.xml"));
    EXPECT_EQ(
        SlownikChemii::TXMLKomunikatType(GetDocBinding(slownik, SlownikChemii::TXMLKomunikatType::RootTag(),
                                                       SlownikChemii::TXMLKomunikatType::Description()))
            .Get_Wer_tech(),
        3);
    XmlDocument lista = XmlDocument::Parse(Golden("chemioterapia.xml"));
    const Chemioterapia::TXMLKomunikatType root(GetDocBinding(
        lista, Chemioterapia::TXMLKomunikatType::RootTag(), Chemioterapia::TXMLKomunikatType::Description()));
    EXPECT_EQ(root.Get_Wertech(), 5);
    EXPECT_EQ(root.Get_Slow_nadrz().Get_Wer_tech(), 3);
    EXPECT_FALSE(root.Node().HasAttribute(QStringLiteral("wer_tech")));
}

TEST(SlownikiChemioterapii, ADictionaryPastTheBoundsIsRefusedBeforeParsing) {
    QByteArray text = Golden("slownik_chemii.xml");
    QByteArray many;
    for (int i = 0; i < 1001; ++i) {
        many += " a" + QByteArray::number(i) + "=\"1\"";
    }
    text.replace("<poz_slow kod=\"102\"", "<poz_slow" + many + " kod=\"102\"");
    try {
        CzytajSlownik(text);
        ADD_FAILURE();
    } catch (const EKvnError& error) {
        EXPECT_TRUE(error.Message().startsWith(u"Niepoprawny dokument XML")) << error.Message().toStdString();
    }
}
