#include "platform/firebird/FbCounters.h"

#include <atomic>

namespace {

std::atomic<qint64> prepares{0};
std::atomic<qint64> transactions{0};
std::atomic<qint64> attachments{0};

} // namespace

FbCounts FbCounters::Now() {
    return {prepares.load(std::memory_order_relaxed), transactions.load(std::memory_order_relaxed),
            attachments.load(std::memory_order_relaxed)};
}

void FbCounters::CountPrepare() {
    prepares.fetch_add(1, std::memory_order_relaxed);
}

void FbCounters::CountTransaction() {
    transactions.fetch_add(1, std::memory_order_relaxed);
}

void FbCounters::CountAttachment() {
    attachments.fetch_add(1, std::memory_order_relaxed);
}
