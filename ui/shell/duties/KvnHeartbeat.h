#pragma once

#include <QDateTime>

// The session's sign of life: due once more than 30 whole seconds have passed since the last
// one, counted on the process clock from the window's start.
class TKvnHeartbeat {
public:
    TKvnHeartbeat();

    // Whether a sign is due now; a due sign counts as given. While paused (a fatal error, a
    // forced close) nothing is due and nothing is noted.
    bool Due(bool paused);

private:
    QDateTime FLastSignal;
};
