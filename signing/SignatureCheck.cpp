#include "signing/SignatureCheck.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "signing/CertificateValidator.h"
#include "signing/XmlSecContext.h"

#include <QSet>
#include <libxml/tree.h>
#include <libxml/valid.h>

namespace {

const QString& kDs = XmlSecContext::kDs;
const QString& kXades = XmlSecContext::kXades;
const QString& kSignedPropertiesType = XmlSecContext::kSignedPropertiesType;

XmlNode FindSignature(const XmlNode& root) {
    if (root.LocalName() == QLatin1String("Signature") && root.NamespaceUri() == kDs)
        return root;
    return root.FindDescendant(QStringLiteral("Signature"), kDs);
}

// Every attribute Id of the document becomes an identifier for the references; one given twice
// makes the document ambiguous.
void RegisterIds(xmlDocPtr document, xmlNodePtr node, QSet<QString>& seen) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttrPtr attribute = xmlHasProp(node, reinterpret_cast<const xmlChar*>("Id"))) {
            xmlChar* value = xmlNodeListGetString(document, attribute->children, 1);
            const QString id = QString::fromUtf8(reinterpret_cast<const char*>(value ? value : BAD_CAST ""));
            if (seen.contains(id)) {
                xmlFree(value);
                throw EKvnError(
                    QStringLiteral("Identyfikator Id=\"%1\" występuje w dokumencie więcej niż raz").arg(id));
            }
            seen.insert(id);
            if (xmlGetID(document, value) == nullptr)
                xmlAddID(nullptr, document, value, attribute);
            xmlFree(value);
        }
        RegisterIds(document, node->children, seen);
    }
}

XmlNode ById(xmlDocPtr document, const QString& id) {
    const QByteArray utf8 = id.toUtf8();
    xmlAttrPtr attribute = xmlGetID(document, reinterpret_cast<const xmlChar*>(utf8.constData()));
    return XmlNode(attribute ? attribute->parent : nullptr);
}

bool IsDescendant(const XmlNode& node, const XmlNode& ancestor) {
    for (XmlNode at = node; !at.IsNull(); at = at.Parent())
        if (at == ancestor)
            return true;
    return false;
}

// Where the reference points must be where this signature's form puts what it signs.
void CheckReference(const XmlDocument& document, const XmlNode& signature, const XmlNode& reference) {
    const QString uri = reference.Attribute(QStringLiteral("URI"));
    const XmlNode root = document.Root();
    const auto refuse = [&] {
        return EKvnError(
            QStringLiteral("Referencja \"%1\" nie wskazuje dokumentu podpisanego tym podpisem").arg(uri));
    };
    if (!reference.HasAttribute(QStringLiteral("URI")) || (!uri.isEmpty() && !uri.startsWith(u'#')))
        throw refuse();
    if (reference.Attribute(QStringLiteral("Type")) == kSignedPropertiesType) {
        const XmlNode target = ById(document.Raw(), uri.mid(1));
        const XmlNode properties = target.Parent();
        const XmlNode object = properties.Parent();
        if (target.IsNull() || target.LocalName() != QLatin1String("SignedProperties") ||
            target.NamespaceUri() != kXades ||
            properties.LocalName() != QLatin1String("QualifyingProperties") ||
            object.LocalName() != QLatin1String("Object") || object.NamespaceUri() != kDs ||
            !(object.Parent() == signature) ||
            properties.Attribute(QStringLiteral("Target")) !=
                u'#' + signature.Attribute(QStringLiteral("Id")))
            throw refuse();
        return;
    }
    if (signature == root) {
        // Enveloping: the signed data is one of this signature's objects, or the element in it.
        const XmlNode target = ById(document.Raw(), uri.mid(1));
        if (uri.isEmpty() || target.IsNull())
            throw refuse();
        const XmlNode object = target.LocalName() == QLatin1String("Object") && target.NamespaceUri() == kDs
                                   ? target
                                   : target.Parent();
        if (object.LocalName() != QLatin1String("Object") || object.NamespaceUri() != kDs ||
            !(object.Parent() == signature))
            throw refuse();
        return;
    }
    // Enveloped: the whole document, or its document element by its Id, holding this signature.
    if (!IsDescendant(signature, root))
        throw refuse();
    if (!uri.isEmpty() && !(ById(document.Raw(), uri.mid(1)) == root))
        throw refuse();
}

QString CertificateLine(CertificateValidator::Result result) {
    switch (result) {
    case CertificateValidator::Result::SelfSigned:
        return QStringLiteral("Certyfikat nie jest zaufany");
    case CertificateValidator::Result::Incomplete:
        return QStringLiteral("Łańcuch certyfikatów nie został w pełni zweryfikowany");
    case CertificateValidator::Result::Invalid:
        return QStringLiteral("Certyfikat jest nieważny");
    case CertificateValidator::Result::Valid:
        break;
    }
    return {};
}

} // namespace

void SignatureCheck::Run(QStringList& lines) {
    const XmlNode root = m_document.Root();
    const XmlNode signature = root.IsNull() ? XmlNode() : FindSignature(root);
    if (signature.IsNull())
        throw EKvnError(QStringLiteral("Brak podpisu w danych XML"));
    const XmlNamespaces ds{{QStringLiteral("ds"), kDs}};
    const QString issuer = signature.XPathString(
        QStringLiteral("ds:KeyInfo/ds:X509Data/ds:X509IssuerSerial/ds:X509IssuerName"), ds);
    const QString subject =
        signature.XPathString(QStringLiteral("ds:KeyInfo/ds:X509Data/ds:X509SubjectName"), ds);
    lines << QStringLiteral("CERTYFIKAT") << QStringLiteral("----------") << QString()
          << QStringLiteral("Wystawca : ") + issuer << QStringLiteral("Właściciel : ") + subject << QString()
          << QStringLiteral("WERYFIKACJA") << QStringLiteral("-----------") << QString();

    QSet<QString> seen;
    RegisterIds(m_document.Raw(), xmlDocGetRootElement(m_document.Raw()), seen);
    const auto references = signature.XPathNodes(QStringLiteral("ds:SignedInfo/ds:Reference"), ds);
    for (const XmlNode& reference : references)
        CheckReference(m_document, signature, reference);

    const XmlSecContext::Verification verification = XmlSecContext::Verify(signature);
    lines << (verification.Valid ? QStringLiteral("Sygnatura jest poprawna")
                                 : QStringLiteral("W sygnaturze brak poprawnego klucza publicznego"));
    if (verification.Signer) {
        const QString line = CertificateLine(
            CertificateValidator::Validate(verification.Signer.get(), verification.Others, m_moment));
        if (!line.isEmpty())
            lines << line;
    }
    if (verification.Valid && verification.ReferencesValid)
        lines << QStringLiteral("Referencje są poprawne");
}
