#pragma once

#include <QString>
#include <functional>

class TKvnProgram;
class TdmDataBase;

// The password change of the logged-in user, asked for by the user or forced at login by the
// password's age. The new password keeps the rules of the system variables (a refusal is raised
// with its text, a warning shown); it goes to the database server and the person's row, and into
// the application object. The salted hash is recorded for SYSDBA and where the firm records
// passwords (Firma.RejestracjaHasla).
class TKvnPasswordChange {
public:
    // The change-password dialog given the current password; false when cancelled.
    using Dialog = std::function<bool(const QString& current, QString& newPassword)>;
    // The persons module's saving of the change; without it the row is written here.
    using Save = std::function<void(const QString& newPassword, bool record)>;

    TKvnPasswordChange(TKvnProgram& program, TdmDataBase& dataBase, Dialog dialog, Save save);

    // The change through the dialog; false when it was cancelled (or there is none).
    bool Execute();
    // At login: reminds of an ageing password or forces its change. The text that must end the
    // session when a forced change was not made (cancelled or refused), empty otherwise.
    QString AfterLogin();
    // The login password's hash in the person's row, where the firm records passwords; never for
    // SYSDBA or a trusted login, which has no password.
    void RecordLoginPassword(bool trusted);

private:
    void ChangePassword(const QString& newPassword);
    bool RecordsPasswords() const;
    bool IsSysdba() const;

    TKvnProgram& m_program;
    TdmDataBase& m_dataBase;
    Dialog m_dialog;
    Save m_save;
};
