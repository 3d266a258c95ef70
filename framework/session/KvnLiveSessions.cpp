#include "framework/session/KvnLiveSessions.h"

#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnTransactionScope.h"
#include "framework/text/KvnFunc.h"
#include "platform/firebird/FbError.h"

#include <exception>

TKvnLiveSessions::TKvnLiveSessions(TKvnSessionState& state, TKvnSqlHelpers& sql)
    : m_state(state), m_sql(sql) {}

void TKvnLiveSessions::WorkDescription(int AConnectionID, int AUserKey, const QString& AAction,
                                       const QString& AResources, int AOrg) {
    if (m_state.programName == QLatin1String("SYSTEM"))
        return;
    const QDateTime now = m_sql.ServerTime();
    const bool describe = !AAction.isEmpty() || !AResources.isEmpty();
    const QString resources = AResources.left(200);
    const QVariant unit = AOrg > 0 ? QVariant(AOrg) : QVariant();
    TKvnTransactionScope transaction(*m_state.main);
    auto query = m_sql.NewQuery(false);
    const QString where = QStringLiteral("WHERE IdPolaczenia = :id AND OsobyKlucz = :klucz");
    if (describe)
        m_sql.QuickExecSQL(*query,
                           {QStringLiteral("UPDATE Pracujacy SET"),
                            QStringLiteral("  DZIALANIE = :dzialanie, ZASOBY = :zasoby, CZAS = :czas,"),
                            QStringLiteral("  ZAKLADUKLUCZ = :zakladuklucz, ODSWIEZANO = :odswiezano"),
                            where},
                           {AAction, resources, now, unit, now, AConnectionID, AUserKey});
    else
        m_sql.QuickExecSQL(*query, {QStringLiteral("UPDATE Pracujacy SET ODSWIEZANO = :odswiezano"), where},
                           {now, AConnectionID, AUserKey});
    if (query->RowsAffected() == 0) {
        // A session removed as dead comes back with its next heartbeat.
        m_sql.QuickExecSQL(
            *query,
            {QStringLiteral("INSERT INTO Pracujacy("),
             QStringLiteral("  OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, KOMPUTER, PROGRAMUID,"),
             QStringLiteral("  DZIALANIE, ZASOBY, ZAKLADUKLUCZ, CZAS, ODSWIEZANO)"),
             QStringLiteral("VALUES("),
             QStringLiteral(
                 "  :OSOBYKLUCZ, :OTWARCIEBAZY, :IDPOLACZENIA, :OSOBYNAZWA, :KOMPUTER, :PROGRAMUID,"),
             QStringLiteral("  :DZIALANIE, :ZASOBY, :ZAKLADUKLUCZ, :CZAS, :ODSWIEZANO)")},
            {AUserKey, m_state.connectionTime, m_state.connectionId, m_state.sessionLogin.left(40),
             m_state.computerName.left(20), m_state.programName.left(20),
             describe ? QVariant(AAction) : QVariant(), describe ? QVariant(resources) : QVariant(),
             describe ? unit : QVariant(), now, now});
    }
    transaction.Commit();
}

void TKvnLiveSessions::StampCleanUp() {
    try {
        m_sql.Exec({QStringLiteral("UPDATE baza"),
                    QStringLiteral("SET odswiezono = (SELECT czas FROM Czas_serwera)")});
    } catch (const FbError& error) {
        // Another workstation is stamping its own clean-up this moment: that stamp will do.
        if (!error.IsLockConflict())
            throw;
    }
}

void TKvnLiveSessions::CleanUp(const QDateTime& limit) {
    m_sql.Exec({QStringLiteral("DELETE FROM Pracujacy P"), QStringLiteral("WHERE"),
                QStringLiteral("  P.Odswiezano < :odswiezano")},
               {DateTimeToSQL(limit)});
    m_sql.Exec({QStringLiteral("DELETE FROM Zasoby Z"), QStringLiteral("WHERE"),
                QStringLiteral("  (SELECT COUNT(*) FROM Pracujacy P"),
                QStringLiteral("   WHERE P.OsobyKlucz = Z.Osoba AND P.IdPolaczenia = Z.IdPolaczenia) = 0")});
}

bool TKvnLiveSessions::UsuwanieNieczynnych(bool ATransaction) {
    bool started = false;
    try {
        const QDateTime limit = m_sql.ServerTime().addSecs(-m_state.maxWaitingTime);
        if (ATransaction) {
            m_state.main->StartTransaction();
            started = true;
        }
        CleanUp(limit);
        // Only a clean-up of its own stamps the one row of Baza: inside a reservation that row
        // would put every workstation's reservations in one line.
        if (started) {
            StampCleanUp();
            m_state.main->Commit();
        }
        return true;
    } catch (const std::exception&) {
        if (started) {
            try {
                m_state.main->Rollback();
            } catch (const std::exception&) {
                // Nothing more can be undone.
            }
        }
        return false;
    }
}
