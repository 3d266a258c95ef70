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
};
