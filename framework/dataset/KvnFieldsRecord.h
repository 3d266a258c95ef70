#pragma once

#include "framework/dataset/KvnRecordFields.h"

class TKvnFields;

// The mirror of a dataset's fields read as a record, so that the record helpers (names,
// addresses) run on it wherever the calculation runs.
class TKvnFieldsRecord : public KvnRecordFields {
public:
    explicit TKvnFieldsRecord(const TKvnFields& fields) : m_fields(fields) {}

    int FieldCount() const override;
    int FieldIndex(const QString& name) const override;
    QString FieldName(int index) const override;
    TKvnFieldKind FieldKind(int index) const override;
    bool IsDataField(int index) const override;
    QVariant FieldData(int index) const override;

private:
    const TKvnFields& m_fields;
};
