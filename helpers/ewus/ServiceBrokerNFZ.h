#pragma once

#include "helpers/ewus/NfzSoapBinding.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TUstawieniaEWUS;

// The service broker of the NFZ ws-broker: one operation that runs a named service of the broker
// (e.g. the eWUS check) inside an open session. Messages are document/literal in the broker's
// namespace; the location, session and token in its common namespace.
namespace ServiceBrokerNFZ {

struct ServiceLocation {
    QString namespace_; // sent as "namespace"
    QString localname;
    QString version;
    std::optional<QString> id;
};
struct location : ServiceLocation {};

struct session {
    QString id;
};
struct authToken {
    QString id;
};

struct Param {
    QString name_; // sent as "name"
    QString value;
};

struct base64Binary {
    QByteArray bytes;
    std::optional<QString> contentType;
};

// The XML of the question or answer, as UTF-8 text of one or more elements.
struct textload {
    QByteArray xml;
};

struct streamload {
    QString name_; // sent as "name"
    base64Binary stream;
};

struct Payload {
    std::optional<ServiceBrokerNFZ::textload> textload;
    std::optional<ServiceBrokerNFZ::streamload> streamload;
};

struct Service {
    ServiceBrokerNFZ::location location;
    QDateTime date;
    std::optional<std::vector<Param>> params;
    Payload payload;
};
struct ServiceRequest : Service {};
struct executeService : ServiceRequest {};
struct ServiceResponse : Service {};
struct executeServiceReturn : ServiceResponse {};

class ServiceBroker : public TNfzSoapBinding {
public:
    // With no client the service makes and owns one.
    ServiceBroker(SoapClient* client, const QString& brokerNamespace, const QString& commonNamespace);

    executeServiceReturn executeService(const ServiceBrokerNFZ::executeService& request,
                                        const authToken& token, const session& session);
    // The same call for a caller that reads the answer in OnAfterExecute: the typed return is not
    // read from it.
    void Send(const ServiceBrokerNFZ::executeService& request, const authToken& token,
              const session& session);

private:
    const SoapResponse& Call(const ServiceBrokerNFZ::executeService& request, const authToken& token,
                             const session& session);

    QString m_ns;
    QString m_commonNs;
};

// The service bound to the client (a new owned client when none is given) at the address, or at
// the eWUS broker's endpoint when it is empty. The client gets the certificate, time-limit and
// logging settings.
std::unique_ptr<ServiceBroker> GetServiceBroker(const QString& address, SoapClient* client,
                                                const TUstawieniaEWUS& settings);

// An XML Schema date-time of a local time with its offset: 2026-01-15T10:00:00.000+01:00.
QString XsdDateTime(const QDateTime& local);

} // namespace ServiceBrokerNFZ
