#pragma once

#include <QByteArray>

class KvnCertificate;

// CMS signed data (DER) over OpenSSL.
class KvnCms {
public:
    // A signature of the content with SHA-1, its signed attributes the content type, the signing
    // time and the message digest; the signer's certificate travels inside. Attached, or detached
    // (the signature alone, the content taken as binary). Raises EKvnError "Błąd podpisu: "
    // followed by OpenSSL's message.
    static QByteArray Sign(const KvnCertificate& certificate, const QByteArray& content, bool detached);
};
