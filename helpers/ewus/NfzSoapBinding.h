#pragma once

#include "platform/net/SoapClient.h"

#include <functional>
#include <memory>

// The common part of the typed NFZ ws-broker services: the SOAP client a service is bound to
// (given by the caller or owned), and the hooks around every call. The before-execute hook may
// replace the whole request envelope the typed call built; the after-execute hook sees every
// answer that is not a fault, before the typed call reads it.
class TNfzSoapBinding {
public:
    using BeforeExecute = std::function<void(const QString& methodName, SoapEnvelope& request)>;
    using AfterExecute = std::function<void(const QString& methodName, const SoapResponse& response)>;

    virtual ~TNfzSoapBinding() = default;
    TNfzSoapBinding(const TNfzSoapBinding&) = delete;
    TNfzSoapBinding& operator=(const TNfzSoapBinding&) = delete;

    SoapClient& Client() const { return *m_client; }

    BeforeExecute OnBeforeExecute;
    AfterExecute OnAfterExecute;
    // Set when OnBeforeExecute writes the whole request envelope of every call: a typed call then
    // builds no envelope of its own only for the hook to throw it away.
    bool BeforeExecuteWritesRequest = false;

protected:
    // With no client a new one is made and owned.
    explicit TNfzSoapBinding(SoapClient* client);

    // Raises ENfzFault for a SOAP fault and EKvnError for a failed exchange.
    const SoapResponse& Execute(const QString& methodName, const QString& soapAction, SoapEnvelope request);

private:
    std::unique_ptr<SoapClient> m_owned;
    SoapClient* m_client;
};
