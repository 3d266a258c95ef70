#include "signing/CertificateValidator.h"

#include "platform/net/HttpClient.h"
#include "signing/SigningSettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>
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
void FreeCrls(STACK_OF(X509_CRL) * stack) {
    sk_X509_CRL_pop_free(stack, X509_CRL_free);
}
void FreePurposes(EXTENDED_KEY_USAGE* purposes) {
    sk_ASN1_OBJECT_pop_free(purposes, ASN1_OBJECT_free);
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

// A list that speaks for the certificates of this issuer at the moment: issued by it (its name,
// its key, its right to sign lists), already issued then and not yet due. A delta list speaks only
// of the changes since its base, and one with an issuing distribution point only of its own part,
// so neither stands for a certificate that names no point of its own.
bool SpeaksFor(X509_CRL* crl, X509* issuer, time_t at, bool wholeList) {
    EVP_PKEY* issuerKey = X509_get0_pubkey(issuer);
    if (X509_NAME_cmp(X509_CRL_get_issuer(crl), X509_get_subject_name(issuer)) != 0 || issuerKey == nullptr ||
        X509_CRL_verify(crl, issuerKey) != 1 || (X509_get_key_usage(issuer) & KU_CRL_SIGN) == 0) {
        ERR_clear_error();
        return false;
    }
    const ASN1_TIME* issued = X509_CRL_get0_lastUpdate(crl);
    if (issued == nullptr || X509_cmp_time(issued, &at) != -1)
        return false;
    const ASN1_TIME* next = X509_CRL_get0_nextUpdate(crl);
    if (next != nullptr && X509_cmp_time(next, &at) != 1)
        return false;
    if (X509_CRL_get_ext_by_NID(crl, NID_delta_crl, -1) >= 0)
        return false;
    return !wholeList || X509_CRL_get_ext_by_NID(crl, NID_issuing_distribution_point, -1) < 0;
}

X509_CRL* ReadCrl(const QByteArray& answer) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(answer.constData());
    X509_CRL* crl = d2i_X509_CRL(nullptr, &bytes, static_cast<long>(answer.size()));
    if (crl == nullptr) {
        Owned<BIO, BIO_free_all> bio(BIO_new_mem_buf(answer.constData(), static_cast<int>(answer.size())));
        crl = PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr);
    }
    ERR_clear_error();
    return crl;
}

Result Listed(X509_CRL* crl, X509* certificate) {
    X509_REVOKED* entry = nullptr;
    return X509_CRL_get0_by_cert(crl, &entry, certificate) == 1 ? Result::Invalid : Result::Valid;
}

// The revocation state of the certificates of one chain, the lists fetched for one of them kept
// for the others of the same issuer.
class Revocation {
public:
    Revocation(X509_STORE_CTX* context, X509_STORE* store, STACK_OF(X509) * chain, const QDateTime& moment)
        : m_context(context), m_store(store), m_chain(chain),
          m_at(static_cast<time_t>(moment.toSecsSinceEpoch())) {}

    // Valid (not revoked), Invalid (revoked) or Incomplete (nothing usable answered).
    Result Of(X509* certificate, X509* issuer) {
        Owned<STACK_OF(OPENSSL_STRING), FreeStrings> responders(X509_get1_ocsp(certificate));
        for (int i = 0; responders && i < sk_OPENSSL_STRING_num(responders.get()); ++i) {
            const Result answer = AskOcsp(QString::fromLatin1(sk_OPENSSL_STRING_value(responders.get(), i)),
                                          certificate, issuer, m_chain, m_store);
            if (answer != Result::Incomplete)
                return answer;
        }
        for (const QString& url : DistributionPoints(certificate)) {
            QByteArray answer;
            if (!Fetch(url, nullptr, {}, CertificateValidator::kMaxCrl, answer))
                continue;
            Owned<X509_CRL, X509_CRL_free> crl(ReadCrl(answer));
            if (!crl || !SpeaksFor(crl.get(), issuer, m_at, false))
                continue;
            const Result listed = Listed(crl.get(), certificate);
            m_fetched.push_back(std::move(crl));
            return listed;
        }
        return ByIssuerName(certificate, issuer);
    }

private:
    // A list of the issuer found by its name, among the CA file's and those fetched before; listed
    // in any that speaks for the moment is revoked.
    Result ByIssuerName(X509* certificate, X509* issuer) {
        Result result = Result::Incomplete;
        const auto consider = [&](X509_CRL* crl) {
            if (!SpeaksFor(crl, issuer, m_at, true))
                return;
            if (Listed(crl, certificate) == Result::Invalid)
                result = Result::Invalid;
            else if (result == Result::Incomplete)
                result = Result::Valid;
        };
        Owned<STACK_OF(X509_CRL), FreeCrls> stored(
            X509_STORE_CTX_get1_crls(m_context, X509_get_issuer_name(certificate)));
        ERR_clear_error();
        for (int i = 0; stored && i < sk_X509_CRL_num(stored.get()); ++i)
            consider(sk_X509_CRL_value(stored.get(), i));
        for (const auto& crl : m_fetched)
            consider(crl.get());
        return result;
    }

