#pragma once

#include "platform/data/KvnDataTypes.h"

#include <QString>

// One column of a dataset's data as its provider describes it (or as the dataset's own data
// fields describe it when it is made in memory). For Bcd the size is the number of decimal
// places; for String the number of characters.
struct KvnFieldDef {
    QString Name;
    KvnFieldType DataType = KvnFieldType::Unknown;
    int Size = 0;
    bool Required = false;
};
