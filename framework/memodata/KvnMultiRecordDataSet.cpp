#include "framework/memodata/KvnMultiRecordDataSet.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/core/KvnError.h"

#include <QScopedValueRollback>

namespace {

QStringList ListItems(const QString& list) {
    QStringList items = list.split(u';');
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

int KeyNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Sets a flag of the dataset and of its definitions for a while.
class FlagScope {
public:
    FlagScope(TKvnMultiRecordDataSet& dataSet, bool (TKvnMultiRecordDataSet::*get)() const,
              void (TKvnMultiRecordDataSet::*set)(bool))
        : m_dataSet(dataSet), m_set(set), m_previous((dataSet.*get)()) {
        (m_dataSet.*m_set)(true);
    }
    ~FlagScope() { (m_dataSet.*m_set)(m_previous); }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    TKvnMultiRecordDataSet& m_dataSet;
    void (TKvnMultiRecordDataSet::*m_set)(bool);
    bool m_previous;
};

} // namespace

TKvnMultiRecordDataSet::TKvnMultiRecordDataSet(QObject* parent) : KvnDataSet(parent) {}

TKvnMultiRecordDataSet::~TKvnMultiRecordDataSet() = default;

void TKvnMultiRecordDataSet::SetIsOpened(bool on) {
    m_isOpened = on;
    m_fields.IsOpened = on;
}

void TKvnMultiRecordDataSet::SetReadingData(bool on) {
    m_readingData = on;
    m_fields.ReadingData = on;
}

void TKvnMultiRecordDataSet::SetWritingData(bool on) {
    m_writingData = on;
    m_fields.WritingData = on;
}

// --- Fields --------------------------------------------------------------------------------------

void TKvnMultiRecordDataSet::CreateFields() {
    Close();
    ClearFields();
    FieldDefs().Clear();
    for (int i = 0; i < m_fields.Count(); ++i) {
        TKvnMultiRecordFieldDef* def = m_fields.RField(i);
        const KvnFieldType type = TKvnMultiRecordFieldDef::FieldTypeOfLetter(def->DataType);
        KvnField* field =
            AddField(def->Name, type, type == KvnFieldType::String ? std::max(def->Length, 0) : 0);
        field->SetName(def->Name);
        field->SetDisplayLabel(def->DisplayName);
    }
    if (m_fields.Count() == 0)
        return;
    CreateDataSet();
    for (int i = 0; i < m_fields.Count(); ++i) {
        TKvnMultiRecordFieldDef* def = m_fields.RField(i);
        def->DataField = Field(i);
        def->DataField->SetTag(def);
        def->DataField->OnChange = [this](KvnField& field) { m_fields.OnFieldChange(field); };
        def->AfterFieldCreated();
    }
    if (!Active())
        Open();
    EmptyDataSet();
    SetLogChanges(false);
}

void TKvnMultiRecordDataSet::DeleteFields() {
    Close();
    for (int i = 0; i < m_fields.Count(); ++i)
        m_fields.RField(i)->DataField = nullptr;
    ClearFields();
    FieldDefs().Clear();
}

bool TKvnMultiRecordDataSet::IsDefinition() const {
    return m_fields.Count() > 0 && m_detail && !m_detailTableName.isEmpty() && !m_detailKeyFields.isEmpty() &&
           !m_detailDefField.isEmpty() && !m_detailKeyValue.isEmpty();
}

bool TKvnMultiRecordDataSet::IsDetailData() const {
    return IsDefinition() && m_isOpened && m_detail->Active() && !m_detail->IsEmpty();
}

// --- Opening, writing, deleting -------------------------------------------------------------------

QString TKvnMultiRecordDataSet::DetailCondition() const {
    const QStringList columns = ListItems(m_detailKeyFields);
    QStringList values = m_detailKeyValue.split(u';');
    QStringList pairs;
    for (int i = 0; i < columns.size(); ++i)
        pairs << columns.at(i) + QStringLiteral(" = ") + QString::number(KeyNumber(values.value(i)));
    return pairs.join(QStringLiteral(" AND "));
}

void TKvnMultiRecordDataSet::OpenMultiRecord(const QList<int>& keyValues, bool withInit) {
    QStringList texts;
    for (const int value : keyValues)
        texts << QString::number(value);
    OpenMultiRecord(texts.join(u';'), withInit);
}

void TKvnMultiRecordDataSet::OpenMultiRecord(const QString& detailKeyValue, bool withInit) {
    if (m_isOpened)
        CloseMultiRecord();
    if (detailKeyValue.isEmpty())
        return;
    m_detailKeyValue = detailKeyValue;
    if (!IsDefinition())
        return;
    // A client dataset reads its rows itself; any other detail needs the module's reader.
    auto* clientDetail = dynamic_cast<TKvnClientDataSet*>(m_detail);
    if (!DetailQuery && !clientDetail)
        throw EKvnError(QStringLiteral("Nie wskazano, jak odczytać dane tabeli ") + m_detailTableName);
    const DetailQueryEvent query =
        DetailQuery ? DetailQuery : [clientDetail](KvnDataSet&, const QStringList& sql) {
            clientDetail->QuickExecSQL(sql);
        };
    {
        const FlagScope reading(*this, &TKvnMultiRecordDataSet::ReadingData,
                                &TKvnMultiRecordDataSet::SetReadingData);
        query(*m_detail,
              {QStringLiteral("SELECT * FROM ") + m_detailTableName,
               QStringLiteral("WHERE ") + DetailCondition(), QStringLiteral("ORDER BY ") + m_detailDefField});
    }
    if (!Active())
        Open();
    EmptyDataSet();
    Append();
    if (withInit) {
        m_fields.ClearFieldsValue();
        m_fields.AfterInsertEdit(KvnDataSetState::Insert);
    }
    const KvnField& defColumn = m_detail->FieldByName(m_detailDefField);
    for (m_detail->First(); !m_detail->Eof(); m_detail->Next()) {
        if (TKvnMultiRecordFieldDef* def = m_fields.FieldByDefinition(defColumn.AsInteger()))
            def->ReadData();
    }
    if (withInit)
        Post();
    SetIsOpened(true);
}

bool TKvnMultiRecordDataSet::LocateDefinition(int definition) {
    return m_detail->Locate(m_detailDefField, QVariant(definition));
}

void TKvnMultiRecordDataSet::AppendDetailRow(int definition) {
    m_detail->Append();
    const QStringList columns = ListItems(m_detailKeyFields);
    const QStringList values = m_detailKeyValue.split(u';');
    for (int i = 0; i < columns.size(); ++i)
        m_detail->FieldByName(columns.at(i)).SetAsInteger(KeyNumber(values.value(i)));
    m_detail->FieldByName(m_detailDefField).SetAsInteger(definition);
}

void TKvnMultiRecordDataSet::ApplyDetail() {
    if (m_detail->ChangeCount() == 0)
        return;
    if (m_detail->ApplyUpdates(0) > 0)
        throw EKvnError(QStringLiteral("Nie udało się zapisać danych tabeli ") + m_detailTableName);
}

void TKvnMultiRecordDataSet::WriteMultiRecord() {
    if (!m_isOpened || !KvnIsEditState(State()))
        return;
    const FlagScope writing(*this, &TKvnMultiRecordDataSet::WritingData,
                            &TKvnMultiRecordDataSet::SetWritingData);
    Post();
    for (int i = 0; i < m_fields.Count(); ++i) {
        TKvnMultiRecordFieldDef* def = m_fields.RField(i);
        const bool found = LocateDefinition(def->Definition);
        if (def->IsNull()) {
            if (found)
                m_detail->Delete();
            continue;
        }
        if (found)
            m_detail->Edit();
        else
            AppendDetailRow(def->Definition);
        def->WriteData();
        m_detail->Post();
    }
    ApplyDetail();
}

void TKvnMultiRecordDataSet::DeleteMultiRecord() {
    if (!m_isOpened)
        return;
    {
        const FlagScope writing(*this, &TKvnMultiRecordDataSet::WritingData,
                                &TKvnMultiRecordDataSet::SetWritingData);
        m_detail->First();
        while (!m_detail->IsEmpty())
            m_detail->Delete();
        ApplyDetail();
    }
    CloseMultiRecord();
}

void TKvnMultiRecordDataSet::CloseMultiRecord() {
    if (Active()) {
        if (m_detail && m_detail->Active())
            m_detail->Close();
        Close();
    }
    SetIsOpened(false);
}

// --- Hooks ------------------------------------------------------------------------------------------

void TKvnMultiRecordDataSet::DoBeforeEdit() {
    m_fields.BeforeEdit();
    KvnDataSet::DoBeforeEdit();
}

void TKvnMultiRecordDataSet::DoAfterEdit() {
    m_fields.AfterInsertEdit(State());
    KvnDataSet::DoAfterEdit();
}

void TKvnMultiRecordDataSet::DoBeforePost() {
    m_fields.BeforePost();
    KvnDataSet::DoBeforePost();
}
