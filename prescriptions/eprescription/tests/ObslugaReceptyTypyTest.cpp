#include "prescriptions/bindings/ObslugaRecepty_xbind.h"
#include "prescriptions/eprescription/ObslugaReceptyWS.h"
#include "testsupport/SourceTree.h"
#include "testsupport/xml/XsdCheck.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

// The types of the whole e-prescription service, generated from the platform's published
// description: every operation's request and response registered under its element, documents
// written through them valid against that description, and read back as written.
namespace {

namespace T = ObslugaReceptyWS::Typy;

const QString kWs = QStringLiteral("http://csioz.gov.pl/p1/erecepta/ws/v20170510");
const QString kMt = QStringLiteral("http://csioz.gov.pl/p1/erecepta/mt/v20170510");
const QString kKontekst = QStringLiteral("http://csioz.gov.pl/p1/kontekst/mt/v20170510");

QString Opis() {
    return KvnSourceTree::Path(QStringLiteral("prescriptions/bindings/p1/erecepta/ObslugaRecepty.wsdl"));
}

// The text as the wire carries it, parsed again as a received answer would be.
XmlDocument PrzezDrut(const XmlDocument& dokument, QByteArray* tekst = nullptr) {
    const QByteArray xml = dokument.ToUtf8();
    if (tekst != nullptr)
        *tekst = xml;
    return XmlDocument::Parse(xml);
}

void Oid(T::IdentyfikatorOIDMT oid, const QString& extension, const QString& root) {
    oid.Set_Extension(extension);
    oid.Set_Root(root);
}

} // namespace

TEST(ObslugaReceptyTypy, EveryOperationOfTheServiceHasItsRequestAndResponseRegistered) {
    for (const ObslugaReceptyWS::Operacja& operacja : ObslugaReceptyWS::Operacje()) {
        const QString nazwa = QString::fromLatin1(operacja.Nazwa);
        for (const QString& element :
             {ObslugaReceptyWS::ElementZadania(nazwa), ObslugaReceptyWS::ElementOdpowiedzi(nazwa)}) {
            const XmlBoundType* typ = T::TypeOfElement(element, kWs);
            ASSERT_NE(typ, nullptr) << element.toStdString();
            // The content type of a message is named as the message with "2".
            EXPECT_EQ(QString::fromLatin1(typ->name), element + u'2');
        }
    }
    EXPECT_EQ(T::TypeOfElement(QStringLiteral("kontekstWywolania"), kKontekst),
              &T::KontekstMT::Description());
    EXPECT_EQ(T::TypeOfElement(QStringLiteral("bledyOperacji"), kWs), &T::BledyOperacji2::Description());
    EXPECT_EQ(T::TypeOfElement(QStringLiteral("ZapisPakietuReceptRequest"), kMt), nullptr);
    // Every type is registered under its XML name and namespace; a derived one is a class of its
    // base's (the prescription number is an OID identifier).
    const auto typ = [](const char* nazwa) -> const XmlBoundElement* {
        for (const XmlBoundElement& t : T::Types())
            if (QString::fromLatin1(t.name) == QLatin1String(nazwa))
                return &t;
        return nullptr;
    };
    ASSERT_NE(typ("AtrybutMT"), nullptr);
    EXPECT_EQ(QString::fromLatin1(typ("AtrybutMT")->ns), kKontekst);
    ASSERT_NE(typ("NumerReceptyOIDMT"), nullptr);
    EXPECT_EQ(QString::fromLatin1(typ("NumerReceptyOIDMT")->ns), kMt);
    EXPECT_TRUE(T::NumerReceptyOIDMT::Description().IsA(T::IdentyfikatorOIDMT::Description()));
    EXPECT_EQ(typ("ZapisPakietuReceptRequest")->type, &T::ZapisPakietuReceptRequest2::Description());
}

