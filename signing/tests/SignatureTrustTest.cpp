#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/xml/XmlDocument.h"
#include "signing/XmlSecContext.h"
#include "signing/dXMLSecure.h"
#include "signing/tests/SigningSessionTest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <openssl/x509.h>

// Whom the verification report names and which certificates it takes for a signer: the names come
// from the certificate that verified the value, only the installation's authorities vouch for a
// signer, who must hold a certificate meant for signing, valid when the document says it was
// signed, with no certificate of its chain revoked.
namespace {

const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kXades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");
const XmlNamespaces kNs{{QStringLiteral("ds"), kDs}, {QStringLiteral("xades"), kXades}};

const QByteArray kDokument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dokument Id=\"dok-1\" xmlns=\"urn:test\">\n"
    "  <pacjent>Jan Kowalski</pacjent>\n  <rozpoznanie>J06.9</rozpoznanie>\n</dokument>";

const QString kNiezaufany = QStringLiteral("Certyfikat nie jest zaufany");
const QString kNiepelny = QStringLiteral("Łańcuch certyfikatów nie został w pełni zweryfikowany");
const QString kNiewazny = QStringLiteral("Certyfikat jest nieważny");
const QString kNiesprawdzony = QStringLiteral("Nie sprawdzono unieważnienia certyfikatu");
const QString kZnacznik = QStringLiteral("Znacznik czasu podpisu nie został zweryfikowany");
const QString kPoprawna = QStringLiteral("Sygnatura jest poprawna");
const QString kReferencje = QStringLiteral("Referencje są poprawne");

// The report's verdict on the certificate: its one line, or empty when it has none.
QString OCertyfikacie(const QStringList& raport) {
    QString linia;
    for (const QString& l : raport)
        if (l == kNiezaufany || l == kNiepelny || l == kNiewazny || l == kNiesprawdzony) {
            EXPECT_TRUE(linia.isEmpty()) << raport.join(u'\n').toStdString();
            linia = l;
        }
    return linia;
}

} // namespace

class SignatureTrustTest : public SigningSessionTest {
protected:
    void TearDown() override {
        qunsetenv("SSL_CERT_FILE");
        bed->stampOffset = 0;
        SigningSessionTest::TearDown();
    }

    void UstawPlikCA(const QString& plik) {
        program->IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"), plik);
    }

    // The document signed with the certificate (XAdES, the key value, the names when asked).
    static QByteArray Podpisany(const TestCertificate& certyfikat, bool nazwy = false, bool czas = false) {
        OdczytajCertyfikat(SigningTestBed::Pem(certyfikat), {});
        EXPECT_TRUE(JestZapamietanyCertyfikat());
        EXPECT_TRUE(PodpiszXML(kDokument, czas, true, false, true, nazwy)) << BladPodpisu.toStdString();
        return PodpisanyXML;
    }

    // The signed document changed and signed again with the signer's own key, as a signer who
    // writes what he likes into the signed properties would.
    static QByteArray Przepodpisany(const QByteArray& podpisany,
                                    const std::function<void(XmlDocument&)>& zmiana) {
        XmlDocument dokument = XmlDocument::Parse(podpisany);
        zmiana(dokument);
        for (const XmlNode& z : dokument.XPathNodes(QStringLiteral("//*[@Id]")))
            XmlSecContext::RegisterId(dokument, z);
        const std::unique_ptr<KvnCertificate> certyfikat =
            KvnCertificate::Load(SigningTestBed::Pem(bed->signer), {});
        XmlSecContext::Sign(dokument.XPathNode(QStringLiteral("//ds:Signature"), kNs), *certyfikat);
        return dokument.ToUtf8();
    }

    static QString Punkt() {
        return QStringLiteral("crlDistributionPoints=URI:") + bed->server.Url(QStringLiteral("/crl.der"));
    }
};

