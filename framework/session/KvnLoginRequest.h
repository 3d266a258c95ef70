#pragma once

#include <QString>

// What a login asks for.
struct TKvnLoginRequest {
    // The database address: a local file for the embedded engine, "host:path" for a server.
    QString dataBase;
    // A program user, or WINDOWS / WINDOWSADMIN for the operating-system account (the password
    // then names that account).
    QString user;
    QString password;
    // U: a user's session with its row in Pracujacy; any other kind (I: an internet session)
    // opens the connection only.
    QString type = QStringLiteral("U");
    QString computer;
    QString program;
    // 0 skips the version tests.
    double programVersion = 0;
    double dataBaseVersion = 0;
    // Raise the failure's error after its handling instead of only returning false.
    bool doRaise = false;
};
