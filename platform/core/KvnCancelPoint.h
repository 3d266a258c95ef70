#pragma once

#include <functional>
#include <mutex>

// Where work of one thread that waits outside the program (a database statement) can be stopped
// from another thread, a watchdog's. While a Scope lives, its point is the thread's current one;
// work that can be stopped registers how with an Action while it runs; Fire, from any thread, runs
// the action registered at that moment (and nothing when none is). A watchdog fires again while
// its limit stays passed, so work that starts after one firing is stopped by the next.
class KvnCancelPoint {
public:
    KvnCancelPoint() = default;
    KvnCancelPoint(const KvnCancelPoint&) = delete;
    KvnCancelPoint& operator=(const KvnCancelPoint&) = delete;

    class Scope {
    public:
        explicit Scope(KvnCancelPoint& point);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        KvnCancelPoint* m_previous;
    };

    // Registers the stop on the calling thread's current point, when there is one; the stop runs
    // on the firing thread, never after the Action is gone.
    class Action {
    public:
        explicit Action(std::function<void()> stop);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        KvnCancelPoint* m_point;
        std::function<void()> m_previous;
    };

    void Fire();

private:
    std::mutex m_mutex;
    std::function<void()> m_stop;
};
