#include "platform/data/KvnRecordPeek.h"
#include "platform/data/KvnDataSet.h"

#include <algorithm>
#include <vector>

namespace {

// The datasets under an open reuse: how many are open, and whether the dataset's peek buffer
// holds a row read under them, in which generation of its rows.
struct Kept {
    const KvnDataSet* dataSet = nullptr;
    int reuses = 0;
    bool valid = false;
    quint64 generation = 0;
};

std::vector<Kept>& KeptRows() {
    static std::vector<Kept> kept;
    return kept;
}

Kept* KeptOf(const KvnDataSet& dataSet) {
    std::vector<Kept>& kept = KeptRows();
    const auto it =
        std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.dataSet == &dataSet; });
    return it == kept.end() ? nullptr : &*it;
}

} // namespace

KvnRecordPeek::KvnRecordPeek(KvnDataSet& dataSet, int displayPosition)
    : m_dataSet(dataSet), m_saved(dataSet.m_record) {
    if (dataSet.m_peeking)
        throw EKvnError(QStringLiteral("Zbiór danych pokazuje już inny rekord"));
    dataSet.m_peeking = true;
    KvnDataSet::RecordBuffer& peek = dataSet.m_peek;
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
    const qint64 row = viewPosition >= 0 && size_t(viewPosition) < dataSet.m_view.size()
                           ? dataSet.m_view[size_t(viewPosition)]
                           : -1;
    Kept* kept = KeptOf(dataSet);
    if (!kept || !kept->valid || kept->generation != dataSet.m_generation || row < 0 || peek.row != row ||
        peek.edit) {
        peek = KvnDataSet::RecordBuffer();
        peek.row = row;
        if (kept) {
            kept->valid = true;
            kept->generation = dataSet.m_generation;
        }
    }
    dataSet.m_record = &peek;
}

KvnRecordPeek::~KvnRecordPeek() {
    m_dataSet.m_record = m_saved;
    m_dataSet.m_peeking = false;
}

void KvnRecordPeek::Forget(const KvnDataSet& dataSet) {
    if (KeptRows().empty())
        return;
    if (Kept* kept = KeptOf(dataSet))
        kept->valid = false;
}

KvnRecordPeek::Reuse::Reuse(KvnDataSet& dataSet) : m_dataSet(dataSet) {
    if (Kept* kept = KeptOf(dataSet))
        ++kept->reuses;
    else
        KeptRows().push_back({&dataSet, 1, false, 0});
}

KvnRecordPeek::Reuse::~Reuse() {
    std::vector<Kept>& kept = KeptRows();
    const auto it =
        std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.dataSet == &m_dataSet; });
    if (it != kept.end() && --it->reuses == 0)
        kept.erase(it);
}
