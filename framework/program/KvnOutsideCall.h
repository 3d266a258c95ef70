#pragma once

#include <QString>
#include <functional>
#include <memory>

// Long calls to outside services (eWUS and the other network exchanges) made for a window. Where
// a call runs is decided by the installed runner: by default it runs where it is made (tools,
// services, tests without a window); the programs install the runner of ui/dialogs, which moves it
// to a worker thread, keeps the window's events flowing and offers a way to stop it.
// The work of a call must not touch windows, and what windows show (datasets, messages) it changes
// only through OnWindowThread.
class KvnOutsideCall {
public:
    virtual ~KvnOutsideCall() = default;

    // Runs the work and returns when it has ended; the work's error is raised again here. A call
    // the person stopped raises EKvnError with KvnTransferCancel::Message(), whatever it did.
    virtual void Execute(const QString& description, const std::function<void()>& work) = 0;

    // Execute of the installed runner.
    static void Run(const QString& description, const std::function<void()>& work);
    // nullptr restores the default, which runs the work where it is called.
    static void Install(std::unique_ptr<KvnOutsideCall> runner);

    // Runs the action on the application's main thread, the one of the windows, and waits for
    // it; its error is raised again in the caller. Called on the main thread (or with no
    // application object) it simply runs the action. The main thread must be running its events,
    // as it does while a runner waits for its work.
    static void OnWindowThread(const std::function<void()>& action);
};
