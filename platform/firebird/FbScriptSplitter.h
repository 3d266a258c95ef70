#pragma once

#include <QList>
#include <QString>

// One statement of an SQL script and the line it starts on.
struct FbScriptStatement {
    QString sql;
    int line = 0;
};

// Cuts an SQL script into statements the way isql reads it: statements end with the current
// terminator (";" until SET TERM changes it, so procedure bodies can hold ";"), and a terminator
// inside quoted text ('...', "...") or a comment (--, /* */) ends nothing. SET TERM itself is
// consumed; empty statements and statements of comments only are dropped.
class FbScriptSplitter {
public:
    static QList<FbScriptStatement> Split(const QString& script);
};
