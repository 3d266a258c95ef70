#include "platform/data/KvnFieldDataLink.h"
#include "platform/data/KvnDataSet.h"

void KvnFieldDataLink::SetFieldName(const QString& fieldName) {
    if (fieldName == m_fieldName)
        return;
    m_fieldName = fieldName;
    UpdateField();
}

bool KvnFieldDataLink::CanModify() const {
    return !ReadOnly() && m_field && m_field->CanModify();
}

bool KvnFieldDataLink::Edit() {
    if (CanModify())
        KvnDataLink::Edit();
    return Editing();
}

void KvnFieldDataLink::Reset() {
    RecordChanged(nullptr);
}

void KvnFieldDataLink::UpdateField() {
    KvnDataSet* dataSet = DataSet();
    KvnField* field =
        Active() && dataSet && !m_fieldName.isEmpty() ? dataSet->FindField(m_fieldName) : nullptr;
    if (field == m_field)
        return;
    m_field = field;
    m_modified = false;
    if (Active() && OnDataChange)
        OnDataChange();
}

void KvnFieldDataLink::ActiveChanged() {
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void KvnFieldDataLink::EditingChanged() {
    if (OnEditingChange)
        OnEditingChange();
}

void KvnFieldDataLink::LayoutChanged() {
    UpdateField();
}

void KvnFieldDataLink::RecordChanged(KvnField* field) {
    if (field && field != m_field)
        return;
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void KvnFieldDataLink::UpdateData() {
    if (!m_modified)
        return;
    if (m_field && OnUpdateData)
        OnUpdateData();
    m_modified = false;
}
