#include "platform/crypto/KvnCertificate.h"

#include "platform/core/KvnError.h"

#include <QTimeZone>
#include <cstring>
#include <mutex>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

namespace {

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

Bio MemoryBio(const QByteArray& data) {
    return Bio(BIO_new_mem_buf(data.constData(), static_cast<int>(data.size())), BIO_free);
}

QString NameEntry(X509_NAME* name, int nid) {
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    unsigned char* text = nullptr;
    const int length = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    if (length < 0)
        return {};
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(text), length);
    OPENSSL_free(text);
    return result;
}

QString DisplayName(X509_NAME* name) {
    const QString common = NameEntry(name, NID_commonName);
    return common.isEmpty() ? NameEntry(name, NID_organizationName) : common;
}

QString Rfc2253(X509_NAME* name) {
    const Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, static_cast<qsizetype>(size));
}

QDateTime AsnTime(const ASN1_TIME* time) {
    struct tm parts {};
    if (ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// A password callback that hands OpenSSL the given password, or refuses when there is none, so
// that an encrypted key never waits for a terminal.
int GivenPassword(char* buffer, int size, int, void* userData) {
    const QByteArray* password = static_cast<const QByteArray*>(userData);
    if (password->isEmpty() || password->size() > size)
        return password->isEmpty() ? 0 : -1;
    memcpy(buffer, password->constData(), static_cast<size_t>(password->size()));
    return static_cast<int>(password->size());
}

bool LooksLikePem(const QByteArray& data) {
    return data.contains("-----BEGIN ");
}

std::unique_ptr<KvnCertificate> FromPem(const QByteArray& data, const QByteArray& password) {
    const Bio certificates = MemoryBio(data);
    X509* certificate = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr);
    if (certificate == nullptr)
        return nullptr;
    EVP_PKEY* key = nullptr;
    if (data.contains("PRIVATE KEY-----")) {
        const Bio keys = MemoryBio(data);
        QByteArray secret = password;
        key = PEM_read_bio_PrivateKey(keys.get(), nullptr, GivenPassword, &secret);
        if (key == nullptr) {
            X509_free(certificate);
            throw EKvnError(
                QStringLiteral("Nie można odczytać klucza prywatnego certyfikatu (błędne hasło?)"));
        }
    }
    auto result = std::make_unique<KvnCertificate>(certificate, key);
    while (X509* more = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr))
        result->AddToChain(more);
    ERR_clear_error();
    return result;
}

std::unique_ptr<KvnCertificate> FromPkcs12(const QByteArray& data, const QByteArray& password) {
    const Bio bio = MemoryBio(data);
    PKCS12* container = d2i_PKCS12_bio(bio.get(), nullptr);
    if (container == nullptr)
        return nullptr;
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const int parsed = PKCS12_parse(container, password.constData(), &key, &certificate, &chain);
    PKCS12_free(container);
    if (parsed != 1 || certificate == nullptr) {
        EVP_PKEY_free(key);
        X509_free(certificate);
        sk_X509_pop_free(chain, X509_free);
        ERR_clear_error();
        throw EKvnError(QStringLiteral("Nie można otworzyć pliku certyfikatu PKCS#12 (błędne hasło?)"));
    }
    auto result = std::make_unique<KvnCertificate>(certificate, key);
    while (chain != nullptr && sk_X509_num(chain) > 0)
        result->AddToChain(sk_X509_shift(chain));
    sk_X509_free(chain);
    return result;
}

std::unique_ptr<KvnCertificate> FromDer(const QByteArray& data) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    X509* certificate = d2i_X509(nullptr, &bytes, static_cast<long>(data.size()));
    if (certificate == nullptr)
        return nullptr;
    return std::make_unique<KvnCertificate>(certificate, nullptr);
}

} // namespace

KvnCertificate::KvnCertificate(X509* certificate, EVP_PKEY* key)
    : m_certificate(certificate), m_key(key), m_chain(sk_X509_new_null()) {}

KvnCertificate::~KvnCertificate() {
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
    sk_X509_pop_free(m_chain, X509_free);
}

