#include "testsupport/net/FakeNfzBroker.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <memory>
#include <stdexcept>

namespace {

const QString kAuth = QStringLiteral("Auth");
// The online queues' authentication: a session of its own, apart from eWUS's.
const QString kAuthKolce = QStringLiteral("AuthKolce");
const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// The namespace base of the published descriptions, which the fake's domain replaces.
const QString kDomenaOpisow = QStringLiteral("http://xml.kamsoft.pl");
// Where the NFZ broker serves the eWUS authentication and the service broker.
const QString kSciezkaAuth = QStringLiteral("/ws-broker-server-ewus/services/Auth");
const QString kSciezkaBroker = QStringLiteral("/ws-broker-server-ewus/services/ServiceBroker");
const QString kBroker = QStringLiteral("ServiceBroker");
// The same two for the online queues.
const QString kSciezkaAuthKolce = QStringLiteral("/ws-broker-server-kolce-auth/services/Auth");
const QString kSciezkaBrokerKolce = QStringLiteral("/ws-broker-server-kolce/services/ServiceBroker");
const QString kBrokerKolce = QStringLiteral("ServiceBrokerKolce");

QString DataFolder() {
    return KvnSourceTree::Path(QStringLiteral("testsupport/net/nfz"));
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fake broker: no description " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

void Collect(void* errors, const xmlError* error) {
    if (error != nullptr && error->message != nullptr)
        static_cast<QStringList*>(errors)->append(QString::fromUtf8(error->message).trimmed());
}

// The eWUS descriptions of testsupport/net/nfz/ewus as one schema set, with the fake's domain for
// the descriptions' namespace base (see the README there), loaded once for the process.
class SchematyEwus {
public:
    static SchematyEwus& Instance() {
        static SchematyEwus schematy;
        return schematy;
    }
    ~SchematyEwus() {
        if (m_schema)
            xmlSchemaFree(m_schema);
    }
    SchematyEwus(const SchematyEwus&) = delete;
    SchematyEwus& operator=(const SchematyEwus&) = delete;

    // Empty when the element is valid; else what the validator found.
    QString Validate(xmlNodePtr element) {
        const QMutexLocker lock(&m_mutex);
        if (!m_schema)
            return QStringLiteral("opisy eWUŚ nie wczytane: ") + m_loadErrors.join(QStringLiteral("; "));
        QStringList errors;
        xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(m_schema);
        xmlSchemaSetValidStructuredErrors(context, reinterpret_cast<xmlStructuredErrorFunc>(&Collect),
                                          &errors);
        const int result = xmlSchemaValidateOneElement(context, element);
        xmlSchemaFreeValidCtxt(context);
        if (result == 0)
            return {};
        return errors.isEmpty() ? QStringLiteral("niezgodne z opisem usługi")
                                : errors.join(QStringLiteral("; "));
    }

private:
    SchematyEwus() {
        const QDir source(KvnSourceTree::Path(QStringLiteral("testsupport/net/nfz/ewus")));
        const auto write = [this](const QString& name, QString text) {
            text.replace(kDomenaOpisow, FakeNfzBroker::Domena);
            QFile file(m_folder.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
                throw std::runtime_error("fake broker: cannot write a schema");
        };
        for (const char* name : {"Auth_login_types.xsd", "Auth_ws-common.xsd", "ServiceBroker_xmime.xsd",
                                 "ServiceBroker_ws-common.xsd"})
            write(QLatin1String(name), ReadText(source.filePath(QLatin1String(name))));
        // The broker's own schema is the first of its WSDL's types.
        const QString wsdl = ReadText(source.filePath(QStringLiteral("ServiceBroker.wsdl")));
        const qsizetype from = wsdl.indexOf(QStringLiteral("<schema "));
        const qsizetype to = wsdl.indexOf(QStringLiteral("</schema>"), from);
        if (from < 0 || to < 0)
            throw std::runtime_error("fake broker: no schema in ServiceBroker.wsdl");
        QString broker = wsdl.mid(from, to + 9 - from);
        broker.replace(
            0, 7,
            QStringLiteral("<schema xmlns:wsbroker=\"%1/ws/broker\" xmlns:wscommon=\"%1/ws/common\" ")
                .arg(kDomenaOpisow));
        broker.replace(QStringLiteral("ServiceBroker?xsd=xmime.xsd"),
                       QStringLiteral("ServiceBroker_xmime.xsd"));
        broker.replace(QStringLiteral("ServiceBroker?xsd=ws-common.xsd"),
                       QStringLiteral("ServiceBroker_ws-common.xsd"));
        broker.replace(QStringLiteral("<any/>"), QStringLiteral("<any processContents=\"lax\"/>"));
        write(QStringLiteral("ServiceBroker.xsd"), broker);
        write(QStringLiteral("eWUS.xsd"),
              QStringLiteral(
                  "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                  "targetNamespace=\"urn:kvn:test:ewus\">"
                  "<xs:import namespace=\"%1/ws/kaas/login_types\" schemaLocation=\"Auth_login_types.xsd\"/>"
                  "<xs:import namespace=\"%1/ws/common\" schemaLocation=\"Auth_ws-common.xsd\"/>"
                  "<xs:import namespace=\"%1/ws/broker\" schemaLocation=\"ServiceBroker.xsd\"/>"
                  "</xs:schema>")
                  .arg(kDomenaOpisow));
        const QByteArray path = QFile::encodeName(m_folder.filePath(QStringLiteral("eWUS.xsd")));
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.constData());
        xmlSchemaSetParserStructuredErrors(parser, reinterpret_cast<xmlStructuredErrorFunc>(&Collect),
                                           &m_loadErrors);
        m_schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
    }

    QTemporaryDir m_folder;
    QMutex m_mutex;
    xmlSchemaPtr m_schema = nullptr;
    QStringList m_loadErrors;
};

xmlNodePtr FirstElement(xmlNodePtr node) {
    for (; node != nullptr; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            return node;
    return nullptr;
}

bool Is(xmlNodePtr node, const QString& ns, const char* name) {
    return node != nullptr && node->ns != nullptr &&
           QString::fromUtf8(reinterpret_cast<const char*>(node->ns->href)) == ns &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The request's headers of the common namespace (session, authToken) and its body element, each
// against the descriptions; empty when all pass.
QString ValidateRequest(const QByteArray& body) {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(body.constData(), static_cast<int>(body.size()), "request.xml", nullptr,
                      XML_PARSE_NONET),
        xmlFreeDoc);
    if (!document)
        return QStringLiteral("żądanie nie jest poprawnym XML");
    xmlNodePtr envelope = xmlDocGetRootElement(document.get());
    if (!Is(envelope, kSoap, "Envelope"))
        return QStringLiteral("brak koperty SOAP 1.1");
    QStringList errors;
    for (xmlNodePtr part = FirstElement(envelope->children); part != nullptr;
         part = FirstElement(part->next)) {
        if (Is(part, kSoap, "Header")) {
            for (xmlNodePtr header = FirstElement(part->children); header != nullptr;
                 header = FirstElement(header->next))
                if (Is(header, FakeNfzBroker::Domena + QStringLiteral("/ws/common"),
                       reinterpret_cast<const char*>(header->name)))
                    if (const QString error = SchematyEwus::Instance().Validate(header); !error.isEmpty())
                        errors << error;
        } else if (Is(part, kSoap, "Body")) {
            xmlNodePtr call = FirstElement(part->children);
            if (call == nullptr)
                errors << QStringLiteral("puste Body");
            else if (const QString error = SchematyEwus::Instance().Validate(call); !error.isEmpty())
                errors << error;
        }
    }
    return errors.join(QStringLiteral("; "));
}

// The id of a header of the common namespace; empty when the request has none.
QString HeaderId(const XmlDocument& document, const QString& name) {
    const XmlNode header = document.Root().FindChild(QStringLiteral("Header"));
    if (!header)
        return {};
    const XmlNode found = header.FindChild(name, FakeNfzBroker::Domena + QStringLiteral("/ws/common"));
    return found ? found.Attribute(QStringLiteral("id")) : QString();
}

// A refusal of the broker as its descriptions give it: a SOAP fault whose detail is the error
// element of the common namespace (sessionError, authTokenError, serverError, inputError) with
// the location of the refused call.
QByteArray Refusal(const QString& kind, const QString& text, const QString& localname) {
    const QString common = FakeNfzBroker::Domena + QStringLiteral("/ws/common");
    const QString escaped = text.toHtmlEscaped();
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
               "xmlns:soapenv=\"%1\"><soapenv:Body>"
               "<soapenv:Fault><faultcode>soapenv:Server.%2</faultcode><faultstring>%3</faultstring><detail>"
               "<ns1:%2 xmlns:ns1=\"%4\"><ns1:location><ns1:namespace>%5/ws/broker</ns1:namespace>"
               "<ns1:localname>%6</ns1:localname><ns1:version>1.0</ns1:version></ns1:location>"
               "<ns1:faultcode>%2</ns1:faultcode><ns1:faultstring>%3</ns1:faultstring>"
               "<ns1:faultactor>ws-broker</ns1:faultactor></ns1:%2></detail></soapenv:Fault></soapenv:Body>"
               "</soapenv:Envelope>")
        .arg(kSoap, kind, escaped, common, FakeNfzBroker::Domena, localname.toHtmlEscaped())
        .toUtf8();
}

QString FirstBodyElement(const XmlDocument& document) {
    const XmlNode body = document.Root().FindChild(QStringLiteral("Body"));
    return body ? body.FirstChildElement().LocalName() : QString();
}

} // namespace

FakeNfzBroker::FakeNfzBroker() {
    SetLoginReturn(QStringLiteral("[000] Użytkownik został prawidłowo zalogowany."));
    m_bed.Server().Post(kSciezkaAuth, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(kAuth, request, response);
    });
    m_bed.Server().Post(kSciezkaBroker, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(kBroker, request, response);
    });
    m_bed.Server().Post(kSciezkaAuthKolce,
                        [this](const httplib::Request& request, httplib::Response& response) {
                            Answer(kAuthKolce, request, response);
                        });
    m_bed.Server().Post(kSciezkaBrokerKolce,
                        [this](const httplib::Request& request, httplib::Response& response) {
                            Answer(kBrokerKolce, request, response);
                        });
    // The broker's web server keeps a connection for a hundred requests, as web servers do by
    // default; a batch of checks is a few connections, not one handshake every five requests.
    m_bed.Server().Server().set_keep_alive_max_count(100);
    m_bed.Start();
}

