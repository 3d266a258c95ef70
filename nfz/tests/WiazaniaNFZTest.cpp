#include "framework/program/KvnProgram.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WiazaniaNFZTestBed.h"
#include "nfz/tests/bindings/fzz_1_06_literowka_xbind.h"
#include "nfz/tests/bindings/fzz_1_06_opis_liczba_xbind.h"
#include "nfz/tests/bindings/fzz_1_06_status_tekst_xbind.h"
#include "nfz/tests/bindings/wiazanie_rdzenia_xbind.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/SourceTree.h"
#include "testsupport/XmlRoundTrip.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

// The NFZ message bindings no writer of the programs uses: the rules of the binding core on their
// shapes, the register's constructors, and the round trip of every binding over its golden file.
namespace {

using RdzenTestowy::TXMLKomunikatRdzenia;

using WiazaniaNFZ::kCentrum;
using WiazaniaNFZ::kNfz;

class WiazaniaNFZTest : public WiazaniaNFZ::TestBed {
protected:
    TXMLKomunikatRdzenia Nowy(bool namespaces = true) {
        return TdmKomunikacjaNFZ::NewMessage<TXMLKomunikatRdzenia>(document, namespaces);
    }
};

// The error of a call, or an empty one when it raises none (or another kind).
EXmlBindingError BladWiazania(const std::function<void()>& call) {
    try {
        call();
    } catch (const EXmlBindingError& error) {
        return error;
    }
    return EXmlBindingError(QString(), QString(), QString(), QStringLiteral("(bez błędu)"));
}

TEST_F(WiazaniaNFZTest, ANumericReadOfAnAbsentOrEmptyAttributeRaisesAndLeavesItEmpty) {
    struct Case {
        const char* atrybut;
        bool pusty; // there empty rather than absent
        const char* platforma;
    };
    const Case cases[] = {
        {"roznica", false, "Could not convert variant of type (Null) into type (Integer)"},
        {"roznica", true, "Could not convert variant of type (Null) into type (Integer)"},
        {"wersja", false, "Could not convert variant of type (Null) into type (Int64)"},
        {"wersja", true, "Could not convert variant of type (Null) into type (Int64)"},
    };
    for (const Case& c : cases) {
        TXMLKomunikatRdzenia root = Nowy();
        const QString nazwa = QString::fromLatin1(c.atrybut);
        if (c.pusty)
            XmlNode(root.Node()).SetAttribute(nazwa, QString());
        const EXmlBindingError error = BladWiazania([&] {
            if (nazwa == u"roznica")
                root.Get_Roznica();
            else
                root.Get_Wersja();
        });
        EXPECT_EQ(error.Platform(), QString::fromLatin1(c.platforma)) << c.atrybut << c.pusty;
        EXPECT_EQ(error.Item(), nazwa);
        EXPECT_TRUE(
            error.Message().startsWith(QStringLiteral("Błąd w dokumencie XML: element \"komunikat\"")))
            << error.Message().toStdString();
        EXPECT_TRUE(root.Node().HasAttribute(nazwa)) << c.atrybut;
        EXPECT_TRUE(Zapis().contains(nazwa + QStringLiteral("=\"\""))) << Zapis().toStdString();
    }
}

TEST_F(WiazaniaNFZTest, ANumberOutsideItsKindRaisesAndKeepsItsText) {
    struct Case {
        const char* atrybut;
        const char* tekst;
        const char* platforma;
    };
    const Case cases[] = {
        {"roznica", "2147483648",
         "Overflow while converting variant of type (UnicodeString) into type (Integer)"},
        {"wersja", "4294967296",
         "Overflow while converting variant of type (UnicodeString) into type (Int64)"},
        {"wersja", "-1", "Overflow while converting variant of type (UnicodeString) into type (Int64)"},
        {"roznica", " 12", "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {"wersja", " 12", "Could not convert variant of type (UnicodeString) into type (Int64)"},
        {"roznica", "true", "Could not convert variant of type (UnicodeString) into type (Integer)"},
    };
    TXMLKomunikatRdzenia root = Nowy();
    for (const Case& c : cases) {
        const QString nazwa = QString::fromLatin1(c.atrybut);
        XmlNode(root.Node()).SetAttribute(nazwa, QString::fromLatin1(c.tekst));
        const EXmlBindingError error = BladWiazania([&] {
            if (nazwa == u"roznica")
                root.Get_Roznica();
            else
                root.Get_Wersja();
        });
        EXPECT_EQ(error.Platform(), QString::fromLatin1(c.platforma)) << c.atrybut << " " << c.tekst;
        EXPECT_EQ(error.Text(), QString::fromLatin1(c.tekst));
        EXPECT_EQ(root.Node().Attribute(nazwa), QString::fromLatin1(c.tekst));
    }
    // The edges of both ranges read as written.
    root.Set_Roznica(-2147483647 - 1);
    root.Set_Wersja(4294967295u);
    EXPECT_EQ(root.Get_Roznica(), -2147483647 - 1);
    EXPECT_EQ(root.Get_Wersja(), 4294967295u);
    EXPECT_EQ(root.Node().Attribute(QStringLiteral("wersja")), u"4294967295");
}

TEST_F(WiazaniaNFZTest, AnUnprefixedChildOfAPrefixedParentTakesItsPrefixAndIsFoundAgain) {
    TXMLKomunikatRdzenia root = Nowy();
    RdzenTestowy::TXMLDializa dializa = root.Get_Dializa();
    const RdzenTestowy::TXMLLek lek = dializa.Get_Lek();
    EXPECT_EQ(lek.Node().QualifiedName(), u"nfz:lek");
    EXPECT_EQ(lek.Node().NamespaceUri(), kNfz);
    EXPECT_EQ(dializa.Get_Lek(), lek);
    EXPECT_EQ(dializa.Node().ChildElements().size(), 1u);
    // A parsed message finds it by its local name, the prefix written or not.
    XmlDocument parsed = XmlDocument::Parse(document.ToUtf8());
    const XmlBoundNode child = TXMLKomunikatRdzenia(GetDocBinding(parsed, QStringLiteral("komunikat"),
                                                                  TXMLKomunikatRdzenia::Description()))
                                   .Get_Dializa()
                                   .Get_Lek();
    EXPECT_EQ(child.Node().QualifiedName(), u"nfz:lek");
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("lek")).Parent().ChildElements().size(), 1u);
    EXPECT_TRUE(Zapis().contains(QStringLiteral("<nfz:dializa><nfz:lek/></nfz:dializa>")))
        << Zapis().toStdString();
}

