#pragma once

#include "platform/core/KvnError.h"
#include "platform/data/KvnBookmark.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/data/KvnField.h"
#include "platform/data/KvnFieldDefs.h"
#include "platform/data/KvnIndexDefs.h"
#include "platform/data/KvnNameIndex.h"
#include "platform/data/KvnRecordIndex.h"
#include "platform/data/KvnRecordStore.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The datasets' side of the transactions of the thread. A unit of work opens a level for its
// transaction, and a step run inside it opens one within: while a level is open, every dataset
// that changes its rows, its edit or reads its rows anew is kept as the level first saw it. A
// rollback puts each back (a dataset read anew is read again from the database), so rows whose
// writes were undone say again what is stored, an edit is again in progress with what the user
// typed and a retry starts from there. A commit hands the datasets to the level around it.
namespace KvnDataSetJournal {
int Open();
void Commit(int level);
void Rollback(int level);
} // namespace KvnDataSetJournal

class KvnDataSource;
class KvnRowLoader;
class KvnRecordPeek;

// An in-memory dataset: typed rows with a change log, a cursor with states and the events of
// every operation, named indexes, a filter, calculated fields and data links. Datasets fed by a
// provider, and datasets over a memo column, derive from it and take part through the
// protected hooks (every Do... hook calls the event of the same name by default).
//
// Event order:
//   Open    BeforeOpen, [rows loaded], AfterOpen, AfterScroll
//   Close   BeforeClose, AfterClose (an edit is dropped without Cancel events)
//   Scroll  [pending edit posted or cancelled], BeforeScroll, AfterScroll
//   Insert/Append  BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   Edit    BeforeEdit, AfterEdit          (on an empty dataset Edit inserts)
//   Post    [links write pending text], BeforePost, [required fields], AfterPost
//   Cancel  BeforeCancel, AfterCancel
//   Delete  BeforeDelete, BeforeScroll, AfterDelete, AfterScroll   (while inserting: Cancel)
// An exception in a Before event stops the operation with everything as it was.
class KvnDataSet : public QObject {
    Q_OBJECT

public:
    using Event = std::function<void(KvnDataSet&)>;
    using FilterRecordEvent = std::function<void(KvnDataSet&, bool& accept)>;
    using ReconcileErrorEvent = std::function<void(KvnDataSet&, const EKvnError& error, KvnUpdateKind kind,
                                                   KvnReconcileAction& action)>;

    // One changed row of the change log, for resolving it into statements.
    struct Change {
        qint64 Row = -1;
        KvnUpdateStatus Status = KvnUpdateStatus::Unmodified;
    };

    explicit KvnDataSet(QObject* parent = nullptr);
    ~KvnDataSet() override;

    // Structure. Fields attached before opening are persistent: with persistent data fields
    // only those are bound to the columns; otherwise every column gets a dynamic field, in
    // column order, before the persistent calculated and look-up fields. FieldDefs left empty
    // at opening are taken from the persistent data fields (and then kept).
    KvnFieldDefs& FieldDefs() { return m_fieldDefs; }
    const KvnFieldDefs& FieldDefs() const { return m_fieldDefs; }
    int FieldCount() const { return int(m_fieldList.size()); }
    KvnField* Field(int index) const { return m_fieldList.at(size_t(index)); }
    const std::vector<KvnField*>& Fields() const { return m_fieldList; }
    // Names compare without regard to case; a missing field raises "Pole 'X' nie istnieje".
    KvnField& FieldByName(const QString& fieldName) const;
    KvnField* FindField(const QString& fieldName) const;
    KvnField* AddField(const QString& fieldName, KvnFieldType type, int size = 0,
                       KvnFieldKind kind = KvnFieldKind::Data);
    KvnField* AttachField(std::unique_ptr<KvnField> field);
    std::unique_ptr<KvnField> DetachField(KvnField* field);
    void ClearFields();
    // FieldName;FieldName lists as fields (every name must exist).
    std::vector<KvnField*> FieldsByNames(const QString& fieldNames) const;
    // Changes whenever a field comes, goes, moves or is renamed, to a number no dataset had
    // before: while it stays, a field found by name is still that field of this dataset.
    quint64 FieldsVersion() const { return m_fieldsVersion; }

