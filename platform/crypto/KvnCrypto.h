#pragma once

#include "platform/os/KvnPartLibrary.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

// libcrypto opened by name (libcrypto.so.3) at the first password hashed or secret sealed, so that
// its thousands of symbols are not bound at every start of a program. The functions the password
// hash and the secret box call.
// clang-format off
#define KVN_CRYPTO_FUNCTIONS(F) \
    F(PKCS5_PBKDF2_HMAC) \
    F(EVP_sha256) \
    F(EVP_aes_256_gcm) \
    F(RAND_bytes) \
    F(CRYPTO_memcmp) \
    F(EVP_CIPHER_CTX_new) \
    F(EVP_CIPHER_CTX_free) \
    F(EVP_CIPHER_CTX_ctrl) \
    F(EVP_EncryptInit_ex) \
    F(EVP_EncryptUpdate) \
    F(EVP_EncryptFinal_ex) \
    F(EVP_DecryptInit_ex) \
    F(EVP_DecryptUpdate) \
    F(EVP_DecryptFinal_ex)
// clang-format on

struct KvnCrypto {
    KVN_CRYPTO_FUNCTIONS(KVN_LIBRARY_FUNCTION)

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnCrypto& Api();
};
