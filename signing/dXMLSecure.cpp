#include "signing/dXMLSecure.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertificate.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "signing/SignatureCheck.h"
#include "signing/TimeStampClient.h"
#include "signing/XmlSecContext.h"
#include "signing/gWyborCertyfikatu.h"
#include "ui/dialogs/KvnInfo.h"

#include <QRandomGenerator>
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

// A fresh identifier "<prefix><0..2147483646>" that no element of the document carries.
QString NewId(const XmlDocument& document, const QString& prefix) {
    for (;;) {
        const QString id = prefix + QString::number(QRandomGenerator::global()->bounded(2147483647));
        const QByteArray utf8 = id.toUtf8();
        if (xmlGetID(document.Raw(), reinterpret_cast<const xmlChar*>(utf8.constData())) == nullptr)
            return id;
    }
}

void RegisterId(const XmlDocument& document, XmlNode element) {
    xmlAttrPtr attribute = xmlHasProp(element.Raw(), reinterpret_cast<const xmlChar*>("Id"));
    if (attribute == nullptr)
        return;
    xmlChar* value = xmlNodeListGetString(document.Raw(), attribute->children, 1);
    if (xmlGetID(document.Raw(), value) == nullptr)
        xmlAddID(nullptr, document.Raw(), value, attribute);
    xmlFree(value);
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
    // A chosen certificate belongs to this call: remembered at its end in remember mode when none
    // is yet, released otherwise.
    std::unique_ptr<KvnCertificate> chosen;
    struct Keep {
        std::unique_ptr<KvnCertificate>& chosen;
        ~Keep() {
            if (chosen && PamietajCertyfikat && !Zapamietany())
                Zapamietany() = std::move(chosen);
        }
    } keep{chosen};
    if (Zapamietany()) {
        setup.certificate = Zapamietany().get();
    } else {
        chosen = WybierzCertyfikat();
        setup.certificate = chosen.get();
    }
    if (setup.certificate == nullptr)
        throw EKvnError(QStringLiteral("Brak ważnego certyfikatu w systemie"));
    // A stored certificate comes from a file, not from the choice, which lists valid ones only.
    const QDateTime now = KvnClock::Instance().Now();
    if (!setup.certificate->HasKey())
        throw EKvnError(QStringLiteral("Certyfikat nie zawiera klucza prywatnego"));
    if (!setup.certificate->IsValidAt(now))
        throw EKvnError(
            QStringLiteral("Certyfikat %1 jest nieważny (ważny od %2 do %3)")
                .arg(
                    setup.certificate->SubjectDisplayName(),
                    setup.certificate->ValidFrom().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                    setup.certificate->ValidTo().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    setup.signingTime = options.XAdES ? now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate)
                                      : now.toUTC().toString(Qt::ISODate);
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
        RegisterId(document, root);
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
    const QString signatureId = NewId(target, QStringLiteral("Signature-"));
    signature.SetAttribute(QStringLiteral("Id"), signatureId);
    RegisterId(target, signature);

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
            const QString objectId = NewId(target, QStringLiteral("id-"));
            object.SetAttribute(QStringLiteral("Id"), objectId);
            RegisterId(target, object);
            uri = u'#' + objectId;
        }
        object.AddText(QStringLiteral("\n"));
        XmlNode moved = object.AppendCopy(root);
        RegisterId(target, moved);
        Close(object, 2);
    }
    reference.SetAttribute(QStringLiteral("URI"), uri);

    XmlNode qualifyingProperties;
    if (qualifying) {
        XmlNode object = Add(signature, QStringLiteral("ds:Object"), 2);
        qualifyingProperties = Add(object, QStringLiteral("xades:QualifyingProperties"), 3);
        qualifyingProperties.SetAttribute(QStringLiteral("Target"), u'#' + signatureId);
        XmlNode signedProperties = Add(qualifyingProperties, QStringLiteral("xades:SignedProperties"), 4);
        signedProperties.SetAttribute(QStringLiteral("Id"), signedPropertiesId);
        RegisterId(target, signedProperties);
        XmlNode signatureProperties =
            Add(signedProperties, QStringLiteral("xades:SignedSignatureProperties"), 5);
        Add(signatureProperties, QStringLiteral("xades:SigningTime"), 6).SetText(setup.signingTime);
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
    }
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
