#pragma once

#include "platform/data/KvnDataSet.h"

// For the lifetime of the object the dataset's fields read another row of its current order
// without moving the cursor and without events (calculated fields are computed for it). The
// position counts like DisplayPosition: a record being inserted has its own place. One peek
// at a time; nothing can be written meanwhile.
class KvnRecordPeek {
public:
    KvnRecordPeek(KvnDataSet& dataSet, int displayPosition);
    ~KvnRecordPeek();
    KvnRecordPeek(const KvnRecordPeek&) = delete;
    KvnRecordPeek& operator=(const KvnRecordPeek&) = delete;

private:
    KvnDataSet& m_dataSet;
    KvnDataSet::RecordBuffer* m_saved;
};