TEST(ObslugaReceptyTypy, ARequestOfAnOperationNothingCallsIsValidAndReadsBackAsWritten) {
    XmlDocument dokument;
    T::WyszukanieDokumentowRealizacjiReceptRequest zadanie =
        T::WyszukanieDokumentowRealizacjiReceptRequest::Get(dokument);
    T::KryteriaWyszukiwaniaDokumentowRealizacjiMT k = zadanie.Get_KryteriaWyszukiwaniaDokumentowRealizacji();
    Oid(k.Get_IdentyfikatorPodmiotuWystawcy(), QStringLiteral("000000123456"),
        QStringLiteral("2.16.840.1.113883.3.4424.2.3.1"));
    k.Set_DataWystawieniaOd(QStringLiteral("2026-12-01T00:00:00+01:00"));
    // dataWystawieniaDo is never assigned: no element for it.
    Oid(k.Get_IdentyfikatorPracownikaRealizatora(), QStringLiteral("1234567"),
        QStringLiteral("2.16.840.1.113883.3.4424.1.6.2"));
    k.Set_RodzajRealizacji(T::ToXml(T::RodzajRealizacjiEnumMT::ZAMYKAJACA));
    k.Set_StatusDokumentuRealizacjiRecepty(T::ToXml(T::StatusDokumentuRealizacjiReceptyEnumMT::SKORYGOWANY));

    QByteArray tekst;
    const XmlDocument odebrany = PrzezDrut(dokument, &tekst);
    EXPECT_EQ(XsdCheck::ErrorsByWsdl(Opis(), tekst).join(u'\n').toStdString(), "") << tekst.toStdString();
    EXPECT_FALSE(tekst.contains("dataWystawieniaDo"));

    const auto c = T::WyszukanieDokumentowRealizacjiReceptRequest::Bind(odebrany.Root())
                       .Get_KryteriaWyszukiwaniaDokumentowRealizacji();
    // The criteria's element is unqualified; its fields lie in the prescription types' namespace,
    // the identifiers' parts in the common types' one.
    EXPECT_TRUE(c.Node().NamespaceUri().isEmpty());
    EXPECT_EQ(c.Get_IdentyfikatorPodmiotuWystawcy().Node().NamespaceUri(), kMt);
    EXPECT_EQ(c.Get_IdentyfikatorPodmiotuWystawcy().Get_Extension(), u"000000123456");
    EXPECT_EQ(c.Get_IdentyfikatorPracownikaRealizatora().Get_Root(), u"2.16.840.1.113883.3.4424.1.6.2");
    EXPECT_EQ(c.Get_DataWystawieniaOd(), u"2026-12-01T00:00:00+01:00");
    EXPECT_FALSE(c.Has("dataWystawieniaDo"));
    T::RodzajRealizacjiEnumMT rodzaj{};
    ASSERT_TRUE(T::FromXml(c.Get_RodzajRealizacji(), rodzaj));
    EXPECT_EQ(rodzaj, T::RodzajRealizacjiEnumMT::ZAMYKAJACA);
    EXPECT_EQ(c.Get_StatusDokumentuRealizacjiRecepty(), u"SKORYGOWANY");
}

