#pragma once

#include <QString>

#include <optional>

// How to reach a database. A plain path opens the file through the embedded engine with no
// server; "host:path" or "host/port:path" goes to a Firebird server.
struct FbConnectOptions {
    QString database;
    // Empty: no user name is sent (the embedded engine then takes the operating-system user).
    QString user;
    QString password;
    QString role;
    QString charset = QStringLiteral("UTF8");
    int dialect = 3;
    // When set, the attachment switches the database's forced writes (a write reaches the disk
    // before its commit returns) to this value for good; only the owner or SYSDBA may. It takes
    // effect once: the connection keeps its options without it.
    std::optional<bool> forcedWrites;
};