FakeNfzBroker::~FakeNfzBroker() {
    m_bed.Server().Stop();
}

QString FakeNfzBroker::AuthUrl() const {
    return m_bed.Url(kSciezkaAuth);
}

QString FakeNfzBroker::BrokerUrl() const {
    return m_bed.Url(kSciezkaBroker);
}

QString FakeNfzBroker::KolceAuthUrl() const {
    return m_bed.Url(kSciezkaAuthKolce);
}

QString FakeNfzBroker::KolceBrokerUrl() const {
    return m_bed.Url(kSciezkaBrokerKolce);
}

QString FakeNfzBroker::SettingsText() const {
    return QStringLiteral("[EWUS]\nAdresAuth=%1\nAdresBroker=%2\nDomenaXML=%3\nPlikCA=%4\nSerwerKolejek=%5\n")
        .arg(AuthUrl(), BrokerUrl(), Domena, m_bed.CaFile(), m_bed.Url(QStringLiteral("/")));
}

void FakeNfzBroker::SetKolceAnswer(const QString& action, const QString& answer) {
    const QMutexLocker lock(&m_mutex);
    m_kolceAnswers.insert(action, answer);
}

void FakeNfzBroker::SetKolceText(const QString& text) {
    const QMutexLocker lock(&m_mutex);
    m_kolceText = text;
}