TEST(ObslugaReceptyTypy, AResponseWithAWrappedListAndTheCallContextRoundTrip) {
    XmlDocument dokument;
    auto odpowiedz = T::WyszukanieDokumentowRealizacjiReceptResponse::Get(dokument);
    auto lista =
        odpowiedz.Get_WynikiWyszukiwaniaDokumentowRealizacji().Get_WynikWyszukiwaniaDokumentowRealizacji();
    for (int i = 1; i <= 2; ++i) {
        auto w = lista.Add();
        Oid(w.Get_IdentyfikatorDokumentuRealizacjiRecepty(), QStringLiteral("DR-%1").arg(i),
            QStringLiteral("2.16.840.1.113883.3.4424.2.7.1"));
        w.Set_StatusDokumentuRealizacjiRecepty(QStringLiteral("OBOWIAZUJACY"));
        w.Set_RodzajRealizacji(QStringLiteral("CZESCIOWA"));
        w.Set_DataWystawienia(QStringLiteral("2026-12-0%1T10:00:00Z").arg(i));
        Oid(w.Get_IdentyfikatorPracownikaRealizatora(), QStringLiteral("77"),
            QStringLiteral("2.16.840.1.113883.3.4424.1.6.2"));
        if (i == 2)
            w.Set_NumerPozycjiReceptyPapierowej(3);
    }
    auto wynik = odpowiedz.Get_Wynik();
    wynik.Set_Major(QStringLiteral("urn:csioz:p1:kod:major:Sukces"));

    QByteArray tekst;
    const XmlDocument odebrany = PrzezDrut(dokument, &tekst);
    EXPECT_EQ(XsdCheck::ErrorsByWsdl(Opis(), tekst).join(u'\n').toStdString(), "") << tekst.toStdString();
    const auto r = T::WyszukanieDokumentowRealizacjiReceptResponse::Bind(odebrany.Root());
    const auto wyniki =
        r.Get_WynikiWyszukiwaniaDokumentowRealizacji().Get_WynikWyszukiwaniaDokumentowRealizacji();
    ASSERT_EQ(wyniki.Count(), 2);
    EXPECT_EQ(wyniki.Get_Item(1).Get_IdentyfikatorDokumentuRealizacjiRecepty().Get_Extension(), u"DR-2");
    EXPECT_EQ(wyniki.Get_Item(1).Get_NumerPozycjiReceptyPapierowej(), 3);
    EXPECT_FALSE(wyniki.Get_Item(0).Has("numerPozycjiReceptyPapierowej"));
    EXPECT_EQ(r.Get_Wynik().Get_Major(), u"urn:csioz:p1:kod:major:Sukces");
    EXPECT_FALSE(r.Get_Wynik().Has("minor"));

    // The call-context header: one atrybut per value, its name an unqualified attribute, the
    // header's Id in the WS-Security utility namespace.
    XmlDocument naglowek;
    auto kontekst = T::kontekstWywolania::Get(naglowek);
    kontekst.Set_Id(QStringLiteral("KontekstWywolania-1"));
    auto atrybut = kontekst.Get_Atrybut().Add();
    atrybut.Set_Nazwa(QStringLiteral("urn:csioz:p1:erecepta:kontekst:idPodmiotuOidExt"));
    atrybut.Get_Wartosc().Add(QStringLiteral("000000123456"));
    const XmlDocument odebranyNaglowek = PrzezDrut(naglowek, &tekst);
    EXPECT_EQ(XsdCheck::ErrorsByWsdl(Opis(), tekst).join(u'\n').toStdString(), "") << tekst.toStdString();
    const auto k = T::kontekstWywolania::Bind(odebranyNaglowek.Root());
    EXPECT_EQ(k.Get_Id(), u"KontekstWywolania-1");
    EXPECT_EQ(k.Node().Attribute(QStringLiteral("Id"),
                                 QStringLiteral("http://docs.oasis-open.org/wss/2004/01/"
                                                "oasis-200401-wss-wssecurity-utility-1.0.xsd")),
              u"KontekstWywolania-1");
    ASSERT_EQ(k.Get_Atrybut().Count(), 1);
    EXPECT_EQ(k.Get_Atrybut().Get_Item(0).Get_Wartosc().ItemText(0), u"000000123456");
}

TEST(ObslugaReceptyTypy, ThePlatformsAnswerIsReadWhateverItsPrefixes) {
    // A task still being processed: the confirmation holds only idZadania.
    const XmlDocument odpowiedz = XmlDocument::Parse(
        "<ns3:ZapisPakietuReceptResponse xmlns:ns3=\"http://csioz.gov.pl/p1/erecepta/ws/v20170510\" "
        "xmlns:ns2=\"http://csioz.gov.pl/p1/erecepta/mt/v20170510\" "
        "xmlns:ns4=\"http://csioz.gov.pl/p1/wspolne/mt/v20170510\">"
        "<potwierdzenieOperacjiZapisu><ns2:idZadania>T-17</ns2:idZadania></potwierdzenieOperacjiZapisu>"
        "<wynik><ns4:major>urn:csioz:p1:kod:major:Sukces</ns4:major></wynik></"
        "ns3:ZapisPakietuReceptResponse>");
    EXPECT_EQ(XsdCheck::ErrorsByWsdl(Opis(), odpowiedz.ToUtf8()).join(u'\n').toStdString(), "");
    const auto r = T::ZapisPakietuReceptResponse::Bind(odpowiedz.Root());
    const auto p = r.Find("potwierdzenieOperacjiZapisu");
    ASSERT_FALSE(p.IsNull());
    EXPECT_EQ(T::PotwierdzenieOperacjiZapisuMT(p).Get_IdZadania(), u"T-17");
    EXPECT_FALSE(r.Get_PotwierdzenieOperacjiZapisu().Has("wynikZapisuPakietuRecept"));
    EXPECT_EQ(r.Get_Wynik().Get_Major(), u"urn:csioz:p1:kod:major:Sukces");
    // Another element is not taken for this one.
    EXPECT_THROW(T::ZapisPakietuReceptRequest::Bind(odpowiedz.Root()), EKvnError);
}

