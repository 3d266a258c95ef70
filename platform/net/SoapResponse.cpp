#include "platform/net/SoapResponse.h"

#include "platform/net/SoapEnvelope.h"

XmlNode SoapResponse::Header() const {
    const XmlNode envelope = Envelope();
    return SoapEnvelope::IsEnvelopeNamespace(envelope.NamespaceUri())
               ? envelope.FindChild(QStringLiteral("Header"), envelope.NamespaceUri())
               : XmlNode();
}

XmlNode SoapResponse::Body() const {
    const XmlNode envelope = Envelope();
    return SoapEnvelope::IsEnvelopeNamespace(envelope.NamespaceUri())
               ? envelope.FindChild(QStringLiteral("Body"), envelope.NamespaceUri())
               : XmlNode();
}

void SoapResponse::SetFault(const SoapFault& fault) {
    m_isFault = true;
    m_fault = fault;
}
