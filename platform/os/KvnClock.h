#pragma once

#include <QDateTime>
#include <atomic>
#include <memory>

// Every "now", tick count and idle time of the system goes through this clock, so timers,
// inactivity and ageing rules can be tested without waiting.
class KvnClock {
public:
    virtual ~KvnClock() = default;

    virtual QDateTime Now() const;
    // Milliseconds from an arbitrary start, never going back.
    virtual qint64 TickCount() const;

    // The program notes the user's keyboard and mouse input here; idle time is measured from it.
    void NoteUserInput();
    qint64 IdleMilliseconds() const;

    static KvnClock& Instance();
    // Installs a clock for the whole process (tests); nullptr restores the system clock.
    static void Install(std::unique_ptr<KvnClock> clock);

private:
    qint64 m_lastInput = -1;
};

// A clock that moves only when told to. Its tick count may be read by the message thread while a
// test advances the clock on the main thread.
class KvnManualClock : public KvnClock {
public:
    explicit KvnManualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));

    QDateTime Now() const override;
    qint64 TickCount() const override;

    void Advance(qint64 milliseconds);
    void SetNow(const QDateTime& now);

private:
    QDateTime m_now;
    std::atomic<qint64> m_ticks{1000000};
};

// RAII for tests: a manual clock for the scope, the previous clock restored after it.
class KvnClockScope {
public:
    explicit KvnClockScope(const QDateTime& start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    ~KvnClockScope();
    KvnClockScope(const KvnClockScope&) = delete;
    KvnClockScope& operator=(const KvnClockScope&) = delete;

    KvnManualClock& Clock() { return *m_clock; }

private:
    KvnManualClock* m_clock;
};