TEST_F(WiazaniaNFZTest, APrefixedItemOfAHostInNoNamespaceKeepsItsPrefixForItsChildren) {
    TXMLKomunikatRdzenia root = Nowy(false);
    RdzenTestowy::TXMLAnkietaList ankiety = root.Get_Ankieta();
    RdzenTestowy::TXMLAnkieta ankieta = ankiety.Add();
    ankieta.Set_Nr(2147483648u);
    EXPECT_EQ(ankiety.Count(), 1);
    EXPECT_EQ(ankiety.Get_Item(0), ankieta);
    RdzenTestowy::TXMLPytania pytania = ankieta.Get_Pytania();
    EXPECT_EQ(ankieta.Get_Pytania(), pytania);
    pytania.Add().Set_Tresc(QStringLiteral("pierwsze"));
    pytania.Add().Set_Tresc(QStringLiteral("drugie"));
    EXPECT_EQ(pytania.Count(), 2);
    EXPECT_EQ(pytania.Get_Pytanie(1).Get_Tresc(), u"drugie");
    EXPECT_EQ(root.Get_Ankieta().Get_Item(0).Get_Nr(), 2147483648u);
    EXPECT_EQ(Zapis(),
              QStringLiteral("<komunikat><nfz:ankieta nr=\"2147483648\"><nfz:pytania><pytanie "
                             "tresc=\"pierwsze\"/><pytanie tresc=\"drugie\"/></nfz:pytania></nfz:ankieta>"
                             "</komunikat>\n"));
}

