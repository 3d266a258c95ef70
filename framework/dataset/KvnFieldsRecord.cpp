#include "framework/dataset/KvnFieldsRecord.h"

#include "framework/dataset/KvnFields.h"

int TKvnFieldsRecord::FieldCount() const {
    return m_fields.Count();
}

int TKvnFieldsRecord::FieldIndex(const QString& name) const {
    // Found by the mirror's name index; only the pointers are walked for the position.
    const TKvnField* field = m_fields.FindField(name);
    for (int i = 0; field && i < m_fields.Count(); ++i)
        if (m_fields.RField(i) == field)
            return i;
    return -1;
}

QString TKvnFieldsRecord::FieldName(int index) const {
    return m_fields.RField(index)->FieldName;
}

TKvnFieldKind TKvnFieldsRecord::FieldKind(int index) const {
    switch (m_fields.RField(index)->FValue.typeId()) {
    case QMetaType::QString:
        return TKvnFieldKind::String;
    case QMetaType::Int:
        return TKvnFieldKind::Integer;
    case QMetaType::LongLong:
        return TKvnFieldKind::LargeInt;
    case QMetaType::Double:
        return TKvnFieldKind::Float;
    case QMetaType::QDateTime:
        return TKvnFieldKind::DateTime;
    case QMetaType::QDate:
        return TKvnFieldKind::Date;
    case QMetaType::Bool:
        return TKvnFieldKind::Boolean;
    default:
        return TKvnFieldKind::Other;
    }
}

bool TKvnFieldsRecord::IsDataField(int index) const {
    return m_fields.RField(index)->FieldKind == KvnFieldKind::Data;
}

QVariant TKvnFieldsRecord::FieldData(int index) const {
    return m_fields.RField(index)->FValue;
}
