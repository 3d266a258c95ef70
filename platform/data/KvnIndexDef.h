#pragma once

#include "platform/data/KvnDataTypes.h"

#include <QString>

// A named order of a dataset's rows: fields separated by ';'. Descending and CaseInsensitive
// in the options hold for every field; DescFields and CaseInsFields name single fields.
struct KvnIndexDef {
    QString Name;
    QString Fields;
    KvnIndexOptions Options;
    QString DescFields;
    QString CaseInsFields;

    bool operator==(const KvnIndexDef&) const = default;
};