TEST_F(WiazaniaNFZTest, APrefixedChildOfAMessageWithoutNamespacesLiesInNone) {
    TXMLKomunikatRdzenia root = Nowy(false);
    RdzenTestowy::TXMLDializa dializa = root.Get_Dializa();
    const RdzenTestowy::TXMLLek lek = dializa.Get_Lek();
    EXPECT_EQ(root.Get_Dializa(), dializa);
    EXPECT_EQ(dializa.Get_Lek(), lek);
    EXPECT_EQ(lek.Node().NamespaceUri(), QString());
    EXPECT_EQ(Zapis(), u"<komunikat><nfz:dializa><nfz:lek/></nfz:dializa></komunikat>\n");
}

TEST_F(WiazaniaNFZTest, ANewItemIsNamedByItsTagAndDeclaresANamespaceNotInScope) {
    TXMLKomunikatRdzenia root = Nowy();
    // The unprefixed items of a prefixed collection lie in its namespace, the default one in scope
    // being another: the item declares it.
    RdzenTestowy::TXMLDoddok doddok = root.Get_Doddok();
    doddok.Add().Set_Id(QStringLiteral("a"));
    doddok.Add().Set_Id(QStringLiteral("b"));
    // Prefixed items of a host in the default namespace lie where their prefix is declared.
    root.Get_Ankieta().Add().Get_Pytania().Add();
    EXPECT_EQ(doddok.Count(), 2);
    EXPECT_EQ(doddok.Get_Dokument(1).Get_Id(), u"b");
    const QString tekst = Zapis();
    EXPECT_TRUE(tekst.contains(QStringLiteral("<nfz:dod-dok><dokument xmlns=\"%1\" id=\"a\"/><dokument "
                                              "xmlns=\"%1\" id=\"b\"/></nfz:dod-dok>")
                                   .arg(kNfz)))
        << tekst.toStdString();
    EXPECT_TRUE(
        tekst.contains(QStringLiteral("<nfz:ankieta><nfz:pytania><pytanie xmlns=\"%1\"/></nfz:pytania>"
                                      "</nfz:ankieta>")
                           .arg(kNfz)))
        << tekst.toStdString();
    // As parsed again, each lies where it was made, and the binding finds the same items.
    XmlDocument parsed = XmlDocument::Parse(document.ToUtf8());
    const XmlNode dokument = parsed.Root().FindDescendant(QStringLiteral("dokument"));
    EXPECT_EQ(dokument.NamespaceUri(), kNfz);
    EXPECT_EQ(parsed.Root().FindDescendant(QStringLiteral("ankieta")).NamespaceUri(), kNfz);
    TXMLKomunikatRdzenia again(
        GetDocBinding(parsed, QStringLiteral("komunikat"), TXMLKomunikatRdzenia::Description()));
    EXPECT_EQ(again.Get_Doddok().Count(), 2);
    EXPECT_EQ(again.Get_Ankieta().Get_Item(0).Get_Pytania().Count(), 1);
    EXPECT_EQ(QString::fromUtf8(parsed.ToUtf8()), QString::fromUtf8(document.ToUtf8()));
}

TEST_F(WiazaniaNFZTest, InsertCountsEveryChildAndRefusesAnIndexBeyondThem) {
    TXMLKomunikatRdzenia root = Nowy();
    root.Get_Dializa();
    RdzenTestowy::TXMLPozycjaList pozycje = root.Get_Pozycja();
    pozycje.Add().Set_Nr(1);
    root.Get_Doddok();
    // Children: nfz:dializa, pozycja 1, nfz:dod-dok.
    pozycje.Insert(0).Set_Nr(0u);
    EXPECT_EQ(root.Node().FirstChildElement().QualifiedName(), u"pozycja");
    EXPECT_EQ(pozycje.Get_Item(0).Get_Nr(), 0u);
    pozycje.Insert(-1).Set_Nr(9);
    EXPECT_EQ(root.Node().ChildElements().back().Attribute(QStringLiteral("nr")), u"9");
    pozycje.Insert(2).Set_Nr(5); // before pozycja 1
    const auto numery = [&] {
        QStringList nr;
        for (int i = 0; i < pozycje.Count(); ++i)
            nr << QString::number(pozycje.Get_Item(i).Get_Nr());
        return nr.join(u',');
    };
    EXPECT_EQ(numery(), u"0,5,1,9");
    const QString przed = Zapis();
    const int dzieci = static_cast<int>(root.Node().ChildElements().size());
    for (int index : {dzieci + 1, -2, 1000}) {
        try {
            pozycje.Insert(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const EKvnError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("pozycji %1").arg(index)))
                << error.Message().toStdString();
        }
    }
    EXPECT_EQ(Zapis(), przed);
    EXPECT_EQ(numery(), u"0,5,1,9");
    // Insert at the number of children appends, as -1 does.
    pozycje.Insert(dzieci).Set_Nr(10);
    EXPECT_EQ(numery(), u"0,5,1,9,10");
}

