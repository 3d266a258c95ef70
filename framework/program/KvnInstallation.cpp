#include "framework/program/KvnInstallation.h"

#include "framework/program/KvnParamList.h"
#include "platform/core/KvnError.h"

#include <QSet>

namespace {

const QString kSection = QStringLiteral("INSTALACJA");
constexpr qsizetype kKeyLength = 20;
const QString kSymbols = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

KvnInstallation& Installed() {
    static KvnInstallation settings = KvnInstallation::Defaults();
    return settings;
}

bool IsDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void CheckDigits(const QString& value, const QString& name) {
    if (value.size() != kKeyLength || !IsDigits(value))
        throw EKvnError(QStringLiteral("Błędne ustawienie [%1] %2: wymagane jest %3 cyfr.")
                            .arg(kSection, name)
                            .arg(kKeyLength));
}

} // namespace

KvnInstallation KvnInstallation::Defaults() {
    KvnInstallation settings;
    settings.Key = QStringLiteral("73911371391793179713");
    settings.Weights = settings.Key;
    settings.Alphabet = QStringLiteral("6NVhyvsdYRZwpODbe93m0fB2gClITWjAaLcGzKto8nkFr4xQqMSEuH5XJiUP17");
    settings.Offset = 1000000;
    return settings;
}

KvnInstallation KvnInstallation::FromParams(const TKvnParamList& settings) {
    const KvnInstallation defaults = Defaults();
    KvnInstallation result;
    result.Key = settings.ReadAsString(kSection, QStringLiteral("Klucz"), defaults.Key).trimmed();
    result.Weights = settings.ReadAsString(kSection, QStringLiteral("Wagi"), result.Key).trimmed();
    result.Alphabet = settings.ReadAsString(kSection, QStringLiteral("Alfabet"), defaults.Alphabet).trimmed();
    const QString offset = settings.ReadAsString(kSection, QStringLiteral("Przesuniecie")).trimmed();
    bool ok = true;
    result.Offset = offset.isEmpty() ? defaults.Offset : offset.toLongLong(&ok);
    if (!ok || result.Offset < 0)
        throw EKvnError(QStringLiteral("Błędne ustawienie [%1] Przesuniecie: wymagana jest liczba nieujemna.")
                            .arg(kSection));
    result.Validate();
    return result;
}

void KvnInstallation::Validate() const {
    CheckDigits(Key, QStringLiteral("Klucz"));
    CheckDigits(Weights, QStringLiteral("Wagi"));
    const QSet<QChar> symbols(Alphabet.cbegin(), Alphabet.cend());
    const bool onlySymbols =
        std::all_of(Alphabet.cbegin(), Alphabet.cend(), [](QChar c) { return kSymbols.contains(c); });
    if (Alphabet.size() != kSymbols.size() || symbols.size() != kSymbols.size() || !onlySymbols)
        throw EKvnError(
            QStringLiteral("Błędne ustawienie [%1] Alfabet: wymagane są wszystkie litery ASCII i cyfry, "
                           "każda jeden raz.")
                .arg(kSection));
}

const KvnInstallation& KvnInstallation::Current() {
    return Installed();
}

void KvnInstallation::Install(const KvnInstallation& settings) {
    settings.Validate();
    Installed() = settings;
}

KvnInstallationScope::KvnInstallationScope(const KvnInstallation& settings) : m_previous(Installed()) {
    KvnInstallation::Install(settings);
}

KvnInstallationScope::~KvnInstallationScope() {
    Installed() = m_previous;
}
