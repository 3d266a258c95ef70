#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnDataLink.h"
#include "platform/data/KvnDataSet.h"

#include <algorithm>

KvnDataSource::KvnDataSource(QObject* parent) : QObject(parent) {}

KvnDataSource::~KvnDataSource() {
    if (m_dataSet)
        m_dataSet->RemoveDataSource(this);
    m_dataSet = nullptr;
    const std::vector<KvnDataLink*> links = m_links;
    for (KvnDataLink* link : links)
        link->SetDataSource(nullptr);
}

void KvnDataSource::SetDataSet(KvnDataSet* dataSet) {
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoveDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AddDataSource(this);
    UpdateLinkStates();
}

void KvnDataSource::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateLinkStates();
}

KvnDataSetState KvnDataSource::State() const {
    return m_dataSet && m_enabled ? m_dataSet->State() : KvnDataSetState::Inactive;
}

void KvnDataSource::Edit() {
    if (m_autoEdit && m_dataSet && State() == KvnDataSetState::Browse)
        m_dataSet->Edit();
}

void KvnDataSource::UpdateLinkStates() {
    DataEvent(KvnDataEvent::UpdateState, nullptr, 0);
}

void KvnDataSource::DataSetDestroyed() {
    m_dataSet = nullptr;
    UpdateLinkStates();
}

void KvnDataSource::AddLink(KvnDataLink* link) {
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void KvnDataSource::RemoveLink(KvnDataLink* link) {
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void KvnDataSource::DataEvent(KvnDataEvent event, KvnField* field, int info) {
    if (!m_enabled && event != KvnDataEvent::UpdateState)
        return;
    const std::vector<KvnDataLink*> links = m_links;
    for (KvnDataLink* link : links)
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            link->DataEvent(event, field, info);
    switch (event) {
    case KvnDataEvent::UpdateState:
        if (State() != m_lastState) {
            m_lastState = State();
            if (OnStateChange)
                OnStateChange(*this);
        }
        break;
    case KvnDataEvent::UpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    case KvnDataEvent::FieldChange:
    case KvnDataEvent::RecordChange:
    case KvnDataEvent::DataSetChange:
    case KvnDataEvent::DataSetScroll:
    case KvnDataEvent::LayoutChange:
        if (OnDataChange)
            OnDataChange(*this, event == KvnDataEvent::FieldChange ? field : nullptr);
        break;
    }
}
