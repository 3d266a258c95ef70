#include "reports/notifications/tests/PowiadomieniaTestBed.h"

#include "framework/program/KvnSekrety.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "testsupport/InstallationKey.h"
#include "testsupport/net/FakeSmsGateway.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Form = QList<QPair<QString, QString>>;

class BramkiSmsTest : public PowiadomieniaTest {
protected:
    void SetUp() override {
        PowiadomieniaTest::SetUp();
        UstawBibliotekeVornHttp(BibliotekaProjektu());
    }
    void TearDown() override {
        qunsetenv("VORNHTTP_CA_FILE");
        UstawBibliotekeVornHttp({});
        PowiadomieniaTest::TearDown();
    }

    void Zmienne(const QString& tekst) {
        program->Variables.SetParamText(QStringLiteral("[Powiadomienia]\r\n") + tekst);
    }

    // The gateway's settings pointing at the fake, its authority trusted.
    void Bramka(FakeSmsGateway& g) {
        qputenv("VORNHTTP_CA_FILE", g.Bed().CaFile().toUtf8());
        Ustawienia(QStringLiteral("SMSAPI_URL_SSL=%1\r\nSMSAPI_URL_SSL_ZAPASOWY=%1\r\nPLAYSMS_URL=%2\r\n"
                                  "PLUS_URL=%3\r\nCA_PLIK=%4\r\n")
                       .arg(g.Bed().Url(QStringLiteral("/sms.do")), g.Bed().Url(QStringLiteral("/playsms")),
                            g.Bed().Url(QStringLiteral("/plus/")), g.Bed().CaFile()));
    }

    void CertyfikatPlus(FakeSmsGateway& g, const QString& haslo = {}, bool zapieczetowany = false) {
        const TestCertificate klient = g.Bed().Authority().IssueClient(QStringLiteral("Szpital"));
        const QString pem = QString::fromLatin1(klient.KeyPem(haslo) + klient.CertificatePem());
        Db().Exec(QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :c"),
                  {zapieczetowany ? KvnSekrety::Zabezpiecz(pem) : pem});
    }
};

TEST_F(BramkiSmsTest, SmsapiAddressFollowsBackupAndHttpsSettings) {
    Ustawienia(QStringLiteral(
        "SMSAPI_URL=https://a.test/sms.do\r\nSMSAPI_URL_ZAPASOWY=https://b.test/sms.do\r\n"
        "SMSAPI_URL_SSL=https://c.test/sms.do\r\nSMSAPI_URL_SSL_ZAPASOWY=https://d.test/sms.do\r\n"));
    struct Case {
        bool zapasowy;
        bool ssl;
        const char* adres;
    } cases[] = {{false, false, "https://a.test/sms.do"},
                 {true, false, "https://b.test/sms.do"},
                 {false, true, "https://c.test/sms.do"},
                 {true, true, "https://d.test/sms.do"}};
    for (const Case& c : cases) {
        TdmSMSMail dm;
        dm.UstawieniaSMS(QStringLiteral("SMSAPI"), {}, {}, QStringLiteral("u"), QStringLiteral("p"), c.ssl);
        dm.UrlZapasowy = c.zapasowy;
        EXPECT_EQ(dm.AdresSMSAPI(), QString::fromLatin1(c.adres));
    }
    // A plain address in the settings is refused, nothing is sent over it.
    Ustawienia(QStringLiteral("SMSAPI_URL=http://a.test/sms.do\r\n"));
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("SMSAPI"), {}, {}, QStringLiteral("u"), QStringLiteral("p"), false);
    try {
        dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x"));
        FAIL() << "a plain address was used";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Adres bramki SMS musi zaczynać się od https://")));
    }
}

