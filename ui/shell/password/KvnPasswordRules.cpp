#include "ui/shell/password/KvnPasswordRules.h"

#include "framework/program/KvnParamList.h"

namespace {

const QString kDomyslne = QStringLiteral("Domyslne");

struct CharacterCounts {
    int digits = 0;
    int letters = 0;
    int others = 0;
};

CharacterCounts Count(const QString& password) {
    CharacterCounts counts;
    for (const QChar c : password) {
        if (c.isDigit())
            ++counts.digits;
        else if (c.isLetter())
            ++counts.letters;
        else
            ++counts.others;
    }
    return counts;
}

} // namespace

TKvnPasswordRules::TKvnPasswordRules(const TKvnParamList& variables)
    : m_minLength(variables.ReadAsInteger(kDomyslne, QStringLiteral("MinDlHasla"), 0)),
      m_maxLength(variables.ReadAsInteger(kDomyslne, QStringLiteral("MaxDlHasla"), 0)),
      m_letters(variables.ReadAsBoolean(kDomyslne, QStringLiteral("LiteryWHasle"), false)),
      m_digits(variables.ReadAsBoolean(kDomyslne, QStringLiteral("CyfryWHasle"), false)),
      m_others(variables.ReadAsBoolean(kDomyslne, QStringLiteral("ZnakiWHasle"), false)) {}

QString TKvnPasswordRules::Refusal(const QString& password) const {
    const CharacterCounts counts = Count(password);
    if (m_minLength > 0 && password.size() < m_minLength)
        return QStringLiteral("Minimalna długość hasła to %1").arg(m_minLength);
    if (m_letters && counts.letters == 0)
        return QStringLiteral("W haśle muszą wystąpić litery");
    if (m_digits && counts.digits == 0)
        return QStringLiteral("W haśle muszą wystąpić cyfry");
    if (m_others && counts.others == 0)
        return QStringLiteral("W haśle muszą wystąpić znaki specjalne");
    return {};
}

QString TKvnPasswordRules::Warning(const QString& password) const {
    if (m_maxLength > 0 && password.size() > m_maxLength)
        return QStringLiteral("UWAGA\nSerwer rozpoznaje tylko %1 pierwszych znaków hasła").arg(m_maxLength);
    return {};
}
