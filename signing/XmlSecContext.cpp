#include "signing/XmlSecContext.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QRandomGenerator>
#include <QStringList>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <mutex>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <optional>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

namespace {

// xmlsec's reasons since the last call began, for the message of a failure.
QStringList& Reasons() {
    static QStringList reasons;
    return reasons;
}

void CollectError(const char*, int, const char* func, const char*, const char*, int, const char* msg) {
    if (msg != nullptr && Reasons().size() < 8)
        Reasons() << QString::fromUtf8(func ? func : "") + QStringLiteral(": ") + QString::fromUtf8(msg);
}

QString ReasonText() {
    return Reasons().isEmpty() ? QStringLiteral("nieznana przyczyna") : Reasons().join(QStringLiteral("; "));
}

struct DSigContext {
    explicit DSigContext(xmlSecKeysMngrPtr manager = nullptr) : ctx(xmlSecDSigCtxCreate(manager)) {
        if (ctx == nullptr)
            throw EKvnError(QStringLiteral("Nie można utworzyć kontekstu podpisu XML"));
        Reasons().clear();
        // Only references inside the document itself: nothing is fetched from a file or the network.
        ctx->enabledReferenceUris = static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty |
                                                                        xmlSecTransformUriTypeSameDocument);
        for (xmlSecTransformId id :
             {xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId, xmlSecTransformExclC14NId,
              xmlSecTransformEnvelopedId, xmlSecTransformSha1Id, xmlSecTransformSha256Id})
            xmlSecDSigCtxEnableReferenceTransform(ctx, id);
        for (xmlSecTransformId id :
             {xmlSecTransformInclC14NId, xmlSecTransformExclC14NId, xmlSecTransformRsaSha1Id,
              xmlSecTransformRsaSha256Id, xmlSecTransformEcdsaSha1Id, xmlSecTransformEcdsaSha256Id})
            xmlSecDSigCtxEnableSignatureTransform(ctx, id);
    }
    ~DSigContext() { xmlSecDSigCtxDestroy(ctx); }
    DSigContext(const DSigContext&) = delete;
    DSigContext& operator=(const DSigContext&) = delete;

    xmlSecDSigCtxPtr ctx;
};

// A key whose private half stays on a token shows OpenSSL none of its private numbers, and
// xmlsec then takes it for a public key. Such a signature is made by xmlsec with a throw-away key
// of the same kind (the digests do not depend on the key), and its value is made again over the
// canonical SignedInfo with the token's key.
bool KeptOutside(EVP_PKEY* key) {
    BIGNUM* number = nullptr;
    const char* name =
        EVP_PKEY_get_base_id(key) == EVP_PKEY_EC ? OSSL_PKEY_PARAM_PRIV_KEY : OSSL_PKEY_PARAM_RSA_D;
    const bool hidden = EVP_PKEY_get_bn_param(key, name, &number) != 1;
    BN_free(number);
    ERR_clear_error();
    return hidden;
}

EVP_PKEY* ThrowAwayKey(EVP_PKEY* like) {
    static EVP_PKEY* rsa = EVP_RSA_gen(1024);
    static EVP_PKEY* ec = EVP_EC_gen("P-256");
    return EVP_PKEY_get_base_id(like) == EVP_PKEY_EC ? ec : rsa;
}

} // namespace

QByteArray XmlSecContext::SignatureValue(EVP_PKEY* key, const EVP_MD* digest, const QByteArray& data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (EVP_DigestSignInit(context.get(), nullptr, digest, nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, bytes, static_cast<size_t>(data.size())) != 1)
        throw EKvnError(QStringLiteral("Błąd podpisu: (klucz nie podpisuje)"));
    QByteArray value(static_cast<qsizetype>(length), '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(value.data()), &length, bytes,
                       static_cast<size_t>(data.size())) != 1)
        throw EKvnError(QStringLiteral("Błąd podpisu: (klucz nie podpisuje)"));
    value.truncate(static_cast<qsizetype>(length));
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_EC)
        return value;
    const auto* der = reinterpret_cast<const unsigned char*>(value.constData());
    std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> pair(
        d2i_ECDSA_SIG(nullptr, &der, static_cast<long>(value.size())), ECDSA_SIG_free);
    const int half = (EVP_PKEY_get_bits(key) + 7) / 8;
    QByteArray raw(2 * half, '\0');
    if (!pair ||
        BN_bn2binpad(ECDSA_SIG_get0_r(pair.get()), reinterpret_cast<unsigned char*>(raw.data()), half) < 0 ||
        BN_bn2binpad(ECDSA_SIG_get0_s(pair.get()), reinterpret_cast<unsigned char*>(raw.data()) + half,
                     half) < 0)
        throw EKvnError(QStringLiteral("Błąd podpisu: (klucz nie podpisuje)"));
    return raw;
}

