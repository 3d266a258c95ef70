#pragma once

#include <QtGlobal>
#include <functional>

// The inactivity close of the main window. After the set minutes without keyboard or mouse input
// the countdown dialog offers the last chance; in the last 100 seconds before that the window
// counts down. The idle time comes from the process clock, so tests move it without waiting.
class TKvnInactivityGuard {
public:
    enum class Step {
        Nothing,       // not watching now: the countdown stays as it is
        HideCountdown, // far from the close
        ShowCountdown, // secondsLeft until the countdown dialog
        Close,         // the forced close has started: run the countdown dialog
    };
    struct Outcome {
        Step step = Step::Nothing;
        qint64 secondsLeft = 0;
    };

    // Minutes without input before the close; 0 never closes.
    void SetMinutes(int minutes) { ZamknieciePoNieaktywnosci = minutes; }
    int Minutes() const { return ZamknieciePoNieaktywnosci; }
    bool ForcedClose() const { return FPrzymusoweZamykanie; }

    // One tick. SYSDBA is never closed; nothing is watched while not connected, while the
    // countdown dialog is open or once the forced close has started.
    Outcome Tick(bool connected, bool sysdba);
    // Runs the countdown dialog of a started close; its answer is returned: true ends the work,
    // false goes back to it (the idle time keeps counting from the last input).
    bool RunCountdown(const std::function<bool()>& dialog);

private:
    int ZamknieciePoNieaktywnosci = 0;
    bool FdlgZamkniecie = false;
    bool FPrzymusoweZamykanie = false;
};
