#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnFieldValue.h"
#include "platform/data/KvnNameCompare.h"
#include "platform/data/KvnRecordPeek.h"
#include "platform/data/KvnRowLoader.h"
#include "platform/data/KvnTextOrder.h"

#include <QPointer>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <atomic>

namespace {

// The source of FieldsVersion, shared by every dataset of the process.
std::atomic<quint64> g_fieldsVersions{0};

} // namespace

namespace kvn_data {
// A calculated date-time taken from a column as it is kept there (KvnDataSet::CopyDateTime).
struct RawMoment {
    qint64 value = 0;
};
} // namespace kvn_data

namespace {

const QMetaType kRawMoment = QMetaType::fromType<kvn_data::RawMoment>();

[[noreturn]] void NotEditing() {
    throw EKvnError(QStringLiteral("Zbiór danych nie jest w trybie edycji"));
}

QStringList SplitNames(const QString& names) {
    QStringList result;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            result << trimmed;
    }
    return result;
}

bool NameListHas(const QString& names, const QString& name) {
    return SplitNames(names).contains(name, Qt::CaseInsensitive);
}

KvnUpdateStatus PublicStatus(KvnRowStatus status) {
    switch (status) {
    case KvnRowStatus::Modified:
        return KvnUpdateStatus::Modified;
    case KvnRowStatus::Inserted:
        return KvnUpdateStatus::Inserted;
    case KvnRowStatus::Deleted:
    case KvnRowStatus::Dead:
        return KvnUpdateStatus::Deleted;
    case KvnRowStatus::Unmodified:
        break;
    }
    return KvnUpdateStatus::Unmodified;
}

// The open levels of the thread's journal, innermost last, each with the datasets it keeps.
thread_local std::vector<std::vector<QPointer<KvnDataSet>>> t_journal;

void EndLevel(int level, bool rollback) {
    if (level <= 0 || level > int(t_journal.size()))
        return;
    // A level left open inside this one ends with it.
    while (int(t_journal.size()) > level)
        EndLevel(int(t_journal.size()), false);
    const std::vector<QPointer<KvnDataSet>> datasets = std::move(t_journal.back());
    t_journal.pop_back();
    if (rollback) {
        for (auto it = datasets.rbegin(); it != datasets.rend(); ++it)
            if (*it)
                (*it)->EndJournal(level, true);
        return;
    }
    for (const QPointer<KvnDataSet>& dataSet : datasets)
        if (dataSet && dataSet->EndJournal(level, false) && !t_journal.empty())
            t_journal.back().emplace_back(dataSet);
}

} // namespace

int KvnDataSetJournal::Open() {
    t_journal.emplace_back();
    return int(t_journal.size());
}

void KvnDataSetJournal::Commit(int level) {
    EndLevel(level, false);
}

void KvnDataSetJournal::Rollback(int level) {
    EndLevel(level, true);
}

KvnDataSet::KvnDataSet(QObject* parent) : QObject(parent), m_fieldsVersion(++g_fieldsVersions) {
    m_indexes.emplace_back();
}

void KvnDataSet::FieldNamesChanged() {
    m_fieldNamesBuilt = false;
    m_fieldsVersion = ++g_fieldsVersions;
}

KvnDataSet::~KvnDataSet() {
    const std::vector<KvnDataSource*> sources = m_dataSources;
    for (KvnDataSource* source : sources)
        source->DataSetDestroyed();
}

// ---------------------------------------------------------------------------------------------
// Fields

KvnField& KvnDataSet::FieldByName(const QString& fieldName) const {
    KvnField* field = FindField(fieldName);
    if (!field)
        throw EKvnError(QStringLiteral("Pole '%1' nie istnieje").arg(fieldName));
    return *field;
}

KvnField* KvnDataSet::FindField(const QString& fieldName) const {
    // A few fields are quicker walked than hashed.
    constexpr size_t kWalked = 16;
    if (m_fieldList.size() <= kWalked) {
        for (KvnField* field : m_fieldList)
            if (KvnSameName(field->m_fieldName, fieldName))
                return field;
        return nullptr;
    }
    if (!m_fieldNamesBuilt) {
        m_fieldNames.Clear();
        for (size_t i = 0; i < m_fieldList.size(); ++i)
            m_fieldNames.Add(m_fieldList[i]->m_fieldName, int(i));
        m_fieldNamesBuilt = true;
    }
    const int found = m_fieldNames.Find(fieldName);
    return found < 0 ? nullptr : m_fieldList[size_t(found)];
}

std::vector<KvnField*> KvnDataSet::FieldsByNames(const QString& fieldNames) const {
    std::vector<KvnField*> fields;
    for (const QString& name : SplitNames(fieldNames))
        fields.push_back(&FieldByName(name));
    return fields;
}

KvnField* KvnDataSet::AddField(const QString& fieldName, KvnFieldType type, int size, KvnFieldKind kind) {
    return AttachField(std::make_unique<KvnField>(type, fieldName, size, kind));
}

KvnField* KvnDataSet::AttachField(std::unique_ptr<KvnField> field) {
    CheckInactive();
    if (field->m_dataSet)
        throw EKvnError(
            QStringLiteral("Pole '%1' należy już do innego zbioru danych").arg(field->FieldName()));
    if (FindField(field->FieldName()))
        throw EKvnError(QStringLiteral("Pole '%1' już istnieje").arg(field->FieldName()));
    field->m_dataSet = this;
    KvnField* raw = field.get();
    m_fields.push_back(std::move(field));
    m_fieldList.push_back(raw);
    // Each new field is first looked for by its name: a built index grows with the fields instead
    // of being made again for every one (a file of 40,000 columns made it 40,000 times).
    const bool built = m_fieldNamesBuilt;
    FieldNamesChanged();
    if (built) {
        m_fieldNames.Add(raw->m_fieldName, int(m_fieldList.size() - 1));
        m_fieldNamesBuilt = true;
    }
    return raw;
}

std::unique_ptr<KvnField> KvnDataSet::DetachField(KvnField* field) {
    CheckInactive();
    const auto owned =
        std::find_if(m_fields.begin(), m_fields.end(), [&](const auto& f) { return f.get() == field; });
    if (owned == m_fields.end())
        return nullptr;
    FieldsLeaving();
    std::unique_ptr<KvnField> result = std::move(*owned);
    m_fields.erase(owned);
    m_fieldList.erase(std::find(m_fieldList.begin(), m_fieldList.end(), field));
    FieldNamesChanged();
    result->m_dataSet = nullptr;
    result->m_column = -1;
    result->m_calcSlot = -1;
    return result;
}

void KvnDataSet::ClearFields() {
    CheckInactive();
    FieldsLeaving();
    m_fieldList.clear();
    m_fields.clear();
    FieldNamesChanged();
}

int KvnDataSet::FieldIndex(const KvnField* field) const {
    const auto found = std::find(m_fieldList.begin(), m_fieldList.end(), field);
    return found == m_fieldList.end() ? -1 : int(found - m_fieldList.begin());
}

void KvnDataSet::MoveField(KvnField* field, int index) {
    const int from = FieldIndex(field);
    if (from < 0)
        return;
    index = std::clamp(index, 0, FieldCount() - 1);
    if (index == from)
        return;
    m_fieldList.erase(m_fieldList.begin() + from);
    m_fieldList.insert(m_fieldList.begin() + index, field);
    FieldNamesChanged();
    FieldLayoutChanged();
}

void KvnDataSet::FieldLayoutChanged() {
    if (Active())
        DataEvent(KvnDataEvent::LayoutChange);
}

