#include "framework/program/KvnSekrety.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnSecretBox.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString PlikKlucza() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile.ReadAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"))
                         .trimmed()
                   : QString();
}

QByteArray KluczInstalacji() {
    const QString plik = PlikKlucza();
    if (plik.isEmpty())
        throw EKvnError(QStringLiteral("Brak klucza instalacji (ustawienie [INSTALACJA] PlikKlucza)"));
    QFile file(plik);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można odczytać klucza instalacji : ") + plik);
    const QByteArray key = QByteArray::fromHex(file.readAll().trimmed());
    if (key.size() != KvnSecretBox::kKeySize)
        throw EKvnError(QStringLiteral("Niepoprawny klucz instalacji : ") + plik);
    return key;
}

} // namespace

const QString KvnSekrety::kMaska = QStringLiteral("***");

bool KvnSekrety::JestKluczInstalacji() {
    return !PlikKlucza().isEmpty();
}

QString KvnSekrety::Zabezpiecz(const QString& haslo) {
    return haslo.isEmpty() ? QString() : KvnSecretBox::Seal(haslo, KluczInstalacji());
}

QString KvnSekrety::Odczytaj(const QString& zapisane) {
    if (zapisane.isEmpty())
        return {};
    if (KvnSecretBox::IsSealed(zapisane))
        return KvnSecretBox::Open(zapisane, KluczInstalacji());
    return QString::fromUtf8(QByteArray::fromBase64(zapisane.toLatin1()));
}

bool KvnSekrety::Zabezpieczone(const QString& zapisane) {
    return KvnSecretBox::IsSealed(zapisane);
}

QString KvnSekrety::DoZapisu(const QString& nowa, const QString& stara,
                             QString (*odczytStarej)(const QString&)) {
    if (nowa.isEmpty() || KvnSecretBox::IsSealed(nowa))
        return nowa;
    if (nowa == kMaska)
        return stara == kMaska ? QString() : DoZapisu(stara, stara, odczytStarej);
    if (nowa == stara)
        return Zabezpiecz(odczytStarej(stara));
    return Zabezpiecz(nowa);
}

namespace {

// A sealed value opened; none when it cannot be opened on this workstation.
QString OtworzZapieczetowane(const QString& zapieczetowane) {
    try {
        return KvnSekrety::Odczytaj(zapieczetowane);
    } catch (const EKvnError&) {
        return {};
    }
}

} // namespace

QString KvnSekrety::OdczytajJawne(const QString& stored) {
    const QString trimmed = stored.trimmed();
    return Zabezpieczone(trimmed) ? OtworzZapieczetowane(trimmed) : stored;
}

QString KvnSekrety::OdczytajZapisane(const QString& stored) {
    const QString trimmed = stored.trimmed();
    if (Zabezpieczone(trimmed))
        return OtworzZapieczetowane(trimmed);
    if (trimmed.isEmpty() || trimmed.size() % 4 != 0)
        return stored;
    const auto decoded =
        QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return stored;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString password = utf8.decode(*decoded);
    return utf8.hasError() ? stored : password;
}
