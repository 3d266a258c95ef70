#include "helpers/ewus/ServiceBrokerNFZ.h"

#include "helpers/ewus/UstawieniaEWUS.h"
#include "platform/core/KvnError.h"

namespace ServiceBrokerNFZ {

namespace {

const QString kP = QStringLiteral("brok:");
const QString kC = QStringLiteral("com:");
const QString kXmlMime = QStringLiteral("http://www.w3.org/2005/05/xmlmime");

void AddLocation(XmlNode parent, const location& where) {
    XmlNode node = parent.AddElement(kC + QStringLiteral("location"));
    node.AddTextElement(kC + QStringLiteral("namespace"), where.namespace_);
    node.AddTextElement(kC + QStringLiteral("localname"), where.localname);
    node.AddTextElement(kC + QStringLiteral("version"), where.version);
    if (where.id)
        node.AddTextElement(kC + QStringLiteral("id"), *where.id);
}

void AddPayload(XmlNode parent, const Payload& payload) {
    XmlNode node = parent.AddElement(kP + QStringLiteral("payload"));
    if (payload.textload) {
        XmlNode text = node.AddElement(kP + QStringLiteral("textload"));
        if (!payload.textload->xml.trimmed().isEmpty()) {
            // Wrapped so that a payload of several elements parses as one document.
            const XmlDocument content = XmlDocument::Parse("<t>" + payload.textload->xml + "</t>");
            for (const XmlNode& element : content.Root().ChildElements())
                text.AppendCopy(element);
        }
    }
    if (payload.streamload) {
        // The name is the streamload's attribute in the broker's description.
        XmlNode stream = node.AddElement(kP + QStringLiteral("streamload"));
        stream.SetAttribute(QStringLiteral("name"), payload.streamload->name_);
        XmlNode bytes = stream.AddTextElement(
            kP + QStringLiteral("stream"), QString::fromLatin1(payload.streamload->stream.bytes.toBase64()));
        if (payload.streamload->stream.contentType)
            bytes.SetAttribute(QStringLiteral("xmime:contentType"), *payload.streamload->stream.contentType,
                               kXmlMime);
    }
}

location ReadLocation(const XmlNode& node) {
    location result;
    result.namespace_ = node.FindChild(QStringLiteral("namespace")).Text();
    result.localname = node.FindChild(QStringLiteral("localname")).Text();
    result.version = node.FindChild(QStringLiteral("version")).Text();
    const XmlNode id = node.FindChild(QStringLiteral("id"));
    if (id)
        result.id = id.Text();
    return result;
}

Payload ReadPayload(const XmlNode& node) {
    Payload result;
    const XmlNode text = node.FindChild(QStringLiteral("textload"));
    if (text) {
        result.textload = textload{};
        for (const XmlNode& element : text.ChildElements())
            result.textload->xml += element.ToUtf8();
    }
    const XmlNode stream = node.FindChild(QStringLiteral("streamload"));
    if (stream) {
        streamload read;
        read.name_ = stream.Attribute(QStringLiteral("name"));
        const XmlNode bytes = stream.FindChild(QStringLiteral("stream"));
        read.stream.bytes = QByteArray::fromBase64(bytes.Text().toLatin1());
        const QString type = bytes.Attribute(QStringLiteral("contentType"), kXmlMime);
        if (!type.isEmpty())
            read.stream.contentType = type;
        result.streamload = read;
    }
    return result;
}

executeServiceReturn ReadReturn(const SoapResponse& answer) {
    executeServiceReturn result;
    const XmlNode body = answer.Body();
    const XmlNode node = body ? body.FirstChildElement() : XmlNode();
    if (node.IsNull())
        return result;
    result.location = ReadLocation(node.FindChild(QStringLiteral("location")));
    result.date =
        QDateTime::fromString(node.FindChild(QStringLiteral("date")).Text().trimmed(), Qt::ISODateWithMs);
    const XmlNode params = node.FindChild(QStringLiteral("params"));
    if (params) {
        result.params.emplace();
        for (const XmlNode& item : params.FindChildren(QStringLiteral("item")))
            result.params->push_back({item.FindChild(QStringLiteral("name")).Text(),
                                      item.FindChild(QStringLiteral("value")).Text()});
    }
    const XmlNode payload = node.FindChild(QStringLiteral("payload"));
    if (payload)
        result.payload = ReadPayload(payload);
    return result;
}

} // namespace

ServiceBroker::ServiceBroker(SoapClient* client, const QString& brokerNamespace,
                             const QString& commonNamespace)
    : TNfzSoapBinding(client), m_ns(brokerNamespace), m_commonNs(commonNamespace) {}

executeServiceReturn ServiceBroker::executeService(const ServiceBrokerNFZ::executeService& request,
                                                   const authToken& token, const session& session) {
    return ReadReturn(Call(request, token, session));
}

void ServiceBroker::Send(const ServiceBrokerNFZ::executeService& request, const authToken& token,
                         const session& session) {
    Call(request, token, session);
}

const SoapResponse& ServiceBroker::Call(const ServiceBrokerNFZ::executeService& request,
                                        const authToken& token, const session& session) {
    const QString method = QStringLiteral("executeService");
    if (BeforeExecuteWritesRequest)
        return Execute(method, method, SoapEnvelope());
    SoapEnvelope envelope;
    envelope.DeclareNamespace(QStringLiteral("brok"), m_ns);
    envelope.DeclareNamespace(QStringLiteral("com"), m_commonNs);
    envelope.Header()
        .AddElement(kC + QStringLiteral("session"))
        .SetAttribute(QStringLiteral("id"), session.id);
    envelope.Header()
        .AddElement(kC + QStringLiteral("authToken"))
        .SetAttribute(QStringLiteral("id"), token.id);

    XmlNode body = envelope.Body().AddElement(kP + QStringLiteral("executeService"));
    AddLocation(body, request.location);
    body.AddTextElement(kP + QStringLiteral("date"), XsdDateTime(request.date));
    if (request.params) {
        XmlNode params = body.AddElement(kP + QStringLiteral("params"));
        for (const Param& param : *request.params) {
            XmlNode item = params.AddElement(kP + QStringLiteral("item"));
            item.AddTextElement(kP + QStringLiteral("name"), param.name_);
            item.AddTextElement(kP + QStringLiteral("value"), param.value);
        }
    }
    AddPayload(body, request.payload);
    return Execute(method, method, std::move(envelope));
}

std::unique_ptr<ServiceBroker> GetServiceBroker(const QString& address, SoapClient* client,
                                                const TUstawieniaEWUS& settings) {
    auto service = std::make_unique<ServiceBroker>(client, settings.NsBroker(), settings.NsCommon());
    settings.PrzygotujKlienta(service->Client());
    service->Client().SetUrl(address.isEmpty() ? settings.AdresBroker : address);
    return service;
}

QString XsdDateTime(const QDateTime& local) {
    const int offset = local.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace ServiceBrokerNFZ