TEST(ObslugaReceptyTypy, EnumerationsReadTheirWireValuesInTheSchemasOrder) {
    T::KodWynikuWeryfikacjiEnumMT kod{};
    ASSERT_TRUE(T::FromXml(QStringLiteral("urn:csioz:p1:erecepta:kodWynikuWeryfikacji:ostrzezenie"), kod));
    EXPECT_EQ(static_cast<int>(kod), 2);
    ASSERT_TRUE(T::FromXml(QStringLiteral("urn:csioz:p1:erecepta:kodWynikuWeryfikacji:blad"), kod));
    EXPECT_EQ(kod, T::KodWynikuWeryfikacjiEnumMT::urn_csioz_p1_erecepta_kodWynikuWeryfikacji_blad);
    T::PrzyczynaZablokowaniaReceptyEnumMT przyczyna{};
    EXPECT_TRUE(T::FromXml(QStringLiteral("PRODUKT_MOZE_ZOSTAC_UZYTY_W_CELU_POZAMEDYCZNYNM"), przyczyna));
    EXPECT_EQ(przyczyna,
              T::PrzyczynaZablokowaniaReceptyEnumMT::PRODUKT_MOZE_ZOSTAC_UZYTY_W_CELU_POZAMEDYCZNYNM);
    EXPECT_FALSE(T::FromXml(QStringLiteral("NIEZNANA"), przyczyna));
    EXPECT_EQ(T::ToXml(T::KodBleduMajorMT::urn_csioz_p1_erecepta_kodBleduMajor_przekroczonyCzas),
              u"urn:csioz:p1:erecepta:kodBleduMajor:przekroczonyCzas");
    // Operation 11 carries its criteria under the description's own spelling.
    XmlDocument dokument;
    T::WyszukanieReceptUslugobiorcyDoKonsultacjiRequest::Get(dokument)
        .Get_KryteriaWyszukwianiaReceptUslugobiorcy()
        .Get_IdUslugobiorcy()
        .Set_Extension(QStringLiteral("85010112345"));
    EXPECT_TRUE(dokument.ToUtf8().contains("<kryteriaWyszukwianiaReceptUslugobiorcy"));
}

