#include "platform/data/KvnRecordStore.h"

#include <algorithm>

void KvnRecordStore::Reset(const std::vector<KvnFieldType>& columnTypes, int dataColumns) {
    m_columns.clear();
    for (const KvnFieldType type : columnTypes)
        m_columns.push_back(KvnColumn::Create(type));
    m_dataColumns = dataColumns;
    Clear();
}

void KvnRecordStore::Clear() {
    m_journals.clear();
    for (auto& column : m_columns)
        column->Clear();
    // The room of a few rows stays, as the columns keep theirs, for a store opened again and again.
    constexpr size_t kept = 16;
    m_status.clear();
    if (m_status.capacity() > kept)
        m_status.shrink_to_fit();
    m_columnRows = 0;
    m_originals.clear();
    m_changeOrder.clear();
    m_changeCount = 0;
    m_master.clear();
    if (m_master.capacity() > kept)
        m_master.shrink_to_fit();
}

void KvnRecordStore::Reserve(qint64 rows) {
    for (auto& column : m_columns)
        column->Reserve(rows);
    m_status.reserve(size_t(rows));
    m_master.reserve(size_t(rows));
}

void KvnRecordStore::Squeeze() {
    for (auto& column : m_columns)
        column->Squeeze(qsizetype(m_status.size()));
    m_columnRows = m_status.size();
    m_status.shrink_to_fit();
    m_master.shrink_to_fit();
}

quint32 KvnRecordStore::AppendRow() {
    const size_t row = m_status.size();
    // Columns take null rows in blocks (growing with the rows), not one call each per row.
    if (row >= m_columnRows) {
        const size_t block = std::clamp(row, size_t(16), size_t(4096));
        for (auto& column : m_columns)
            column->AppendNulls(qsizetype(block));
        m_columnRows += block;
    }
    m_status.push_back(KvnRowStatus::Unmodified);
    return quint32(row);
}

namespace {

// The values of a row's first `count` columns.
std::vector<QVariant> ReadColumns(const std::vector<std::unique_ptr<KvnColumn>>& columns, quint32 row,
                                  int count) {
    std::vector<QVariant> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        values.push_back(columns[size_t(i)]->Get(row));
    return values;
}

} // namespace

std::vector<QVariant> KvnRecordStore::ReadRow(quint32 row) const {
    return ReadColumns(m_columns, row, ColumnCount());
}

void KvnRecordStore::WriteRow(quint32 row, const std::vector<QVariant>& values) {
    for (size_t i = 0; i < m_columns.size() && i < values.size(); ++i)
        m_columns[i]->Set(row, values[i]);
}

void KvnRecordStore::Log(quint32 row) {
    m_changeOrder.push_back(row);
    ++m_changeCount;
    // Rows reverted and changed again leave stale entries behind; drop them now and then.
    if (m_changeOrder.size() > size_t(m_changeCount) * 2 + 64) {
        const std::vector<quint32> rows = ChangedRows();
        m_changeOrder = rows;
    }
}

void KvnRecordStore::Edit(quint32 row, const std::vector<QVariant>& values, bool log,
                          std::vector<QVariant>* before) {
    Remember(row);
    if (log && m_status[row] == KvnRowStatus::Unmodified) {
        if (before != nullptr && before->size() >= size_t(m_dataColumns)) {
            before->resize(size_t(m_dataColumns));
            m_originals[row] = std::move(*before);
        } else {
            m_originals[row] = ReadColumns(m_columns, row, m_dataColumns);
        }
        m_status[row] = KvnRowStatus::Modified;
        Log(row);
    }
    // An edit changes a few fields of a row: the rest would be encoded again for nothing (a text
    // column would keep a second copy of every text).
    for (size_t i = 0; i < m_columns.size() && i < values.size(); ++i)
        if (!m_columns[i]->Equals(row, values[i]))
            m_columns[i]->Set(row, values[i]);
}

quint32 KvnRecordStore::Insert(const std::vector<QVariant>& values, bool log) {
    const quint32 row = AppendRow();
    WriteRow(row, values);
    if (log) {
        m_status[row] = KvnRowStatus::Inserted;
        Log(row);
    }
    return row;
}

bool KvnRecordStore::Delete(quint32 row, bool log) {
    Remember(row);
    const KvnRowStatus status = m_status[row];
    if (status == KvnRowStatus::Inserted) {
        m_status[row] = KvnRowStatus::Dead;
        --m_changeCount;
        return false;
    }
    if (!log) {
        if (status == KvnRowStatus::Modified) {
            m_originals.erase(row);
            --m_changeCount;
        }
        m_status[row] = KvnRowStatus::Dead;
        return false;
    }
    if (status == KvnRowStatus::Unmodified)
        Log(row);
    m_status[row] = KvnRowStatus::Deleted;
    return true;
}

void KvnRecordStore::StartJournal() {
    Journal& journal = m_journals.emplace_back();
    journal.rows = quint32(m_status.size());
    journal.changeOrder = m_changeOrder;
    journal.changeCount = m_changeCount;
    journal.master = m_master;
}

void KvnRecordStore::DropJournal() {
    if (!m_journals.empty())
        m_journals.pop_back();
}

