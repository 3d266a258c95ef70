#pragma once

#include <QString>

class KvnField;

// The path a field's history and hints are kept under: the table of its open client dataset
// (the dataset's name when it has no table), a point and the field's name; for a field of a
// memo-record dataset the table of the memo column's dataset, the memo column, the section and
// the key, joined by points. Empty for any other dataset and for no field.
QString FieldHistoryName(const KvnField* field);
