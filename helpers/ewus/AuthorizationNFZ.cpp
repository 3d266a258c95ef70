#include "helpers/ewus/AuthorizationNFZ.h"

#include "helpers/ewus/UstawieniaEWUS.h"

namespace AuthorizationNFZ {

namespace {

const QString kP = QStringLiteral("auth:");
const QString kC = QStringLiteral("com:");

QString IdOf(const XmlNode& envelope, const QStringList& names) {
    for (const QString& name : names) {
        const XmlNode found = envelope.FindDescendant(name);
        if (found)
            return found.Attribute(QStringLiteral("id"));
    }
    return {};
}

// The text of the answer's element of that name, else of the body's first element.
QString ReturnText(const SoapResponse& answer, const QString& name) {
    const XmlNode body = answer.Body();
    if (body.IsNull())
        return {};
    const XmlNode named = body.FindDescendant(name);
    return named ? named.Text() : body.FirstChildElement().Text();
}

} // namespace

Auth::Auth(SoapClient* client, const QString& authNamespace, const QString& commonNamespace)
    : TNfzSoapBinding(client), m_ns(authNamespace), m_commonNs(commonNamespace) {}

SoapEnvelope Auth::NewEnvelope() const {
    SoapEnvelope envelope;
    envelope.DeclareNamespace(QStringLiteral("auth"), m_ns);
    envelope.DeclareNamespace(QStringLiteral("com"), m_commonNs);
    return envelope;
}

void Auth::AddHeaders(SoapEnvelope& envelope, const session& session, const authToken& token) const {
    envelope.Header()
        .AddElement(kC + QStringLiteral("session"))
        .SetAttribute(QStringLiteral("id"), session.id);
    envelope.Header()
        .AddElement(kC + QStringLiteral("authToken"))
        .SetAttribute(QStringLiteral("id"), token.id);
}

XmlNode Auth::AddValue(XmlNode parent, const QString& name, const QString& text) const {
    return parent.AddTextElement(kP + name, text);
}

void Auth::AddCredentials(XmlNode parent, const loginParams& credentials) const {
    XmlNode list = parent.AddElement(kP + QStringLiteral("credentials"));
    for (const loginParam& param : credentials) {
        XmlNode item = list.AddElement(kP + QStringLiteral("item"));
        AddValue(item, QStringLiteral("name"), param.name_);
        XmlNode value = item.AddElement(kP + QStringLiteral("value"));
        if (param.value.stringValue)
            AddValue(value, QStringLiteral("stringValue"), *param.value.stringValue);
        if (param.value.anyValue)
            value.AddElement(kP + QStringLiteral("anyValue"));
    }
}

void Auth::login(const AuthorizationNFZ::login& request, loginReturn& response, session& session,
                 authToken& token) {
    SoapEnvelope envelope = NewEnvelope();
    AddHeaders(envelope, session, token);
    XmlNode body = envelope.Body().AddElement(kP + QStringLiteral("login"));
    AddCredentials(body, request.credentials);
    AddValue(body, QStringLiteral("password"), request.password);

    const SoapResponse& answer =
        Execute(QStringLiteral("login"), QStringLiteral("login"), std::move(envelope));
    response = ReturnText(answer, QStringLiteral("loginReturn"));
    session.id = IdOf(answer.Envelope(), {QStringLiteral("session")});
    token.id = IdOf(answer.Envelope(), {QStringLiteral("authToken"), QStringLiteral("token")});
}

logoutReturn Auth::logout(const session& session, const authToken& token,
                          const AuthorizationNFZ::logout& request) {
    SoapEnvelope envelope = NewEnvelope();
    AddHeaders(envelope, session, token);
    envelope.Body().AddTextElement(kP + QStringLiteral("logout"), request);
    const SoapResponse& answer =
        Execute(QStringLiteral("logout"), QStringLiteral("logout"), std::move(envelope));
    return ReturnText(answer, QStringLiteral("logoutReturn"));
}

SoapEnvelope Auth::ChangePasswordEnvelope(const AuthorizationNFZ::changePassword& request) const {
    SoapEnvelope envelope = NewEnvelope();
    XmlNode body = envelope.Body().AddElement(kP + QStringLiteral("changePassword"));
    AddCredentials(body, request.credentials);
    AddValue(body, QStringLiteral("oldPassword"), request.oldPassword);
    AddValue(body, QStringLiteral("newPassword"), request.newPassword);
    AddValue(body, QStringLiteral("newPasswordRepeat"), request.newPasswordRepeat);
    return envelope;
}

changePasswordReturn Auth::changePassword(const AuthorizationNFZ::changePassword& request,
                                          const authToken& token, const session& session) {
    SoapEnvelope envelope = ChangePasswordEnvelope(request);
    AddHeaders(envelope, session, token);
    const SoapResponse& answer =
        Execute(QStringLiteral("changePassword"), QStringLiteral("changePassword"), std::move(envelope));
    return ReturnText(answer, QStringLiteral("changePasswordReturn"));
}

changePasswordReturn Auth::changePasswordLog(const AuthorizationNFZ::changePassword& request) {
    const SoapResponse& answer =
        Execute(QStringLiteral("changePasswordLog"), QStringLiteral("changePasswordLog"),
                ChangePasswordEnvelope(request));
    return ReturnText(answer, QStringLiteral("changePasswordReturn"));
}

std::unique_ptr<Auth> GetAuth(const QString& address, SoapClient* client, int addressChoice,
                              const TUstawieniaEWUS& settings) {
    const QString url = address.isEmpty() ? settings.AdresUslugiAuth(addressChoice) : address;
    // The messages are in the login types' namespace, not the service's own (its WSDL's parts).
    auto service = std::make_unique<Auth>(client, settings.NsLoginTypes(), settings.NsCommon());
    settings.PrzygotujKlienta(service->Client());
    service->Client().SetUrl(url);
    return service;
}

} // namespace AuthorizationNFZ
