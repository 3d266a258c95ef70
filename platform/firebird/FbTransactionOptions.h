#pragma once

// How a transaction sees and waits for the work of others.
struct FbTransactionOptions {
    enum class Isolation {
        // Sees what others committed, row by row (record versions, so readers never wait).
        ReadCommitted,
        // Sees the database as it was when the transaction started.
        Snapshot,
    };

    Isolation isolation = Isolation::ReadCommitted;
    // false: a conflict with another transaction fails at once.
    bool wait = false;
    // Seconds to wait for a lock when waiting; 0 waits as long as it takes.
    int lockTimeout = 0;
    bool readOnly = false;

    static FbTransactionOptions NoWait() { return {}; }
    static FbTransactionOptions Waiting(int lockTimeout = 0) {
        FbTransactionOptions options;
        options.wait = true;
        options.lockTimeout = lockTimeout;
        return options;
    }
};
