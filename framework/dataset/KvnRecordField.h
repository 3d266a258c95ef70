#pragma once

#include "framework/dataset/KvnRecordFields.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// One field of a dataset, read in the dataset's current record: after Next() the same object
// gives the next row's value. A null value (also: no current row) reads as an empty text, 0,
// false or an invalid date-time.
class TKvnRecordField {
public:
    TKvnRecordField(const KvnRecordFields& fields, int index) : m_fields(&fields), m_index(index) {}

    QString FieldName() const { return m_fields->FieldName(m_index); }
    TKvnFieldKind Kind() const { return m_fields->FieldKind(m_index); }
    bool IsDataField() const { return m_fields->IsDataField(m_index); }
    int Index() const { return m_index; }

    QVariant Value() const { return m_fields->FieldData(m_index); }
    bool IsNull() const { return Value().isNull(); }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    // A number other than 0, or a text beginning with T or Y (either case).
    bool AsBoolean() const;

private:
    const KvnRecordFields* m_fields;
    int m_index;
};
