#include "framework/session/KvnNumerator.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace {

constexpr int kLongestPauseMs = 50;

// The counter tables the user role may not write, with the procedures that step and set their
// rows: the step takes the row's keys and answers the counter before it and whether the row was
// there, the set takes the keys and the counter.
struct ProtectedCounter {
    QLatin1String table;
    QLatin1String step;
    QLatin1String set;
};

constexpr ProtectedCounter kProtectedCounters[] = {
    {QLatin1String("NUMERY_SERII"), QLatin1String("KROK_SERII"), QLatin1String("USTAW_LICZNIK_SERII")},
    {QLatin1String("NUMERYKSIAG"), QLatin1String("KROK_KSIEGI"), QLatin1String("USTAW_LICZNIK_KSIEGI")},
};

const ProtectedCounter* ProtectedCounterOf(const TKvnCounterRow& row) {
    for (const ProtectedCounter& c : kProtectedCounters)
        if (row.table.compare(c.table, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// ":k0, :k1, ..." for the row's keys, then the extra marks.
QString Marks(const TKvnCounterRow& row, const QStringList& extra = {}) {
    QStringList marks;
    for (qsizetype i = 0; i < row.keys.size(); ++i)
        marks << QStringLiteral(":k%1").arg(i);
    return (marks + extra).join(QStringLiteral(", "));
}

QString SeriesName(const TKvnCounterRow& row) {
    QStringList names;
    for (const QVariant& key : row.keys)
        names << key.toString();
    return names.join(u'.');
}

// A number beyond the range of the numbered columns could not be stored, and a counter left
// there would stop the series for every workstation.
void CheckRange(const TKvnCounterRow& row, qint64 value) {
    if (value > TKvnNumerator::kHighestNumber)
        throw EKvnError(QStringLiteral("Numer %1 serii \"%2\" wykracza poza zakres numerów (najwyżej %3)")
                            .arg(value)
                            .arg(SeriesName(row))
                            .arg(TKvnNumerator::kHighestNumber));
}

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

TKvnNumerator::TKvnNumerator(TdmDataBase& module, int waitMs) : m_module(module), m_waitMs(waitMs) {}

TKvnCounterRow TKvnNumerator::SeriesRow(const QString& series) {
    return {QStringLiteral("NUMERY_SERII"), {QStringLiteral("SERIA")}, {series}, QStringLiteral("LICZNIK")};
}

qint64 TKvnNumerator::Next(const QString& series, qint64 floor, qint64 typed) {
    return Next(
        SeriesRow(series), [floor] { return floor; }, typed, TKvnFloorRule::Raise);
}

qint64 TKvnNumerator::Next(const QString& series, const std::function<qint64()>& floor, qint64 typed) {
    return Next(SeriesRow(series), floor, typed, TKvnFloorRule::Raise);
}

qint64 TKvnNumerator::Next(const TKvnCounterRow& row, const std::function<qint64()>& floor, qint64 typed,
                           TKvnFloorRule rule) {
    // Outside a transaction the lock would end with the statement and the number could be
    // given twice before it is stored.
    const QString name = row.keys.isEmpty() ? row.table : row.keys.first().toString();
    if (!m_module.InTransaction())
        throw EKvnError(
            QStringLiteral("Numer serii \"%1\" można nadać tylko w otwartej transakcji").arg(name));
    if (typed > 0)
        CheckRange(row, typed);
    bool existed = false;
    const qint64 counter = StepCounter(row, existed);
    qint64 base = counter;
    if (rule == TKvnFloorRule::Raise) {
        const qint64 stored = floor ? floor() : 0;
        CheckRange(row, stored);
        base = std::max(counter, stored);
    } else if (floor && (!existed || rule == TKvnFloorRule::Follow)) {
        const qint64 stored = floor();
        CheckRange(row, stored);
        if (stored > 0)
            base = stored;
    }
    const qint64 number = typed > 0 ? typed : base + 1;
    CheckRange(row, number);
    const qint64 written = rule == TKvnFloorRule::Raise ? std::max(counter, number) : number;
    const bool write = rule == TKvnFloorRule::Raise ? written != counter : base < number && number != counter;
    // The step already left the next number in the row; only a floor, a typed number or a
    // counter that must stay as it was needs a second statement.
    // A counter row made by this step holds the seed when the number given is below it.
    const qint64 kept = write ? written : (existed ? counter : base);
    if (kept != counter + 1) {
        const auto query = m_module.NewQuery();
        if (const ProtectedCounter* p = ProtectedCounterOf(row)) {
            // These counters are the numbering's own: a user sets them only through it.
            query->SQL = {QStringLiteral("EXECUTE PROCEDURE %1(%2)")
                              .arg(p->set, Marks(row, {QStringLiteral(":licznik")}))};
            query->Params = row.keys + QVariantList{kept};
        } else {
            query->SQL = {QStringLiteral("UPDATE %1 SET %2 = :licznik ").arg(row.table, row.counterColumn) +
                          Where(row)};
            query->Params = QVariantList{kept} + row.keys;
        }
        query->ExecSQL();
    }
    return number;
}

QString TKvnNumerator::Where(const TKvnCounterRow& row) const {
    QStringList parts;
    for (qsizetype i = 0; i < row.keyColumns.size(); ++i)
        parts << QStringLiteral("%1 = :k%2").arg(row.keyColumns.at(i)).arg(i);
    return QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));
}

qint64 TKvnNumerator::StepCounter(const TKvnCounterRow& row, bool& existed) {
    const qint64 deadline = NowMs() + m_waitMs;
    int pause = 2;
    for (;;) {
        if (const auto counter = TryStep(row, existed))
            return *counter;
        if (NowMs() >= deadline)
            throw EKvnError(
                QStringLiteral("Numeracja \"%1\" jest w tej chwili wykonywana na innym stanowisku.\n\r"
                               "Proszę spróbować ponownie za chwilę.")
                    .arg(SeriesName(row)));
        QThread::msleep(1 + QRandomGenerator::global()->bounded(pause));
        pause = std::min(pause * 2, kLongestPauseMs);
    }
}

std::optional<qint64> TKvnNumerator::TryStep(const TKvnCounterRow& row, bool& existed) {
    try {
        if (const ProtectedCounter* p = ProtectedCounterOf(row))
            return TryStepProtected(row, p->step, existed);
        // One round trip takes the row for this transaction and gives its counter; the
        // connection keeps the statement prepared for the next number.
        const auto step = m_module.NewQuery();
        step->SQL = {
            QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 ").arg(row.table, row.counterColumn) +
            Where(row) + QStringLiteral(" RETURNING %1").arg(row.counterColumn)};
        step->Params = row.keys;
        step->ExecSQL();
        // A step that found no row still answers, with an empty counter; a stepped one never is.
        if (!step->IsEmpty() && !step->Fields(0).IsNull()) {
            existed = true;
            return step->Fields(0).AsLargeInt() - 1;
        }
        // Another workstation may be making the same row: the loser sees a duplicate or a
        // conflict and comes round again to step the winner's row.
        const auto insert = m_module.NewQuery();
        insert->SQL = {
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, 1)")
                .arg(row.table, row.keyColumns.join(QStringLiteral(", ")), row.counterColumn, Marks(row))};
        insert->Params = row.keys;
        insert->ExecSQL();
        existed = false;
        return 0;
    } catch (const FbError& error) {
        // The failed statement alone was undone; the caller's transaction goes on.
        if (!error.IsLockConflict() && !error.IsUniqueViolation())
            throw;
        return std::nullopt;
    }
}

qint64 TKvnNumerator::TryStepProtected(const TKvnCounterRow& row, const QString& procedure, bool& existed) {
    // The procedure steps the row (making it when missing) in one round trip, and refuses a counter
    // already at the top of the range.
    const auto step = m_module.NewQuery();
    step->SQL = {QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(procedure, Marks(row))};
    step->Params = row.keys;
    try {
        step->ExecSQL();
    } catch (const FbError& error) {
        if (error.Message().contains(QLatin1String("E_NUMER_SERII_ZAKRES")))
            CheckRange(row, kHighestNumber + 1);
        throw;
    }
    if (step->IsEmpty() || step->Fields(0).IsNull())
        throw EKvnError(QStringLiteral("Nie udało się nadać numeru serii \"%1\"").arg(SeriesName(row)));
    existed = step->Fields(1).AsInteger() == 1;
    return step->Fields(0).AsLargeInt();
}
