#include "ui/shell/duties/KvnHeartbeat.h"

#include "platform/os/KvnClock.h"

namespace {

constexpr qint64 kHeartbeatSeconds = 30;

} // namespace

TKvnHeartbeat::TKvnHeartbeat() : FLastSignal(KvnClock::Instance().Now()) {}

bool TKvnHeartbeat::Due(bool paused) {
    if (paused)
        return false;
    const QDateTime now = KvnClock::Instance().Now();
    if (FLastSignal.secsTo(now) <= kHeartbeatSeconds)
        return false;
    FLastSignal = now;
    return true;
}
