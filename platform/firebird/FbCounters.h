#pragma once

#include <QtGlobal>

// How much of the costly work with the server this process has done so far: statements
// prepared, transactions started and attachments made. Tests and benchmarks compare two readings
// to show what a piece of work costs; counting is one relaxed increment, so it is always on.
struct FbCounts {
    qint64 prepares = 0;
    qint64 transactions = 0;
    qint64 attachments = 0;

    FbCounts operator-(const FbCounts& earlier) const {
        return {prepares - earlier.prepares, transactions - earlier.transactions,
                attachments - earlier.attachments};
    }
};

class FbCounters {
public:
    static FbCounts Now();

    static void CountPrepare();
    static void CountTransaction();
    static void CountAttachment();
};
