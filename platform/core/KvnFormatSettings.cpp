#include "platform/core/KvnFormatSettings.h"

namespace {

KvnFormatSettings& Slot() {
    static KvnFormatSettings settings;
    return settings;
}

} // namespace

KvnFormatSettings::KvnFormatSettings() : KvnFormatSettings(QLocale()) {}

KvnFormatSettings::KvnFormatSettings(const QLocale& locale) {
    SetLocale(locale);
}

void KvnFormatSettings::SetLocale(const QLocale& locale) {
    m_locale = locale;
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

QChar KvnFormatSettings::DecimalSeparator() const {
    const QString point = m_locale.decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

const KvnFormatSettings& KvnFormatSettings::Current() {
    return Slot();
}

void KvnFormatSettings::SetCurrent(const KvnFormatSettings& settings) {
    Slot() = settings;
}

KvnFormatSettingsScope::KvnFormatSettingsScope(const KvnFormatSettings& settings)
    : m_previous(KvnFormatSettings::Current()) {
    KvnFormatSettings::SetCurrent(settings);
}

KvnFormatSettingsScope::~KvnFormatSettingsScope() {
    KvnFormatSettings::SetCurrent(m_previous);
}
