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

// A name with a '*' is decided under its own row, the name up to its first '*': every name that
// can clash with it and has a '*' too begins with the same part. A name without a '*' may be the
// beginning of any other name of its first letter, so it takes every slot row of that letter,
// while a starred name takes one of them: starred names go on beside each other and a name
// without a '*' waits for all of them, as a shared and an exclusive lock would.
constexpr int kSlots = 16;

QString SlotKey(QChar first, int slot) {
    return QStringLiteral("S:%1#%2").arg(first).arg(slot);
}

int SlotOf(const QString& part) {
    uint sum = 0;
    for (const QChar c : part)
        sum = sum * 31 + c.unicode();
    return static_cast<int>(sum % kSlots);
}

} // namespace

TKvnNameLocks::TKvnNameLocks(TKvnSqlHelpers& sql) : m_sql(sql) {}

QStringList TKvnNameLocks::ReservationKeys(const QStringList& names) {
    QStringList keys;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const qsizetype star = name.indexOf(u'*');
        if (star < 0) {
            for (int slot = 0; slot < kSlots; ++slot)
                keys.push_back(SlotKey(name.front(), slot));
            continue;
        }
        const QString part = name.left(star + 1);
        keys.push_back(QStringLiteral("Z:") + part.left(100));
        keys.push_back(SlotKey(name.front(), SlotOf(part)));
    }
    return keys;
}

QString TKvnNameLocks::LoginKey(int userKey) {
    return QStringLiteral("L:%1").arg(userKey);
}

bool TKvnNameLocks::Lock(const QStringList& keys, int limitMs) {
    // Name rows before slot rows: a slot row is held only for the last short step of a
    // reservation, never while its name row is awaited, so a clash on one patient does not hold
    // up the patients that share its slot. Within each kind, name order keeps waits from forming
    // a circle.
    QStringList ordered = keys;
    const auto slotRank = [](const QString& key) { return key.startsWith(QStringLiteral("S:")) ? 1 : 0; };
    std::sort(ordered.begin(), ordered.end(), [&](const QString& a, const QString& b) {
        const int rankA = slotRank(a);
        const int rankB = slotRank(b);
        return rankA != rankB ? rankA < rankB : a < b;
    });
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
