#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/memodata/KvnMemoColumnLink.h"
#include "framework/memodata/KvnMemoText.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"

#include <QScopedValueRollback>

TKvnMemoRecordDataSet::TKvnMemoRecordDataSet(QObject* parent)
    : KvnDataSet(parent), m_link(std::make_unique<KvnMemoColumnLink>()) {
    m_link->OnActiveChange = [this] { ActiveChange(); };
    m_link->OnEditingChange = [this] { EditingChange(); };
    m_link->OnDataChange = [this] { DataChange(); };
    m_link->OnUpdateData = [this] { UpdateData(); };
}

TKvnMemoRecordDataSet::~TKvnMemoRecordDataSet() {
    // Leaving the column's data source must not reach back into a dataset being destroyed.
    m_link->OnActiveChange = nullptr;
    m_link->OnEditingChange = nullptr;
    m_link->OnDataChange = nullptr;
    m_link->OnUpdateData = nullptr;
    m_link.reset();
}

void TKvnMemoRecordDataSet::SetDataSource(KvnDataSource* dataSource) {
    m_dataSource = dataSource;
    LinkToField();
}

void TKvnMemoRecordDataSet::SetDataField(const QString& dataField) {
    m_dataField = dataField;
    LinkToField();
}

void TKvnMemoRecordDataSet::LinkToField() {
    ForgetSync();
    const bool linked = m_dataSource && !m_dataField.isEmpty();
    m_link->SetFieldName(linked ? m_dataField : QString());
    m_link->SetDataSource(linked ? m_dataSource : nullptr);
}

KvnDataSet* TKvnMemoRecordDataSet::SourceDataSet() const {
    return m_link->DataSet();
}

KvnField* TKvnMemoRecordDataSet::SourceField() const {
    return m_link->Field();
}

bool TKvnMemoRecordDataSet::Translates() const {
    return !KvnSourceTranslatesText(SourceDataSet());
}

bool TKvnMemoRecordDataSet::IsPlaceholder() const {
    return FieldCount() == 1 &&
           Field(0)->FieldName().compare(QStringLiteral("PUSTEPOLE"), Qt::CaseInsensitive) == 0;
}

// --- Structure ---------------------------------------------------------------------------------

void TKvnMemoRecordDataSet::KvnCreateFieldStructure(const GetTextEvent& getText,
                                                    const KvnField::FieldEvent& fieldChange) {
    KvnClearFieldStructure();
    bool any = false;
    for (const QString& line : m_structure) {
        const std::optional<TKvnMemoRecordField> parsed = TKvnMemoRecordFields::ParseStructureLine(line);
        if (!parsed)
            continue;
        const KvnFieldType type = TKvnMemoRecordField::FieldTypeOfLetter(parsed->FieldType);
        const int size = type == KvnFieldType::String ? std::max(parsed->FieldLength, 0) : 0;
        KvnField* field = AddField(parsed->FieldName, type, size);
        field->SetName(QStringLiteral("x") + parsed->FieldName);
        field->SetDisplayLabel(parsed->DisplayName);
        field->OnGetText = getText;
        if (fieldChange)
            field->OnChange = fieldChange;
        any = true;
    }
    if (!any)
        return;
    SetLogChanges(false);
    CreateDataSet();
    KvnCreateRecordFields();
}

void TKvnMemoRecordDataSet::KvnClearFieldStructure() {
    ForgetSync();
    m_recordFields.ClearFields();
    Close();
    ClearFields();
    FieldDefs().Clear();
}

void TKvnMemoRecordDataSet::KvnCreateRecordFields() {
    ForgetSync();
    m_recordFields.CreateFields(*this, m_structure, [this](KvnField& field) { FieldChange(field); });
    for (const FormerPlace& f : m_formerPlaces)
        if (TKvnMemoRecordField* binding = m_recordFields.FindField(f.field)) {
            binding->FormerSectionName = f.section;
            binding->FormerKeyName = f.key;
        }
    for (const QString& line : m_dictionaryList) {
        KvnField* field = FindField(PairName(line).trimmed());
        if (field)
            field->OnGetText = [this](KvnField& f, QString& text, bool displayText) {
                DictionaryText(f, text, displayText);
            };
    }
}

void TKvnMemoRecordDataSet::KvnSetFormerPlace(const QString& fieldName, const QString& section,
                                              const QString& key) {
    ForgetSync();
    m_formerPlaces.push_back({fieldName, section, key});
    if (TKvnMemoRecordField* binding = m_recordFields.FindField(fieldName)) {
        binding->FormerSectionName = section;
        binding->FormerKeyName = key;
    }
}

