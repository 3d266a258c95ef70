#include "testsupport/db/FbTestDatabase.h"

#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"

#include <QDir>
#include <QUuid>

FbTestDatabase::FbTestDatabase(const QString& schema, bool demo) {
    if (!m_folder.isValid())
        throw FbError(QStringLiteral("Nie można utworzyć katalogu tymczasowego bazy testowej"));
    m_options.database = m_folder.filePath(QStringLiteral("test.fdb"));
    m_options.user = QStringLiteral("SYSDBA");
    Build(schema, demo);
}

FbTestDatabase::FbTestDatabase(const FbTestServer& server, const QString& schema, bool demo)
    : m_onServer(true) {
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fdb");
    m_options.database = server.host + QLatin1Char(':') + QDir(server.folder).filePath(name);
    m_options.user = server.user;
    m_options.password = server.password;
    Build(schema, demo);
}

void FbTestDatabase::Build(const QString& schema, bool demo) {
    m_connection = std::make_unique<FbConnection>();
    // A test database is thrown away afterwards: waiting for the disk at every commit would only
    // make the tests slow, above all on a machine busy with other work.
    FbConnectOptions creation = m_options;
    creation.forcedWrites = false;
    m_connection->Create(creation);
    FbSchemaApplier applier(*m_connection);
    applier.Apply(FbSchemaApplier::SchemaFolder(schema));
    if (demo)
        applier.Run(FbSchemaApplier::SchemaFolder(QStringLiteral("demo/") + schema));
}

FbTestDatabase::~FbTestDatabase() {
    if (!m_connection)
        return;
    if (!m_onServer) {
        m_connection->Close();
        return;
    }
    // A database on the server is dropped through the server; other attachments of the test
    // must be closed by now, or the file stays behind.
    try {
        m_connection->Close();
        m_connection->Open(m_options);
        m_connection->Drop();
    } catch (const FbError&) {
        m_connection->Close();
    }
}

std::unique_ptr<FbConnection> FbTestDatabase::Connect() const {
    auto connection = std::make_unique<FbConnection>();
    connection->Open(m_options);
    return connection;
}
