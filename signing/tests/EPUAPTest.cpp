#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "platform/xml/XmlDocument.h"
#include "registers/lookups/tXML.h"
#include "signing/dEPUAP.h"
#include "signing/tests/SigningTestBed.h"
#include "testsupport/InstallationKey.h"
#include "testsupport/WidokTestowy.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/HttpsTestBed.h"
#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>

namespace {

const QString kSciezka = QStringLiteral("/zp_signing_external_ws/services/TPSigning");
const QString kUsluga = QStringLiteral("urn:test:tpsigning");
const QString kWyjatki = QStringLiteral("urn:test:tpsigning:wyjatki");
const QByteArray kHaslo = "hasło komunikacyjne";
const QByteArray kDokument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zgoda><pacjent>Zażółć Gęślą</pacjent></zgoda>";

std::string Koperta(const QString& wnetrze) {
    return QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soapenv:Body>%1</soapenv:Body></soapenv:Envelope>")
        .arg(wnetrze)
        .toStdString();
}

} // namespace

class EPUAPTest : public SysdbaSessionTest {
protected:
    EPUAPTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        podpisy = std::make_unique<SigningTestBed>();
        usluga = std::make_unique<HttpsTestBed>();
        usluga->Server().Post(kSciezka, [](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            Otrzymane.push_back({QByteArray::fromStdString(request.get_header_value("SOAPAction")),
                                 QByteArray::fromStdString(request.body)});
            response.set_header("Content-Type", "text/xml; charset=utf-8");
            const bool dodanie = request.get_header_value("SOAPAction") == "\"addDocumentToSigning\"";
            if (dodanie && !BladDodania) {
                response.set_content(
                    Koperta(QStringLiteral("<ns:addDocumentToSigningResponse xmlns:ns=\"%1\">"
                                           "<addDocumentToSigningReturn>https://127.0.0.1/tp/"
                                           "podpis?id=77</addDocumentToSigningReturn>"
                                           "</ns:addDocumentToSigningResponse>")
                                .arg(kUsluga)),
                    "text/xml");
                return;
            }
            if (!Blad.isEmpty() && (dodanie || !BladDodania)) {
                response.status = 500;
                response.set_content(
                    Koperta(QStringLiteral(
                                "<soapenv:Fault><faultcode>soapenv:Server</faultcode>"
                                "<faultstring>Dokument nie istnieje</faultstring><detail>"
                                // Another service's error ahead of the platform's own.
                                "<o:inny xmlns:o=\"urn:test:obcy\"><errMessage>obcy</errMessage></o:inny>"
                                "<ns:WSSigningException xmlns:ns=\"%1\"><code>12</code>"
                                "<errMessage>%2</errMessage></ns:WSSigningException>"
                                "</detail></soapenv:Fault>")
                                .arg(kWyjatki, Blad.toHtmlEscaped())),
                    "text/xml");
                return;
            }
            // The signed document: what was handed over, with a mark of the signature.
            const XmlDocument zadanie = XmlDocument::Parse(Otrzymane.front().second);
            const QByteArray doc = QByteArray::fromBase64(
                zadanie.XPathString(QStringLiteral("string(//*[local-name()='doc'])")).toLatin1());
            const QByteArray podpisany = doc + "<!-- podpisany -->";
            response.set_content(
                Koperta(QStringLiteral("<ns:getSignedDocumentResponse xmlns:ns=\"%1\">"
                                       "<getSignedDocumentReturn>%2</getSignedDocumentReturn>"
                                       "</ns:getSignedDocumentResponse>")
                            .arg(kUsluga, QString::fromLatin1(podpisany.toBase64()))),
                "text/xml");
        });
        usluga->Start();
    }
    static void TearDownTestSuite() {
        usluga.reset();
        podpisy.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        ASSERT_TRUE(praca.isValid());
        Ustaw();
    }

    // The installation's settings and stored credentials, complete.
    void Ustaw() {
        Otrzymane.clear();
        Blad.clear();
        BladDodania = false;
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KatalogRoboczy"),
                                       praca.path());
        program->IniFile.WriteAsString(QStringLiteral("EPUAP"), QStringLiteral("Adres"),
                                       usluga->Url(kSciezka));
        program->IniFile.WriteAsString(QStringLiteral("EPUAP"), QStringLiteral("PrzestrzenNazw"), kUsluga);
        program->IniFile.WriteAsString(QStringLiteral("EPUAP"), QStringLiteral("PrzestrzenNazwWyjatku"),
                                       kWyjatki);
        program->IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                       usluga->CaFile());
        // The password as older versions stored it: Base64 of its UTF-8 bytes.
        Db().Exec("UPDATE SYSTEMU_POSWIADCZENIA SET EPUAP_CERT_WLASNY = :w, EPUAP_CERT_EPUAP = :e, "
                  "EPUAP_HASLO = :h",
                  {QString::fromUtf8(SigningTestBed::Pem(podpisy->signer, QString::fromUtf8(kHaslo))),
                   QString::fromUtf8(podpisy->ca.Root().CertificatePem()),
                   QString::fromLatin1(kHaslo.toBase64())});
    }

    // The browser ends on the address the step chooses from the success page's path.
    void Przegladarka(std::function<QString(const QString& sukces)> adres) {
        modal.Next([adres](QWidget&) {
            const QByteArray zadanie = Otrzymane.front().second;
            const XmlDocument dokument = XmlDocument::Parse(zadanie);
            const QString sukces =
                dokument.XPathString(QStringLiteral("string(//*[local-name()='successURL'])"));
            EXPECT_TRUE(QFileInfo::exists(sukces));
            EXPECT_EQ(WidokTestowy::Ostatni->Adres.toString(),
                      QStringLiteral("https://127.0.0.1/tp/podpis?id=77&tpOnly=true"));
            OstatniAdresPrzegladarki = adres(sukces);
            return true;
        });
    }

    QString Sekretne(const QString& nazwa) const { return praca.filePath(QStringLiteral("Secure/") + nazwa); }

    static inline std::unique_ptr<SigningTestBed> podpisy;
    static inline std::unique_ptr<HttpsTestBed> usluga;
    static inline std::mutex mutex;
    static inline std::vector<std::pair<QByteArray, QByteArray>> Otrzymane;
    static inline QString Blad;
    // The fault answers the hand-over instead of the fetch.
    static inline bool BladDodania = false;
    QTemporaryDir praca;
    WidokTestowy::Zakres widok;
    KvnModalScope modal;
    KvnInteractionScope rozmowa;
};

