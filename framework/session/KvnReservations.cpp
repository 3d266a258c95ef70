#include "framework/session/KvnReservations.h"

#include "framework/session/KvnBackOff.h"
#include "framework/session/KvnHeldResources.h"
#include "framework/session/KvnLiveSessions.h"
#include "framework/session/KvnNameLocks.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/session/KvnTransactionScope.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbSavepoint.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

QString ToStorage(const QString& text) {
    return TranslatePolish(text, true);
}

// Dead sessions need minutes to be found dead; clearing them more often than this only adds
// work. Each workstation looks this often whether the hospital's clean-up is due, and one of
// them makes it.
constexpr qint64 kCleanUpEveryMs = 30'000;

// How long a write of this session's own rows waits out another workstation's clean-up.
constexpr int kOwnRowsWaitMs = 5000;

QStringList Names(const QList<TKvnHeldResources::Item>& items) {
    QStringList names;
    for (const auto& item : items)
        names.push_back(item.name);
    return names;
}

// What is left of the wait limit for the next try.
int LeftMs(qint64 limitMs, const QElapsedTimer& waited) {
    return static_cast<int>(std::max<qint64>(0, limitMs - waited.elapsed()));
}

// A try outside the caller's unit of work runs in a transaction of its own, waiting in the
// server's queue for at most what is left (in whole seconds) when waiting.
void StartOwnTry(TKvnSqlConnection& main, bool waiting, int leftMs) {
    if (waiting)
        main.StartWaitingTransaction(leftMs / 1000);
    else
        main.StartTransaction();
}

} // namespace

TKvnReservations::TKvnReservations(TKvnSessionState& state, TKvnSqlHelpers& sql, TKvnLiveSessions& sessions)
    : m_state(state), m_sql(sql), m_sessions(sessions) {}

bool TKvnReservations::ResourceAssign(int AUser, int AConnectionId, const QString& AResource,
                                      bool AReleaseOld, bool AToWorkDesc, const QString& AAction, int AOrg,
                                      const QString& AToRelease) {
    const bool callersTransaction = m_state.main->InTransaction();
    const bool waiting = !callersTransaction && m_waitLimitMs >= 1000;
    // One limit for the whole call: the try after a refusal does not wait anew.
    QElapsedTimer waited;
    waited.start();
    // The periodic clean-up comes after the reservation, not before it: a dead holder refuses
    // the first try, and the try after a refusal clears the dead first anyway.
    bool cleanUp = false;
    m_lastRefusal = Refusal::Failure;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int left = LeftMs(m_waitLimitMs, waited);
        try {
            // A unit of work of its own waits in the server's queue for a name another
            // workstation is deciding on, and is woken as soon as that one ends; the caller's
            // unit of work does not wait, nor a limit shorter than the server's whole second,
            // so there the names are tried again after pauses.
            if (!callersTransaction)
                StartOwnTry(*m_state.main, waiting, left);
            const Outcome outcome = TryAssign(AUser, AConnectionId, AResource, AReleaseOld, AToWorkDesc,
                                              AAction, AOrg, AToRelease, cleanUp, waiting, left);
            if (outcome == Outcome::Busy) {
                if (!callersTransaction)
                    RollbackQuietly();
                m_lastRefusal = Refusal::TimeLimit;
                return false;
            }
            if (!callersTransaction) {
                m_state.main->Commit();
                CleanUpWhenDue();
            }
            if (outcome == Outcome::Granted) {
                m_lastRefusal = Refusal::None;
                return true;
            }
            m_lastRefusal = Refusal::Clash;
            // The holder may be a session that died: the next try clears the dead first, once.
            if (cleanUp)
                return false;
            cleanUp = true;
        } catch (const std::exception&) {
            if (!callersTransaction)
                RollbackQuietly();
            m_lastRefusal = Refusal::Failure;
        }
    }
    return false;
}

