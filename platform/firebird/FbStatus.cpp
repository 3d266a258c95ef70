#include "platform/firebird/FbStatus.h"

#include "platform/firebird/FbClient.h"

#include <cstddef>

namespace {

// Making a status takes a lock in the library, and one is made for nearly every call of ours, so
// those done with are kept for the next ones: a few per thread, never given back (the library
// may be gone when threads end). Plain values, so that a status ended in the destructor of a
// static object still finds them.
constexpr std::size_t kMostIdle = 16;
thread_local Firebird::IStatus* idle[kMostIdle];
thread_local std::size_t idleCount = 0;

Firebird::IStatus* Take() {
    if (idleCount == 0)
        return FbClient::Master()->getStatus();
    return idle[--idleCount];
}

} // namespace

FbStatus::FbStatus() : m_status(Take()), m_wrapper(m_status) {}

FbStatus::~FbStatus() {
    if (idleCount == kMostIdle) {
        m_status->dispose();
        return;
    }
    m_status->init();
    idle[idleCount++] = m_status;
}
