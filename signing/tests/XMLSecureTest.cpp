#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/xml/XmlDocument.h"
#include "signing/XmlSecContext.h"
#include "signing/dXMLSecure.h"
#include "signing/tests/SigningSessionTest.h"

#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kXades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");
const XmlNamespaces kNs{{QStringLiteral("ds"), kDs}, {QStringLiteral("xades"), kXades}};

const QByteArray kZId =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dokument Id=\"dok-1\" xmlns=\"urn:test\">\n"
    "  <pacjent>Jan Kowalski</pacjent>\n  <opis>Zażółć gęślą jaźń</opis>\n</dokument>";
const QByteArray kBezId = "<dokument ID=\"nie-to\">\r\n  <pacjent>Jan Kowalski</pacjent>\n</dokument>";

} // namespace

class XMLSecureTest : public SigningSessionTest {
protected:
    void SetUp() override {
        SigningSessionTest::SetUp();
        ZapamietajPodpisujacego();
    }

    // xmlsec1's own verdict, with the certificate checked against the test authority.
    static int Xmlsec1(const QString& file, bool rootId) {
        return bed->Xmlsec1Verify(file, rootId ? QStringLiteral("urn:test:dokument") : QString());
    }
};

TEST_F(XMLSecureTest, EveryProfileVerifiesAndATamperedOneDoesNot) {
    const QString plik = bed->Path(QStringLiteral("wynik.sig.xml"));
    const struct {
        const char* nazwa;
        bool czas, xades, otaczajacy, klucz, podmiot;
        bool zPlikiem, transformata, sha2;
    } profile[] = {
        {"e-skierowanie", false, true, false, true, false, false, true, false},
        {"deklaracja e-ZLA", false, true, false, true, false, true, true, false},
        {"faktura NFZ", false, false, false, true, false, false, false, true},
        {"faktura NFZ XAdES", false, true, true, true, false, true, false, true},
        {"Kwalifikowany do pliku", false, true, false, true, false, true, true, false},
        {"Kwalifikowany bez pliku", false, true, false, true, false, false, false, false},
        {"Kwalifikowany otaczający", false, true, true, true, false, true, false, false},
        {"Z czasem", true, true, false, true, false, false, false, false},
        {"historia Kwalifikowany", false, true, false, true, true, false, false, false},
        {"historia Z czasem", true, true, false, true, true, false, false, false},
        {"znacznik bez XAdES", true, false, true, false, false, false, false, false},
    };
    int n = 0;
    for (const auto& p : profile) {
        for (const bool zId : {true, false}) {
            SCOPED_TRACE(std::string(p.nazwa) + (zId ? " (Id)" : " (bez Id)"));
            QFile::remove(plik);
            const QByteArray zrodlo = zId ? kZId : kBezId;
            ASSERT_TRUE(PodpiszXML(zrodlo, p.czas, p.xades, p.otaczajacy, p.klucz, p.podmiot,
                                   p.zPlikiem ? plik : QString(), p.transformata, p.sha2))
                << BladPodpisu.toStdString();
            const QByteArray podpisany = PodpisanyXML;
            EXPECT_TRUE(podpisany.endsWith('\n'));
            EXPECT_EQ(QFile::exists(plik), p.zPlikiem);
            const QString sprawdzany = bed->Path(QStringLiteral("sprawdzany%1.xml").arg(++n));
            SigningTestBed::WriteFile(sprawdzany, podpisany);
            EXPECT_EQ(Xmlsec1(sprawdzany, zId), 0);
            EXPECT_TRUE(RaportPodpisuXML(podpisany).contains(QStringLiteral("Referencje są poprawne")));

            const XmlDocument dokument = XmlDocument::Parse(podpisany);
            const XmlNode podpis = dokument.XPathNode(QStringLiteral("//ds:Signature"), kNs);
            const QString metoda =
                podpis.XPathString(QStringLiteral("ds:SignedInfo/ds:SignatureMethod/@Algorithm"), kNs);
            EXPECT_EQ(metoda.endsWith(QLatin1String("sha256")), p.sha2 || p.zPlikiem) << metoda.toStdString();
            const XmlNode referencja =
                podpis.XPathNode(QStringLiteral("ds:SignedInfo/ds:Reference[not(@Type)]"), kNs);
            EXPECT_EQ(referencja.XPathString(QStringLiteral("ds:DigestMethod/@Algorithm"), kNs),
                      QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1"));
            const QString uri = referencja.Attribute(QStringLiteral("URI"));
            const QString oczekiwany = zId            ? QStringLiteral("#dok-1")
                                       : p.otaczajacy ? QStringLiteral("#id-N")
                                                      : QString();
            EXPECT_EQ(QString(uri).replace(QRegularExpression(QStringLiteral("^#id-\\d+$")),
                                           QStringLiteral("#id-N")),
                      oczekiwany);
            // The enveloped transform wherever the signature lies inside what it signs.
            EXPECT_EQ(!referencja.XPathNode(QStringLiteral("ds:Transforms/ds:Transform"), kNs).IsNull(),
                      !p.otaczajacy || p.transformata);
            EXPECT_EQ(!podpis.XPathNode(QStringLiteral(".//xades:SignedProperties"), kNs).IsNull(),
                      p.xades || p.czas);
            EXPECT_EQ(!podpis.XPathNode(QStringLiteral(".//xades:EncapsulatedTimeStamp"), kNs).IsNull(),
                      p.czas);

            QByteArray zmieniony = podpisany;
            zmieniony.replace("Kowalski", "Kowalsky");
            SigningTestBed::WriteFile(sprawdzany, zmieniony);
            EXPECT_NE(Xmlsec1(sprawdzany, zId), 0);
            EXPECT_FALSE(RaportPodpisuXML(zmieniony).contains(QStringLiteral("Referencje są poprawne")));
        }
    }
}

TEST_F(XMLSecureTest, XadesCarriesTheCertificateDigestAndAVerifiableTimeStamp) {
    ASSERT_TRUE(PodpiszXML(kZId, true, true, false, true, false)) << BladPodpisu.toStdString();
    const XmlDocument dokument = XmlDocument::Parse(PodpisanyXML);
    QByteArray der;
    SigningTestBed::Run(QStringLiteral("openssl"),
                        {QStringLiteral("x509"), QStringLiteral("-outform"), QStringLiteral("DER")}, &der,
                        bed->signer.CertificatePem());
    QByteArray skrot;
    SigningTestBed::Run(QStringLiteral("openssl"),
                        {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-binary")}, &skrot,
                        der);
    EXPECT_EQ(dokument.XPathString(QStringLiteral("//xades:CertDigest/ds:DigestValue"), kNs).toLatin1(),
              skrot.toBase64());
    EXPECT_FALSE(dokument.XPathNode(QStringLiteral("//xades:SignaturePolicyImplied"), kNs).IsNull());

    // The token covers the canonical signature value.
    const XmlNode wartosc = dokument.XPathNode(QStringLiteral("//ds:SignatureValue"), kNs);
    const QString dane = bed->Path(QStringLiteral("wartosc.c14n"));
    const QString znacznik = bed->Path(QStringLiteral("znacznik.tst"));
    SigningTestBed::WriteFile(dane, wartosc.Canonicalize(XmlC14N::Inclusive));
    SigningTestBed::WriteFile(
        znacznik, QByteArray::fromBase64(
                      dokument.XPathString(QStringLiteral("//xades:EncapsulatedTimeStamp"), kNs).toLatin1()));
    QByteArray wynik;
    EXPECT_EQ(SigningTestBed::Run(QStringLiteral("openssl"),
                                  {QStringLiteral("ts"), QStringLiteral("-verify"), QStringLiteral("-data"),
                                   dane, QStringLiteral("-in"), znacznik, QStringLiteral("-token_in"),
                                   QStringLiteral("-CAfile"), bed->caFile},
                                  &wynik),
              0)
        << wynik.toStdString();
}

TEST_F(XMLSecureTest, WithoutATimeStampNothingIsSigned) {
    const QString plik = bed->Path(QStringLiteral("bez-znacznika.xml"));
    for (const bool adres : {false, true}) {
        SCOPED_TRACE(adres ? "serwer nie działa" : "brak adresu");
        program->Variables.WriteAsString(QStringLiteral("PodpisElektroniczny"),
                                         QStringLiteral("SerwerZnakowaniaCzasem"),
                                         adres ? bed->TsaUrl() : QString());
        bed->tsaUp = false;
        EXPECT_FALSE(PodpiszXML(kZId, true, true, false, true, false, plik));
        EXPECT_EQ(PodpisanyXML, kZId);
        EXPECT_FALSE(BladPodpisu.isEmpty());
        if (!adres) {
            EXPECT_EQ(BladPodpisu, QStringLiteral("Brak adresu serwera znakowania czasem"));
        }
        EXPECT_FALSE(QFile::exists(plik));
    }
}

TEST_F(XMLSecureTest, AnOversizedTimeStampAnswerFailsTheSignature) {
    program->Variables.WriteAsString(QStringLiteral("PodpisElektroniczny"),
                                     QStringLiteral("SerwerZnakowaniaCzasem"),
                                     bed->server.Url(QStringLiteral("/duzy")));
    EXPECT_FALSE(PodpiszXML(kZId, true, true, false, true, false));
    EXPECT_EQ(PodpisanyXML, kZId);
    EXPECT_TRUE(BladPodpisu.startsWith(QStringLiteral("Błąd znacznika czasu"))) << BladPodpisu.toStdString();
}

TEST_F(XMLSecureTest, TheReportIsShownInTheTextWindow) {
    KvnModalScope modal;
    QString tekst;
    modal.Next([&](QWidget& okno) {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Weryfikacja podpisu elektronicznego"));
        if (auto* pole = okno.findChild<QPlainTextEdit*>())
            tekst = pole->toPlainText();
        return true;
    });
    SprawdzPodpisXML(kZId);
    EXPECT_EQ(tekst, QStringLiteral("Wystąpił błąd podczas weryfikacji\n--> Brak podpisu w danych XML"));
}

TEST(XMLSecureLayout, Base64OfMoreThan64CharactersIsBroken) {
    const QByteArray b64(64, 'A');
    EXPECT_EQ(TdmXMLSecure::Base64Text(b64, 4), QString(64, u'A'));
    EXPECT_EQ(TdmXMLSecure::Base64Text(b64 + 'B', 4),
              u'\n' + QString(64, u'A') + QStringLiteral("\nB\n\t\t"));
    EXPECT_EQ(TdmXMLSecure::Base64Text(b64 + b64, 2),
              u'\n' + QString(64, u'A') + u'\n' + QString(64, u'A') + u'\n');
}

TEST_F(XMLSecureTest, Base64LinesAndTheFinalLineFeed) {
    // The signature value of a 2048-bit key is 344 characters: lines of 64 and a shorter last one.
    ASSERT_TRUE(PodpiszXML(kBezId, false, false, false, false, false));
    const XmlDocument dokument = XmlDocument::Parse(PodpisanyXML);
    const QStringList wartosc =
        dokument.XPathString(QStringLiteral("//ds:SignatureValue"), kNs).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(wartosc.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wartosc.at(i).size(), 64);
    EXPECT_EQ(wartosc.last().size(), 344 - 5 * 64);
    // A digest of 28 characters stays on its line.
    EXPECT_FALSE(dokument.XPathString(QStringLiteral("//ds:DigestValue"), kNs).contains(u'\n'));
    EXPECT_TRUE(PodpisanyXML.endsWith("</dokument>\n"));
}

TEST_F(XMLSecureTest, ABatchSharesOneSigningTimeAndStopsAtAMalformedDocument) {
    QList<QByteArray> podpisane;
    ASSERT_TRUE(PodpiszDokumentyXML({kZId, kBezId, kZId}, podpisane, false, true, false, true, false, true));
    ASSERT_EQ(podpisane.size(), 3);
    QStringList czasy;
    for (const QByteArray& d : podpisane)
        czasy << XmlDocument::Parse(d).XPathString(QStringLiteral("//xades:SigningTime"), kNs);
    EXPECT_EQ(czasy.at(0), czasy.at(1));
    EXPECT_EQ(czasy.at(1), czasy.at(2));

    EXPECT_FALSE(PodpiszDokumentyXML({kZId, kBezId, "<dokument><otwarty></dokument>"}, podpisane, false, true,
                                     false, true, false, true));
    EXPECT_TRUE(podpisane.isEmpty());
    EXPECT_TRUE(PodpisanyXML.isEmpty());
    EXPECT_TRUE(BladPodpisu.startsWith(QStringLiteral("Niepoprawny dokument XML")))
        << BladPodpisu.toStdString();
}

TEST_F(XMLSecureTest, AStoredCertificateMustBeValidNow) {
    const struct {
        const char* nazwa;
        qint64 od, doKonca;
    } przypadki[] = {{"wygasły", -3 * 24 * 3600, -24 * 3600}, {"jeszcze nieważny", 24 * 3600, 3 * 24 * 3600}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const TestCertificate c = bed->ca.Issue({QStringLiteral("Nieważny"),
                                                 {},
                                                 QStringLiteral("critical,digitalSignature"),
                                                 true,
                                                 p.od,
                                                 p.doKonca});
        OdczytajCertyfikat(SigningTestBed::Pem(c), {});
        ASSERT_TRUE(JestZapamietanyCertyfikat());
        EXPECT_FALSE(PodpiszXML(kZId, false, true, false, true, false));
        EXPECT_TRUE(BladPodpisu.contains(QStringLiteral("jest nieważny"))) << BladPodpisu.toStdString();
    }
}

TEST_F(XMLSecureTest, AWrongPasswordRaisesNothingAndNeverShows) {
    const QString haslo = QStringLiteral("Tajne-Hasło-123");
    const struct {
        const char* nazwa;
        QByteArray plik;
    } przypadki[] = {{"PEM", SigningTestBed::Pem(bed->signer, haslo)},
                     {"PKCS#12", bed->signer.Pkcs12(haslo)},
                     {"PKCS#12 starszy", bed->signer.Pkcs12(haslo, true)}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        OdczytajCertyfikat(p.plik, "zle");
        EXPECT_FALSE(JestZapamietanyCertyfikat());
        EXPECT_FALSE(PodpiszXML(kZId, false, true, false, true, false));
        EXPECT_EQ(BladPodpisu, QStringLiteral("Brak ważnego certyfikatu w systemie"));
        OdczytajCertyfikat(p.plik, haslo.toUtf8());
        ASSERT_TRUE(JestZapamietanyCertyfikat());
        EXPECT_TRUE(PodpiszXML(kZId, false, true, false, true, false)) << BladPodpisu.toStdString();
        EXPECT_FALSE(BladPodpisu.contains(haslo));
    }
}

TEST_F(XMLSecureTest, TheReportNamesWhatIsWrong) {
    ASSERT_TRUE(PodpiszXML(kZId, false, true, false, true, true));
    const QByteArray dobry = PodpisanyXML;
    const QStringList raport = RaportPodpisuXML(dobry);
    EXPECT_TRUE(raport.contains(QStringLiteral("Sygnatura jest poprawna")))
        << raport.join(u'\n').toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("Referencje są poprawne")));
    EXPECT_TRUE(raport.at(3).startsWith(QStringLiteral("Wystawca : CN=Testowe CA")));

    EXPECT_EQ(RaportPodpisuXML(kZId), QStringList({QStringLiteral("Wystąpił błąd podczas weryfikacji"),
                                                   QStringLiteral("--> Brak podpisu w danych XML")}));

    // Without the subject in the key information the names are still the certificate's.
    ASSERT_TRUE(PodpiszXML(kZId, false, true, false, true, false));
    const QStringList bezNazw = RaportPodpisuXML(PodpisanyXML);
    EXPECT_EQ(bezNazw.at(3), QStringLiteral("Wystawca : CN=Testowe CA"));
    EXPECT_EQ(bezNazw.at(4), QStringLiteral("Właściciel : CN=Jan Podpisujący"));

    const struct {
        const char* nazwa;
        QByteArray certyfikat;
        QString linia;
    } certyfikaty[] = {
        {"samopodpisany", SigningTestBed::Pem(TestCertificateAuthority(QStringLiteral("Sam Sobie")).Root()),
         QStringLiteral("Certyfikat nie jest zaufany")},
        {"odwołany", SigningTestBed::Pem(bed->revoked), QStringLiteral("Certyfikat jest nieważny")},
        {"odwołany w OCSP", SigningTestBed::Pem(bed->ocspRevoked),
         QStringLiteral("Certyfikat jest nieważny")},
        {"dobry w OCSP", SigningTestBed::Pem(bed->ocspGood), QStringLiteral("Referencje są poprawne")},
    };
    for (const auto& c : certyfikaty) {
        SCOPED_TRACE(c.nazwa);
        OdczytajCertyfikat(c.certyfikat, {});
        ASSERT_TRUE(PodpiszXML(kZId, false, true, false, true, false)) << BladPodpisu.toStdString();
        EXPECT_TRUE(RaportPodpisuXML(PodpisanyXML).contains(c.linia))
            << RaportPodpisuXML(PodpisanyXML).join(u'\n').toStdString();
    }
}

