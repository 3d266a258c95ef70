#pragma once

#include <QString>

// The persons module's part of the logged-in user's password change (the main window's
// OnZapiszHasloOsoby): the database server user's password and names (a database file of the
// embedded engine has no server users), then, with the module's password-change mark on, the
// change time and, when record is on, the salted hash of the password in the person's row.
void ZapiszHasloOsoby(const QString& newPassword, bool record);
