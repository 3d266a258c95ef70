#include "platform/os/KvnClock.h"

#include <QElapsedTimer>

namespace {

std::unique_ptr<KvnClock>& InstalledClock() {
    static std::unique_ptr<KvnClock> clock = std::make_unique<KvnClock>();
    return clock;
}

const QElapsedTimer& ProcessTimer() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

QDateTime KvnClock::Now() const {
    return QDateTime::currentDateTime();
}

qint64 KvnClock::TickCount() const {
    return ProcessTimer().elapsed();
}

void KvnClock::NoteUserInput() {
    m_lastInput = TickCount();
}

qint64 KvnClock::IdleMilliseconds() const {
    if (m_lastInput < 0)
        return TickCount();
    return TickCount() - m_lastInput;
}

KvnClock& KvnClock::Instance() {
    return *InstalledClock();
}

void KvnClock::Install(std::unique_ptr<KvnClock> clock) {
    InstalledClock() = clock ? std::move(clock) : std::make_unique<KvnClock>();
}

KvnManualClock::KvnManualClock(const QDateTime& start) : m_now(start) {}

QDateTime KvnManualClock::Now() const {
    return m_now;
}

qint64 KvnManualClock::TickCount() const {
    return m_ticks;
}

void KvnManualClock::Advance(qint64 milliseconds) {
    m_ticks += milliseconds;
    m_now = m_now.addMSecs(milliseconds);
}

void KvnManualClock::SetNow(const QDateTime& now) {
    m_now = now;
}

KvnClockScope::KvnClockScope(const QDateTime& start) {
    auto clock = std::make_unique<KvnManualClock>(start);
    m_clock = clock.get();
    KvnClock::Install(std::move(clock));
}

KvnClockScope::~KvnClockScope() {
    KvnClock::Install(nullptr);
}
