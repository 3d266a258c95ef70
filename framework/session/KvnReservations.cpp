#include "framework/session/KvnReservations.h"

#include "framework/session/KvnHeldResources.h"
#include "framework/session/KvnLiveSessions.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnTransactionScope.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

#include <exception>

namespace {

QString ToStorage(const QString& text) {
    return TranslatePolish(text, true);
}

} // namespace

TKvnReservations::TKvnReservations(TKvnSessionState& state, TKvnSqlHelpers& sql, TKvnLiveSessions& sessions)
    : m_state(state), m_sql(sql), m_sessions(sessions) {}

bool TKvnReservations::ResourceAssign(int AUser, int AConnectionId, const QString& AResource,
                                      bool AReleaseOld, bool AToWorkDesc, const QString& AAction, int AOrg,
                                      const QString& AToRelease) {
    const bool callersTransaction = m_state.main->InTransaction();
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            if (!callersTransaction)
                m_state.main->StartTransaction();
            const Outcome outcome = TryAssign(AUser, AConnectionId, AResource, AReleaseOld, AToWorkDesc,
                                              AAction, AOrg, AToRelease);
            if (!callersTransaction)
                m_state.main->Commit();
            if (outcome == Outcome::Granted)
                return true;
        } catch (const std::exception&) {
            if (!callersTransaction)
                RollbackQuietly();
        }
    }
    return false;
}

TKvnReservations::Outcome TKvnReservations::TryAssign(int AUser, int AConnectionId, const QString& AResource,
                                                      bool AReleaseOld, bool AToWorkDesc,
                                                      const QString& AAction, int AOrg,
                                                      const QString& AToRelease) {
    // The clean-up's write of Baza is what puts concurrent reservations in line: when it fails
    // (another session is reserving), this try must not go on unserialised.
    if (!m_sessions.UsuwanieNieczynnych(false))
        throw EKvnError(QStringLiteral("Nie można usunąć nieczynnych sesji"));
    const auto wanted = TKvnHeldResources::Items(ToStorage(AResource));
    if (!TKvnHeldResources::OfOtherSessions(m_sql, AConnectionId).Admits(wanted))
        return Outcome::Refused;
    if (AReleaseOld)
        Release(AUser, AConnectionId, AToRelease);
    Reserve(AUser, AConnectionId, AResource);
    if (AToWorkDesc)
        m_sessions.WorkDescription(AConnectionId, AUser, AAction, AResource, AOrg);
    return Outcome::Granted;
}

void TKvnReservations::RollbackQuietly() noexcept {
    try {
        m_state.main->Rollback();
    } catch (const std::exception&) {
        // The next try starts a new transaction anyway.
    }
}

void TKvnReservations::Reserve(int AUser, int AConnectionId, const QString& AResource) {
    TKvnHeldResources held = TKvnHeldResources::OfSession(m_sql, AConnectionId);
    if (!held.Take(TKvnHeldResources::Items(ToStorage(AResource))))
        throw EKvnError(QStringLiteral("Błąd rezerwacji zasobów na wyłączność\n\r") + AResource);
    held.Write(m_sql, AUser, AConnectionId);
}

void TKvnReservations::Release(int AUser, int AConnectionId, const QString& AResource) {
    const QString resources = ToStorage(AResource);
    TKvnTransactionScope transaction(*m_state.main);
    if (resources.isEmpty()) {
        m_sql.Exec({QStringLiteral("DELETE FROM Zasoby WHERE IdPolaczenia = :id")}, {AConnectionId});
    } else {
        TKvnHeldResources held = TKvnHeldResources::OfSession(m_sql, AConnectionId);
        held.Give(TKvnHeldResources::Items(resources));
        held.Write(m_sql, AUser, AConnectionId);
    }
    transaction.Commit();
}

void TKvnReservations::ResourceRelease(int AUser, int AConnectionId, const QString& AResource,
                                       bool AToWorkDesc, const QString& AAction, int AOrg) {
    Release(AUser, AConnectionId, AResource);
    if (AToWorkDesc)
        m_sessions.WorkDescription(AConnectionId, AUser, AAction, QString(), AOrg);
}
