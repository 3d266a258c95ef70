#include "platform/net/SoapEnvelope.h"

QString SoapEnvelope::Namespace(SoapVersion version) {
    return version == SoapVersion::Soap12 ? QStringLiteral("http://www.w3.org/2003/05/soap-envelope")
                                          : QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}

bool SoapEnvelope::IsEnvelopeNamespace(const QString& namespaceUri) {
    return namespaceUri == Namespace(SoapVersion::Soap11) || namespaceUri == Namespace(SoapVersion::Soap12);
}

SoapEnvelope::SoapEnvelope(const QString& prefix, SoapVersion version)
    : m_version(version),
      m_document(XmlDocument::Create(prefix + QStringLiteral(":Envelope"), Namespace(version))) {
    XmlNode envelope = m_document.Root();
    m_header = envelope.AddElement(prefix + QStringLiteral(":Header"));
    m_body = envelope.AddElement(prefix + QStringLiteral(":Body"));
}

void SoapEnvelope::DeclareNamespace(const QString& prefix, const QString& namespaceUri) {
    m_document.Root().DeclareNamespace(prefix, namespaceUri);
}

XmlNode SoapEnvelope::AddToHeader(const XmlNode& node) {
    return m_header.AppendCopy(node);
}

XmlNode SoapEnvelope::AddToBody(const XmlNode& node) {
    return m_body.AppendCopy(node);
}

QByteArray SoapEnvelope::ToUtf8() const {
    const QByteArray text = m_document.ToUtf8({.Declaration = true, .Indent = false});
    return m_byteOrderMark ? QByteArray("\xEF\xBB\xBF") + text : text;
}
