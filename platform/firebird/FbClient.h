#pragma once

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
} // namespace Firebird

#include <cstdint>

// The entry points of the Firebird client library, opened by name (libfbclient.so.2) at the first
// call, so that a program does not load it before its first database work; a library that cannot
// be opened raises EKvnError telling why. The first call settles where the embedded engine keeps
// its lock files, before the engine reads that setting.
class FbClient {
public:
    static Firebird::IMaster* Master();
    // The SQL state (five characters and a zero) and the legacy SQL code of an error vector.
    static void SqlState(char* state, const intptr_t* vector);
    static int SqlCode(const intptr_t* vector);
    static Firebird::IUtil* Util();
    // The dispatcher: a local path goes to the embedded engine, host:path to a server.
    static Firebird::IProvider* Provider();
    // The library's handler of SIGINT and SIGTERM closes the attachments and lets the process run
    // on, so that a program idle or with its windows closed never ends on the system's stop. After
    // each attachment the disposition the process had before the library is put back, a default
    // one as a handler that ends the process by the signal after the library's own shutdown.
    static void KeepEndSignals();
};
