#include "platform/net/SoapClient.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/net/HttpsTestBed.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The file's permission bits as the system keeps them.
unsigned FileMode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
}

const QString kAuthNs = QStringLiteral("http://xml.example.test/ws/kaas/login_types");
const QString kPassword = QStringLiteral("p&ss<ł>");

SoapEnvelope LoginEnvelope(const QString& password) {
    SoapEnvelope envelope;
    envelope.DeclareNamespace(QStringLiteral("auth"), kAuthNs);
    XmlNode login = envelope.Body().AddElement(QStringLiteral("auth:login"));
    login.AddTextElement(QStringLiteral("auth:login"), QStringLiteral("Jan Kowalski-Żak"));
    login.AddTextElement(QStringLiteral("auth:password"), password);
    return envelope;
}

std::string AnswerEnvelope(const std::string& bodyContent) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/><soapenv:Body>" +
           bodyContent + "</soapenv:Body></soapenv:Envelope>";
}

const std::string kFault = AnswerEnvelope(
    "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Błędny login lub hasło</faultstring>"
    "<detail><ns2:authenticationError xmlns:ns2=\"http://xml.example.test/ws/common\"><ns2:message>[WS-1]"
    "</ns2:message></ns2:authenticationError></detail></soapenv:Fault>");

// A broker that answers login with the name it read, decoded from the envelope.
class SoapTestBed : public HttpsTestBed {
public:
    SoapTestBed() {
        Server().Post(
            QStringLiteral("/Auth"), [](const httplib::Request& request, httplib::Response& response) {
                const XmlDocument received = XmlDocument::Parse(QByteArray::fromStdString(request.body));
                const QString name = received.Root()
                                         .FindDescendant(QStringLiteral("login"), kAuthNs)
                                         .FindChild(QStringLiteral("login"))
                                         .Text();
                response.set_content(AnswerEnvelope("<ns1:loginReturn xmlns:ns1=\"urn:x\">[000] Witaj " +
                                                    name.toStdString() + "</ns1:loginReturn>"),
                                     "text/xml; charset=utf-8");
            });
        Server().Post(QStringLiteral("/Fault"), [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content(kFault, "text/xml; charset=utf-8");
        });
        Start();
        client.SetUrl(Url(QStringLiteral("/Auth")));
        Trust(client.Http());
    }

    // The password as the server reads it from the last request.
    QString ReceivedPassword() {
        const XmlDocument received = XmlDocument::Parse(Server().LastRequest().Body);
        return received.Root().FindDescendant(QStringLiteral("password"), kAuthNs).Text();
    }

    SoapClient client;
};

} // namespace

