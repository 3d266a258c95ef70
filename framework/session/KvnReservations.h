#pragma once

#include <QString>

struct TKvnSessionState;
class TKvnSqlHelpers;
class TKvnLiveSessions;

// Named reservations of the live sessions (table Zasoby): a ';'-separated list "NAME=MODE"
// with mode 1 exclusive and 0 shared, names standing for everything that begins with them.
class TKvnReservations {
public:
    TKvnReservations(TKvnSessionState& state, TKvnSqlHelpers& sql, TKvnLiveSessions& sessions);

    // Three tries, each after removing the dead sessions; false when every try was refused or
    // failed. Runs in the caller's unit of work when one is open, else in one of its own per try.
    bool ResourceAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                        bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
    // An empty list releases everything the session holds.
    void ResourceRelease(int AUser, int AConnectionId, const QString& AResource, bool AToWorkDesc,
                         const QString& AAction, int AOrg);

private:
    enum class Outcome { Granted, Refused };

    Outcome TryAssign(int AUser, int AConnectionId, const QString& AResource, bool AReleaseOld,
                      bool AToWorkDesc, const QString& AAction, int AOrg, const QString& AToRelease);
    void Reserve(int AUser, int AConnectionId, const QString& AResource);
    void Release(int AUser, int AConnectionId, const QString& AResource);
    void RollbackQuietly() noexcept;

    TKvnSessionState& m_state;
    TKvnSqlHelpers& m_sql;
    TKvnLiveSessions& m_sessions;
};
