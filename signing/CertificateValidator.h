#pragma once

#include <QDateTime>
#include <memory>
#include <openssl/types.h>
#include <vector>

// The signer's certificate checked as the verification report needs it: its chain by OpenSSL
// against the system's authorities and the installation's CA file ([PodpisElektroniczny] PlikCA)
// at the given moment, then its revocation by OCSP when it names a responder, else by the CRL of
// its distribution point. Answers of the outside are bounded before they are read.
class CertificateValidator {
public:
    enum class Result { Valid, SelfSigned, Incomplete, Invalid };

    static constexpr qint64 kMaxCrl = 8 * 1024 * 1024;
    static constexpr qint64 kMaxOcsp = 256 * 1024;

    static Result Validate(X509* signer, const std::vector<std::shared_ptr<X509>>& others,
                           const QDateTime& moment);
};
