#include "framework/text/KvnLocale.h"

#include "platform/core/KvnFormatSettings.h"
#include "platform/core/KvnNumberReader.h"

namespace {

// The locale lives in the process-wide format settings, so the dataset engine and these
// routines never disagree about the decimal separator.
std::optional<QLocale>& Installed() {
    static std::optional<QLocale> locale;
    return locale;
}

QLocale WithoutGroupSeparators(QLocale locale) {
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

QLocale KvnLocale::Workstation() {
    return Installed().value_or(QLocale());
}

void KvnLocale::Install(std::optional<QLocale> locale) {
    Installed() = std::move(locale);
    KvnFormatSettings settings = KvnFormatSettings::Current();
    settings.SetLocale(Workstation());
    KvnFormatSettings::SetCurrent(settings);
}

QString KvnLocale::FloatText(double value) {
    return WithoutGroupSeparators(Workstation()).toString(value, 'g', QLocale::FloatingPointShortest);
}

QString KvnLocale::FixedText(double value, int decimals) {
    return WithoutGroupSeparators(Workstation()).toString(value, 'f', decimals);
}

std::optional<double> KvnLocale::ParseFloat(const QString& text) {
    return KvnNumberReader(Workstation()).SetGroupsAllowed(false).Read(text);
}

KvnLocaleScope::KvnLocaleScope(const QLocale& locale) : m_previous(Installed()) {
    KvnLocale::Install(locale);
}

KvnLocaleScope::~KvnLocaleScope() {
    KvnLocale::Install(m_previous);
}
