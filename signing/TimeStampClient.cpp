#include "signing/TimeStampClient.h"

#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"
#include "signing/CertificateValidator.h"
#include "signing/SigningSettings.h"

#include <memory>
#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/rand.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

namespace {

template <typename T, void (*Free)(T*)> using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

[[noreturn]] void Fail(const QString& reason) {
    ERR_clear_error();
    throw EKvnError(QStringLiteral("Błąd znacznika czasu: %1").arg(reason));
}

} // namespace

QByteArray TimeStampClient::Request(const QString& url, const QByteArray& sha1Digest) {
    Owned<TS_REQ, TS_REQ_free> request(TS_REQ_new());
    Owned<TS_MSG_IMPRINT, TS_MSG_IMPRINT_free> imprint(TS_MSG_IMPRINT_new());
    Owned<X509_ALGOR, X509_ALGOR_free> algorithm(X509_ALGOR_new());
    X509_ALGOR_set0(algorithm.get(), OBJ_nid2obj(NID_sha1), V_ASN1_NULL, nullptr);
    TS_MSG_IMPRINT_set_algo(imprint.get(), algorithm.get());
    TS_MSG_IMPRINT_set_msg(imprint.get(),
                           reinterpret_cast<unsigned char*>(const_cast<char*>(sha1Digest.constData())),
                           static_cast<int>(sha1Digest.size()));
    TS_REQ_set_version(request.get(), 1);
    TS_REQ_set_msg_imprint(request.get(), imprint.get());
    TS_REQ_set_cert_req(request.get(), 1);
    unsigned char nonceBytes[8];
    RAND_bytes(nonceBytes, sizeof nonceBytes);
    nonceBytes[0] &= 0x7F;
    Owned<BIGNUM, BN_free> nonceNumber(BN_bin2bn(nonceBytes, sizeof nonceBytes, nullptr));
    Owned<ASN1_INTEGER, ASN1_INTEGER_free> nonce(BN_to_ASN1_INTEGER(nonceNumber.get(), nullptr));
    TS_REQ_set_nonce(request.get(), nonce.get());

    unsigned char* der = nullptr;
    const int length = i2d_TS_REQ(request.get(), &der);
    if (length <= 0)
        Fail(QStringLiteral("nie można utworzyć żądania"));
    const QByteArray body(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);

    HttpClient http;
    SigningSettings::PrepareHttp(http, kMaxAnswer);
    if (!http.Post(url, body, {{"Content-Type", "application/timestamp-query"}}))
        Fail(http.LastError());
    if (http.Response().StatusCode != 200)
        Fail(QStringLiteral("serwer %1 odpowiedział kodem %2").arg(url).arg(http.Response().StatusCode));

    const QByteArray& answer = http.Response().Body;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(answer.constData());
    Owned<TS_RESP, TS_RESP_free> response(d2i_TS_RESP(nullptr, &bytes, static_cast<long>(answer.size())));
    if (!response)
        Fail(QStringLiteral("niepoprawna odpowiedź serwera %1").arg(url));
    Owned<TS_VERIFY_CTX, TS_VERIFY_CTX_free> verify(TS_REQ_to_TS_VERIFY_CTX(request.get(), nullptr));
    // The token's own signature is the verifier's business; here the answer must be ours.
    TS_VERIFY_CTX_set_flags(verify.get(), TS_VFY_VERSION | TS_VFY_IMPRINT | TS_VFY_NONCE);
    if (TS_RESP_verify_response(verify.get(), response.get()) != 1)
        Fail(QStringLiteral("serwer %1 nie wydał znacznika dla tego podpisu").arg(url));
    PKCS7* token = TS_RESP_get_token(response.get());
    unsigned char* tokenDer = nullptr;
    const int tokenLength = i2d_PKCS7(token, &tokenDer);
    if (tokenLength <= 0)
        Fail(QStringLiteral("pusty znacznik czasu"));
    const QByteArray result(reinterpret_cast<const char*>(tokenDer), tokenLength);
    OPENSSL_free(tokenDer);
    return result;
}

std::optional<QDateTime> TimeStampClient::Verify(const QByteArray& token, const QByteArray& data) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(token.constData());
    Owned<PKCS7, PKCS7_free> pkcs7(d2i_PKCS7(nullptr, &bytes, static_cast<long>(token.size())));
    Owned<TS_TST_INFO, TS_TST_INFO_free> info(pkcs7 ? PKCS7_to_TS_TST_INFO(pkcs7.get()) : nullptr);
    Owned<TS_VERIFY_CTX, TS_VERIFY_CTX_free> verify(TS_VERIFY_CTX_new());
    X509_STORE* store = CertificateValidator::NewTrustedStore();
    BIO* stamped = BIO_new_mem_buf(data.constData(), static_cast<int>(data.size()));
    if (!info || !verify || store == nullptr || stamped == nullptr) {
        X509_STORE_free(store);
        BIO_free(stamped);
        ERR_clear_error();
        return std::nullopt;
    }
    // The context owns the store and the data from here on.
    TS_VERIFY_CTX_set_store(verify.get(), store);
    TS_VERIFY_CTX_set_data(verify.get(), stamped);
    TS_VERIFY_CTX_set_flags(verify.get(), TS_VFY_VERSION | TS_VFY_SIGNATURE | TS_VFY_DATA);
    const bool holds = TS_RESP_verify_token(verify.get(), pkcs7.get()) == 1;
    ERR_clear_error();
    struct tm parts {};
    if (!holds || ASN1_TIME_to_tm(TS_TST_INFO_get_time(info.get()), &parts) != 1)
        return std::nullopt;
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}
