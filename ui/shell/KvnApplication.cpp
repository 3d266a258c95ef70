#include "ui/shell/KvnApplication.h"

#include "ui/shell/KvnExceptionHandler.h"

namespace {

// An error raised while the handler itself works (a message box's own events) is not handled
// again.
bool& InHandler() {
    static bool busy = false;
    return busy;
}

} // namespace

TKvnApplication::TKvnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKvnApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (InHandler())
            return false;
        InHandler() = true;
        try {
            KvnHandleException(std::current_exception());
        } catch (...) {
            // The handler's own failure must not leave the event loop.
        }
        InHandler() = false;
    }
    return false;
}
