#include "platform/crypto/KvnCrypto.h"

KVN_LIBRARY_API(KvnCrypto, "libcrypto.so.3", "szyfrowania haseł", KVN_CRYPTO_FUNCTIONS)
