#include "platform/net/SoapResponse.h"

#include "platform/net/SoapEnvelope.h"

XmlNode SoapResponse::Header() const {
    return Envelope().FindChild(QStringLiteral("Header"), SoapEnvelope::Namespace());
}

XmlNode SoapResponse::Body() const {
    return Envelope().FindChild(QStringLiteral("Body"), SoapEnvelope::Namespace());
}

void SoapResponse::SetFault(const SoapFault& fault) {
    m_isFault = true;
    m_fault = fault;
}