void KvnRecordStore::Remember(quint32 row, bool values, bool takeOriginal) {
    std::optional<Before> before;
    for (Journal& journal : m_journals) {
        if (row >= journal.rows)
            continue;
        if (const auto kept = journal.before.find(row); kept != journal.before.end()) {
            // Kept by an accepted change, which left the values as the journal found them.
            if (values && !kept->second.values)
                kept->second.values = ReadRow(row);
            continue;
        }
        if (!before) {
            before.emplace();
            if (values)
                before->values = ReadRow(row);
            before->status = m_status[row];
            if (const auto original = m_originals.find(row); original != m_originals.end())
                before->original = takeOriginal ? std::move(original->second) : original->second;
        }
        if (&journal == &m_journals.back())
            journal.before.emplace(row, std::move(*before));
        else
            journal.before.emplace(row, *before);
    }
}

bool KvnRecordStore::RollbackJournal() {
    if (m_journals.empty())
        return false;
    const Journal journal = std::move(m_journals.back());
    m_journals.pop_back();
    if (journal.before.empty() && m_status.size() == journal.rows && m_changeCount == journal.changeCount &&
        m_master == journal.master)
        return false;
    for (size_t row = journal.rows; row < m_status.size(); ++row) {
        m_status[row] = KvnRowStatus::Dead;
        m_originals.erase(quint32(row));
    }
    for (const auto& [row, b] : journal.before) {
        if (b.values)
            WriteRow(row, *b.values);
        m_status[row] = b.status;
        if (b.original)
            m_originals[row] = *b.original;
        else
            m_originals.erase(row);
    }
    m_changeOrder = journal.changeOrder;
    m_master = journal.master;
    m_master.erase(std::remove_if(m_master.begin(), m_master.end(),
                                  [this](quint32 row) { return m_status[row] == KvnRowStatus::Dead; }),
                   m_master.end());
    m_changeCount = int(ChangedRows().size());
    return true;
}

// A change undone on purpose (a refused change cancelled) stays undone after a rollback: it is
// not kept in the journal.
void KvnRecordStore::Revert(quint32 row) {
    const KvnRowStatus status = m_status[row];
    if (status == KvnRowStatus::Unmodified || status == KvnRowStatus::Dead)
        return;
    --m_changeCount;
    if (status == KvnRowStatus::Inserted) {
        m_status[row] = KvnRowStatus::Dead;
        return;
    }
    const auto original = m_originals.find(row);
    if (original != m_originals.end()) {
        for (int i = 0; i < m_dataColumns; ++i)
            m_columns[size_t(i)]->Set(row, original->second[size_t(i)]);
        m_originals.erase(original);
    }
    m_status[row] = KvnRowStatus::Unmodified;
}

void KvnRecordStore::Accept(quint32 row) {
    const KvnRowStatus status = m_status[row];
    const bool changed = status != KvnRowStatus::Unmodified && status != KvnRowStatus::Dead;
    Remember(row, false, changed);
    if (!changed)
        return;
    --m_changeCount;
    m_originals.erase(row);
    m_status[row] = status == KvnRowStatus::Deleted ? KvnRowStatus::Dead : KvnRowStatus::Unmodified;
    if (status == KvnRowStatus::Deleted)
        m_master.erase(std::remove(m_master.begin(), m_master.end(), row), m_master.end());
}

void KvnRecordStore::AcceptAll() {
    if (!m_journals.empty())
        for (const quint32 row : ChangedRows())
            Remember(row, false);
    bool deleted = false;
    for (const quint32 row : ChangedRows()) {
        deleted = deleted || m_status[row] == KvnRowStatus::Deleted;
        m_status[row] =
            m_status[row] == KvnRowStatus::Deleted ? KvnRowStatus::Dead : KvnRowStatus::Unmodified;
    }
    if (deleted)
        m_master.erase(std::remove_if(m_master.begin(), m_master.end(),
                                      [this](quint32 row) { return m_status[row] == KvnRowStatus::Dead; }),
                       m_master.end());
    m_originals.clear();
    m_changeOrder.clear();
    m_changeCount = 0;
}

std::vector<quint32> KvnRecordStore::ChangedRows() const {
    std::vector<quint32> rows;
    rows.reserve(size_t(m_changeCount));
    std::vector<bool> seen(m_status.size(), false);
    for (const quint32 row : m_changeOrder) {
        const KvnRowStatus status = m_status[row];
        if (seen[row] || status == KvnRowStatus::Unmodified || status == KvnRowStatus::Dead)
            continue;
        seen[row] = true;
        rows.push_back(row);
    }
    return rows;
}

const std::vector<QVariant>* KvnRecordStore::Original(quint32 row) const {
    const auto original = m_originals.find(row);
    return original == m_originals.end() ? nullptr : &original->second;
}

QVariant KvnRecordStore::OriginalValue(quint32 row, int column) const {
    if (m_status[row] == KvnRowStatus::Inserted)
        return {};
    if (const auto* original = Original(row); original && column < m_dataColumns)
        return (*original)[size_t(column)];
    return m_columns[size_t(column)]->Get(row);
}

size_t KvnRecordStore::MemoryBytes() const {
    size_t bytes = m_status.capacity() + m_master.capacity() * sizeof(quint32) +
                   m_changeOrder.capacity() * sizeof(quint32);
    for (const auto& column : m_columns)
        bytes += column->MemoryBytes();
    for (const auto& [row, values] : m_originals)
        bytes += sizeof(row) + values.capacity() * sizeof(QVariant) + 32;
    return bytes;
}
