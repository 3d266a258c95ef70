// The stubs that open a C library at its first call must hand every argument on as the caller
// gave it: those in registers (vectors and the vector count of a variadic call included) and
// those on the stack.

#include <gtest/gtest.h>

#if defined(__linux__) && defined(__x86_64__)

#include <QByteArray>
#include <dlfcn.h>
#include <openssl/bio.h>
#include <openssl/evp.h>

namespace {

// Where the function the program calls by this name lives.
QByteArray ObjectOf(const void* function) {
    Dl_info info{};
    return dladdr(function, &info) && info.dli_fname ? QByteArray(info.dli_fname) : QByteArray();
}

} // namespace

TEST(LazyLibrary, TheProgramCallsItsOwnStubs) {
    Dl_info self{};
    ASSERT_TRUE(dladdr(reinterpret_cast<const void*>(&ObjectOf), &self));
    EXPECT_EQ(ObjectOf(reinterpret_cast<const void*>(&BIO_snprintf)), QByteArray(self.dli_fname));
    EXPECT_EQ(ObjectOf(reinterpret_cast<const void*>(&PKCS5_PBKDF2_HMAC)), QByteArray(self.dli_fname));
}

TEST(LazyLibrary, AVariadicCallKeepsItsNumbers) {
    // Twice: the first call goes through the stub's entry, the second straight to the library.
    for (int i = 0; i < 2; ++i) {
        char text[64] = {};
        const int length =
            BIO_snprintf(text, sizeof text, "%s %d %.2f %.3f %ld", "zlecenie", 7, 2.5, -1.75, 123456789L);
        EXPECT_STREQ(text, "zlecenie 7 2.50 -1.750 123456789");
        EXPECT_EQ(length, 32);
    }
}

TEST(LazyLibrary, ArgumentsOnTheStackArrive) {
    // PBKDF2-HMAC-SHA1 of "password" and "salt", one iteration (RFC 6070): eight arguments,
    // the last two on the stack.
    for (int i = 0; i < 2; ++i) {
        unsigned char key[20] = {};
        ASSERT_EQ(PKCS5_PBKDF2_HMAC("password", 8, reinterpret_cast<const unsigned char*>("salt"), 4, 1,
                                    EVP_sha1(), int(sizeof key), key),
                  1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key), sizeof key).toHex(),
                  QByteArray("0c60c80f961f0e71f3a9b524af6012062fe037a6"));
    }
}

#endif
