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

namespace {

const std::string kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
const std::string kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

std::string Envelope(const std::string& ns, const std::string& body) {
    return "<s:Envelope xmlns:s=\"" + ns + "\"><s:Body>" + body + "</s:Body></s:Envelope>";
}

struct MultipartAnswer {
    int status = 200;
    std::string contentType;
    std::string body;
};

// One call to a server that answers with the given frame.
struct MultipartCall {
    explicit MultipartCall(const MultipartAnswer& answer) {
        bed.Server().Post(QStringLiteral("/m"),
                          [answer](const httplib::Request&, httplib::Response& response) {
                              response.status = answer.status;
                              response.set_content(answer.body, answer.contentType);
                          });
        bed.Start();
        client.SetUrl(bed.Url(QStringLiteral("/m")));
        bed.Trust(client.Http());
        succeeded = client.Call(QStringLiteral("a"), SoapEnvelope());
    }

    HttpsTestBed bed;
    SoapClient client;
    bool succeeded = false;
};

} // namespace

TEST(SoapClient, MultipartAnswersAreReadByTheirBoundaryAndStartPart) {
    const std::string bir = Envelope(kSoap12, "<R xmlns=\"urn:r\"><V>Łódź &amp; Żółć</V></R>");
    const std::string soap11 = Envelope(kSoap11, "<R xmlns=\"urn:r\"><V>jedenaście</V></R>");
    const std::string withInclude = Envelope(
        kSoap11, "<R xmlns=\"urn:r\"><V><xop:Include xmlns:xop=\"http://www.w3.org/2004/08/xop/include\" "
                 "href=\"cid:plik%40serwer.test\"/></V></R>");
    const struct {
        const char* name;
        std::string contentType;
        std::string body;
        QString value;
    } cases[] = {
        {"MTOM, SOAP 1.2, quoted parameters",
         "multipart/related; type=\"application/xop+xml\"; start=\"<http://tempuri.org/0>\"; "
         "boundary=\"uuid:4f1c2e7a-0b1d-4c2e-9a8f-2d3c4b5a6f70+id=1\"; start-info=\"application/soap+xml\"",
         "\r\n--uuid:4f1c2e7a-0b1d-4c2e-9a8f-2d3c4b5a6f70+id=1\r\nContent-ID: <http://tempuri.org/0>\r\n"
         "Content-Transfer-Encoding: 8bit\r\n"
         "Content-Type: application/xop+xml;charset=utf-8;type=\"application/soap+xml\"\r\n\r\n" +
             bir + "\r\n--uuid:4f1c2e7a-0b1d-4c2e-9a8f-2d3c4b5a6f70+id=1--\r\n",
         QStringLiteral("Łódź & Żółć")},
        {"MTOM, SOAP 1.1, binary content in a part of its own",
         "multipart/related; type=\"application/xop+xml\"; boundary=MIMEBoundary_1; "
         "start=\"<root.message@serwer.test>\"; start-info=\"text/xml\"",
         "--MIMEBoundary_1\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n"
         "Content-ID: <plik@serwer.test>\r\n\r\n\x01\x02--MIMEBoundary_2\r\n--MIMEBoundary_1\r\n"
         "Content-Type: application/xop+xml; charset=UTF-8; type=\"text/xml\"\r\n"
         "Content-ID: <root.message@serwer.test>\r\n\r\n" +
             withInclude + "\r\n--MIMEBoundary_1--",
         QStringLiteral("AQItLU1JTUVCb3VuZGFyeV8y")},
        {"with attachments, no XOP, no start, bare line feeds",
         "Multipart/Related; boundary=graniczna; type=text/xml",
         "wstęp, który czytelnik pomija\n--graniczna\nContent-Type: text/xml; charset=utf-8\n\n" + soap11 +
             "\n--graniczna\nContent-Type: text/plain\n\nzałącznik\n--graniczna--\n",
         QStringLiteral("jedenaście")},
        {"root part in base64", "multipart/related; type=\"text/xml\"; boundary=\"b\"",
         "--b\r\nContent-Type: text/xml\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             QByteArray::fromStdString(soap11).toBase64().insert(40, "\r\n").toStdString() + "\r\n--b--\r\n",
         QStringLiteral("jedenaście")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MultipartCall call({200, c.contentType, c.body});
        ASSERT_TRUE(call.succeeded) << call.client.LastError().toStdString();
        EXPECT_EQ(call.client.Response().Body().FindDescendant(QStringLiteral("V")).Text(), c.value);
        EXPECT_EQ(call.client.Response().RawBody, QByteArray::fromStdString(c.body));
    }
}

TEST(SoapClient, AFaultInAMultipartAnswerIsRecognised) {
    MultipartCall call(
        {500, "multipart/related; type=\"application/xop+xml\"; start=\"<0>\"; boundary=\"u+id=1\"",
         "--u+id=1\r\nContent-ID: <0>\r\nContent-Type: "
         "application/xop+xml;type=\"application/soap+xml\"\r\n\r\n" +
             Envelope(kSoap12, "<s:Fault><s:Code><s:Value>s:Receiver</s:Value></s:Code><s:Reason>"
                               "<s:Text xml:lang=\"pl-PL\">Brak sesji</s:Text></s:Reason></s:Fault>") +
             "\r\n--u+id=1--\r\n"});
    EXPECT_FALSE(call.succeeded);
    ASSERT_TRUE(call.client.Response().IsFault());
    EXPECT_EQ(call.client.LastError(), QStringLiteral("Brak sesji"));
}

TEST(SoapClient, BrokenMultipartFramesAreReported) {
    const std::string envelope = Envelope(kSoap12, "<R/>");
    const struct {
        std::string contentType;
        std::string body;
        QString reason;
    } cases[] = {
        {"multipart/related; type=\"application/xop+xml\"", "--x\r\n\r\n" + envelope + "\r\n--x--",
         QStringLiteral("brak granicy części w nagłówku Content-Type")},
        {"multipart/related; boundary=x", envelope, QStringLiteral("brak granicy \"x\" w treści")},
        {"multipart/related; boundary=x", "--x\r\nContent-ID: <0>\r\n\r\n" + envelope,
         QStringLiteral("brak granicy zamykającej części 1")},
        {"multipart/related; boundary=x; start=\"<1>\"",
         "--x\r\nContent-ID: <0>\r\n\r\n" + envelope + "\r\n--x--",
         QStringLiteral("brak części początkowej <1>")},
        {"multipart/related; boundary=x",
         "--x\r\n\r\n" +
             Envelope(
                 kSoap12,
                 "<R><xop:Include xmlns:xop=\"http://www.w3.org/2004/08/xop/include\" href=\"cid:9\"/></R>") +
             "\r\n--x--",
         QStringLiteral("brak części cid:9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType + " " + c.body);
        MultipartCall call({200, c.contentType, c.body});
        EXPECT_FALSE(call.succeeded);
        EXPECT_EQ(call.client.LastError(),
                  QStringLiteral("Niepoprawna odpowiedź serwera: Niepoprawna wiadomość wieloczęściowa: ") +
                      c.reason);
    }
}
