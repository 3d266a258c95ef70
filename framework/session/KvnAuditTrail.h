#pragma once

#include <QDateTime>
#include <QString>

class TKvnSqlConnection;
class TKvnSqlHelpers;

// Writes the session's rows of the audit trail (table Slad), each in a transaction of its own
// unless the caller's unit of work is open.
class TKvnAuditTrail {
public:
    // start: the time before which no row of this session may stand.
    TKvnAuditTrail(TKvnSqlConnection& main, TKvnSqlHelpers& sql, const QDateTime& start);

    // now: the server's time when the caller has just read it; else it is read here.
    void ToTrace(int AUserKey, const QDateTime& AConnectionTime, const QString& ATyp, const QString& AKod,
                 int AKlucz, int AOrg, const QString& AProg, const QString& AInfo,
                 const QDateTime& now = QDateTime());

private:
    TKvnSqlConnection& m_main;
    TKvnSqlHelpers& m_sql;
    QDateTime m_lastTraceTime;
};
