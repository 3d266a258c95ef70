#pragma once

#include <QString>
#include <QtGlobal>

class TKvnParamList;
class TdmDataBase;

// The ageing rules of the login password, with N1 = Domyslne.PowiadomZmHasla and
// N2 = Domyslne.WymuszZmHasla (days, 0 when unset): from N1 days on the user is reminded, and when
// N1 < N2, from N2 days on the change is forced. With N1 <= 0 nothing is asked.
class TKvnPasswordAgeing {
public:
    enum class Step { Nothing, Remind, ForceChange };
    struct Verdict {
        Step step = Step::Nothing;
        // Remind: the reminder; ForceChange: what ends the session when the change is not made.
        QString message;
    };

    TKvnPasswordAgeing(int notifyDays, int forceDays) : m_notifyDays(notifyDays), m_forceDays(forceDays) {}
    explicit TKvnPasswordAgeing(const TKvnParamList& variables);

    // What a password of that many days asks for.
    Verdict Judge(qint64 days) const;
    // At the login of the person with that key: the age comes from the person's row; a row that
    // has noted no change yet notes now and asks nothing. SYSDBA is never asked.
    Verdict AfterLogin(TdmDataBase& dataBase, int userKey, bool sysdba) const;

private:
    int m_notifyDays;
    int m_forceDays;
};
