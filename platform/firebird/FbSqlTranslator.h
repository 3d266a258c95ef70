#pragma once

#include <QString>
#include <QStringList>

// SQL text with ":name" parameters turned into the positional "?" the server takes.
struct FbTranslatedSql {
    QString sql;
    // The name of each "?" in order, upper case; empty for a "?" written as such.
    QStringList names;
};

// Turns every occurrence of a ":name" parameter into "?", leaving alone quoted text ('...' and
// "..."), comments (-- and /* */) and the bodies of procedures: in DDL nothing is a parameter,
// and in EXECUTE BLOCK only its header before AS takes parameters (":name" in the body is a
// variable of the block).
class FbSqlTranslator {
public:
    static FbTranslatedSql Translate(const QString& sql);
};