void KvnDataSet::CreateDynamicFields() {
    const bool persistentData = std::any_of(m_fieldList.begin(), m_fieldList.end(), [](const KvnField* f) {
        return !f->m_dynamic && f->m_kind == KvnFieldKind::Data;
    });
    // Dynamic fields whose column went or changed are remade.
    std::vector<KvnField*> stale;
    for (KvnField* field : m_fieldList) {
        if (!field->m_dynamic)
            continue;
        const KvnFieldDef* def = m_fieldDefs.Find(field->m_fieldName);
        if (persistentData || !def || def->DataType != field->m_dataType || def->Size != field->m_size)
            stale.push_back(field);
    }
    for (KvnField* field : stale) {
        m_fieldList.erase(std::find(m_fieldList.begin(), m_fieldList.end(), field));
        FieldNamesChanged();
        m_fields.erase(
            std::find_if(m_fields.begin(), m_fields.end(), [&](const auto& f) { return f.get() == field; }));
    }
    if (persistentData)
        return;
    std::vector<KvnField*> ordered;
    for (const KvnFieldDef& def : m_fieldDefs) {
        KvnField* field = FindField(def.Name);
        if (field && !field->m_dynamic)
            continue; // a persistent calculated field of that name hides the column
        if (!field) {
            auto made = std::make_unique<KvnField>(def.DataType, def.Name, def.Size);
            made->m_dynamic = true;
            made->m_required = def.Required;
            made->m_dataSet = this;
            field = made.get();
            m_fields.push_back(std::move(made));
        }
        ordered.push_back(field);
    }
    for (KvnField* field : m_fieldList)
        if (!field->m_dynamic)
            ordered.push_back(field);
    m_fieldList = std::move(ordered);
    FieldNamesChanged();
}

void KvnDataSet::BindFields() {
    std::vector<KvnFieldType> types;
    m_columnScales.clear();
    for (const KvnFieldDef& def : m_fieldDefs) {
        types.push_back(def.DataType);
        m_columnScales.push_back(KvnFieldValue::Scale(def.DataType, def.Size));
    }
    m_calcSlots = 0;
    m_hasInternalCalc = false;
    for (KvnField* field : m_fieldList) {
        field->m_column = -1;
        field->m_calcSlot = -1;
        switch (field->m_kind) {
        case KvnFieldKind::Data: {
            const int column = m_fieldDefs.IndexOf(field->m_fieldName);
            if (column < 0)
                throw EKvnError(QStringLiteral("Pole '%1' nie istnieje").arg(field->m_fieldName));
            field->m_column = column;
            types[size_t(column)] = field->m_dataType;
            m_columnScales[size_t(column)] = field->Scale();
            break;
        }
        case KvnFieldKind::InternalCalc:
            field->m_column = int(types.size());
            types.push_back(field->m_dataType);
            m_columnScales.push_back(field->Scale());
            m_hasInternalCalc = true;
            break;
        default:
            field->m_calcSlot = m_calcSlots++;
            break;
        }
    }
    m_store.Reset(types, m_fieldDefs.Count());
}

QVariant KvnDataSet::ReadField(const KvnField& field) const {
    if (!Active())
        return {};
    RecordBuffer& record = *m_record;
    if (field.m_column >= 0) {
        if (record.edit) {
            if (field.m_kind == KvnFieldKind::InternalCalc)
                EnsureCalc(record);
            return m_editValues[size_t(field.m_column)];
        }
        if (record.row < 0)
            return {};
        return m_store.Column(field.m_column).Get(record.row);
    }
    if (field.m_calcSlot >= 0) {
        EnsureCalc(record);
        if (size_t(field.m_calcSlot) >= record.calc.size())
            return {};
        QVariant& value = record.calc[size_t(field.m_calcSlot)];
        if (value.metaType() == kRawMoment)
            value = QVariant(KvnColumn::DateTimeFromRaw(value.value<kvn_data::RawMoment>().value));
        return value;
    }
    return {};
}

bool KvnDataSet::CopyDateTime(KvnField& target, const KvnField& source) {
    if (!m_calcTarget || m_record != m_calcTarget || target.m_calcSlot < 0 || source.m_column < 0 ||
        target.m_dataType != KvnFieldType::DateTime || source.m_dataType != KvnFieldType::DateTime)
        return false;
    const RecordBuffer& record = *m_calcTarget;
    if (record.edit || record.row < 0)
        return false;
    const KvnColumn& column = m_store.Column(source.m_column);
    if (column.Type() != KvnFieldType::DateTime)
        return false;
    qint64 raw = 0;
    QVariant& slot = m_calcTarget->calc[size_t(target.m_calcSlot)];
    if (column.GetRaw(record.row, raw))
        slot = QVariant::fromValue(kvn_data::RawMoment{raw});
    else
        slot = QVariant();
    return true;
}

std::optional<QByteArray> KvnDataSet::StoredUtf8(const KvnField& field) const {
    if (!Active() || field.m_column < 0 || !KvnIsStringType(field.DataType()))
        return std::nullopt;
    const RecordBuffer& record = *m_record;
    if (record.edit || record.row < 0)
        return std::nullopt;
    const KvnColumn& column = m_store.Column(field.m_column);
    if (column.IsNull(record.row))
        return std::nullopt;
    QByteArray bytes = column.SharedUtf8(record.row);
    if (bytes.isNull())
        return std::nullopt;
    return bytes;
}

bool KvnDataSet::FieldIsNull(const KvnField& field) const {
    if (!Active())
        return true;
    const RecordBuffer& record = *m_record;
    if (field.m_column >= 0 && field.m_kind == KvnFieldKind::Data && !record.edit)
        return record.row < 0 || m_store.Column(field.m_column).IsNull(record.row);
    if (field.m_calcSlot >= 0) {
        EnsureCalc(*m_record);
        return size_t(field.m_calcSlot) >= record.calc.size() ||
               !record.calc[size_t(field.m_calcSlot)].isValid();
    }
    return !ReadField(field).isValid();
}

QVariant KvnDataSet::ReadOldField(const KvnField& field) const {
    if (!Active() || field.m_column < 0 || field.m_kind != KvnFieldKind::Data)
        return {};
    const qint64 row = m_record->edit ? m_current.row : m_record->row;
    if (row < 0)
        return {};
    return m_store.OriginalValue(quint32(row), field.m_column);
}

void KvnDataSet::WriteField(KvnField& field, const QVariant& stored) {
    if (m_calcTarget) {
        if (field.m_kind == KvnFieldKind::Data)
            NotEditing();
        RecordBuffer& target = *m_calcTarget;
        if (field.m_calcSlot >= 0) {
            target.calc[size_t(field.m_calcSlot)] = stored;
        } else if (field.m_column >= 0 && target.edit) {
            m_editValues[size_t(field.m_column)] = stored;
        } else if (field.m_column >= 0 && target.row >= 0) {
            m_store.Column(field.m_column).Set(target.row, stored);
        }
        return;
    }
    if (!KvnIsEditState(m_state) || m_record != &m_current || m_peeking)
        NotEditing();
    if (field.m_column < 0)
        throw EKvnError(QStringLiteral("Pole '%1' nie może być zmieniane").arg(field.DisplayName()));
    Journal();
    QVariant& slot = m_editValues[size_t(field.m_column)];
    const QVariant old = slot;
    slot = stored;
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            m_editValues[size_t(field.m_column)] = old;
            throw;
        }
    }
    if (field.m_kind == KvnFieldKind::Data)
        m_modified = true;
    if (m_autoCalcFields)
        InvalidateCalc();
    if (field.OnChange)
        field.OnChange(field);
    DataEvent(KvnDataEvent::FieldChange, &field);
}

// ---------------------------------------------------------------------------------------------
// Opening, loading and closing

void KvnDataSet::CheckActive() const {
    if (!Active())
        throw EKvnError(QStringLiteral("Zbiór danych nie jest otwarty"));
}

