#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The programs' application: the one place where an exception that escapes an event handler is
// caught and given to the program-wide handler (the main window's), instead of ending the
// process unreported.
class TKvnApplication : public QApplication {
    Q_OBJECT

public:
    TKvnApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Set by the main window; without one the error's message is shown.
    static void SetExceptionHandler(std::function<void(const std::exception&)> handler);
    // What notify does with a caught error; re-entry while a handler runs is ignored.
    static void HandleException(const std::exception& error);
};