TEST_F(WiazaniaNFZTest, AnItemReadAtCountRaisesNamingTheIndex) {
    TXMLKomunikatRdzenia root = Nowy();
    RdzenTestowy::TXMLPozycjaList pozycje = root.Get_Pozycja();
    pozycje.Add();
    RdzenTestowy::TXMLDoddok doddok = root.Get_Doddok();
    const QString przed = Zapis();
    for (int index : {1, -1}) {
        try {
            pozycje.Get_Item(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const EKvnError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("(%1)").arg(index)))
                << error.Message().toStdString();
        }
    }
    EXPECT_THROW(doddok.Get_Dokument(0), EKvnError);
    EXPECT_EQ(Zapis(), przed);
}

TEST_F(WiazaniaNFZTest, BothVersionAttributesReadTheirOwn) {
    TXMLKomunikatRdzenia root = Nowy();
    root.Set_Wersja_nfz(QStringLiteral("t:2.0"));
    root.Set_Wersja(7);
    EXPECT_EQ(root.Get_Wersja(), 7u);
    EXPECT_EQ(root.Get_Wersja_nfz(), u"t:2.0");
    // A message with nfz:wersja alone: wersja is added beside it, which keeps its value.
    XmlDocument parsed =
        XmlDocument::Parse(QStringLiteral("<komunikat xmlns=\"%1\" xmlns:nfz=\"%2\" nfz:wersja=\"3\"/>")
                               .arg(kCentrum, kNfz)
                               .toUtf8());
    TXMLKomunikatRdzenia alone(
        GetDocBinding(parsed, QStringLiteral("komunikat"), TXMLKomunikatRdzenia::Description()));
    EXPECT_THROW(alone.Get_Wersja(), EXmlBindingError);
    alone.Set_Wersja(5);
    EXPECT_EQ(alone.Get_Wersja(), 5u);
    EXPECT_EQ(alone.Get_Wersja_nfz(), u"3");
    QStringList atrybuty;
    for (const XmlAttribute& a : alone.Node().Attributes())
        atrybuty << a.QualifiedName + u'=' + a.Value;
    EXPECT_EQ(atrybuty.join(u' '), u"nfz:wersja=3 wersja=5");
}

TEST_F(WiazaniaNFZTest, ASecondConstructionLeavesOnlyTheNewMessage) {
    fzz_1_06::IXMLKomPotwFaktur first = TdmKomunikacjaNFZ::NewXMLPotwFaktury(document);
    first.Set_Typ(QStringLiteral("t:pierwszy"));
    fzz_1_06::TXMLFaktura faktura = first.Add();
    fzz_1_06::IXMLKomPotwFaktur second = TdmKomunikacjaNFZ::NewXMLPotwFaktury(document);
    EXPECT_EQ(second.Count(), 0);
    EXPECT_FALSE(Zapis().contains(QStringLiteral("pierwszy")));
    EXPECT_THROW(first.Get_Typ(), EXmlBindingError);
    EXPECT_THROW(faktura.Set_Opis(QStringLiteral("x")), EXmlBindingError);
    EXPECT_THROW(first.Count(), EXmlBindingError);
    second.Set_Typ(QStringLiteral("t:drugi"));
    EXPECT_EQ(second.Get_Typ(), u"t:drugi");
}

