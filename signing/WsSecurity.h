#pragma once

#include "platform/xml/XmlNode.h"
#include "signing/SigningSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class KvnCertificate;
class XmlDocument;

// A WS-Security signature of a SOAP envelope, laid out by hand over xmlsec's signature core: the
// envelope's first security header (or a new one), the certificate in a binary security token,
// wsu:Id on the signed parts and a signature in the security header whose key information refers
// to the token. The caller adds what else the signature carries and signs it with XmlSecContext.
class WsSecurity {
public:
    static inline const QString kWsse =
        QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
    static inline const QString kWsu =
        QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
    static inline const QString kX509v3 = QStringLiteral(
        "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3");
    static inline const QString kPkiPath = QStringLiteral(
        "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509PKIPathv1");

    // Raises EKvnError when the document is not a SOAP envelope with a Body.
    WsSecurity(const XmlDocument& envelope, const SigningSettings::WssAlgorithms& algorithms);

    XmlNode Body() const { return m_body; }
    // The first direct child element of the SOAP Header with that local name; null when there is
    // no Header or no such child (deeper elements are not searched).
    XmlNode HeaderChild(const QString& localName) const;
    // "#" and the element's wsu:Id, which it is given when it has none; registered as an ID.
    QString Reference(XmlNode element);
    // The certificate as a binary security token in the security header: X.509 v3, or the PKI path
    // from the authority down to the certificate. Returns the token's Id ("<idPrefix><n>").
    QString AddToken(const KvnCertificate& certificate, bool pkiPath, const QString& idPrefix);
    // A signature template behind the token: one reference per URI, each canonicalised by the
    // installation's method; the key information refers to the token. Its Id is registered.
    XmlNode AddSignature(const KvnCertificate& certificate, const QStringList& uris);
    // One more reference of the signature's SignedInfo; type empty for none.
    void AddReference(XmlNode signature, const QString& uri, const QString& type = {}) const;

    // The DER SEQUENCE OF Certificate of an X509PKIPathv1 token: the certificates that came with
    // the signer's (from the authority's end) and the signer's last.
    static QByteArray PkiPath(const KvnCertificate& certificate);

private:
    XmlNode Security();

    const XmlDocument& m_document;
    SigningSettings::WssAlgorithms m_algorithms;
    XmlNode m_envelope;
    XmlNode m_header;
    XmlNode m_body;
    XmlNode m_security;
    QString m_tokenId;
    QString m_tokenType;
};
