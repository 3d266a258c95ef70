#pragma once

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

#include <QString>
#include <QVariant>

// What tests write into a field of a dataset, by the field's name; they read it back through the
// data-module kit's readers.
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

} // namespace KvnTestFields
