#pragma once

#include "platform/data/KvnIndexDef.h"
#include "platform/data/KvnRecordStore.h"

#include <vector>

// One order of the live rows of a store: the loaded order (no keys) or a sort by key columns.
// Sorting is stable, so rows with equal keys keep the loaded order.
class KvnRecordIndex {
public:
    struct Key {
        int Column = 0;
        bool Descending = false;
        bool CaseInsensitive = false;
    };

    KvnRecordIndex() = default;
    KvnRecordIndex(const KvnIndexDef& def, std::vector<Key> keys) : m_def(def), m_keys(std::move(keys)) {}

    const KvnIndexDef& Def() const { return m_def; }
    const std::vector<Key>& Keys() const { return m_keys; }
    bool IsDefaultOrder() const { return m_keys.empty(); }

    std::vector<quint32>& Rows() { return m_rows; }
    const std::vector<quint32>& Rows() const { return m_rows; }
    bool Valid() const { return m_valid; }
    void Invalidate() {
        m_valid = false;
        m_rows.clear();
        m_rows.shrink_to_fit();
    }

    // Sorts the rows of the default order (live rows in loaded order).
    void Build(const KvnRecordStore& store, const std::vector<quint32>& defaultRows);
    int Compare(const KvnRecordStore& store, quint32 a, quint32 b) const;
    // Puts a row after the rows whose keys are equal or less.
    void InsertSorted(const KvnRecordStore& store, quint32 row);
    void Remove(quint32 row);

private:
    KvnIndexDef m_def;
    std::vector<Key> m_keys;
    std::vector<quint32> m_rows;
    bool m_valid = false;
};
