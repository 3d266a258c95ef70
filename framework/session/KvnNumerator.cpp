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

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

TKvnNumerator::TKvnNumerator(TdmDataBase& module, int waitMs) : m_module(module), m_waitMs(waitMs) {}

qint64 TKvnNumerator::Next(const QString& series, qint64 floor, qint64 typed) {
    // Outside a transaction the lock would end with the statement and the number could be
    // given twice before it is stored.
    if (!m_module.InTransaction())
        throw EKvnError(
            QStringLiteral("Numer serii \"%1\" można nadać tylko w otwartej transakcji").arg(series));
    const qint64 counter = LockCounter(series);
    const qint64 number = typed > 0 ? typed : std::max(counter, floor) + 1;
    const qint64 raised = std::max(counter, number);
    if (raised != counter) {
        auto query = m_module.NewQuery();
        m_module.QuickExecSQL(*query,
                              {QStringLiteral("UPDATE NUMERY_SERII SET LICZNIK = :licznik"),
                               QStringLiteral("WHERE SERIA = :seria")},
                              {raised, series});
    }
    return number;
}

qint64 TKvnNumerator::LockCounter(const QString& series) {
    const qint64 deadline = NowMs() + m_waitMs;
    int pause = 2;
    for (;;) {
        qint64 counter = 0;
        if (TryLock(series, counter))
            return counter;
        if (NowMs() >= deadline)
            throw EKvnError(
                QStringLiteral("Numeracja \"%1\" jest w tej chwili wykonywana na innym stanowisku.\n\r"
                               "Proszę spróbować ponownie za chwilę.")
                    .arg(series));
        QThread::msleep(1 + QRandomGenerator::global()->bounded(pause));
        pause = std::min(pause * 2, kLongestPauseMs);
    }
}

bool TKvnNumerator::TryLock(const QString& series, qint64& counter) {
    auto query = m_module.NewQuery();
    try {
        // The UPDATE that changes nothing still takes the row for this transaction.
        m_module.QuickExecSQL(*query,
                              {QStringLiteral("UPDATE NUMERY_SERII SET LICZNIK = LICZNIK"),
                               QStringLiteral("WHERE SERIA = :seria")},
                              {series});
        if (query->RowsAffected() <= 0) {
            // Another workstation may be making the same row: the loser sees a duplicate or a
            // conflict and comes round again to lock the winner's row.
            m_module.QuickExecSQL(
                *query, {QStringLiteral("INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES (:seria, 0)")},
                {series});
            counter = 0;
            return true;
        }
        const auto value = m_module.QuickExecSQL(
            *query,
            {QStringLiteral("SELECT LICZNIK FROM NUMERY_SERII"), QStringLiteral("WHERE SERIA = :seria")},
            {series}, QStringLiteral("LICZNIK"));
        counter = value ? value->AsLargeInt() : 0;
        return true;
    } catch (const FbError& error) {
        // The failed statement alone was undone; the caller's transaction goes on.
        if (!error.IsLockConflict() && !error.IsUniqueViolation())
            throw;
        return false;
    }
}
