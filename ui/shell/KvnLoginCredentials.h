#pragma once

#include "ui/shell/KvnLoginData.h"

class TKvnParamList;

// The credentials of one login before the database is asked. The preset comes from the settings
// file (OSOBA.USERNAME and the databases, the first one chosen) and the password from the
// environment only, never from the file. A user WINDOWS with no password asks for the trusted
// login of the workstation's account, but only on the first login of a run; later it is cleared
// and the dialog asks. The program SYSTEM with PROGRAM.AUTOMATYCZNYSTART = TAK and a complete
// preset starts without the dialog.
class TKvnLoginCredentials {
public:
    enum class Next {
        Connect, // the credentials are complete
        Dialog,  // the login dialog completes them
        Stop,    // no login is possible (a trusted login without a database)
    };

    TKvnLoginCredentials(const TKvnParamList& settings, const QString& programId, bool firstLogin);

    TKvnLoginData& Data() { return m_data; }
    const TKvnLoginData& Data() const { return m_data; }
    bool Trusted() const { return m_trusted; }

    // Completes what needs no dialog and says what comes next.
    Next Prepare();
    // A refused trusted login goes on as an ordinary one, with no preset user or password.
    void DropTrusted();

private:
    TKvnLoginData m_data;
    bool m_trusted = false;
    bool m_automatic = false;
};
