#pragma once

#include <QtGlobal>
#include <functional>

// The pace of the portal runs: one at a time, the next once more than 3000 ms have passed since
// the last one ended, counted on the process clock's ticks. A run may take longer than a timer
// tick, and the ticks during it must not start another.
class TKvnPortalPacer {
public:
    TKvnPortalPacer();

    // A new portal client: the pause counts from now.
    void Restart();
    bool Running() const { return FWTrakcieDzialania; }
    // Runs the work when a run is due and none is running; true when it ran. The end of the run
    // (also by an error) is noted as the last run.
    bool RunWhenDue(const std::function<void()>& work);

private:
    qint64 FOstatnieTeleDzialanie = 0;
    bool FWTrakcieDzialania = false;
};
