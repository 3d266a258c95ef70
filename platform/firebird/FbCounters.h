#pragma once

#include <QtGlobal>

// What this process has asked of the database library so far: attachments made, transactions
// started and statements prepared. Tests and benchmarks read the difference over a piece of
// work to see its round trips; nothing else depends on the figures.
//
// A statement registers with its connection right after it is prepared, and a transaction right
// before it starts, so the prepares are the registrations that are not transactions.
struct FbCounts {
    qint64 attachments = 0;
    qint64 transactions = 0;
    qint64 prepares = 0;

    FbCounts operator-(const FbCounts& earlier) const {
        return {attachments - earlier.attachments, transactions - earlier.transactions,
                prepares - earlier.prepares};
    }
};

class FbCounters {
public:
    static FbCounts Now();

    // Called by this layer alone.
    static void Attached();
    static void TransactionMade();
    static void TransactionStarted();
    static void DependentAdded();
};
