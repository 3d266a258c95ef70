#pragma once

#include <QDateTime>
#include <QString>

struct TKvnSessionState;
class TKvnSqlHelpers;

// The live-session rows of table Pracujacy: the heartbeat that keeps this session's row fresh
// (and brings it back after others removed it as dead), and the clean-up of sessions that
// stopped refreshing together with what they held.
class TKvnLiveSessions {
public:
    TKvnLiveSessions(TKvnSessionState& state, TKvnSqlHelpers& sql);

    // The heartbeat; with an action or resources it also describes the session's work.
    void WorkDescription(int AConnectionID, int AUserKey, const QString& AAction, const QString& AResources,
                         int AOrg);
    // Removes the sessions silent for longer than the longest wait, and their reservations
    // (passing over a row another workstation is writing this moment); false when that failed.
    // ATransaction: in a transaction of its own, else in the open one.
    bool UsuwanieNieczynnych(bool ATransaction);
    // The same with the lock rows nothing uses, in transactions of its own, unless a workstation
    // did it within the last everySeconds or is doing it this moment: of a few hundred
    // workstations looking now and then, one clears up at a time. False when that failed.
    bool CleanUpUnlessDoneLately(int everySeconds);
    // Removes, in a transaction of its own unless one is open, the name rows of ZASOBY_ZAMKI that
    // no unit of work holds and no holding uses (slot and login rows stay: they are few and always
    // in use); false when that failed. Part of the clean-up and of the login's.
    bool RemoveIdleLocks();
    // The clean-up of UsuwanieNieczynnych with the lock rows, inside the login's open
    // transaction, from the server's time the login has read. A statement that fails is undone
    // alone by the server and the login goes on without it, as it went on after a failed
    // clean-up of its own.
    void CleanUpAtLogin(const QDateTime& now);

private:
    void CleanUp(const QDateTime& limit);
    void StampCleanUp();

    TKvnSessionState& m_state;
    TKvnSqlHelpers& m_sql;
};
