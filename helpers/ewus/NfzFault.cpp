#include "helpers/ewus/NfzFault.h"

#include "platform/net/SoapResponse.h"
#include "platform/xml/XmlDocument.h"

namespace {

XmlDocument ParsedDetail(const QString& detailXml) {
    if (detailXml.isEmpty())
        return {};
    try {
        return XmlDocument::Parse(detailXml.toUtf8());
    } catch (const EKvnError&) {
        // The detail only refines the fault; an unreadable one leaves the fault's own text.
        return {};
    }
}

} // namespace

ENfzFault::ENfzFault(const QString& message, const SoapFault& fault)
    : EKvnError(message), m_faultcode(fault.Code), m_faultstring(fault.String), m_faultactor(fault.Actor) {
    const XmlDocument detail = ParsedDetail(fault.DetailXml);
    if (detail.IsNull())
        return;
    const XmlNode error = detail.Root().FirstChildElement();
    if (error.IsNull())
        return;
    m_rodzaj = error.LocalName();
    const XmlNode messages = error.FindChild(QStringLiteral("messages"));
    if (messages.IsNull())
        return;
    for (const XmlNode& item : messages.FindChildren(QStringLiteral("Message")))
        m_messages.append(item.Text().trimmed());
}