TEST_F(XMLSecureTest, AMovedOrCopiedSignedElementIsRefused) {
    ASSERT_TRUE(PodpiszXML(kZId, false, true, false, true, false, {}, true));
    const QByteArray otoczony = PodpisanyXML;
    ASSERT_TRUE(PodpiszXML(kBezId, false, true, true, true, false));
    const QByteArray otaczajacy = PodpisanyXML;
    const XmlDocument d = XmlDocument::Parse(otaczajacy);
    const QString idObiektu = d.XPathString(QStringLiteral("/ds:Signature/ds:Object[1]/@Id"), kNs);

    QByteArray przeniesiony = otoczony;
    przeniesiony.replace("<dokument ", "<nowy><dokument ");
    przeniesiony.replace("</dokument>", "</dokument><dokument Id=\"inny\" xmlns=\"urn:test\"/></nowy>");
    QByteArray powtorzony = otoczony;
    powtorzony.replace("<pacjent>", "<pacjent Id=\"dok-1\">");
    // The signed object taken out of the signature, an empty one left in its place.
    XmlDocument wyjety = XmlDocument::Parse(otaczajacy);
    {
        XmlNode obiekt = wyjety.XPathNode(QStringLiteral("/ds:Signature/ds:Object[1]"), kNs);
        XmlDocument opakowanie = XmlDocument::Create(QStringLiteral("opakowanie"));
        opakowanie.Root().AppendCopy(wyjety.Root());
        opakowanie.Root().AppendCopy(obiekt);
        XmlNode wewnatrz = opakowanie.XPathNode(QStringLiteral("/opakowanie/ds:Signature/ds:Object[1]"), kNs);
        wewnatrz.SetAttribute(QStringLiteral("Id"), QStringLiteral("pusty"));
        wyjety = std::move(opakowanie);
    }
    const struct {
        const char* nazwa;
        QByteArray dokument;
    } przypadki[] = {{"korzeń pod nowym korzeniem", przeniesiony},
                     {"powtórzony Id", powtorzony},
                     {"obiekt poza podpisem", wyjety.ToUtf8()}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QStringList raport = RaportPodpisuXML(p.dokument);
        ASSERT_GE(raport.size(), 2);
        EXPECT_EQ(raport.at(raport.size() - 2), QStringLiteral("Wystąpił błąd podczas weryfikacji"))
            << raport.join(u'\n').toStdString();
        EXPECT_FALSE(raport.contains(QStringLiteral("Referencje są poprawne")));
    }
    EXPECT_FALSE(idObiektu.isEmpty());
}

