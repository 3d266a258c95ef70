#include "signing/WsSecurity.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/xml/XmlDocument.h"
#include "signing/XmlSecContext.h"

#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

const QString& kDs = XmlSecContext::kDs;
const QString kBase64Binary = QStringLiteral(
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary");

QByteArray DerLength(qsizetype length) {
    if (length < 0x80)
        return QByteArray(1, static_cast<char>(length));
    QByteArray bytes;
    for (qsizetype rest = length; rest > 0; rest >>= 8)
        bytes.prepend(static_cast<char>(rest & 0xFF));
    return static_cast<char>(0x80 | bytes.size()) + bytes;
}

QByteArray Der(X509* certificate) {
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    QByteArray bytes(reinterpret_cast<const char*>(der), std::max(length, 0));
    OPENSSL_free(der);
    return bytes;
}

QString SignatureMethod(const KvnCertificate& certificate, const QString& configured) {
    if (!configured.isEmpty())
        return configured;
    return EVP_PKEY_get_base_id(certificate.Key()) == EVP_PKEY_EC
               ? QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256")
               : QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
}

} // namespace

WsSecurity::WsSecurity(const XmlDocument& envelope, const SigningSettings::WssAlgorithms& algorithms)
    : m_document(envelope), m_algorithms(algorithms), m_envelope(envelope.Root()) {
    if (m_envelope.IsNull() || m_envelope.LocalName() != QLatin1String("Envelope"))
        throw EKvnError(QStringLiteral("Dokument nie jest kopertą SOAP"));
    const QString soap = m_envelope.NamespaceUri();
    m_header = m_envelope.FindChild(QStringLiteral("Header"), soap);
    m_body = m_envelope.FindChild(QStringLiteral("Body"), soap);
    if (m_body.IsNull())
        throw EKvnError(QStringLiteral("Koperta SOAP nie zawiera elementu Body"));
}

XmlNode WsSecurity::HeaderChild(const QString& localName) const {
    if (m_header.IsNull())
        return {};
    for (const XmlNode& child : m_header.ChildElements())
        if (child.LocalName() == localName)
            return child;
    return {};
}

QString WsSecurity::Reference(XmlNode element) {
    QString id = element.Attribute(QStringLiteral("Id"), kWsu);
    if (id.isEmpty()) {
        id = XmlSecContext::NewId(m_document, QStringLiteral("id-"));
        element.SetAttribute(QStringLiteral("wsu:Id"), id, kWsu);
    }
    XmlSecContext::RegisterId(m_document, element, QStringLiteral("Id"), kWsu);
    return u'#' + id;
}

XmlNode WsSecurity::Security() {
    if (!m_security.IsNull())
        return m_security;
    if (m_header.IsNull()) {
        xmlNodePtr header = xmlNewDocNode(m_document.Raw(), m_envelope.Raw()->ns,
                                          reinterpret_cast<const xmlChar*>("Header"), nullptr);
        xmlAddPrevSibling(m_body.Raw(), header);
        m_header = XmlNode(header);
    }
    m_security = m_header.FindChild(QStringLiteral("Security"), kWsse);
    if (m_security.IsNull()) {
        m_security = m_header.AddElement(QStringLiteral("wsse:Security"), kWsse);
        m_security.DeclareNamespace(QStringLiteral("wsu"), kWsu);
    }
    return m_security;
}

QString WsSecurity::AddToken(const KvnCertificate& certificate, bool pkiPath, const QString& idPrefix) {
    m_tokenType = pkiPath ? kPkiPath : kX509v3;
    m_tokenId = XmlSecContext::NewId(m_document, idPrefix);
    XmlNode token = Security().AddElement(QStringLiteral("wsse:BinarySecurityToken"), kWsse);
    token.SetAttribute(QStringLiteral("EncodingType"), kBase64Binary);
    token.SetAttribute(QStringLiteral("ValueType"), m_tokenType);
    token.SetAttribute(QStringLiteral("wsu:Id"), m_tokenId, kWsu);
    XmlSecContext::RegisterId(m_document, token, QStringLiteral("Id"), kWsu);
    token.SetText(QString::fromLatin1((pkiPath ? PkiPath(certificate) : certificate.Der()).toBase64()));
    return m_tokenId;
}

XmlNode WsSecurity::AddSignature(const KvnCertificate& certificate, const QStringList& uris) {
    XmlNode signature = Security().AddElement(QStringLiteral("ds:Signature"), kDs);
    signature.SetAttribute(QStringLiteral("Id"),
                           XmlSecContext::NewId(m_document, QStringLiteral("Signature-")));
    XmlSecContext::RegisterId(m_document, signature);
    XmlNode signedInfo = signature.AddElement(QStringLiteral("ds:SignedInfo"), kDs);
    signedInfo.AddElement(QStringLiteral("ds:CanonicalizationMethod"), kDs)
        .SetAttribute(QStringLiteral("Algorithm"), m_algorithms.Canonicalization);
    signedInfo.AddElement(QStringLiteral("ds:SignatureMethod"), kDs)
        .SetAttribute(QStringLiteral("Algorithm"), SignatureMethod(certificate, m_algorithms.Signature));
    for (const QString& uri : uris)
        AddReference(signature, uri);
    signature.AddElement(QStringLiteral("ds:SignatureValue"), kDs);
    XmlNode reference = signature.AddElement(QStringLiteral("ds:KeyInfo"), kDs)
                            .AddElement(QStringLiteral("wsse:SecurityTokenReference"), kWsse)
                            .AddElement(QStringLiteral("wsse:Reference"), kWsse);
    reference.SetAttribute(QStringLiteral("URI"), u'#' + m_tokenId);
    reference.SetAttribute(QStringLiteral("ValueType"), m_tokenType);
    return signature;
}

void WsSecurity::AddReference(XmlNode signature, const QString& uri, const QString& type) const {
    XmlNode reference = signature.FindChild(QStringLiteral("SignedInfo"), kDs)
                            .AddElement(QStringLiteral("ds:Reference"), kDs);
    reference.SetAttribute(QStringLiteral("URI"), uri);
    if (!type.isEmpty())
        reference.SetAttribute(QStringLiteral("Type"), type);
    reference.AddElement(QStringLiteral("ds:Transforms"), kDs)
        .AddElement(QStringLiteral("ds:Transform"), kDs)
        .SetAttribute(QStringLiteral("Algorithm"), m_algorithms.Canonicalization);
    reference.AddElement(QStringLiteral("ds:DigestMethod"), kDs)
        .SetAttribute(QStringLiteral("Algorithm"), m_algorithms.Digest);
    reference.AddElement(QStringLiteral("ds:DigestValue"), kDs);
}

QByteArray WsSecurity::PkiPath(const KvnCertificate& certificate) {
    QByteArray content;
    STACK_OF(X509)* chain = certificate.Chain();
    for (int i = sk_X509_num(chain) - 1; i >= 0; --i)
        content += Der(sk_X509_value(chain, i));
    content += certificate.Der();
    return '\x30' + DerLength(content.size()) + content;
}
