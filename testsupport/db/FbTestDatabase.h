#pragma once

#include "platform/firebird/FbConnectOptions.h"
#include "platform/firebird/FbConnection.h"
#include "testsupport/db/FbTestServer.h"

#include <QTemporaryDir>
#include <memory>

// A fresh database made from the schema scripts for a test suite, removed with the object:
// a file in a temporary folder opened through the embedded engine, or a database on the test
// server. The fixture keeps one connection open; Connect() gives further attachments, as other
// workstations would have.
//
//     static std::unique_ptr<FbTestDatabase> database;
//     static void SetUpTestSuite() { database = std::make_unique<FbTestDatabase>(); }
class FbTestDatabase {
public:
    // schema: the script folder name ("main", "documents"); demo: also the demo data set.
    explicit FbTestDatabase(const QString& schema = QStringLiteral("main"), bool demo = false);
    FbTestDatabase(const FbTestServer& server, const QString& schema = QStringLiteral("main"),
                   bool demo = false);
    ~FbTestDatabase();
    FbTestDatabase(const FbTestDatabase&) = delete;
    FbTestDatabase& operator=(const FbTestDatabase&) = delete;

    const FbConnectOptions& Options() const { return m_options; }
    // The database text (a path, or 127.0.0.1:path on the server).
    const QString& Database() const { return m_options.database; }
    FbConnection& Connection() { return *m_connection; }
    std::unique_ptr<FbConnection> Connect() const;

private:
    void Build(const QString& schema, bool demo);

    QTemporaryDir m_folder;
    bool m_onServer = false;
    FbConnectOptions m_options;
    std::unique_ptr<FbConnection> m_connection;
};
