#pragma once

#include "framework/dataset/KvnFields.h"
#include "platform/data/KvnField.h"

#include <QString>
#include <QVariant>

// What the stores' calculated-field routines share in reading and writing a row's field mirror.

// A number field of the mirror; 0 when the record lacks it.
inline double Rzeczywista(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field ? field->AsFloat() : 0;
}

// Sets a field of the mirror when the record has it (one routine serves datasets that lack some of
// its fields); a text is cut to the field's size.
inline void UstawWartosc(TKvnFields& f, const char* name, const QVariant& value) {
    TKvnField* field = f.FindField(QString::fromLatin1(name));
    if (!field)
        return;
    const int size = field->Field ? field->Field->Size() : 0;
    if (value.typeId() == QMetaType::QString && size > 0)
        field->FValue = value.toString().left(size);
    else
        field->FValue = value;
}
