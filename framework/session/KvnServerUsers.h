#pragma once

#include <QString>

class TdmDataBase;
class TdmFirebird;
struct TKvnSessionState;

// The users of the database server, administered on the session's own attachment: adding,
// changing and deleting other users needs a session of SYSDBA or of a holder of the
// administrator role; anyone may change their own password. A database opened from a local
// file has no server users.
class TKvnServerUsers {
public:
    TKvnServerUsers(TdmDataBase& session, TKvnSessionState& state);

    bool IsUser(const QString& nazwa);
    void NewUser(const QString& Nazwa, const QString& haslo, const QString& Imie, const QString& DrugieImie,
                 const QString& Nazwisko);
    // A user changing their own password goes on with it: the session keeps it for reopening.
    void ModifyUser(const QString& Nazwa, const QString& haslo, const QString& Imie,
                    const QString& DrugieImie, const QString& Nazwisko);
    void DeleteUser(const QString& Nazwa);
    bool CorrectPassword(const QString& usr, const QString& haslo);
    // Raises EKvnError with the message of the first rule of the system variables the password
    // breaks.
    static void CheckPasswordPolicy(const QString& haslo);
    // Raises EKvnError when what the server gets of the password (DataBasePassword) is shorter
    // than the policy's minimum, and never lets an empty one through.
    static void CheckServerPassword(const QString& Nazwa, const QString& haslo);
    // Makes the user an administrator of the programs in the database (the administrator role),
    // or takes it back.
    void SetAdministrator(const QString& Nazwa, bool administrator);

private:
    // The server's users as this session may administer them.
    TdmFirebird Server();

    TdmDataBase& m_session;
    TKvnSessionState& m_state;
};
