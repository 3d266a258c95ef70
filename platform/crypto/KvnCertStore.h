#pragma once

#include "platform/crypto/KvnCertificate.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The personal certificate store "MY" of the workstation's user: the PKCS#12 and PEM files (and
// DER certificates) of a folder of his own, $XDG_DATA_HOME/kvn/certyfikaty, kept readable by him
// only, then the certificates of the PKCS#11 tokens of the module set. A file whose key is sealed,
// or a token, asks its password or PIN through the prompt once per program run; a PEM file or a
// token the password does not open is still listed, without its key.
class KvnCertStore {
public:
    // Asks the password of the file (or the PIN of "token <label>"); false when the user gives none.
    using PasswordPrompt = std::function<bool(const QString& fileName, QString& password)>;

    // The store's folder, made (mode 0700) when missing.
    static QString Folder();
    // The prompt the windows install; without one a sealed key stays closed.
    static void SetPasswordPrompt(PasswordPrompt prompt);
    // The PKCS#11 module of the installation's tokens (a library path); empty: none.
    static void SetPkcs11Module(const QString& module);
    // Forgets the passwords given in this run.
    static void ForgetPasswords();

    // Reads every file of the folder, in the order of their names.
    void Load();
    int Count() const { return static_cast<int>(m_certificates.size()); }
    // 0-based; null past the end.
    const KvnCertificate* At(int index) const;

private:
    std::vector<std::unique_ptr<KvnCertificate>> m_certificates;
};
