#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "sickleave/KeduAzla.h"
#include "sickleave/KeduZla.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

const QString kKed = QStringLiteral("http://www.zus.pl/2015/KED_ZLA_1");
const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

QStringList Tags(const XmlBoundNode& node) {
    QStringList tags;
    for (const XmlNode& child : node.Node().ChildElements())
        tags << child.LocalName();
    return tags;
}

// The handles of the two units are types apart, whatever their names.
static_assert(!std::is_same_v<KeduZla::IXMLT_NZla_kedu, KeduAzla::IXMLT_NZla_kedu>);
static_assert(!std::is_same_v<KeduZla::IXMLTrescDokumentuTyp, KeduAzla::IXMLTrescDokumentuTyp>);
static_assert(!std::is_same_v<KeduKopertaZla::IXMLPodmiotTyp_, KeduKopertaAzla::IXMLPodmiotTyp_>);

} // namespace

TEST(KeduBinding, TheCertificateIsBuiltInTheOrderOfAccess) {
    XmlDocument d;
    KeduZla::IXMLDokumentTyp root(GetDocBinding(d, QStringLiteral("KEDU"), KeduZla::TXMLDokumentTyp, kKed));
    root.AddChild(QStringLiteral("naglowek.KEDU"));
    KeduZla::IXMLTrescDokumentuTyp tresc = root.ZUSZLA();
    EXPECT_EQ(Tags(root), (QStringList{"naglowek.KEDU", "ZUSZLA"}));

    EXPECT_FALSE(tresc.Node().HasAttribute(QStringLiteral("status_kontroli")));
    EXPECT_EQ(tresc.status_kontroli().Get(), QString());
    EXPECT_TRUE(tresc.Node().HasAttribute(QStringLiteral("status_kontroli")));

    tresc.III().p2().Set(QStringLiteral("Łódź"));
    tresc.III().p1().Set(QStringLiteral("90001"));
    EXPECT_EQ(Tags(tresc.III()), (QStringList{"p2", "p1"}));

    tresc.VIII().p6().Set(true);
    tresc.VIII().p8().Set(QStringLiteral("0"));
    EXPECT_EQ(tresc.VIII().FindChild(QStringLiteral("p6")).Node().Text(), QStringLiteral("true"));
    EXPECT_EQ(tresc.VIII().FindChild(QStringLiteral("p8")).Node().Text(), QStringLiteral("0"));
    EXPECT_TRUE(tresc.VIII().p6().Get());

    const KeduZla::IXMLT_OkresZLA_kedu okres = tresc.IV().p1();
    EXPECT_EQ(tresc.IV().p1(), okres);
    EXPECT_EQ(tresc.IV().Node().FindChildren(QStringLiteral("p1")).size(), 1u);

    // The PESEL is read and written whole, as the text it is.
    tresc.II().AddChild(QStringLiteral("p1")).SetNodeText(QStringLiteral("85010112345"));
    EXPECT_EQ(tresc.II().p1().Get(), u"85010112345");
    tresc.informacja().Set(QStringLiteral("x"));
    EXPECT_EQ(Tags(tresc), (QStringList{"III", "VIII", "IV", "II", "informacja"}));

    const QByteArray text = d.ToUtf8();
    EXPECT_FALSE(text.contains("xmlns=\"\"")) << text.constData();
    for (const XmlNode& node : d.XPathNodes(QStringLiteral("//*")))
        EXPECT_EQ(node.NamespaceUri(), kKed) << node.LocalName().toStdString();
}