TEST_F(SignatureTrustTest, TheReportNamesTheCertificateWhoseKeyVerifiedTheValue) {
    const QByteArray zNazwami = Podpisany(bed->signer, true);
    const QByteArray bezNazw = Podpisany(bed->signer, false);
    const TestCertificate anna = SigningTestBed::Signer(bed->ca, QStringLiteral("dr Anna Nowak"), {Punkt()});
    const auto ustaw = [](const QString& sciezka, const QString& tekst) {
        return [=](XmlDocument& d) { d.XPathNode(sciezka, kNs).SetText(tekst); };
    };
    const QString podmiot = QStringLiteral("//ds:KeyInfo/ds:X509Data/ds:X509SubjectName");
    const struct {
        const char* nazwa;
        QByteArray zrodlo;
        std::function<void(XmlDocument&)> zmiana;
        bool odrzucony;
    } przypadki[] = {
        {"bez zmian", zNazwami, [](XmlDocument&) {}, false},
        {"podpis bez nazw", bezNazw, [](XmlDocument&) {}, false},
        {"ta sama nazwa zapisana inaczej", zNazwami,
         ustaw(podmiot, QStringLiteral(" cn = JAN  Podpisujący ")), false},
        {"właściciel zmieniony", zNazwami, ustaw(podmiot, QStringLiteral("CN=dr Anna Nowak")), true},
        {"wystawca zmieniony", zNazwami,
         ustaw(QStringLiteral("//ds:X509IssuerSerial/ds:X509IssuerName"), QStringLiteral("CN=Inne CA")),
         true},
        {"numer zmieniony", zNazwami,
         ustaw(QStringLiteral("//ds:X509IssuerSerial/ds:X509SerialNumber"), QStringLiteral("12345")), true},
        {"nazwa innej osoby w drugich danych", bezNazw,
         [](XmlDocument& d) {
             XmlNode dane = d.XPathNode(QStringLiteral("//ds:KeyInfo"), kNs)
                                .AddElement(QStringLiteral("ds:X509Data"), kDs);
             dane.AddElement(QStringLiteral("ds:X509SubjectName"), kDs)
                 .SetText(QStringLiteral("CN=dr Anna Nowak"));
         },
         true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        XmlDocument dokument = XmlDocument::Parse(p.zrodlo);
        p.zmiana(dokument);
        const QStringList raport = RaportPodpisuXML(dokument.ToUtf8());
        const std::string tekst = raport.join(u'\n').toStdString();
        ASSERT_GE(raport.size(), 5) << tekst;
        EXPECT_EQ(raport.at(3), QStringLiteral("Wystawca : CN=Testowe CA")) << tekst;
        EXPECT_EQ(raport.at(4), QStringLiteral("Właściciel : CN=Jan Podpisujący")) << tekst;
        EXPECT_EQ(raport.contains(kPoprawna), !p.odrzucony) << tekst;
        EXPECT_EQ(raport.contains(kReferencje), !p.odrzucony) << tekst;
        if (p.odrzucony) {
            EXPECT_EQ(raport.at(raport.size() - 2), QStringLiteral("Wystąpił błąd podczas weryfikacji"))
                << tekst;
            EXPECT_TRUE(raport.last().startsWith(QStringLiteral("--> "))) << tekst;
            EXPECT_TRUE(raport.last().contains(QStringLiteral("złożono podpis"))) << tekst;
        }
    }

    // Another person's certificate put in the signer's place: its key does not verify the value,
    // and the report names no one.
    XmlDocument podmieniony = XmlDocument::Parse(zNazwami);
    podmieniony.XPathNode(QStringLiteral("//ds:X509Certificate"), kNs)
        .SetText(QString::fromLatin1(anna.CertificateDer().toBase64()));
    podmieniony.XPathNode(podmiot, kNs).SetText(QStringLiteral("CN=dr Anna Nowak"));
    const QStringList raport = RaportPodpisuXML(podmieniony.ToUtf8());
    EXPECT_EQ(raport.at(4), QStringLiteral("Właściciel : ")) << raport.join(u'\n').toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("W sygnaturze brak poprawnego klucza publicznego")));
    EXPECT_FALSE(raport.contains(kReferencje));
}

