#pragma once

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

#include <QString>
#include <QVariant>

// What tests write into a field of a dataset and read back, by the field's name.
namespace KvnTestFields {

inline KvnField& Field(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

inline const KvnField& Field(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

// The value as it is, whatever its type.
inline void Set(KvnDataSet& d, const char* name, const QVariant& value) {
    Field(d, name).SetAsVariant(value);
}

// The text as a person types it: the field reads it in its own display format.
inline void SetText(KvnDataSet& d, const char* name, const QString& value) {
    Field(d, name).SetAsString(value);
}

// The text without the blanks a CHAR column pads it with.
inline QString Text(const KvnDataSet& d, const char* name) {
    return Field(d, name).AsString().trimmed();
}

// The text exactly as the field gives it.
inline QString RawText(const KvnDataSet& d, const char* name) {
    return Field(d, name).AsString();
}

inline int Int(const KvnDataSet& d, const char* name) {
    return Field(d, name).AsInteger();
}

inline double Num(const KvnDataSet& d, const char* name) {
    return Field(d, name).AsFloat();
}

} // namespace KvnTestFields
