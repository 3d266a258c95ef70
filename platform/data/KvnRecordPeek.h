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

    // While one lives, peeking again at the row peeked last keeps its calculated fields as they
    // were computed at the first look: a grid that paints a row cell by cell computes them once
    // a row. Held for one pass that changes nothing (a paint); any event of the dataset or a new
    // generation of its rows forgets the kept row.
    class Reuse {
    public:
        explicit Reuse(KvnDataSet& dataSet);
        ~Reuse();
        Reuse(const Reuse&) = delete;
        Reuse& operator=(const Reuse&) = delete;

    private:
        KvnDataSet& m_dataSet;
    };

    // The dataset tells of its events: a row kept for it is read again.
    static void Forget(const KvnDataSet& dataSet);

private:
    KvnDataSet& m_dataSet;
    KvnDataSet::RecordBuffer* m_saved;
};
