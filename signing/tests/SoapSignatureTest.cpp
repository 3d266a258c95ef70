#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/xml/XmlDocument.h"
#include "signing/dXMLSecure.h"
#include "signing/gWyborCertyfikatu.h"
#include "signing/tests/SigningTestBed.h"
#include "ui/forms/KvnModal.h"

#include <QDateTime>
#include <QFile>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <iostream>
#include <openssl/asn1.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

namespace {

const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kWsse =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
const QString kXades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");
const XmlNamespaces kNs{{QStringLiteral("s"), kSoap},
                        {QStringLiteral("wsse"), kWsse},
                        {QStringLiteral("ds"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#")},
                        {QStringLiteral("xades"), kXades}};

const QByteArray kKoperta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:v201=\"urn:test:kontekst\">\n"
    "  <soapenv:Header>\n"
    "    <v201:kontekstWywolania><v201:atrybut>Zażółć gęślą jaźń</v201:atrybut></v201:kontekstWywolania>\n"
    "  </soapenv:Header>\n"
    "  <soapenv:Body><zap:zapytanie xmlns:zap=\"urn:test:zapytanie\">Jan Kowalski</zap:zapytanie>"
    "</soapenv:Body>\n"
    "</soapenv:Envelope>";

const QByteArray kHaslo = "tajne hasło";

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SoapSignatureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bed = std::make_unique<SigningTestBed>();
        pem = SigningTestBed::Pem(bed->signer, QString::fromUtf8(kHaslo));
        signerPem = bed->signer.WriteCertificate(bed->Path(QStringLiteral("signer.pem")));
    }
    static void TearDownTestSuite() { bed.reset(); }

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        ZapomnijCertyfikat();
    }
    void TearDown() override { ZapomnijCertyfikat(); }

