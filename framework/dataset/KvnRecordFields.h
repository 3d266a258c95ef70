#pragma once

#include <QString>
#include <QVariant>

// What kind of value a field holds, as the SQL helpers tell them apart.
enum class TKvnFieldKind {
    String,
    Memo,
    Integer,
    LargeInt,
    Float,
    DateTime,
    Date,
    Time,
    Boolean,
    Blob,
    Other
};

// The fields of a dataset's current record: a query's row now, the client dataset's record
// later. The SQL builders and the field accessor work on this alone.
class KvnRecordFields {
public:
    virtual ~KvnRecordFields() = default;

    virtual int FieldCount() const = 0;
    // -1 when there is no such field; names compare without regard to letter case.
    virtual int FieldIndex(const QString& name) const = 0;
    virtual QString FieldName(int index) const = 0;
    virtual TKvnFieldKind FieldKind(int index) const = 0;
    // False for calculated and look-up fields, which no table holds.
    virtual bool IsDataField(int index) const = 0;
    // The value in the current record; a null QVariant without a current record.
    virtual QVariant FieldData(int index) const = 0;
    // The value as a statement's parameter takes it: FieldData, unless the record holds it in a
    // form the database takes without a conversion.
    virtual QVariant StatementData(int index) const { return FieldData(index); }
};
