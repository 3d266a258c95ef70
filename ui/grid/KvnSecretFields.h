#pragma once

#include <QString>

// The names of the columns that hold passwords or login secrets, one list for the whole program:
// no export, printout or script function ever hands such a column's value out.
const QString& SecretFieldNames();
// Whether the column name (any letter case) is one of them.
bool IsSecretFieldName(const QString& name);