void KvnDataSet::CheckInactive() const {
    if (Active())
        throw EKvnError(QStringLiteral("Nie można wykonać tej operacji na otwartym zbiorze danych"));
}

void KvnDataSet::CheckEditing() const {
    if (!KvnIsEditState(m_state))
        NotEditing();
}

void KvnDataSet::CheckCanModify() const {
    if (m_readOnly)
        throw EKvnError(QStringLiteral("Nie można modyfikować zbioru danych tylko do odczytu"));
}

void KvnDataSet::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void KvnDataSet::PrepareStore() {
    if (m_fieldDefs.IsEmpty())
        for (const KvnField* field : m_fieldList)
            if (field->m_kind == KvnFieldKind::Data)
                m_fieldDefs.Add(field->m_fieldName, field->m_dataType, field->m_size, field->m_required);
    if (m_fieldDefs.IsEmpty() && m_fieldList.empty())
        throw EKvnError(QStringLiteral("Zbiór danych nie ma definicji pól"));
    // Opened again on the columns its fields were bound to, with the fields as they were: the
    // binding stands and the typed columns are only emptied.
    if (m_boundFieldsVersion == m_fieldsVersion && m_store.ColumnCount() > 0 && m_fieldDefs == m_boundDefs) {
        m_store.Clear();
    } else {
        CreateDynamicFields();
        BindFields();
        m_boundDefs = m_fieldDefs;
        m_boundFieldsVersion = m_fieldsVersion;
    }
    for (KvnRecordIndex& index : m_indexes)
        index.Invalidate();
    m_filterPass.clear();
    m_view.clear();
    ++m_generation;
    m_prepared = true;
}

KvnRowLoader KvnDataSet::BeginLoad() {
    if (!m_loading)
        throw EKvnError(
            QStringLiteral("Wiersze wczytuje się tylko przy otwieraniu i odświeżaniu zbioru danych"));
    PrepareStore();
    return KvnRowLoader(*this);
}

void KvnDataSet::OpenData() {}

void KvnDataSet::RefreshData() {}

std::vector<quint32> KvnDataSet::DefaultRows() const {
    std::vector<quint32> rows;
    rows.reserve(m_store.Master().size());
    for (const quint32 row : m_store.Master())
        if (m_store.IsAlive(row))
            rows.push_back(row);
    return rows;
}

void KvnDataSet::ComputeInternalCalcs() {
    if (!m_hasInternalCalc)
        return;
    for (const quint32 row : m_store.Master()) {
        if (!m_store.IsAlive(row))
            continue;
        RecordBuffer record;
        record.row = row;
        RunCalc(record);
    }
}

void KvnDataSet::FinishLoad() {
    m_store.Squeeze();
    ComputeInternalCalcs();
    RebuildOrders();
}

void KvnDataSet::RebuildOrders() {
    KvnRecordIndex& defaultOrder = m_indexes[0];
    defaultOrder.Rows() = DefaultRows();
    defaultOrder.Build(m_store, defaultOrder.Rows());
    for (size_t i = 1; i < m_indexes.size(); ++i)
        m_indexes[i].Invalidate();
    ActivateIndex(m_indexName, m_indexFieldNames);
    if (m_filtered)
        EvaluateFilter();
    RebuildView();
}

