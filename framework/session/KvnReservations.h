#pragma once

#include <QElapsedTimer>
#include <QString>

struct TKvnSessionState;
class TKvnSqlHelpers;
class TKvnLiveSessions;

// Named reservations of the live sessions (table Zasoby): a ';'-separated list "NAME=MODE"
// with mode 1 exclusive and 0 shared, names standing for everything that begins with them.
class TKvnReservations {
public:
    TKvnReservations(TKvnSessionState& state, TKvnSqlHelpers& sql, TKvnLiveSessions& sessions);

    // Three tries; false when every try was refused or failed, or at once when another
    // workstation kept a name in line for longer than the waiting limit (it holds it in a unit
    // of work still open). Only requests that can clash wait for each other. The dead sessions
    // are removed before a try when that was not done lately, and always after a refusal, so a
    // dead holder never refuses twice. Runs in the caller's unit of work when one is open, else
    // in one of its own per try.
    bool ResourceAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                        bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
    // An empty list releases everything the session holds.
    void ResourceRelease(int AUser, int AConnectionId, const QString& AResource, bool AToWorkDesc,
                         const QString& AAction, int AOrg);

    // How long a reservation waits for another workstation deciding on the same names.
    void SetWaitLimit(int milliseconds) { m_waitLimitMs = milliseconds; }

private:
    enum class Outcome { Granted, Refused, Busy };

    Outcome TryAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                      bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease,
                      bool cleanUp);
    bool CleanUpDue() const;
    void Reserve(int AUser, int AConnectionId, const QString& AResource);
    void Release(int AUser, int AConnectionId, const QString& AResource);
    void RollbackQuietly() noexcept;

    TKvnSessionState& m_state;
    TKvnSqlHelpers& m_sql;
    TKvnLiveSessions& m_sessions;
    QElapsedTimer m_sinceCleanUp;
    int m_waitLimitMs = 1000;
};