// The signatures the system makes are computed without xmlsec's node-set walks; what they write
// must be what xmlsec writes for the same template, to the byte (RSA PKCS#1 v1.5 has no random
// part), and any other form must still be signed by xmlsec.
TEST_F(XMLSecureTest, DirectSigningWritesWhatXmlsecWrites) {
    const QByteArray szablon =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet href=\"a.xsl\" type=\"text/xsl\"?>\n"
        "<!-- przed -->\n<ClinicalDocument xmlns=\"urn:hl7-org:v3\" xmlns:xsi=\"http://www.w3.org/2001/"
        "XMLSchema-instance\" xmlns:extPL=\"http://www.csioz.gov.pl/xsd/extPL/r2\" %ROOTID%>\n"
        "  <title>A &amp; B &lt;5 mg&gt; \"x\"</title><!-- w środku -->\n  <extPL:x a=\"1\" b=\"&#9;\"/>\n"
        "  <text>Zażółć\r\ngęślą</text>\n"
        "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Signature-1\">\n"
        "\t<ds:SignedInfo>\n\t\t<ds:CanonicalizationMethod Algorithm=\"%C14N%\"/>\n"
        "\t\t<ds:SignatureMethod Algorithm=\"%METHOD%\"/>\n\t\t<ds:Reference URI=\"%URI%\">%TRANSFORMS%"
        "<ds:DigestMethod Algorithm=\"%DIGEST%\"/><ds:DigestValue/></ds:Reference>\n"
        "\t\t<ds:Reference Type=\"http://uri.etsi.org/01903#SignedProperties\" "
        "URI=\"#Signature-1-SignedProperties\"><ds:DigestMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><ds:DigestValue/></ds:Reference>\n"
        "\t</ds:SignedInfo>\n\t<ds:SignatureValue/>\n\t<ds:Object><xades:QualifyingProperties "
        "xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" Target=\"#Signature-1\">"
        "<xades:SignedProperties Id=\"Signature-1-SignedProperties\"><xades:SigningTime>"
        "2026-03-05T09:00:00+01:00</xades:SigningTime></xades:SignedProperties>"
        "</xades:QualifyingProperties></ds:Object>\n</ds:Signature>\n</ClinicalDocument>\n<!-- po -->\n";
    const QByteArray c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    const QByteArray enveloped =
        "<ds:Transforms><ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "</ds:Transforms>";
    const QByteArray rsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
    const QByteArray sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
    const struct {
        const char* nazwa;
        QByteArray rootId, c14n, method, uri, transforms, digest;
    } przypadki[] = {
        {"cały dokument", "", c14n, rsaSha1, "", enveloped, sha1},
        {"element główny po Id", "Id=\"dok-1\"", c14n, rsaSha1, "#dok-1", enveloped, sha1},
        {"SHA-256", "", c14n, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "", enveloped,
         "http://www.w3.org/2001/04/xmlenc#sha256"},
        {"element bez transformaty", "", c14n, rsaSha1, "#Signature-1-SignedProperties", "", sha1},
        {"postać wyłączna (przez xmlsec)", "", "http://www.w3.org/2001/10/xml-exc-c14n#", rsaSha1, "",
         enveloped, sha1},
        {"xpointer (przez xmlsec)", "Id=\"dok-1\"", c14n, rsaSha1, "#xpointer(id('dok-1'))", enveloped, sha1},
    };
    const std::unique_ptr<KvnCertificate> certyfikat =
        KvnCertificate::Load(SigningTestBed::Pem(bed->signer), {});
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QByteArray zrodlo = szablon;
        zrodlo.replace("%ROOTID%", p.rootId)
            .replace("%C14N%", p.c14n)
            .replace("%METHOD%", p.method)
            .replace("%URI%", p.uri)
            .replace("%TRANSFORMS%", p.transforms)
            .replace("%DIGEST%", p.digest);
        QByteArray wyniki[2];
        for (int i = 0; i < 2; ++i) {
            XmlDocument dokument = XmlDocument::Parse(zrodlo);
            for (const XmlNode& z : dokument.XPathNodes(QStringLiteral("//*[@Id]")))
                XmlSecContext::RegisterId(dokument, z);
            const XmlNode podpis = dokument.XPathNode(QStringLiteral("//ds:Signature"), kNs);
            if (i == 0)
                XmlSecContext::Sign(podpis, *certyfikat);
            else
                XmlSecContext::SignByLibrary(podpis, *certyfikat);
            wyniki[i] = dokument.ToUtf8();
        }
        EXPECT_EQ(wyniki[0].toStdString(), wyniki[1].toStdString());
        EXPECT_FALSE(wyniki[0].contains("<ds:DigestValue/>"));
    }
}
