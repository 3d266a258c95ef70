#include "signing/SignatureCheck.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/xml/XmlDocument.h"
#include "signing/CertificateValidator.h"
#include "signing/TimeStampClient.h"
#include "signing/XmlSecContext.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <optional>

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

// Where the reference points must be where this signature's form puts what it signs. Returns the
// signed qualifying properties a reference of that type points to, null for any other reference.
XmlNode CheckReference(const XmlDocument& document, const XmlNode& signature, const XmlNode& reference) {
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
        return target;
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
        return {};
    }
    // Enveloped: the whole document, or its document element by its Id, holding this signature.
    if (!IsDescendant(signature, root))
        throw refuse();
    if (!uri.isEmpty() && !(ById(document.Raw(), uri.mid(1)) == root))
        throw refuse();
    return {};
}

QString CertificateLine(CertificateValidator::Result result) {
    switch (result) {
    case CertificateValidator::Result::SelfSigned:
        return QStringLiteral("Certyfikat nie jest zaufany");
    case CertificateValidator::Result::Incomplete:
        return QStringLiteral("Łańcuch certyfikatów nie został w pełni zweryfikowany");
    case CertificateValidator::Result::Invalid:
        return QStringLiteral("Certyfikat jest nieważny");
    case CertificateValidator::Result::RevocationUnchecked:
        return QStringLiteral("Nie sprawdzono unieważnienia certyfikatu");
    case CertificateValidator::Result::Valid:
        break;
    }
    return {};
}

// --- The names of the key information ------------------------------------------------------------

