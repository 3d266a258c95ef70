#include "signing/CertificateValidator.h"

#include "platform/net/HttpClient.h"
#include "signing/SigningSettings.h"

#include <QString>
#include <QStringList>
#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

template <typename T, void (*Free)(T*)> using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

using Result = CertificateValidator::Result;

void FreeCertificates(STACK_OF(X509) * stack) {
    sk_X509_pop_free(stack, X509_free);
}
void FreeStrings(STACK_OF(OPENSSL_STRING) * stack) {
    X509_email_free(stack);
}
void FreePoints(STACK_OF(DIST_POINT) * points) {
    sk_DIST_POINT_pop_free(points, DIST_POINT_free);
}

bool Fetch(const QString& url, const QByteArray* body, const QByteArray& contentType, qint64 limit,
           QByteArray& answer) {
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
        return false;
    HttpClient http;
    SigningSettings::PrepareHttp(http, limit);
    const bool ok = body ? http.Post(url, *body, {{"Content-Type", contentType}}) : http.Get(url);
    if (!ok || http.Response().StatusCode != 200)
        return false;
    answer = http.Response().Body;
    return true;
}

// Revocation by the responder: Valid (good), Invalid (revoked) or Incomplete (no usable answer).
Result AskOcsp(const QString& url, X509* certificate, X509* issuer, STACK_OF(X509) * chain,
               X509_STORE* store) {
    Owned<OCSP_REQUEST, OCSP_REQUEST_free> request(OCSP_REQUEST_new());
    OCSP_CERTID* id = OCSP_cert_to_id(EVP_sha1(), certificate, issuer);
    if (id == nullptr || OCSP_request_add0_id(request.get(), id) == nullptr)
        return Result::Incomplete;
    OCSP_request_add1_nonce(request.get(), nullptr, -1);
    unsigned char* der = nullptr;
    const int length = i2d_OCSP_REQUEST(request.get(), &der);
    if (length <= 0)
        return Result::Incomplete;
    const QByteArray body(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    QByteArray answer;
    if (!Fetch(url, &body, "application/ocsp-request", CertificateValidator::kMaxOcsp, answer))
        return Result::Incomplete;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(answer.constData());
    Owned<OCSP_RESPONSE, OCSP_RESPONSE_free> response(
        d2i_OCSP_RESPONSE(nullptr, &bytes, static_cast<long>(answer.size())));
    if (!response || OCSP_response_status(response.get()) != OCSP_RESPONSE_STATUS_SUCCESSFUL)
        return Result::Incomplete;
    Owned<OCSP_BASICRESP, OCSP_BASICRESP_free> basic(OCSP_response_get1_basic(response.get()));
    if (!basic || OCSP_check_nonce(request.get(), basic.get()) <= 0 ||
        OCSP_basic_verify(basic.get(), chain, store, 0) <= 0)
        return Result::Incomplete;
    int status = 0;
    int reason = 0;
    ASN1_GENERALIZEDTIME* revoked = nullptr;
    ASN1_GENERALIZEDTIME* thisUpdate = nullptr;
    ASN1_GENERALIZEDTIME* nextUpdate = nullptr;
    if (OCSP_resp_find_status(basic.get(), id, &status, &reason, &revoked, &thisUpdate, &nextUpdate) != 1 ||
        OCSP_check_validity(thisUpdate, nextUpdate, 300, -1) != 1)
        return Result::Incomplete;
    if (status == V_OCSP_CERTSTATUS_REVOKED)
        return Result::Invalid;
    return status == V_OCSP_CERTSTATUS_GOOD ? Result::Valid : Result::Incomplete;
}

QStringList DistributionPoints(X509* certificate) {
    QStringList urls;
    Owned<STACK_OF(DIST_POINT), FreePoints> points(static_cast<STACK_OF(DIST_POINT)*>(
        X509_get_ext_d2i(certificate, NID_crl_distribution_points, nullptr, nullptr)));
    for (int i = 0; points && i < sk_DIST_POINT_num(points.get()); ++i) {
        const DIST_POINT* point = sk_DIST_POINT_value(points.get(), i);
        if (point->distpoint == nullptr || point->distpoint->type != 0)
            continue;
        const GENERAL_NAMES* names = point->distpoint->name.fullname;
        for (int j = 0; j < sk_GENERAL_NAME_num(names); ++j) {
            const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, j);
            if (name->type == GEN_URI)
                urls << QString::fromLatin1(
                    reinterpret_cast<const char*>(ASN1_STRING_get0_data(name->d.uniformResourceIdentifier)),
                    ASN1_STRING_length(name->d.uniformResourceIdentifier));
        }
    }
    return urls;
}