void FakeNfzBroker::SetKolceRow(const QHash<QString, QString>& fields) {
    const QMutexLocker lock(&m_mutex);
    m_kolceRow = fields;
}

bool FakeNfzBroker::Held() const {
    const QMutexLocker lock(&m_mutex);
    return m_held;
}

void FakeNfzBroker::SetLoginReturn(const QString& text) {
    const QMutexLocker lock(&m_mutex);
    m_loginReturn = text;
    m_refuseLogin = false;
}

void FakeNfzBroker::RefuseLogin() {
    const QMutexLocker lock(&m_mutex);
    m_refuseLogin = true;
}

void FakeNfzBroker::SetAnswer(const QString& pesel, const QString& answer) {
    const QMutexLocker lock(&m_mutex);
    m_answers.insert(pesel, answer);
}

int FakeNfzBroker::Count(const QString& operation) const {
    const QMutexLocker lock(&m_mutex);
    return int(m_requests.value(operation).size());
}

QByteArrayList FakeNfzBroker::Requests(const QString& operation) const {
    const QMutexLocker lock(&m_mutex);
    return m_requests.value(operation);
}

QStringList FakeNfzBroker::Errors() const {
    const QMutexLocker lock(&m_mutex);
    return m_errors;
}

QByteArray FakeNfzBroker::Canned(const QString& name, const QHash<QString, QString>& values) {
    // Each file is read once: a batch of thousands of checks must measure the client, not the disk.
    static QMutex mutex;
    static QHash<QString, QString> files;
    QString text;
    {
        const QMutexLocker lock(&mutex);
        auto it = files.find(name);
        if (it == files.end()) {
            QFile file(QDir(DataFolder()).filePath(name + QStringLiteral(".xml")));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("fake broker: no canned answer " + name.toStdString());
            it = files.insert(name, QString::fromUtf8(file.readAll()));
        }
        text = *it;
    }
    text.replace(QStringLiteral("{DOMENA}"), Domena);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.replace(u'{' + it.key() + u'}', it.value().toHtmlEscaped());
    return text.toUtf8();
}

