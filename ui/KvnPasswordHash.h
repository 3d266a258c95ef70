#pragma once

#include <QString>

// The only form in which a user's password is ever recorded: a salted PBKDF2-SHA256 hash,
// "PBKDF2-SHA256$<iterations>$<salt>$<hash>" (salt and hash in Base64). It can verify a
// password, never give it back.
QString KvnHashPassword(const QString& password);
bool KvnVerifyPassword(const QString& password, const QString& recorded);
