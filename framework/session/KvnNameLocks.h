#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TKvnSqlHelpers;

// The rows of ZASOBY_ZAMKI through which workstations take turns: a unit of work writes the row
// of every name it is about to decide on and keeps it until it ends, so two workstations deciding
// on the same name go one after the other while work on other names goes on beside them. The
// main connection does not wait for locks, so a row another workstation holds is tried again
// after a short random pause until the time limit; in a transaction that waits for locks the
// server queues the request and wakes it when the row is let go.
class TKvnNameLocks {
public:
    // waiting: the open transaction waits for locks.
    explicit TKvnNameLocks(TKvnSqlHelpers& sql, bool waiting = false);

    // The rows a reservation of these names takes, such that two names of which one begins with
    // the other always share a row: a starred name its part up to the first '*' (a patient, a stay
    // and everything below them share one row) and one slot row of its first letter; a name
    // without a '*' every slot row of its first letter.
    static QStringList ReservationKeys(const QStringList& names);
    // The row that puts the logins of one person in line.
    static QString LoginKey(int userKey);
    // The name rows (not the slot or login rows) that may be removed when no holding begins
    // with their part: the beginning of their keys, before the part.
    static QString NameKeyPrefix();

    // Writes the rows in the open transaction, name rows before slot rows and each kind in name
    // order, so that two workstations taking several never wait for each other in a circle;
    // false when a row stayed held for limitMs.
    bool Lock(const QStringList& keys, int limitMs);

private:
    bool LockEach(const QStringList& keys, int limitMs);
    bool LockAllSlots(QChar first, int limitMs);

    bool UntilFree(int limitMs, const std::function<void()>& write) const;

    TKvnSqlHelpers& m_sql;
    bool m_waiting;
};
