#include "platform/core/KvnNumberReader.h"

#include <charconv>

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

namespace {

// A plain decimal (digits, a minus before them, one decimal mark between digits) the way the
// locale would read it, without its machinery: such texts are nearly all that is read (the
// amounts kept in memo texts are read on every opening of their record). Anything else is none.
std::optional<double> PlainDecimal(QStringView text, QChar decimal, bool eitherMark) {
    char buffer[64];
    const qsizetype size = text.size();
    if (size == 0 || size >= qsizetype(sizeof buffer))
        return std::nullopt;
    qsizetype i = 0;
    int n = 0;
    if (text[0] == u'-')
        buffer[n++] = '-', ++i;
    bool mark = false;
    bool digitBefore = false;
    bool digitAfter = false;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            buffer[n++] = char(c);
            (mark ? digitAfter : digitBefore) = true;
        } else if (!mark && (c == decimal.unicode() || (eitherMark && (c == u'.' || c == u',')))) {
            buffer[n++] = '.';
            mark = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digitBefore || (mark && !digitAfter))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    if (error != std::errc() || end != buffer + n)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> KvnNumberReader::Read(QStringView text) const {
    const QString decimal = m_locale.decimalPoint();
    if (decimal.size() == 1)
        if (const std::optional<double> plain =
                PlainDecimal(text.trimmed(), decimal.front(), m_eitherDecimalMark))
            return plain;
    QLocale locale = m_locale;
    locale.setNumberOptions(m_groupsAllowed ? QLocale::OmitGroupSeparator
                                            : QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(Normalized(text), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}
