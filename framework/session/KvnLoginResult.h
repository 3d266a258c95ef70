#pragma once

#include <QDateTime>
#include <QString>

// What a login gives back. On failure only ok, usr and err carry anything. The documents database
// is not among it: the session module attaches it at its first use (TdmDataBase::Dokumenty).
struct TKvnLoginResult {
    bool ok = false;
    // The login name the session used: the account for a trusted login, SYSDBA for a
    // workstation administrator unknown to the programs.
    QString usr;
    QString err;
    int connectionId = 0;
    int userKey = 0;
    QDateTime connectionTime;
    QString nazwisko;
    QString imie;
    QString grupa;
    QString prawa;
    // Baza.wersja of the database logged into.
    double wersjaBazy = 0;
};
