#include "testsupport/net/FakeZusService.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/SourceTree.h"
#include "testsupport/xml/XsdCheck.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kPath = QStringLiteral("/ws/zus.channel.gabinetoweV2:zla");
const QString kWsdl = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoap = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

QString OpisUslugi() {
    return KvnSourceTree::Path(QStringLiteral("sickleave/bindings/zus/zus.wsdl"));
}

// What the published description of the channel says of its operations: its namespace, and per
// operation the SOAPAction and the names of its request and answer elements.
struct Opis {
    QString ns;
    struct Operacja {
        QString action;
        QString request;
        QString response;
    };
    QMap<QString, Operacja> operacje;
};

QString LocalPart(const QString& qname) {
    return qname.mid(qname.indexOf(u':') + 1);
}

const Opis& Description() {
    static const Opis opis = [] {
        QFile file(OpisUslugi());
        if (!file.open(QIODevice::ReadOnly))
            throw EKvnError(QStringLiteral("Brak opisu usługi ZUS: ") + file.fileName());
        const XmlDocument wsdl = XmlDocument::Parse(file.readAll());
        const XmlNamespaces ns = {{QStringLiteral("w"), kWsdl}, {QStringLiteral("soap"), kWsdlSoap}};
        Opis result;
        result.ns = wsdl.Root().Attribute(QStringLiteral("targetNamespace"));
        const auto element = [&](const QString& message) {
            return LocalPart(wsdl.XPathString(
                QStringLiteral("string(/w:definitions/w:message[@name='%1']/w:part/@element)").arg(message),
                ns));
        };
        for (const XmlNode& operation :
             wsdl.XPathNodes(QStringLiteral("/w:definitions/w:binding/w:operation"), ns)) {
            const QString name = operation.Attribute(QStringLiteral("name"));
            const XmlNode port = wsdl.XPathNode(
                QStringLiteral("/w:definitions/w:portType/w:operation[@name='%1']").arg(name), ns);
            Opis::Operacja o;
            o.action = operation.XPathString(QStringLiteral("string(soap:operation/@soapAction)"), ns);
            o.request = element(LocalPart(port.XPathString(QStringLiteral("string(w:input/@message)"), ns)));
            o.response =
                element(LocalPart(port.XPathString(QStringLiteral("string(w:output/@message)"), ns)));
            result.operacje.insert(o.request, o);
        }
        return result;
    }();
    return opis;
}

// The channel grew after the published description (2018) was copied: pobierzSeriaNumerZla (the
// series and numbers of packages of documents by their identifiers, with its "in"/"out"
// wrappers) is not in it at all, so neither its request nor its answer is validated; its request
// is held to the shape the client sends.
const QString kPozaOpisem = QStringLiteral("pobierzSeriaNumerZla");
const char* const kPozaOpisemSprawdzenie =
    "count(in/KolekcjaPaczekDokumentowZla[Oryginal/idDokumentu and Kopia/idDokumentu]) > 0";

// The optional children the channel added later to requests the description has: the number of
// the right to practise at the login (zalogujPodpisem) and the place of insurance asking for the
// payers (pobierzPlatnikowUbezpieczonego). They are taken out before validation, the rest of the
// request is held to the description.
const QMap<QString, QStringList>& Nowsze() {
    static const QMap<QString, QStringList> nowsze = {
        {QStringLiteral("zalogujPodpisem"), {QStringLiteral("NumerPrawaWykonywaniaZawodu")}},
        {QStringLiteral("pobierzPlatnikowUbezpieczonego"), {QStringLiteral("MiejsceUbezpieczenia")}},
    };
    return nowsze;
}

QByteArray BezNowszych(const QString& operation, const XmlNode& call) {
    XmlDocument copy = XmlDocument::FromCopy(call);
    for (const QString& name : Nowsze().value(operation))
        for (XmlNode child : copy.Root().FindChildren(name))
            child.Remove();
    return copy.Root().ToUtf8();
}

// The answer of an operation that went well.
const QString kOk = QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu></OpisBledu></Rezultat>");

