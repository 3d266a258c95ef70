#include "ui/shell/duties/KvnPortalPacer.h"

#include "platform/os/KvnClock.h"

namespace {

constexpr qint64 kPortalPauseMs = 3000;

} // namespace

TKvnPortalPacer::TKvnPortalPacer() {
    Restart();
}

void TKvnPortalPacer::Restart() {
    FOstatnieTeleDzialanie = KvnClock::Instance().TickCount();
}

bool TKvnPortalPacer::RunWhenDue(const std::function<void()>& work) {
    if (FWTrakcieDzialania || KvnClock::Instance().TickCount() - FOstatnieTeleDzialanie <= kPortalPauseMs)
        return false;
    struct RunEnd {
        TKvnPortalPacer& pacer;
        ~RunEnd() {
            pacer.Restart();
            pacer.FWTrakcieDzialania = false;
        }
    };
    FWTrakcieDzialania = true;
    const RunEnd end{*this};
    work();
    return true;
}