TEST_F(WiazaniaNFZTest, TheDrugInvoiceConfirmationHoldsInvoicesAndTheirPositions) {
    fzz_1_06::IXMLKomPotwFaktur root = TdmKomunikacjaNFZ::NewXMLPotwFaktury(document);
    EXPECT_EQ(root.Count(), 0);
    fzz_1_06::IXMLFaktura faktura = root.Add();
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Get_Faktura(0), faktura);
    EXPECT_EQ(faktura.Node().Parent(), root.Node());
    EXPECT_THROW(root.Get_Faktura(1), EKvnError);
    EXPECT_EQ(BladWiazania([&] { faktura.Get_Wersja(); }).Platform(),
              u"Could not convert variant of type (Null) into type (Int64)");
    EXPECT_EQ(BladWiazania([&] { faktura.Get_Status(); }).Platform(),
              u"Could not convert variant of type (Null) into type (Int64)");
    EXPECT_EQ(faktura.Get_Opis(), QString());
    EXPECT_EQ(faktura.Node().Attribute(QStringLiteral("wersja")), QString());
    EXPECT_TRUE(faktura.Node().HasAttribute(QStringLiteral("status")));
    fzz_1_06::IXMLPozfaktury pozycja = faktura.Add();
    pozycja.Set_Nrpoz(4294967295u);
    root.Set_Nrgen(QStringLiteral("t:0017"));
    EXPECT_EQ(faktura.Count(), 1);
    EXPECT_EQ(faktura.Get_Pozfaktury(0).Get_Nrpoz(), 4294967295u);
    EXPECT_EQ(
        Zapis(),
        QStringLiteral("<komunikat xmlns=\"%1\" xmlns:nfz=\"%2\" nr-gen=\"t:0017\"><faktura wersja=\"\" "
                       "status=\"\" opis=\"\"><poz-faktury nr-poz=\"4294967295\"/></faktura></komunikat>\n")
            .arg(kCentrum, kNfz));
}

// The register's constructors of these bindings: a message of nothing but its root, with the
// namespaces declared where the message has them.
TEST_F(WiazaniaNFZTest, EachConstructorBindsTheRootAndDeclaresItsNamespaces) {
    struct Case {
        const char* konstruktor;
        std::function<XmlBoundNode(XmlDocument&)> nowy;
        const XmlBoundType& korzen;
        bool deklaracje;
    };
    const Case cases[] = {
        {"NewXMLPotwFaktury",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwFaktury(d); },
         fzz_1_06::TXMLKomPotwFaktur::Description(), true},
        {"NewXMLSwiad_8_7_0",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(d); },
         swx_8_7_0::TXMLKomunikatSwiad_8_7_0::Description(), true},
        {"NewXMLPotwSwiad_8_7_0",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwSwiad_8_7_0(d); },
         swz_8_7_0::TXMLKomunikatPotwSwiadcz_8_7_0::Description(), true},
        {"NewXMLSwiad", [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLSwiad(d); },
         swx_7_5_0::TXMLKomunikatSwiad7::Description(), true},
        {"NewXMLPotwSwiad",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwSwiad(d); },
         swz_6_4_0::TXMLKomunikatPotwSwiadcz::Description(), true},
        {"NewXMLZbiorcze",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLZbiorcze(d); },
         pzx::TXMLKomunikatPoradyZb::Description(), true},
        {"NewXMLDeklaracji",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLDeklaracji(d); },
         dkx_5_1_6::TXMLKomunikatDeklaracji::Description(), true},
        {"NewXMLPotwDeklaracji",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwDeklaracji(d); },
         dkz_5_1_5::TXMLKomunikatPotwDeklaracji::Description(), true},
        {"NewXMLWeryfDeklaracji",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLWeryfDeklaracji(d); },
         wdx_5_1_5::TXMLKomunikatWeryfikacjiDekl::Description(), true},
        {"NewXMLRozlDeklaracji",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozlDeklaracji(d); },
         rdz_5_1_5::TXMLKomunikatRozliczDekl::Description(), true},
        {"NewXMLRozliczenie",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozliczenie(d); },
         rumx_2_1::TXMLKomunikatRozliczenia::Description(), true},
        {"NewXMLRozliczenie_2_4",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozliczenie_2_4(d); },
         rumx_2_4::TXMLKomunikatRozliczen_2_4::Description(), true},
        {"NewXMLRozliczenie_2_5",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozliczenie_2_5(d); },
         rumx_2_5::TXMLKomunikatRozliczen_2_5::Description(), true},
        {"NewXMLKolejki7",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLKolejki7(d); },
         lox_7_2_0::TXMLKomunikatKolejki_7_2_0::Description(), true},
        {"NewXMLKolejki7_3",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLKolejki7_3(d); },
         lox_7_3_0::TXMLKomunikatKolejki_7_3::Description(), true},
        {"NewXMLKolejkiDILO",
         [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLKolejkiDILO(d); },
         kwx_1_08::TXMLKomunikatKolejkiDILO::Description(), false},
    };
    for (const Case& c : cases) {
        XmlDocument d;
        const XmlBoundNode root = c.nowy(d);
        EXPECT_EQ(root.Type(), &c.korzen) << c.konstruktor;
        const QString deklaracje =
            c.deklaracje ? QStringLiteral(" xmlns=\"%1\" xmlns:nfz=\"%2\"").arg(kCentrum, kNfz) : QString();
        EXPECT_EQ(
            QString::fromUtf8(d.ToUtf8()),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat%1/>\n").arg(deklaracje))
            << c.konstruktor;
    }
}