// The whole content of an answer around its Rezultat, with what the description requires beside
// it: the pairs of documents numbered (the request's, as sent), the statuses of the notification
// (nobody notified, as an answer without them has always been read).
QString Wokol(const QString& operation, const XmlNode& call, const QString& rezultat) {
    if (operation == kPozaOpisem)
        return QStringLiteral("<out>") + rezultat + QStringLiteral("</out>");
    if (operation == QLatin1String("nadajSeriaNumerZla")) {
        QString pary;
        for (const XmlNode& para : call.FindChildren(QStringLiteral("ParaDokumentow")))
            pary += QString::fromUtf8(XmlDocument::FromCopy(para).Root().ToUtf8());
        return pary + rezultat;
    }
    if (operation == QLatin1String("notyfikujAnulowanieZla"))
        return rezultat + QStringLiteral("<UbezpieczonyStatusWysylki>false</UbezpieczonyStatusWysylki>"
                                         "<PlatnikStatusWysylki><PlatnikStatusWysylki>false"
                                         "</PlatnikStatusWysylki></PlatnikStatusWysylki>");
    return rezultat;
}

QString Envelope(const QString& body) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"%1\">"
                          "<soapenv:Header/><soapenv:Body>%2</soapenv:Body></soapenv:Envelope>")
        .arg(kSoap11, body);
}

// The description declares no fault messages (its operations have an input and an output only):
// a fault is the bare SOAP 1.1 one, without a detail. A request at fault is the client's.
QString Fault(const QString& code, const QString& reason) {
    QString escaped = reason;
    escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
    return Envelope(QStringLiteral("<soapenv:Fault><faultcode>%1</faultcode><faultstring>%2"
                                   "</faultstring></soapenv:Fault>")
                        .arg(code, escaped));
}

QString Escaped(const QString& text) {
    QString result = text;
    return result.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

} // namespace

const QString FakeZusService::Uzytkownik = QStringLiteral("lekarz-zus");
const QString FakeZusService::Haslo = QStringLiteral("Tajne-Haslo-1");
// The description's session identifier (type ID) is letters and digits only.
const QString FakeZusService::Sesja = QStringLiteral("SES4f1c9a7e2b3d");
const QByteArray FakeZusService::Oswiadczenie =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Oswiadczenie xmlns=\"http://zus.pl/b2b/oswiadczenie\">"
    "<Tresc>Oświadczam, że jestem lekarzem uprawnionym do wystawiania zaświadczeń lekarskich.</Tresc>"
    "<Data>2026-01-15T10:00:00</Data></Oswiadczenie>";

FakeZusService::FakeZusService(const QString& signersCa) : m_signersCa(signersCa) {
    m_bed.Server().Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
}

int FakeZusService::Port() const {
    return const_cast<HttpsTestBed&>(m_bed).Server().Port();
}

QString FakeZusService::SettingsText() const {
    return QStringLiteral("[ZUS]\r\nSerwer=127.0.0.1\r\nPort=%1\r\nPlikCA=%2\r\n")
        .arg(Port())
        .arg(m_bed.CaFile());
}

void FakeZusService::SetAnswer(const QString& operation, const QString& content) {
    std::lock_guard lock(m_mutex);
    m_answers[operation] = content;
}

void FakeZusService::SetHandler(const QString& operation,
                                std::function<QString(const XmlNode& call)> handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[operation] = std::move(handler);
}

void FakeZusService::SetFault(const QString& operation, const QString& reason) {
    std::lock_guard lock(m_mutex);
    m_faults[operation] = reason;
}

void FakeZusService::SetDrop(const QString& operation, bool drop) {
    std::lock_guard lock(m_mutex);
    m_drops.removeAll(operation);
    if (drop)
        m_drops << operation;
}

void FakeZusService::SetDelay(const QString& operation, int milliseconds) {
    std::lock_guard lock(m_mutex);
    m_delays[operation] = milliseconds;
}

void FakeZusService::SetLoginCode(const QString& code) {
    std::lock_guard lock(m_mutex);
    m_loginCode = code;
}

void FakeZusService::SetCredentials(const QString& user, const QString& password) {
    std::lock_guard lock(m_mutex);
    m_user = user;
    m_password = password;
}

QStringList FakeZusService::Operations() const {
    std::lock_guard lock(m_mutex);
    return m_operations;
}

