#pragma once

#include <QString>

struct TKvnSessionState;
class TKvnSqlHelpers;

// The service secrets an older installation keeps plain in the shared rows: the mail and SMS
// passwords, the PLUS gateway's key password, the booking service's secret, the ZUS password and
// the portal's password in the variables of the system data and of each financial entity, and the
// PLUS gateway's client key
// (Systemu_dane.SMS_CERT_WLASNY). Each is sealed under the installation key the first time a
// session that holds the key and may write those rows meets it plain, so that a database tool no
// longer reads it; the stored form keeps the secret its readers took from the plain one.
class TKvnStoredSecrets {
public:
    TKvnStoredSecrets(TKvnSessionState& state, TKvnSqlHelpers& sql);

    // Seals whatever is plain; nothing without the installation key. Rows another workstation
    // holds this moment are left for a later session. Returns how many rows were written.
    int SealPlain();

    // The variables text with each plain secret sealed (the text itself when none is plain).
    static QString SealedVariables(const QString& text);
    // The stored client key sealed, unless it is empty or sealed already.
    static QString SealedKey(const QString& stored);

private:
    // Reads the rows and, with `write`, locks and stores those that change; the number of rows
    // that hold something plain.
    int Pass(bool write);

    TKvnSessionState& m_state;
    TKvnSqlHelpers& m_sql;
};