    // Activity.
    void Open();
    void Close();
    bool Active() const { return m_state != KvnDataSetState::Inactive; }
    void SetActive(bool active);
    // Opens an empty dataset on the column definitions, or on the persistent data fields when
    // there are no definitions.
    void CreateDataSet();
    // All rows and the change log go; the dataset stays open.
    void EmptyDataSet();
    // Reloads the rows (RefreshData) and stays on the same record when it is still there.
    void Refresh();
    KvnDataSetState State() const { return m_state; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool CanModify() const { return Active() && !m_readOnly; }
    // When off, calculated fields are not recomputed after each change while editing.
    bool AutoCalcFields() const { return m_autoCalcFields; }
    void SetAutoCalcFields(bool on) { m_autoCalcFields = on; }
    // When off, posts and deletes are merged at once and leave nothing to resolve.
    bool LogChanges() const { return m_logChanges; }
    void SetLogChanges(bool on) { m_logChanges = on; }

    // Navigation. RecNo counts from 1 in the current order and filter (-1 while inserting).
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const { return int(m_view.size()); }
    bool IsEmpty() const { return m_view.empty() && m_state != KvnDataSetState::Insert; }
    // Whether this dataset itself translates Polish letters of stored 8-bit text, so that
    // readers of its text columns (memo datasets) do not translate them a second time.
    bool TranslatesStoredText() const { return TranslatesText(); }

    KvnBookmark GetBookmark() const;
    // Raises "Nie znaleziono rekordu" for a record that is gone or filtered out.
    void GotoBookmark(const KvnBookmark& bookmark);
    bool BookmarkValid(const KvnBookmark& bookmark) const;

    // keyFields separated by ';'; keyValues a single value or a QVariantList with one value per
    // field. Texts compare per the options; other values are converted to the field's type (a
    // value that does not convert matches nothing). The first match in the current order
    // becomes the current record. When the first key field is the active index's first field
    // the search halves the rows instead of reading them all.
    bool Locate(const QString& keyFields, const QVariant& keyValues, KvnLocateOptions options = {});
    // The resultFields (';'-separated: a QVariantList) of the first record whose keys equal the
    // values, without moving; null when there is none.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // Editing.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a changed record or cancels an unchanged one being edited or inserted.
    void CheckBrowseMode();
    // Data links write their pending text into the fields.
    void UpdateRecord();
    bool Modified() const { return m_modified; }

    // The change log.
    int ChangeCount() const { return m_store.ChangeCount(); }
    void MergeChangeLog();
    void CancelUpdates();
    // Undoes the changes of the current record (a new record goes away).
    void RevertRecord();
    KvnUpdateStatus UpdateStatus() const;
    // Resolving: the changed rows in the order of their first change; their values as they
    // are and as they were read (null for inserted rows), in the field's public form, or with
    // forDatabase in the form a statement parameter takes: the stored form (Currency and Bcd
    // as qlonglong units of field.Scale(), exact) with texts as the database keeps them
    // (TranslateText towards OEM).
    std::vector<Change> Changes() const;
    QVariant ChangeValue(qint64 row, const KvnField& field, bool forDatabase = false) const;
    QVariant ChangeOldValue(qint64 row, const KvnField& field, bool forDatabase = false) const;
    bool ChangeFieldModified(qint64 row, const KvnField& field) const;
    // A resolved change becomes the row as read; a reverted one is undone.
    void AcceptChange(qint64 row);
    // The end of a journal level that kept this dataset (KvnDataSetJournal): a rollback puts it
    // back as the level first saw it. Whether the dataset passes to the level around it.
    bool EndJournal(int level, bool rollback);
    void RevertChange(qint64 row);
    // Sends all changes to where the data came from; the number of errors. The engine itself
    // has nowhere to send them: a dataset with a provider overrides ApplyChanges.
    int ApplyUpdates(int maxErrors);
    // Asks OnReconcileError what to do with a change that could not be resolved (default: Skip).
    KvnReconcileAction ReconcileError(const EKvnError& error, KvnUpdateKind kind);

    // Indexes. An empty name and DEFAULT_ORDER are the loaded order. IndexFieldNames sorts by
    // the fields, ascending and case-sensitive, without a named index.
    KvnIndexDefs& IndexDefs() { return m_indexDefs; }
    void AddIndex(const QString& name, const QString& fields, KvnIndexOptions options = {},
                  const QString& descFields = {}, const QString& caseInsFields = {});
    void DeleteIndex(const QString& name);
    QString IndexName() const { return m_indexFieldNames.isEmpty() ? m_indexName : QString(); }
    void SetIndexName(const QString& name);
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString& fieldNames);

