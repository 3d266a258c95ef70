#include "ui/dbcontrols/KvnDBButtonedEdit.h"

#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QScopedValueRollback>

TKvnDBButtonedEdit::TKvnDBButtonedEdit(QWidget* parent) : TKvnButtonedEdit(parent) {
    setReadOnly(true);
    CheckDictMenuItem = false;
    m_link.OnDataChange = [this] { ReadData(); };
    m_link.OnActiveChange = [this] { ReadData(); };
    m_link.OnUpdateData = [this] { UpdateData(); };
}

TKvnDBButtonedEdit::~TKvnDBButtonedEdit() {
    m_link.OnDataChange = nullptr;
    m_link.OnActiveChange = nullptr;
    m_link.OnUpdateData = nullptr;
}

void TKvnDBButtonedEdit::Rebind() {
    // The link is set again only once both halves are known.
    m_link.SetDataSource(nullptr);
    m_link.SetFieldName(QString());
    if (m_source && !m_fieldName.isEmpty()) {
        m_link.SetDataSource(m_source);
        m_link.SetFieldName(m_fieldName);
    }
    ReadData();
}

void TKvnDBButtonedEdit::SetDataSource(KvnDataSource* source) {
    m_source = source;
    Rebind();
}

void TKvnDBButtonedEdit::SetDataField(const QString& name) {
    m_fieldName = name;
    Rebind();
}

bool TKvnDBButtonedEdit::IntegerField() const {
    const KvnField* field = m_link.Field();
    if (!field)
        return false;
    const KvnFieldType type = field->DataType();
    return type == KvnFieldType::Integer || type == KvnFieldType::SmallInt || type == KvnFieldType::LargeInt;
}

void TKvnDBButtonedEdit::ShowText(const QString& text) {
    const QScopedValueRollback showing(m_showing, true);
    setText(text);
}

void TKvnDBButtonedEdit::SetKeyValue(int value) {
    m_keyValue = value;
    WriteData();
}

void TKvnDBButtonedEdit::SetStringValue(const QString& value) {
    m_stringValue = value;
    WriteData();
}

void TKvnDBButtonedEdit::SetData(int k, const QString&) {
    // The text shown always comes from the record.
    SetKeyValue(k);
    const QScopedValueRollback internal(m_internalDataChange, true);
    TKvnButtonedEdit::SetKeyValue(k);
}

void TKvnDBButtonedEdit::TextChanged() {
    if (LookMode() == cmVorn)
        LookRefresh();
    if (m_showing)
        return;
    WriteData();
}

void TKvnDBButtonedEdit::WriteData() {
    if (m_readingData || m_writingData)
        return;
    KvnDataSet* dataSet = m_link.DataSet();
    if (m_link.Field() && dataSet && dataSet->Active()) {
        const QScopedValueRollback writing(m_writingData, true);
        if (m_link.ReadOnly()) {
            m_writingData = false;
            ReadData();
        } else if (m_link.Edit()) {
            UpdateData();
        }
    } else {
        m_keyValue = 0;
        m_stringValue.clear();
        ShowText(QString());
    }
    if (OnChange)
        OnChange(this);
}

void TKvnDBButtonedEdit::UpdateData() {
    KvnField* field = m_link.Field();
    KvnDataSource* source = m_link.DataSource();
    if (m_link.ReadOnly() || !field || !source)
        return;
    const KvnDataSetState state = source->State();
    if (state != KvnDataSetState::Edit && state != KvnDataSetState::Insert)
        return;
    if (KvnButtonedEditMode == kvnBEdStringEdit)
        m_stringValue = text();
    if (IntegerField()) {
        if (!field->IsNull() && field->AsInteger() == m_keyValue)
            return;
        field->SetAsInteger(m_keyValue);
    } else {
        if (field->AsString() == m_stringValue)
            return;
        field->SetAsString(m_stringValue);
    }
    if (KvnButtonedEditMode != kvnBEdStringEdit)
        ReadDescription();
}

void TKvnDBButtonedEdit::ReadData() {
    if (m_writingData)
        return;
    const QScopedValueRollback reading(m_readingData, true);
    KvnField* field = m_link.Field();
    if (!field) {
        m_keyValue = 0;
        m_stringValue.clear();
        ShowText(QString());
        return;
    }
    if (IntegerField())
        m_keyValue = field->AsInteger();
    else
        m_stringValue = field->AsString();
    ReadDescription();
}

void TKvnDBButtonedEdit::ReadDescription() {
    KvnField* field = m_link.Field();
    if (KvnButtonedEditMode == kvnBEdStringEdit && field) {
        ShowText(field->AsString());
        return;
    }
    const bool hasValue = field && (m_keyValue > 0 || !m_stringValue.isEmpty());
    KvnDataSet* dataSet = m_link.DataSet();
    KvnField* description =
        dataSet && !DescriptionDataField.isEmpty() ? dataSet->FindField(DescriptionDataField) : nullptr;
    if ((hasValue || AlwaysShowDescription) && description)
        ShowText(QStringLiteral("  ") + description->AsString());
    else
        ShowText(QString());
}

void TKvnDBButtonedEdit::focusInEvent(QFocusEvent* event) {
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu)
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), false);
    TKvnButtonedEdit::focusInEvent(event);
}

void TKvnDBButtonedEdit::focusOutEvent(QFocusEvent* event) {
    delete m_menu;
    TKvnButtonedEdit::focusOutEvent(event);
}

void TKvnDBButtonedEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
    else
        TKvnButtonedEdit::contextMenuEvent(event);
}
