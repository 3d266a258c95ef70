#pragma once

#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <exception>
#include <functional>

class TKvnParamList;

// A thread of the program that runs Process once and keeps the error of that run. The database
// connection and the program object belong to the thread that made this object (the main
// thread), so work needing them is handed over to it with Synchronize.
//
// The thread is not freed when it finishes: whoever made it calls Zakoncz and then frees it.
class thrProcesProgramu : public QThread {
    Q_OBJECT

public:
    explicit thrProcesProgramu(QObject* parent = nullptr);
    ~thrProcesProgramu() override;

    // The last run ended with an error, and its message.
    bool Error() const;
    QString LastError() const;

    // Given by whoever starts the thread and not owned by it. Only the owning thread reads and
    // writes it (inside Synchronize, when the thread has something to publish).
    TKvnParamList* Params = nullptr;

    // Asks the thread to end and waits for it in steps of waitStepMs, meanwhile running the calls
    // the thread handed over, so that a call begun at that moment finishes instead of
    // deadlocking the wait. Called on the owning thread.
    void Zakoncz(int waitStepMs = 300);

    // The thread waits for the owning thread to run a handed-over call.
    bool CzekaNaSynchronizacje() const { return m_czeka.load(); }

protected:
    void run() final;

    // The work; runs on the thread.
    virtual void Process() {}
    // Runs after Process, also after an error.
    virtual void AfterProcess() {}
    // Runs when Process raised an error, after Error and LastError were set.
    virtual void ProcessError(const std::exception& E);

    // Runs method on the owning thread and waits for it; an error raised there is raised again
    // here. False when the call was dropped unrun (the owning thread's events went away).
    bool Synchronize(const std::function<void()>& method);

private:
    void UstawBlad(bool error, const QString& text);

    mutable QMutex m_mutex;
    bool m_error = false;
    QString m_lastError;
    std::atomic<bool> m_czeka{false};
};