void KvnCertificate::LoadProviders() {
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_load(nullptr, "default");
        // Certificates exported from Windows are often still sealed with RC2 and 3DES.
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

std::unique_ptr<KvnCertificate> KvnCertificate::Load(const QByteArray& data, const QString& password) {
    LoadProviders();
    const QByteArray secret = password.toUtf8();
    std::unique_ptr<KvnCertificate> result;
    if (LooksLikePem(data))
        result = FromPem(data, secret);
    else if (!(result = FromDer(data)))
        result = FromPkcs12(data, secret);
    ERR_clear_error();
    if (!result)
        throw EKvnError(QStringLiteral("Nieznany format pliku certyfikatu"));
    return result;
}

std::unique_ptr<KvnCertificate>
KvnCertificate::LoadPemWithKey(const QByteArray& pem, const QByteArray& password, unsigned long& errorCode) {
    LoadProviders();
    ERR_clear_error();
    errorCode = 0;
    // A text without the block OpenSSL looks for leaves no code of its own.
    const auto failed = [&errorCode] {
        errorCode = ERR_peek_last_error();
        if (errorCode == 0)
            errorCode = ERR_PACK(ERR_LIB_PEM, 0, PEM_R_NO_START_LINE);
        ERR_clear_error();
        return nullptr;
    };
    const Bio certificates = MemoryBio(pem);
    X509* certificate = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr);
    if (certificate == nullptr)
        return failed();
    const Bio keys = MemoryBio(pem);
    QByteArray secret = password;
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keys.get(), nullptr, GivenPassword, &secret);
    if (key == nullptr) {
        X509_free(certificate);
        return failed();
    }
    auto result = std::make_unique<KvnCertificate>(certificate, key);
    while (X509* more = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr))
        result->AddToChain(more);
    ERR_clear_error();
    return result;
}

std::unique_ptr<KvnCertificate> KvnCertificate::Copy() const {
    X509_up_ref(m_certificate);
    if (m_key != nullptr)
        EVP_PKEY_up_ref(m_key);
    auto copy = std::make_unique<KvnCertificate>(m_certificate, m_key);
    for (int i = 0; i < sk_X509_num(m_chain); ++i) {
        X509* other = sk_X509_value(m_chain, i);
        X509_up_ref(other);
        copy->AddToChain(other);
    }
    return copy;
}

void KvnCertificate::AddToChain(X509* certificate) {
    sk_X509_push(m_chain, certificate);
}

QByteArray KvnCertificate::Der() const {
    unsigned char* bytes = nullptr;
    const int length = i2d_X509(m_certificate, &bytes);
    if (length <= 0)
        return {};
    const QByteArray result(reinterpret_cast<const char*>(bytes), length);
    OPENSSL_free(bytes);
    return result;
}

QByteArray KvnCertificate::SerialBytes() const {
    BIGNUM* number = ASN1_INTEGER_to_BN(X509_get0_serialNumber(m_certificate), nullptr);
    QByteArray bytes(BN_num_bytes(number), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);
    return bytes.isEmpty() ? QByteArray(1, '\0') : bytes;
}

namespace {

QByteArray BioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    QByteArray text(data, static_cast<qsizetype>(length));
    BIO_free(bio);
    return text;
}

} // namespace

QByteArray KvnCertificate::CertificatePem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, m_certificate);
    return BioText(bio);
}

QByteArray KvnCertificate::KeyPem() const {
    if (m_key == nullptr)
        return {};
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, m_key, nullptr, nullptr, 0, nullptr, nullptr);
    return BioText(bio);
}

QString KvnCertificate::SerialText() const {
    return QString::fromLatin1(SerialBytes().toHex(' ').toUpper());
}

QString KvnCertificate::SerialDecimal() const {
    BIGNUM* number = ASN1_INTEGER_to_BN(X509_get0_serialNumber(m_certificate), nullptr);
    char* text = BN_bn2dec(number);
    const QString result = QString::fromLatin1(text);
    OPENSSL_free(text);
    BN_free(number);
    return result;
}

QString KvnCertificate::SubjectDisplayName() const {
    return DisplayName(X509_get_subject_name(m_certificate));
}
QString KvnCertificate::IssuerDisplayName() const {
    return DisplayName(X509_get_issuer_name(m_certificate));
}
QString KvnCertificate::SubjectName() const {
    return Rfc2253(X509_get_subject_name(m_certificate));
}
QString KvnCertificate::IssuerName() const {
    return Rfc2253(X509_get_issuer_name(m_certificate));
}
QDateTime KvnCertificate::ValidFrom() const {
    return AsnTime(X509_get0_notBefore(m_certificate));
}
QDateTime KvnCertificate::ValidTo() const {
    return AsnTime(X509_get0_notAfter(m_certificate));
}

bool KvnCertificate::IsValidAt(const QDateTime& moment) const {
    const QDateTime utc = moment.toUTC();
    return ValidFrom() <= utc && utc <= ValidTo();
}
