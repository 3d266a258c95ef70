#include "platform/data/KvnRecordPeek.h"
#include "platform/data/KvnDataSet.h"

KvnRecordPeek::KvnRecordPeek(KvnDataSet& dataSet, int displayPosition)
    : m_dataSet(dataSet), m_saved(dataSet.m_record) {
    if (dataSet.m_peeking)
        throw EKvnError(QStringLiteral("Zbiór danych pokazuje już inny rekord"));
    dataSet.m_peeking = true;
    KvnDataSet::RecordBuffer& peek = dataSet.m_peek;
    peek = KvnDataSet::RecordBuffer();
    int viewPosition = displayPosition;
    if (dataSet.State() == KvnDataSetState::Insert) {
        if (displayPosition == dataSet.m_insertPos) {
            dataSet.m_record = &dataSet.m_current;
            return;
        }
        if (displayPosition > dataSet.m_insertPos)
            --viewPosition;
    }
    if (viewPosition == dataSet.m_pos && dataSet.State() != KvnDataSetState::Insert) {
        dataSet.m_record = &dataSet.m_current;
        return;
    }
    if (viewPosition >= 0 && size_t(viewPosition) < dataSet.m_view.size())
        peek.row = dataSet.m_view[size_t(viewPosition)];
    dataSet.m_record = &peek;
}

KvnRecordPeek::~KvnRecordPeek() {
    m_dataSet.m_record = m_saved;
    m_dataSet.m_peeking = false;
}
