#include "framework/session/KvnLiveSessions.h"

#include "framework/session/KvnBackOff.h"
#include "framework/session/KvnNameLocks.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnTransactionScope.h"
#include "framework/text/KvnFunc.h"
#include "platform/firebird/FbError.h"

#include <exception>

namespace {

// How long a write of this session's own rows waits out another workstation's clean-up.
constexpr int kRowWaitMs = 5000;

// Ends the block of one row: a row another transaction holds is left as it is.
const QString kPassOverHeldRow = QStringLiteral("    WHEN GDSCODE lock_conflict, GDSCODE update_conflict, "
                                                "GDSCODE deadlock, GDSCODE lock_timeout DO BEGIN END");

} // namespace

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
    // Another workstation's clean-up may be removing this row as dead at this moment: once it
    // is done the row comes back below, so the meeting is waited out, not reported.
    TKvnBackOff::RetryWhileHeld(kRowWaitMs, [&] {
        const QString where = QStringLiteral("WHERE IdPolaczenia = :id AND OsobyKlucz = :klucz");
        TKvnSqlQuery& query =
            describe
                ? m_sql.ExecPrepared(
                      {QStringLiteral("UPDATE Pracujacy SET"),
                       QStringLiteral("  DZIALANIE = :dzialanie, ZASOBY = :zasoby, CZAS = :czas,"),
                       QStringLiteral("  ZAKLADUKLUCZ = :zakladuklucz, ODSWIEZANO = :odswiezano"), where},
                      {AAction, resources, now, unit, now, AConnectionID, AUserKey})
                : m_sql.ExecPrepared({QStringLiteral("UPDATE Pracujacy SET ODSWIEZANO = :odswiezano"), where},
                                     {now, AConnectionID, AUserKey});
        if (query.RowsAffected() > 0)
            return;
        // A session removed as dead comes back with its next heartbeat.
        m_sql.ExecPrepared(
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
    });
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

// Row by row, passing over a row another workstation is writing this moment: a session whose
// row is being refreshed is alive, and a holding being written belongs to a live session, so
// what is passed over is nothing the clean-up should remove, and one such row no longer fails
// the whole clean-up.
void TKvnLiveSessions::CleanUp(const QDateTime& limit) {
    m_sql.ExecPrepared(
        {QStringLiteral("EXECUTE BLOCK (GRANICA TIMESTAMP = :odswiezano)"), QStringLiteral("AS"),
         QStringLiteral("BEGIN"),
         QStringLiteral("  FOR SELECT 1 AS X FROM Pracujacy P WHERE P.Odswiezano < :GRANICA"),
         QStringLiteral("  AS CURSOR MARTWE DO BEGIN"),
         QStringLiteral("    DELETE FROM Pracujacy WHERE CURRENT OF MARTWE;"), kPassOverHeldRow,
         QStringLiteral("  END"), QStringLiteral("  FOR SELECT 1 AS X FROM Zasoby Z"),
         QStringLiteral("    WHERE NOT EXISTS (SELECT 1 FROM Pracujacy P"),
         QStringLiteral("      WHERE P.OsobyKlucz = Z.Osoba AND P.IdPolaczenia = Z.IdPolaczenia)"),
         QStringLiteral("  AS CURSOR OSIEROCONE DO BEGIN"),
         QStringLiteral("    DELETE FROM Zasoby WHERE CURRENT OF OSIEROCONE;"), kPassOverHeldRow,
         QStringLiteral("  END"), QStringLiteral("END")},
        {limit});
}

bool TKvnLiveSessions::RemoveIdleLocks() {
    // A lock row is held only by the unit of work that wrote it, and only until that ends; one
    // held this moment cannot be deleted and is passed over, and a name row whose part some
    // session holds is kept for the release and the next reservation of the same record. A
    // reservation that meets a deletion in progress waits for it and makes the row anew.
    try {
        TKvnTransactionScope transaction(*m_state.main);
        m_sql.ExecPrepared(
            {QStringLiteral("EXECUTE BLOCK (PREFIKS VARCHAR(10) = :prefiks, OD INTEGER = :od)"),
             QStringLiteral("AS"), QStringLiteral("DECLARE NAZWA VARCHAR(120);"), QStringLiteral("BEGIN"),
             // Through the key's index, past the slot rows that are most of the table.
             QStringLiteral("  FOR SELECT L.NAZWA FROM ZASOBY_ZAMKI L WHERE L.NAZWA STARTING WITH :PREFIKS"),
             QStringLiteral("  INTO :NAZWA AS CURSOR ZAMKI DO BEGIN"),
             QStringLiteral("    IF (NOT EXISTS (SELECT 1 FROM Zasoby Z"),
             QStringLiteral("        WHERE Z.Zasob STARTING WITH SUBSTRING(:NAZWA FROM :OD))) THEN"),
             QStringLiteral("      DELETE FROM ZASOBY_ZAMKI WHERE CURRENT OF ZAMKI;"), kPassOverHeldRow,
             QStringLiteral("  END"), QStringLiteral("END")},
            {TKvnNameLocks::NameKeyPrefix(), static_cast<int>(TKvnNameLocks::NameKeyPrefix().size()) + 1});
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TKvnLiveSessions::CleanUpUnlessDoneLately(int everySeconds) {
    bool claimed = false;
    try {
        TKvnTransactionScope transaction(*m_state.main);
        // The stamp of the last clean-up, taken without waiting: a workstation that finds it
        // held leaves the clean-up to the one holding it, so they never wait for each other.
        claimed = m_sql
                      .ExecPrepared(
                          {QStringLiteral("UPDATE baza SET odswiezono = (SELECT czas FROM Czas_serwera)"),
                           QStringLiteral("WHERE odswiezono IS NULL OR odswiezono < "),
                           QStringLiteral("  DATEADD(:sekundy SECOND TO (SELECT czas FROM Czas_serwera))")},
                          {-everySeconds})
                      .RowsAffected() > 0;
        if (claimed)
            CleanUp(m_sql.ServerTime().addSecs(-m_state.maxWaitingTime));
        transaction.Commit();
    } catch (const FbError& error) {
        return error.IsLockConflict();
    } catch (const std::exception&) {
        return false;
    }
    return !claimed || RemoveIdleLocks();
}

void TKvnLiveSessions::CleanUpAtLogin(const QDateTime& now) {
    try {
        CleanUp(now.addSecs(-m_state.maxWaitingTime));
        StampCleanUp();
    } catch (const std::exception&) {
        return;
    }
    RemoveIdleLocks();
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
            RemoveIdleLocks();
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
