#include "nfz/bindings/WersjeKomunikatowNFZ.h"
#include "nfz/bindings/fakt_rach_1_0_xbind.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "nfz/tests/WzorcoweKomunikaty.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/XmlRoundTrip.h"

#include <gtest/gtest.h>

using namespace fakt_rach_1_0;
using WersjeKomunikatowNFZ::NamespaceFaktury;
using WersjeKomunikatowNFZ::WersjaFaktury;
using WersjeKomunikatowNFZ::WykonczTekstFaktury;

namespace {

const QString kDomena = QStringLiteral("urn:test:nfz");

// An exempt VAT child: its rate, net value and no VAT.
template <class Vat> void Zwolniony(Vat vat, const char* wartNetto) {
    vat.Set_Stawkavat(QStringLiteral("zw"));
    vat.Set_Wartnetto(QString::fromLatin1(wartNetto));
    vat.Set_Wartvat(QStringLiteral("0.00"));
}

// A party's name and the address every party has; its telephone and fax are the caller's.
template <class Party>
TXMLAdrestelefon Strona(Party party, const char* nazwa, const char* kod, const char* miejscowosc,
                        const char* adres) {
    party.Set_Nazwa(QString::fromUtf8(nazwa));
    TXMLAdrestelefon adresTelefon = party.Get_Adrestelefon();
    adresTelefon.Set_Kodpocztowy(QString::fromUtf8(kod));
    adresTelefon.Set_Miejscowosc(QString::fromUtf8(miejscowosc));
    adresTelefon.Set_Adres(QString::fromUtf8(adres));
    return adresTelefon;
}

// What the invoice export fills for an ordinary invoice (korekta false) or a correction, by the
// "Written" columns: the children reached in the document's order, the untyped header
// attributes and the root's through the generic access.
TXMLKomunikatFaktura Pisz(XmlDocument& document, const QDate& dzien, bool korekta) {
    TdmKomunikacjaNFZ::AktywacjaXML(document);
    TXMLKomunikatFaktura root(
        GetDocBinding(document, TXMLKomunikatFaktura::RootTag(), TXMLKomunikatFaktura::Description()));
    XmlNode rootNode = root.Node();
    rootNode.DeclareNamespace(QString(), NamespaceFaktury(kDomena, dzien));
    const std::pair<const char*, QString> naglowekKomunikatu[] = {
        {"typ", QStringLiteral("FAKT")},
        {"wersja", WersjaFaktury(dzien)},
        {"id-odb", QStringLiteral("07")},
        {"id-swd", QStringLiteral("071234567")},
        {"czas-gen", QStringLiteral("2015-02-03T10:00:00")},
        {"info-aplik-nad", TdmKomunikacjaNFZ::InfoAplikacji()},
        {"info-kontakt-nad", QStringLiteral("22 100 20 30")}};
    for (const auto& [name, value] : naglowekKomunikatu) {
        root.SetAttribute(QString::fromLatin1(name), value);
    }
    TXMLNaglowekdok naglowek = root.Get_Naglowekdok();
    naglowek.Set_Numerdok(korekta ? QStringLiteral("FK/2/2015") : QStringLiteral("FV/15/2015"));
    naglowek.Set_Interpretacjadok(QStringLiteral("F"));
    naglowek.Set_Typdok(korekta ? QStringLiteral("K") : QStringLiteral("P"));
    naglowek.Set_Duplikat(QStringLiteral("N"));
    naglowek.Set_Typdokum(QStringLiteral("1"));
    if (korekta) {
        naglowek.Set_Numerdokkoryg(QStringLiteral("FV/15/2015"));
    }
    naglowek.Set_Umowaoddzial(QStringLiteral("07"));
    naglowek.Set_Nrumowy(QStringLiteral("07-15-00123-03-01"));
    naglowek.Set_Rokrozlicz(QStringLiteral("2015"));
    naglowek.Set_Miesiacrozlicz(QStringLiteral("01"));
    naglowek.Set_Datawystawienia(QStringLiteral("2015-02-03"));
    naglowek.Set_Miejscewystawienia(QStringLiteral("Łódź"));
    naglowek.Set_Kwota(korekta ? QStringLiteral("0.00") : QStringLiteral("1500.00"));
    naglowek.SetAttribute(QStringLiteral("data-dost-wyk"), QStringLiteral("2015-01-31"));
    if (korekta) {
        if (WersjaFaktury(dzien) == u"2.1") {
            naglowek.SetAttribute(QStringLiteral("data-wyst-dok-kor"), QStringLiteral("2015-02-03"));
        }
        naglowek.SetAttribute(QStringLiteral("przyczyna-korekty"), QStringLiteral("Błędna liczba punktów"));
    }
    TXMLSprzedawca sprzedawca = naglowek.Get_Sprzedawca();
    Strona(sprzedawca, "Szpital Miejski", "90-001", "Łódź", "ul. Szpitalna 1");
    sprzedawca.Set_Nip(QStringLiteral("7251234567"));
    sprzedawca.Set_Regon(QStringLiteral("470123456"));
    TXMLNabywca nabywca = naglowek.Get_Nabywca();
    Strona(nabywca, "Narodowy Fundusz Zdrowia", "02-390", "Warszawa", "ul. Grójecka 186")
        .Set_Telefon(QStringLiteral("22 572 60 00"));
    TXMLOdbiorca odbiorca = naglowek.Get_Odbiorca();
    Strona(odbiorca, "Łódzki Oddział Wojewódzki NFZ", "90-418", "Łódź", "ul. Piłsudskiego 8")
        .Set_Fax(QStringLiteral("42 275 40 00"));
    nabywca.Set_Nip(QStringLiteral("1070001057"));
    odbiorca.Set_Nip(QStringLiteral("1070001057"));
    naglowek.Get_Terminplatnosci().Get_Terminwgumowy();
    naglowek.Get_Formaplatnosci().Get_Przelew().Get_Kontowgumowy();
    naglowek.Get_Podstzwolvat().Set_Podstzwolvat(QStringLiteral("art. 43 ust. 1 pkt 18"));
    naglowek.Get_Napodstszablonu().Set_Idszablonu(QStringLiteral("4711"));

    TXMLDanepozycji pozycja = root.Get_Pozycje().Add();
    pozycja.Set_Nrpozycji(1);
    if (korekta) {
        pozycja.Set_Nrpozycjikoryg(1);
    }
    pozycja.Set_Zakresswiadcz(QStringLiteral("03.4000.030.02"));
    pozycja.Set_Wyroznik(QStringLiteral("1"));
    pozycja.Set_Nazwatowaru(QStringLiteral("Leczenie szpitalne"));
    pozycja.Set_Jednostkamiary(QStringLiteral("pkt"));
    TXMLRozlicziloscpozumowy ilosc = pozycja.Get_Rozlicziloscpozumowy();
    const auto wartosci = [](auto wart, const char* jednostki, const char* kwota) {
        wart.Set_Cenastawkabrutto(QStringLiteral("1.00"));
        wart.Set_Lbjednrozlicz(QString::fromLatin1(jednostki));
        wart.Set_Oplataplat(QString::fromLatin1(kwota));
        wart.Set_Doplatapacj(QStringLiteral("0.00"));
    };
    wartosci(ilosc.Get_Rozlicziloscwartakt(), korekta ? "400.0000" : "500.0000",
             korekta ? "400.00" : "500.00");
    TXMLRozlicziloscwartaktvat vatAkt = ilosc.Get_Rozlicziloscwartakt().Get_Rozlicziloscwartaktvat();
    vatAkt.Set_Cenastawkanetto(QStringLiteral("1.00"));
    Zwolniony(vatAkt, korekta ? "400.00" : "500.00");
    if (korekta) {
        wartosci(ilosc.Get_Rozlicziloscwartpierw(), "500.0000", "500.00");
        TXMLRozlicziloscwartpierwvat vatPierw =
            ilosc.Get_Rozlicziloscwartpierw().Get_Rozlicziloscwartpierwvat();
        vatPierw.Set_Cenastawkanetto(QStringLiteral("1.00"));
        Zwolniony(vatPierw, "500.00");
        wartosci(ilosc.Get_Rozlicziloscwartkor(), "-100.0000", "-100.00");
        TXMLRozlicziloscwartkorvat vatKor = ilosc.Get_Rozlicziloscwartkor().Get_Rozlicziloscwartkorvat();
        vatKor.Set_Cenastawkanetto(QStringLiteral("1.00"));
        vatKor.Set_Wartnetto(QStringLiteral("-100.00"));
        vatKor.Set_Wartvat(QStringLiteral("0.00"));
    }
    // The capitation product; the correction moves the hundred to it, so the exempt VAT type's
    // gross sum stays as it was and the VAT summary has no item.
    TXMLDanepozycji kapitacja = root.Get_Pozycje().Add();
    kapitacja.Set_Nrpozycji(korekta ? 2 : 7);
    if (korekta) {
        kapitacja.Set_Nrpozycjikoryg(7);
    }
    kapitacja.Set_Zakresswiadcz(QStringLiteral("01.0010.094.01"));
    kapitacja.Set_Wyroznik(QStringLiteral("2"));
    kapitacja.Set_Nazwatowaru(QStringLiteral("Kapitacja"));
    kapitacja.Set_Jednostkamiary(QStringLiteral("os"));
    TXMLSwiadczenieFaktura swiadczenie = kapitacja.Get_Rozlicziloscpozkapumowy().Add();
    swiadczenie.Set_Kodswiadcz(QStringLiteral("5.01.00.0000001"));
    swiadczenie.Set_Nazwaswiadcz(QStringLiteral("Porada"));
    TXMLSwiadczwartakt akt = swiadczenie.Get_Swiadczwartakt();
    akt.Set_Wspkoryg(QStringLiteral("1.2500"));
    akt.Set_Cenastawkabazbrutto(QStringLiteral("8.00"));
    akt.Set_Stawkakapitacyjnabrutto(QStringLiteral("10.00"));
    akt.Set_Lbosob(korekta ? QStringLiteral("110") : QStringLiteral("100"));
    akt.Set_Oplataplat(korekta ? QStringLiteral("1100.00") : QStringLiteral("1000.00"));
    TXMLSwiadczwartaktvat aktVat = akt.Get_Swiadczwartaktvat();
    aktVat.Set_Stawkakapitacyjnanetto(QStringLiteral("10.00"));
    Zwolniony(aktVat, korekta ? "1100.00" : "1000.00");
    if (korekta) {
        TXMLSwiadczwartpierw pierw = swiadczenie.Get_Swiadczwartpierw();
        pierw.Set_Wspkoryg(QStringLiteral("1.2500"));
        pierw.Set_Cenastawkabaz(QStringLiteral("8.00"));
        pierw.Set_Stawkakapitacyjna(QStringLiteral("10.00"));
        pierw.Set_Lbosob(QStringLiteral("100"));
        pierw.Set_Oplataplat(QStringLiteral("1000.00"));
        TXMLSwiadczwartpierwvat pierwVat = pierw.Get_Swiadczwartpierwvat();
        pierwVat.Set_Stawkakapitacyjnanetto(QStringLiteral("10.00"));
        Zwolniony(pierwVat, "1000.00");
        TXMLSwiadczwartkor kor = swiadczenie.Get_Swiadczwartkor();
        kor.Set_Stawkakapitacyjna(QStringLiteral("10.00"));
        kor.Set_Lbosob(QStringLiteral("10"));
        kor.Set_Oplataplat(QStringLiteral("100.00"));
        TXMLSwiadczwartkorvat korVat = kor.Get_Swiadczwartkorvat();
        korVat.Set_Stawkakapitacyjnanetto(QStringLiteral("10.00"));
        korVat.Set_Wartnetto(QStringLiteral("100.00"));
        korVat.Set_Wartvat(QStringLiteral("0.00"));
    }

    TXMLPodsumvat podsumVat = root.Get_Podsumvat();
    if (!korekta) {
        TXMLPodsumstawkivat stawka = podsumVat.Add();
        stawka.Set_Stawkavat(QStringLiteral("zw"));
        TXMLPodsumstawkivatwartakt akt = stawka.Get_Podsumstawkivatwartakt();
        akt.Set_Wartnetto(QStringLiteral("1500.00"));
        akt.Set_Wartvat(QStringLiteral("0.00"));
        akt.Set_Wartbrutto(QStringLiteral("1500.00"));
    }
    TXMLPodsumdok podsumDok = root.Get_Podsumdok();
    podsumDok.Set_Dozaplatykwota(korekta ? QStringLiteral("0.00") : QStringLiteral("1500.00"));
    podsumDok.Set_Dozaplatyslownie(korekta
                                       ? QStringLiteral("Do zwrotu: zero złotych 00/100")
                                       : QStringLiteral("Do zapłaty: jeden tysiąc pięćset złotych 00/100"));
    TXMLPodsumdokfaktury sumy = podsumDok.Get_Podsumdokfaktury();
    const auto suma = [](auto wart, const char* kwota) {
        wart.Set_Wartnetto(QString::fromLatin1(kwota));
        wart.Set_Wartvat(QStringLiteral("0.00"));
        wart.Set_Wartbrutto(QString::fromLatin1(kwota));
    };
    suma(sumy.Get_Podsumdokwartakt(), "1500.00");
    if (korekta) {
        suma(sumy.Get_Podsumdokwartpierw(), "1500.00");
        suma(sumy.Get_Podsumdokwartkor(), "0.00");
    }
    return root;
}

QString Wykonczony(const XmlDocument& document) {
    return WykonczTekstFaktury(QString::fromUtf8(document.ToUtf8()));
}

} // namespace

