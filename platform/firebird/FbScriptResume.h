#pragma once

#include "platform/firebird/FbScriptSplitter.h"

#include <QList>

class FbConnection;

// Where to go on with a script of which a database keeps no progress. Older versions of the tool
// committed a script's statements one by one and recorded nothing until the script was done, so
// an interrupted run left the first statements of the script applied. Those are recognised by the
// metadata: a statement that makes an object (a table with the same columns, a procedure, trigger
// or view with the same source, a sequence, an exception with the same message, an index on the
// same table, a column or constraint added to a table) counts as done when the database holds
// that object exactly as the statement makes it. Statements whose work the metadata cannot show
// (rows, sequence values, guarded blocks) count as done when a later statement does, as the old
// order guarantees; those after the last recognised one run again and are written so that this is
// harmless. Only a clean prefix is taken: when a recognised object comes after one that is missing,
// the database is not what an interrupted run leaves, and the script starts from its beginning
// (failing there, with the name of the object in the error, rather than guessing).
class FbScriptResume {
public:
    // The number of leading statements the database already holds; 0 for a script not begun.
    static int StatementsFound(FbConnection& connection, const QList<FbScriptStatement>& statements);
};