void TKvnMemoRecordDataSet::DictionaryText(KvnField& field, QString& text, bool displayText) const {
    TKvnProgram* program = TKvnProgram::Current();
    if (!displayText || !program || text.isEmpty())
        return;
    for (const QString& line : m_dictionaryList) {
        if (PairName(line).trimmed().compare(field.FieldName(), Qt::CaseInsensitive) != 0)
            continue;
        const QString section = PairValue(line).trimmed();
        if (!section.isEmpty())
            text = program->Params.ReadAsString(section, text, QString());
        return;
    }
}

KvnField* TKvnMemoRecordDataSet::FieldByIdent(const QString& section, const QString& ident) const {
    for (int i = 0; i < m_recordFields.Count(); ++i) {
        const TKvnMemoRecordField* binding = m_recordFields.RField(i);
        if (binding->SectionName.compare(section, Qt::CaseInsensitive) == 0 &&
            binding->KeyName.compare(ident, Qt::CaseInsensitive) == 0)
            return binding->Field;
    }
    return nullptr;
}

void TKvnMemoRecordDataSet::KvnSetOnChangeEvent(KvnField& field, const KvnField::FieldEvent& event) {
    TKvnMemoRecordField* binding = m_recordFields.FindField(field.FieldName());
    if (binding && binding->Field == &field)
        binding->OnChange = event;
}

QString TKvnMemoRecordDataSet::KvnOldValue(const KvnField& field) const {
    const TKvnMemoRecordField* binding = m_recordFields.FindField(field.FieldName());
    return binding && binding->Field == &field ? binding->OldValue : QString();
}

// --- Reading and writing the column -------------------------------------------------------------

void TKvnMemoRecordDataSet::ParseColumn() {
    m_memoData.SetParamText(SourceField() ? SourceField()->AsString() : QString());
}

void TKvnMemoRecordDataSet::ReadBoundFields() {
    const QScopedValueRollback reading(m_readingData, true);
    const bool translate = Translates();
    for (int i = 0; i < m_recordFields.Count(); ++i)
        m_recordFields.RField(i)->ReadData(m_memoData, m_group, translate);
}

void TKvnMemoRecordDataSet::WriteBoundFields() {
    const bool translate = Translates();
    for (int i = 0; i < m_recordFields.Count(); ++i)
        m_recordFields.RField(i)->WriteData(m_memoData, m_group, translate);
}

// --- The fields in step with the column -------------------------------------------------------------

bool TKvnMemoRecordDataSet::InSync() const {
    if (!m_synced || !Active() || IsEmpty() || !SourceField() || m_group != m_syncedGroup ||
        Translates() != m_syncedTranslate || m_syncedValues.size() != size_t(m_recordFields.Count()))
        return false;
    if (SourceField()->AsString() != m_syncedText)
        return false;
    for (int i = 0; i < m_recordFields.Count(); ++i) {
        const KvnField* field = m_recordFields.RField(i)->Field;
        if (field && field->Value() != m_syncedValues[size_t(i)])
            return false;
    }
    return true;
}

void TKvnMemoRecordDataSet::RememberSync(const QString& text) {
    if (!Active() || IsEmpty()) {
        ForgetSync();
        return;
    }
    m_syncedText = text;
    m_syncedGroup = m_group;
    m_syncedTranslate = Translates();
    m_syncedValues.resize(size_t(m_recordFields.Count()));
    for (int i = 0; i < m_recordFields.Count(); ++i) {
        const KvnField* field = m_recordFields.RField(i)->Field;
        m_syncedValues[size_t(i)] = field ? field->Value() : QVariant();
    }
    m_synced = true;
}

void TKvnMemoRecordDataSet::ForgetSync() {
    m_synced = false;
    m_syncedText.clear();
    m_syncedValues.clear();
}

void TKvnMemoRecordDataSet::ReadDataFields() {
    const KvnDataSet* source = SourceDataSet();
    if (!source || !source->Active())
        return;
    // A row saved or shown again with the text the fields came from: they show it already.
    if (InSync())
        return;
    ParseColumn();
    ReadBoundFields();
    if (SourceField())
        RememberSync(SourceField()->AsString());
}

void TKvnMemoRecordDataSet::WriteDataFields() {
    const KvnDataSet* source = SourceDataSet();
    if (!source || !source->Active() || !SourceField())
        return;
    // No field changed since the column was read or written: the column stays as it is.
    if (InSync())
        return;
    ParseColumn();
    WriteBoundFields();
    const QString text = m_memoData.ParamText();
    if (text != SourceField()->AsString()) {
        const QScopedValueRollback writing(m_writingData, true);
        SourceField()->SetAsString(text);
    }
    RememberSync(SourceField()->AsString());
}