TEST(FakturaElektroniczna, TheOrdinaryInvoiceEqualsItsGoldenFileInDeclaredOrder) {
    XmlDocument document;
    Pisz(document, QDate(2015, 2, 3), false);
    const QByteArray text = Wykonczony(document).toUtf8();
    EXPECT_TRUE(XmlRoundTripDetail::SameCanonical(text, Golden("fakt_zwykla.xml")));
    XmlDocument again = XmlDocument::Parse(text);
    EXPECT_TRUE(XmlWrittenAsGolden(again, Golden("fakt_zwykla.xml"), TXMLKomunikatFaktura::RootTag(),
                                   TXMLKomunikatFaktura::Description()));
    EXPECT_EQ(text.count("xmlns"), 1);
    EXPECT_FALSE(text.contains("pkwiu"));
    EXPECT_FALSE(text.contains("termin-data"));
    EXPECT_FALSE(text.contains("podsum-dok-rach-noty"));
    EXPECT_FALSE(text.contains("-pierw"));
    EXPECT_FALSE(text.contains("wart-kor"));
}

TEST(FakturaElektroniczna, TheCorrectionEqualsItsGoldenFileInDeclaredOrder) {
    XmlDocument document;
    Pisz(document, QDate(2015, 2, 3), true);
    const QByteArray text = Wykonczony(document).toUtf8();
    EXPECT_TRUE(XmlRoundTripDetail::SameCanonical(text, Golden("fakt_korekta.xml")));
    XmlDocument again = XmlDocument::Parse(text);
    EXPECT_TRUE(XmlWrittenAsGolden(again, Golden("fakt_korekta.xml"), TXMLKomunikatFaktura::RootTag(),
                                   TXMLKomunikatFaktura::Description()));
    EXPECT_EQ(text.count("xmlns"), 1);
    EXPECT_FALSE(text.contains("pkwiu"));
    EXPECT_FALSE(text.contains("podsum-dok-rach-noty"));
    EXPECT_FALSE(text.contains("podsum-stawki-vat"));
}

