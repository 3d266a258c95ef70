#include "signing/dXMLSecure.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/crypto/KvnCms.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "signing/SignatureCheck.h"
#include "signing/SigningSettings.h"
#include "signing/TimeStampClient.h"
#include "signing/WsSecurity.h"
#include "signing/XmlSecContext.h"
#include "signing/gWyborCertyfikatu.h"
#include "ui/dialogs/KvnInfo.h"

#include <QFile>
#include <QSaveFile>
#include <QTimeZone>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

QByteArray PodpisanyXML;
QString BladPodpisu;
bool PamietajCertyfikat = false;

namespace {

const QString& kDs = XmlSecContext::kDs;
const QString& kXades = XmlSecContext::kXades;
const QString kC14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
const QString kEnveloped = QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature");
const QString kSha1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
const QString& kSignedPropertiesType = XmlSecContext::kSignedPropertiesType;

std::unique_ptr<KvnCertificate>& Zapamietany() {
    static std::unique_ptr<KvnCertificate> certificate;
    return certificate;
}

// The element's place in the signature's layout: a line feed and the tabs of its level before
// it, and before its end tag once it has element children.
XmlNode Add(XmlNode parent, const QString& name, int level) {
    parent.AddText(u'\n' + QString(level - 1, u'\t'));
    return parent.AddElement(name, name.startsWith(QLatin1String("xades:")) ? kXades : kDs);
}

void Close(XmlNode element, int level) {
    element.AddText(u'\n' + QString(level - 1, u'\t'));
}

void SetBase64(XmlNode element, const QByteArray& base64, int level) {
    element.SetText(TdmXMLSecure::Base64Text(base64, level));
}

XmlNode AddBase64(XmlNode parent, const QString& name, const QByteArray& bytes, int level) {
    XmlNode element = Add(parent, name, level);
    SetBase64(element, bytes.toBase64(), level);
    return element;
}

QByteArray BigNumber(const EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &number) != 1)
        return {};
    QByteArray bytes(BN_num_bytes(number), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);
    return bytes;
}

