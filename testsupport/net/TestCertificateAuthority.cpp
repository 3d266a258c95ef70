#include "testsupport/net/TestCertificateAuthority.h"

#include <QFile>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("test certificate: ") + what);
}

std::shared_ptr<EVP_PKEY> NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr) {
        Fail("key generation");
    }
    return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

void SetRandomSerial(X509* certificate) {
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        Fail("serial number");
    }
    bytes[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
}

void AddExtension(X509* certificate, X509* issuer, const QString& extension) {
    const qsizetype equals = extension.indexOf(QLatin1Char('='));
    const QByteArray name = extension.left(equals).toLatin1();
    const QByteArray value = extension.mid(equals + 1).toLatin1();
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* made = X509V3_EXT_conf(nullptr, &context, name.constData(), value.constData());
    if (made == nullptr) {
        Fail(name.constData());
    }
    X509_add_ext(certificate, made, -1);
    X509_EXTENSION_free(made);
}

std::shared_ptr<EVP_PKEY> NewRsaKey() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (key == nullptr) {
        Fail("RSA key generation");
    }
    return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

std::shared_ptr<X509> NewCertificate(const QString& commonName, EVP_PKEY* key, qint64 notBefore = -3600,
                                     qint64 notAfter = 2 * 24 * 3600) {
    std::shared_ptr<X509> certificate(X509_new(), X509_free);
    X509_set_version(certificate.get(), 2);
    SetRandomSerial(certificate.get());
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), static_cast<long>(notBefore));
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(notAfter));
    X509_set_pubkey(certificate.get(), key);
    const QByteArray name = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate.get()), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(name.constData()), -1, -1, 0);
    return certificate;
}

QByteArray BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

QString WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        Fail("writing a PEM file");
    }
    return path;
}

} // namespace

QByteArray TestCertificate::CertificatePem() const {
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), Certificate.get());
    return BioText(bio.get());
}

QByteArray TestCertificate::KeyPem(const QString& password) const {
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    const QByteArray secret = password.toUtf8();
    const EVP_CIPHER* cipher = password.isEmpty() ? nullptr : EVP_aes_256_cbc();
    if (PEM_write_bio_PrivateKey(bio.get(), Key.get(), cipher,
                                 reinterpret_cast<const unsigned char*>(secret.constData()),
                                 static_cast<int>(secret.size()), nullptr, nullptr) != 1) {
        Fail("writing a key");
    }
    return BioText(bio.get());
}

QString TestCertificate::WriteCertificate(const QString& path) const {
    return WriteFile(path, CertificatePem());
}

QString TestCertificate::WriteKey(const QString& path, const QString& password) const {
    return WriteFile(path, KeyPem(password));
}

QByteArray TestCertificate::CertificateDer() const {
    unsigned char* bytes = nullptr;
    const int length = i2d_X509(Certificate.get(), &bytes);
    const QByteArray der(reinterpret_cast<const char*>(bytes), length);
    OPENSSL_free(bytes);
    return der;
}

QByteArray TestCertificate::Pkcs12(const QString& password, bool legacy) const {
    OSSL_PROVIDER_load(nullptr, "default");
    if (legacy && OSSL_PROVIDER_load(nullptr, "legacy") == nullptr) {
        Fail("the legacy provider");
    }
    const QByteArray secret = password.toUtf8();
    const int keyCipher = legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : NID_aes_256_cbc;
    const int certificateCipher = legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : NID_aes_256_cbc;
    PKCS12* container = PKCS12_create(secret.constData(), "test", Key.get(), Certificate.get(), nullptr,
                                      keyCipher, certificateCipher, 0, 0, 0);
    if (container == nullptr) {
        Fail("PKCS#12");
    }
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    i2d_PKCS12_bio(bio.get(), container);
    PKCS12_free(container);
    return BioText(bio.get());
}

TestCertificateAuthority::TestCertificateAuthority(const QString& commonName) {
    m_root.Key = NewKey();
    m_root.Certificate = NewCertificate(commonName, m_root.Key.get());
    X509* certificate = m_root.Certificate.get();
    X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
    AddExtension(certificate, certificate, QStringLiteral("basicConstraints=critical,CA:TRUE"));
    AddExtension(certificate, certificate, QStringLiteral("keyUsage=critical,keyCertSign,cRLSign"));
    AddExtension(certificate, certificate, QStringLiteral("subjectKeyIdentifier=hash"));
    if (X509_sign(certificate, m_root.Key.get(), EVP_sha256()) == 0) {
        Fail("signing the root");
    }
}

TestCertificateAuthority::TestCertificateAuthority(const TestCertificateAuthority& parent,
                                                   const QString& commonName, const QStringList& extensions) {
    m_root.Key = NewKey();
    m_root.Certificate = NewCertificate(commonName, m_root.Key.get());
    X509* certificate = m_root.Certificate.get();
    X509* issuer = parent.m_root.Certificate.get();
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
    AddExtension(certificate, issuer, QStringLiteral("basicConstraints=critical,CA:TRUE"));
    AddExtension(certificate, issuer, QStringLiteral("keyUsage=critical,keyCertSign,cRLSign"));
    AddExtension(certificate, issuer, QStringLiteral("subjectKeyIdentifier=hash"));
    AddExtension(certificate, issuer, QStringLiteral("authorityKeyIdentifier=keyid:always"));
    for (const QString& extension : extensions) {
        AddExtension(certificate, issuer, extension);
    }
    if (X509_sign(certificate, parent.m_root.Key.get(), EVP_sha256()) == 0) {
        Fail("signing an intermediate authority");
    }
}