    // xmlsec1's verdict over the signature with the signer's key, the signed parts named by Id.
    static int Xmlsec1(const QByteArray& signedXml, const QStringList& idNodes) {
        const QString file = bed->Path(QStringLiteral("koperta.xml"));
        SigningTestBed::WriteFile(file, signedXml);
        QStringList arguments = {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"), signerPem};
        for (const QString& node : idNodes)
            arguments << QStringLiteral("--id-attr:Id") << node;
        QByteArray output;
        const int code = SigningTestBed::Run(QStringLiteral("xmlsec1"), arguments << file, &output);
        if (code != 0)
            std::cerr << output.toStdString();
        return code;
    }

    static int WssXmlsec1(const QByteArray& signedXml) {
        return Xmlsec1(signedXml, {QStringLiteral("Body"), QStringLiteral("kontekstWywolania")});
    }

    static std::vector<XmlNode> References(const XmlDocument& document) {
        return document.XPathNodes(QStringLiteral("//wsse:Security/ds:Signature/ds:SignedInfo/ds:Reference"),
                                   kNs);
    }

    static QByteArray Token(const XmlDocument& document) {
        return QByteArray::fromBase64(
            document.XPathString(QStringLiteral("string(//wsse:BinarySecurityToken)"), kNs).toLatin1());
    }

    static inline std::unique_ptr<SigningTestBed> bed;
    static inline QByteArray pem;
    static inline QString signerPem;
    QTemporaryDir home;
};

TEST_F(SoapSignatureTest, WssSignsTheBodyAndTheCallContext) {
    ASSERT_TRUE(PodpiszWSS(kKoperta, pem, kHaslo, "kontekstWywolania")) << BladPodpisu.toStdString();
    EXPECT_TRUE(BladPodpisu.isEmpty());
    EXPECT_TRUE(PodpisanyXML.endsWith('\n'));
    EXPECT_EQ(WssXmlsec1(PodpisanyXML), 0);
    const XmlDocument document = XmlDocument::Parse(PodpisanyXML);
    const auto references = References(document);
    ASSERT_EQ(references.size(), 2u);
    const QString body =
        document.XPathString(QStringLiteral("string(/s:Envelope/s:Body/@*[local-name()='Id'])"), kNs);
    const QString context =
        document.XPathString(QStringLiteral("string(/s:Envelope/s:Header/*[local-name()='kontekstWywolania']"
                                            "/@*[local-name()='Id'])"),
                             kNs);
    EXPECT_EQ(references[0].Attribute(QStringLiteral("URI")), u'#' + body);
    EXPECT_EQ(references[1].Attribute(QStringLiteral("URI")), u'#' + context);
    // The key information refers to the token, which carries the signer's certificate.
    const QString tokenId =
        document.XPathString(QStringLiteral("string(//wsse:BinarySecurityToken/@*[local-name()='Id'])"), kNs);
    EXPECT_EQ(document.XPathString(QStringLiteral("string(//ds:KeyInfo/wsse:SecurityTokenReference/"
                                                  "wsse:Reference/@URI)"),
                                   kNs),
              u'#' + tokenId);
    EXPECT_EQ(Token(document), bed->signer.CertificateDer());
    EXPECT_TRUE(document.XPathString(QStringLiteral("string(//wsse:BinarySecurityToken/@ValueType)"), kNs)
                    .endsWith(QLatin1String("#X509v3")));
}

TEST_F(SoapSignatureTest, TheInstallationChoosesTheAlgorithms) {
    const struct {
        const char* przypadek;
        QString kanonizacja, podpis, skrot;
        QString oczekiwanaKanonizacja, oczekiwanyPodpis, oczekiwanySkrot;
    } przypadki[] = {
        {"domyślne",
         {},
         {},
         {},
         QStringLiteral("http://www.w3.org/2001/10/xml-exc-c14n#"),
         QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"),
         QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256")},
        {"ustawione", QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315"),
         QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1"),
         QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1"),
         QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315"),
         QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1"),
         QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1")},
    };
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.przypadek);
        TKvnProgram program;
        const QString sekcja = QStringLiteral("PodpisElektroniczny");
        program.IniFile.WriteAsString(sekcja, QStringLiteral("WSSKanonizacja"), przypadek.kanonizacja);
        program.IniFile.WriteAsString(sekcja, QStringLiteral("WSSPodpis"), przypadek.podpis);
        program.IniFile.WriteAsString(sekcja, QStringLiteral("WSSSkrot"), przypadek.skrot);
        ASSERT_TRUE(PodpiszWSS(kKoperta, pem, kHaslo, "kontekstWywolania")) << BladPodpisu.toStdString();
        EXPECT_EQ(WssXmlsec1(PodpisanyXML), 0);
        const XmlDocument document = XmlDocument::Parse(PodpisanyXML);
        const QString signedInfo = QStringLiteral("//wsse:Security/ds:Signature/ds:SignedInfo/");
        EXPECT_EQ(document.XPathString(QStringLiteral("string(") + signedInfo +
                                           QStringLiteral("ds:CanonicalizationMethod/@Algorithm)"),
                                       kNs),
                  przypadek.oczekiwanaKanonizacja);
        EXPECT_EQ(document.XPathString(QStringLiteral("string(") + signedInfo +
                                           QStringLiteral("ds:SignatureMethod/@Algorithm)"),
                                       kNs),
                  przypadek.oczekiwanyPodpis);
        for (const XmlNode& reference : References(document)) {
            EXPECT_EQ(reference.XPathString(QStringLiteral("string(ds:DigestMethod/@Algorithm)"), kNs),
                      przypadek.oczekiwanySkrot);
            EXPECT_EQ(
                reference.XPathString(QStringLiteral("string(ds:Transforms/ds:Transform/@Algorithm)"), kNs),
                przypadek.oczekiwanaKanonizacja);
        }
    }
}

TEST_F(SoapSignatureTest, AChangedByteInASignedPartFailsTheCheck) {
    ASSERT_TRUE(PodpiszWSS(kKoperta, pem, kHaslo, "kontekstWywolania")) << BladPodpisu.toStdString();
    const struct {
        const char* czesc;
        QByteArray przed, po;
    } zmiany[] = {
        {"Body", "Jan Kowalski", "Jan Kowalsky"},
        {"kontekst", "gęślą", "gęśla"},
    };
    for (const auto& zmiana : zmiany) {
        SCOPED_TRACE(zmiana.czesc);
        QByteArray zmieniony = PodpisanyXML;
        ASSERT_TRUE(zmieniony.contains(zmiana.przed));
        zmieniony.replace(zmiana.przed, zmiana.po);
        EXPECT_NE(WssXmlsec1(zmieniony), 0);
    }
}

TEST_F(SoapSignatureTest, OnlyADirectChildOfTheHeaderIsSigned) {
    for (const QByteArray& nazwa : {QByteArray("atrybut"), QByteArray("brak"), QByteArray()}) {
        SCOPED_TRACE(nazwa.toStdString());
        ASSERT_TRUE(PodpiszWSS(kKoperta, pem, kHaslo, nazwa)) << BladPodpisu.toStdString();
        const XmlDocument document = XmlDocument::Parse(PodpisanyXML);
        EXPECT_EQ(References(document).size(), 1u);
        EXPECT_EQ(Xmlsec1(PodpisanyXML, {QStringLiteral("Body")}), 0);
        EXPECT_TRUE(
            document.XPathString(QStringLiteral("string(//*[local-name()='atrybut']/@*)"), kNs).isEmpty());
    }
}

TEST_F(SoapSignatureTest, AnExistingSecurityHeaderIsReusedAndAMissingHeaderIsMade) {
    const QByteArray zNaglowkiem =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header>"
        "<wsse:Security xmlns:wsse=\"" +
        kWsse.toUtf8() +
        "\"><wsse:UsernameToken><wsse:Username>lekarz</wsse:Username></wsse:UsernameToken></wsse:Security>"
        "</s:Header><s:Body><a>1</a></s:Body></s:Envelope>";
    const QByteArray bezNaglowka =
        "<s:Envelope "
        "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><a>1</a></s:Body></s:Envelope>";
    for (const QByteArray& koperta : {zNaglowkiem, bezNaglowka}) {
        ASSERT_TRUE(PodpiszWSS(koperta, pem, kHaslo, "kontekstWywolania")) << BladPodpisu.toStdString();
        const XmlDocument document = XmlDocument::Parse(PodpisanyXML);
        EXPECT_EQ(document.XPathNodes(QStringLiteral("//wsse:Security"), kNs).size(), 1u);
        EXPECT_EQ(document.XPathNodes(QStringLiteral("/s:Envelope/s:Header/wsse:Security/ds:Signature"), kNs)
                      .size(),
                  1u);
        EXPECT_EQ(document.XPathNodes(QStringLiteral("/s:Envelope/*"), kNs).size(), 2u);
        EXPECT_EQ(Xmlsec1(PodpisanyXML, {QStringLiteral("Body")}), 0);
    }
    EXPECT_EQ(XmlDocument::Parse(PodpisanyXML).Root().FirstChildElement().LocalName(),
              QStringLiteral("Header"));
    ASSERT_TRUE(PodpiszWSS(zNaglowkiem, pem, kHaslo, {}));
    EXPECT_EQ(
        XmlDocument::Parse(PodpisanyXML)
            .XPathString(QStringLiteral("string(//wsse:Security/wsse:UsernameToken/wsse:Username)"), kNs),
        QStringLiteral("lekarz"));
}

TEST_F(SoapSignatureTest, ACertificateThatCannotBeReadLeavesTheEnvelopeUnsigned) {
    const struct {
        const char* przypadek;
        QByteArray certyfikat, haslo;
    } przypadki[] = {
        {"złe hasło", pem, "inne"},
        {"uszkodzony PEM", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", kHaslo},
        {"bez klucza", bed->signer.CertificatePem(), kHaslo},
    };
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.przypadek);
        for (const bool wss : {true, false}) {
            const bool ok =
                wss ? PodpiszWSS(kKoperta, przypadek.certyfikat, przypadek.haslo, "kontekstWywolania")
                    : PodpiszSOAP(kKoperta, przypadek.certyfikat, przypadek.haslo);
            EXPECT_FALSE(ok);
            EXPECT_EQ(PodpisanyXML, kKoperta);
            const QString prefix = QStringLiteral("Błąd odczytu certyfikatu : ");
            ASSERT_TRUE(BladPodpisu.startsWith(prefix)) << BladPodpisu.toStdString();
            bool liczba = false;
            EXPECT_GT(BladPodpisu.mid(prefix.size()).toULong(&liczba), 0u);
            EXPECT_TRUE(liczba) << BladPodpisu.toStdString();
        }
    }
}

