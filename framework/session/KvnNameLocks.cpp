#include "framework/session/KvnNameLocks.h"

#include "framework/session/KvnBackOff.h"
#include "framework/session/KvnSqlHelpers.h"
#include "platform/firebird/FbError.h"

#include <ibase.h>
#include <iberror.h>

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace {

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// A name with a '*' is decided under its own row, the name up to its first '*': every name that
// can clash with it and has a '*' too begins with the same part. A name without a '*' may be the
// beginning of any other name of its first letter, so it takes every slot row of that letter,
// while a starred name takes one of them: starred names go on beside each other and a name
// without a '*' waits for all of them, as a shared and an exclusive lock would. The slot row is
// held for the last step of a reservation; a few hundred workstations on names of one letter
// (every patient's name begins with the same word) met each other on sixteen slots, a dozen to a
// slot, and one in two still shared one of 256 with another. With 1024 most go alone, and the
// rare name without a '*' takes them all in one statement.
constexpr int kSlots = 1024;

const QString kNamePrefix = QStringLiteral("Z:");
const QString kSlotPrefix = QStringLiteral("S:");

// Four digits, so that the order of the keys is the order of the slots.
QString SlotKey(QChar first, int slot) {
    return QStringLiteral("S:%1#%2").arg(first).arg(slot, 4, 10, QChar(u'0'));
}

int SlotOf(const QString& part) {
    uint sum = 0;
    for (const QChar c : part)
        sum = sum * 31 + c.unicode();
    return static_cast<int>(sum % kSlots);
}

bool IsSlot(const QString& key) {
    return key.startsWith(kSlotPrefix);
}

} // namespace

TKvnNameLocks::TKvnNameLocks(TKvnSqlHelpers& sql, bool waiting) : m_sql(sql), m_waiting(waiting) {}

// Tries the write until it is not refused for another workstation's hold on the row, or the
// time limit passes.
bool TKvnNameLocks::UntilFree(int limitMs, const std::function<void()>& write) const {
    TKvnBackOff backOff(limitMs);
    for (;;) {
        try {
            write();
            return true;
        } catch (const FbError& error) {
            // Another workstation holds the row, or is making it: its turn first. The failed
            // statement alone was undone, the transaction goes on.
            // A row the clean-up of unused lock rows deleted meanwhile is made anew.
            if (!error.IsLockConflict() && !error.IsUniqueViolation() && !error.IsRowGone())
                throw;
            // A waiting transaction hears of the conflict only once the holder has finished (or
            // the server's wait ran out): the row is free to be tried again at once.
            if (m_waiting && !error.HasCode(isc_lock_timeout)) {
                if (backOff.Expired())
                    return false;
                continue;
            }
        }
        if (!backOff.Pause())
            return false;
    }
}

QStringList TKvnNameLocks::ReservationKeys(const QStringList& names) {
    QStringList keys;
    // A letter's slots once, however many names without a '*' begin with it (a run's documents).
    QSet<QChar> allSlots;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const qsizetype star = name.indexOf(u'*');
        if (star < 0) {
            if (allSlots.contains(name.front()))
                continue;
            allSlots.insert(name.front());
            for (int slot = 0; slot < kSlots; ++slot)
                keys.push_back(SlotKey(name.front(), slot));
            continue;
        }
        const QString part = name.left(star + 1);
        keys.push_back(kNamePrefix + part.left(100));
        keys.push_back(SlotKey(name.front(), SlotOf(part)));
    }
    return keys;
}

QString TKvnNameLocks::LoginKey(int userKey) {
    return QStringLiteral("L:%1").arg(userKey);
}

QString TKvnNameLocks::NameKeyPrefix() {
    return kNamePrefix;
}

bool TKvnNameLocks::Lock(const QStringList& keys, int limitMs) {
    // Name rows before slot rows: a slot row is held only for the last short step of a
    // reservation, never while its name row is awaited, so a clash on one patient does not hold
    // up the patients that share its slot. Within each kind, name order keeps waits from forming
    // a circle.
    QStringList ordered = keys;
    std::sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) {
        const bool slotA = IsSlot(a);
        const bool slotB = IsSlot(b);
        return slotA != slotB ? !slotA : a < b;
    });
    ordered.removeDuplicates();
    const qint64 deadline = NowMs() + limitMs;
    const auto left = [deadline] { return static_cast<int>(std::max<qint64>(0, deadline - NowMs())); };
    // The rows between two letters' full sets of slots go in one statement: a reservation of one
    // patient writes its name row and its slot row in one round trip, in the same order.
    QStringList run;
    const auto lockRun = [&] {
        const bool locked = run.isEmpty() || LockEach(run, left());
        run.clear();
        return locked;
    };
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QString& key = ordered.at(i);
        // Every slot of a letter, in order, is one statement rather than a few hundred.
        if (IsSlot(key) && i + kSlots <= ordered.size()) {
            const QChar first = key.at(kSlotPrefix.size());
            if (key == SlotKey(first, 0) && ordered.at(i + kSlots - 1) == SlotKey(first, kSlots - 1)) {
                if (!lockRun() || !LockAllSlots(first, left()))
                    return false;
                i += kSlots - 1;
                continue;
            }
        }
        run.push_back(key);
    }
    return lockRun();
}

// One statement: a row held elsewhere undoes the rows written before it in the statement, and
// the whole is tried again, so no row is kept while a later one is refused.
bool TKvnNameLocks::LockEach(const QStringList& keys, int limitMs) {
    QStringList header;
    QStringList body;
    QVariantList params;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        header.push_back(QStringLiteral("K%1 VARCHAR(120) = :k%1").arg(i));
        body.push_back(
            QStringLiteral("  UPDATE OR INSERT INTO ZASOBY_ZAMKI (NAZWA) VALUES (:K%1) MATCHING (NAZWA);")
                .arg(i));
        params.push_back(keys.at(i));
    }
    QStringList text{QStringLiteral("EXECUTE BLOCK (") + header.join(QStringLiteral(", ")) + u')',
                     QStringLiteral("AS"), QStringLiteral("BEGIN")};
    text += body;
    text.push_back(QStringLiteral("END"));
    return UntilFree(limitMs, [&] { m_sql.ExecPrepared(text, params); });
}

// One statement: a slot held elsewhere undoes the ones taken before it, and the whole is tried
// again, so no slot is held while another is awaited.
bool TKvnNameLocks::LockAllSlots(QChar first, int limitMs) {
    const QString prefix = SlotKey(first, 0).chopped(4);
    return UntilFree(limitMs, [&] {
        m_sql.ExecPrepared(
            {QStringLiteral("EXECUTE BLOCK (PREFIKS VARCHAR(120) = :prefiks, ILE INTEGER = :ile)"),
             QStringLiteral("AS"), QStringLiteral("DECLARE I INTEGER = 0;"), QStringLiteral("BEGIN"),
             QStringLiteral("  WHILE (I < ILE) DO BEGIN"),
             QStringLiteral("    UPDATE OR INSERT INTO ZASOBY_ZAMKI (NAZWA)"),
             QStringLiteral(
                 "    VALUES (:PREFIKS || LPAD(CAST(:I AS VARCHAR(4)), 4, '0')) MATCHING (NAZWA);"),
             QStringLiteral("    I = I + 1;"), QStringLiteral("  END"), QStringLiteral("END")},
            {prefix, kSlots});
    });
}
