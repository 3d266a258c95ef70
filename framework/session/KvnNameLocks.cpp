#include "framework/session/KvnNameLocks.h"

#include "framework/session/KvnSqlHelpers.h"
#include "platform/firebird/FbError.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace {

// Long enough for another workstation to finish its own short step, short enough that a
// held row reads as taken at once to the person.
constexpr int kLongestPauseMs = 40;

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QString KeyOf(const QString& name) {
    const qsizetype star = name.indexOf(u'*');
    if (star >= 0)
        return name.left(star + 1);
    const qsizetype dot = name.indexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

TKvnNameLocks::TKvnNameLocks(TKvnSqlHelpers& sql) : m_sql(sql) {}

QStringList TKvnNameLocks::ReservationKeys(const QStringList& names) {
    QStringList keys;
    for (const QString& name : names)
        keys.push_back(QStringLiteral("Z:") + KeyOf(name).left(100));
    return keys;
}

QString TKvnNameLocks::LoginKey(int userKey) {
    return QStringLiteral("L:%1").arg(userKey);
}

bool TKvnNameLocks::Lock(const QStringList& keys, int limitMs) {
    QStringList ordered = keys;
    std::sort(ordered.begin(), ordered.end());
    ordered.removeDuplicates();
    const qint64 deadline = NowMs() + limitMs;
    for (const QString& key : ordered) {
        if (!LockOne(key, deadline))
            return false;
    }
    return true;
}

bool TKvnNameLocks::LockOne(const QString& key, qint64 deadline) {
    int pause = 2;
    for (;;) {
        try {
            m_sql.Exec({QStringLiteral("UPDATE OR INSERT INTO ZASOBY_ZAMKI (NAZWA) VALUES (:nazwa)"),
                        QStringLiteral("MATCHING (NAZWA)")},
                       {key});
            return true;
        } catch (const FbError& error) {
            // Another workstation holds the row, or is making it: its turn first. The failed
            // statement alone was undone, the transaction goes on.
            if (!error.IsLockConflict() && !error.IsUniqueViolation())
                throw;
        }
        if (NowMs() >= deadline)
            return false;
        QThread::msleep(1 + QRandomGenerator::global()->bounded(pause));
        pause = std::min(pause * 2, kLongestPauseMs);
    }
}
