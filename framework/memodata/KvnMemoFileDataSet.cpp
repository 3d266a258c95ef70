#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoColumnLink.h"
#include "framework/memodata/KvnMemoText.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"

#include <QScopedValueRollback>

namespace {

bool IsNumberField(const KvnField& field) {
    return field.DataType() == KvnFieldType::Float || field.DataType() == KvnFieldType::Currency;
}

} // namespace

TKvnMemoFileDataSet::TKvnMemoFileDataSet(QObject* parent)
    : KvnDataSet(parent), m_link(std::make_unique<KvnMemoColumnLink>()) {
    m_link->OnDataChange = [this] { ReadData(); };
    m_link->OnUpdateData = [this] { WriteData(); };
    m_link->OnActiveChange = [this] { ActiveChange(); };
}

TKvnMemoFileDataSet::~TKvnMemoFileDataSet() {
    // Leaving the column's data source must not reach back into a dataset being destroyed.
    m_link->OnDataChange = nullptr;
    m_link->OnUpdateData = nullptr;
    m_link->OnActiveChange = nullptr;
    m_link.reset();
}

void TKvnMemoFileDataSet::SetDataSource(KvnDataSource* dataSource) {
    m_dataSource = dataSource;
    const bool linked = m_dataSource && !m_dataField.isEmpty();
    m_link->SetFieldName(linked ? m_dataField : QString());
    m_link->SetDataSource(linked ? m_dataSource : nullptr);
}

void TKvnMemoFileDataSet::SetDataField(const QString& dataField) {
    m_dataField = dataField;
    SetDataSource(m_dataSource);
}

KvnDataSet* TKvnMemoFileDataSet::SourceDataSet() const {
    return m_link->DataSet();
}

KvnField* TKvnMemoFileDataSet::SourceField() const {
    return m_link->Field();
}

// --- Lines ---------------------------------------------------------------------------------------

QString TKvnMemoFileDataSet::RecordLine() const {
    QStringList values;
    for (const KvnField* field : Fields()) {
        if (field->FieldKind() == KvnFieldKind::Data)
            values << field->AsString().trimmed();
    }
    return values.join(m_delimiter);
}

void TKvnMemoFileDataSet::FillRecord(const QString& line) {
    const QStringList values = line.split(m_delimiter);
    int next = 0;
    for (KvnField* field : Fields()) {
        if (field->FieldKind() != KvnFieldKind::Data)
            continue;
        const QString value = next < values.size() ? values.at(next).trimmed() : QString();
        ++next;
        if (value.isEmpty())
            field->Clear();
        else if (IsNumberField(*field))
            field->SetAsFloat(TextToFloat(value, 0.0));
        else
            field->SetAsString(value);
    }
}

void TKvnMemoFileDataSet::LoadFromStrings(const QStringList& lines) {
    struct LoadScope {
        TKvnMemoFileDataSet& dataSet;
        explicit LoadScope(TKvnMemoFileDataSet& d) : dataSet(d) {
            dataSet.DisableControls();
            dataSet.m_loadingData = true;
        }
        ~LoadScope() {
            dataSet.m_loadingData = false;
            dataSet.EnableControls();
        }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
    };
    const LoadScope scope(*this);
    m_keyList.clear();
    if (!Active()) {
        SetLogChanges(false);
        Open();
    }
    EmptyDataSet();
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        Append();
        FillRecord(line);
        Post();
        if (!m_keyField.isEmpty())
            RememberKey();
    }
}

void TKvnMemoFileDataSet::LoadFromString(const QString& text) {
    LoadFromStrings(TextToLines(text));
}