TEST_F(BramkiSmsTest, SmsapiRequestFieldsAndAnswers) {
    FakeSmsGateway g(false);
    g.Start();
    Bramka(g);
    Zmienne(QStringLiteral("PowSMSPartnerId=AB12\r\n"));
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("SMSAPI"), {}, QStringLiteral("Szpital"), QStringLiteral("jan"),
                     QStringLiteral("tajne"), true);
    g.SetAnswer(QStringLiteral("/sms.do"), "OK:17:0.16");
    EXPECT_EQ(dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("Zażółć gęślą")),
              QStringLiteral("OK:17:0.16"));
    const Form f = FakeSmsGateway::ParseForm(g.Bed().Server().LastRequest().Body);
    const Form expected{{"username", "jan"},
                        {"password", TdmSMSMail::MD5(QStringLiteral("tajne"))},
                        {"from", "Szpital"},
                        {"partner_id", "AB12"},
                        {"to", "48600100200"},
                        {"encoding", "utf-8"},
                        {"message", QStringLiteral("Zażółć gęślą")},
                        {"normalize", "1"}};
    ASSERT_EQ(f.size(), expected.size());
    for (qsizetype i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i], expected[i]) << i;
    EXPECT_EQ(TdmSMSMail::MD5(QStringLiteral("tajne")), QStringLiteral("77F869401DE682F60E0E749493AB793D"));

    g.SetAnswer(QStringLiteral("/sms.do"), "ERROR:101");
    try {
        dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x"));
        FAIL() << "an error answer passed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd wysyłki SMS : 101"));
    }
    g.SetAnswer(QStringLiteral("/sms.do"), "ERROR:13:48600100200;OK:18:0.16:48600100201");
    EXPECT_EQ(dm.WyslijSMS(QStringLiteral("48600100200,48600100201"), QStringLiteral("x")),
              QStringLiteral("ERROR:13:48600100200;OK:18:0.16:48600100201"));
}

TEST_F(BramkiSmsTest, SmsapiFieldsCannotAddARecipient) {
    FakeSmsGateway g(false);
    g.Start();
    Bramka(g);
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("SMSAPI"), {}, {}, QStringLiteral("u"), QStringLiteral("p"), true);
    g.SetAnswer(QStringLiteral("/sms.do"), "OK:17:0.16");
    struct Case {
        const char* telefon;
        const char* tekst;
    } const cases[] = {
        {"48600100200", "Wizyta\r\nto=48999000111\r\n"},
        {"48600100200", "A & B&to=48999000111&message=inny"},
        {"48600100200&to=48999000111", "x"},
        {"48600100200\r\nto=48999000111", "1+1=2 100% %41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tekst);
        dm.WyslijSMS(QString::fromUtf8(c.telefon), QString::fromUtf8(c.tekst));
        const Form f = FakeSmsGateway::ParseForm(g.Bed().Server().LastRequest().Body);
        EXPECT_EQ(FakeSmsGateway::Values(f, QStringLiteral("to")), QStringList{QString::fromUtf8(c.telefon)});
        EXPECT_EQ(FakeSmsGateway::Values(f, QStringLiteral("message")),
                  QStringList{QString::fromUtf8(c.tekst)});
    }
}

TEST_F(BramkiSmsTest, PlaysmsSendsOneDocumentForThreePhones) {
    FakeSmsGateway g(false);
    g.Start();
    Bramka(g);
    Zmienne(QStringLiteral("PowSMSPartnerId=0f8fad5b-d9cb-469f-a165-70867728950e\r\n"));
    g.SetAnswer(QStringLiteral("/playsms"),
                "<?xml version=\"1.0\"?><response><result>OK</result><messageId>M-5</messageId></response>");
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("PLAYSMS"), {}, QStringLiteral("Szpital & Co"), QStringLiteral("klucz"),
                     QStringLiteral("haslo"), true);
    const QString odp =
        dm.WyslijSMS(QStringLiteral("48600100200,48600100201,48600100202"), QStringLiteral("Łódź + 1"));
    EXPECT_EQ(odp, QStringLiteral("OK:M-5:1:48600100200;OK:M-5:1:48600100201;OK:M-5:1:48600100202"));
    const Form f = FakeSmsGateway::ParseForm(g.Bed().Server().LastRequest().Body);
    const XmlDocument doc = XmlDocument::Parse(FakeSmsGateway::Value(f, QStringLiteral("xmldata")).toUtf8());
    const XmlNode root = doc.Root();
    EXPECT_EQ(root.LocalName(), QStringLiteral("data"));
    EXPECT_EQ(root.FindChild(QStringLiteral("key")).Text(), QStringLiteral("klucz"));
    EXPECT_EQ(root.FindChild(QStringLiteral("password")).Text(), QStringLiteral("haslo"));
    EXPECT_EQ(root.FindChild(QStringLiteral("company_id")).Text(),
              QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    const XmlNode sms = root.FindChild(QStringLiteral("sms"));
    EXPECT_EQ(sms.FindChild(QStringLiteral("from")).Text(), QStringLiteral("Szpital & Co"));
    EXPECT_EQ(sms.FindChild(QStringLiteral("msg")).Text(), QStringLiteral("Łódź + 1"));
    QStringList to;
    for (const XmlNode& n : sms.FindChildren(QStringLiteral("to")))
        to << n.Text();
    EXPECT_EQ(to, (QStringList{"48600100200", "48600100201", "48600100202"}));
    EXPECT_EQ(sms.FindChild(QStringLiteral("clear_polish")).Text(), QStringLiteral("1"));

    g.SetAnswer(
        QStringLiteral("/playsms"),
        "<response><result>ERROR</result><errorCode>7</errorCode><errorMsg>Zły klucz</errorMsg></response>");
    try {
        dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x"));
        FAIL() << "an error answer passed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd wysyłki SMS : 7 Zły klucz"));
    }
}