// The two operations the published copy lacks are written into the unit from the service's own
// shape: an answer of the patient search reads the same through them as through the module's reader.
TEST(ObslugaReceptyTypy, TheOperationsMissingFromThePublishedCopyReadAsTheModuleReadsThem) {
    const QByteArray tekst =
        "<ns3:RozszerzoneWyszukiwanieReceptUslugobiorcyResponse "
        "xmlns:ns3=\"http://csioz.gov.pl/p1/erecepta/ws/v20170510\" "
        "xmlns:ns2=\"http://csioz.gov.pl/p1/erecepta/mt/v20170510\" "
        "xmlns:ns4=\"http://csioz.gov.pl/p1/wspolne/mt/v20170510\">"
        "<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
        "<ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
        "<ns2:dataWystawieniaRecepty>2026-12-01T10:00:00Z</ns2:dataWystawieniaRecepty>"
        "<ns2:iloscLeku>2</ns2:iloscLeku><ns2:kluczRecepty>KR-1</ns2:kluczRecepty>"
        "<ns2:numerRecepty><ns4:extension>0000001</ns4:extension><ns4:root>2.16.840.1.113883.3.4424.2.7.1"
        "</ns4:root></ns2:numerRecepty><ns2:rodzajLeku>RECEPTUROWY</ns2:rodzajLeku>"
        "<ns2:statusMozliwosciRealizacjiRecepty>true</ns2:statusMozliwosciRealizacjiRecepty>"
        "<ns2:statusRecepty>WYSTAWIONA</ns2:statusRecepty>"
        "<ns2:daneDokumentuRealizacjiRecepty><ns2:dataWystawieniaDokumentuRealizacji>2026-12-02T09:00:00Z"
        "</ns2:dataWystawieniaDokumentuRealizacji><ns2:nazwaWydanegoLeku>Lek</ns2:nazwaWydanegoLeku>"
        "</ns2:daneDokumentuRealizacjiRecepty></ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
        "<ns2:liczbaDokumentow>41</ns2:liczbaDokumentow></wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
        "<wynik><ns4:major>urn:csioz:p1:kod:major:Sukces</ns4:major></wynik>"
        "</ns3:RozszerzoneWyszukiwanieReceptUslugobiorcyResponse>";
    const XmlDocument odpowiedz = XmlDocument::Parse(tekst);
    const auto modul = ObslugaReceptyWS::CzytajRozszerzoneWyszukiwanieReceptUslugobiorcy(odpowiedz.Root());
    const auto r = T::RozszerzoneWyszukiwanieReceptUslugobiorcyResponse::Bind(odpowiedz.Root());
    const auto wyniki = r.Get_WynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy();
    EXPECT_EQ(wyniki.Get_LiczbaDokumentow(), modul.liczbaDokumentow);
    ASSERT_EQ(wyniki.Get_WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy().Count(), 1);
    ASSERT_EQ(modul.wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy.size(), 1);
    const auto w = wyniki.Get_WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy().Get_Item(0);
    const auto& m = modul.wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy.first();
    EXPECT_EQ(w.Get_KluczRecepty(), m.kluczRecepty);
    EXPECT_EQ(w.Get_NumerRecepty().Get_Extension(), m.numerRecepty.extension);
    EXPECT_EQ(w.Get_StatusMozliwosciRealizacjiRecepty(), m.statusMozliwosciRealizacjiRecepty);
    T::RodzajLekuEnumMT rodzaj{};
    ASSERT_TRUE(T::FromXml(w.Get_RodzajLeku(), rodzaj));
    EXPECT_EQ(static_cast<int>(rodzaj), m.rodzajLeku);
    EXPECT_EQ(w.Get_DaneDokumentuRealizacjiRecepty().Get_Item(0).Get_NazwaWydanegoLeku(),
              m.daneDokumentuRealizacjiRecepty.first().nazwaWydanegoLeku);
    EXPECT_EQ(r.Get_Wynik().Get_Major(), modul.wynik.major);

    // The request written through them carries the paging parameters in the common types' namespace.
    XmlDocument dokument;
    auto k = T::RozszerzoneWyszukiwanieReceptUslugobiorcyRequest::Get(dokument)
                 .Get_RozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy();
    k.Get_IdUslugobiorcy().Set_Extension(QStringLiteral("85010112345"));
    k.Get_IdUslugobiorcy().Set_Root(QStringLiteral("2.16.840.1.113883.3.4424.1.1.616"));
    auto s = k.Get_ParametryStronicowania();
    s.Set_RozmiarStrony(20);
    s.Set_NumerStrony(3u);
    s.Set_KierunekSortowania(T::ToXml(T::KierunekSortowaniaEnumMT::MALEJACO));
    s.Set_CzyPodacLiczbeRek(true);
    const XmlDocument odebrany = XmlDocument::Parse(dokument.ToUtf8());
    const auto p = T::RozszerzoneWyszukiwanieReceptUslugobiorcyRequest::Bind(odebrany.Root())
                       .Get_RozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy()
                       .Get_ParametryStronicowania();
    EXPECT_EQ(p.Node().NamespaceUri(), kMt);
    for (const XmlNode& pole : p.Node().ChildElements())
        EXPECT_EQ(pole.NamespaceUri(), QStringLiteral("http://csioz.gov.pl/p1/wspolne/mt/v20170510"))
            << pole.LocalName().toStdString();
    EXPECT_EQ(p.Get_NumerStrony(), 3u);
    EXPECT_EQ(p.Get_RozmiarStrony(), 20);
    EXPECT_TRUE(p.Get_CzyPodacLiczbeRek());
    EXPECT_EQ(p.Get_KierunekSortowania(), u"MALEJACO");
}
