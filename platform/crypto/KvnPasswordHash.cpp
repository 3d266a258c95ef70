#include "platform/crypto/KvnPasswordHash.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCrypto.h"

#include <QByteArray>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("PBKDF2-SHA256");
constexpr int kSaltSize = 16;
constexpr int kHashSize = 32;
constexpr int kMaxIterations = 10000000;

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations, int size) {
    const KvnCrypto& crypto = KvnCrypto::Api();
    const QByteArray secret = password.toUtf8();
    QByteArray out(size, Qt::Uninitialized);
    if (crypto.PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                 iterations, crypto.EVP_sha256(), size,
                                 reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw EKvnError(QStringLiteral("Nie udało się wyliczyć skrótu hasła"));
    return out;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool Parse(const QString& stored, Parsed& parsed) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    parsed.iterations = parts.at(1).toInt(&ok);
    if (!ok || parsed.iterations < 1 || parsed.iterations > kMaxIterations)
        return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash =
        QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.isEmpty())
        return false;
    parsed.salt = salt.decoded;
    parsed.hash = hash.decoded;
    return true;
}

} // namespace

QString KvnPasswordHash::Hash(const QString& password, int iterations) {
    if (iterations < 1 || iterations > kMaxIterations)
        throw EKvnError(QStringLiteral("Niewłaściwa liczba powtórzeń skrótu hasła"));
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    if (KvnCrypto::Api().RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltSize) != 1)
        throw EKvnError(QStringLiteral("Nie udało się wylosować soli hasła"));
    const QByteArray hash = Derive(password, salt, iterations, kHashSize);
    return kScheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(hash.toBase64());
}

bool KvnPasswordHash::Verify(const QString& password, const QString& stored) {
    Parsed parsed;
    if (!Parse(stored, parsed))
        return false;
    const QByteArray hash = Derive(password, parsed.salt, parsed.iterations, int(parsed.hash.size()));
    return KvnCrypto::Api().CRYPTO_memcmp(hash.constData(), parsed.hash.constData(), size_t(hash.size())) ==
           0;
}

bool KvnPasswordHash::IsHash(const QString& stored) {
    Parsed parsed;
    return Parse(stored, parsed);
}
