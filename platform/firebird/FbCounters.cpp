#include "platform/firebird/FbCounters.h"

#include <atomic>

namespace {

// Relaxed: the figures are read after the work they count, on the thread that did it.
std::atomic<qint64> g_attachments{0};
std::atomic<qint64> g_transactionsMade{0};
std::atomic<qint64> g_transactionsStarted{0};
std::atomic<qint64> g_dependents{0};

} // namespace

FbCounts FbCounters::Now() {
    return {
        g_attachments.load(std::memory_order_relaxed), g_transactionsStarted.load(std::memory_order_relaxed),
        g_dependents.load(std::memory_order_relaxed) - g_transactionsMade.load(std::memory_order_relaxed)};
}

void FbCounters::Attached() {
    g_attachments.fetch_add(1, std::memory_order_relaxed);
}

void FbCounters::TransactionMade() {
    g_transactionsMade.fetch_add(1, std::memory_order_relaxed);
}

void FbCounters::TransactionStarted() {
    g_transactionsStarted.fetch_add(1, std::memory_order_relaxed);
}

void FbCounters::DependentAdded() {
    g_dependents.fetch_add(1, std::memory_order_relaxed);
}
