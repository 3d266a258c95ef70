#pragma once

#include <QString>
#include <QVariant>

// A query that the application object gets from the session module through OnNewQuery and has
// run through OnExecSql; the object reads the result row by row. The session module wraps its
// own statement in this interface, so the application object never sees a connection.
// Column names are compared without regard to letter case (the server gives them upper-cased).
class KvnQuery {
public:
    virtual ~KvnQuery() = default;

    // No current row: an empty result, or the last row passed.
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual bool HasField(const QString& name) const = 0;
    // The column's value in the current row; a null QVariant without a row or such a column,
    // so that a result without rows reads as empty texts and zeros.
    virtual QVariant FieldValue(const QString& name) const = 0;
};