QStringList FakeZusService::Bledy() const {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

QByteArray FakeZusService::LastRequest(const QString& operation) const {
    std::lock_guard lock(m_mutex);
    return m_requests.value(operation);
}

QList<QByteArray> FakeZusService::Requests(const QString& operation) const {
    std::lock_guard lock(m_mutex);
    return m_allRequests.value(operation);
}

bool FakeZusService::SessionOpen() const {
    std::lock_guard lock(m_mutex);
    return m_session;
}

bool FakeZusService::SignatureVerifies(const QString& signedDeclaration) const {
    const QString path = m_bed.FilePath(QStringLiteral("oswiadczenie-%1.xml").arg(m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(signedDeclaration.toUtf8());
    file.close();
    const QString command =
        QStringLiteral("xmlsec1 --verify --trusted-pem '%1' --enabled-key-data x509 --id-attr:Id "
                       "'http://uri.etsi.org/01903/v1.3.2#:SignedProperties' --id-attr:Id "
                       "'http://www.w3.org/2000/09/xmldsig#:Object' '%2' >/dev/null 2>&1")
            .arg(m_signersCa, path);
    return std::system(command.toLocal8Bit().constData()) == 0;
}

QString FakeZusService::Check(const QString& operation, const XmlNode& call,
                              const httplib::Request& request) {
    const Opis& opis = Description();
    const bool poza = operation == kPozaOpisem;
    if (!poza && !opis.operacje.contains(operation))
        return QStringLiteral("nieznana operacja %1").arg(operation);
    const QString expected =
        poza ? QStringLiteral("zus_channel_zla_Binder_") + operation : opis.operacje.value(operation).action;
    const QString action = QString::fromStdString(request.get_header_value("SOAPAction"));
    if (action != u'"' + expected + u'"')
        return QStringLiteral("SOAPAction %1").arg(action);
    if (!QString::fromStdString(request.get_header_value("Content-Type"))
             .startsWith(QLatin1String("text/xml")))
        return QStringLiteral("Content-Type");
    if (call.NamespaceUri() != opis.ns)
        return QStringLiteral("przestrzeń nazw %1").arg(call.NamespaceUri());
    if (poza) {
        if (call.XPathString(QStringLiteral("count(.//*[namespace-uri() != ''])")) != QLatin1String("0") ||
            call.XPathString(QStringLiteral("boolean(%1)").arg(QLatin1String(kPozaOpisemSprawdzenie))) !=
                QLatin1String("true"))
            return QStringLiteral("niespełnione %1").arg(QLatin1String(kPozaOpisemSprawdzenie));
        return {};
    }
    if (!m_zgodnosc)
        return {};
    const QStringList errors = XsdCheck::ErrorsByWsdl(OpisUslugi(), BezNowszych(operation, call));
    if (!errors.isEmpty())
        return QStringLiteral("żądanie niezgodne z opisem usługi: ") + errors.join(QStringLiteral("; "));
    return {};
}

// An answer the description does not allow is the fake's own fault: the test that got it fails.
void FakeZusService::CheckAnswer(const QString& operation, const QString& element) {
    if (!m_zgodnosc || !m_odpowiedziZgodne || operation == kPozaOpisem)
        return;
    const QStringList errors = XsdCheck::ErrorsByWsdl(OpisUslugi(), element.toUtf8());
    if (errors.isEmpty())
        return;
    m_errors << operation + QStringLiteral(": odpowiedź niezgodna z opisem usługi: ") +
                    errors.join(QStringLiteral("; "));
    ADD_FAILURE() << "the fake's answer breaks the service description: " << errors.join(u'\n').toStdString()
                  << "\n"
                  << element.toStdString();
}

void FakeZusService::Answer(const httplib::Request& request, httplib::Response& response) {
    QByteArray expected;
    {
        std::lock_guard lock(m_mutex);
        expected = "Basic " + (m_user + u':' + m_password).toUtf8().toBase64();
    }
    if (QByteArray::fromStdString(request.get_header_value("Authorization")) != expected) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"zus\"");
        return;
    }
    QString envelope;
    int delay = 0;
    {
        std::lock_guard lock(m_mutex);
        XmlNode call;
        XmlDocument received;
        QString operation;
        QString reason;
        try {
            received = XmlDocument::Parse(QByteArray::fromStdString(request.body));
            const XmlNode soapBody = received.Root().FindChild(QStringLiteral("Body"), kSoap11);
            call = soapBody.IsNull() ? XmlNode() : soapBody.FirstChildElement();
            if (received.Root().NamespaceUri() != kSoap11 || call.IsNull())
                reason = QStringLiteral("to nie koperta SOAP 1.1");
        } catch (const std::exception&) {
            reason = QStringLiteral("niepoprawny XML");
        }
        if (reason.isEmpty()) {
            operation = call.LocalName();
            m_operations << operation;
            const XmlDocument alone = XmlDocument::FromCopy(call);
            m_requests[operation] = alone.Root().ToUtf8();
            m_allRequests[operation] << m_requests[operation];
            reason = Check(operation, alone.Root(), request);
        }
        delay = m_delays.value(operation);
        if (reason.isEmpty() && m_drops.contains(operation)) {
            // The promised body never comes: the client sees the connection end mid-answer.
            response.set_content_provider(1024, "text/xml",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (!reason.isEmpty()) {
            m_errors << operation + QStringLiteral(": ") + reason;
            response.status = 500;
            envelope =
                Fault(QStringLiteral("soapenv:Client"), QStringLiteral("Niepoprawne zapytanie: ") + reason);
        } else if (m_faults.contains(operation)) {
            response.status = 500;
            envelope = Fault(QStringLiteral("soapenv:Server"), m_faults.value(operation));
        } else {
            QString content;
            const bool sessionCall = operation != QLatin1String("pobierzOswiadczenie") &&
                                     operation != QLatin1String("zalogujPodpisem");
            const QString session = operation == QLatin1String("pobierzSeriaNumerZla")
                                        ? call.XPathString(QStringLiteral("string(in/idSesji)"))
                                        : call.XPathString(QStringLiteral("string(IdSesji)"));
            if (sessionCall && (!m_session || session != Sesja)) {
                m_errors << operation + QStringLiteral(": sesja ") + session;
                const QString bad =
                    QStringLiteral("<Rezultat><KodBledu>-2</KodBledu><OpisBledu>Sesja wygasła lub "
                                   "jest nieprawidłowa</OpisBledu></Rezultat>");
                content = Wokol(operation, call, bad);
            } else if (operation == QLatin1String("pobierzOswiadczenie")) {
                content = QStringLiteral("<Oswiadczenie>%1</Oswiadczenie>")
                              .arg(Escaped(QString::fromUtf8(Oswiadczenie)));
            } else if (operation == QLatin1String("zalogujPodpisem")) {
                ++m_files;
                const QString signedText = call.FindChild(QStringLiteral("PodpisaneOswiadczenie")).Text();
                const bool good =
                    signedText.contains(QStringLiteral("<Tresc>Oświadczam")) && SignatureVerifies(signedText);
                if (!good)
                    m_errors << operation + QStringLiteral(": podpis");
                const QString code = good ? m_loginCode : QStringLiteral("2");
                // The service opens the session on its success codes only.
                const bool success = good && code.count(u'0') == code.size();
                m_session = m_session || success;
                content = QStringLiteral("<IdSesji>%1</IdSesji><Rezultat><KodBledu>%2</"
                                         "KodBledu><OpisBledu>%3</OpisBledu></Rezultat>")
                              .arg(Sesja, code,
                                   good ? (success ? QString() : QStringLiteral("Odmowa logowania"))
                                        : QStringLiteral("Niepoprawny podpis oświadczenia"));
            } else if (operation == QLatin1String("usunSesje")) {
                m_session = false;
                content = m_answers.value(operation, kOk);
            } else if (m_handlers.contains(operation)) {
                content = m_handlers.value(operation)(call);
            } else {
                content =
                    m_answers.contains(operation) ? m_answers.value(operation) : Wokol(operation, call, kOk);
            }
            const QString element = QStringLiteral("<ns2:%1 xmlns:ns2=\"%2\">%3</ns2:%1>")
                                        .arg(Description().operacje.value(operation).response.isEmpty()
                                                 ? operation + QStringLiteral("Response")
                                                 : Description().operacje.value(operation).response,
                                             Description().ns, content);
            CheckAnswer(operation, element);
            envelope = Envelope(element);
        }
    }
    if (delay > 0)
        m_bed.Server().WaitUntilStopped(delay);
    response.set_content(envelope.toStdString(), "text/xml;charset=utf-8");
}
