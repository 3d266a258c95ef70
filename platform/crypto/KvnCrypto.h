#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

// libcrypto opened by name (libcrypto.so.3) at the first password hashed or secret sealed, so that
// its thousands of symbols are not bound at every start of a program. The functions the password
// hash and the secret box call, named after the library's own in lower case.
struct KvnCrypto {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2_hmac = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_aes_256_gcm) aes_256_gcm = nullptr;
    decltype(&RAND_bytes) rand_bytes = nullptr;
    decltype(&CRYPTO_memcmp) crypto_memcmp = nullptr;
    decltype(&EVP_CIPHER_CTX_new) cipher_ctx_new = nullptr;
    decltype(&EVP_CIPHER_CTX_free) cipher_ctx_free = nullptr;
    decltype(&EVP_CIPHER_CTX_ctrl) cipher_ctx_ctrl = nullptr;
    decltype(&EVP_EncryptInit_ex) encrypt_init = nullptr;
    decltype(&EVP_EncryptUpdate) encrypt_update = nullptr;
    decltype(&EVP_EncryptFinal_ex) encrypt_final = nullptr;
    decltype(&EVP_DecryptInit_ex) decrypt_init = nullptr;
    decltype(&EVP_DecryptUpdate) decrypt_update = nullptr;
    decltype(&EVP_DecryptFinal_ex) decrypt_final = nullptr;

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnCrypto& Api();
};