namespace {

std::shared_ptr<X509> Shared(X509* certificate) {
    X509_up_ref(certificate);
    return std::shared_ptr<X509>(certificate, X509_free);
}

} // namespace

void XmlSecContext::Initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        KvnCertificate::LoadProviders();
        xmlInitParser();
        // Documents never reach outside themselves.
        xmlSubstituteEntitiesDefault(0);
        xmlLoadExtDtdDefaultValue = 0;
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 ||
            xmlSecCryptoInit() < 0)
            throw EKvnError(QStringLiteral("Nie można uruchomić biblioteki podpisu XML"));
        xmlSecErrorsSetCallback(CollectError);
    });
}

QString XmlSecContext::NewId(const XmlDocument& document, const QString& prefix) {
    for (;;) {
        const QString id = prefix + QString::number(QRandomGenerator::global()->bounded(2147483647));
        const QByteArray utf8 = id.toUtf8();
        if (xmlGetID(document.Raw(), reinterpret_cast<const xmlChar*>(utf8.constData())) == nullptr)
            return id;
    }
}

void XmlSecContext::RegisterId(const XmlDocument& document, const XmlNode& element, const QString& name,
                               const QString& namespaceUri) {
    const QByteArray local = name.toUtf8();
    const QByteArray uri = namespaceUri.toUtf8();
    xmlAttrPtr attribute =
        namespaceUri.isEmpty()
            ? xmlHasProp(element.Raw(), reinterpret_cast<const xmlChar*>(local.constData()))
            : xmlHasNsProp(element.Raw(), reinterpret_cast<const xmlChar*>(local.constData()),
                           reinterpret_cast<const xmlChar*>(uri.constData()));
    if (attribute == nullptr)
        return;
    xmlChar* value = xmlNodeListGetString(document.Raw(), attribute->children, 1);
    if (xmlGetID(document.Raw(), value) == nullptr)
        xmlAddID(nullptr, document.Raw(), value, attribute);
    xmlFree(value);
}

namespace {

xmlNodePtr DsChild(xmlNodePtr parent, const char* name) {
    for (xmlNodePtr child = parent != nullptr ? parent->children : nullptr; child != nullptr;
         child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST name) &&
            child->ns != nullptr &&
            xmlStrEqual(child->ns->href, BAD_CAST "http://www.w3.org/2000/09/xmldsig#"))
            return child;
    return nullptr;
}

QByteArray Property(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetNoNsProp(node, BAD_CAST name);
    const QByteArray text(value != nullptr ? reinterpret_cast<const char*>(value) : "");
    xmlFree(value);
    return text;
}

const EVP_MD* DigestOf(const QByteArray& algorithm) {
    if (algorithm == "http://www.w3.org/2000/09/xmldsig#sha1")
        return EVP_sha1();
    if (algorithm == "http://www.w3.org/2001/04/xmlenc#sha256")
        return EVP_sha256();
    return nullptr;
}

const EVP_MD* SignatureDigestOf(const QByteArray& algorithm, EVP_PKEY* key) {
    const bool ec = EVP_PKEY_get_base_id(key) == EVP_PKEY_EC;
    if (algorithm == (ec ? "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha1"
                         : "http://www.w3.org/2000/09/xmldsig#rsa-sha1"))
        return EVP_sha1();
    if (algorithm == (ec ? "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256"
                         : "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"))
        return EVP_sha256();
    return nullptr;
}

QByteArray Digest(const EVP_MD* digest, const QByteArray& data) {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()), value, &length, digest, nullptr) != 1)
        throw EKvnError(QStringLiteral("Błąd podpisu: (skrót dokumentu)"));
    return QByteArray(reinterpret_cast<const char*>(value), static_cast<qsizetype>(length));
}

// The signature taken out of its document while what it envelops is canonicalised (the
// enveloped-signature transform), put back where it was whatever happens.
class Unlinked {
public:
    explicit Unlinked(xmlNodePtr node) : m_node(node), m_parent(node->parent), m_next(node->next) {
        xmlUnlinkNode(node);
    }
    ~Unlinked() {
        if (m_next != nullptr)
            xmlAddPrevSibling(m_next, m_node);
        else
            xmlAddChild(m_parent, m_node);
    }
    Unlinked(const Unlinked&) = delete;
    Unlinked& operator=(const Unlinked&) = delete;

private:
    xmlNodePtr m_node;
    xmlNodePtr m_parent;
    xmlNodePtr m_next;
};