// Revocation by the issuer's list: Valid, Invalid (listed) or Incomplete (no list to be had).
Result AskCrl(const QStringList& urls, X509* certificate, X509* issuer, const QDateTime& moment) {
    for (const QString& url : urls) {
        QByteArray answer;
        if (!Fetch(url, nullptr, {}, CertificateValidator::kMaxCrl, answer))
            continue;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(answer.constData());
        Owned<X509_CRL, X509_CRL_free> crl(d2i_X509_CRL(nullptr, &bytes, static_cast<long>(answer.size())));
        if (!crl) {
            Owned<BIO, BIO_free_all> bio(
                BIO_new_mem_buf(answer.constData(), static_cast<int>(answer.size())));
            crl.reset(PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr));
        }
        EVP_PKEY* issuerKey = X509_get0_pubkey(issuer);
        if (!crl || X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_subject_name(issuer)) != 0 ||
            issuerKey == nullptr || X509_CRL_verify(crl.get(), issuerKey) != 1)
            continue;
        const time_t at = static_cast<time_t>(moment.toSecsSinceEpoch());
        const ASN1_TIME* next = X509_CRL_get0_nextUpdate(crl.get());
        if (next != nullptr && X509_cmp_time(next, const_cast<time_t*>(&at)) < 0)
            continue;
        X509_REVOKED* revoked = nullptr;
        return X509_CRL_get0_by_cert(crl.get(), &revoked, certificate) == 1 ? Result::Invalid : Result::Valid;
    }
    return Result::Incomplete;
}

} // namespace

CertificateValidator::Result CertificateValidator::Validate(X509* signer,
                                                            const std::vector<std::shared_ptr<X509>>& others,
                                                            const QDateTime& moment) {
    Owned<X509_STORE, X509_STORE_free> store(X509_STORE_new());
    X509_STORE_set_default_paths(store.get());
    const QString caFile = SigningSettings::CaFile();
    if (!caFile.isEmpty())
        X509_STORE_load_file(store.get(), caFile.toLocal8Bit().constData());
    Owned<STACK_OF(X509), FreeCertificates> untrusted(sk_X509_new_null());
    for (const auto& other : others) {
        X509_up_ref(other.get());
        sk_X509_push(untrusted.get(), other.get());
    }
    Owned<X509_STORE_CTX, X509_STORE_CTX_free> context(X509_STORE_CTX_new());
    X509_STORE_CTX_init(context.get(), store.get(), signer, untrusted.get());
    X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(context.get()),
                               static_cast<time_t>(moment.toSecsSinceEpoch()));
    const bool verified = X509_verify_cert(context.get()) == 1;
    const int error = X509_STORE_CTX_get_error(context.get());
    ERR_clear_error();
    if (!verified) {
        switch (error) {
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
            return Result::SelfSigned;
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
            return Result::Incomplete;
        default:
            return Result::Invalid;
        }
    }
    Owned<STACK_OF(X509), FreeCertificates> chain(X509_STORE_CTX_get1_chain(context.get()));
    if (sk_X509_num(chain.get()) < 2)
        return Result::Valid;
    X509* issuer = sk_X509_value(chain.get(), 1);
    Owned<STACK_OF(OPENSSL_STRING), FreeStrings> responders(X509_get1_ocsp(signer));
    for (int i = 0; responders && i < sk_OPENSSL_STRING_num(responders.get()); ++i) {
        const Result answer = AskOcsp(QString::fromLatin1(sk_OPENSSL_STRING_value(responders.get(), i)),
                                      signer, issuer, chain.get(), store.get());
        if (answer != Result::Incomplete)
            return answer;
    }
    const QStringList points = DistributionPoints(signer);
    if (points.isEmpty())
        return responders && sk_OPENSSL_STRING_num(responders.get()) > 0 ? Result::Incomplete : Result::Valid;
    return AskCrl(points, signer, issuer, moment);
}
