#pragma once

#include <QString>

class TKvnParamList;

// The rules a new password keeps, from section Domyslne of the system variables: MinDlHasla,
// LiteryWHasle, CyfryWHasle and ZnakiWHasle refuse, in that order; MaxDlHasla only warns, since
// the database server just ignores the characters beyond it.
class TKvnPasswordRules {
public:
    explicit TKvnPasswordRules(const TKvnParamList& variables);

    // The refusal of the first rule the password breaks, empty when it keeps them all.
    QString Refusal(const QString& password) const;
    // The warning an accepted password still gets, empty when none.
    QString Warning(const QString& password) const;

private:
    int m_minLength;
    int m_maxLength;
    bool m_letters;
    bool m_digits;
    bool m_others;
};
