#include "framework/program/KvnOutsideCall.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

namespace {

class KvnDirectCall : public KvnOutsideCall {
public:
    void Execute(const QString&, const std::function<void()>& work) override { work(); }
};

std::unique_ptr<KvnOutsideCall>& Installed() {
    static std::unique_ptr<KvnOutsideCall> runner = std::make_unique<KvnDirectCall>();
    return runner;
}

} // namespace

void KvnOutsideCall::Run(const QString& description, const std::function<void()>& work) {
    Installed()->Execute(description, work);
}

void KvnOutsideCall::Install(std::unique_ptr<KvnOutsideCall> runner) {
    Installed() = runner ? std::move(runner) : std::make_unique<KvnDirectCall>();
}

void KvnOutsideCall::OnWindowThread(const std::function<void()>& action) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        action();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        application,
        [&action, &error] {
            try {
                action();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}