TEST(FakturaElektroniczna, TheGoldenFilesRoundTrip) {
    for (const char* name : {"fakt_zwykla.xml", "fakt_korekta.xml"}) {
        EXPECT_TRUE(
            XmlRoundTrip(Golden(name), TXMLKomunikatFaktura::RootTag(), TXMLKomunikatFaktura::Description()))
            << name;
    }
}

TEST(FakturaElektroniczna, TheVersionAndNamespaceFollowTheDay) {
    for (const auto& [dzien, wersja] :
         {std::pair{QDate(2014, 9, 30), "2.0"}, std::pair{QDate(2014, 10, 1), "2.1"}}) {
        XmlDocument document;
        Pisz(document, dzien, true);
        XmlDocument again = XmlDocument::Parse(Wykonczony(document).toUtf8());
        const XmlNode root = again.Root();
        EXPECT_EQ(root.Attribute(QStringLiteral("wersja")), QString::fromLatin1(wersja));
        EXPECT_EQ(root.NamespaceUri(), kDomena + QStringLiteral("/xml/swd-platnik/e-dok-rozlicz/fakt/v") +
                                           QString::fromLatin1(wersja));
        EXPECT_EQ(
            root.FindChild(QStringLiteral("naglowek-dok")).HasAttribute(QStringLiteral("data-wyst-dok-kor")),
            dzien >= QDate(2014, 10, 1));
        EXPECT_TRUE(
            XmlStructureFaults(again, TXMLKomunikatFaktura::RootTag(), TXMLKomunikatFaktura::Description())
                .isEmpty());
    }
}