QByteArray Wzorzec(const QString& wiazanie) {
    QFile file(KvnSourceTree::Path(QStringLiteral("nfz/bindings/tests/data/%1.xml").arg(wiazanie)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << wiazanie.toStdString();
    return file.readAll();
}

struct Wiazanie {
    const char* nazwa;
    const XmlBoundType& korzen;
    XmlBindingConstructor konstruktor;
};

const Wiazanie kWiazania[] = {
    {"fzz_1_06", fzz_1_06::TXMLKomPotwFaktur::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwFaktury(d); }},
    {"swx_8_7_0", swx_8_7_0::TXMLKomunikatSwiad_8_7_0::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(d); }},
    {"swz_8_7_0", swz_8_7_0::TXMLKomunikatPotwSwiadcz_8_7_0::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwSwiad_8_7_0(d); }},
    {"swx_7_5_0", swx_7_5_0::TXMLKomunikatSwiad7::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLSwiad(d); }},
    {"swz_6_4_0", swz_6_4_0::TXMLKomunikatPotwSwiadcz::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwSwiad(d); }},
    {"pzx", pzx::TXMLKomunikatPoradyZb::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLZbiorcze(d); }},
    {"dkx_5_1_6", dkx_5_1_6::TXMLKomunikatDeklaracji::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLDeklaracji(d); }},
    {"dkz_5_1_5", dkz_5_1_5::TXMLKomunikatPotwDeklaracji::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLPotwDeklaracji(d); }},
    {"wdx_5_1_5", wdx_5_1_5::TXMLKomunikatWeryfikacjiDekl::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLWeryfDeklaracji(d); }},
    {"rdz_5_1_5", rdz_5_1_5::TXMLKomunikatRozliczDekl::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozlDeklaracji(d); }},
    {"rumx_2_1", rumx_2_1::TXMLKomunikatRozliczenia::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozliczenie(d); }},
    {"rumx_2_4", rumx_2_4::TXMLKomunikatRozliczen_2_4::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozliczenie_2_4(d); }},
    {"rumx_2_5", rumx_2_5::TXMLKomunikatRozliczen_2_5::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLRozliczenie_2_5(d); }},
    {"lox_7_2_0", lox_7_2_0::TXMLKomunikatKolejki_7_2_0::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLKolejki7(d); }},
    {"lox_7_3_0", lox_7_3_0::TXMLKomunikatKolejki_7_3::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLKolejki7_3(d); }},
    {"kwx_1_08", kwx_1_08::TXMLKomunikatKolejkiDILO::Description(),
     [](XmlDocument& d) -> XmlBoundNode { return TdmKomunikacjaNFZ::NewXMLKolejkiDILO(d); }},
};

class ZlotyPlikTest : public WiazaniaNFZTest, public ::testing::WithParamInterface<Wiazanie> {};

TEST_P(ZlotyPlikTest, TheGoldenMessageIsCopiedThroughTheTablesAndReadBack) {
    const Wiazanie& w = GetParam();
    EXPECT_TRUE(XmlGoldenRoundTrip(Wzorzec(QString::fromLatin1(w.nazwa)), QStringLiteral("komunikat"),
                                   w.korzen, w.konstruktor));
}