QList<bool> TKvnReservations::ResourceAssignEach(int AUser, int AConnectionId,
                                                 const QStringList& AResources) {
    QList<bool> granted(AResources.size(), false);
    // The elements still to decide, by their place in the list.
    QList<qsizetype> open;
    QList<TKvnHeldResources::Item> wanted;
    for (qsizetype i = 0; i < AResources.size(); ++i) {
        const auto items = TKvnHeldResources::Items(ToStorage(AResources.at(i)));
        if (items.size() != 1 || items.front().name.isEmpty())
            continue;
        open.push_back(i);
        wanted.push_back(items.front());
    }
    m_lastRefusal = Refusal::None;
    if (wanted.isEmpty())
        return granted;
    const bool callersTransaction = m_state.main->InTransaction();
    const bool waiting = !callersTransaction && m_waitLimitMs >= 1000;
    QElapsedTimer waited;
    waited.start();
    bool cleanUp = false;
    bool refused = false;
    for (int attempt = 0; attempt < 3 && !wanted.isEmpty(); ++attempt) {
        const int left = LeftMs(m_waitLimitMs, waited);
        try {
            if (!callersTransaction)
                StartOwnTry(*m_state.main, waiting, left);
            // In the caller's unit of work a try that fails half way is undone alone, so that no
            // name stays written that the answer calls refused.
            std::optional<FbSavepoint> savepoint;
            if (callersTransaction)
                savepoint.emplace(*m_state.main->OpenTransaction(), QStringLiteral("REZERWACJA_ZASOBOW"));
            const std::optional<QList<bool>> outcome =
                TryAssignEach(AUser, AConnectionId, wanted, cleanUp, waiting, left);
            if (savepoint)
                outcome ? savepoint->Release() : savepoint->Rollback();
            if (!outcome) {
                if (!callersTransaction)
                    RollbackQuietly();
                m_lastRefusal = Refusal::TimeLimit;
                return granted;
            }
            if (!callersTransaction) {
                m_state.main->Commit();
                CleanUpWhenDue();
            }
            QList<qsizetype> stillOpen;
            QList<TKvnHeldResources::Item> stillWanted;
            for (qsizetype k = 0; k < wanted.size(); ++k) {
                if (outcome->at(k)) {
                    granted[open.at(k)] = true;
                } else {
                    stillOpen.push_back(open.at(k));
                    stillWanted.push_back(wanted.at(k));
                }
            }
            refused = !stillWanted.isEmpty();
            // The holders may be sessions that died: the refused names are tried once more after
            // clearing the dead.
            if (!refused || cleanUp)
                break;
            open = stillOpen;
            wanted = stillWanted;
            cleanUp = true;
        } catch (const std::exception&) {
            if (!callersTransaction)
                RollbackQuietly();
            m_lastRefusal = Refusal::Failure;
            refused = false;
        }
    }
    if (refused)
        m_lastRefusal = Refusal::Clash;
    return granted;
}

std::optional<QList<bool>> TKvnReservations::TryAssignEach(int AUser, int AConnectionId,
                                                           const QList<TKvnHeldResources::Item>& wanted,
                                                           bool cleanUp, bool waiting, int limitMs) {
    if (cleanUp && m_sessions.UsuwanieNieczynnych(false))
        m_sinceCleanUp.start();
    if (!TKvnNameLocks(m_sql, waiting).Lock(TKvnNameLocks::ReservationKeys(Names(wanted)), limitMs))
        return std::nullopt;
    TKvnHeldResources::ForRequest held = TKvnHeldResources::AroundNames(m_sql, AConnectionId, wanted);
    QList<bool> granted;
    granted.reserve(wanted.size());
    for (const TKvnHeldResources::Item& item : wanted) {
        const QList<TKvnHeldResources::Item> one{item};
        // Take of one element changes nothing when it refuses.
        granted.push_back(held.others.Admits(one) && held.own.Take(one));
    }
    held.own.Write(m_sql, AUser, AConnectionId);
    return granted;
}

