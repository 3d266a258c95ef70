#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The RFC 3161 client of the signing service: a request with a SHA-1 message imprint, a nonce
// and the server's certificate asked for, over HTTP(S); the answer is bounded before it is read.
class TimeStampClient {
public:
    // The largest answer taken: a time-stamp token with its certificates is a few kilobytes.
    static constexpr qint64 kMaxAnswer = 256 * 1024;

    // The DER time-stamp token for the SHA-1 digest. Raises EKvnError with a Polish reason when
    // the server is unreachable, refuses, or answers for another imprint or nonce.
    static QByteArray Request(const QString& url, const QByteArray& sha1Digest);
    // The moment a DER time-stamp token vouches for, when it is signed by a time-stamp authority
    // that chains to the installation's authorities and its imprint is the digest of the data;
    // none otherwise.
    static std::optional<QDateTime> Verify(const QByteArray& token, const QByteArray& data);
};
