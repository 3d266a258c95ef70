#pragma once

#include <QDateTime>
#include <QList>
#include <memory>
#include <openssl/types.h>
#include <vector>

// The signer's certificate checked as the verification report needs it. Only the installation's
// authorities ([PodpisElektroniczny] PlikCA) are trusted for signatures: the system's store holds
// the web's authorities, which vouch for servers, not for people. The certificate must be meant
// for signing (digitalSignature or nonRepudiation, and no purposes that are only a server's), its
// chain valid at the moment of the check and at every moment the document says it was signed, and
// no certificate of the chain below the authority revoked: asked of the OCSP responder it names,
// else of the CRL of its distribution point, else of a CRL of its issuer by name (one the CA file
// holds or one fetched for another certificate of the chain). Answers of the outside are bounded
// before they are read.
class CertificateValidator {
public:
    // RevocationUnchecked: the chain holds, but some certificate of it could not be checked for
    // revocation (it names no responder and no list, or none answered usably).
    enum class Result { Valid, SelfSigned, Incomplete, Invalid, RevocationUnchecked };

    static constexpr qint64 kMaxCrl = 8 * 1024 * 1024;
    static constexpr qint64 kMaxOcsp = 256 * 1024;

    static Result Validate(X509* signer, const std::vector<std::shared_ptr<X509>>& others,
                           const QDateTime& moment, const QList<QDateTime>& signingTimes = {});

    // A new store of the installation's authorities (the certificates and CRLs of the CA file),
    // owned by the caller; empty when none is set.
    static X509_STORE* NewTrustedStore();

    // digitalSignature or nonRepudiation in its key usage, and, when it lists purposes, one a
    // person signs under (any, e-mail protection, client authentication, document signing).
    static bool MeantForSigning(X509* certificate);
};
