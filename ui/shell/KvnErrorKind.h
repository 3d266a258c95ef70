#pragma once

#include <QString>
#include <exception>

// How the main window tells the errors that reach it apart.
class TKvnErrorKind {
public:
    // The text the user sees: the message of our errors, else the library's text.
    static QString Text(const std::exception& error);
    // A message for the user (exactly the plain error class) or the silent abort: it stops a
    // logout or the end of work. Anything else a closing window raises is of no interest to the
    // user then.
    static bool StopsClosing(const std::exception& error);
    // The database server's lost connection: by its code, or by the server's words "unable to
    // complete network request" where no code came with it.
    static bool IsLostConnection(const std::exception& error);
};
