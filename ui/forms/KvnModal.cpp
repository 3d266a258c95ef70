#include "ui/forms/KvnModal.h"

#include "platform/core/KvnError.h"

namespace {

KvnModal::Runner& InstalledRunner() {
    static KvnModal::Runner runner;
    return runner;
}

} // namespace

bool KvnModal::Run(QWidget& window, const Runner& defaultRun) {
    // A copy: the runner may install another one while it works.
    const Runner runner = InstalledRunner();
    if (runner)
        return runner(window);
    return defaultRun ? defaultRun(window) : false;
}

void KvnModal::Install(Runner runner) {
    InstalledRunner() = std::move(runner);
}

KvnModalScope::KvnModalScope() {
    KvnModal::Install([this](QWidget& window) { return RunStep(window); });
}

KvnModalScope::~KvnModalScope() {
    KvnModal::Install({});
}

bool KvnModalScope::RunStep(QWidget& window) {
    ++m_runs;
    if (m_steps.empty())
        throw EKvnError(QStringLiteral("Brak zaplanowanej obsługi okna modalnego"));
    const KvnModal::Runner step = std::move(m_steps.front());
    m_steps.pop_front();
    return step(window);
}