void KvnDataSet::Open() {
    if (Active())
        return;
    Journal(true);
    DoBeforeOpen();
    m_prepared = false;
    m_loading = true;
    try {
        OpenData();
        if (!m_prepared)
            PrepareStore();
        m_loading = false;
        FinishLoad();
    } catch (...) {
        m_loading = false;
        DiscardRows();
        throw;
    }
    m_modified = false;
    SetPosition(m_view.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_view.empty();
    SetState(KvnDataSetState::Browse);
    DoAfterOpen();
    DoAfterScroll();
}

void KvnDataSet::CreateDataSet() {
    Close();
    Open();
}

void KvnDataSet::DiscardRows() {
    m_store.Clear();
    for (KvnRecordIndex& index : m_indexes)
        index.Invalidate();
    m_view.clear();
    m_view.shrink_to_fit();
    m_filterPass.clear();
    m_filterPass.shrink_to_fit();
    m_editValues.clear();
    m_editBefore.clear();
    m_current = RecordBuffer();
    m_pos = -1;
    m_bof = m_eof = true;
    ++m_generation;
}

void KvnDataSet::Close() {
    if (!Active())
        return;
    Journal(true);
    DoBeforeClose();
    m_modified = false;
    DiscardRows();
    SetState(KvnDataSetState::Inactive);
    DoAfterClose();
}

void KvnDataSet::EmptyDataSet() {
    CheckActive();
    Journal(true);
    if (KvnIsEditState(m_state))
        Cancel();
    m_store.Clear();
    ++m_generation;
    RebuildOrders();
    SetPosition(-1);
    m_bof = m_eof = true;
    DataEvent(KvnDataEvent::DataSetChange);
}

void KvnDataSet::Refresh() {
    CheckActive();
    CheckBrowseMode();
    Journal(true);
    DoBeforeRefresh();
    const quint64 generation = m_generation;
    const qint64 row = CurrentRow();
    const int position = m_pos;
    m_prepared = false;
    m_loading = true;
    try {
        RefreshData();
        m_loading = false;
        if (m_prepared)
            FinishLoad();
        else
            RebuildOrders();
    } catch (...) {
        m_loading = false;
        throw;
    }
    ResyncTo(generation == m_generation ? row : -1, position);
    DataEvent(KvnDataEvent::DataSetChange);
    DoAfterRefresh();
}

size_t KvnDataSet::MemoryBytes() const {
    size_t bytes = m_store.MemoryBytes() + m_view.capacity() * sizeof(quint32) + m_filterPass.capacity();
    for (const KvnRecordIndex& index : m_indexes)
        bytes += index.Rows().capacity() * sizeof(quint32);
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Orders, views and the cursor

KvnRecordIndex& KvnDataSet::ActiveIndex() {
    return m_indexes[size_t(m_activeIndex)];
}

KvnRecordIndex KvnDataSet::MakeIndex(const KvnIndexDef& def) const {
    std::vector<KvnRecordIndex::Key> keys;
    for (const QString& name : SplitNames(def.Fields)) {
        const KvnField& field = FieldByName(name);
        if (!field.IsDataOrInternal() || field.m_column < 0)
            throw EKvnError(QStringLiteral("Pole '%1' nie może być polem indeksu").arg(field.FieldName()));
        KvnRecordIndex::Key key;
        key.Column = field.m_column;
        key.Descending =
            def.Options.testFlag(KvnIndexOption::Descending) || NameListHas(def.DescFields, name);
        key.CaseInsensitive =
            def.Options.testFlag(KvnIndexOption::CaseInsensitive) || NameListHas(def.CaseInsFields, name);
        keys.push_back(key);
    }
    return KvnRecordIndex(def, std::move(keys));
}

void KvnDataSet::ActivateIndex(const QString& name, const QString& fieldNames) {
    KvnIndexDef def;
    if (!fieldNames.isEmpty()) {
        def.Fields = fieldNames;
    } else if (name.isEmpty() || name.compare(KvnDefaultOrderIndex(), Qt::CaseInsensitive) == 0) {
        m_activeIndex = 0;
        return;
    } else {
        const KvnIndexDef* found = m_indexDefs.Find(name);
        if (!found)
            throw EKvnError(QStringLiteral("Nie znaleziono indeksu '%1'").arg(name));
        def = *found;
    }
    for (size_t i = 1; i < m_indexes.size(); ++i) {
        if (m_indexes[i].Def() == def) {
            if (!m_indexes[i].Valid())
                m_indexes[i].Build(m_store, m_indexes[0].Rows());
            m_activeIndex = int(i);
            return;
        }
    }
    KvnRecordIndex index = MakeIndex(def);
    index.Build(m_store, m_indexes[0].Rows());
    // Built orders are kept while they stay valid; only a few are kept at a time.
    if (m_indexes.size() > 8)
        m_indexes.erase(m_indexes.begin() + 1);
    m_indexes.push_back(std::move(index));
    m_activeIndex = int(m_indexes.size() - 1);
}

void KvnDataSet::RebuildView() {
    const std::vector<quint32>& rows = ActiveIndex().Rows();
    if (!m_filtered) {
        m_view = rows;
        return;
    }
    m_view.clear();
    m_view.reserve(rows.size());
    for (const quint32 row : rows)
        if (row < m_filterPass.size() && m_filterPass[row])
            m_view.push_back(row);
}

bool KvnDataSet::FilterAccepts(quint32 row) {
    RecordBuffer record;
    record.row = row;
    const KvnDataSetState savedState = m_state;
    RecordBuffer* savedRecord = m_record;
    const auto restore = qScopeGuard([&] {
        m_state = savedState;
        m_record = savedRecord;
    });
    m_state = KvnDataSetState::Filter;
    m_record = &record;
    bool accept = true;
    DoFilterRecord(accept);
    return accept;
}

void KvnDataSet::EvaluateFilter() {
    m_filterPass.assign(size_t(m_store.RowCount()), 0);
    for (const quint32 row : m_indexes[0].Rows())
        m_filterPass[row] = FilterAccepts(row) ? 1 : 0;
}

qint64 KvnDataSet::CurrentRow() const {
    return m_pos >= 0 && size_t(m_pos) < m_view.size() ? qint64(m_view[size_t(m_pos)]) : -1;
}

int KvnDataSet::ViewPosition(qint64 row) const {
    if (row < 0)
        return -1;
    // A row of the view stands in it once; the one sought is mostly the current or the last one (a
    // post, an append), so these are looked at before the whole view.
    const quint32 sought = quint32(row);
    if (m_pos >= 0 && size_t(m_pos) < m_view.size() && m_view[size_t(m_pos)] == sought)
        return m_pos;
    if (!m_view.empty() && m_view.back() == sought)
        return int(m_view.size() - 1);
    const auto found = std::find(m_view.begin(), m_view.end(), sought);
    return found == m_view.end() ? -1 : int(found - m_view.begin());
}

void KvnDataSet::SetPosition(int position) {
    m_pos = position;
    m_current.row = CurrentRow();
    m_current.edit = false;
    m_current.calcValid = false;
}

void KvnDataSet::ResyncTo(qint64 row, int fallbackPosition) {
    const int position = ViewPosition(row);
    if (position >= 0) {
        SetPosition(position);
        m_bof = m_eof = false;
        return;
    }
    const int count = RecordCount();
    if (count == 0) {
        SetPosition(-1);
        m_bof = m_eof = true;
        return;
    }
    SetPosition(std::clamp(fallbackPosition, 0, count - 1));
    m_bof = false;
    m_eof = fallbackPosition >= count;
}

void KvnDataSet::ReplaceRowInOrders(quint32 row, bool inserted, qint64 insertBefore) {
    KvnRecordIndex& defaultOrder = m_indexes[0];
    if (inserted) {
        auto& rows = defaultOrder.Rows();
        const auto before =
            insertBefore < 0 ? rows.end() : std::find(rows.begin(), rows.end(), quint32(insertBefore));
        rows.insert(before, row);
    }
    for (size_t i = 1; i < m_indexes.size(); ++i) {
        KvnRecordIndex& index = m_indexes[i];
        if (int(i) != m_activeIndex) {
            index.Invalidate();
            continue;
        }
        if (!inserted)
            index.Remove(row);
        index.InsertSorted(m_store, row);
    }
}

void KvnDataSet::RemoveRowFromOrders(quint32 row) {
    m_indexes[0].Remove(row);
    for (size_t i = 1; i < m_indexes.size(); ++i) {
        if (int(i) == m_activeIndex)
            m_indexes[i].Remove(row);
        else
            m_indexes[i].Invalidate();
    }
}

void KvnDataSet::ScrollTo(int position) {
    DoBeforeScroll();
    const int moved = position - m_pos;
    SetPosition(position);
    m_bof = m_eof = false;
    DataEvent(KvnDataEvent::DataSetScroll, nullptr, moved);
    DoAfterScroll();
}

void KvnDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    const int target = m_view.empty() ? -1 : 0;
    const int moved = target - m_pos;
    SetPosition(target);
    m_bof = true;
    m_eof = m_view.empty();
    DataEvent(KvnDataEvent::DataSetScroll, nullptr, moved);
    DoAfterScroll();
}

void KvnDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    const int target = RecordCount() - 1;
    const int moved = target - m_pos;
    SetPosition(target);
    m_eof = true;
    m_bof = m_view.empty();
    DataEvent(KvnDataEvent::DataSetScroll, nullptr, moved);
    DoAfterScroll();
}

int KvnDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    DoBeforeScroll();
    const int count = RecordCount();
    int target = m_pos + distance;
    bool eof = false;
    bool bof = false;
    if (target >= count) {
        target = count - 1;
        eof = true;
    }
    if (target < 0) {
        target = count > 0 ? 0 : -1;
        bof = true;
    }
    const int moved = target - m_pos;
    SetPosition(target);
    m_eof = eof || count == 0;
    m_bof = bof || count == 0;
    DataEvent(KvnDataEvent::DataSetScroll, nullptr, moved);
    DoAfterScroll();
    return moved;
}

int KvnDataSet::RecNo() const {
    if (!Active())
        return 0;
    if (m_state == KvnDataSetState::Insert)
        return -1;
    return m_pos + 1;
}

void KvnDataSet::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    if (m_view.empty())
        return;
    const int position = std::clamp(recNo, 1, RecordCount()) - 1;
    if (position != m_pos)
        ScrollTo(position);
}

KvnBookmark KvnDataSet::GetBookmark() const {
    const qint64 row = m_state == KvnDataSetState::Insert ? -1 : CurrentRow();
    return row < 0 ? KvnBookmark() : KvnBookmark{row, m_generation};
}

bool KvnDataSet::BookmarkValid(const KvnBookmark& bookmark) const {
    return Active() && !bookmark.IsNull() && bookmark.Generation == m_generation &&
           bookmark.Row < m_store.RowCount() && m_store.IsAlive(quint32(bookmark.Row)) &&
           ViewPosition(bookmark.Row) >= 0;
}

void KvnDataSet::GotoBookmark(const KvnBookmark& bookmark) {
    CheckActive();
    CheckBrowseMode();
    if (!BookmarkValid(bookmark))
        throw EKvnError(QStringLiteral("Nie znaleziono rekordu"));
    ScrollTo(ViewPosition(bookmark.Row));
}

int KvnDataSet::DisplayRecordCount() const {
    return RecordCount() + (m_state == KvnDataSetState::Insert ? 1 : 0);
}

int KvnDataSet::DisplayPosition() const {
    return m_state == KvnDataSetState::Insert ? m_insertPos : m_pos;
}

// ---------------------------------------------------------------------------------------------
// Editing

void KvnDataSet::SetState(KvnDataSetState state) {
    if (m_state == state)
        return;
    m_state = state;
    DataEvent(KvnDataEvent::UpdateState);
}

void KvnDataSet::Edit() {
    CheckActive();
    if (KvnIsEditState(m_state))
        return;
    if (m_view.empty()) {
        Insert();
        return;
    }
    Journal();
    CheckCanModify();
    DoBeforeEdit();
    const auto row = quint32(CurrentRow());
    m_editValues = m_store.ReadRow(row);
    if (m_logChanges && m_store.Status(row) == KvnRowStatus::Unmodified)
        m_editBefore = m_editValues;
    else
        m_editBefore.clear();
    m_current.edit = true;
    m_modified = false;
    SetState(KvnDataSetState::Edit);
    DoAfterEdit();
}

