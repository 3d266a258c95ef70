#pragma once

#include <QHash>
#include <QString>

// The columns of a table as the database describes them: name (upper case) and whether it holds
// text. Memo and picture columns are left out. Search kinds that name a column are checked
// against this before the name is written into a query.
QHash<QString, bool> KolumnyTabeli(const QString& table);