TEST(SoapClient, EnvelopeGoesOutAsUtf8WithQuotedActionAndComesBackDecoded) {
    SoapTestBed bed;
    ASSERT_TRUE(bed.client.Call(QStringLiteral("login"), LoginEnvelope(kPassword)))
        << bed.client.LastError().toStdString();

    const FakeHttpRequest request = bed.Server().LastRequest();
    EXPECT_EQ(request.Header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    EXPECT_EQ(request.Header("SOAPAction"), QByteArray("\"login\""));
    EXPECT_TRUE(request.Body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(request.Body);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(decoded.contains(QStringLiteral("Kowalski-Żak")));
    EXPECT_EQ(bed.ReceivedPassword(), kPassword);

    const SoapResponse& response = bed.client.Response();
    EXPECT_FALSE(response.IsFault());
    EXPECT_EQ(response.HttpStatus, 200);
    EXPECT_EQ(response.Body().FindChild(QStringLiteral("loginReturn")).Text(),
              QStringLiteral("[000] Witaj Jan Kowalski-Żak"));
    EXPECT_FALSE(response.Header().IsNull());
}

TEST(SoapClient, AFaultIsRecognisedWithItsDetail) {
    SoapTestBed bed;
    bed.client.SetUrl(bed.Url(QStringLiteral("/Fault")));
    EXPECT_FALSE(bed.client.Call(QStringLiteral("login"), LoginEnvelope(kPassword)));

    const SoapResponse& response = bed.client.Response();
    ASSERT_TRUE(response.IsFault());
    EXPECT_EQ(response.HttpStatus, 500);
    EXPECT_EQ(response.Fault().Code, QStringLiteral("soapenv:Server"));
    EXPECT_EQ(response.Fault().String, QStringLiteral("Błędny login lub hasło"));
    EXPECT_EQ(bed.client.LastError(), QStringLiteral("Błędny login lub hasło"));
    const XmlDocument detail = XmlDocument::Parse(response.Fault().DetailXml.toUtf8());
    const XmlNode error = detail.Root().FindChild(QStringLiteral("authenticationError"));
    EXPECT_EQ(error.NamespaceUri(), QStringLiteral("http://xml.example.test/ws/common"));
    EXPECT_EQ(error.FindChild(QStringLiteral("message")).Text(), QStringLiteral("[WS-1]"));
}

TEST(SoapClient, AnswersThatAreNoSoapAreReported) {
    struct Case {
        int status;
        std::string body;
        QString expectedStart;
    } const cases[] = {
        {200, "<html><body>Witaj</body></html>",
         QStringLiteral("Niepoprawna odpowiedź serwera: brak koperty SOAP")},
        {200, "<a><b></a>", QStringLiteral("Niepoprawna odpowiedź serwera: Niepoprawny dokument XML: ")},
        {500, "Internal Server Error", QStringLiteral("Serwer odpowiedział kodem HTTP 500")},
        {503, AnswerEnvelope(""), QStringLiteral("Serwer odpowiedział kodem HTTP 503")},
        {200, AnswerEnvelope("<soapenv:Fault><faultcode>soapenv:Client</faultcode></soapenv:Fault>"),
         QStringLiteral("Serwer zwrócił błąd SOAP: soapenv:Client")},
    };
    for (const auto& c : cases) {
        HttpsTestBed bed;
        bed.Server().Post(QStringLiteral("/x"), [&c](const httplib::Request&, httplib::Response& response) {
            response.status = c.status;
            response.set_content(c.body, "text/xml");
        });
        bed.Start();
        SoapClient client(bed.Url(QStringLiteral("/x")));
        bed.Trust(client.Http());
        EXPECT_FALSE(client.Call(QStringLiteral("a"), SoapEnvelope()));
        EXPECT_TRUE(client.LastError().startsWith(c.expectedStart)) << client.LastError().toStdString();
        EXPECT_EQ(client.Response().RawBody, QByteArray::fromStdString(c.body));
    }
}

TEST(SoapClient, ExchangesAreLoggedMaskedToCallbackAndFolder) {
    KvnClockScope clock(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30, 250)));
    SoapTestBed bed;
    const QString folder = bed.FilePath(QStringLiteral("nfz/log"));
    std::vector<SoapExchange> logged;
    bed.client.SetMask([](const QByteArray& xml) {
        return SoapClient::MaskElementTexts(xml, {QStringLiteral("password")});
    });
    bed.client.SetLogFolder(folder);
    bed.client.SetLogCallback([&logged](const SoapExchange& exchange) { logged.push_back(exchange); });

    ASSERT_TRUE(bed.client.Call(QStringLiteral("login"), LoginEnvelope(kPassword)));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].Time, clock.Clock().Now());
    EXPECT_EQ(logged[0].Action, QStringLiteral("login"));
    EXPECT_TRUE(logged[0].Request.contains("<auth:password>*****</auth:password>"));
    EXPECT_FALSE(logged[0].Request.contains("p&amp;ss"));
    EXPECT_EQ(logged[0].Response, bed.client.Response().RawBody);
    EXPECT_TRUE(logged[0].Error.isEmpty());

    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("20260302_091530_250_"))) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_login_odpowiedz.xml")));
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("_login_zapytanie.xml")));
    QFile request(QDir(folder).filePath(files[1]));
    for (const QString& name : files)
        EXPECT_EQ(FileMode(QDir(folder).filePath(name)), 0600u) << name.toStdString();
    ASSERT_TRUE(request.open(QIODevice::ReadOnly));
    EXPECT_EQ(request.readAll(), logged[0].Request);

    bed.client.SetUrl(QStringLiteral("https://127.0.0.1:1/zamkniety"));
    EXPECT_FALSE(bed.client.Call(QStringLiteral("http://example.test/ws/logout"), LoginEnvelope(kPassword)));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].Error, bed.client.LastError());
    EXPECT_TRUE(logged[1].Response.isEmpty());
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*_logout_*")}, QDir::Files).size(), 2);
}