QString FakeNfzBroker::Check(const QString& service, const httplib::Request& request, QString& operation,
                             XmlDocument& document) const {
    const QString contentType = QString::fromStdString(request.get_header_value("Content-Type"));
    if (!contentType.contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive))
        return QStringLiteral("typ treści bez UTF-8: ") + contentType;
    const QByteArray body = QByteArray::fromStdString(request.body);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(body);
    if (utf8.hasError())
        return QStringLiteral("treść nie jest poprawnym UTF-8");
    try {
        document = XmlDocument::Parse(body);
        operation = FirstBodyElement(document);
    } catch (const EKvnError& error) {
        return error.Message();
    }
    const bool broker = service == kBroker || service == kBrokerKolce;
    const QString expected = broker ? QStringLiteral("executeService") : operation;
    const QString action = QString::fromStdString(request.get_header_value("SOAPAction"));
    if (action != u'"' + expected + u'"')
        return QStringLiteral("SOAPAction %1 zamiast \"%2\"").arg(action, expected);
    if (broker && operation != expected)
        return QStringLiteral("operacja %1 w usłudze brokera").arg(operation);
    if (const QString invalid = ValidateRequest(body); !invalid.isEmpty())
        return QStringLiteral("niezgodne z opisem usługi: ") + invalid;
    if (operation == QStringLiteral("executeService") && service == kBroker &&
        document.Root().FindDescendant(QStringLiteral("numer_pesel")).Text().isEmpty())
        return QStringLiteral("sprawdzenie bez numeru PESEL");
    return {};
}

