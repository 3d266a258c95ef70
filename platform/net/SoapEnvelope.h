#pragma once

#include "platform/xml/XmlDocument.h"

enum class SoapVersion { Soap11, Soap12 };

// A SOAP 1.1 or 1.2 request: the Envelope with its Header and Body, built with the DOM so that
// every value is escaped and the text goes out as UTF-8. Callers fill Header() and Body()
// directly or copy ready nodes into them.
class SoapEnvelope {
public:
    // The envelope namespace of the version.
    static QString Namespace(SoapVersion version = SoapVersion::Soap11);
    // Whether the namespace is that of an envelope of either version.
    static bool IsEnvelopeNamespace(const QString& namespaceUri);

    explicit SoapEnvelope(const QString& prefix = QStringLiteral("soapenv"),
                          SoapVersion version = SoapVersion::Soap11);

    SoapVersion Version() const { return m_version; }

    XmlNode Envelope() const { return m_document.Root(); }
    XmlNode Header() const { return m_header; }
    XmlNode Body() const { return m_body; }
    const XmlDocument& Document() const { return m_document; }

    // Declared on the Envelope element, so the whole message can use the prefix.
    void DeclareNamespace(const QString& prefix, const QString& namespaceUri);
    XmlNode AddToHeader(const XmlNode& node);
    XmlNode AddToBody(const XmlNode& node);

    // The message as sent: XML declaration, UTF-8; after a byte-order mark when one is asked
    // for (services that read the encoding from the mark only).
    QByteArray ToUtf8() const;
    void SetByteOrderMark(bool mark) { m_byteOrderMark = mark; }

private:
    SoapVersion m_version;
    XmlDocument m_document;
    XmlNode m_header;
    XmlNode m_body;
    bool m_byteOrderMark = false;
};
