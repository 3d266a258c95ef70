#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class TdmDataBase;

// The counter row of a series: a row of NUMERY_SERII named by the series, or a row of a counter
// table of its own (a book's counter per year, unit and kind). Table and column names come from
// the code; the key values are bound.
struct TKvnCounterRow {
    QString table;
    QStringList keyColumns;
    QVariantList keys;
    QString counterColumn;
};

// How the largest number already stored in the series (the floor) moves the counter.
enum class TKvnFloorRule {
    Raise,  // the counter is raised to the floor, never lowered
    Follow, // an existing counter is set to a floor above 0, lower or higher, so that numbers
            // given out and never stored at the end of the series are given again
    Seed,   // the floor is read only when the counter row is missing: a series that holds numbers
            // stored before its counter existed goes on after them instead of from 1
};

// Gives out the numbers of a series (patient numbers, a clinic's registration numbers, ...)
// inside the caller's open transaction. The series' counter row is locked by an UPDATE, so two
// workstations numbering the same series are put in line and never get the same number; the
// lock is held until the caller's transaction ends, and the number is stored in that same
// transaction. A unique index on the numbered column backs this up. The counters of NUMERY_SERII
// are stepped and set through the procedures KROK_SERII and USTAW_LICZNIK_SERII, the books'
// counters (NUMERYKSIAG) through KROK_KSIEGI and USTAW_LICZNIK_KSIEGI: the only writers a plain
// user has of those tables.
class TKvnNumerator {
public:
    // How long another workstation's unfinished numbering of the same series is waited for.
    static constexpr int kDefaultWaitMs = 3000;
    // The numbered columns are INTEGER: no number, typed number, floor or counter goes above it.
    static constexpr qint64 kHighestNumber = 2147483647;

    explicit TKvnNumerator(TdmDataBase& module, int waitMs = kDefaultWaitMs);

    // typed above 0: that number (a person typed it), the counter raised to it when below.
    // Otherwise max(counter, floor) + 1, floor being the largest number already stored in the
    // series (rows written before the counter existed, or by other means).
    // EKvnError without an open transaction, when the series stays held past the wait, or when
    // the typed number, the floor or the number given lies above kHighestNumber.
    qint64 Next(const QString& series, qint64 floor, qint64 typed = 0);
    // The same with the floor read once the series is locked, so that it counts the numbers
    // other workstations stored up to then.
    qint64 Next(const QString& series, const std::function<qint64()>& floor, qint64 typed = 0);
    // A counter row of its own table. A row made here starts from the floor (0 without one), with
    // Follow and Seed alike. With Follow and Seed the counter is only written when the number
    // given is above the followed counter: a typed number below it leaves the stored counter as
    // it was.
    qint64 Next(const TKvnCounterRow& row, const std::function<qint64()>& floor, qint64 typed,
                TKvnFloorRule rule);

    static TKvnCounterRow SeriesRow(const QString& series);

private:
    // Steps the series' counter row by one, which locks it, creating the row when missing; the
    // counter before the step, and whether the row existed.
    qint64 StepCounter(const TKvnCounterRow& row, bool& existed);
    std::optional<qint64> TryStep(const TKvnCounterRow& row, bool& existed);
    // A row of a counter table the user role may not write, stepped by its procedure.
    qint64 TryStepProtected(const TKvnCounterRow& row, const QString& procedure, bool& existed);
    QString Where(const TKvnCounterRow& row) const;

    TdmDataBase& m_module;
    int m_waitMs;
};