QStringList TKvnMemoFileDataSet::SaveToStrings() {
    QStringList lines;
    if (!Active())
        return lines;
    const int recNo = RecNo();
    DisableControls();
    try {
        First();
        while (!Eof()) {
            lines << RecordLine();
            Next();
        }
        if (recNo > 0)
            SetRecNo(recNo);
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
    return lines;
}

QString TKvnMemoFileDataSet::SaveToString() {
    return LinesToText(SaveToStrings());
}

// --- The column ----------------------------------------------------------------------------------

QStringList TKvnMemoFileDataSet::StoredLines() {
    const QString column = SourceField() ? SourceField()->AsString() : QString();
    QStringList lines;
    if (m_sectionName.isEmpty()) {
        lines = TextToLines(column);
    } else {
        m_memoData.SetParamText(column);
        lines = TextToLines(m_memoData.SectionText(m_sectionName));
    }
    for (QString& line : lines)
        line = KvnMemoTextTranslate(SourceDataSet(), line, false);
    return lines;
}

void TKvnMemoFileDataSet::ReadData() {
    if (m_writingData || m_dataChanging)
        return;
    const QScopedValueRollback reading(m_readingData, true);
    if (SourceField())
        LoadFromStrings(StoredLines());
}

void TKvnMemoFileDataSet::WriteData() {
    const KvnDataSet* source = SourceDataSet();
    if (m_link->ReadOnly() || !SourceField() || !source || !KvnIsEditState(source->State()))
        return;
    const QScopedValueRollback writing(m_writingData, true);
    QStringList lines = SaveToStrings();
    for (QString& line : lines)
        line = KvnMemoTextTranslate(SourceDataSet(), line, true);
    if (m_sectionName.isEmpty()) {
        SourceField()->SetAsString(LinesToText(lines));
        return;
    }
    m_memoData.SetParamText(SourceField()->AsString());
    m_memoData.SetSection(m_sectionName, lines, aplmClear);
    SourceField()->SetAsString(m_memoData.ParamText());
}

void TKvnMemoFileDataSet::ActiveChange() {
    const KvnDataSet* source = SourceDataSet();
    const bool sourceActive = m_link->Active() && source && source->Active();
    if (sourceActive || !Active())
        return;
    EmptyDataSet();
    Close();
}

QString TKvnMemoFileDataSet::RecordForField(int fieldNumber, const QString& fieldValue) {
    QStringList lines;
    if (m_sectionName.isEmpty())
        lines = TextToLines(SourceField() ? SourceField()->AsString() : QString());
    else
        lines = TextToLines(m_memoData.SectionText(m_sectionName));
    for (const QString& stored : lines) {
        const QString line = KvnMemoTextTranslate(SourceDataSet(), stored, false);
        if (ValueFromRecord(fieldNumber, line) == fieldValue)
            return line;
    }
    return {};
}

QString TKvnMemoFileDataSet::ValueFromRecord(int fieldNumber, const QString& record) const {
    return record.split(m_delimiter).value(fieldNumber);
}

// --- Checks and the key list ----------------------------------------------------------------------

void TKvnMemoFileDataSet::CheckDelimiter() const {
    for (const KvnField* field : Fields()) {
        if (field->FieldKind() != KvnFieldKind::Data || !field->AsString().contains(m_delimiter))
            continue;
        const QString lineBreak = QStringLiteral("\n\r");
        throw EKvnError(QStringLiteral("Znak ") + m_delimiter + lineBreak +
                        QStringLiteral("nie może występować w danych") + lineBreak +
                        QStringLiteral(" (pole ") + field->FieldName() + u')');
    }
}

QString TKvnMemoFileDataSet::CurrentKeyValue() const {
    return FieldByName(m_keyField).AsString();
}

void TKvnMemoFileDataSet::CheckKey() const {
    if (m_keyField.isEmpty())
        return;
    const QString key = CurrentKeyValue();
    const QString recNo = QStringLiteral("R") + QString::number(RecNo());
    for (const QString& line : m_keyList) {
        if (PairName(line) == key && PairValue(line) != recNo)
            throw EKvnError(QStringLiteral("Istnieje już identyfikator ") + key);
    }
}

void TKvnMemoFileDataSet::RememberKey() {
    ForgetKey();
    m_keyList << CurrentKeyValue() + QStringLiteral("=R") + QString::number(RecNo());
}

void TKvnMemoFileDataSet::ForgetKey() {
    const QString key = CurrentKeyValue();
    m_keyList.removeIf([&key](const QString& line) { return PairName(line) == key; });
}

// --- Hooks ------------------------------------------------------------------------------------------

void TKvnMemoFileDataSet::ChangeNotice() {
    if (m_dataSource && !m_dataField.isEmpty()) {
        const QScopedValueRollback changing(m_dataChanging, true);
        m_link->Edit();
        m_link->Modify();
    }
    if (OnDataChange)
        OnDataChange(*this);
}

void TKvnMemoFileDataSet::DoAfterOpen() {
    SetLogChanges(false);
    if (Silent())
        return;
    m_keyList.clear();
    KvnDataSet::DoAfterOpen();
}

void TKvnMemoFileDataSet::DoBeforeInsert() {
    if (!Silent())
        KvnDataSet::DoBeforeInsert();
}

void TKvnMemoFileDataSet::DoAfterInsert() {
    if (Silent())
        return;
    KvnDataSet::DoAfterInsert();
    ChangeNotice();
}

void TKvnMemoFileDataSet::DoAfterEdit() {
    if (Silent())
        return;
    KvnDataSet::DoAfterEdit();
    ChangeNotice();
}

void TKvnMemoFileDataSet::DoBeforePost() {
    if (Silent())
        return;
    CheckDelimiter();
    CheckKey();
    KvnDataSet::DoBeforePost();
}

void TKvnMemoFileDataSet::DoAfterPost() {
    if (Silent())
        return;
    if (!m_keyField.isEmpty())
        RememberKey();
    KvnDataSet::DoAfterPost();
    WriteData();
}

void TKvnMemoFileDataSet::DoBeforeDelete() {
    if (Silent())
        return;
    KvnDataSet::DoBeforeDelete();
    ChangeNotice();
    if (!m_keyField.isEmpty())
        ForgetKey();
}

void TKvnMemoFileDataSet::DoAfterDelete() {
    if (Silent())
        return;
    KvnDataSet::DoAfterDelete();
    WriteData();
}
