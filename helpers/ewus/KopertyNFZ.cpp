#include "helpers/ewus/KopertyNFZ.h"

#include "helpers/ewus/ServiceBrokerNFZ.h"
#include "helpers/ewus/UstawieniaEWUS.h"
#include "platform/os/KvnClock.h"

namespace KopertyNFZ {

SoapEnvelope Login(const TUstawieniaEWUS& settings, const DaneLogowania& dane) {
    SoapEnvelope envelope;
    envelope.DeclareNamespace(QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    envelope.DeclareNamespace(QStringLiteral("xsi"),
                              QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    envelope.DeclareNamespace(QStringLiteral("auth"), settings.NsLoginTypes());
    XmlNode login = envelope.Body().AddElement(QStringLiteral("auth:login"));
    XmlNode credentials = login.AddElement(QStringLiteral("auth:credentials"));
    const auto addItem = [&credentials](const QString& name, const QString& value) {
        XmlNode item = credentials.AddElement(QStringLiteral("auth:item"));
        item.AddTextElement(QStringLiteral("auth:name"), name);
        item.AddElement(QStringLiteral("auth:value"))
            .AddTextElement(QStringLiteral("auth:stringValue"), value);
    };
    addItem(QStringLiteral("domain"), dane.Id_ow);
    if (!dane.Type.isEmpty())
        addItem(QStringLiteral("type"), dane.Type);
    if (!dane.IdntSwd.isEmpty())
        addItem(QStringLiteral("idntSwd"), dane.IdntSwd);
    if (!dane.IdntLek.isEmpty())
        addItem(QStringLiteral("idntLek"), dane.IdntLek);
    addItem(QStringLiteral("login"), dane.Login);
    login.AddTextElement(QStringLiteral("auth:password"), dane.Pass);
    return envelope;
}

SoapEnvelope Logout(const TUstawieniaEWUS& settings, const QString& session, const QString& token) {
    SoapEnvelope envelope;
    envelope.DeclareNamespace(QStringLiteral("com"), settings.NsCommon());
    envelope.DeclareNamespace(QStringLiteral("auth"), settings.NsLoginTypes());
    envelope.Header().AddElement(QStringLiteral("com:authToken")).SetAttribute(QStringLiteral("id"), token);
    envelope.Header().AddElement(QStringLiteral("com:session")).SetAttribute(QStringLiteral("id"), session);
    envelope.Body().AddElement(QStringLiteral("auth:logout")).SetText({});
    return envelope;
}

XmlNode Broker(SoapEnvelope& envelope, const TUstawieniaEWUS& settings, const QString& session,
               const QString& token, const QString& serviceNamespace, const QString& localname,
               const QString& version) {
    envelope.DeclareNamespace(QStringLiteral("com"), settings.NsCommon());
    envelope.DeclareNamespace(QStringLiteral("brok"), settings.NsBroker());
    const auto addHeader = [&](const QString& name, const QString& id) {
        XmlNode header = envelope.Header().AddElement(name);
        header.DeclareNamespace(QStringLiteral("ns1"), settings.NsCommon());
        header.SetAttribute(QStringLiteral("id"), id);
    };
    addHeader(QStringLiteral("com:session"), session);
    addHeader(QStringLiteral("com:authToken"), token);

    XmlNode execute = envelope.Body().AddElement(QStringLiteral("brok:executeService"));
    XmlNode location = execute.AddElement(QStringLiteral("com:location"));
    location.AddTextElement(QStringLiteral("com:namespace"), serviceNamespace);
    location.AddTextElement(QStringLiteral("com:localname"), localname);
    location.AddTextElement(QStringLiteral("com:version"), version);
    execute.AddTextElement(QStringLiteral("brok:date"),
                           ServiceBrokerNFZ::XsdDateTime(KvnClock::Instance().Now()));
    return execute;
}

void CzytajSesje(const SoapResponse& response, QString& session, QString& token) {
    const XmlNode envelope = response.Envelope();
    const XmlNode sessionNode = envelope.FindDescendant(QStringLiteral("session"));
    const XmlNode tokenNode = envelope.FindDescendant(QStringLiteral("authToken"));
    session = sessionNode ? sessionNode.Attribute(QStringLiteral("id")) : QString();
    token = tokenNode ? tokenNode.Attribute(QStringLiteral("id")) : QString();
}

} // namespace KopertyNFZ
