#include "helpers/ewus/NfzSoapBinding.h"

#include "helpers/ewus/NfzFault.h"

TNfzSoapBinding::TNfzSoapBinding(SoapClient* client) : m_client(client) {
    if (m_client == nullptr) {
        m_owned = std::make_unique<SoapClient>();
        m_client = m_owned.get();
    }
}

const SoapResponse& TNfzSoapBinding::Execute(const QString& methodName, const QString& soapAction,
                                             SoapEnvelope request) {
    if (OnBeforeExecute)
        OnBeforeExecute(methodName, request);
    if (!m_client->Call(soapAction, request)) {
        const SoapResponse& answer = m_client->Response();
        if (answer.IsFault())
            throw ENfzFault(m_client->LastError(), answer.Fault());
        throw EKvnError(m_client->LastError());
    }
    if (OnAfterExecute)
        OnAfterExecute(methodName, m_client->Response());
    return m_client->Response();
}
