#pragma once

#include <QString>
#include <exception>

// The main window's program-wide exception handler. A lost connection to the database server
// ends the program at once with code 1 after telling the user (the background service, program
// SYSTEM, goes on): no work can be saved without it. Every other error is shown as the default
// handler shows it. An error raised while one is being handled is not handled again.
class TKvnProgErrorHandler {
public:
    void Handle(std::exception_ptr error);
    // The lost connection is being handled: the heartbeat and the test for edits stop.
    bool BladFatalny() const { return FBladFatalny; }

private:
    [[noreturn]] void EndAfterLostConnection(const QString& text);

    bool FObslugaBledu = false;
    bool FBladFatalny = false;
};