TEST(KeduBinding, TheCancellationHasItsOwnTypes) {
    XmlDocument d;
    KeduAzla::IXMLDokumentTyp root(GetDocBinding(d, QStringLiteral("KEDU"), KeduAzla::TXMLDokumentTyp, kKed));
    KeduAzla::IXMLTrescDokumentuTyp tresc = root.ZUSAZLA();
    EXPECT_EQ(Tags(root), (QStringList{"ZUSAZLA"}));
    tresc.II().p2().p1().Set(QStringLiteral("1"));
    EXPECT_EQ(Tags(tresc), (QStringList{"II"}));
    EXPECT_EQ(Tags(tresc.II()), (QStringList{"p2"}));
    EXPECT_EQ(Tags(tresc.II().p2()), (QStringList{"p1"}));
    EXPECT_THROW(tresc.ReadText("informacja"), EKvnError);

    // An element of one unit never binds with the other's handles.
    EXPECT_THROW(KeduZla::IXMLTrescDokumentuTyp{tresc}, EKvnError);
    XmlDocument zla;
    KeduZla::IXMLDokumentTyp certyfikat(
        GetDocBinding(zla, QStringLiteral("KEDU"), KeduZla::TXMLDokumentTyp, kKed));
    EXPECT_THROW(KeduAzla::IXMLT_NZla_kedu{certyfikat.ZUSZLA().I().p1()}, EKvnError);

    // The envelope and the signature are bound with the cancellation's own types.
    EXPECT_EQ(root.Signature().Type(), &KeduKopertaAzla::TXMLSignatureType_ds::Description());
    EXPECT_EQ(root.Signature().Node().NamespaceUri(), kDs);
    EXPECT_EQ(root.OpisDokumentu().Type(), &KeduKopertaAzla::TXMLOpisDokumentuTyp_str::Description());
    EXPECT_THROW(KeduKopertaZla::IXMLOpisDokumentuTyp_str{root.OpisDokumentu()}, EKvnError);
}

