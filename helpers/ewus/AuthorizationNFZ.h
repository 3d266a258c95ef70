#pragma once

#include "helpers/ewus/NfzSoapBinding.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TUstawieniaEWUS;

// The authentication service of the NFZ ws-broker: opening and closing a session, changing the
// password. Messages are document/literal in the service's namespace; the session and token
// headers are in the broker's common namespace.
namespace AuthorizationNFZ {

struct anyValue {};

// Exactly one of the two is sent; an unset one is left out.
struct paramValue {
    std::optional<QString> stringValue;
    std::optional<AuthorizationNFZ::anyValue> anyValue;
};

struct loginParam {
    QString name_; // sent as "name"
    paramValue value;
};
using loginParams = std::vector<loginParam>;

struct loginRequest {
    loginParams credentials;
    QString password;
};
struct login : loginRequest {};

struct changePasswordParams {
    loginParams credentials;
    QString oldPassword;
    QString newPassword;
    QString newPasswordRepeat;
};
struct changePassword : changePasswordParams {};

using loginReturn = QString;
using logoutReturn = QString;
using changePasswordReturn = QString;
using logout = QString;

struct session {
    QString id;
};
struct authToken {
    QString id;
};

using ArrayOfMessage = QStringList;

struct ServiceLocation {
    QString namespace_; // sent as "namespace"
    QString localname;
    QString version;
    std::optional<QString> id;
};
struct location : ServiceLocation {};

class Auth : public TNfzSoapBinding {
public:
    // With no client the service makes and owns one.
    Auth(SoapClient* client, const QString& authNamespace, const QString& commonNamespace);

    void login(const AuthorizationNFZ::login& request, loginReturn& response, session& session,
               authToken& token);
    logoutReturn logout(const session& session, const authToken& token,
                        const AuthorizationNFZ::logout& request);
    changePasswordReturn changePassword(const AuthorizationNFZ::changePassword& request,
                                        const authToken& token, const session& session);
    changePasswordReturn changePasswordLog(const AuthorizationNFZ::changePassword& request);

private:
    SoapEnvelope NewEnvelope() const;
    void AddHeaders(SoapEnvelope& envelope, const session& session, const authToken& token) const;
    void AddCredentials(XmlNode parent, const loginParams& credentials) const;
    XmlNode AddValue(XmlNode parent, const QString& name, const QString& text) const;
    SoapEnvelope ChangePasswordEnvelope(const AuthorizationNFZ::changePassword& request) const;

    QString m_ns;
    QString m_commonNs;
};

// The service bound to the client (a new owned client when none is given) at the address, or at
// the endpoint of the address choice when the address is empty: 0 eWUS, 1 online queues,
// 2 regional. The client gets the certificate, time-limit and logging settings.
std::unique_ptr<Auth> GetAuth(const QString& address, SoapClient* client, int addressChoice,
                              const TUstawieniaEWUS& settings);

} // namespace AuthorizationNFZ