void FakeNfzBroker::SetLatency(int ms) {
    QMutexLocker lock(&m_mutex);
    m_latencyMs = ms;
}

void FakeNfzBroker::Answer(const QString& service, const httplib::Request& request,
                           httplib::Response& response) {
    int latency = 0;
    {
        QMutexLocker lock(&m_mutex);
        latency = m_latencyMs;
    }
    if (latency > 0)
        QThread::msleep(static_cast<unsigned long>(latency));
    QString operation;
    XmlDocument document;
    const QString error = Check(service, request, operation, document);
    const QByteArray body = QByteArray::fromStdString(request.body);
    int status = 200;
    QByteArray answer;
    {
        const QMutexLocker lock(&m_mutex);
        m_requests[operation.isEmpty() ? QStringLiteral("?") : operation].append(body);
        if (!error.isEmpty()) {
            m_errors.append(service + QStringLiteral(": ") + error);
            status = 500;
            answer = Canned(QStringLiteral("cwu_fault"));
        } else if (const QByteArray refused = SessionRefusal(service, operation, document);
                   !refused.isEmpty()) {
            m_refusals.append(service + QStringLiteral(": ") + operation);
            status = 500;
            answer = refused;
        } else if (service == kBrokerKolce) {
            answer = AnswerToKolce(document, status);
        } else {
            answer = AnswerTo(service, operation, document, status);
        }
    }
    if (answer == "zerwane") {
        // A length promised and never sent: the client sees the connection end mid-answer.
        response.set_content_provider(4096, "text/xml; charset=utf-8",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (answer.isEmpty() && service == kBrokerKolce) {
        {
            const QMutexLocker lock(&m_mutex);
            m_held = true;
        }
        m_bed.Server().WaitUntilStopped(30000);
        answer = Canned(QStringLiteral("kolce_ok"), {{QStringLiteral("TEXT"), m_kolceText}});
    }
    if (answer.isEmpty()) {
        // The slow answer: held until the test ends, past any client's time limit.
        m_bed.Server().WaitUntilStopped(30000);
        answer = Canned(QStringLiteral("cwu_brak_w_wykazie"));
    }
    response.status = status;
    response.set_content(answer.toStdString(), "text/xml; charset=utf-8");
}

QByteArray FakeNfzBroker::SessionRefusal(const QString& service, const QString& operation,
                                         const XmlDocument& request) {
    if (operation == QStringLiteral("login"))
        return {};
    const bool logout = operation == QStringLiteral("logout");
    const QString table = service == kAuthKolce || service == kBrokerKolce ? kAuthKolce : kAuth;
    const QString session = HeaderId(request, QStringLiteral("session"));
    const QString token = HeaderId(request, QStringLiteral("authToken"));
    const QString localname =
        logout ? operation : request.Root().FindDescendant(QStringLiteral("localname")).Text();
    QHash<QString, QString>& sessions = m_sessions[table];
    // The logout's description names no fault but the server's.
    if (session.isEmpty() || !sessions.contains(session))
        return logout
                   ? Refusal(QStringLiteral("serverError"), QStringLiteral("Sesja nie istnieje"), localname)
                   : Refusal(QStringLiteral("sessionError"), QStringLiteral("Brak sesji lub sesja wygasła"),
                             localname);
    if (token != sessions.value(session))
        return Refusal(logout ? QStringLiteral("serverError") : QStringLiteral("authTokenError"),
                       QStringLiteral("Nieprawidłowy token autoryzacji"), localname);
    if (logout)
        sessions.remove(session);
    return {};
}

QStringList FakeNfzBroker::Refusals() const {
    const QMutexLocker lock(&m_mutex);
    return m_refusals;
}

bool FakeNfzBroker::SessionOpen() const {
    const QMutexLocker lock(&m_mutex);
    for (const auto& sessions : m_sessions)
        if (!sessions.isEmpty())
            return true;
    return false;
}

void FakeNfzBroker::SetKolcePacjent(const QString& idOsoby) {
    const QMutexLocker lock(&m_mutex);
    m_kolcePacjenci.insert(idOsoby);
}

QByteArray FakeNfzBroker::AnswerToKolce(const XmlDocument& request, int& status) {
    const QString action = request.Root().FindDescendant(QStringLiteral("localname")).Text();
    // A list names the patient it was asked about; without an answer set, AP-KOLCE holds data of
    // the patients the test made known and of no one else.
    QHash<QString, QString> params;
    if (const XmlNode list = request.Root().FindDescendant(QStringLiteral("params")))
        for (const XmlNode& item : list.FindChildren(QStringLiteral("item")))
            params.insert(item.FindChild(QStringLiteral("name")).Text(),
                          item.FindChild(QStringLiteral("value")).Text());
    const bool lista = action == QStringLiteral("listPac") || action == QStringLiteral("listHarmPac");
    const QString known = action == QStringLiteral("listPac") ? QStringLiteral("kolce_listpac")
                                                              : QStringLiteral("kolce_listharmpac");
    const QString fallback = !lista ? QStringLiteral("kolce_ok")
                             : m_kolcePacjenci.contains(params.value(QStringLiteral("id-osoby")))
                                 ? known
                                 : QStringLiteral("kolce_listpac_nodata");
    const QString name = m_kolceAnswers.value(action, fallback);
    if (name == QStringLiteral("wolna"))
        return {};
    if (name == QStringLiteral("zerwane"))
        return "zerwane";
    if (name.endsWith(QStringLiteral("fault")))
        status = 500;
    QHash<QString, QString> values = m_kolceRow;
    values.insert(QStringLiteral("TEXT"), m_kolceText);
    values.insert(QStringLiteral("TYPID"), params.value(QStringLiteral("typ-id")));
    values.insert(QStringLiteral("IDOSOBY"), params.value(QStringLiteral("id-osoby")));
    return Canned(name, values);
}

QByteArray FakeNfzBroker::AnswerTo(const QString& service, const QString& operation,
                                   const XmlDocument& request, int& status) {
    if (operation == QStringLiteral("login")) {
        if (m_refuseLogin) {
            status = 500;
            return Canned(QStringLiteral("login_fault"));
        }
        // Each live session has ids of its own: the ids the tests name while no session holds them
        // (a login after the logout gets them again, so that a recorded exchange can be posted
        // once more), numbered ones beside a live session.
        ++m_logins;
        bool taken = false;
        for (const auto& sessions : std::as_const(m_sessions))
            taken = taken || sessions.contains(QStringLiteral("SESJA-7f3a0c"));
        const QString suffix = taken ? QStringLiteral("-%1").arg(m_logins) : QString();
        const QString session = QStringLiteral("SESJA-7f3a0c") + suffix;
        const QString token = QStringLiteral("TOKEN-91c2e4") + suffix;
        m_sessions[service].insert(session, token);
        return Canned(QStringLiteral("login"), {{QStringLiteral("LOGINRETURN"), m_loginReturn},
                                                {QStringLiteral("SESJA"), session},
                                                {QStringLiteral("TOKEN"), token}});
    }
    if (operation == QStringLiteral("logout"))
        return Canned(QStringLiteral("logout"));
    const QString pesel = request.Root().FindDescendant(QStringLiteral("numer_pesel")).Text();
    const QString name = m_answers.value(pesel, QStringLiteral("cwu_brak_w_wykazie"));
    if (name == QStringLiteral("wolna"))
        return {};
    if (name.endsWith(QStringLiteral("fault")))
        status = 500;
    return Canned(name, {{QStringLiteral("PESEL"), pesel}});
}
