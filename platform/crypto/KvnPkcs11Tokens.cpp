#include "platform/crypto/KvnPkcs11Tokens.h"

#include "platform/core/KvnError.h"

#include <QHash>
#include <libp11.h>
#include <openssl/err.h>
#include <openssl/x509.h>

namespace {

struct Module {
    PKCS11_CTX* ctx = nullptr;
    PKCS11_SLOT* slotList = nullptr;
    unsigned int count = 0;
};

// One loaded module per path for the program's run.
Module& Loaded(const QString& path) {
    static QHash<QString, Module> modules;
    auto found = modules.find(path);
    if (found != modules.end())
        return *found;
    Module module;
    module.ctx = PKCS11_CTX_new();
    if (module.ctx == nullptr || PKCS11_CTX_load(module.ctx, path.toLocal8Bit().constData()) != 0 ||
        PKCS11_enumerate_slots(module.ctx, &module.slotList, &module.count) != 0) {
        if (module.ctx != nullptr)
            PKCS11_CTX_free(module.ctx);
        ERR_clear_error();
        throw EKvnError(QStringLiteral("Nie można załadować modułu PKCS#11 %1").arg(path));
    }
    return *modules.insert(path, module);
}

bool LoggedIn(PKCS11_SLOT* slot) {
    int logged = 0;
    return PKCS11_is_logged_in(slot, 0, &logged) == 0 && logged != 0;
}

} // namespace

void KvnPkcs11Tokens::Append(const QString& modulePath, const PinPrompt& prompt,
                             std::vector<std::unique_ptr<KvnCertificate>>& certificates) {
    KvnCertificate::LoadProviders();
    Module& module = Loaded(modulePath);
    for (unsigned int i = 0; i < module.count; ++i) {
        PKCS11_SLOT* slot = module.slotList + i;
        if (slot->token == nullptr || !slot->token->initialized)
            continue;
        const QString label = QString::fromUtf8(slot->token->label).trimmed();
        if (!LoggedIn(slot) && slot->token->loginRequired && prompt) {
            QString pin;
            if (prompt(label, pin))
                PKCS11_login(slot, 0, pin.toUtf8().constData());
            pin.fill(u'\0');
        }
        PKCS11_CERT* tokenCertificates = nullptr;
        unsigned int count = 0;
        if (PKCS11_enumerate_certs(slot->token, &tokenCertificates, &count) != 0)
            continue;
        for (unsigned int c = 0; c < count; ++c) {
            X509* certificate = tokenCertificates[c].x509;
            if (certificate == nullptr)
                continue;
            PKCS11_KEY* key = LoggedIn(slot) ? PKCS11_find_key(tokenCertificates + c) : nullptr;
            EVP_PKEY* privateKey = key != nullptr ? PKCS11_get_private_key(key) : nullptr;
            X509_up_ref(certificate);
            certificates.push_back(std::make_unique<KvnCertificate>(certificate, privateKey));
        }
    }
    ERR_clear_error();
}