// The signed properties name the signing certificate by its digest, which the signer may write as
// he likes under his own key: a digest of another person's certificate is refused like any other
// name of someone who did not sign, a digest of his own by another method is his.
TEST_F(SignatureTrustTest, TheSignedPropertiesNameTheCertificateThatSigned) {
    const QByteArray podpisany = Podpisany(bed->signer);
    const TestCertificate anna = SigningTestBed::Signer(bed->ca, QStringLiteral("dr Anna Nowak"), {Punkt()});
    const QString skrot = QStringLiteral("//xades:SigningCertificate/xades:Cert/xades:CertDigest");
    const auto skrotem = [&](const QString& metoda, const QByteArray& wartosc) {
        return [=](XmlDocument& d) {
            d.XPathNode(skrot + QStringLiteral("/ds:DigestMethod"), kNs)
                .SetAttribute(QStringLiteral("Algorithm"), metoda);
            d.XPathNode(skrot + QStringLiteral("/ds:DigestValue"), kNs).SetText(QString::fromLatin1(wartosc));
        };
    };
    const QString sha1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
    const QString sha256 = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    const QByteArray wlasny = bed->signer.CertificateDer();
    const struct {
        const char* nazwa;
        std::function<void(XmlDocument&)> zmiana;
        const char* blad;
    } przypadki[] = {
        {"bez zmian", [](XmlDocument&) {}, nullptr},
        {"własny innym skrótem",
         skrotem(sha256, QCryptographicHash::hash(wlasny, QCryptographicHash::Sha256).toBase64()), nullptr},
        {"certyfikat innej osoby",
         skrotem(sha1, QCryptographicHash::hash(anna.CertificateDer(), QCryptographicHash::Sha1).toBase64()),
         "złożono podpis"},
        {"skrót własnego inną metodą",
         skrotem(sha256, QCryptographicHash::hash(wlasny, QCryptographicHash::Sha1).toBase64()),
         "złożono podpis"},
        {"nieznana metoda",
         skrotem(QStringLiteral("urn:nieznany"),
                 QCryptographicHash::hash(wlasny, QCryptographicHash::Sha1).toBase64()),
         "Nieznana metoda skrótu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QStringList raport = RaportPodpisuXML(Przepodpisany(podpisany, p.zmiana));
        const std::string tekst = raport.join(u'\n').toStdString();
        EXPECT_EQ(raport.contains(kPoprawna), p.blad == nullptr) << tekst;
        EXPECT_EQ(raport.contains(kReferencje), p.blad == nullptr) << tekst;
        if (p.blad) {
            EXPECT_TRUE(raport.last().contains(QString::fromUtf8(p.blad))) << tekst;
        }
    }
}

// A qualified certificate's name has many parts, some escaped, one of several attributes, one of a
// type only its number names: the name the system writes of it must read back as the same name,
// and a change in any part of it must not.
TEST_F(SignatureTrustTest, ANameOfManyPartsMatchesItselfAndNothingElse) {
    TestCertificateRequest zadanie{
        QStringLiteral("Jan Podpisujący"), {Punkt()}, QStringLiteral("critical,nonRepudiation"), true};
    zadanie.Names = {{QStringLiteral("+serialNumber"), QStringLiteral("PNOPL-80010112345")},
                     {QStringLiteral("GN"), QStringLiteral("Jan")},
                     {QStringLiteral("SN"), QStringLiteral("Podpisujący")},
                     {QStringLiteral("O"), QStringLiteral("Szpital \"Zdrowie\", Oddział 2; Łódź")},
                     {QStringLiteral("2.5.4.97"), QStringLiteral("VATPL-1234567890")},
                     {QStringLiteral("1.2.3.4.5"), QStringLiteral(" pole nieznane")},
                     {QStringLiteral("C"), QStringLiteral("PL")}};
    const TestCertificate certyfikat = bed->ca.Issue(zadanie);
    X509_up_ref(certyfikat.Certificate.get());
    const QString nazwa = KvnCertificate(certyfikat.Certificate.get(), nullptr).SubjectName();
    const QByteArray podpisany = Podpisany(certyfikat, true);
    const QString podmiot = QStringLiteral("//ds:KeyInfo/ds:X509Data/ds:X509SubjectName");
    ASSERT_EQ(XmlDocument::Parse(podpisany).XPathString(podmiot, kNs), nazwa);
    const struct {
        const char* nazwa;
        QString tekst;
        bool odrzucony;
    } przypadki[] = {
        {"jak zapisany", nazwa, false},
        {"inny numer organizacji",
         QString(nazwa).replace(QStringLiteral("1234567890"), QStringLiteral("1234567891")), true},
        {"bez drugiego atrybutu pierwszej części",
         QString(nazwa).remove(QStringLiteral("serialNumber=PNOPL-80010112345+")), true},
        {"inny kraj", QString(nazwa).replace(QStringLiteral("C=PL"), QStringLiteral("C=DE")), true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ASSERT_NE(p.tekst == nazwa, p.odrzucony) << nazwa.toStdString();
        XmlDocument dokument = XmlDocument::Parse(podpisany);
        dokument.XPathNode(podmiot, kNs).SetText(p.tekst);
        const QStringList raport = RaportPodpisuXML(dokument.ToUtf8());
        EXPECT_EQ(raport.value(4), QStringLiteral("Właściciel : ") + nazwa);
        EXPECT_EQ(raport.contains(kReferencje), !p.odrzucony) << raport.join(u'\n').toStdString();
    }
}

TEST_F(SignatureTrustTest, OnlyCertificatesMeantForSigningOfTheInstallationsAuthoritiesSign) {
    const QString punkt = Punkt();
    const auto wydany = [&](const char* nazwa, const QString& uzycie, const QStringList& inne) {
        QStringList rozszerzenia = inne;
        rozszerzenia << punkt;
        return bed->ca.Issue({QString::fromUtf8(nazwa), rozszerzenia, uzycie, true});
    };
    const struct {
        const char* nazwa;
        TestCertificate certyfikat;
        QString linia;
    } przypadki[] = {
        {"serwer TLS",
         wydany("serwer.szpital.test", QStringLiteral("critical,keyEncipherment"),
                {QStringLiteral("extendedKeyUsage=serverAuth")}),
         kNiewazny},
        {"serwer TLS z digitalSignature",
         wydany("www.szpital.test", QStringLiteral("critical,digitalSignature,keyEncipherment"),
                {QStringLiteral("extendedKeyUsage=serverAuth")}),
         kNiewazny},
        {"urząd znacznika czasu", bed->tsa, kNiewazny},
        {"bez użycia klucza", wydany("Bez Użycia", QString(), {}), kNiewazny},
        {"tylko szyfrowanie", wydany("Szyfrujący", QStringLiteral("critical,keyEncipherment"), {}),
         kNiewazny},
        {"niezaprzeczalność", wydany("Niezaprzeczalny", QStringLiteral("critical,nonRepudiation"), {}),
         QString()},
        {"klient i poczta",
         wydany("Klient Poczty", QStringLiteral("critical,digitalSignature"),
                {QStringLiteral("extendedKeyUsage=clientAuth,emailProtection")}),
         QString()},
        {"podpisywanie dokumentów",
         wydany("Podpisujący Dokumenty", QStringLiteral("critical,digitalSignature"),
                {QStringLiteral("extendedKeyUsage=1.3.6.1.5.5.7.3.36")}),
         QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QStringList raport = RaportPodpisuXML(Podpisany(p.certyfikat));
        EXPECT_TRUE(raport.contains(kPoprawna)) << raport.join(u'\n').toStdString();
        EXPECT_EQ(OCertyfikacie(raport), p.linia) << raport.join(u'\n').toStdString();
    }

    // The system's authorities vouch for web servers, not for signers: a signer of an authority
    // found there only is not trusted (a signer that sends the check to no list or responder).
    const QByteArray podpisany = Podpisany(bed->bezDanych);
    UstawPlikCA(QString());
    qputenv("SSL_CERT_FILE", bed->caFile.toLocal8Bit());
    EXPECT_EQ(OCertyfikacie(RaportPodpisuXML(podpisany)), kNiepelny);
    UstawPlikCA(bed->caFile);
    EXPECT_EQ(OCertyfikacie(RaportPodpisuXML(podpisany)), kNiesprawdzony);
}

TEST_F(SignatureTrustTest, TheCertificateMustHoldWhenTheDocumentSaysItWasSigned) {
    const QByteArray podpisany = Podpisany(bed->signer);
    const auto czasPodpisu = [&](const QString& czas) {
        return Przepodpisany(podpisany, [&](XmlDocument& d) {
            d.XPathNode(QStringLiteral("//xades:SigningTime"), kNs).SetText(czas);
        });
    };
    const QDateTime teraz = QDateTime::currentDateTimeUtc();
    // The signer's certificate holds from an hour ago.
    const struct {
        const char* nazwa;
        QString czas;
        QString linia;
    } przypadki[] = {
        {"dziesięć minut temu", teraz.addSecs(-600).toString(Qt::ISODate), QString()},
        {"w strefie czasu", teraz.addSecs(-600).toOffsetFromUtc(3600).toString(Qt::ISODate), QString()},
        {"przed wydaniem certyfikatu", teraz.addSecs(-2 * 3600).toString(Qt::ISODate), kNiewazny},
        {"po jego wygaśnięciu", teraz.addDays(3).toString(Qt::ISODate), kNiewazny},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QStringList raport = RaportPodpisuXML(czasPodpisu(p.czas));
        EXPECT_TRUE(raport.contains(kReferencje)) << raport.join(u'\n').toStdString();
        EXPECT_EQ(OCertyfikacie(raport), p.linia) << raport.join(u'\n').toStdString();
    }
    EXPECT_EQ(RaportPodpisuXML(czasPodpisu(QStringLiteral("wczoraj"))).last(),
              QStringLiteral("--> Niepoprawny czas złożenia podpisu: wczoraj"));

    // The time stamp's moment counts too, once the stamp holds.
    const QByteArray zeZnacznikiem = Podpisany(bed->signer, false, true);
    QStringList raport = RaportPodpisuXML(zeZnacznikiem);
    EXPECT_EQ(OCertyfikacie(raport), QString()) << raport.join(u'\n').toStdString();
    EXPECT_FALSE(raport.contains(kZnacznik));
    EXPECT_TRUE(raport.contains(kReferencje));

    bed->stampOffset = 3 * 24 * 3600;
    raport = RaportPodpisuXML(Podpisany(bed->signer, false, true));
    EXPECT_EQ(OCertyfikacie(raport), kNiewazny) << raport.join(u'\n').toStdString();
    EXPECT_FALSE(raport.contains(kZnacznik));
    bed->stampOffset = 0;

    // A stamp of another signature vouches for nothing here.
    const QString sciezka = QStringLiteral("//xades:EncapsulatedTimeStamp");
    const QString obcy = XmlDocument::Parse(Podpisany(bed->signer, false, true)).XPathString(sciezka, kNs);
    XmlDocument podmieniony = XmlDocument::Parse(zeZnacznikiem);
    podmieniony.XPathNode(sciezka, kNs).SetText(obcy);
    raport = RaportPodpisuXML(podmieniony.ToUtf8());
    EXPECT_TRUE(raport.contains(kZnacznik)) << raport.join(u'\n').toStdString();
    EXPECT_TRUE(raport.contains(kReferencje));
}

TEST_F(SignatureTrustTest, EveryCertificateOfTheChainIsCheckedForRevocation) {
    UstawPlikCA(bed->chainCaFile);
    const TestCertificate bezOdpowiedzi = SigningTestBed::Signer(
        bed->ca, QStringLiteral("Odpowiadający milczy"),
        {QStringLiteral("authorityInfoAccess=OCSP;URI:") + bed->server.Url(QStringLiteral("/brak"))});
    const struct {
        const char* nazwa;
        const TestCertificate& certyfikat;
        QString linia;
    } przypadki[] = {
        {"pod pośrednim", bed->podPosrednim, QString()},
        {"odwołany na liście", bed->revoked, kNiewazny},
        {"pod odwołanym pośrednim", bed->podOdwolanym, kNiewazny},
        {"pośredni bez danych unieważnienia", bed->podBezDanych, kNiesprawdzony},
        {"bez danych unieważnienia", bed->bezDanych, kNiesprawdzony},
        {"lista z przyszłości", bed->zListaZPrzyszlosci, kNiesprawdzony},
        {"odpowiadający OCSP nie odpowiada", bezOdpowiedzi, kNiesprawdzony},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QStringList raport = RaportPodpisuXML(Podpisany(p.certyfikat));
        EXPECT_EQ(OCertyfikacie(raport), p.linia) << raport.join(u'\n').toStdString();
        EXPECT_TRUE(raport.contains(kReferencje));
    }
}

TEST_F(SignatureTrustTest, ACertificateWithoutADistributionPointIsLookedUpByItsIssuersName) {
    const TestCertificate odwolany = SigningTestBed::Signer(bed->ca, QStringLiteral("Odwołany bez punktu"));
    QByteArray lista;
    ASSERT_EQ(SigningTestBed::Run(QStringLiteral("openssl"),
                                  {QStringLiteral("crl"), QStringLiteral("-inform"), QStringLiteral("DER"),
                                   QStringLiteral("-outform"), QStringLiteral("PEM")},
                                  &lista, bed->ca.Crl({&odwolany})),
              0);
    const QString plik = bed->Path(QStringLiteral("ca-z-lista.pem"));
    SigningTestBed::WriteFile(plik, bed->ca.Root().CertificatePem() + lista);
    UstawPlikCA(plik);
    EXPECT_EQ(OCertyfikacie(RaportPodpisuXML(Podpisany(odwolany))), kNiewazny);
    EXPECT_EQ(OCertyfikacie(RaportPodpisuXML(Podpisany(bed->bezDanych))), QString());

    // A list of the installation's issued tomorrow does not yet speak for today.
    ASSERT_EQ(SigningTestBed::Run(QStringLiteral("openssl"),
                                  {QStringLiteral("crl"), QStringLiteral("-inform"), QStringLiteral("DER"),
                                   QStringLiteral("-outform"), QStringLiteral("PEM")},
                                  &lista, bed->ca.Crl({&odwolany}, 24 * 3600, 2 * 24 * 3600)),
              0);
    SigningTestBed::WriteFile(plik, bed->ca.Root().CertificatePem() + lista);
    EXPECT_EQ(OCertyfikacie(RaportPodpisuXML(Podpisany(odwolany))), kNiesprawdzony);
}
