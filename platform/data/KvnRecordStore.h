#pragma once

#include "platform/data/KvnColumn.h"

#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// What the change log says of a row. Dead rows are gone for good (an inserted row deleted
// again, or a deletion already resolved); their values stay in the columns until clearing.
enum class KvnRowStatus : quint8 { Unmodified, Modified, Inserted, Deleted, Dead };

// The rows of a dataset: typed columns (data columns first, then the internally calculated
// ones), each row's change-log status, the values a changed row had before its first change,
// and the loaded order including deleted rows that can still come back.
class KvnRecordStore {
public:
    void Reset(const std::vector<KvnFieldType>& columnTypes, int dataColumns);
    void Clear();

    int ColumnCount() const { return int(m_columns.size()); }
    int DataColumnCount() const { return m_dataColumns; }
    KvnColumn& Column(int index) { return *m_columns[size_t(index)]; }
    const KvnColumn& Column(int index) const { return *m_columns[size_t(index)]; }

    qint64 RowCount() const { return qint64(m_status.size()); }
    void Reserve(qint64 rows);
    void Squeeze();
    quint32 AppendRow();
    KvnRowStatus Status(quint32 row) const { return m_status[row]; }
    bool IsAlive(quint32 row) const {
        return m_status[row] != KvnRowStatus::Deleted && m_status[row] != KvnRowStatus::Dead;
    }

    std::vector<QVariant> ReadRow(quint32 row) const;
    void WriteRow(quint32 row, const std::vector<QVariant>& values);

    // The change log. `log` false merges the change at once. `before`, when the caller holds it,
    // is the row as the store has it now (read when its edit began): the first logged change of
    // the row takes its originals from there instead of reading the row again.
    void Edit(quint32 row, const std::vector<QVariant>& values, bool log,
              std::vector<QVariant>* before = nullptr);
    quint32 Insert(const std::vector<QVariant>& values, bool log);
    // Returns whether the row stays in the loaded order as a deleted row.
    bool Delete(quint32 row, bool log);
    // Undoes the row's change; an inserted row dies.
    void Revert(quint32 row);
    // The row's change is resolved: it becomes the row as read.
    void Accept(quint32 row);
    void AcceptAll();
    int ChangeCount() const { return m_changeCount; }
    // Changed rows in the order of their first change.
    std::vector<quint32> ChangedRows() const;
    const std::vector<QVariant>* Original(quint32 row) const;
    QVariant OriginalValue(quint32 row, int column) const;

    // The journals of nested transaction levels, innermost last: from StartJournal the first
    // change of every row keeps the row as it was (its values, status and values before its
    // first change) in each journal that lacks it. RollbackJournal puts back what the innermost
    // kept and lets the rows added since die, so the store says again what it said when that
    // journal began; whether anything changed. DropJournal forgets the innermost (the outer ones
    // know the earlier state of every row it kept); Clear ends them all.
    void StartJournal();
    int JournalCount() const { return int(m_journals.size()); }
    void DropJournal();
    bool RollbackJournal();

    // DEFAULT_ORDER, deleted rows included.
    std::vector<quint32>& Master() { return m_master; }
    const std::vector<quint32>& Master() const { return m_master; }

    size_t MemoryBytes() const;

private:
    void Log(quint32 row);
    // `values` false: the change at hand leaves the row's values as they are (an accepted
    // change), so only its status and original values need keeping until a later change.
    // `takeOriginal`: the change at hand drops the row's original values, which move into the
    // journal instead of being copied there.
    void Remember(quint32 row, bool values = true, bool takeOriginal = false);

    struct Before {
        std::optional<std::vector<QVariant>> values;
        KvnRowStatus status = KvnRowStatus::Unmodified;
        std::optional<std::vector<QVariant>> original;
    };
    struct Journal {
        quint32 rows = 0;
        std::unordered_map<quint32, Before> before;
        std::vector<quint32> changeOrder;
        int changeCount = 0;
        std::vector<quint32> master;
    };

    std::vector<std::unique_ptr<KvnColumn>> m_columns;
    int m_dataColumns = 0;
    // The rows every column holds: the store's rows and null rows kept ready past them.
    size_t m_columnRows = 0;
    std::vector<KvnRowStatus> m_status;
    std::unordered_map<quint32, std::vector<QVariant>> m_originals;
    std::vector<quint32> m_changeOrder;
    int m_changeCount = 0;
    std::vector<quint32> m_master;
    std::vector<Journal> m_journals;
};
