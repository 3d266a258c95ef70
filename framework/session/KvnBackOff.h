#pragma once

#include "platform/firebird/FbError.h"

#include <QtGlobal>

// Pauses between tries of a write that met another workstation's write of the same row: short
// random pauses, growing, so that workstations that met once do not meet again in step, until a
// time limit counted from construction.
class TKvnBackOff {
public:
    explicit TKvnBackOff(int limitMs);

    // Sleeps before the next try; false, without sleeping, once the time limit has passed.
    bool Pause();
    bool Expired() const;

    // Runs the write again while it fails only because another workstation holds its row (the
    // failed statement alone is undone, so it is tried again in the same transaction), until
    // the time limit; then that conflict passes on. A row the other workstation deleted and
    // committed just as the write reached it is gone: the write is run again at once, and finds
    // it so.
    template <class Write> static void RetryWhileHeld(int limitMs, Write&& write) {
        TKvnBackOff backOff(limitMs);
        for (;;) {
            try {
                write();
                return;
            } catch (const FbError& error) {
                if (error.IsRowGone() && !backOff.Expired())
                    continue;
                if (!error.IsLockConflict() || !backOff.Pause())
                    throw;
            }
        }
    }

private:
    qint64 m_deadline;
    int m_longest = 2;
};
