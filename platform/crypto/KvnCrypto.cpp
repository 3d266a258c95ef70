#include "platform/crypto/KvnCrypto.h"

#include "platform/os/KvnPartLibrary.h"

const KvnCrypto& KvnCrypto::Api() {
    return KvnPartLibrary::Functions<KvnCrypto>(
        QStringLiteral("libcrypto.so.3"), QStringLiteral("szyfrowania haseł"),
        [](QLibrary& library, KvnCrypto& api, QString& missing) {
            KvnPartLibrary::Find(library, "PKCS5_PBKDF2_HMAC", api.pbkdf2_hmac, missing);
            KvnPartLibrary::Find(library, "EVP_sha256", api.sha256, missing);
            KvnPartLibrary::Find(library, "EVP_aes_256_gcm", api.aes_256_gcm, missing);
            KvnPartLibrary::Find(library, "RAND_bytes", api.rand_bytes, missing);
            KvnPartLibrary::Find(library, "CRYPTO_memcmp", api.crypto_memcmp, missing);
            KvnPartLibrary::Find(library, "EVP_CIPHER_CTX_new", api.cipher_ctx_new, missing);
            KvnPartLibrary::Find(library, "EVP_CIPHER_CTX_free", api.cipher_ctx_free, missing);
            KvnPartLibrary::Find(library, "EVP_CIPHER_CTX_ctrl", api.cipher_ctx_ctrl, missing);
            KvnPartLibrary::Find(library, "EVP_EncryptInit_ex", api.encrypt_init, missing);
            KvnPartLibrary::Find(library, "EVP_EncryptUpdate", api.encrypt_update, missing);
            KvnPartLibrary::Find(library, "EVP_EncryptFinal_ex", api.encrypt_final, missing);
            KvnPartLibrary::Find(library, "EVP_DecryptInit_ex", api.decrypt_init, missing);
            KvnPartLibrary::Find(library, "EVP_DecryptUpdate", api.decrypt_update, missing);
            KvnPartLibrary::Find(library, "EVP_DecryptFinal_ex", api.decrypt_final, missing);
        });
}