    // Filter: OnFilterRecord decides for every row. Refilter asks again after the conditions
    // changed while the filter is on.
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);
    void Refilter();

    // While disabled, data links hear nothing; the last EnableControls tells them of the state
    // and that the data changed.
    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // For views over the dataset (grids): rows shown, counting a record being inserted, and the
    // position of the current one. Read other rows through KvnRecordPeek.
    int DisplayRecordCount() const;
    int DisplayPosition() const;
    int InsertPosition() const { return m_state == KvnDataSetState::Insert ? m_insertPos : -1; }

    // Bytes the rows take (for measuring).
    size_t MemoryBytes() const;

    // The UTF-8 bytes a text field of the current record is stored in, without decoding (a long
    // text's array shared, a short one's copied);
    // nothing while the record is edited or when the field is null or holds no text.
    std::optional<QByteArray> StoredUtf8(const KvnField& field) const;

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Event BeforeRefresh, AfterRefresh;
    Event OnNewRecord;
    // Runs in state CalcFields; writes the calculated and internally calculated fields.
    Event OnCalcFields;
    FilterRecordEvent OnFilterRecord;
    ReconcileErrorEvent OnReconcileError;

protected:
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoBeforeRefresh();
    virtual void DoAfterRefresh();
    virtual void DoOnNewRecord();
    // Called whenever a record's calculated values are needed: when it is shown, filtered,
    // searched on a calculated field, and after a change while editing (AutoCalcFields).
    // Calculated values are kept for the current record until it moves or changes; a dataset
    // with a cache by record key overrides this hook.
    virtual void DoOnCalcFields();
    virtual void DoFilterRecord(bool& accept);
    // Called before fields are detached or freed, while every field still exists: whoever keeps
    // pointers to them lets go here.
    virtual void FieldsLeaving() {}
    virtual void DoReconcileError(const EKvnError& error, KvnUpdateKind kind, KvnReconcileAction& action);

    // Fills the rows at Open: set FieldDefs, then BeginLoad and add the rows. The default
    // opens an empty dataset.
    virtual void OpenData();
    // Fills the rows again for Refresh (same way); the default keeps the rows.
    virtual void RefreshData();
    virtual int ApplyChanges(int maxErrors);

    // The 8-bit text translation step: called on every text loaded (toOem false) and on texts
    // given for the database (toOem true). A dataset that translates overrides both.
    virtual bool TranslatesText() const { return false; }
    virtual void TranslateText(QChar* text, qsizetype length, bool toOem) const;

    // Starts loading rows (in OpenData or RefreshData): the columns are made from FieldDefs and
    // the fields, and all rows go.
    KvnRowLoader BeginLoad();

    // The current record's calculated values are computed again at their next reading (after
    // a cache was emptied or calculation switched back on); controls are told to read again.
    void InvalidateCalcFields();

    void CheckActive() const;
    void CheckInactive() const;
    void CheckEditing() const;