void KvnDataSet::Insert() {
    BeginInsert(false);
}

void KvnDataSet::Append() {
    BeginInsert(true);
}

void KvnDataSet::BeginInsert(bool append) {
    CheckActive();
    Journal();
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    DoBeforeScroll();
    m_insertBefore = append ? -1 : CurrentRow();
    m_insertPos = append ? RecordCount() : std::max(m_pos, 0);
    m_savedBof = m_bof;
    m_savedEof = m_eof;
    m_editValues.assign(size_t(m_store.ColumnCount()), QVariant());
    m_editBefore.clear();
    m_current.row = -1;
    m_current.edit = true;
    m_current.calcValid = false;
    m_modified = false;
    m_bof = m_eof = false;
    SetState(KvnDataSetState::Insert);
    DataEvent(KvnDataEvent::DataSetChange);
    try {
        DoOnNewRecord();
    } catch (...) {
        DropEdit();
        m_bof = m_savedBof;
        m_eof = m_savedEof;
        SetState(KvnDataSetState::Browse);
        DataEvent(KvnDataEvent::DataSetChange);
        throw;
    }
    m_modified = false;
    DoAfterInsert();
    DoAfterScroll();
}

void KvnDataSet::DropEdit() {
    m_editValues.clear();
    m_editBefore.clear();
    m_modified = false;
    SetPosition(m_pos);
}

void KvnDataSet::UpdateRecord() {
    CheckEditing();
    DataEvent(KvnDataEvent::UpdateRecord);
}

void KvnDataSet::CheckRequiredFields() const {
    for (const KvnField* field : m_fieldList)
        if (field->m_required && !field->m_readOnly && field->m_kind == KvnFieldKind::Data && field->IsNull())
            throw EKvnError(QStringLiteral("Pole '%1' jest wymagane").arg(field->DisplayName()));
}

void KvnDataSet::WriteRecord() {
    const bool inserting = m_state == KvnDataSetState::Insert;
    quint32 row = 0;
    if (inserting) {
        row = m_store.Insert(m_editValues, m_logChanges);
        auto& master = m_store.Master();
        const auto before = m_insertBefore < 0
                                ? master.end()
                                : std::find(master.begin(), master.end(), quint32(m_insertBefore));
        master.insert(before, row);
    } else {
        row = quint32(m_current.row);
        m_store.Edit(row, m_editValues, m_logChanges, m_editBefore.empty() ? nullptr : &m_editBefore);
    }
    m_editValues.clear();
    m_editBefore.clear();
    m_current.edit = false;
    if (m_hasInternalCalc) {
        RecordBuffer record;
        record.row = row;
        RunCalc(record);
    }
    ReplaceRowInOrders(row, inserting, m_insertBefore);
    if (m_filtered) {
        m_filterPass.resize(size_t(m_store.RowCount()), 0);
        m_filterPass[row] = FilterAccepts(row) ? 1 : 0;
    }
    // A changed row of the loaded order, no filter: the view is what it was. A long run of
    // edits (a list's outcomes written one by one) would copy the whole view for each.
    if (inserting || m_filtered || m_activeIndex != 0)
        RebuildView();
    ResyncTo(row, inserting ? m_insertPos : m_pos);
}

void KvnDataSet::Post() {
    CheckActive();
    Journal();
    UpdateRecord();
    DoBeforePost();
    CheckRequiredFields();
    WriteRecord();
    m_modified = false;
    SetState(KvnDataSetState::Browse);
    DataEvent(KvnDataEvent::DataSetChange);
    DoAfterPost();
}

void KvnDataSet::Cancel() {
    if (!KvnIsEditState(m_state))
        return;
    Journal();
    DoBeforeCancel();
    const bool inserting = m_state == KvnDataSetState::Insert;
    DropEdit();
    if (inserting) {
        m_bof = m_savedBof;
        m_eof = m_savedEof;
    }
    SetState(KvnDataSetState::Browse);
    DataEvent(KvnDataEvent::DataSetChange);
    DoAfterCancel();
}

void KvnDataSet::Delete() {
    CheckActive();
    Journal();
    if (m_state == KvnDataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_view.empty())
        throw EKvnError(QStringLiteral("Nie można wykonać tej operacji na pustym zbiorze danych"));
    CheckCanModify();
    DoBeforeDelete();
    DoBeforeScroll();
    const auto row = quint32(CurrentRow());
    m_editValues.clear();
    m_editBefore.clear();
    m_current.edit = false;
    if (!m_store.Delete(row, m_logChanges)) {
        auto& master = m_store.Master();
        master.erase(std::remove(master.begin(), master.end(), row), master.end());
    }
    RemoveRowFromOrders(row);
    RebuildView();
    // The record after the deleted one becomes current; after the last one, Eof ends a loop.
    const int count = RecordCount();
    const bool wasLast = m_pos >= count;
    SetPosition(count == 0 ? -1 : std::min(m_pos, count - 1));
    m_bof = count == 0;
    m_eof = count == 0 || wasLast;
    m_modified = false;
    SetState(KvnDataSetState::Browse);
    DataEvent(KvnDataEvent::DataSetChange);
    DoAfterDelete();
    DoAfterScroll();
}

void KvnDataSet::CheckBrowseMode() {
    CheckActive();
    if (!KvnIsEditState(m_state))
        return;
    UpdateRecord();
    if (m_modified)
        Post();
    else
        Cancel();
}

// ---------------------------------------------------------------------------------------------
// The journal

void KvnDataSet::Journal(bool reload) {
    const int level = int(t_journal.size());
    if (level == 0)
        return;
    if (m_journal.empty() || m_journal.back().level != level) {
        JournalEntry& entry = m_journal.emplace_back();
        entry.level = level;
        entry.active = Active();
        entry.reloaded = !entry.active;
        entry.state = m_state;
        entry.row = CurrentRow();
        entry.pos = m_pos;
        entry.bof = m_bof;
        entry.eof = m_eof;
        entry.savedBof = m_savedBof;
        entry.savedEof = m_savedEof;
        entry.insertPos = m_insertPos;
        entry.insertBefore = m_insertBefore;
        entry.modified = m_modified;
        if (KvnIsEditState(m_state))
            entry.values = m_editValues;
        if (m_state == KvnDataSetState::Edit && entry.row >= 0)
            entry.stored = m_store.ReadRow(quint32(entry.row));
        if (!entry.reloaded)
            m_store.StartJournal();
        t_journal.back().emplace_back(this);
    }
    if (!reload)
        return;
    // The rows are read anew or dropped: what the store kept of them no longer applies, and a
    // rollback reads them again instead.
    for (JournalEntry& entry : m_journal)
        entry.reloaded = true;
    while (m_store.JournalCount() > 0)
        m_store.DropJournal();
}

bool KvnDataSet::EndJournal(int level, bool rollback) {
    if (m_journal.empty() || m_journal.back().level != level)
        return false;
    JournalEntry entry = std::move(m_journal.back());
    m_journal.pop_back();
    if (rollback) {
        RollbackJournal(entry);
        return false;
    }
    // The level around knows the dataset from before, or there is none: what this one kept goes.
    if (level <= 1 || (!m_journal.empty() && m_journal.back().level == level - 1)) {
        if (!entry.reloaded)
            m_store.DropJournal();
        return false;
    }
    entry.level = level - 1;
    m_journal.push_back(std::move(entry));
    return true;
}