TEST_F(SoapSignatureTest, APkiPathTokenCarriesTheChainFromTheAuthority) {
    QFile plik(KvnCertStore::Folder() + QStringLiteral("/podpis.pem"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write(SigningTestBed::Pem(bed->signer) + bed->ca.Root().CertificatePem());
    plik.close();
    KvnModalScope scope;
    scope.Next([](QWidget& window) {
        dynamic_cast<TdlgWyborCertyfikatu&>(window).grdCertyfikaty->setCurrentCell(0, 0);
        return true;
    });
    TdmXMLSecure module;
    const QByteArray signedXml = module.dmSignWSS(kKoperta, "kontekstWywolania", true);
    EXPECT_EQ(WssXmlsec1(signedXml), 0);
    const XmlDocument document = XmlDocument::Parse(signedXml);
    EXPECT_TRUE(document.XPathString(QStringLiteral("string(//wsse:BinarySecurityToken/@ValueType)"), kNs)
                    .endsWith(QLatin1String("#X509PKIPathv1")));
    // SEQUENCE OF Certificate, read back by OpenSSL one certificate after the other.
    const QByteArray path = Token(document);
    ASSERT_GT(path.size(), 4);
    ASSERT_EQ(path[0], '\x30');
    const auto* bytes = reinterpret_cast<const unsigned char*>(path.constData());
    long length = 0;
    int tag = 0, klass = 0;
    ASSERT_EQ(ASN1_get_object(&bytes, &length, &tag, &klass, path.size()) & 0x80, 0);
    ASSERT_EQ(reinterpret_cast<const char*>(bytes) + length, path.constData() + path.size());
    QList<QByteArray> chain;
    while (reinterpret_cast<const char*>(bytes) < path.constData() + path.size()) {
        const unsigned char* start = bytes;
        X509* certificate =
            d2i_X509(nullptr, &bytes, path.constData() + path.size() - reinterpret_cast<const char*>(bytes));
        ASSERT_NE(certificate, nullptr);
        chain << QByteArray(reinterpret_cast<const char*>(start), static_cast<int>(bytes - start));
        X509_free(certificate);
    }
    EXPECT_EQ(chain, (QList<QByteArray>{bed->ca.Root().CertificateDer(), bed->signer.CertificateDer()}));
}

TEST_F(SoapSignatureTest, ASoapSignatureCarriesXadesPropertiesOfTheCertificate) {
    const QDateTime przed = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(PodpiszSOAP(kKoperta, pem, kHaslo)) << BladPodpisu.toStdString();
    EXPECT_TRUE(PodpisanyXML.endsWith('\n'));
    EXPECT_EQ(Xmlsec1(PodpisanyXML, {QStringLiteral("Body"), kXades + QStringLiteral(":SignedProperties")}),
              0);
    const XmlDocument document = XmlDocument::Parse(PodpisanyXML);
    EXPECT_EQ(References(document).size(), 2u);
    EXPECT_TRUE(
        document.XPathString(QStringLiteral("string(//wsse:BinarySecurityToken/@*[local-name()='Id'])"), kNs)
            .startsWith(QLatin1String("id-")));
    const std::unique_ptr<KvnCertificate> certyfikat = KvnCertificate::Load(pem, QString::fromUtf8(kHaslo));
    const QByteArray der = certyfikat->Der();
    QByteArray skrot(SHA_DIGEST_LENGTH, '\0');
    SHA1(reinterpret_cast<const unsigned char*>(der.constData()), static_cast<size_t>(der.size()),
         reinterpret_cast<unsigned char*>(skrot.data()));
    const QString cert = QStringLiteral("//xades:SignedProperties//xades:SigningCertificate/xades:Cert/");
    EXPECT_EQ(document
                  .XPathString(QStringLiteral("string(") + cert +
                                   QStringLiteral("xades:CertDigest/ds:DigestValue)"),
                               kNs)
                  .trimmed(),
              QString::fromLatin1(skrot.toBase64()));
    EXPECT_EQ(document.XPathString(QStringLiteral("string(") + cert +
                                       QStringLiteral("xades:IssuerSerial/ds:X509SerialNumber)"),
                                   kNs),
              certyfikat->SerialDecimal());
    EXPECT_EQ(document.XPathString(QStringLiteral("string(") + cert +
                                       QStringLiteral("xades:IssuerSerial/ds:X509IssuerName)"),
                                   kNs),
              certyfikat->IssuerName());
    const QDateTime czas = QDateTime::fromString(
        document.XPathString(QStringLiteral("string(//xades:SigningTime)"), kNs), Qt::ISODate);
    EXPECT_TRUE(czas.isValid());
    EXPECT_GE(czas, przed);
    EXPECT_LE(czas, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(document.XPathNodes(QStringLiteral("//xades:SignaturePolicyImplied"), kNs).size(), 1u);
}

TEST_F(SoapSignatureTest, CmsSignaturesPassOpenssl) {
    OdczytajCertyfikat(pem, kHaslo);
    ASSERT_TRUE(JestZapamietanyCertyfikat());
    const QByteArray tresc = QByteArray("Karta informacyjna") + QByteArray(1, '\0') + "\x01\xFF zażółć\r\n";
    const QString zrodlo = bed->Path(QStringLiteral("karta.bin"));
    SigningTestBed::WriteFile(zrodlo, tresc);
    for (const bool odlaczony : {false, true}) {
        SCOPED_TRACE(odlaczony ? "odłączony" : "dołączony");
        const QString podpis =
            bed->Path(odlaczony ? QStringLiteral("karta.p7s") : QStringLiteral("karta.p7m"));
        TdmXMLSecure module;
        EXPECT_EQ(module.dmSignFile(zrodlo, podpis, odlaczony), 0);
        const QString odczyt = bed->Path(QStringLiteral("odczyt.bin"));
        QFile::remove(odczyt);
        QStringList arguments = {QStringLiteral("cms"),     QStringLiteral("-verify"),
                                 QStringLiteral("-inform"), QStringLiteral("DER"),
                                 QStringLiteral("-in"),     podpis,
                                 QStringLiteral("-CAfile"), bed->caFile,
                                 QStringLiteral("-out"),    odczyt};
        if (odlaczony)
            arguments << QStringLiteral("-content") << zrodlo << QStringLiteral("-binary");
        QByteArray output;
        EXPECT_EQ(SigningTestBed::Run(QStringLiteral("openssl"), arguments, &output), 0)
            << output.toStdString();
        EXPECT_EQ(ReadFile(odczyt), tresc);
        EXPECT_EQ(ReadFile(podpis).contains(tresc), !odlaczony);
        // The signed attributes: signing time and message digest.
        SigningTestBed::Run(QStringLiteral("openssl"),
                            {QStringLiteral("cms"), QStringLiteral("-cmsout"), QStringLiteral("-print"),
                             QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), podpis},
                            &output);
        EXPECT_TRUE(output.contains("signingTime")) << output.toStdString();
        EXPECT_TRUE(output.contains("messageDigest"));
        EXPECT_TRUE(output.contains("sha1"));
    }
}

TEST_F(SoapSignatureTest, AnRs256SignaturePassesOpenssl) {
    const QByteArray dane = "eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJsZWthcnoifQ";
    TdmXMLSecure module;
    const QByteArray podpis = module.dmSignRS256(dane, pem, kHaslo);
    SigningTestBed::WriteFile(bed->Path(QStringLiteral("dane.txt")), dane);
    SigningTestBed::WriteFile(bed->Path(QStringLiteral("sig.bin")), podpis);
    QByteArray klucz;
    ASSERT_EQ(SigningTestBed::Run(QStringLiteral("openssl"),
                                  {QStringLiteral("x509"), QStringLiteral("-pubkey"),
                                   QStringLiteral("-noout"), QStringLiteral("-in"), signerPem},
                                  &klucz),
              0);
    SigningTestBed::WriteFile(bed->Path(QStringLiteral("pub.pem")), klucz);
    QByteArray output;
    EXPECT_EQ(
        SigningTestBed::Run(QStringLiteral("openssl"),
                            {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"),
                             bed->Path(QStringLiteral("pub.pem")), QStringLiteral("-signature"),
                             bed->Path(QStringLiteral("sig.bin")), bed->Path(QStringLiteral("dane.txt"))},
                            &output),
        0)
        << output.toStdString();
    EXPECT_THROW(module.dmSignRS256(dane, pem, "złe"), EKvnError);
}