TEST_F(BramkiSmsTest, PlusSendsWithTheClientCertificateFromTheDatabase) {
    FakeSmsGateway g(true);
    g.Start();
    Bramka(g);
    CertyfikatPlus(g, QStringLiteral("kluczyk"));
    Zmienne(QStringLiteral("PowSMSPolskieZnaki=T\r\nPowSMSCertHaslo=%1\r\n")
                .arg(QString::fromLatin1(QByteArray("kluczyk").toBase64())));
    const QString telefony = QStringLiteral("48600100200,48600100201,48600100202");
    {
        TdmSMSMail dm;
        dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), QStringLiteral("Szpital"),
                         QStringLiteral("jan"), QStringLiteral("tajne"), false);
        g.SetAnswer(QStringLiteral("/plus/sendsms.aspx"), "0\r\nID-9\r\n");
        EXPECT_EQ(dm.WyslijSMS(telefony, QStringLiteral("Zażółć")),
                  QStringLiteral("OK:ID-9:1:48600100200;OK:ID-9:1:48600100201;OK:ID-9:1:48600100202"));
        const auto forms = g.Forms(QStringLiteral("/plus/sendsms.aspx"));
        ASSERT_EQ(forms.size(), 3);
        const Form expected{{"login", "jan"},
                            {"password", "tajne"},
                            {"serviceId", "S1"},
                            {"text", QStringLiteral("Zażółć")},
                            {"dest", "48600100201"},
                            {"orig", "Szpital"},
                            {"advancedEncoding", "true"}};
        EXPECT_EQ(forms[1], expected);
    }
    Zmienne(
        QStringLiteral("PowSMSCertHaslo=%1\r\n").arg(QString::fromLatin1(QByteArray("kluczyk").toBase64())));
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), {}, QStringLiteral("jan"),
                     QStringLiteral("tajne"), false);
    g.SetAnswer(QStringLiteral("/plus/package.aspx"), "0\r\nPK-1\r\n");
    EXPECT_EQ(dm.WyslijSMS(telefony, QStringLiteral("Tekst")),
              QStringLiteral("OK:PK-1:1:48600100200;OK:PK-1:1:48600100201;OK:PK-1:1:48600100202"));
    const auto forms = g.Forms(QStringLiteral("/plus/package.aspx"));
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(FakeSmsGateway::Values(forms[0], QStringLiteral("dest")), telefony.split(QLatin1Char(',')));
    EXPECT_TRUE(FakeSmsGateway::Values(forms[0], QStringLiteral("orig")).isEmpty());
    g.SetAnswer(QStringLiteral("/plus/package.aspx"), "12\r\n");
    try {
        dm.WyslijSMS(telefony, QStringLiteral("Tekst"));
        FAIL() << "an error answer passed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd wysyłki SMS : 12"));
    }
}