private:
    friend class KvnField;
    friend class KvnRowLoader;
    friend class KvnRecordPeek;
    friend class KvnDataSource;

    // The record the fields read at the moment, and its calculated values.
    struct RecordBuffer {
        qint64 row = -1;
        bool edit = false;
        std::vector<QVariant> calc;
        bool calcValid = false;
    };

    // Fields.
    int FieldIndex(const KvnField* field) const;
    void MoveField(KvnField* field, int index);
    void FieldLayoutChanged();
    // The list of fields or a field's name changed.
    void FieldNamesChanged();
    QVariant ReadField(const KvnField& field) const;
    // Whether the field reads as null, without copying or decoding the value itself (a large
    // text is decoded from its UTF-8 bytes at every read).
    bool FieldIsNull(const KvnField& field) const;
    QVariant ReadOldField(const KvnField& field) const;
    void WriteField(KvnField& field, const QVariant& stored);
    // A calculated date-time taking a date-time column of the record being calculated: the
    // column's kept form goes into the calculated value as it is, made a QDateTime when read.
    // False when the two are not such fields.
    bool CopyDateTime(KvnField& target, const KvnField& source);
    void BindFields();
    void CreateDynamicFields();

    // Rows and orders.
    void PrepareStore();
    void FinishLoad();
    void ComputeInternalCalcs();
    std::vector<quint32> DefaultRows() const;
    KvnRecordIndex& ActiveIndex();
    KvnRecordIndex MakeIndex(const KvnIndexDef& def) const;
    void ActivateIndex(const QString& name, const QString& fieldNames);
    void RebuildView();
    void EvaluateFilter();
    bool FilterAccepts(quint32 row);
    void ReplaceRowInOrders(quint32 row, bool inserted, qint64 insertBefore);
    void RemoveRowFromOrders(quint32 row);
    void ResyncTo(qint64 row, int fallbackPosition);
    qint64 CurrentRow() const;
    int ViewPosition(qint64 row) const;
    void SetPosition(int position);
    void SwitchView(bool evaluateFilter);
    void ChangeIndex(const QString& name, const QString& fieldNames);
    void RevertRow(quint32 row);
    // The dataset is about to change (reload: to read its rows anew or drop them): the innermost
    // open journal level keeps it as it is now.
    void Journal(bool reload = false);
    struct JournalEntry;
    void RollbackJournal(const JournalEntry& entry);
    QVariant DatabaseValue(const KvnField& field, const QVariant& stored) const;
    void RebuildOrders();

    // Calculated fields.
    bool HasCalcFields() const { return m_calcSlots > 0; }
    void EnsureCalc(RecordBuffer& record) const;
    void RunCalc(RecordBuffer& record);
    void CalcLookupFields();
    void InvalidateCalc() { m_current.calcValid = false; }

    // Searching.
    // The position in the current view of the first match, or -1.
    int FindPosition(const QString& keyFields, const QVariant& keyValues, KvnLocateOptions options);
    QVariant ReadRowValue(qint64 row, const KvnField& field);

    // States and notifications.
    void SetState(KvnDataSetState state);
    void DataEvent(KvnDataEvent event, KvnField* field = nullptr, int info = 0);
    void AddDataSource(KvnDataSource* source);
    void RemoveDataSource(KvnDataSource* source);
    void CheckCanModify() const;
    void BeginInsert(bool append);
    void DropEdit();
    void WriteRecord();
    void CheckRequiredFields() const;
    void DiscardRows();
    void ScrollTo(int position);

    KvnFieldDefs m_fieldDefs;
    std::vector<std::unique_ptr<KvnField>> m_fields;
    std::vector<KvnField*> m_fieldList;
    // Wide datasets find their fields by name through it; made again after the list changes.
    mutable KvnNameIndex m_fieldNames;
    mutable bool m_fieldNamesBuilt = false;
    quint64 m_fieldsVersion = 0;
    int m_calcSlots = 0;
    bool m_hasInternalCalc = false;
    // The definitions and the fields' version the fields were last bound to: a dataset opened
    // again on the same columns keeps its fields, their binding and its typed columns.
    KvnFieldDefs m_boundDefs;
    quint64 m_boundFieldsVersion = 0;

    KvnRecordStore m_store;
    std::vector<int> m_columnScales;
    std::vector<KvnRecordIndex> m_indexes; // [0] is DEFAULT_ORDER
    int m_activeIndex = 0;
    KvnIndexDefs m_indexDefs;
    QString m_indexName;
    QString m_indexFieldNames;
    std::vector<quint32> m_view;
    bool m_filtered = false;
    std::vector<quint8> m_filterPass;
    quint64 m_generation = 1;

    KvnDataSetState m_state = KvnDataSetState::Inactive;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_readOnly = false;
    bool m_autoCalcFields = true;
    bool m_logChanges = true;
    bool m_modified = false;
    bool m_loading = false;
    int m_disableCount = 0;

    std::vector<QVariant> m_editValues;
    // The edited row as the store has it, kept from the start of an edit of an unchanged row
    // with the change log on: its post takes the originals from here instead of reading the row
    // a second time. Dropped with the edit; nothing else changes the row's values meanwhile.
    std::vector<QVariant> m_editBefore;
    int m_insertPos = -1;
    qint64 m_insertBefore = -1;

    mutable RecordBuffer m_current;
    mutable RecordBuffer m_peek;
    bool m_peeking = false;
    bool m_prepared = false;
    bool m_savedBof = true;
    bool m_savedEof = true;
    mutable RecordBuffer* m_record = &m_current;
    mutable RecordBuffer* m_calcTarget = nullptr;

    std::vector<KvnDataSource*> m_dataSources;

    // What the journal levels that keep this dataset saw first, innermost last.
    struct JournalEntry {
        int level = 0;
        bool active = false;
        // Its rows were read anew or dropped within the level: the store keeps no journal for it.
        bool reloaded = false;
        KvnDataSetState state = KvnDataSetState::Inactive;
        std::vector<QVariant> values;
        qint64 row = -1;
        int pos = -1;
        bool bof = true;
        bool eof = true;
        bool savedBof = true;
        bool savedEof = true;
        int insertPos = -1;
        qint64 insertBefore = -1;
        bool modified = false;
        // The row being edited as stored, to find it again after the rows were read anew.
        std::vector<QVariant> stored;
    };
    std::vector<JournalEntry> m_journal;
};
