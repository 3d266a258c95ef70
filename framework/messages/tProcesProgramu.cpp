#include "framework/messages/tProcesProgramu.h"

#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>

namespace {

QString MessageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const EKvnError*>(&e))
        return error->Message();
    return QString::fromLocal8Bit(e.what());
}

// AfterProcess runs however Process ended.
class AfterProcessGuard {
public:
    explicit AfterProcessGuard(std::function<void()> step) : m_step(std::move(step)) {}
    ~AfterProcessGuard() { m_step(); }
    AfterProcessGuard(const AfterProcessGuard&) = delete;
    AfterProcessGuard& operator=(const AfterProcessGuard&) = delete;

private:
    std::function<void()> m_step;
};

} // namespace

thrProcesProgramu::thrProcesProgramu(QObject* parent) : QThread(parent) {}

thrProcesProgramu::~thrProcesProgramu() {
    // Destroying a running thread would end the program; the derived classes stop it first, this
    // is the last guard.
    if (isRunning())
        Zakoncz();
}

bool thrProcesProgramu::Error() const {
    const QMutexLocker lock(&m_mutex);
    return m_error;
}

QString thrProcesProgramu::LastError() const {
    const QMutexLocker lock(&m_mutex);
    return m_lastError;
}

void thrProcesProgramu::UstawBlad(bool error, const QString& text) {
    const QMutexLocker lock(&m_mutex);
    m_error = error;
    m_lastError = text;
}

void thrProcesProgramu::ProcessError(const std::exception&) {}

void thrProcesProgramu::run() {
    UstawBlad(false, {});
    const AfterProcessGuard after([this] { AfterProcess(); });
    try {
        Process();
    } catch (const std::exception& e) {
        UstawBlad(true, MessageOf(e));
        ProcessError(e);
    }
}

bool thrProcesProgramu::Synchronize(const std::function<void()>& method) {
    if (QThread::currentThread() == thread()) {
        method();
        return true;
    }
    bool ran = false;
    std::exception_ptr error;
    m_czeka = true;
    // The call's event releases the waiting thread also when it is dropped unrun, so ran tells.
    QMetaObject::invokeMethod(
        this,
        [&] {
            ran = true;
            try {
                method();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    m_czeka = false;
    if (error)
        std::rethrow_exception(error);
    return ran;
}

void thrProcesProgramu::Zakoncz(int waitStepMs) {
    requestInterruption();
    if (QThread::currentThread() == this)
        return;
    for (;;) {
        // Only the thread's own handed-over calls run here, not the rest of the event queue.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (wait(QDeadlineTimer(waitStepMs)))
            break;
    }
}
