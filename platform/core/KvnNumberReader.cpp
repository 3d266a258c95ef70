#include "platform/core/KvnNumberReader.h"

KvnNumberReader::KvnNumberReader(const QLocale& locale) : m_locale(locale) {}

KvnNumberReader& KvnNumberReader::SetEitherDecimalMark(bool on) {
    m_eitherDecimalMark = on;
    return *this;
}

KvnNumberReader& KvnNumberReader::SetGroupsAllowed(bool on) {
    m_groupsAllowed = on;
    return *this;
}

QString KvnNumberReader::Normalized(QStringView text) const {
    QString plain = text.trimmed().toString();
    const QString group = m_locale.groupSeparator();
    if (m_groupsAllowed && group.size() == 1 && group.front().isSpace())
        plain.removeIf([](QChar c) { return c.isSpace(); });
    if (m_eitherDecimalMark) {
        const QString decimal = m_locale.decimalPoint();
        plain.replace(decimal == QStringLiteral(".") ? u',' : u'.', decimal);
    }
    return plain;
}

std::optional<double> KvnNumberReader::Read(QStringView text) const {
    QLocale locale = m_locale;
    locale.setNumberOptions(m_groupsAllowed ? QLocale::OmitGroupSeparator
                                            : QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(Normalized(text), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}