TestCertificate TestCertificateAuthority::IssueServer(const QStringList& dnsNames,
                                                      const QStringList& ipAddresses) const {
    QStringList names;
    for (const QString& name : dnsNames) {
        names << QStringLiteral("DNS:") + name;
    }
    for (const QString& address : ipAddresses) {
        names << QStringLiteral("IP:") + address;
    }
    QStringList extensions{QStringLiteral("extendedKeyUsage=serverAuth")};
    if (!names.isEmpty()) {
        extensions << QStringLiteral("subjectAltName=") + names.join(QLatin1Char(','));
    }
    return Issue(dnsNames.value(0, ipAddresses.value(0)), extensions);
}

TestCertificate TestCertificateAuthority::IssueClient(const QString& commonName) const {
    return Issue(commonName, {QStringLiteral("extendedKeyUsage=clientAuth")});
}

TestCertificate TestCertificateAuthority::Issue(const TestCertificateRequest& request) const {
    TestCertificate issued;
    issued.Key = request.Rsa ? NewRsaKey() : NewKey();
    issued.Certificate =
        NewCertificate(request.CommonName, issued.Key.get(), request.NotBefore, request.NotAfter);
    X509* certificate = issued.Certificate.get();
    for (const auto& [type, value] : request.Names) {
        const bool joined = type.startsWith(QLatin1Char('+'));
        const QByteArray field = (joined ? type.mid(1) : type).toLatin1();
        const QByteArray text = value.toUtf8();
        if (X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), field.constData(), MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(text.constData()), -1, -1,
                                       joined ? -1 : 0) != 1) {
            Fail("a subject attribute");
        }
    }
    if (!request.Serial.isEmpty()) {
        BIGNUM* number = BN_bin2bn(reinterpret_cast<const unsigned char*>(request.Serial.constData()),
                                   static_cast<int>(request.Serial.size()), nullptr);
        BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
        BN_free(number);
    }
    X509* issuer = m_root.Certificate.get();
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
    AddExtension(certificate, issuer, QStringLiteral("basicConstraints=critical,CA:FALSE"));
    if (!request.KeyUsage.isEmpty()) {
        AddExtension(certificate, issuer, QStringLiteral("keyUsage=") + request.KeyUsage);
    }
    AddExtension(certificate, issuer, QStringLiteral("authorityKeyIdentifier=keyid:always"));
    for (const QString& extension : request.Extensions) {
        AddExtension(certificate, issuer, extension);
    }
    if (X509_sign(certificate, m_root.Key.get(), EVP_sha256()) == 0) {
        Fail("signing a certificate");
    }
    return issued;
}

QByteArray TestCertificateAuthority::Crl(const std::vector<const TestCertificate*>& revoked,
                                         qint64 thisUpdate, qint64 nextUpdate) const {
    std::unique_ptr<X509_CRL, decltype(&X509_CRL_free)> crl(X509_CRL_new(), X509_CRL_free);
    X509_CRL_set_version(crl.get(), 1);
    X509_CRL_set_issuer_name(crl.get(), X509_get_subject_name(m_root.Certificate.get()));
    std::unique_ptr<ASN1_TIME, decltype(&ASN1_TIME_free)> now(
        X509_gmtime_adj(nullptr, static_cast<long>(thisUpdate)), ASN1_TIME_free);
    std::unique_ptr<ASN1_TIME, decltype(&ASN1_TIME_free)> next(
        X509_gmtime_adj(nullptr, static_cast<long>(nextUpdate)), ASN1_TIME_free);
    X509_CRL_set1_lastUpdate(crl.get(), now.get());
    X509_CRL_set1_nextUpdate(crl.get(), next.get());
    for (const TestCertificate* certificate : revoked) {
        X509_REVOKED* entry = X509_REVOKED_new();
        X509_REVOKED_set_serialNumber(entry, X509_get_serialNumber(certificate->Certificate.get()));
        X509_REVOKED_set_revocationDate(entry, now.get());
        X509_CRL_add0_revoked(crl.get(), entry);
    }
    X509_CRL_sort(crl.get());
    if (X509_CRL_sign(crl.get(), m_root.Key.get(), EVP_sha256()) == 0) {
        Fail("signing a CRL");
    }
    unsigned char* bytes = nullptr;
    const int length = i2d_X509_CRL(crl.get(), &bytes);
    const QByteArray der(reinterpret_cast<const char*>(bytes), length);
    OPENSSL_free(bytes);
    return der;
}

TestCertificate TestCertificateAuthority::Issue(const QString& commonName,
                                                const QStringList& extensions) const {
    TestCertificate issued;
    issued.Key = NewKey();
    issued.Certificate = NewCertificate(commonName, issued.Key.get());
    X509* certificate = issued.Certificate.get();
    X509* issuer = m_root.Certificate.get();
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
    AddExtension(certificate, issuer, QStringLiteral("basicConstraints=critical,CA:FALSE"));
    AddExtension(certificate, issuer, QStringLiteral("keyUsage=critical,digitalSignature"));
    AddExtension(certificate, issuer, QStringLiteral("authorityKeyIdentifier=keyid:always"));
    for (const QString& extension : extensions) {
        AddExtension(certificate, issuer, extension);
    }
    if (X509_sign(certificate, m_root.Key.get(), EVP_sha256()) == 0) {
        Fail("signing a certificate");
    }
    return issued;
}