TEST(FakturaElektroniczna, ACorrectionHoldsTheThreeValueElementsInOrder) {
    XmlDocument document;
    TXMLKomunikatFaktura root = Pisz(document, QDate(2015, 2, 3), true);
    const TXMLDanepozycji pozycja = root.Get_Pozycje().Get_Danepozycji(0);
    EXPECT_EQ(pozycja.Get_Nrpozycjikoryg(), 1u);
    QStringList names;
    for (const XmlNode& child : pozycja.Get_Rozlicziloscpozumowy().Node().ChildElements()) {
        names << child.LocalName();
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("rozlicz-ilosc-wart-akt"),
                                  QStringLiteral("rozlicz-ilosc-wart-pierw"),
                                  QStringLiteral("rozlicz-ilosc-wart-kor")}));
    const XmlNode vatKor =
        pozycja.Get_Rozlicziloscpozumowy().Get_Rozlicziloscwartkor().Node().FirstChildElement();
    EXPECT_FALSE(vatKor.HasAttribute(QStringLiteral("pkwiu")));
    EXPECT_FALSE(vatKor.HasAttribute(QStringLiteral("stawka-vat")));
    // The VAT summary is there even when no VAT type differs.
    EXPECT_TRUE(
        XmlDocument::Parse(Wykonczony(document).toUtf8()).Root().FindChild(QStringLiteral("podsum-vat")));
}

