#pragma once

#include <QString>

// A stored document number's value: its trimmed text as a whole positive number of plain digits,
// 0 for anything else ("12/B", "-3", "+4"), so that a typed number which is not plain never moves
// a series' counter.
inline qint64 KvnWartoscNumeru(const QString& tekst) {
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return 0;
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}