INSTANTIATE_TEST_SUITE_P(Wiazania, ZlotyPlikTest, ::testing::ValuesIn(kWiazania),
                         [](const ::testing::TestParamInfo<Wiazanie>& info) {
                             return std::string(info.param.nazwa);
                         });

TEST_F(WiazaniaNFZTest, AWrongDescriptionOrConstructorFailsTheGoldenRoundTrip) {
    struct Case {
        const char* opis;
        const XmlBoundType& korzen;
        XmlBindingConstructor konstruktor;
        const char* blad;
    };
    const Case cases[] = {
        {"opis unsigned", Fzz106OpisLiczba::TXMLKomPotwFaktur::Description(),
         [](XmlDocument& d) -> XmlBoundNode {
             return TdmKomunikacjaNFZ::NewMessage<Fzz106OpisLiczba::TXMLKomPotwFaktur>(d, true);
         },
         "/komunikat/faktura[1]/poz-faktury[1]/@opis: wartość"},
        {"nr-poz misspelt", Fzz106Literowka::TXMLKomPotwFaktur::Description(),
         [](XmlDocument& d) -> XmlBoundNode {
             return TdmKomunikacjaNFZ::NewMessage<Fzz106Literowka::TXMLKomPotwFaktur>(d, true);
         },
         "/komunikat/faktura[1]/poz-faktury[1]: atrybut \"nr-poz\" nie jest zadeklarowany"},
        // Every number is a text too: only the copy's shape check sees this one.
        {"status text", Fzz106StatusTekst::TXMLKomPotwFaktur::Description(),
         [](XmlDocument& d) -> XmlBoundNode {
             return TdmKomunikacjaNFZ::NewMessage<Fzz106StatusTekst::TXMLKomPotwFaktur>(d, true);
         },
         "/komunikat/@status: \"4294967295\" is not of its kind (a text begins \"t:\")"},
        // The right tables behind a constructor that declares no namespace: the copy is refused.
        {"no declarations", fzz_1_06::TXMLKomPotwFaktur::Description(),
         [](XmlDocument& d) -> XmlBoundNode {
             return TdmKomunikacjaNFZ::NewMessage<fzz_1_06::TXMLKomPotwFaktur>(d, false);
         },
         "written:\n<komunikat czas-gen="},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult result = XmlGoldenRoundTrip(
            Wzorzec(QStringLiteral("fzz_1_06")), QStringLiteral("komunikat"), c.korzen, c.konstruktor);
        EXPECT_FALSE(result) << c.opis;
        EXPECT_NE(std::string(result.message()).find(c.blad), std::string::npos)
            << c.opis << ": " << result.message();
    }
}

