#pragma once

#include "framework/session/KvnHeldResources.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TKvnSessionState;
class TKvnSqlHelpers;
class TKvnLiveSessions;

// Named reservations of the live sessions (table Zasoby): a ';'-separated list "NAME=MODE"
// with mode 1 exclusive and 0 shared, names standing for everything that begins with them.
class TKvnReservations {
public:
    TKvnReservations(TKvnSessionState& state, TKvnSqlHelpers& sql, TKvnLiveSessions& sessions);

    // False when another session holds a name that clashes (at once, without waiting; a refusal
    // is tried once more after removing the dead sessions, so a dead holder never refuses twice),
    // when another workstation kept a name in line for longer than the waiting limit (it holds
    // it in a unit of work still open), or when three tries failed with an error. Only requests
    // that can clash wait for each other. Runs in the caller's unit of work when one is open,
    // else in one of its own per try, after which the dead sessions are removed when no
    // workstation has done that lately.
    bool ResourceAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                        bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
    // The batch form, for a run over many documents: each "NAME=MODE" of the list is granted on
    // its own when no other session holds a name that clashes with it (nor this session the same
    // name exclusively), all in one unit of work under one set of name locks, read as one range
    // below the names' common beginning (the names should share a parent). Answers for each
    // element whether it is now held; none is when the names stayed in another workstation's
    // hands for the waiting limit or every try failed. A name refused at the first try is tried
    // once more after removing the dead sessions. No work description is written: the caller's
    // window wrote its own with the register it holds.
    QList<bool> ResourceAssignEach(int AUser, int AConnectionId, const QStringList& AResources);
    // An empty list releases everything the session holds.
    void ResourceRelease(int AUser, int AConnectionId, const QString& AResource, bool AToWorkDesc,
                         const QString& AAction, int AOrg);

    // How long a reservation waits for another workstation deciding on the same names.
    void SetWaitLimit(int milliseconds) { m_waitLimitMs = milliseconds; }

    // Why the last ResourceAssign answered false: another session holds a name that clashes, the
    // names stayed in another workstation's hands for the whole waiting limit, or every try
    // failed with an error.
    enum class Refusal { None, Clash, TimeLimit, Failure };
    Refusal LastRefusal() const { return m_lastRefusal; }

private:
    enum class Outcome { Granted, Refused, Busy };

    Outcome TryAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                      bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease,
                      bool cleanUp, bool waiting, int limitMs);
    // Empty when a name row stayed held for limitMs.
    std::optional<QList<bool>> TryAssignEach(int AUser, int AConnectionId,
                                             const QList<TKvnHeldResources::Item>& wanted, bool cleanUp,
                                             bool waiting, int limitMs);
    bool CleanUpDue() const;
    void CleanUpWhenDue();
    // held: what the session holds, read in this unit of work.
    void Reserve(int AUser, int AConnectionId, const QString& AResource, TKvnHeldResources& held);
    void Release(int AConnectionId, const QString& AResource);
    void RollbackQuietly() noexcept;

    TKvnSessionState& m_state;
    TKvnSqlHelpers& m_sql;
    TKvnLiveSessions& m_sessions;
    QElapsedTimer m_sinceCleanUp;
    // A few seconds: a request waits only behind another deciding on the same names, which takes
    // a few round trips, but two hundred workstations working back to back stretch a round trip
    // to a good part of a second, and a shorter limit then refused free names.
    int m_waitLimitMs = 3000;
    Refusal m_lastRefusal = Refusal::None;
};
