#include "ui/shell/duties/KvnInactivityGuard.h"

#include "platform/os/KvnClock.h"

namespace {

constexpr qint64 kCountdownSeconds = 100;

} // namespace

TKvnInactivityGuard::Outcome TKvnInactivityGuard::Tick(bool connected, bool sysdba) {
    if (!connected || ZamknieciePoNieaktywnosci <= 0 || FdlgZamkniecie || FPrzymusoweZamykanie || sysdba)
        return {};
    const qint64 remaining =
        qint64(ZamknieciePoNieaktywnosci) * 60 - KvnClock::Instance().IdleMilliseconds() / 1000;
    if (remaining >= kCountdownSeconds)
        return {Step::HideCountdown, remaining};
    if (remaining >= 0)
        return {Step::ShowCountdown, remaining};
    FPrzymusoweZamykanie = true;
    return {Step::Close, remaining};
}

bool TKvnInactivityGuard::RunCountdown(const std::function<bool()>& dialog) {
    // The mark of the open dialog goes also when the dialog fails.
    struct DialogOpen {
        bool& open;
        explicit DialogOpen(bool& flag) : open(flag) { open = true; }
        ~DialogOpen() { open = false; }
    };
    bool close = false;
    {
        const DialogOpen mark(FdlgZamkniecie);
        close = dialog();
    }
    if (!close)
        FPrzymusoweZamykanie = false;
    return close;
}
