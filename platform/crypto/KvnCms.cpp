#include "platform/crypto/KvnCms.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertificate.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

namespace {

[[noreturn]] void Fail() {
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    throw EKvnError(QStringLiteral("Błąd podpisu: ") +
                    QString::fromUtf8(code != 0 ? text : "nieznana przyczyna"));
}

} // namespace

QByteArray KvnCms::Sign(const KvnCertificate& certificate, const QByteArray& content, bool detached) {
    KvnCertificate::LoadProviders();
    ERR_clear_error();
    // The capabilities attribute is left out: the signed attributes are those the signature needs.
    const unsigned int flags = CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP | (detached ? CMS_DETACHED : 0);
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        CMS_sign(nullptr, nullptr, certificate.Chain(), nullptr, flags), CMS_ContentInfo_free);
    if (!cms || CMS_add1_signer(cms.get(), certificate.Certificate(), certificate.Key(), EVP_sha1(), flags) ==
                    nullptr)
        Fail();
    std::unique_ptr<BIO, decltype(&BIO_free)> in(
        BIO_new_mem_buf(content.constData(), static_cast<int>(content.size())), BIO_free);
    if (!in || CMS_final(cms.get(), in.get(), nullptr, flags) != 1)
        Fail();
    unsigned char* der = nullptr;
    const int length = i2d_CMS_ContentInfo(cms.get(), &der);
    if (length <= 0)
        Fail();
    QByteArray result(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    return result;
}
