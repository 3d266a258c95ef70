#pragma once

#include "platform/core/KvnError.h"

#include <QStringList>

struct SoapFault;

// A SOAP fault of the NFZ ws-broker. The broker's fault types (authentication, service,
// authorization, server, token, session, input and expired-password errors) differ only by the
// name of the detail element, kept in Rodzaj; the message is the fault's text.
class ENfzFault : public EKvnError {
public:
    ENfzFault(const QString& message, const SoapFault& fault);

    // The detail element's local name, e.g. "authenticationError"; empty without a detail.
    const QString& Rodzaj() const { return m_rodzaj; }
    const QString& Faultcode() const { return m_faultcode; }
    const QString& Faultstring() const { return m_faultstring; }
    const QString& Faultactor() const { return m_faultactor; }
    // The Message items of the detail.
    const QStringList& Messages() const { return m_messages; }

private:
    QString m_rodzaj;
    QString m_faultcode;
    QString m_faultstring;
    QString m_faultactor;
    QStringList m_messages;
};