TEST(SoapClient, MaskingHidesOnlyTheNamedElements) {
    const QByteArray xml =
        "<a:login xmlns:a='urn:a'><a:password kind=\"x\">p&amp;ss\n&lt;&#322;&gt;</a:password>"
        "<password>drugie</password><passwordHint>wskazowka</passwordHint>"
        "<a:oldPassword>stare</a:oldPassword></a:login>";
    const QByteArray masked =
        SoapClient::MaskElementTexts(xml, {QStringLiteral("password"), QStringLiteral("oldPassword")});
    EXPECT_EQ(masked, QByteArray("<a:login xmlns:a='urn:a'><a:password kind=\"x\">*****</a:password>"
                                 "<password>*****</password><passwordHint>wskazowka</passwordHint>"
                                 "<a:oldPassword>*****</a:oldPassword></a:login>"));
}

TEST(SoapClient, MaskingHidesOnlyTheNamedAttributes) {
    struct Case {
        QByteArray xml;
        QByteArray masked;
    } const cases[] = {
        {"<com:session xmlns:com=\"urn:c\" id=\"S-1\"/>", "<com:session xmlns:com=\"urn:c\" id=\"*****\"/>"},
        {"<authToken id='T-1'></authToken>", "<authToken id='*****'></authToken>"},
        {"<session\n  kind='a id=\"x\"'  id = \"S\"/>", "<session\n  kind='a id=\"x\"'  id = \"*****\"/>"},
        {"<sessionId id=\"S\"/><session uid=\"U\"/>", "<sessionId id=\"S\"/><session uid=\"U\"/>"},
        {"<a><session id=\"1\"/><b/><authToken id=\"2\"/><session id=\"3\"/></a>",
         "<a><session id=\"*****\"/><b/><authToken id=\"*****\"/><session id=\"*****\"/></a>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoapClient::MaskAttributeValues(
                      c.xml, {QStringLiteral("session"), QStringLiteral("authToken")}, QStringLiteral("id")),
                  c.masked)
            << c.xml.constData();
}

TEST(SoapEnvelope, NodesBuiltElsewhereAreCopiedIn) {
    XmlDocument parts = XmlDocument::Create(QStringLiteral("com:session"), QStringLiteral("urn:common"));
    parts.Root().SetAttribute(QStringLiteral("id"), QStringLiteral("S-1&2"));
    SoapEnvelope envelope;
    envelope.AddToHeader(parts.Root());
    envelope.AddToBody(parts.Root()).SetAttribute(QStringLiteral("id"), QStringLiteral("B"));

    const QByteArray text = envelope.ToUtf8();
    EXPECT_TRUE(
        text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
                        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header>"))
        << text.constData();
    const XmlDocument parsed = XmlDocument::Parse(text);
    const XmlNode header = parsed.Root().FindChild(QStringLiteral("Header"), SoapEnvelope::Namespace());
    EXPECT_EQ(header.FindChild(QStringLiteral("session"), QStringLiteral("urn:common"))
                  .Attribute(QStringLiteral("id")),
              QStringLiteral("S-1&2"));
    const XmlNode body = parsed.Root().FindChild(QStringLiteral("Body"), SoapEnvelope::Namespace());
    EXPECT_EQ(body.FindChild(QStringLiteral("session")).Attribute(QStringLiteral("id")), QStringLiteral("B"));
}