// Every user reads Systemu_dane, so the client key may be stored sealed under the installation's
// key; the gateway opens it.
TEST_F(BramkiSmsTest, PlusReadsAClientKeyStoredSealed) {
    FakeSmsGateway g(true);
    g.Start();
    Bramka(g);
    QTemporaryDir dir;
    program->IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"),
                                   WriteInstallationKey(dir));
    CertyfikatPlus(g, {}, true);
    const QString zapisany = Db().Select("SELECT SMS_CERT_WLASNY FROM Systemu_dane").toString();
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(zapisany));
    EXPECT_FALSE(zapisany.contains(QStringLiteral("PRIVATE KEY")));
    Zmienne({});
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), QStringLiteral("Szpital"),
                     QStringLiteral("jan"), QStringLiteral("tajne"), false);
    g.SetAnswer(QStringLiteral("/plus/package.aspx"), "0\r\nPK-1\r\n");
    // The gateway takes the connection only with the client certificate and its key.
    EXPECT_TRUE(
        dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x")).startsWith(QStringLiteral("OK:")));
    EXPECT_EQ(g.Forms(QStringLiteral("/plus/package.aspx")).size(), 1);
}

// The gateways' answers keep the bounds of section [SMS]: a megabyte by default, and the XML
// bounds for the PLAYSMS document.
TEST_F(BramkiSmsTest, TheGatewaysAnswersKeepTheBoundsOfTheirSection) {
    FakeSmsGateway g(true);
    g.Start();
    CertyfikatPlus(g);
    Zmienne({});
    const auto granice = [&](FakeSmsGateway& bramka, const QString& sekcja) {
        Bramka(bramka);
        program->IniFile.SetParamText(program->IniFile.ParamText() + QStringLiteral("\r\n[SMS]\r\n") +
                                      sekcja);
    };
    g.SetAnswer(QStringLiteral("/plus/package.aspx"), "0\r\nID-9\r\n" + QByteArray(1100 * 1024, ' '));
    const struct {
        const char* sekcja;
        const char* blad;
    } przypadki[] = {
        {"", "Odpowiedź serwera przekracza dopuszczalny rozmiar 1048576 bajtów"},
        {"MaksRozmiarOdpowiedzi=2\r\n", nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.sekcja);
        granice(g, QString::fromLatin1(p.sekcja));
        TdmSMSMail dm;
        dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), {}, QStringLiteral("jan"),
                         QStringLiteral("tajne"), false);
        try {
            EXPECT_EQ(dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x")),
                      QStringLiteral("OK:ID-9:1:48600100200"));
            EXPECT_EQ(p.blad, nullptr);
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(p.blad ? p.blad : ""));
        }
    }

    FakeSmsGateway xml(false);
    xml.Start();
    xml.SetAnswer(QStringLiteral("/playsms"),
                  "<response><result>OK</result><messageId>M-5</messageId></response>");
    granice(xml, QStringLiteral("MaksZagniezdzeniaXML=1\r\n"));
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("PLAYSMS"), {}, {}, QStringLiteral("klucz"), QStringLiteral("haslo"),
                     true);
    try {
        dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x"));
        FAIL() << "a document beyond the bounds was read";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd wysyłki SMS : niepoprawna odpowiedź bramki"));
    }
}

TEST_F(BramkiSmsTest, PlusWithoutCertificateSendsNothing) {
    Db().Exec(QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = NULL"));
    Ustawienia(QStringLiteral("PLUS_URL=https://127.0.0.1:9/plus/\r\n"));
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), {}, QStringLiteral("jan"),
                     QStringLiteral("t"), false);
    for (const auto& call :
         {std::function<void()>([&] { dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x")); }),
          std::function<void()>([&] { dm.OdczytSMS(); })}) {
        try {
            call();
            FAIL() << "went on without a certificate";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("SMS - brak certyfikatu własnego dla serwisu"));
        }
    }
}

TEST_F(BramkiSmsTest, CsvWritesOneLinePerPhone) {
    QTemporaryDir dir;
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("CSV"), {}, QStringLiteral("Szpital;Miejski"), {}, {}, false);
    dm.AdresPlikuCSV = dir.filePath(QStringLiteral("sms.csv"));
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Wizyta; jutro\nGodzina 8"));
    NowaWysylka(dm, 1, QStringLiteral("600100200"));
    NowaWysylka(dm, 2, QStringLiteral("600100201"));
    dm.InicjowanieWysylki();
    ASSERT_TRUE(dm.CaloscDoWysylki());
    EXPECT_TRUE(dm.WyslijDoWysylki());
    QFile plik(dm.AdresPlikuCSV);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(plik.readAll()),
              QStringLiteral("Szpital,Miejski;48600100200;Wizyta, jutro Godzina 8\n"
                             "Szpital,Miejski;48600100201;Wizyta, jutro Godzina 8\n"));
    EXPECT_EQ(
        Licz(QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE Status = '2' AND Ident = 'CSV'")),
        2);
}