void KvnDataSet::RollbackJournal(const JournalEntry& entry) {
    if (!Active())
        return;
    // The edit in progress goes quietly: the handlers of the dataset hear of nothing new.
    if (KvnIsEditState(m_state)) {
        m_editValues.clear();
        m_editBefore.clear();
        m_current.edit = false;
        m_modified = false;
        m_state = KvnDataSetState::Browse;
    }
    bool atRow = false;
    if (!entry.reloaded) {
        m_store.RollbackJournal();
        RebuildOrders();
        ResyncTo(entry.row, entry.pos);
        atRow = CurrentRow() == entry.row;
        if (atRow) {
            m_bof = entry.bof;
            m_eof = entry.eof;
        }
    } else {
        // The rows were read within the transaction: they are read again from what is stored.
        try {
            Refresh();
        } catch (...) {
            // Rows that may show what was rolled back are not shown at all.
            Close();
            return;
        }
        if (!entry.active)
            return;
        // The row being edited is found again where it stood, unchanged.
        if (entry.state == KvnDataSetState::Edit && entry.pos >= 0 && entry.pos < RecordCount()) {
            const quint32 row = m_view[size_t(entry.pos)];
            std::vector<QVariant> stored = m_store.ReadRow(row);
            stored.resize(size_t(m_store.DataColumnCount()));
            std::vector<QVariant> before = entry.stored;
            before.resize(stored.size());
            atRow = stored == before;
            if (atRow)
                ResyncTo(row, entry.pos);
        }
    }
    if (entry.state == KvnDataSetState::Edit && atRow) {
        m_editValues = entry.values;
        m_current.edit = true;
        m_modified = entry.modified;
        m_state = KvnDataSetState::Edit;
    } else if (entry.state == KvnDataSetState::Insert && !entry.reloaded) {
        // A new row is put back only into the rows it was typed over: rows read anew within the
        // transaction were replaced on purpose (another record fetched instead of the new one).
        m_insertBefore = entry.insertBefore;
        m_insertPos = std::clamp(entry.insertPos, 0, RecordCount());
        m_savedBof = entry.savedBof;
        m_savedEof = entry.savedEof;
        m_editValues = entry.values;
        m_current.row = -1;
        m_current.edit = true;
        m_current.calcValid = false;
        m_modified = entry.modified;
        m_bof = m_eof = false;
        m_state = KvnDataSetState::Insert;
    }
    DataEvent(KvnDataEvent::UpdateState);
    DataEvent(KvnDataEvent::DataSetChange);
}

// ---------------------------------------------------------------------------------------------
// The change log

void KvnDataSet::MergeChangeLog() {
    Journal();
    m_store.AcceptAll();
}

void KvnDataSet::CancelUpdates() {
    CheckActive();
    Journal();
    if (KvnIsEditState(m_state))
        Cancel();
    const qint64 current = CurrentRow();
    const int position = m_pos;
    for (const quint32 row : m_store.ChangedRows()) {
        if (m_store.Status(row) == KvnRowStatus::Inserted) {
            auto& master = m_store.Master();
            master.erase(std::remove(master.begin(), master.end(), row), master.end());
        }
        m_store.Revert(row);
    }
    ComputeInternalCalcs();
    RebuildOrders();
    ResyncTo(current, position);
    DataEvent(KvnDataEvent::DataSetChange);
}

void KvnDataSet::RevertRow(quint32 row) {
    const KvnRowStatus status = m_store.Status(row);
    if (status == KvnRowStatus::Unmodified || status == KvnRowStatus::Dead)
        return;
    if (status == KvnRowStatus::Inserted) {
        auto& master = m_store.Master();
        master.erase(std::remove(master.begin(), master.end(), row), master.end());
    }
    m_store.Revert(row);
    if (m_hasInternalCalc && m_store.IsAlive(row)) {
        RecordBuffer record;
        record.row = row;
        RunCalc(record);
    }
}

void KvnDataSet::RevertRecord() {
    CheckActive();
    if (KvnIsEditState(m_state))
        Cancel();
    const qint64 row = CurrentRow();
    if (row >= 0)
        RevertChange(row);
}

void KvnDataSet::RevertChange(qint64 row) {
    CheckActive();
    if (row < 0 || row >= m_store.RowCount())
        return;
    const auto r = quint32(row);
    const KvnRowStatus status = m_store.Status(r);
    if (status == KvnRowStatus::Unmodified || status == KvnRowStatus::Dead)
        return;
    CheckBrowseMode();
    Journal();
    const qint64 current = CurrentRow();
    const int position = m_pos;
    RevertRow(r);
    if (status == KvnRowStatus::Inserted) {
        RemoveRowFromOrders(r);
    } else if (status == KvnRowStatus::Deleted) {
        // The row comes back at its place in the loaded order.
        m_indexes[0].Rows() = DefaultRows();
        for (size_t i = 1; i < m_indexes.size(); ++i) {
            if (int(i) == m_activeIndex)
                m_indexes[i].InsertSorted(m_store, r);
            else
                m_indexes[i].Invalidate();
        }
    } else {
        ReplaceRowInOrders(r, false, -1);
    }
    if (m_filtered && m_store.IsAlive(r)) {
        m_filterPass.resize(size_t(m_store.RowCount()), 0);
        m_filterPass[r] = FilterAccepts(r) ? 1 : 0;
    }
    RebuildView();
    ResyncTo(current, position);
    DataEvent(KvnDataEvent::DataSetChange);
}

void KvnDataSet::AcceptChange(qint64 row) {
    if (row >= 0 && row < m_store.RowCount()) {
        Journal();
        m_store.Accept(quint32(row));
    }
}

KvnUpdateStatus KvnDataSet::UpdateStatus() const {
    if (m_state == KvnDataSetState::Insert)
        return KvnUpdateStatus::Inserted;
    const qint64 row = m_record->edit ? m_current.row : m_record->row;
    return row < 0 ? KvnUpdateStatus::Unmodified : PublicStatus(m_store.Status(quint32(row)));
}

std::vector<KvnDataSet::Change> KvnDataSet::Changes() const {
    std::vector<Change> changes;
    for (const quint32 row : m_store.ChangedRows())
        changes.push_back(Change{qint64(row), PublicStatus(m_store.Status(row))});
    return changes;
}

QVariant KvnDataSet::DatabaseValue(const KvnField& field, const QVariant& stored) const {
    if (!TranslatesText() || !KvnIsStringType(field.DataType()) || !stored.isValid())
        return stored;
    QString text = stored.toString();
    TranslateText(text.data(), text.size(), true);
    return QVariant(text);
}

QVariant KvnDataSet::ChangeValue(qint64 row, const KvnField& field, bool forDatabase) const {
    if (field.m_column < 0 || row < 0 || row >= m_store.RowCount())
        return {};
    const QVariant stored = m_store.Column(field.m_column).Get(row);
    return forDatabase ? DatabaseValue(field, stored)
                       : KvnFieldValue::ToPublic(field.DataType(), field.Scale(), stored);
}

QVariant KvnDataSet::ChangeOldValue(qint64 row, const KvnField& field, bool forDatabase) const {
    if (field.m_column < 0 || row < 0 || row >= m_store.RowCount())
        return {};
    const QVariant stored = m_store.OriginalValue(quint32(row), field.m_column);
    return forDatabase ? DatabaseValue(field, stored)
                       : KvnFieldValue::ToPublic(field.DataType(), field.Scale(), stored);
}

bool KvnDataSet::ChangeFieldModified(qint64 row, const KvnField& field) const {
    if (field.m_column < 0 || row < 0 || row >= m_store.RowCount())
        return false;
    const auto r = quint32(row);
    switch (m_store.Status(r)) {
    case KvnRowStatus::Inserted:
        return !m_store.Column(field.m_column).IsNull(r);
    case KvnRowStatus::Modified: {
        // Asked for every column of every changed row when changes are written: the values are
        // compared where they are kept.
        const std::vector<QVariant>* original = m_store.Original(r);
        return original && field.m_column < m_store.DataColumnCount() &&
               !m_store.Column(field.m_column).Equals(r, (*original)[size_t(field.m_column)]);
    }
    default:
        return false;
    }
}