QByteArray Sha1(const QByteArray& data) {
    QByteArray digest(SHA_DIGEST_LENGTH, '\0');
    SHA1(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<size_t>(data.size()),
         reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

QString SignatureMethod(const KvnCertificate& certificate, bool sha256) {
    if (EVP_PKEY_get_base_id(certificate.Key()) == EVP_PKEY_EC)
        return sha256 ? QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256")
                      : QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha1");
    return sha256 ? QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")
                  : QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
}

// The XAdES-BES qualifying properties in an object of their own at the signature's end: the
// signing time, the signing certificate and the implied policy. Returns QualifyingProperties.
XmlNode AddQualifyingProperties(const XmlDocument& target, XmlNode signature, const QString& signatureId,
                                const QString& signedPropertiesId, const KvnCertificate& certificate,
                                const QString& signingTime) {
    XmlNode object = Add(signature, QStringLiteral("ds:Object"), 2);
    XmlNode qualifyingProperties = Add(object, QStringLiteral("xades:QualifyingProperties"), 3);
    qualifyingProperties.SetAttribute(QStringLiteral("Target"), u'#' + signatureId);
    XmlNode signedProperties = Add(qualifyingProperties, QStringLiteral("xades:SignedProperties"), 4);
    signedProperties.SetAttribute(QStringLiteral("Id"), signedPropertiesId);
    XmlSecContext::RegisterId(target, signedProperties);
    XmlNode signatureProperties = Add(signedProperties, QStringLiteral("xades:SignedSignatureProperties"), 5);
    Add(signatureProperties, QStringLiteral("xades:SigningTime"), 6).SetText(signingTime);
    XmlNode signing = Add(signatureProperties, QStringLiteral("xades:SigningCertificate"), 6);
    XmlNode cert = Add(signing, QStringLiteral("xades:Cert"), 7);
    XmlNode digest = Add(cert, QStringLiteral("xades:CertDigest"), 8);
    Add(digest, QStringLiteral("ds:DigestMethod"), 9).SetAttribute(QStringLiteral("Algorithm"), kSha1);
    AddBase64(digest, QStringLiteral("ds:DigestValue"), Sha1(certificate.Der()), 9);
    Close(digest, 8);
    XmlNode issuerSerial = Add(cert, QStringLiteral("xades:IssuerSerial"), 8);
    Add(issuerSerial, QStringLiteral("ds:X509IssuerName"), 9).SetText(certificate.IssuerName());
    Add(issuerSerial, QStringLiteral("ds:X509SerialNumber"), 9).SetText(certificate.SerialDecimal());
    Close(issuerSerial, 8);
    Close(cert, 7);
    Close(signing, 6);
    XmlNode policy = Add(signatureProperties, QStringLiteral("xades:SignaturePolicyIdentifier"), 6);
    Add(policy, QStringLiteral("xades:SignaturePolicyImplied"), 7);
    Close(policy, 6);
    Close(signatureProperties, 5);
    Close(signedProperties, 4);
    Close(qualifyingProperties, 3);
    Close(object, 2);
    return qualifyingProperties;
}

} // namespace

// What the caller asked for.
struct TdmXMLSecure::Options {
    bool TimeStamp = false;
    bool XAdES = false;
    bool Enveloping = false;
    bool KeyValue = false;
    bool Subject = false;
    bool TransformEnveloped = false;
    bool Sha256 = false;
};

// What every document of one call shares: the certificate, the time-stamp server and the signing
// time, made once before the first document.
struct TdmXMLSecure::Setup {
    Options options;
    const KvnCertificate* certificate = nullptr;
    QString timeStampServer;
    QString signingTime;
};

// --- The input document --------------------------------------------------------------------------

namespace {

// The source as the parser takes it: UTF-8, each line ending with a line feed (carriage returns
// left where they are).
QByteArray AsParsed(const QByteArray& source) {
    QByteArray text = source.startsWith("\xEF\xBB\xBF") ? source.mid(3) : source;
    if (!text.endsWith('\n'))
        text += '\n';
    return text;
}

XmlDocument ParseSource(const QByteArray& source) {
    return XmlDocument::Parse(AsParsed(source));
}

} // namespace

// --- Certificates and output ---------------------------------------------------------------------

namespace {

// The user's choice; the variants without a certificate do not use the remembered one.
std::unique_ptr<KvnCertificate> ChosenCertificate() {
    std::unique_ptr<KvnCertificate> certificate = WybierzCertyfikat();
    if (!certificate)
        throw EKvnError(QStringLiteral("Brak ważnego certyfikatu w systemie"));
    return certificate;
}

// The certificate of one call: the remembered one, or the user's choice, which belongs to the call
// and is remembered at its end in remember mode when none is yet, released otherwise.
class CallCertificate {
public:
    CallCertificate() {
        if (Zapamietany()) {
            m_certificate = Zapamietany().get();
            return;
        }
        m_chosen = ChosenCertificate();
        m_certificate = m_chosen.get();
    }
    ~CallCertificate() {
        if (m_chosen && PamietajCertyfikat && !Zapamietany())
            Zapamietany() = std::move(m_chosen);
    }
    CallCertificate(const CallCertificate&) = delete;
    CallCertificate& operator=(const CallCertificate&) = delete;

    const KvnCertificate& Get() const { return *m_certificate; }

private:
    std::unique_ptr<KvnCertificate> m_chosen;
    const KvnCertificate* m_certificate = nullptr;
};

// The certificate a caller hands over: its PEM text (certificate and encrypted key) and password.
std::unique_ptr<KvnCertificate> CallersCertificate(const QByteArray& pem, const QByteArray& password) {
    unsigned long code = 0;
    std::unique_ptr<KvnCertificate> certificate = KvnCertificate::LoadPemWithKey(pem, password, code);
    if (!certificate)
        throw EKvnError(QStringLiteral("Błąd odczytu certyfikatu : ") + QString::number(code));
    return certificate;
}

QString LocalTime(const QDateTime& moment) {
    return moment.toOffsetFromUtc(moment.offsetFromUtc()).toString(Qt::ISODate);
}

// A signed envelope as written, without canonicalisation, in UTF-8: every line, the last too,
// ending with LF.
QByteArray EnvelopeText(const XmlDocument& document) {
    QByteArray text = document.ToUtf8();
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (!text.endsWith('\n'))
        text += '\n';
    return text;
}

} // namespace

// --- Entry routines ------------------------------------------------------------------------------

namespace {

template <typename Work> bool Safely(Work&& work) {
    BladPodpisu.clear();
    try {
        work();
        return true;
    } catch (const EKvnError& e) {
        BladPodpisu = e.Message();
    } catch (const std::exception& e) {
        BladPodpisu = QString::fromUtf8(e.what());
    } catch (...) {
        BladPodpisu = QStringLiteral("Nieznany błąd podpisu");
    }
    return false;
}

} // namespace

void OdczytajCertyfikat(const QByteArray& ACert, const QByteArray& APass) {
    try {
        TdmXMLSecure module;
        module.OdczytajCert(ACert, APass);
    } catch (...) {
        // A stored certificate that cannot be read leaves none remembered; the next signature asks.
        Zapamietany().reset();
    }
}

void ZapamietujCertyfikat() {
    Zapamietany().reset();
    PamietajCertyfikat = true;
}

bool JestZapamietanyCertyfikat() {
    return Zapamietany() != nullptr;
}

void ZapomnijCertyfikat() {
    Zapamietany().reset();
    PamietajCertyfikat = false;
}

const KvnCertificate* ZapamietanyCertyfikat() {
    return Zapamietany().get();
}

void AdresSerweraZnakowaniaCzasem(QString& AAdres) {
    AAdres.clear();
    const QString section = QStringLiteral("PodpisElektroniczny");
    const QString key = QStringLiteral("SerwerZnakowaniaCzasem");
    TKvnProgram* program = TKvnProgram::Current();
    if (program == nullptr)
        return;
    if (TdmDataBase* db = TdmDataBase::Global()) {
        auto query = db->NewQuery();
        const auto prawa =
            db->QuickExecSQL(*query, {QStringLiteral("SELECT PRAWA FROM OSOBY WHERE KLUCZ = :k")},
                             {program->UserKey}, QStringLiteral("PRAWA"));
        AAdres = TKvnParamList(prawa ? prawa->AsString() : QString()).ReadAsString(section, key).trimmed();
    }
    if (AAdres.isEmpty())
        AAdres = program->Variables.ReadAsString(section, key).trimmed();
}

bool PodpiszXML(const QByteArray& ASource, bool ATimeStamp, bool AxAdES, bool AEnveloping,
                bool AIncludeKeyValue, bool AIncludeSubject, const QString& AFileName,
                bool ATransformEnveloped, bool ASHA2) {
    QByteArray signedXml;
    const bool ok = Safely([&] {
        TdmXMLSecure module;
        signedXml = module.dmSignXML(ASource, ATimeStamp, AxAdES, AEnveloping, AIncludeKeyValue,
                                     AIncludeSubject, AFileName, ATransformEnveloped, ASHA2);
    });
    PodpisanyXML = ok ? signedXml : ASource;
    return ok;
}

bool PodpiszDokumentyXML(const QList<QByteArray>& ASources, QList<QByteArray>& ASigned, bool ATimeStamp,
                         bool AxAdES, bool AEnveloping, bool AIncludeKeyValue, bool AIncludeSubject,
                         bool ATransformEnveloped) {
    PodpisanyXML.clear();
    QList<QByteArray> signedXml;
    const bool ok = Safely([&] {
        TdmXMLSecure module;
        module.dmSignXML(ASources, signedXml, ATimeStamp, AxAdES, AEnveloping, AIncludeKeyValue,
                         AIncludeSubject, ATransformEnveloped);
    });
    ASigned = ok ? signedXml : QList<QByteArray>();
    return ok;
}

bool PodpiszSOAP(const QByteArray& ASource, const QByteArray& ACert, const QByteArray& APass) {
    QByteArray signedXml;
    const bool ok = Safely([&] {
        TdmXMLSecure module;
        signedXml = module.dmSignSOAP(ASource, ACert, APass);
    });
    PodpisanyXML = ok ? signedXml : ASource;
    return ok;
}

bool PodpiszWSS(const QByteArray& ASource, const QByteArray& ACert, const QByteArray& APass,
                const QByteArray& AReference) {
    QByteArray signedXml;
    const bool ok = Safely([&] {
        TdmXMLSecure module;
        signedXml = module.dmSignWSS(ASource, ACert, APass, AReference);
    });
    PodpisanyXML = ok ? signedXml : ASource;
    return ok;
}

QStringList RaportPodpisuXML(const QByteArray& ASource) {
    try {
        TdmXMLSecure module;
        return module.dmVerifySignXML(ASource);
    } catch (const EKvnError& e) {
        return {QStringLiteral("Wystąpił błąd podczas weryfikacji"), QStringLiteral("--> ") + e.Message()};
    }
}

void SprawdzPodpisXML(const QByteArray& ASource) {
    QString result;
    ShowInfo(RaportPodpisuXML(ASource).join(u'\n'), QStringLiteral("Weryfikacja podpisu elektronicznego"),
             true, false, result);
}

// --- The module ----------------------------------------------------------------------------------

QString TdmXMLSecure::Base64Text(const QByteArray& base64, int level) {
    if (base64.size() <= 64)
        return QString::fromLatin1(base64);
    QString text(u'\n');
    for (qsizetype at = 0; at < base64.size(); at += 64)
        text += QString::fromLatin1(base64.mid(at, 64)) + u'\n';
    return text + QString(std::max(level - 2, 0), u'\t');
}

TdmXMLSecure::TdmXMLSecure(QObject* owner) : QObject(owner) {
    XmlSecContext::Initialise();
}

TdmXMLSecure::~TdmXMLSecure() = default;

void TdmXMLSecure::OdczytajCert(const QByteArray& ACert, const QByteArray& APass) {
    ZapamietujCertyfikat();
    Zapamietany() = KvnCertificate::Load(ACert, QString::fromUtf8(APass));
}

QByteArray TdmXMLSecure::dmSignXML(const QByteArray& ASource, bool ATimeStamp, bool AxAdES, bool AEnveloping,
                                   bool AIncludeKeyValue, bool AIncludeSubject, const QString& AFileName,
                                   bool ATransformEnveloped, bool ASHA2) {
    Options options{ATimeStamp,
                    AxAdES,
                    AEnveloping,
                    AIncludeKeyValue,
                    AIncludeSubject,
                    ATransformEnveloped,
                    ASHA2 || !AFileName.isEmpty()};
    const QByteArray result = Sign({ASource}, nullptr, options);
    if (!AFileName.isEmpty()) {
        QSaveFile file(AFileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(result) != result.size() || !file.commit())
            throw EKvnError(
                QStringLiteral("Nie można zapisać podpisanego dokumentu w pliku %1").arg(AFileName));
    }
    return result;
}

bool TdmXMLSecure::dmSignXML(const QList<QByteArray>& ASources, QList<QByteArray>& ASigned, bool ATimeStamp,
                             bool AxAdES, bool AEnveloping, bool AIncludeKeyValue, bool AIncludeSubject,
                             bool ATransformEnveloped) {
    Options options{ATimeStamp,          AxAdES, AEnveloping, AIncludeKeyValue, AIncludeSubject,
                    ATransformEnveloped, false};
    QList<QByteArray> result;
    Sign(ASources, &result, options);
    ASigned = result;
    return true;
}

QByteArray TdmXMLSecure::Sign(const QList<QByteArray>& sources, QList<QByteArray>* batch,
                              const Options& options) {
    Setup setup;
    setup.options = options;
    if (options.TimeStamp) {
        AdresSerweraZnakowaniaCzasem(setup.timeStampServer);
        if (setup.timeStampServer.isEmpty())
            throw EKvnError(QStringLiteral("Brak adresu serwera znakowania czasem"));
    }
    const CallCertificate certificate;
    setup.certificate = &certificate.Get();
    // A stored certificate comes from a file, not from the choice, which lists valid ones only.
    const QDateTime now = KvnClock::Instance().Now();
    if (!setup.certificate->HasKey())
        throw EKvnError(QStringLiteral("Certyfikat nie zawiera klucza prywatnego"));
    if (!setup.certificate->IsValidAt(now))
        throw EKvnError(QStringLiteral("Certyfikat %1 jest nieważny (ważny od %2 do %3)")
                            .arg(setup.certificate->SubjectDisplayName(),
                                 setup.certificate->ValidFrom().toLocalTime().toString(
                                     KvnDateDisplay::EditFormat() + QStringLiteral(" HH:mm")),
                                 setup.certificate->ValidTo().toLocalTime().toString(
                                     KvnDateDisplay::EditFormat() + QStringLiteral(" HH:mm"))));
    setup.signingTime = options.XAdES ? LocalTime(now) : now.toUTC().toString(Qt::ISODate);
    QByteArray last;
    for (const QByteArray& source : sources) {
        last = SignOne(source, setup);
        if (batch != nullptr)
            batch->append(last);
    }
    return last;
}

QByteArray TdmXMLSecure::SignOne(const QByteArray& source, const Setup& setup) {
    const Options& options = setup.options;
    const KvnCertificate& certificate = *setup.certificate;
    XmlDocument document = ParseSource(source);
    XmlNode root = document.Root();
    if (root.IsNull())
        throw EKvnError(QStringLiteral("Brak elementu głównego dokumentu XML"));

    // The reference: the document element by its Id (spelled exactly so), else the whole document.
    QString uri;
    if (root.HasAttribute(QStringLiteral("Id"))) {
        uri = u'#' + root.Attribute(QStringLiteral("Id"));
        XmlSecContext::RegisterId(document, root);
    }

    XmlNode signature;
    XmlDocument enveloping;
    if (options.Enveloping) {
        enveloping = XmlDocument::Create(QStringLiteral("ds:Signature"), kDs);
        signature = enveloping.Root();
    } else {
        root.AddText(QStringLiteral("\n"));
        signature = root.AddElement(QStringLiteral("ds:Signature"), kDs);
    }
    XmlDocument& target = options.Enveloping ? enveloping : document;
    const QString signatureId = XmlSecContext::NewId(target, QStringLiteral("Signature-"));
    signature.SetAttribute(QStringLiteral("Id"), signatureId);
    XmlSecContext::RegisterId(target, signature);

    XmlNode signedInfo = Add(signature, QStringLiteral("ds:SignedInfo"), 2);
    Add(signedInfo, QStringLiteral("ds:CanonicalizationMethod"), 3)
        .SetAttribute(QStringLiteral("Algorithm"), kC14N);
    Add(signedInfo, QStringLiteral("ds:SignatureMethod"), 3)
        .SetAttribute(QStringLiteral("Algorithm"), SignatureMethod(certificate, options.Sha256));
    XmlNode reference = Add(signedInfo, QStringLiteral("ds:Reference"), 3);
    // An enveloped signature lies inside what it signs: without the transform no verifier could
    // ever match the digest, so it is there whatever the caller asked.
    if (options.TransformEnveloped || !options.Enveloping) {
        XmlNode transforms = Add(reference, QStringLiteral("ds:Transforms"), 4);
        Add(transforms, QStringLiteral("ds:Transform"), 5)
            .SetAttribute(QStringLiteral("Algorithm"), kEnveloped);
        Close(transforms, 4);
    }
    Add(reference, QStringLiteral("ds:DigestMethod"), 4).SetAttribute(QStringLiteral("Algorithm"), kSha1);
    Add(reference, QStringLiteral("ds:DigestValue"), 4);
    Close(reference, 3);

    const bool qualifying = options.XAdES || options.TimeStamp;
    QString signedPropertiesId;
    if (qualifying) {
        signedPropertiesId = signatureId + QStringLiteral("-SignedProperties");
        XmlNode properties = Add(signedInfo, QStringLiteral("ds:Reference"), 3);
        properties.SetAttribute(QStringLiteral("Type"), kSignedPropertiesType);
        properties.SetAttribute(QStringLiteral("URI"), u'#' + signedPropertiesId);
        Add(properties, QStringLiteral("ds:DigestMethod"), 4)
            .SetAttribute(QStringLiteral("Algorithm"), kSha1);
        Add(properties, QStringLiteral("ds:DigestValue"), 4);
        Close(properties, 3);
    }
    Close(signedInfo, 2);
    Add(signature, QStringLiteral("ds:SignatureValue"), 2);

    if (options.Enveloping) {
        XmlNode object = Add(signature, QStringLiteral("ds:Object"), 2);
        if (uri.isEmpty()) {
            const QString objectId = XmlSecContext::NewId(target, QStringLiteral("id-"));
            object.SetAttribute(QStringLiteral("Id"), objectId);
            XmlSecContext::RegisterId(target, object);
            uri = u'#' + objectId;
        }
        object.AddText(QStringLiteral("\n"));
        XmlNode moved = object.AppendCopy(root);
        XmlSecContext::RegisterId(target, moved);
        Close(object, 2);
    }
    reference.SetAttribute(QStringLiteral("URI"), uri);

    XmlNode qualifyingProperties;
    if (qualifying)
        qualifyingProperties = AddQualifyingProperties(target, signature, signatureId, signedPropertiesId,
                                                       certificate, setup.signingTime);
    Close(signature, 1);

    XmlSecContext::Sign(signature, certificate);

    // The key information is not signed: written after the signature value, in the layout.
    XmlNode signatureValue = signature.FindChild(QStringLiteral("SignatureValue"), kDs);
    SetBase64(signatureValue, signatureValue.Text().remove(u'\n').remove(u'\r').toLatin1(), 2);
    {
        XmlDocument keyInfoDocument = XmlDocument::Create(QStringLiteral("ds:Signature"), kDs);
        XmlNode keyInfo = Add(keyInfoDocument.Root(), QStringLiteral("ds:KeyInfo"), 2);
        XmlNode x509Data = Add(keyInfo, QStringLiteral("ds:X509Data"), 3);
        if (options.Subject) {
            XmlNode issuerSerial = Add(x509Data, QStringLiteral("ds:X509IssuerSerial"), 4);
            Add(issuerSerial, QStringLiteral("ds:X509IssuerName"), 5).SetText(certificate.IssuerName());
            Add(issuerSerial, QStringLiteral("ds:X509SerialNumber"), 5).SetText(certificate.SerialDecimal());
            Close(issuerSerial, 4);
            Add(x509Data, QStringLiteral("ds:X509SubjectName"), 4).SetText(certificate.SubjectName());
        }
        AddBase64(x509Data, QStringLiteral("ds:X509Certificate"), certificate.Der(), 4);
        Close(x509Data, 3);
        const QByteArray modulus = BigNumber(certificate.Key(), OSSL_PKEY_PARAM_RSA_N);
        if (options.KeyValue && !modulus.isEmpty()) {
            XmlNode keyValue = Add(keyInfo, QStringLiteral("ds:KeyValue"), 3);
            XmlNode rsa = Add(keyValue, QStringLiteral("ds:RSAKeyValue"), 4);
            AddBase64(rsa, QStringLiteral("ds:Modulus"), modulus, 5);
            AddBase64(rsa, QStringLiteral("ds:Exponent"), BigNumber(certificate.Key(), OSSL_PKEY_PARAM_RSA_E),
                      5);
            Close(rsa, 4);
            Close(keyValue, 3);
        }
        Close(keyInfo, 2);
        // Moved in behind the signature value, with the whitespace that leads it.
        xmlNodePtr value = signatureValue.Raw();
        xmlNodePtr lead = keyInfo.Raw()->prev;
        xmlNodePtr copiedLead = xmlDocCopyNode(lead, target.Raw(), 1);
        xmlNodePtr copiedKeyInfo = xmlDocCopyNode(keyInfo.Raw(), target.Raw(), 1);
        xmlAddNextSibling(value, copiedLead);
        xmlAddNextSibling(copiedLead, copiedKeyInfo);
        xmlReconciliateNs(target.Raw(), copiedKeyInfo);
    }

    if (options.TimeStamp) {
        const QByteArray token = TimeStampClient::Request(
            setup.timeStampServer, Sha1(signatureValue.Canonicalize(XmlC14N::Inclusive)));
        // The properties' closing line goes behind the unsigned ones.
        xmlNodePtr trailing = qualifyingProperties.Raw()->last;
        xmlUnlinkNode(trailing);
        xmlFreeNode(trailing);
        XmlNode unsignedProperties = Add(qualifyingProperties, QStringLiteral("xades:UnsignedProperties"), 4);
        XmlNode unsignedSignature =
            Add(unsignedProperties, QStringLiteral("xades:UnsignedSignatureProperties"), 5);
        XmlNode stamp = Add(unsignedSignature, QStringLiteral("xades:SignatureTimeStamp"), 6);
        stamp.SetAttribute(QStringLiteral("Id"), signatureId + QStringLiteral("-SignatureTimeStamp"));
        Add(stamp, QStringLiteral("ds:CanonicalizationMethod"), 7)
            .SetAttribute(QStringLiteral("Algorithm"), kC14N);
        AddBase64(stamp, QStringLiteral("xades:EncapsulatedTimeStamp"), token, 7);
        Close(stamp, 6);
        Close(unsignedSignature, 5);
        Close(unsignedProperties, 4);
        Close(qualifyingProperties, 3);
    }

    QByteArray output = target.Canonicalize(XmlC14N::Inclusive);
    if (!output.endsWith('\n'))
        output += '\n';
    return output;
}

// --- SOAP, WS-Security, CMS and RS256 -------------------------------------------------------------

QByteArray TdmXMLSecure::dmSignSOAP(const QByteArray& ASource, const QByteArray& ACert,
                                    const QByteArray& APass) {
    return SignSoap(ASource, *CallersCertificate(ACert, APass));
}

QByteArray TdmXMLSecure::dmSignSOAP(const QByteArray& ASource) {
    return SignSoap(ASource, *ChosenCertificate());
}

QByteArray TdmXMLSecure::dmSignWSS(const QByteArray& ASource, const QByteArray& ACert,
                                   const QByteArray& APass, const QByteArray& AReference) {
    return SignWss(ASource, *CallersCertificate(ACert, APass), AReference, false);
}

QByteArray TdmXMLSecure::dmSignWSS(const QByteArray& ASource, const QByteArray& AReference,
                                   bool X509PKIPathv1) {
    return SignWss(ASource, *ChosenCertificate(), AReference, X509PKIPathv1);
}

QByteArray TdmXMLSecure::SignSoap(const QByteArray& source, const KvnCertificate& certificate) {
    XmlDocument document = ParseSource(source);
    WsSecurity security(document, SigningSettings::Wss());
    const QString body = security.Reference(security.Body());
    security.AddToken(certificate, false, QStringLiteral("id-"));
    XmlNode signature = security.AddSignature(certificate, {body});
    const QString signatureId = signature.Attribute(QStringLiteral("Id"));
    const QString signedPropertiesId = signatureId + QStringLiteral("-SignedProperties");
    security.AddReference(signature, u'#' + signedPropertiesId, kSignedPropertiesType);
    AddQualifyingProperties(document, signature, signatureId, signedPropertiesId, certificate,
                            LocalTime(KvnClock::Instance().Now()));
    XmlSecContext::Sign(signature, certificate);
    return EnvelopeText(document);
}

QByteArray TdmXMLSecure::SignWss(const QByteArray& source, const KvnCertificate& certificate,
                                 const QByteArray& reference, bool pkiPath) {
    XmlDocument document = ParseSource(source);
    WsSecurity security(document, SigningSettings::Wss());
    QStringList uris{security.Reference(security.Body())};
    if (!reference.isEmpty())
        if (XmlNode context = security.HeaderChild(QString::fromUtf8(reference)))
            uris << security.Reference(context);
    security.AddToken(certificate, pkiPath, QStringLiteral("X509-"));
    XmlSecContext::Sign(security.AddSignature(certificate, uris), certificate);
    return EnvelopeText(document);
}

int TdmXMLSecure::dmSignFile(const QString& ASourceFile, const QString& ASignedFile, bool ADetached) {
    const CallCertificate call;
    const KvnCertificate& certificate = call.Get();
    if (!certificate.HasKey())
        throw EKvnError(QStringLiteral("Certyfikat nie zawiera klucza prywatnego"));
    QFile source(ASourceFile);
    if (!source.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można otworzyć pliku %1").arg(ASourceFile));
    const QByteArray content = source.readAll();
    const QByteArray signature = KvnCms::Sign(certificate, content, ADetached);
    QSaveFile target(ASignedFile);
    if (!target.open(QIODevice::WriteOnly) || target.write(signature) != signature.size() || !target.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(ASignedFile));
    return 0;
}

QByteArray TdmXMLSecure::dmSignRS256(const QByteArray& ASource, const QByteArray& ACert,
                                     const QByteArray& APass) {
    const std::unique_ptr<KvnCertificate> certificate = CallersCertificate(ACert, APass);
    if (EVP_PKEY_get_base_id(certificate->Key()) != EVP_PKEY_RSA)
        throw EKvnError(QStringLiteral("Błąd podpisu: (klucz certyfikatu nie jest kluczem RSA)"));
    return XmlSecContext::SignatureValue(certificate->Key(), EVP_sha256(), ASource);
}

QStringList TdmXMLSecure::dmVerifySignXML(const QByteArray& ASource) {
    const QDateTime moment = KvnClock::Instance().Now();
    QStringList lines;
    try {
        XmlDocument document = ParseSource(ASource);
        SignatureCheck check(document, moment);
        check.Run(lines);
    } catch (const EKvnError& e) {
        lines << QStringLiteral("Wystąpił błąd podczas weryfikacji") << QStringLiteral("--> ") + e.Message();
    }
    return lines;
}
