#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TKvnSqlHelpers;

// The rows of ZASOBY_ZAMKI through which workstations take turns: a unit of work writes the row
// of every name it is about to decide on and keeps it until it ends, so two workstations deciding
// on the same name go one after the other while work on other names goes on beside them. The
// main connection does not wait for locks, so a row another workstation holds is tried again
// after a short random pause until the time limit.
class TKvnNameLocks {
public:
    explicit TKvnNameLocks(TKvnSqlHelpers& sql);

    // The rows a reservation of these names takes, such that two names of which one begins with
    // the other always share a row: a starred name its part up to the first '*' (a patient, a stay
    // and everything below them share one row) and one slot row of its first letter; a name
    // without a '*' every slot row of its first letter.
    static QStringList ReservationKeys(const QStringList& names);
    // The row that puts the logins of one person in line.
    static QString LoginKey(int userKey);

    // Writes the rows in the open transaction, name rows before slot rows and each kind in name
    // order, so that two workstations taking several never wait for each other in a circle;
    // false when a row stayed held for limitMs.
    bool Lock(const QStringList& keys, int limitMs);

private:
    bool LockOne(const QString& key, qint64 deadline);

    TKvnSqlHelpers& m_sql;
};
