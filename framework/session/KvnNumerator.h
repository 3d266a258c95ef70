#pragma once

#include <QString>

class TdmDataBase;

// Gives out the numbers of a series (patient numbers, a clinic's registration numbers, ...)
// inside the caller's open transaction. The series' counter row in NUMERY_SERII is locked by an
// UPDATE, so two workstations numbering the same series are put in line and never get the same
// number; the lock is held until the caller's transaction ends, and the number is stored in that
// same transaction. A unique index on the numbered column backs this up.
class TKvnNumerator {
public:
    // How long another workstation's unfinished numbering of the same series is waited for.
    static constexpr int kDefaultWaitMs = 3000;

    explicit TKvnNumerator(TdmDataBase& module, int waitMs = kDefaultWaitMs);

    // typed above 0: that number (a person typed it), the counter raised to it when below.
    // Otherwise max(counter, floor) + 1, floor being the largest number already stored in the
    // series (rows written before the counter existed, or by other means).
    // EKvnError without an open transaction, or when the series stays held past the wait.
    qint64 Next(const QString& series, qint64 floor, qint64 typed = 0);

private:
    // Locks the series' counter row, creating it when missing; its value.
    qint64 LockCounter(const QString& series);
    bool TryLock(const QString& series, qint64& counter);

    TdmDataBase& m_module;
    int m_waitMs;
};