bool Contains(xmlNodePtr ancestor, xmlNodePtr node) {
    for (; node != nullptr; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

// The octets one reference signs, for the references the system's signatures make: the whole
// document or an element by its ID, canonicalised inclusively without comments, enveloped or
// not. Empty (and the library signs) for any other form.
std::optional<QByteArray> ReferencedOctets(xmlNodePtr signature, xmlNodePtr reference) {
    std::vector<QByteArray> transforms;
    for (xmlNodePtr t = DsChild(DsChild(reference, "Transforms"), "Transform"); t != nullptr; t = t->next)
        if (t->type == XML_ELEMENT_NODE)
            transforms.push_back(Property(t, "Algorithm"));
    const bool enveloped = transforms.size() == 1 &&
                           transforms.front() == "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
    if (!transforms.empty() && !enveloped)
        return std::nullopt;
    const QByteArray uri = Property(reference, "URI");
    xmlDocPtr doc = signature->doc;
    if (uri.isEmpty()) {
        if (!xmlHasProp(reference, BAD_CAST "URI") || !enveloped)
            return std::nullopt;
        const Unlinked out(signature);
        return XmlNode(reinterpret_cast<xmlNodePtr>(doc)).Canonicalize(XmlC14N::Inclusive);
    }
    if (!uri.startsWith('#') || uri.contains('('))
        return std::nullopt;
    xmlAttrPtr id = xmlGetID(doc, BAD_CAST uri.constData() + 1);
    if (id == nullptr || id->parent == nullptr)
        return std::nullopt;
    xmlNodePtr element = id->parent;
    if (!enveloped)
        return XmlNode(element).Canonicalize(XmlC14N::Inclusive);
    if (Contains(signature, element) || !Contains(element, signature))
        return std::nullopt;
    const Unlinked out(signature);
    return XmlNode(element).Canonicalize(XmlC14N::Inclusive);
}

// The signature computed here for the forms the system makes (inclusive canonical SignedInfo,
// SHA digests, RSA or ECDSA): byte for byte what the library writes, without its node-set walks
// over the whole document for every reference and for SignedInfo. False, and nothing written,
// for any other form.
bool SignDirectly(xmlNodePtr signature, EVP_PKEY* key) {
    xmlNodePtr signedInfo = DsChild(signature, "SignedInfo");
    xmlNodePtr value = DsChild(signature, "SignatureValue");
    if (signedInfo == nullptr || value == nullptr ||
        Property(DsChild(signedInfo, "CanonicalizationMethod"), "Algorithm") !=
            "http://www.w3.org/TR/2001/REC-xml-c14n-20010315")
        return false;
    const EVP_MD* signing =
        SignatureDigestOf(Property(DsChild(signedInfo, "SignatureMethod"), "Algorithm"), key);
    if (signing == nullptr)
        return false;
    std::vector<std::pair<xmlNodePtr, QByteArray>> digests;
    for (xmlNodePtr reference = signedInfo->children; reference != nullptr; reference = reference->next) {
        if (reference->type != XML_ELEMENT_NODE)
            continue;
        if (!xmlStrEqual(reference->name, BAD_CAST "Reference"))
            continue;
        const EVP_MD* digest = DigestOf(Property(DsChild(reference, "DigestMethod"), "Algorithm"));
        xmlNodePtr digestValue = DsChild(reference, "DigestValue");
        if (digest == nullptr || digestValue == nullptr)
            return false;
        const std::optional<QByteArray> octets = ReferencedOctets(signature, reference);
        if (!octets)
            return false;
        digests.emplace_back(digestValue, Digest(digest, *octets).toBase64());
    }
    if (digests.empty())
        return false;
    for (const auto& [node, base64] : digests)
        xmlNodeSetContent(node, BAD_CAST base64.constData());
    const QByteArray signedValue =
        XmlSecContext::SignatureValue(key, signing, XmlNode(signedInfo).Canonicalize(XmlC14N::Inclusive));
    // Laid out as the library lays it out: lines of 64 characters.
    const QByteArray base64 = signedValue.toBase64();
    QByteArray text;
    for (qsizetype at = 0; at < base64.size(); at += 64)
        text += (at > 0 ? "\n" : "") + base64.mid(at, 64);
    xmlNodeSetContent(value, BAD_CAST text.constData());
    return true;
}

} // namespace

void XmlSecContext::Sign(const XmlNode& signature, const KvnCertificate& certificate) {
    Initialise();
    if (SignDirectly(signature.Raw(), certificate.Key()))
        return;
    SignByLibrary(signature, certificate);
}

void XmlSecContext::SignByLibrary(const XmlNode& signature, const KvnCertificate& certificate) {
    Initialise();
    DSigContext context;
    const bool outside = KeptOutside(certificate.Key());
    EVP_PKEY* signing = outside ? ThrowAwayKey(certificate.Key()) : certificate.Key();
    EVP_PKEY_up_ref(signing);
    xmlSecKeyDataPtr value = xmlSecOpenSSLEvpKeyAdopt(signing);
    xmlSecKeyPtr key = xmlSecKeyCreate();
    if (value == nullptr || key == nullptr || xmlSecKeySetValue(key, value) < 0) {
        if (key != nullptr)
            xmlSecKeyDestroy(key);
        throw EKvnError(QStringLiteral("Błąd podpisu: (%1)").arg(ReasonText()));
    }
    context.ctx->signKey = key;
    if (xmlSecDSigCtxSign(context.ctx, signature.Raw()) < 0 ||
        context.ctx->status != xmlSecDSigStatusSucceeded)
        throw EKvnError(QStringLiteral("Błąd podpisu: (%1)").arg(ReasonText()));
    if (!outside)
        return;
    const XmlNode signedInfo = signature.FindChild(QStringLiteral("SignedInfo"), kDs);
    const QString method =
        signedInfo.FindChild(QStringLiteral("SignatureMethod"), kDs).Attribute(QStringLiteral("Algorithm"));
    const EVP_MD* digest = method.endsWith(QLatin1String("sha256")) ? EVP_sha256() : EVP_sha1();
    const bool exclusive = signedInfo.FindChild(QStringLiteral("CanonicalizationMethod"), kDs)
                               .Attribute(QStringLiteral("Algorithm"))
                               .startsWith(QLatin1String("http://www.w3.org/2001/10/xml-exc-c14n#"));
    XmlNode signatureValue = signature.FindChild(QStringLiteral("SignatureValue"), kDs);
    signatureValue.SetText(QString::fromLatin1(
        SignatureValue(certificate.Key(), digest,
                       signedInfo.Canonicalize(exclusive ? XmlC14N::Exclusive : XmlC14N::Inclusive))
            .toBase64()));
}

XmlSecContext::Verification XmlSecContext::Verify(const XmlNode& signature) {
    Initialise();
    std::unique_ptr<xmlSecKeysMngr, decltype(&xmlSecKeysMngrDestroy)> manager(xmlSecKeysMngrCreate(),
                                                                              xmlSecKeysMngrDestroy);
    if (!manager || xmlSecCryptoAppDefaultKeysMngrInit(manager.get()) < 0)
        throw EKvnError(QStringLiteral("Nie można utworzyć kontekstu podpisu XML"));
    DSigContext context(manager.get());
    // The key comes from the signature's certificate only (a KeyValue beside it is not believed),
    // and the certificate is checked by the caller against the system's authorities.
    context.ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    xmlSecPtrListAdd(&context.ctx->keyInfoReadCtx.enabledKeyData,
                     const_cast<void*>(static_cast<const void*>(xmlSecKeyDataX509Id)));
    if (xmlSecDSigCtxVerify(context.ctx, signature.Raw()) < 0)
        throw EKvnError(QStringLiteral("Błąd odczytu sygnatury (%1)").arg(ReasonText()));
    Verification result;
    result.Valid = context.ctx->status == xmlSecDSigStatusSucceeded;
    const xmlSecSize count = xmlSecPtrListGetSize(&context.ctx->signedInfoReferences);
    result.ReferencesValid = count > 0;
    for (xmlSecSize i = 0; i < count; ++i) {
        auto* reference = static_cast<xmlSecDSigReferenceCtxPtr>(
            xmlSecPtrListGetItem(&context.ctx->signedInfoReferences, i));
        if (reference == nullptr || reference->status != xmlSecDSigStatusSucceeded)
            result.ReferencesValid = false;
    }
    if (context.ctx->signKey != nullptr) {
        if (xmlSecKeyDataPtr x509 = xmlSecKeyGetData(context.ctx->signKey, xmlSecOpenSSLKeyDataX509Id)) {
            if (X509* signer = xmlSecOpenSSLKeyDataX509GetKeyCert(x509))
                result.Signer = Shared(signer);
            const xmlSecSize certificates = xmlSecOpenSSLKeyDataX509GetCertsSize(x509);
            for (xmlSecSize i = 0; i < certificates; ++i) {
                X509* other = xmlSecOpenSSLKeyDataX509GetCert(x509, i);
                if (other != nullptr && (!result.Signer || X509_cmp(other, result.Signer.get()) != 0))
                    result.Others.push_back(Shared(other));
            }
        }
    }
    return result;
}
