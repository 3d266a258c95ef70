#include "ui/KvnApplication.h"

#include "framework/KvnInteraction.h"
#include "platform/core/KvnError.h"

namespace {

std::function<void(const std::exception&)>& Handler() {
    static std::function<void(const std::exception&)> handler;
    return handler;
}

bool& InHandler() {
    static bool busy = false;
    return busy;
}

} // namespace

TKvnApplication::TKvnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKvnApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
    }
    return false;
}

void TKvnApplication::SetExceptionHandler(std::function<void(const std::exception&)> handler) {
    Handler() = std::move(handler);
}

void TKvnApplication::HandleException(const std::exception& error) {
    if (dynamic_cast<const EKvnAbort*>(&error) || InHandler())
        return;
    InHandler() = true;
    try {
        if (Handler())
            Handler()(error);
        else
            KvnInteraction::Current().ShowMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        // An error of the handler itself must not leave the event loop.
    }
    InHandler() = false;
}
