#pragma once

#include "framework/program/KvnOutsideCall.h"

class QWidget;

// Runs an outside call for a window: the work goes to a worker thread while the window thread
// keeps running its events. Until the delay passes the windows take no input, so a second click
// cannot start the call twice; then a window-modal dialog "dlgWywolanie" names the call, shows a
// busy bar and offers "Przerwij", which stops the transfer under way (see KvnTransferCancel) and
// ends the call with its message. The call's result or error comes back on the window thread.
// Called off the main thread, or with no application object, the work simply runs in place.
class KvnCallRunner : public KvnOutsideCall {
public:
    static constexpr int DefaultDelay = 400; // milliseconds

    explicit KvnCallRunner(int delay = DefaultDelay) : m_delay(delay) {}

    // The dialog belongs to the active window.
    void Execute(const QString& description, const std::function<void()>& work) override;

    // For a window that runs a call itself, the dialog belonging to the given parent.
    static void Run(QWidget* parent, const QString& description, const std::function<void()>& work,
                    int delay = DefaultDelay);

private:
    int m_delay;
};
