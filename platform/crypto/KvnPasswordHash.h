#pragma once

#include <QString>

// A stored value that verifies a password without holding it: a salted, slow PBKDF2-SHA256
// hash, written as "PBKDF2-SHA256$iterations$salt$hash" with salt and hash in Base64.
class KvnPasswordHash {
public:
    static constexpr int kDefaultIterations = 210000;

    // A new random salt each time, so two hashes of one password differ.
    static QString Hash(const QString& password, int iterations = kDefaultIterations);
    // False for a stored value that is no hash of this form (an old clear text included).
    static bool Verify(const QString& password, const QString& stored);
    static bool IsHash(const QString& stored);
};
