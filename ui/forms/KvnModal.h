#pragma once

#include <deque>
#include <functional>

class QWidget;

// The one point through which windows and dialogs are run modally. Programs run them for real;
// tests install a script (KvnModalScope) that receives each window before it would be shown,
// works it like a user would and answers whether it closed with OK, so no test ever waits.
class KvnModal {
public:
    // What the point does with one window: run it and answer whether it closed with OK.
    using Runner = std::function<bool(QWidget& window)>;

    // Runs the window through the installed runner, else through defaultRun (the window's own
    // modal loop).
    static bool Run(QWidget& window, const Runner& defaultRun);
    // An empty runner restores the real modal loops.
    static void Install(Runner runner);
};

// RAII for tests: each modal run takes the next scripted step; a run with no step left is a
// fault of the test and raises EKvnError instead of blocking.
class KvnModalScope {
public:
    KvnModalScope();
    ~KvnModalScope();
    KvnModalScope(const KvnModalScope&) = delete;
    KvnModalScope& operator=(const KvnModalScope&) = delete;

    void Next(KvnModal::Runner step) { m_steps.push_back(std::move(step)); }
    int Runs() const { return m_runs; }
    bool AllUsed() const { return m_steps.empty(); }

private:
    bool RunStep(QWidget& window);

    std::deque<KvnModal::Runner> m_steps;
    int m_runs = 0;
};