// The envelope's persons, institutions and addresses and the signature's key data, written through
// the generated types, read back the same from the text; identifiers come back whole.
TEST(KeduBinding, TheEnvelopeAndTheSignatureRoundTrip) {
    XmlDocument d;
    KeduZla::IXMLDokumentTyp root(GetDocBinding(d, QStringLiteral("KEDU"), KeduZla::TXMLDokumentTyp, kKed));
    auto opis = root.OpisDokumentu();
    opis.Get_CID().Add(QStringLiteral("CID-1"));
    auto data = opis.Get_Data().Add();
    data.Set_TypDaty(QStringLiteral("utworzony"));
    data.Set_Czas(QStringLiteral("2026-12-29T10:00:00"));
    auto dane = root.DaneDokumentu();
    dane.Get_Naglowek().Set_NazwaDokumentu(QStringLiteral("Zaświadczenie lekarskie"));
    auto adresat = dane.Get_Adresaci().Add();
    adresat.Set_TypPodmiotu(QStringLiteral("osoba"));
    auto osoba = adresat.Get_Osoba();
    osoba.Get_IdOsoby().Set_PESEL(QStringLiteral("85010112345"));
    osoba.Set_Imie(QStringLiteral("Anna"));
    auto nazwisko = osoba.Get_Nazwisko().Add();
    nazwisko.Set_RodzajCzlonu(QStringLiteral("pierwszy"));
    nazwisko.Set_Text(QStringLiteral("Żółkiewska"));
    osoba.Get_Adres().Get_Ulica().Set_RodzajUlicy(QStringLiteral("ul."));
    osoba.Get_Adres().Get_Ulica().Set_Text(QStringLiteral("Piotrkowska"));
    osoba.Get_Kontakt().Get_Telefon().Add(QStringLiteral("426000000"));
    auto instytucja = dane.Get_Nadawcy().Add().Get_Instytucja();
    instytucja.Get_IdInstytucji().Set_NIP(QStringLiteral("7251801126"));
    instytucja.Get_IdInstytucji().Set_REGON(QStringLiteral("47189013500000"));
    instytucja.Get_Jednostka().Get_Jednostka().Set_NazwaInstytucji(QStringLiteral("Oddział II"));
    root.ZUSZLA().II().p1().Set(QStringLiteral("85010112345"));
    root.ZUSZLA().VIII().p8().Set(QStringLiteral("7251801126"));
    auto podpis = root.Signature();
    podpis.Set_Id(QStringLiteral("podpis-1"));
    auto referencja = podpis.Get_SignedInfo().Get_Reference().Add();
    referencja.Set_URI(QString());
    referencja.Get_Transforms().Add().Set_Algorithm(
        QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature"));
    referencja.Set_DigestValue(QStringLiteral("c2tyb3Q="));
    auto wystawca = podpis.Get_KeyInfo().Get_X509Data().Add().Get_X509IssuerSerial().Add();
    wystawca.Set_X509IssuerName(QStringLiteral("CN=Test CA"));
    wystawca.Set_X509SerialNumber(QStringLiteral("123456789012345678901234567890123456789"));

    const XmlDocument wczytany = XmlDocument::Parse(d.ToUtf8());
    XmlDocument kopia = XmlDocument::Parse(d.ToUtf8());
    KeduZla::IXMLDokumentTyp r(GetDocBinding(kopia, QStringLiteral("KEDU"), KeduZla::TXMLDokumentTyp, kKed));
    EXPECT_EQ(Tags(r), (QStringList{"OpisDokumentu", "DaneDokumentu", "ZUSZLA", "Signature"}));
    EXPECT_EQ(r.OpisDokumentu().Get_CID().ItemText(0), u"CID-1");
    ASSERT_EQ(r.OpisDokumentu().Get_Data().Count(), 1);
    EXPECT_EQ(r.OpisDokumentu().Get_Data().Get_Item(0).Get_TypDaty(), u"utworzony");
    const auto o = r.DaneDokumentu().Get_Adresaci().Get_Podmiot(0).Get_Osoba();
    EXPECT_EQ(o.Get_IdOsoby().Get_PESEL(), u"85010112345");
    EXPECT_EQ(o.Get_Nazwisko().Get_Item(0).Get_Text(), u"Żółkiewska");
    EXPECT_EQ(o.Get_Nazwisko().Get_Item(0).Get_RodzajCzlonu(), u"pierwszy");
    EXPECT_EQ(o.Get_Adres().Get_Ulica().Get_Text(), u"Piotrkowska");
    EXPECT_EQ(o.Get_Kontakt().Get_Telefon().ItemText(0), u"426000000");
    const auto i = r.DaneDokumentu().Get_Nadawcy().Get_Podmiot(0).Get_Instytucja();
    EXPECT_EQ(i.Get_IdInstytucji().Get_NIP(), u"7251801126");
    EXPECT_EQ(i.Get_IdInstytucji().Get_REGON(), u"47189013500000");
    EXPECT_EQ(i.Get_Jednostka().Get_Jednostka().Get_NazwaInstytucji(), u"Oddział II");
    EXPECT_EQ(r.ZUSZLA().II().p1().Get(), u"85010112345");
    EXPECT_EQ(r.ZUSZLA().VIII().p8().Get(), u"7251801126");
    const auto s = r.Signature();
    EXPECT_EQ(s.Node().NamespaceUri(), kDs);
    EXPECT_EQ(s.Get_Id(), u"podpis-1");
    const auto ref = s.Get_SignedInfo().Get_Reference().Get_Item(0);
    EXPECT_EQ(ref.Node().NamespaceUri(), kDs);
    EXPECT_TRUE(ref.Node().HasAttribute(QStringLiteral("URI")));
    EXPECT_EQ(ref.Get_Transforms().Get_Transform(0).Get_Algorithm(),
              u"http://www.w3.org/2000/09/xmldsig#enveloped-signature");
    EXPECT_EQ(ref.Get_DigestValue(), u"c2tyb3Q=");
    EXPECT_EQ(
        s.Get_KeyInfo().Get_X509Data().Get_Item(0).Get_X509IssuerSerial().Get_Item(0).Get_X509SerialNumber(),
        u"123456789012345678901234567890123456789");
    // The envelope lies in the document's namespace, as the content does.
    for (const XmlNode& node :
         wczytany.XPathNodes(QStringLiteral("//*[not(ancestor-or-self::*[local-name()='Signature'])]")))
        EXPECT_EQ(node.NamespaceUri(), kKed) << node.LocalName().toStdString();
}