TEST_F(BramkiSmsTest, APartialConfirmationMarksTheRestFailed) {
    FakeSmsGateway g(false);
    g.Start();
    Bramka(g);
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("SMSAPI"), {}, {}, QStringLiteral("u"), QStringLiteral("p"), true);
    NowaLista(dm, QStringLiteral("S"), QStringLiteral("Wspólny tekst"));
    NowaWysylka(dm, 10, QStringLiteral("600100200"));
    NowaWysylka(dm, 11, QStringLiteral("600100201"));
    // The gateway accepts only the first phone of the package.
    g.SetAnswer(QStringLiteral("/sms.do"), "OK:A-1:0.16:48600100200;ERROR:13:48600100201");
    dm.InicjowanieWysylki();
    ASSERT_TRUE(dm.CaloscDoWysylki());
    EXPECT_TRUE(dm.WyslijDoWysylki());
    EXPECT_EQ(FakeSmsGateway::Value(FakeSmsGateway::ParseForm(g.Bed().Server().LastRequest().Body),
                                    QStringLiteral("to")),
              QStringLiteral("48600100200,48600100201"));
    const int l = dm.Lista_wysylek().FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Status FROM Wysylki_pacjenta WHERE AdrSMS = '600100200'")),
              QStringLiteral("2"));
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Ident FROM Wysylki_pacjenta WHERE AdrSMS = '600100200'")),
              QStringLiteral("A-1"));
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Status FROM Wysylki_pacjenta WHERE AdrSMS = '600100201'")),
              QStringLiteral("3"));
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Blad FROM Wysylki_pacjenta WHERE AdrSMS = '600100201'")),
              QStringLiteral("SMS nie został wysłany/zaakceptowany"));
    EXPECT_EQ(Tekst(QStringLiteral("SELECT Status FROM Lista_wysylek WHERE Klucz = :l"), {l}),
              QStringLiteral("3"));
    EXPECT_EQ(Licz(QStringLiteral("SELECT Bledne FROM Lista_wysylek WHERE Klucz = :l"), {l}), 1);
    EXPECT_EQ(Licz(QStringLiteral("SELECT Wyslane FROM Lista_wysylek WHERE Klucz = :l"), {l}), 1);
}

TEST_F(BramkiSmsTest, TheLibraryVerifiesTheGatewaysCertificate) {
    FakeSmsGateway g(false);
    g.Start();
    Bramka(g);
    // The test authority is not trusted: the handshake fails before any request.
    qunsetenv("VORNHTTP_CA_FILE");
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("SMSAPI"), {}, {}, QStringLiteral("u"), QStringLiteral("p"), true);
    try {
        dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x"));
        FAIL() << "an untrusted server was accepted";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Błąd połączenia z serwerem: ")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(g.Bed().Server().RequestCount(), 0);
}

TEST_F(BramkiSmsTest, AMissingOrFailingLibraryStopsTheSms) {
    FakeSmsGateway g(false);
    g.Start();
    Bramka(g);
    UstawBibliotekeVornHttp(qEnvironmentVariable("KVN_BINARY_DIR") +
                            QStringLiteral("/reports/brak/libVornHttp.so"));
    TdmSMSMail dm;
    dm.UstawieniaSMS(QStringLiteral("SMSAPI"), {}, {}, QStringLiteral("u"), QStringLiteral("p"), true);
    for (int proba = 0; proba < 2; ++proba) {
        try {
            dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x"));
            FAIL() << "sent without the library";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Brak biblioteki VornHttp"));
        }
        EXPECT_FALSE(VornHttpZaladowana());
    }
    EXPECT_EQ(g.Bed().Server().RequestCount(), 0);

    qputenv("VORNHTTP_STANDIN_ERROR", QStringLiteral("Serwer niedostępny, spróbuj później").toUtf8());
    UstawBibliotekeVornHttp(BibliotekaZastepcza());
    try {
        dm.WyslijSMS(QStringLiteral("48600100200"), QStringLiteral("x"));
        FAIL() << "a false answer passed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Serwer niedostępny, spróbuj później"));
    }
    qunsetenv("VORNHTTP_STANDIN_ERROR");
}

} // namespace
