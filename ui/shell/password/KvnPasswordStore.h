#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class TdmDataBase;

// The logged-in user's password where the database keeps it: the database server user's
// password, and in the person's row (Osoby) the time of the last change and, where the firm
// records passwords, their salted hash, never the password itself.
class TKvnPasswordStore {
public:
    TKvnPasswordStore(TdmDataBase& dataBase, int userKey) : m_dataBase(dataBase), m_userKey(userKey) {}

    // The server user's password, with the names of the person's row; raises when the row is
    // missing. A database file opened by the embedded engine has no server users: nothing else
    // changes there.
    void ChangeServerUser(const QString& userId, const QString& newPassword);
    // The change in the person's row: now as its time and, when record is on, the hash.
    void NoteChange(const QString& newPassword, bool record);
    // The hash of the login password (an empty one records nothing).
    void Record(const QString& password);
    // The time of a first login with no change noted yet, which starts the password's age.
    void NoteFirstLogin(const QDateTime& now);

private:
    void Write(const QVariant& hash, const QVariant& changed);

    TdmDataBase& m_dataBase;
    int m_userKey;
};
