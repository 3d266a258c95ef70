#include "platform/crypto/KvnCertStore.h"

#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPkcs11Tokens.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

namespace {

KvnCertStore::PasswordPrompt& Prompt() {
    static KvnCertStore::PasswordPrompt prompt;
    return prompt;
}

QString& Pkcs11Module() {
    static QString module;
    return module;
}

// The passwords given in this program run, by file.
QHash<QString, QString>& Passwords() {
    static QHash<QString, QString> passwords;
    return passwords;
}

std::unique_ptr<KvnCertificate> TryLoad(const QByteArray& data, const QString& password) {
    try {
        return KvnCertificate::Load(data, password);
    } catch (const EKvnError&) {
        return nullptr;
    }
}

// The certificate of a PEM file whose key stays closed, so that it is still listed.
std::unique_ptr<KvnCertificate> CertificateOnly(const QByteArray& data) {
    if (!data.contains("-----BEGIN CERTIFICATE-----"))
        return nullptr;
    const qsizetype start = data.indexOf("-----BEGIN CERTIFICATE-----");
    const qsizetype end = data.indexOf("-----END CERTIFICATE-----", start);
    if (end < 0)
        return nullptr;
    return TryLoad(data.mid(start, end - start + 25), {});
}

std::unique_ptr<KvnCertificate> LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = file.readAll();
    const auto known = Passwords().constFind(path);
    if (auto opened = TryLoad(data, known == Passwords().cend() ? QString() : *known))
        return opened;
    QString password;
    if (known == Passwords().cend() && Prompt() && Prompt()(QFileInfo(path).fileName(), password)) {
        if (auto opened = TryLoad(data, password)) {
            Passwords().insert(path, password);
            return opened;
        }
    }
    return CertificateOnly(data);
}

} // namespace

QString KvnCertStore::Folder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/kvn/certyfikaty");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

void KvnCertStore::SetPasswordPrompt(PasswordPrompt prompt) {
    Prompt() = std::move(prompt);
}

void KvnCertStore::SetPkcs11Module(const QString& module) {
    Pkcs11Module() = module.trimmed();
}

void KvnCertStore::ForgetPasswords() {
    Passwords().clear();
}

void KvnCertStore::Load() {
    m_certificates.clear();
    const QDir folder(Folder());
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (auto certificate = LoadFile(folder.filePath(name)))
            m_certificates.push_back(std::move(certificate));
    }
    if (Pkcs11Module().isEmpty())
        return;
    KvnPkcs11Tokens::Append(
        Pkcs11Module(),
        [](const QString& label, QString& pin) {
            return Prompt() && Prompt()(QStringLiteral("token ") + label, pin);
        },
        m_certificates);
}

const KvnCertificate* KvnCertStore::At(int index) const {
    return index >= 0 && index < Count() ? m_certificates[static_cast<size_t>(index)].get() : nullptr;
}
