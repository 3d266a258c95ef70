#pragma once

#include "platform/data/KvnDataTypes.h"

#include <initializer_list>
#include <span>

class KvnDataSet;
class QObject;
class TKvnClientDataSet;

// One field of a module's table of fields: its name, type and, for a text, its size.
struct KvnFieldSpec {
    const char* name;
    KvnFieldType type;
    int size;
};

using KvnFieldTable = std::span<const KvnFieldSpec>;

// The types in the short spelling the tables use.
namespace KvnFieldTypes {
constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType F = KvnFieldType::Float;
constexpr KvnFieldType B = KvnFieldType::Boolean;
constexpr KvnFieldType DT = KvnFieldType::DateTime;
} // namespace KvnFieldTypes

// Missing: a name the dataset has already keeps its field (a calculated name may also be a column
// of the query).
enum class KvnAddFields { All, Missing };

// Adds the table's fields to the dataset, calculated ones unless told otherwise.
void AddFields(KvnDataSet& d, KvnFieldTable table, KvnFieldKind kind = KvnFieldKind::Calculated,
               KvnAddFields which = KvnAddFields::All);

inline void AddFields(KvnDataSet& d, std::initializer_list<KvnFieldSpec> table,
                      KvnFieldKind kind = KvnFieldKind::Calculated, KvnAddFields which = KvnAddFields::All) {
    AddFields(d, KvnFieldTable(table.begin(), table.size()), kind, which);
}

// A module's working dataset in memory only, open and empty, its changes merged at once: the data
// fields of the one table and the calculated ones of the other.
TKvnClientDataSet* NowyZbiorWPamieci(QObject* owner, const char* name, KvnFieldTable fields,
                                     KvnFieldTable calculated = {});