TEST(FakturaElektroniczna, APositionNumberReadsBackAsWritten) {
    XmlDocument document;
    TXMLKomunikatFaktura root = Pisz(document, QDate(2015, 2, 3), false);
    const TXMLDanepozycji pozycja = root.Get_Pozycje().Get_Danepozycji(1);
    EXPECT_EQ(pozycja.Get_Nrpozycji(), 7u);
    EXPECT_EQ(pozycja.Node().Attribute(QStringLiteral("nr-pozycji")), u"7");
}

TEST(FakturaElektroniczna, TheFinishingRemovesEmptyDeclarationsAndNamesTheEncoding) {
    struct Case {
        const char* text;
        const char* finished;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<a xmlns=\"u\"><b xmlns=\"\" c=\"1\"/><d xmlns=\"\"/></a>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a xmlns=\"u\"><b c=\"1\"/><d/></a>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a xmlns=\"u\"/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a xmlns=\"u\"/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WykonczTekstFaktury(QString::fromUtf8(c.text)), QString::fromUtf8(c.finished)) << c.text;
    }
}

TEST(FakturaElektroniczna, TheSignatureAccessorsReadAndWriteTextUnderTheirQualifiedName) {
    const QString xmldsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
    XmlDocument document;
    TXMLKomunikatFaktura root = Pisz(document, QDate(2015, 2, 3), false);
    XmlNode(root.Node()).DeclareNamespace(QStringLiteral("ds"), xmldsig);
    root.Set_Signature(QStringLiteral("podpis"));
    const XmlNode signature = root.Node().ChildElements().back();
    EXPECT_EQ(signature.QualifiedName(), u"ds:Signature");
    EXPECT_EQ(signature.NamespaceUri(), xmldsig);
    EXPECT_TRUE(signature.ChildElements().empty());
    root.Set_Signature(QStringLiteral("drugi"));
    EXPECT_EQ(root.Get_Signature(), u"drugi");
    EXPECT_EQ(root.Node().ChildElements().size(), 5u);

    // A loaded document: the text under "ds:Signature" is read; one under another prefix of
    // another namespace is not that signature.
    XmlDocument loaded = XmlDocument::Parse(
        "<komunikat xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:sig=\"urn:inny\">"
        "<sig:Signature>obcy</sig:Signature><ds:Signature>nasz</ds:Signature></komunikat>");
    EXPECT_EQ(TXMLKomunikatFaktura(
                  GetDocBinding(loaded, TXMLKomunikatFaktura::RootTag(), TXMLKomunikatFaktura::Description()))
                  .Get_Signature(),
              u"nasz");
    XmlDocument obcy =
        XmlDocument::Parse("<komunikat xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                           "xmlns:sig=\"urn:inny\"><sig:Signature>obcy</sig:Signature></komunikat>");
    TXMLKomunikatFaktura obcyRoot(
        GetDocBinding(obcy, TXMLKomunikatFaktura::RootTag(), TXMLKomunikatFaktura::Description()));
    EXPECT_EQ(obcyRoot.Get_Signature(), QString());
    EXPECT_EQ(obcyRoot.Node().FirstChildElement().Text(), u"obcy");
}