TEST_F(EPUAPTest, ADocumentIsSignedEndToEndAndComesBackUnchanged) {
    QString strona;
    Przegladarka([&strona](const QString& sukces) {
        strona = sukces;
        // The platform reports the page in a letter case of its own, as a file address.
        return QUrl::fromLocalFile(sukces).toString().toUpper().replace(QStringLiteral("FILE://"),
                                                                        QStringLiteral("file://"));
    });
    const QByteArray opis = "Zgoda pacjenta <Jan & Syn> \"Kowalski\"";
    ASSERT_TRUE(PodpiszEPUAP(kDokument, opis)) << BladEPUAP.toStdString();
    EXPECT_EQ(PodpisanyEPUAP, kDokument + "<!-- podpisany -->");
    ASSERT_EQ(Otrzymane.size(), 2u);
    EXPECT_EQ(Otrzymane[0].first, "\"addDocumentToSigning\"");
    EXPECT_EQ(Otrzymane[1].first, "\"getSignedDocument\"");

    // The request: signed, the document as Base64 of its UTF-8 bytes, the description escaped.
    const QByteArray zadanie = Otrzymane[0].second;
    const QString plik = podpisy->Path(QStringLiteral("zadanie.xml"));
    SigningTestBed::WriteFile(plik, zadanie);
    QByteArray output;
    const QString signer = podpisy->signer.WriteCertificate(podpisy->Path(QStringLiteral("signer.pem")));
    EXPECT_EQ(SigningTestBed::Run(
                  QStringLiteral("xmlsec1"),
                  {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"), signer,
                   QStringLiteral("--id-attr:Id"), QStringLiteral("Body"), QStringLiteral("--id-attr:Id"),
                   QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), plik},
                  &output),
              0)
        << output.toStdString();
    const XmlDocument dokument = XmlDocument::Parse(zadanie);
    EXPECT_EQ(dokument.XPathString(QStringLiteral("string(//*[local-name()='doc'])")),
              QString::fromLatin1(kDokument.toBase64()));
    EXPECT_EQ(dokument.XPathString(QStringLiteral("string(//*[local-name()='additionalInfo'])")),
              QString::fromUtf8(opis));
    EXPECT_TRUE(zadanie.contains("&lt;Jan &amp; Syn&gt;"));
    EXPECT_EQ(dokument.XPathString(QStringLiteral("namespace-uri(//*[local-name()='addDocumentToSigning'])")),
              kUsluga);
    EXPECT_EQ(dokument.XPathString(QStringLiteral("namespace-uri(//*[local-name()='doc'])")), QString());
    // The fetch names the signing page's address.
    EXPECT_EQ(
        XmlDocument::Parse(Otrzymane[1].second).XPathString(QStringLiteral("string(//*[local-name()='id'])")),
        QStringLiteral("https://127.0.0.1/tp/podpis?id=77"));

    // The trace of the request is the user's own; the result pages are gone.
    EXPECT_EQ(QFileInfo(Sekretne(QStringLiteral("SignedData.xml"))).permissions() & 0x0777, 0x0600);
    EXPECT_EQ(QFileInfo(praca.filePath(QStringLiteral("Secure"))).permissions() & 0x0777, 0x0700);
    EXPECT_FALSE(QFileInfo::exists(strona));
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(EPUAPTest, ThePasswordIsReadSealedOrInItsOlderForm) {
    program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"),
                                   WriteInstallationKey(praca));
    const QString haslo = QString::fromUtf8(kHaslo);
    for (const QString& zapisane : {KvnSekrety::Zabezpiecz(haslo), QString::fromLatin1(kHaslo.toBase64())}) {
        SCOPED_TRACE(zapisane.toStdString());
        Otrzymane.clear();
        Db().Exec("UPDATE SYSTEMU_POSWIADCZENIA SET EPUAP_HASLO = :h", {zapisane});
        Przegladarka([](const QString& sukces) { return sukces; });
        EXPECT_TRUE(PodpiszEPUAP(kDokument, "opis")) << BladEPUAP.toStdString();
        EXPECT_EQ(PodpisanyEPUAP, kDokument + "<!-- podpisany -->");
    }
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(KvnSekrety::Zabezpiecz(haslo)));
}