// The round trip over the prefixed shapes no binding of this series has yet: an unprefixed child
// found by its local name, items declaring their namespace, prefixed items.
TEST_F(WiazaniaNFZTest, TheGoldenRoundTripCopiesPrefixedShapes) {
    QFile file(KvnSourceTree::Path(QStringLiteral("nfz/tests/golden/wiazanie_rdzenia.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(XmlGoldenRoundTrip(file.readAll(), QStringLiteral("komunikat"),
                                   TXMLKomunikatRdzenia::Description(), [](XmlDocument& d) -> XmlBoundNode {
                                       return TdmKomunikacjaNFZ::NewMessage<TXMLKomunikatRdzenia>(d, true);
                                   }));
}

// Against a golden file the structure check asks the names a binding gives what it makes, and no
// order; the usual check takes either name in the right namespace.
TEST_F(WiazaniaNFZTest, TheGoldenStructureCheckAsksTheNamesTheBindingMakes) {
    struct Case {
        const char* wnetrze;
        const char* blad; // empty: none
    };
    const Case cases[] = {
        {"<nfz:dializa><nfz:lek/></nfz:dializa><nfz:dod-dok><dokument xmlns=\"N\"/></nfz:dod-dok>", ""},
        {"<pozycja/><nfz:dializa/>", ""},
        {"<nfz:dializa><lek xmlns=\"N\"/></nfz:dializa>",
         "/komunikat/nfz:dializa[1]/lek[1]: element nosi nazwę \"lek\", a wiązanie tworzy go jako "
         "\"nfz:lek\""},
        {"<nfz:dod-dok><nfz:dokument/></nfz:dod-dok>",
         "/komunikat/nfz:dod-dok[1]/nfz:dokument[1]: element nosi nazwę \"nfz:dokument\", a wiązanie tworzy "
         "go jako "
         "\"dokument\""},
        {"<ankieta xmlns=\"N\"/>",
         "/komunikat/ankieta[1]: element nosi nazwę \"ankieta\", a wiązanie tworzy go jako \"nfz:ankieta\""},
        {"<nfz:dializa><lek/></nfz:dializa>",
         "/komunikat/nfz:dializa[1]/lek[1]: element leży w przestrzeni nazw \"C\", a powinien w \"N\"\n"
         "/komunikat/nfz:dializa[1]/lek[1]: element nosi nazwę \"lek\", a wiązanie tworzy go jako "
         "\"nfz:lek\""},
    };
    XmlStructureRules golden;
    golden.order = false;
    golden.creationNames = true;
    for (const Case& c : cases) {
        const QByteArray text =
            QByteArray("<komunikat xmlns=\"C\" xmlns:nfz=\"N\">") + c.wnetrze + "</komunikat>";
        const XmlBoundType& root = TXMLKomunikatRdzenia::Description();
        EXPECT_EQ(XmlStructureFaults(text, QStringLiteral("komunikat"), root, golden).join(u'\n'),
                  QString::fromUtf8(c.blad))
            << c.wnetrze;
        // The usual check takes the namespace alone.
        const QStringList usual = XmlStructureFaults(text, QStringLiteral("komunikat"), root);
        EXPECT_FALSE(usual.join(u'\n').contains(QStringLiteral("nosi nazwę"))) << c.wnetrze;
    }
    // The usual check keeps the order of an ordered type.
    EXPECT_EQ(XmlStructureFaults(
                  QByteArray("<komunikat xmlns=\"C\" xmlns:nfz=\"N\"><pozycja/><nfz:dializa/></komunikat>"),
                  QStringLiteral("komunikat"), TXMLKomunikatRdzenia::Description())
                  .join(u'\n'),
              u"/komunikat/nfz:dializa[1]: element stoi poza kolejnością typu TXMLKomunikatRdzenia (po "
              u"\"pozycja\")");
}

// A golden file short of what the round trip asks of it is refused, naming what it lacks.
TEST_F(WiazaniaNFZTest, AGoldenFileShortOfTheBindingFailsTheRoundTrip) {
    struct Case {
        const char* z; // the texts replaced, '|' between them
        const char* na;
        const char* blad;
    };
    const Case cases[] = {
        {"    <poz-faktury nr-poz=\"4000000000\" opis=\"t:opis drugiej pozycji\"/>\n|    <poz-faktury "
         "nr-poz=\"2147483654\" opis=\"t:opis czwartej pozycji\"/>\n",
         "", "TXMLFaktura poz-faktury: the golden file holds it 1 times at most, not 2"},
        {" status=\"4294967295\"", "",
         "TXMLKomPotwFaktur status: the golden file holds it 0 times at most, not 1"},
        {"wersja=\"2147483648\"", "wersja=\"7\"",
         "/komunikat/@wersja: \"7\" is not of its kind (an unsigned value is 2147483648 or more)"},
        {"<poz-faktury nr-poz=\"2147483653\"", "<nfz:poz-faktury nr-poz=\"2147483653\"",
         "/komunikat/faktura[2]/nfz:poz-faktury[1]: element"},
    };
    const QByteArray wzorzec = Wzorzec(QStringLiteral("fzz_1_06"));
    for (const Case& c : cases) {
        QByteArray zmieniony = wzorzec;
        for (const QByteArray& z : QByteArray(c.z).split('|'))
            zmieniony.replace(z, c.na);
        ASSERT_NE(zmieniony, wzorzec) << c.z;
        const ::testing::AssertionResult result =
            XmlGoldenRoundTrip(zmieniony, QStringLiteral("komunikat"),
                               fzz_1_06::TXMLKomPotwFaktur::Description(), kWiazania[0].konstruktor);
        EXPECT_FALSE(result) << c.z;
        EXPECT_NE(std::string(result.message()).find(c.blad), std::string::npos)
            << c.z << ": " << result.message();
    }
}

} // namespace