int KvnDataSet::ApplyUpdates(int maxErrors) {
    CheckActive();
    CheckBrowseMode();
    return ApplyChanges(maxErrors);
}

int KvnDataSet::ApplyChanges(int /*maxErrors*/) {
    if (ChangeCount() == 0)
        return 0;
    throw EKvnError(QStringLiteral("Zbiór danych nie ma dostawcy, któremu mógłby przekazać zmiany"));
}

KvnReconcileAction KvnDataSet::ReconcileError(const EKvnError& error, KvnUpdateKind kind) {
    KvnReconcileAction action = KvnReconcileAction::Skip;
    DoReconcileError(error, kind, action);
    return action;
}

// ---------------------------------------------------------------------------------------------
// Indexes and filter

void KvnDataSet::AddIndex(const QString& name, const QString& fields, KvnIndexOptions options,
                          const QString& descFields, const QString& caseInsFields) {
    m_indexDefs.Add(name, fields, options, descFields, caseInsFields);
    if (Active() && m_indexFieldNames.isEmpty() && m_indexName.compare(name, Qt::CaseInsensitive) == 0)
        SetIndexName(name);
}

void KvnDataSet::DeleteIndex(const QString& name) {
    m_indexDefs.Remove(name);
    if (m_indexFieldNames.isEmpty() && m_indexName.compare(name, Qt::CaseInsensitive) == 0)
        SetIndexName(QString());
}

void KvnDataSet::SetIndexName(const QString& name) {
    ChangeIndex(name, QString());
}

void KvnDataSet::SetIndexFieldNames(const QString& fieldNames) {
    ChangeIndex(QString(), fieldNames);
}

// A named index and an index over field names exclude each other; a failed switch keeps the old
// order.
void KvnDataSet::ChangeIndex(const QString& name, const QString& fieldNames) {
    const QString oldName = m_indexName;
    const QString oldFields = m_indexFieldNames;
    m_indexName = name;
    m_indexFieldNames = fieldNames;
    if (!Active())
        return;
    CheckBrowseMode();
    const qint64 row = CurrentRow();
    try {
        ActivateIndex(m_indexName, m_indexFieldNames);
    } catch (...) {
        m_indexName = oldName;
        m_indexFieldNames = oldFields;
        throw;
    }
    RebuildView();
    ResyncTo(row, 0);
    DataEvent(KvnDataEvent::DataSetChange);
}

void KvnDataSet::SwitchView(bool evaluateFilter) {
    const qint64 row = CurrentRow();
    std::vector<quint8> pass;
    if (evaluateFilter) {
        pass.assign(size_t(m_store.RowCount()), 0);
        for (const quint32 r : m_indexes[0].Rows())
            pass[r] = FilterAccepts(r) ? 1 : 0;
    }
    const bool stays = [&] {
        if (!m_filtered)
            return true;
        return row >= 0 && size_t(row) < pass.size() && pass[size_t(row)];
    }();
    if (!stays)
        DoBeforeScroll();
    if (evaluateFilter)
        m_filterPass = std::move(pass);
    RebuildView();
    if (stays && row >= 0) {
        ResyncTo(row, 0);
    } else {
        SetPosition(m_view.empty() ? -1 : 0);
        m_bof = true;
        m_eof = m_view.empty();
    }
    DataEvent(KvnDataEvent::DataSetChange);
    if (!stays)
        DoAfterScroll();
}

void KvnDataSet::SetFiltered(bool filtered) {
    if (filtered == m_filtered)
        return;
    if (!Active()) {
        m_filtered = filtered;
        return;
    }
    CheckBrowseMode();
    m_filtered = filtered;
    try {
        SwitchView(filtered);
    } catch (...) {
        m_filtered = !filtered;
        RebuildView();
        ResyncTo(CurrentRow(), 0);
        throw;
    }
}

void KvnDataSet::Refilter() {
    if (!Active() || !m_filtered)
        return;
    CheckBrowseMode();
    SwitchView(true);
}

void KvnDataSet::EnableControls() {
    if (m_disableCount > 0)
        --m_disableCount;
    if (m_disableCount > 0)
        return;
    DataEvent(KvnDataEvent::UpdateState);
    if (Active())
        DataEvent(KvnDataEvent::DataSetChange);
}

// ---------------------------------------------------------------------------------------------
// Calculated fields

void KvnDataSet::InvalidateCalcFields() {
    InvalidateCalc();
    if (Active())
        DataEvent(KvnDataEvent::RecordChange);
}

void KvnDataSet::EnsureCalc(RecordBuffer& record) const {
    if (record.calcValid || m_calcTarget)
        return;
    if (!HasCalcFields() && !(m_hasInternalCalc && record.edit)) {
        record.calcValid = true;
        return;
    }
    if (record.row < 0 && !record.edit) {
        record.calc.assign(size_t(m_calcSlots), QVariant());
        record.calcValid = true;
        return;
    }
    const_cast<KvnDataSet*>(this)->RunCalc(record);
}

void KvnDataSet::RunCalc(RecordBuffer& record) {
    record.calc.assign(size_t(m_calcSlots), QVariant());
    record.calcValid = true;
    const KvnDataSetState savedState = m_state;
    RecordBuffer* savedRecord = m_record;
    const auto restore = qScopeGuard([&] {
        m_state = savedState;
        m_record = savedRecord;
        m_calcTarget = nullptr;
    });
    m_state = KvnDataSetState::CalcFields;
    m_record = &record;
    m_calcTarget = &record;
    try {
        CalcLookupFields();
        DoOnCalcFields();
    } catch (...) {
        record.calcValid = false;
        throw;
    }
}

void KvnDataSet::CalcLookupFields() {
    for (KvnField* field : m_fieldList) {
        if (field->m_kind != KvnFieldKind::Lookup || field->m_calcSlot < 0)
            continue;
        KvnDataSet* source = field->LookupDataSet();
        if (!source || !source->Active() || field->m_keyFields.isEmpty())
            continue;
        QVariantList keys;
        bool anyNull = false;
        for (KvnField* key : FieldsByNames(field->m_keyFields)) {
            const QVariant value = key->Value();
            anyNull = anyNull || !value.isValid();
            keys << value;
        }
        if (anyNull)
            continue;
        const QVariant found =
            source->Lookup(field->m_lookupKeyFields, keys.size() == 1 ? keys.front() : QVariant(keys),
                           field->m_lookupResultField);
        m_calcTarget->calc[size_t(field->m_calcSlot)] =
            KvnFieldValue::ToStored(field->m_dataType, field->Scale(), found, field->DisplayName());
    }
}

// ---------------------------------------------------------------------------------------------
// Searching

QVariant KvnDataSet::ReadRowValue(qint64 row, const KvnField& field) {
    RecordBuffer record;
    record.row = row;
    RecordBuffer* saved = m_record;
    const auto restore = qScopeGuard([&] { m_record = saved; });
    m_record = &record;
    return field.Value();
}

namespace {

struct SearchKey {
    const KvnField* field = nullptr;
    const KvnColumn* column = nullptr; // null: a calculated field, read record by record
    bool text = false;
    bool null = false;
    QVariant stored;
    QString value;
    bool partial = false;
    bool caseInsensitive = false;
};

bool TextMatches(QStringView text, const SearchKey& key) {
    return key.partial ? KvnTextOrder::StartsWith(text, key.value, key.caseInsensitive)
                       : KvnTextOrder::Equals(text, key.value, key.caseInsensitive);
}

} // namespace