// The attribute types as other writers spell them (RFC 1779 and Windows forms) beside OpenSSL's own.
ASN1_OBJECT* AttributeType(QByteArray type) {
    if (type.toUpper().startsWith("OID."))
        type = type.mid(4);
    static const QHash<QByteArray, QByteArray> aliases{{"E", "emailAddress"},
                                                       {"EMAIL", "emailAddress"},
                                                       {"EMAILADDRESS", "emailAddress"},
                                                       {"S", "ST"},
                                                       {"SERIALNUMBER", "serialNumber"},
                                                       {"T", "title"},
                                                       {"TITLE", "title"},
                                                       {"G", "GN"},
                                                       {"GIVENNAME", "GN"},
                                                       {"SURNAME", "SN"},
                                                       {"STREET", "street"},
                                                       {"ORGANIZATIONIDENTIFIER", "organizationIdentifier"}};
    ASN1_OBJECT* object = OBJ_txt2obj(type.constData(), 0);
    if (object == nullptr) {
        const QByteArray upper = type.toUpper();
        object = OBJ_txt2obj(aliases.value(upper, upper).constData(), 0);
    }
    ERR_clear_error();
    return object;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

using Name = std::unique_ptr<X509_NAME, decltype(&X509_NAME_free)>;

// A distinguished name as XML signatures write it (RFC 4514: the last RDN first, "," between RDNs
// and "+" inside one, "\\" escaping a character or two hexadecimal digits, "#" before a DER value),
// with the spaces and quotes older writers use. Null when the text is no such name.
Name ParseName(const QString& text) {
    struct Attribute {
        QByteArray type;
        QByteArray value;
        bool der = false;
    };
    std::vector<std::vector<Attribute>> rdns(1);
    const QByteArray in = text.trimmed().toUtf8();
    qsizetype at = 0;
    const auto skipSpaces = [&] {
        while (at < in.size() && (in[at] == ' ' || in[at] == '\t' || in[at] == '\n' || in[at] == '\r'))
            ++at;
    };
    while (at < in.size()) {
        skipSpaces();
        const qsizetype equals = in.indexOf('=', at);
        if (equals < 0)
            return Name(nullptr, X509_NAME_free);
        Attribute attribute;
        attribute.type = in.mid(at, equals - at).trimmed();
        at = equals + 1;
        skipSpaces();
        if (at < in.size() && in[at] == '#') {
            attribute.der = true;
            for (++at; at + 1 < in.size() && HexDigit(in[at]) >= 0 && HexDigit(in[at + 1]) >= 0; at += 2)
                attribute.value += static_cast<char>(HexDigit(in[at]) * 16 + HexDigit(in[at + 1]));
        } else if (at < in.size() && in[at] == '"') {
            for (++at; at < in.size() && in[at] != '"'; ++at) {
                if (in[at] == '\\' && at + 1 < in.size())
                    ++at;
                attribute.value += in[at];
            }
            if (at >= in.size())
                return Name(nullptr, X509_NAME_free);
            ++at;
        } else {
            qsizetype kept = 0;
            while (at < in.size() && in[at] != ',' && in[at] != '+' && in[at] != ';') {
                if (in[at] == '\\' && at + 1 < in.size()) {
                    const int high = HexDigit(in[at + 1]);
                    const int low = at + 2 < in.size() ? HexDigit(in[at + 2]) : -1;
                    if (high >= 0 && low >= 0) {
                        attribute.value += static_cast<char>(high * 16 + low);
                        at += 3;
                    } else {
                        attribute.value += in[at + 1];
                        at += 2;
                    }
                    kept = attribute.value.size();
                    continue;
                }
                attribute.value += in[at];
                if (in[at] != ' ')
                    kept = attribute.value.size();
                ++at;
            }
            attribute.value.truncate(kept);
        }
        skipSpaces();
        if (attribute.type.isEmpty())
            return Name(nullptr, X509_NAME_free);
        rdns.back().push_back(attribute);
        if (at >= in.size())
            break;
        if (in[at] != ',' && in[at] != '+' && in[at] != ';')
            return Name(nullptr, X509_NAME_free);
        if (in[at] != '+')
            rdns.emplace_back();
        ++at;
        if (at >= in.size())
            return Name(nullptr, X509_NAME_free);
    }
    Name name(X509_NAME_new(), X509_NAME_free);
    if (in.isEmpty())
        return name;
    // The text names the last RDN of the sequence first.
    for (auto rdn = rdns.rbegin(); rdn != rdns.rend(); ++rdn) {
        for (size_t i = 0; i < rdn->size(); ++i) {
            const Attribute& attribute = (*rdn)[i];
            std::unique_ptr<ASN1_OBJECT, decltype(&ASN1_OBJECT_free)> type(AttributeType(attribute.type),
                                                                           ASN1_OBJECT_free);
            bool added = false;
            if (type && attribute.der) {
                const unsigned char* der =
                    reinterpret_cast<const unsigned char*>(attribute.value.constData());
                std::unique_ptr<ASN1_TYPE, decltype(&ASN1_TYPE_free)> value(
                    d2i_ASN1_TYPE(nullptr, &der, static_cast<long>(attribute.value.size())), ASN1_TYPE_free);
                if (value && value->type != V_ASN1_OBJECT && value->type != V_ASN1_BOOLEAN &&
                    value->type != V_ASN1_NULL && value->type != V_ASN1_SEQUENCE && value->type != V_ASN1_SET)
                    added = X509_NAME_add_entry_by_OBJ(name.get(), type.get(), value->type,
                                                       ASN1_STRING_get0_data(value->value.asn1_string),
                                                       ASN1_STRING_length(value->value.asn1_string), -1,
                                                       i == 0 ? 0 : -1) == 1;
            } else if (type) {
                added = X509_NAME_add_entry_by_OBJ(
                            name.get(), type.get(), MBSTRING_UTF8,
                            reinterpret_cast<const unsigned char*>(attribute.value.constData()),
                            static_cast<int>(attribute.value.size()), -1, i == 0 ? 0 : -1) == 1;
            }
            ERR_clear_error();
            if (!added)
                return Name(nullptr, X509_NAME_free);
        }
    }
    return name;
}

// The same name: compared as X.500 compares names (case and runs of spaces do not count).
bool SameName(const QString& text, const X509_NAME* name) {
    const Name parsed = ParseName(text);
    const bool same = parsed && X509_NAME_cmp(parsed.get(), name) == 0;
    ERR_clear_error();
    return same;
}

bool SameSerial(const QString& text, const ASN1_INTEGER* serial) {
    const QByteArray digits = text.trimmed().toLatin1();
    BIGNUM* given = nullptr;
    if (digits.isEmpty() || BN_dec2bn(&given, digits.constData()) != digits.size()) {
        BN_free(given);
        ERR_clear_error();
        return false;
    }
    BIGNUM* own = ASN1_INTEGER_to_BN(serial, nullptr);
    const bool same = own != nullptr && BN_cmp(given, own) == 0;
    BN_free(given);
    BN_free(own);
    return same;
}

// The key information is not signed: every name and issuer-and-serial it gives must be those of
// the certificate whose key verified the value, or the document names someone who did not sign.
void CheckKeyInfoNames(const XmlNode& signature, X509* signer) {
    const XmlNamespaces ds{{QStringLiteral("ds"), kDs}};
    for (const XmlNode& subject :
         signature.XPathNodes(QStringLiteral("ds:KeyInfo/ds:X509Data/ds:X509SubjectName"), ds))
        if (!SameName(subject.Text(), X509_get_subject_name(signer)))
            throw EKvnError(
                QStringLiteral("Właściciel podany w podpisie (%1) nie jest właścicielem certyfikatu, "
                               "którym złożono podpis")
                    .arg(subject.Text().trimmed()));
    for (const XmlNode& issuerSerial :
         signature.XPathNodes(QStringLiteral("ds:KeyInfo/ds:X509Data/ds:X509IssuerSerial"), ds)) {
        const QString issuer = issuerSerial.XPathString(QStringLiteral("ds:X509IssuerName"), ds);
        const QString serial = issuerSerial.XPathString(QStringLiteral("ds:X509SerialNumber"), ds);
        if (!SameName(issuer, X509_get_issuer_name(signer)) ||
            !SameSerial(serial, X509_get0_serialNumber(signer)))
            throw EKvnError(
                QStringLiteral("Wystawca i numer certyfikatu podane w podpisie (%1, %2) nie wskazują "
                               "certyfikatu, którym złożono podpis")
                    .arg(issuer.trimmed(), serial.trimmed()));
    }
}

// The digest of a certificate named by its method, or none for a method this check does not know.
std::optional<QByteArray> CertificateDigest(const QString& method, const QByteArray& der) {
    static const QHash<QString, QCryptographicHash::Algorithm> methods = {
        {QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1"), QCryptographicHash::Sha1},
        {QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#sha224"), QCryptographicHash::Sha224},
        {QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256"), QCryptographicHash::Sha256},
        {QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#sha384"), QCryptographicHash::Sha384},
        {QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512"), QCryptographicHash::Sha512},
    };
    const auto found = methods.constFind(method.trimmed());
    if (found == methods.constEnd())
        return std::nullopt;
    return QCryptographicHash::hash(der, *found);
}

// The signed properties name the signing certificate by its digest: the certificate whose key
// verified the value must be one of those they name, or the document says another certificate
// signed it than the one that did.
void CheckSigningCertificate(const std::vector<XmlNode>& signedProperties, const QByteArray& signerDer) {
    const XmlNamespaces ns{{QStringLiteral("ds"), kDs}, {QStringLiteral("xades"), kXades}};
    for (const XmlNode& properties : signedProperties)
        for (const XmlNode& signing : properties.XPathNodes(
                 QStringLiteral("xades:SignedSignatureProperties/xades:SigningCertificate | "
                                "xades:SignedSignatureProperties/xades:SigningCertificateV2"),
                 ns)) {
            bool named = false;
            for (const XmlNode& digest :
                 signing.XPathNodes(QStringLiteral("xades:Cert/xades:CertDigest"), ns)) {
                const QString method = digest.XPathString(QStringLiteral("ds:DigestMethod/@Algorithm"), ns);
                const std::optional<QByteArray> own = CertificateDigest(method, signerDer);
                if (!own)
                    throw EKvnError(
                        QStringLiteral("Nieznana metoda skrótu certyfikatu we właściwościach podpisu: %1")
                            .arg(method.trimmed()));
                const QByteArray given = QByteArray::fromBase64(
                    digest.XPathString(QStringLiteral("ds:DigestValue"), ns).trimmed().toLatin1());
                named = named || given == *own;
            }
            if (!named)
                throw EKvnError(QStringLiteral("Certyfikat wskazany we właściwościach podpisu nie jest "
                                               "certyfikatem, którym złożono podpis"));
        }
}

// --- The moments the document says it was signed --------------------------------------------------

// The signing time of signed qualifying properties, an xsd:dateTime (local time without a zone).
QList<QDateTime> SigningTimes(const std::vector<XmlNode>& signedProperties) {
    const XmlNamespaces xades{{QStringLiteral("xades"), kXades}};
    QList<QDateTime> moments;
    for (const XmlNode& properties : signedProperties)
        for (const XmlNode& time : properties.XPathNodes(
                 QStringLiteral("xades:SignedSignatureProperties/xades:SigningTime"), xades)) {
            const QString text = time.Text().trimmed();
            const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!moment.isValid())
                throw EKvnError(QStringLiteral("Niepoprawny czas złożenia podpisu: %1").arg(text));
            moments << moment;
        }
    return moments;
}

} // namespace

void SignatureCheck::Run(QStringList& lines) {
    const XmlNode root = m_document.Root();
    const XmlNode signature = root.IsNull() ? XmlNode() : FindSignature(root);
    if (signature.IsNull())
        throw EKvnError(QStringLiteral("Brak podpisu w danych XML"));
    const XmlNamespaces ds{{QStringLiteral("ds"), kDs}, {QStringLiteral("xades"), kXades}};
    // The names are those of the certificate whose key verified the value, filled in once it has.
    lines << QStringLiteral("CERTYFIKAT") << QStringLiteral("----------") << QString();
    const qsizetype names = lines.size();
    lines << QStringLiteral("Wystawca : ") << QStringLiteral("Właściciel : ") << QString()
          << QStringLiteral("WERYFIKACJA") << QStringLiteral("-----------") << QString();

    QSet<QString> seen;
    RegisterIds(m_document.Raw(), xmlDocGetRootElement(m_document.Raw()), seen);
    const auto references = signature.XPathNodes(QStringLiteral("ds:SignedInfo/ds:Reference"), ds);
    std::vector<XmlNode> signedProperties;
    for (const XmlNode& reference : references)
        if (const XmlNode target = CheckReference(m_document, signature, reference))
            signedProperties.push_back(target);

    const XmlSecContext::Verification verification = XmlSecContext::Verify(signature);
    if (verification.Valid && verification.Signer) {
        X509_up_ref(verification.Signer.get());
        const KvnCertificate signer(verification.Signer.get(), nullptr);
        lines[names] = QStringLiteral("Wystawca : ") + signer.IssuerName();
        lines[names + 1] = QStringLiteral("Właściciel : ") + signer.SubjectName();
        CheckKeyInfoNames(signature, verification.Signer.get());
        CheckSigningCertificate(signedProperties, signer.Der());
    }
    lines << (verification.Valid ? QStringLiteral("Sygnatura jest poprawna")
                                 : QStringLiteral("W sygnaturze brak poprawnego klucza publicznego"));
    if (verification.Signer) {
        QList<QDateTime> moments = SigningTimes(signedProperties);
        // A time stamp vouches for its moment only when it holds; one that does not is said.
        bool stampsHold = true;
        const QByteArray value =
            signature.FindChild(QStringLiteral("SignatureValue"), kDs).Canonicalize(XmlC14N::Inclusive);
        for (const XmlNode& stamp : signature.XPathNodes(
                 QStringLiteral("ds:Object/xades:QualifyingProperties/xades:UnsignedProperties/"
                                "xades:UnsignedSignatureProperties/xades:SignatureTimeStamp"),
                 ds)) {
            const QString method =
                stamp.XPathString(QStringLiteral("ds:CanonicalizationMethod/@Algorithm"), ds);
            const bool exclusive =
                method.startsWith(QLatin1String("http://www.w3.org/2001/10/xml-exc-c14n#"));
            const QByteArray stamped = exclusive ? signature.FindChild(QStringLiteral("SignatureValue"), kDs)
                                                       .Canonicalize(XmlC14N::Exclusive)
                                                 : value;
            const std::optional<QDateTime> moment = TimeStampClient::Verify(
                QByteArray::fromBase64(
                    stamp.XPathString(QStringLiteral("xades:EncapsulatedTimeStamp"), ds).toLatin1()),
                stamped);
            if (moment)
                moments << *moment;
            else
                stampsHold = false;
        }
        const QString line = CertificateLine(CertificateValidator::Validate(
            verification.Signer.get(), verification.Others, m_moment, moments));
        if (!line.isEmpty())
            lines << line;
        if (!stampsHold)
            lines << QStringLiteral("Znacznik czasu podpisu nie został zweryfikowany");
    }
    if (verification.Valid && verification.ReferencesValid)
        lines << QStringLiteral("Referencje są poprawne");
}
