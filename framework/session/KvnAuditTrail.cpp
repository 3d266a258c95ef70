#include "framework/session/KvnAuditTrail.h"

#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnTransactionScope.h"

namespace {

// 0.00002 of a day: the least distance between two audit rows of one session.
constexpr qint64 kTraceStepMs = 1728;

} // namespace

TKvnAuditTrail::TKvnAuditTrail(TKvnSqlConnection& main, TKvnSqlHelpers& sql, const QDateTime& start)
    : m_main(main), m_sql(sql), m_lastTraceTime(start) {}

void TKvnAuditTrail::ToTrace(int AUserKey, const QDateTime& AConnectionTime, const QString& ATyp,
                             const QString& AKod, int AKlucz, int AOrg, const QString& AProg,
                             const QString& AInfo, const QDateTime& serverNow) {
    const QDateTime now = serverNow.isValid() ? serverNow : m_sql.ServerTime();
    // The rows of one session keep distinct, increasing times even within one second.
    const QDateTime next = m_lastTraceTime.addMSecs(kTraceStepMs);
    const QDateTime time = m_lastTraceTime.isValid() && now < next ? next : now;
    m_lastTraceTime = time;
    TKvnTransactionScope transaction(m_main);
    m_sql.Exec(
        {QStringLiteral("INSERT INTO Slad ("),
         QStringLiteral("  OSOBYKLUCZ, OTWARCIEBAZY, CZAS, KLUCZ, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ, INFO)"),
         QStringLiteral("VALUES ("),
         QStringLiteral(
             "  :OSOBYKLUCZ, :OTWARCIEBAZY, :CZAS, :KLUCZ, :TYP, :KOD, :PROGRAMUID, :ZAKLADUKLUCZ, :INFO)")},
        {AUserKey, AConnectionTime, time, AKlucz, ATyp, AKod, AProg, AOrg, AInfo});
    transaction.Commit();
}
