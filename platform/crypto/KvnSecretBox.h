#pragma once

#include <QByteArray>
#include <QString>

// Secrets the system must read back (service and certificate passwords) are stored sealed with
// AES-256-GCM under the installation's key: "kvn1:" followed by the Base64 text of a random
// 12-byte nonce, the ciphertext and the 16-byte tag. Opening checks the tag, so a changed value
// or another key is refused rather than read wrongly.
class KvnSecretBox {
public:
    static constexpr int kKeySize = 32;

    static bool IsSealed(const QString& stored);
    // key: kKeySize bytes. EKvnError for a key of another size.
    static QString Seal(const QString& plain, const QByteArray& key);
    // EKvnError "Nie można odczytać zabezpieczonego hasła" for a damaged value or another key.
    static QString Open(const QString& stored, const QByteArray& key);
};