int KvnDataSet::FindPosition(const QString& keyFields, const QVariant& keyValues, KvnLocateOptions options) {
    const std::vector<KvnField*> fields = FieldsByNames(keyFields);
    if (fields.empty())
        return -1;
    QVariantList values;
    if (fields.size() == 1 && keyValues.typeId() != QMetaType::QVariantList &&
        keyValues.typeId() != QMetaType::QStringList)
        values << keyValues;
    else
        values = keyValues.toList();
    if (values.size() != qsizetype(fields.size()))
        throw EKvnError(QStringLiteral("Liczba wartości nie zgadza się z liczbą pól: %1").arg(keyFields));

    std::vector<SearchKey> keys;
    for (size_t i = 0; i < fields.size(); ++i) {
        SearchKey key;
        key.field = fields[i];
        key.column = fields[i]->m_column >= 0 ? &m_store.Column(fields[i]->m_column) : nullptr;
        key.text = KvnIsStringType(fields[i]->DataType());
        try {
            key.stored = KvnFieldValue::ToStored(fields[i]->DataType(), fields[i]->Scale(),
                                                 values[qsizetype(i)], fields[i]->DisplayName());
        } catch (const EKvnError&) {
            return -1; // a value of another kind than the field's matches nothing
        }
        key.null = !key.stored.isValid();
        key.value = key.stored.toString();
        key.partial = key.text && options.testFlag(KvnLocateOption::PartialKey);
        key.caseInsensitive = key.text && options.testFlag(KvnLocateOption::CaseInsensitive);
        keys.push_back(key);
    }

    const auto matches = [&](quint32 row) {
        for (const SearchKey& key : keys) {
            if (key.column) {
                if (key.column->IsNull(row)) {
                    if (!key.null)
                        return false;
                    continue;
                }
                if (key.null)
                    return false;
                KvnColumn::TextBuffer buffer;
                if (key.text ? !TextMatches(key.column->Text(row, buffer), key)
                             : key.column->CompareValue(row, key.stored) != 0)
                    return false;
                continue;
            }
            const QVariant stored =
                KvnFieldValue::ToStored(key.field->DataType(), key.field->Scale(),
                                        ReadRowValue(row, *key.field), key.field->DisplayName());
            if (!stored.isValid() || key.null) {
                if (stored.isValid() != !key.null)
                    return false;
                continue;
            }
            if (key.text ? !TextMatches(stored.toString(), key) : stored != key.stored)
                return false;
        }
        return true;
    };

    // On the active index's first field the matches lie together: find where they start.
    const KvnRecordIndex& index = ActiveIndex();
    const SearchKey& first = keys.front();
    if (!index.IsDefaultOrder() && first.column && index.Keys().front().Column == first.field->m_column) {
        const int direction = index.Keys().front().Descending ? -1 : 1;
        const auto order = [&](quint32 row) {
            int result = 0;
            KvnColumn::TextBuffer buffer;
            if (first.column->IsNull(row))
                result = first.null ? 0 : -1;
            else if (first.null)
                result = 1;
            else if (first.text)
                result = first.partial
                             ? KvnTextOrder::ComparePrefix(first.column->Text(row, buffer), first.value)
                             : KvnTextOrder::ComparePrimary(first.column->Text(row, buffer), first.value);
            else
                result = first.column->CompareValue(row, first.stored);
            return direction * result;
        };
        auto position =
            std::partition_point(m_view.begin(), m_view.end(), [&](quint32 row) { return order(row) < 0; });
        for (; position != m_view.end() && order(*position) == 0; ++position)
            if (matches(*position))
                return int(position - m_view.begin());
        return -1;
    }
    for (size_t i = 0; i < m_view.size(); ++i)
        if (matches(m_view[i]))
            return int(i);
    return -1;
}

bool KvnDataSet::Locate(const QString& keyFields, const QVariant& keyValues, KvnLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    const int position = FindPosition(keyFields, keyValues, options);
    if (position < 0)
        return false;
    ScrollTo(position);
    return true;
}

QVariant KvnDataSet::Lookup(const QString& keyFields, const QVariant& keyValues,
                            const QString& resultFields) {
    CheckActive();
    const int position = FindPosition(keyFields, keyValues, {});
    if (position < 0)
        return {};
    const qint64 row = m_view[size_t(position)];
    const std::vector<KvnField*> results = FieldsByNames(resultFields);
    if (results.size() == 1)
        return ReadRowValue(row, *results.front());
    QVariantList values;
    for (const KvnField* field : results)
        values << ReadRowValue(row, *field);
    return values;
}

// ---------------------------------------------------------------------------------------------
// Notifications and hooks

void KvnDataSet::DataEvent(KvnDataEvent event, KvnField* field, int info) {
    // Whatever changed, a row kept for a paint is read again.
    KvnRecordPeek::Forget(*this);
    if (m_disableCount > 0)
        return;
    const std::vector<KvnDataSource*> sources = m_dataSources;
    for (KvnDataSource* source : sources)
        if (std::find(m_dataSources.begin(), m_dataSources.end(), source) != m_dataSources.end())
            source->DataEvent(event, field, info);
}

void KvnDataSet::AddDataSource(KvnDataSource* source) {
    if (std::find(m_dataSources.begin(), m_dataSources.end(), source) == m_dataSources.end())
        m_dataSources.push_back(source);
}

void KvnDataSet::RemoveDataSource(KvnDataSource* source) {
    m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source), m_dataSources.end());
}

namespace {

void Fire(const KvnDataSet::Event& event, KvnDataSet& dataSet) {
    if (event)
        event(dataSet);
}

} // namespace

void KvnDataSet::DoBeforeOpen() {
    Fire(BeforeOpen, *this);
}
void KvnDataSet::DoAfterOpen() {
    Fire(AfterOpen, *this);
}
void KvnDataSet::DoBeforeClose() {
    Fire(BeforeClose, *this);
}
void KvnDataSet::DoAfterClose() {
    Fire(AfterClose, *this);
}
void KvnDataSet::DoBeforeInsert() {
    Fire(BeforeInsert, *this);
}
void KvnDataSet::DoAfterInsert() {
    Fire(AfterInsert, *this);
}
void KvnDataSet::DoBeforeEdit() {
    Fire(BeforeEdit, *this);
}
void KvnDataSet::DoAfterEdit() {
    Fire(AfterEdit, *this);
}
void KvnDataSet::DoBeforePost() {
    Fire(BeforePost, *this);
}
void KvnDataSet::DoAfterPost() {
    Fire(AfterPost, *this);
}
void KvnDataSet::DoBeforeCancel() {
    Fire(BeforeCancel, *this);
}
void KvnDataSet::DoAfterCancel() {
    Fire(AfterCancel, *this);
}
void KvnDataSet::DoBeforeDelete() {
    Fire(BeforeDelete, *this);
}
void KvnDataSet::DoAfterDelete() {
    Fire(AfterDelete, *this);
}
void KvnDataSet::DoBeforeScroll() {
    Fire(BeforeScroll, *this);
}
void KvnDataSet::DoAfterScroll() {
    Fire(AfterScroll, *this);
}
void KvnDataSet::DoBeforeRefresh() {
    Fire(BeforeRefresh, *this);
}
void KvnDataSet::DoAfterRefresh() {
    Fire(AfterRefresh, *this);
}
void KvnDataSet::DoOnNewRecord() {
    Fire(OnNewRecord, *this);
}
void KvnDataSet::DoOnCalcFields() {
    Fire(OnCalcFields, *this);
}

void KvnDataSet::DoFilterRecord(bool& accept) {
    if (OnFilterRecord)
        OnFilterRecord(*this, accept);
}

void KvnDataSet::DoReconcileError(const EKvnError& error, KvnUpdateKind kind, KvnReconcileAction& action) {
    if (OnReconcileError)
        OnReconcileError(*this, error, kind, action);
}

void KvnDataSet::TranslateText(QChar* /*text*/, qsizetype /*length*/, bool /*toOem*/) const {}
