#include "platform/data/KvnDataLink.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"

KvnDataLink::~KvnDataLink() {
    if (m_dataSource)
        m_dataSource->RemoveLink(this);
}

void KvnDataLink::SetDataSource(KvnDataSource* dataSource) {
    if (dataSource == m_dataSource)
        return;
    if (m_dataSource)
        m_dataSource->RemoveLink(this);
    m_dataSource = dataSource;
    if (m_dataSource)
        m_dataSource->AddLink(this);
    UpdateState();
}

KvnDataSet* KvnDataLink::DataSet() const {
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void KvnDataLink::SetReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    UpdateState();
}

bool KvnDataLink::Edit() {
    if (!m_readOnly && m_dataSource)
        m_dataSource->Edit();
    return m_editing;
}

void KvnDataLink::UpdateRecord() {
    if (m_active)
        UpdateData();
}

void KvnDataLink::UpdateState() {
    const KvnDataSetState state = m_dataSource ? m_dataSource->State() : KvnDataSetState::Inactive;
    const bool active = state != KvnDataSetState::Inactive;
    const bool editing = active && !m_readOnly && KvnIsEditState(state);
    if (active != m_active) {
        m_active = active;
        ActiveChanged();
    }
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}

void KvnDataLink::DataEvent(KvnDataEvent event, KvnField* field, int info) {
    if (event == KvnDataEvent::UpdateState) {
        UpdateState();
        return;
    }
    if (!m_active)
        return;
    switch (event) {
    case KvnDataEvent::FieldChange:
        RecordChanged(field);
        break;
    case KvnDataEvent::RecordChange:
        RecordChanged(nullptr);
        break;
    case KvnDataEvent::DataSetChange:
        DataSetChanged();
        break;
    case KvnDataEvent::DataSetScroll:
        DataSetScrolled(info);
        break;
    case KvnDataEvent::LayoutChange:
        LayoutChanged();
        break;
    case KvnDataEvent::UpdateRecord:
        UpdateData();
        break;
    case KvnDataEvent::UpdateState:
        break;
    }
}
