#pragma once

#include "platform/data/KvnDataTypes.h"

#include <QString>
#include <vector>

class KvnRowLoader;

// A column of a table read from another program's file.
struct KvnTableColumn {
    QString name;
    KvnFieldType type = KvnFieldType::String;
    // Characters of a text column (at least 1); 0 for the other types.
    int size = 0;
};

// A table file read whole (a dBase table, a spreadsheet's sheet): its columns, then its rows into
// a dataset being opened (KvnDataSet::BeginLoad), column i at the loader's column i.
class KvnTableFile {
public:
    virtual ~KvnTableFile() = default;
    virtual const std::vector<KvnTableColumn>& Columns() const = 0;
    virtual void Fill(KvnRowLoader& loader) const = 0;
};
