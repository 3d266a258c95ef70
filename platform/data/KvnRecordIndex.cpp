#include "platform/data/KvnRecordIndex.h"

#include <algorithm>

void KvnRecordIndex::Build(const KvnRecordStore& store, const std::vector<quint32>& defaultRows) {
    m_rows = defaultRows;
    if (!m_keys.empty())
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](quint32 a, quint32 b) { return Compare(store, a, b) < 0; });
    m_valid = true;
}

int KvnRecordIndex::Compare(const KvnRecordStore& store, quint32 a, quint32 b) const {
    for (const Key& key : m_keys) {
        const int result = store.Column(key.Column).Compare(a, b, !key.CaseInsensitive);
        if (result != 0)
            return key.Descending ? -result : result;
    }
    return 0;
}

void KvnRecordIndex::InsertSorted(const KvnRecordStore& store, quint32 row) {
    const auto position = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                           [&](quint32 a, quint32 b) { return Compare(store, a, b) < 0; });
    m_rows.insert(position, row);
}

void KvnRecordIndex::Remove(quint32 row) {
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    if (found != m_rows.end())
        m_rows.erase(found);
}