TEST_F(EPUAPTest, ClosingTheBrowserBeforeTheSuccessPageSignsNothing) {
    const struct {
        const char* przypadek;
        std::function<QString(const QString&)> adres;
    } przypadki[] = {
        {"zamknięta na stronie podpisu",
         [](const QString&) { return QStringLiteral("https://127.0.0.1/tp/podpis"); }},
        {"strona porażki",
         [](const QString& sukces) { return QString(sukces).replace("_ok.html", "_blad.html"); }},
    };
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.przypadek);
        Otrzymane.clear();
        QString strona;
        Przegladarka([&](const QString& sukces) {
            strona = sukces;
            return przypadek.adres(sukces);
        });
        EXPECT_FALSE(PodpiszEPUAP(kDokument, "opis"));
        EXPECT_EQ(BladEPUAP, QStringLiteral("Podpis w systemie e-PUAP nie został zrealizowany"));
        EXPECT_EQ(PodpisanyEPUAP, kDokument);
        EXPECT_EQ(Otrzymane.size(), 1u);
        EXPECT_FALSE(strona.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(strona));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(strona).absolutePath()));
    }
}

TEST_F(EPUAPTest, AFaultOfTheServiceShowsThreeLinesAndCancels) {
    // The error file is written when the hand-over fails, not when the fetch does.
    for (const bool przyPrzekazaniu : {true, false}) {
        SCOPED_TRACE(przyPrzekazaniu ? "przekazanie" : "pobranie");
        Ustaw();
        QFile::remove(Sekretne(QStringLiteral("Error.txt")));
        rozmowa.Script().Clear();
        Blad = QStringLiteral("Brak dokumentu <o podanym> identyfikatorze");
        BladDodania = przyPrzekazaniu;
        if (!przyPrzekazaniu)
            Przegladarka([](const QString& sukces) { return sukces; });
        EXPECT_FALSE(PodpiszEPUAP(kDokument, "opis"));
        EXPECT_EQ(BladEPUAP, TdmEPUAP::kPrzerwano);
        EXPECT_EQ(PodpisanyEPUAP, kDokument);
        EXPECT_EQ(Otrzymane.size(), przyPrzekazaniu ? 1u : 2u);
        ASSERT_EQ(rozmowa.Script().Messages().size(), 1);
        EXPECT_EQ(rozmowa.Script().Messages()[0],
                  QStringLiteral("Wystąpił błąd\n\rDokument nie istnieje\n\rBrak dokumentu <o podanym> "
                                 "identyfikatorze"));
        const QFileInfo plik(Sekretne(QStringLiteral("Error.txt")));
        EXPECT_EQ(plik.exists(), przyPrzekazaniu);
        if (przyPrzekazaniu) {
            EXPECT_EQ(plik.permissions() & 0x0777, 0x0600);
        }
    }
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(EPUAPTest, AFailedHandOverWritesTheUsersOwnErrorFile) {
    program->IniFile.WriteAsString(QStringLiteral("EPUAP"), QStringLiteral("Adres"),
                                   usluga->Url(QStringLiteral("/nie-ma-takiej")));
    EXPECT_FALSE(PodpiszEPUAP(kDokument, "opis"));
    EXPECT_EQ(BladEPUAP, TdmEPUAP::kPrzerwano);
    ASSERT_EQ(rozmowa.Script().Messages().size(), 1);
    EXPECT_TRUE(rozmowa.Script().Messages()[0].startsWith(QStringLiteral("Wystąpił błąd\n\r")));
    const QFileInfo blad(Sekretne(QStringLiteral("Error.txt")));
    ASSERT_TRUE(blad.exists());
    EXPECT_EQ(blad.permissions() & 0x0777, 0x0600);
    EXPECT_EQ(modal.Runs(), 0);
}

TEST_F(EPUAPTest, MissingCredentialsOrAddressSendNothing) {
    const struct {
        const char* przypadek;
        QString sql;
        QString adres;
        QString komunikat;
    } przypadki[] = {
        {"bez hasła", QStringLiteral("UPDATE SYSTEMU_POSWIADCZENIA SET EPUAP_HASLO = NULL"),
         usluga->Url(kSciezka), QStringLiteral("Brak certyfikatów komunikacyjnych lub hasła")},
        {"bez certyfikatu platformy",
         QStringLiteral("UPDATE SYSTEMU_POSWIADCZENIA SET EPUAP_CERT_EPUAP = ''"), usluga->Url(kSciezka),
         QStringLiteral("Brak certyfikatów komunikacyjnych lub hasła")},
        {"bez adresu", QStringLiteral("UPDATE Systemu_dane SET KLUCZ = KLUCZ"), QString(),
         QStringLiteral(
             "Brak adresu usługi podpisu profilem zaufanym (ustawienie Adres w sekcji [EPUAP] pliku "
             "ustawień)")},
    };
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.przypadek);
        Ustaw();
        Db().Exec(przypadek.sql);
        program->IniFile.WriteAsString(QStringLiteral("EPUAP"), QStringLiteral("Adres"), przypadek.adres);
        EXPECT_FALSE(PodpiszEPUAP(kDokument, "opis"));
        EXPECT_EQ(BladEPUAP, przypadek.komunikat);
        EXPECT_TRUE(Otrzymane.empty());
    }
}
