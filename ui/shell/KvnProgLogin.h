#pragma once

#include <QString>
#include <functional>

class TKvnLoginCredentials;
class TKvnProgram;
class TdmDataBase;
struct TKvnLoginData;
struct TKvnLoginRequest;
struct TKvnLoginResult;

// The login of the main window without its widgets: the credentials (through the login dialog
// when the settings do not complete them), the session module's login, the session's facts in
// the application object, and what the session loads afterwards. The window keeps its own
// states, menus and the order of the steps.
class TKvnProgLogin {
public:
    using Dialog = std::function<bool(TKvnLoginData& data)>;

    TKvnProgLogin(TKvnProgram& program, TdmDataBase& dataBase) : m_program(program), m_dataBase(dataBase) {}

    // The workstation as the sessions name it: its host name, upper case, at most 20 characters.
    void NoteComputerName();
    // Completes the credentials and logs in. A refused trusted login goes on through the dialog;
    // any other refusal is raised. False when the dialog was cancelled or no login is possible.
    bool Login(TKvnLoginCredentials& credentials, const Dialog& dialog);
    // The session module's request for these credentials: the address is the SERVER NAME of the
    // chosen database's section of the settings file.
    TKvnLoginRequest Request(const TKvnLoginData& data) const;
    // The session's facts in the application object; a trusted login keeps no password.
    void Apply(const TKvnLoginResult& result, const TKvnLoginData& data, bool trusted);

    // --- After the login ---------------------------------------------------------------------

    // The portal flags of the system and of the user.
    void LoadPortalFlags();
    void LoadSystemData();
    // Whether the user may edit the hints of memo fields (ADMINISTRACYJNE.MEMOPOPUP = YES).
    bool MemoHintsRight() const;
    // The portal flags, the system data and the memo hints' right (returned) in one read-only
    // transaction, instead of a transaction for every statement.
    bool LoadAfterLogin();
    // Domyslne.ZamknieciePoNieaktywnosci of the system variables; 0 never closes.
    int InactivityMinutes() const;
    // The process-wide short date format: day first when Display.DateFormat begins with D, else
    // year first.
    void ApplyDateFormat() const;

private:
    bool Credentials(TKvnLoginCredentials& credentials, const Dialog& dialog) const;
    bool Connect(const TKvnLoginData& data, bool trusted);

    TKvnProgram& m_program;
    TdmDataBase& m_dataBase;
};
