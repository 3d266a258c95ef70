#pragma once

#include "framework/program/KvnParamList.h"

#include <QString>
#include <memory>

class TKvnSqlHelpers;
class TKvnSqlQuery;
struct TKvnLoginResult;

// The gates of a user's login, each read from the database just opened: the versions of the
// program and the database, the user's row, the right to the program, the inactivity lock and
// the single-program rules. Each raises EKvnError with the message the user sees.
class TKvnLoginChecks {
public:
    explicit TKvnLoginChecks(TKvnSqlHelpers& sql);

    // Also takes the stored text encoding from Baza, so that the steps after it read right.
    // Returns the database's version.
    double CheckVersions(const QString& AComp, const QString& prog, double AProgVer, double ADataBaseVer);
    // The row of Osoby of the login name (none when the programs do not know it): the facts of
    // FindUser and the hash of CheckLocalPassword come from this one read.
    std::unique_ptr<TKvnSqlQuery> ReadUser(const QString& login);
    // Fills the user's key, names, group and rights from the user's row; an administrator of
    // the workstation unknown there continues as SYSDBA. A user unknown to the programs gets
    // key 0.
    void FindUser(TKvnLoginResult& facts, bool windowsAdmin, TKvnSqlQuery& user);
    void CheckProgramRight(const TKvnLoginResult& facts, const QString& prog);
    // A local file is opened by the embedded engine, which checks no password: the typed one is
    // checked against the salted hash of the user's row of osoby instead, when one is stored, and
    // refused as the server refuses it. A row with no hash lets the login go on.
    void CheckLocalPassword(TKvnSqlQuery& user, const QString& password);
    void CheckInactivity(const TKvnLoginResult& facts, const QString& prog, const TKvnParamList& variables);
    void CheckSinglePrograms(const TKvnLoginResult& facts, const QString& prog, const TKvnParamList& rights);
    // Whether the single-program rules limit this login (then the logins of the person must
    // take turns from the check to the session row).
    static bool SingleProgramRulesApply(const QString& prog, const TKvnParamList& rights);

private:
    TKvnSqlHelpers& m_sql;
};