// Apart from the reservation, in a unit of work of its own: the clean-up's deletions would hold
// up every workstation waiting for a row it deletes until the reservation ends.
void TKvnReservations::CleanUpWhenDue() {
    if (!CleanUpDue())
        return;
    m_sinceCleanUp.start();
    m_sessions.CleanUpUnlessDoneLately(static_cast<int>(kCleanUpEveryMs / 1000));
}

bool TKvnReservations::CleanUpDue() const {
    return !m_sinceCleanUp.isValid() || m_sinceCleanUp.hasExpired(kCleanUpEveryMs);
}

TKvnReservations::Outcome TKvnReservations::TryAssign(int AUser, int AConnectionId, const QString& AResource,
                                                      bool AReleaseOld, bool AToWorkDesc,
                                                      const QString& AAction, int AOrg,
                                                      const QString& AToRelease, bool cleanUp, bool waiting,
                                                      int limitMs) {
    // A clean-up that meets another workstation's clean-up of the same dead rows leaves them
    // to it; the clash test then counts what is still there.
    if (cleanUp && m_sessions.UsuwanieNieczynnych(false))
        m_sinceCleanUp.start();
    const auto wanted = TKvnHeldResources::Items(ToStorage(AResource));
    // Holding the rows of the asked names until this unit of work ends puts every other request
    // that can clash behind it, so the clash test and the reservation are one step for them.
    if (!TKvnNameLocks(m_sql, waiting).Lock(TKvnNameLocks::ReservationKeys(Names(wanted)), limitMs))
        return Outcome::Busy;
    TKvnHeldResources::ForRequest held = TKvnHeldResources::AroundRequest(m_sql, AConnectionId, wanted);
    if (!held.others.Admits(wanted))
        return Outcome::Refused;
    if (AReleaseOld) {
        Release(AConnectionId, AToRelease);
        held.own = TKvnHeldResources::OfSession(m_sql, AConnectionId);
    }
    Reserve(AUser, AConnectionId, AResource, held.own);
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

void TKvnReservations::Reserve(int AUser, int AConnectionId, const QString& AResource,
                               TKvnHeldResources& held) {
    if (!held.Take(TKvnHeldResources::Items(ToStorage(AResource))))
        throw EKvnError(QStringLiteral("Błąd rezerwacji zasobów na wyłączność\n\r") + AResource);
    held.Write(m_sql, AUser, AConnectionId);
}

void TKvnReservations::Release(int AConnectionId, const QString& AResource) {
    const QString resources = ToStorage(AResource);
    TKvnTransactionScope transaction(*m_state.main);
    // Another workstation's clean-up may be removing these rows this moment (it took this
    // session for dead): the release waits it out, and then finds nothing left to give back.
    if (resources.isEmpty()) {
        TKvnBackOff::RetryWhileHeld(kOwnRowsWaitMs, [&] {
            m_sql.ExecPrepared({QStringLiteral("DELETE FROM Zasoby WHERE IdPolaczenia = :id")},
                               {AConnectionId});
        });
    } else {
        // A long list (a run's documents) goes in parts; each part is one statement, undone whole
        // when it fails, so it alone is tried again.
        const auto items = TKvnHeldResources::Items(resources);
        for (qsizetype from = 0; from < items.size(); from += TKvnHeldResources::kGiveBackAtOnce) {
            const auto part = items.mid(from, TKvnHeldResources::kGiveBackAtOnce);
            TKvnBackOff::RetryWhileHeld(kOwnRowsWaitMs,
                                        [&] { TKvnHeldResources::GiveBack(m_sql, AConnectionId, part); });
        }
    }
    transaction.Commit();
}

void TKvnReservations::ResourceRelease(int AUser, int AConnectionId, const QString& AResource,
                                       bool AToWorkDesc, const QString& AAction, int AOrg) {
    Release(AConnectionId, AResource);
    if (AToWorkDesc)
        m_sessions.WorkDescription(AConnectionId, AUser, AAction, QString(), AOrg);
}