void TKvnMemoRecordDataSet::ClearDataFields() {
    const QScopedValueRollback reading(m_readingData, true);
    for (int i = 0; i < m_recordFields.Count(); ++i) {
        if (KvnField* field = m_recordFields.RField(i)->Field)
            field->Clear();
    }
}

void TKvnMemoRecordDataSet::ExternalOpen() {
    ActiveChange();
}

void TKvnMemoRecordDataSet::OpenOneRecord() {
    if (!Active()) {
        SetLogChanges(false);
        Open();
    }
    if (IsEmpty())
        Append();
}

QString TKvnMemoRecordDataSet::RecordData() {
    WriteBoundFields();
    return m_memoData.ParamText();
}

void TKvnMemoRecordDataSet::SetRecordData(const QString& text) {
    if (m_writingData || !HasFields())
        return;
    const QScopedValueRollback reading(m_readingData, true);
    if (!KvnIsEditState(State()) && !Active())
        OpenOneRecord();
    if (!KvnIsEditState(State()))
        Edit();
    m_memoData.SetParamText(text);
    ReadBoundFields();
    Post();
}

// --- Link notifications ---------------------------------------------------------------------------

void TKvnMemoRecordDataSet::ActiveChange() {
    if (m_readingData || m_writingData || !HasFields())
        return;
    const KvnDataSet* source = SourceDataSet();
    const bool sourceActive = m_link->Active() && source && source->Active();
    if (sourceActive && !Active()) {
        DataChange();
        return;
    }
    if (sourceActive || !Active())
        return;
    // The column's dataset may open on other rows: the next read parses its text again.
    ForgetSync();
    if (KvnIsEditState(State()))
        Cancel();
    if (!IsEmpty())
        Delete();
    Close();
}

void TKvnMemoRecordDataSet::EditingChange() {
    if (!SourceField() || m_readingData || m_writingData || IsPlaceholder() || !Active())
        return;
    const QScopedValueRollback reading(m_readingData, true);
    const QScopedValueRollback writing(m_writingData, true);
    const KvnDataSet* source = SourceDataSet();
    const bool sourceEditing = source && KvnIsEditState(source->State());
    const bool editing = KvnIsEditState(State());
    if (!editing && sourceEditing)
        Edit();
    else if (editing && !sourceEditing)
        Post();
}

void TKvnMemoRecordDataSet::DataChange() {
    if (m_writingData || !HasFields())
        return;
    const QScopedValueRollback reading(m_readingData, true);
    const bool wasEditing = KvnIsEditState(State());
    if (!wasEditing && !Active())
        OpenOneRecord();
    if (!KvnIsEditState(State()))
        Edit();
    ReadDataFields();
    const KvnDataSet* source = SourceDataSet();
    const bool sourceEditing = source && KvnIsEditState(source->State());
    if (!wasEditing && !sourceEditing)
        Post();
}

void TKvnMemoRecordDataSet::UpdateData() {
    if (m_link->ReadOnly() || !SourceField() || !HasFields())
        return;
    const KvnDataSet* source = SourceDataSet();
    if (source && KvnIsEditState(source->State()))
        WriteDataFields();
}

void TKvnMemoRecordDataSet::DoBeforeEdit() {
    if (m_dataSource && !m_readingData) {
        const KvnDataSet* source = SourceDataSet();
        if (!source || !source->Active())
            throw EKvnAbort();
        const QScopedValueRollback writing(m_writingData, true);
        if (!m_link->ReadOnly()) {
            m_link->Edit();
            WriteDataFields();
        }
    }
    KvnDataSet::DoBeforeEdit();
}

void TKvnMemoRecordDataSet::FieldChange(KvnField& field) {
    if (m_readingData)
        return;
    TKvnMemoRecordField* binding = m_recordFields.FindField(field.FieldName());
    if (!binding || binding->Field != &field)
        return;
    ForgetSync();
    if (m_dataSource) {
        const KvnDataSet* source = SourceDataSet();
        if (source && source->Active() && SourceField()) {
            ParseColumn();
            binding->OldValue = binding->StoredText(m_memoData, m_group);
            binding->WriteData(m_memoData, m_group, Translates());
            const QString text = m_memoData.ParamText();
            if (text != SourceField()->AsString()) {
                if (!KvnIsEditState(source->State()))
                    m_link->Edit();
                SourceField()->SetAsString(text);
            }
        }
    } else {
        binding->WriteData(m_memoData, m_group, Translates());
        // Fields sharing a section and key show the same value.
        const QScopedValueRollback reading(m_readingData, true);
        const bool translate = Translates();
        for (int i = 0; i < m_recordFields.Count(); ++i) {
            TKvnMemoRecordField* other = m_recordFields.RField(i);
            if (other != binding)
                other->ReadData(m_memoData, m_group, translate);
        }
    }
    if (binding->OnChange)
        binding->OnChange(field);
}
