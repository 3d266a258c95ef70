#pragma once

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
} // namespace Firebird

// The entry points of the Firebird client library. The first call settles where the embedded
// engine keeps its lock files, before the engine reads that setting.
class FbClient {
public:
    static Firebird::IMaster* Master();
    static Firebird::IUtil* Util();
    // The dispatcher: a local path goes to the embedded engine, host:path to a server.
    static Firebird::IProvider* Provider();
};
