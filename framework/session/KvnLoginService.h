#pragma once

#include "framework/session/KvnLoginChecks.h"

#include <QString>

struct TKvnSessionState;
struct TKvnLoginRequest;
struct TKvnLoginResult;
class TKvnSqlHelpers;
class TKvnLiveSessions;
class TKvnAuditTrail;

// Opens and ends the session: the login with its checks and session row, the logout, the
// counted open without a session, the internet session and the documents database.
class TKvnLoginService {
public:
    TKvnLoginService(TKvnSessionState& state, TKvnSqlHelpers& sql, TKvnLiveSessions& sessions,
                     TKvnAuditTrail& audit);

    // A failure is written to the audit trail (when the connection opened), leaves the module
    // unconnected and gives false, or raises its error after that with request.doRaise.
    bool LoginDataBase(const TKvnLoginRequest& request, TKvnLoginResult& result);
    void LogoutDataBase(int AConnectionID, int AUserKey, bool AOnDestroy);
    bool LoginDataBase();
    void LogoutDataBase();
    // False (and nothing open) when the address is empty, the database is open already or
    // cannot be opened.
    bool OtwarcieBazyDokumentow(const QString& AAdresDokumentow);
    void CloseDocuments() noexcept;
    bool LoginInternet(const QString& ADataBase, const QString& AUsr, const QString& APas);
    void LogoutInternet();

private:
    // Opens the main connection; true for an administrator of the workstation logging in with
    // its operating-system account.
    bool Connect(const QString& dataBase, TKvnLoginResult& facts, TKvnLoginResult& result);
    // Whether the session's server user is a member of the role.
    bool HoldsRole(const QString& role);
    void Steps(TKvnLoginResult& facts, bool windowsAdmin, const TKvnLoginRequest& request,
               const QString& prog);
    void OpenDocuments(const TKvnParamList& variables);
    void OpenSession(TKvnLoginResult& facts, const TKvnLoginRequest& request, const QString& prog,
                     const TKvnParamList& rights);
    void Fail(const TKvnLoginResult& facts, const QString& ATyp, const QString& prog, const QString& message);

    TKvnSessionState& m_state;
    TKvnSqlHelpers& m_sql;
    TKvnLiveSessions& m_sessions;
    TKvnAuditTrail& m_audit;
    TKvnLoginChecks m_checks;
};