    X509_STORE_CTX* m_context;
    X509_STORE* m_store;
    STACK_OF(X509) * m_chain;
    time_t m_at;
    std::vector<Owned<X509_CRL, X509_CRL_free>> m_fetched;
};

bool ChainHoldsAt(X509_STORE* store, X509* signer, STACK_OF(X509) * untrusted, const QDateTime& moment) {
    Owned<X509_STORE_CTX, X509_STORE_CTX_free> context(X509_STORE_CTX_new());
    X509_STORE_CTX_init(context.get(), store, signer, untrusted);
    X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(context.get()),
                               static_cast<time_t>(moment.toSecsSinceEpoch()));
    const bool holds = X509_verify_cert(context.get()) == 1;
    ERR_clear_error();
    return holds;
}

// The purposes a person signs documents under; a certificate that lists only others (a server's,
// a time-stamp authority's, a responder's, code signing) does not sign for a person.
bool SigningPurpose(const ASN1_OBJECT* purpose) {
    switch (OBJ_obj2nid(purpose)) {
    case NID_anyExtendedKeyUsage:
    case NID_email_protect:
    case NID_client_auth:
        return true;
    default:
        break;
    }
    char text[80];
    if (OBJ_obj2txt(text, sizeof text, purpose, 1) <= 0)
        return false;
    const QByteArray oid(text);
    // Document signing (RFC 9336), Microsoft's document signing, Adobe's authentic documents.
    return oid == "1.3.6.1.5.5.7.3.36" || oid == "1.3.6.1.4.1.311.10.3.12" || oid == "1.2.840.113583.1.1.5";
}

} // namespace

X509_STORE* CertificateValidator::NewTrustedStore() {
    X509_STORE* store = X509_STORE_new();
    const QString caFile = SigningSettings::CaFile();
    if (store != nullptr && !caFile.isEmpty())
        X509_STORE_load_file(store, caFile.toLocal8Bit().constData());
    ERR_clear_error();
    return store;
}

bool CertificateValidator::MeantForSigning(X509* certificate) {
    const uint32_t usage = X509_get_key_usage(certificate);
    if (usage == UINT32_MAX || (usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0)
        return false;
    if (X509_get_ext_by_NID(certificate, NID_ext_key_usage, -1) < 0)
        return true;
    Owned<EXTENDED_KEY_USAGE, FreePurposes> purposes(
        static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(certificate, NID_ext_key_usage, nullptr, nullptr)));
    for (int i = 0; purposes && i < sk_ASN1_OBJECT_num(purposes.get()); ++i)
        if (SigningPurpose(sk_ASN1_OBJECT_value(purposes.get(), i)))
            return true;
    return false;
}

CertificateValidator::Result CertificateValidator::Validate(X509* signer,
                                                            const std::vector<std::shared_ptr<X509>>& others,
                                                            const QDateTime& moment,
                                                            const QList<QDateTime>& signingTimes) {
    Owned<X509_STORE, X509_STORE_free> store(NewTrustedStore());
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
    if (!MeantForSigning(signer))
        return Result::Invalid;
    // A signature counts only if its certificate held also when the document says it was made.
    for (const QDateTime& signingTime : signingTimes)
        if (!signingTime.isValid() || !ChainHoldsAt(store.get(), signer, untrusted.get(), signingTime))
            return Result::Invalid;

    // Every certificate below the authority, the signer's issuers too: a revoked intermediate
    // authority takes every certificate it issued with it.
    Owned<STACK_OF(X509), FreeCertificates> chain(X509_STORE_CTX_get1_chain(context.get()));
    Revocation revocation(context.get(), store.get(), chain.get(), moment);
    Result result = Result::Valid;
    for (int i = 0; i + 1 < sk_X509_num(chain.get()); ++i) {
        const Result state = revocation.Of(sk_X509_value(chain.get(), i), sk_X509_value(chain.get(), i + 1));
        if (state == Result::Invalid)
            return Result::Invalid;
        if (state != Result::Valid)
            result = Result::RevocationUnchecked;
    }
    return result;
}
