#pragma once

#include <QString>
#include <optional>

// The Firebird server that scripts/start-test-server.sh runs for the tests: 127.0.0.1:3050,
// SYSDBA with the password kept in KVN_FB_TEST_DIR (default /tmp/kvn-fb-test).
struct FbTestServer {
    QString host = QStringLiteral("127.0.0.1");
    QString user = QStringLiteral("SYSDBA");
    QString password;
    // A folder where the server may create databases.
    QString folder;

    // The server, or nothing when it is not set up or does not listen (the reason is given).
    static std::optional<FbTestServer> Find(QString* reason = nullptr);
    // In CI the server must be there: tests fail instead of skipping without it.
    static bool Required();
};
