#include "platform/data/KvnRecordIndex.h"
#include "platform/data/KvnTextOrder.h"

#include <QHash>
#include <algorithm>

namespace {

// Every row's place among the distinct texts of a column (0 for null, equal places for texts
// the key does not tell apart). Lists hold the same names many times over, so the texts are
// grouped by their bytes and only the distinct ones decoded and compared.
std::vector<quint32> TextRanks(const KvnColumn& column, const std::vector<quint32>& rows, qint64 rowCount,
                               bool caseSensitive) {
    QHash<QByteArrayView, quint32> groups;
    std::vector<quint32> groupOf(size_t(rowCount), 0);
    std::vector<QString> texts;
    for (const quint32 row : rows) {
        if (column.IsNull(row))
            continue;
        const QByteArrayView bytes = column.Utf8(row);
        const auto found = groups.constFind(bytes);
        if (found != groups.constEnd()) {
            groupOf[row] = *found;
            continue;
        }
        texts.push_back(QString::fromUtf8(bytes));
        groups.insert(bytes, quint32(texts.size()));
        groupOf[row] = quint32(texts.size());
    }
    // Sorting the distinct texts reads packed keys held together; texts only on ties.
    struct Entry {
        KvnTextOrder::PrimaryKey key;
        quint32 group;
    };
    std::vector<Entry> entries(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        entries[i] = Entry{KvnTextOrder::MakePrimaryKey(texts[i]), quint32(i + 1)};
    const auto compare = [&](const Entry& a, const Entry& b) {
        if (a.key != b.key)
            return a.key < b.key ? -1 : 1;
        return KvnTextOrder::Compare(texts[a.group - 1], texts[b.group - 1], caseSensitive);
    };
    std::sort(entries.begin(), entries.end(),
              [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    std::vector<quint32> rankOfGroup(texts.size() + 1, 0);
    quint32 rank = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || compare(entries[i - 1], entries[i]) != 0)
            ++rank;
        rankOfGroup[entries[i].group] = rank;
    }
    for (const quint32 row : rows)
        groupOf[row] = rankOfGroup[groupOf[row]];
    return groupOf;
}

} // namespace

void KvnRecordIndex::Build(const KvnRecordStore& store, const std::vector<quint32>& defaultRows) {
    m_rows = defaultRows;
    m_valid = true;
    if (m_keys.empty())
        return;
    // Text keys sort by rank; other keys compare their values.
    std::vector<std::vector<quint32>> ranks(m_keys.size());
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const KvnColumn& column = store.Column(m_keys[i].Column);
        if (KvnIsStringType(column.Type()))
            ranks[i] = TextRanks(column, m_rows, store.RowCount(), !m_keys[i].CaseInsensitive);
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](quint32 a, quint32 b) {
        for (size_t i = 0; i < m_keys.size(); ++i) {
            int result = 0;
            if (!ranks[i].empty())
                result = ranks[i][a] == ranks[i][b] ? 0 : (ranks[i][a] < ranks[i][b] ? -1 : 1);
            else
                result = store.Column(m_keys[i].Column).Compare(a, b, !m_keys[i].CaseInsensitive);
            if (result != 0)
                return m_keys[i].Descending ? result > 0 : result < 0;
        }
        return false;
    });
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
