#include "platform/crypto/KvnSecretBox.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCrypto.h"

#include <memory>

namespace {

const QString kPrefix = QStringLiteral("kvn1:");
constexpr int kNonce = 12;
constexpr int kTag = 16;

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(KvnCrypto::EVP_CIPHER_CTX_free)>;

void CheckKey(const QByteArray& key) {
    if (key.size() != KvnSecretBox::kKeySize)
        throw EKvnError(QStringLiteral("Niepoprawny klucz instalacji"));
}

EKvnError Unreadable() {
    return EKvnError(QStringLiteral("Nie można odczytać zabezpieczonego hasła"));
}

const unsigned char* Bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

bool KvnSecretBox::IsSealed(const QString& stored) {
    return stored.startsWith(kPrefix);
}

QString KvnSecretBox::Seal(const QString& plain, const QByteArray& key) {
    CheckKey(key);
    const KvnCrypto& crypto = KvnCrypto::Api();
    const QByteArray text = plain.toUtf8();
    QByteArray nonce(kNonce, '\0');
    if (crypto.RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonce) != 1)
        throw EKvnError(QStringLiteral("Nie można zabezpieczyć hasła"));
    Context ctx(crypto.EVP_CIPHER_CTX_new(), crypto.EVP_CIPHER_CTX_free);
    QByteArray out(text.size() + kTag, '\0');
    int length = 0;
    int final = 0;
    auto* data = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx ||
        crypto.EVP_EncryptInit_ex(ctx.get(), crypto.EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) !=
            1 ||
        crypto.EVP_EncryptUpdate(ctx.get(), data, &length, Bytes(text), int(text.size())) != 1 ||
        crypto.EVP_EncryptFinal_ex(ctx.get(), data + length, &final) != 1 ||
        crypto.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, data + length + final) != 1)
        throw EKvnError(QStringLiteral("Nie można zabezpieczyć hasła"));
    out.resize(length + final + kTag);
    return kPrefix + QString::fromLatin1((nonce + out).toBase64());
}

QString KvnSecretBox::Open(const QString& stored, const QByteArray& key) {
    CheckKey(key);
    if (!IsSealed(stored))
        throw Unreadable();
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (raw.size() < kNonce + kTag)
        throw Unreadable();
    const QByteArray nonce = raw.left(kNonce);
    const QByteArray tag = raw.right(kTag);
    const QByteArray cipher = raw.mid(kNonce, raw.size() - kNonce - kTag);
    const KvnCrypto& crypto = KvnCrypto::Api();
    Context ctx(crypto.EVP_CIPHER_CTX_new(), crypto.EVP_CIPHER_CTX_free);
    QByteArray out(cipher.size() + 1, '\0');
    int length = 0;
    int final = 0;
    auto* data = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx ||
        crypto.EVP_DecryptInit_ex(ctx.get(), crypto.EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) !=
            1 ||
        crypto.EVP_DecryptUpdate(ctx.get(), data, &length, Bytes(cipher), int(cipher.size())) != 1 ||
        crypto.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag,
                                   const_cast<char*>(tag.constData())) != 1 ||
        crypto.EVP_DecryptFinal_ex(ctx.get(), data + length, &final) != 1)
        throw Unreadable();
    out.resize(length + final);
    return QString::fromUtf8(out);
}
