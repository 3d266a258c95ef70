#pragma once

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbHandles.h"
#include "platform/firebird/FbTransactionOptions.h"

namespace Firebird {
class ITransaction;
} // namespace Firebird

// A transaction, started when made. One that is neither committed nor rolled back when it goes
// out of scope is rolled back, so an exception never leaves work half done.
class FbTransaction : private FbConnection::Dependent {
public:
    // With the connection's default options.
    explicit FbTransaction(FbConnection& connection);
    FbTransaction(FbConnection& connection, const FbTransactionOptions& options);
    ~FbTransaction();
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    // Starts the transaction again after a commit or rollback.
    void Start();
    void Commit();
    void Rollback();
    // Commits and goes on in the same transaction context.
    void CommitRetaining();
    bool IsActive() const { return m_handle != nullptr; }
    // DDL ran in this transaction: when it ends, the connection's prepared statements are
    // outdated (the change is seen from the commit on).
    void NoteSchemaChange() { m_schemaChanged = true; }

    // Fails when the connection was closed under the transaction.
    FbConnection& Connection() const;
    const FbTransactionOptions& Options() const { return m_options; }
    // The handle for the classes of this layer; fails when the transaction is not active.
    Firebird::ITransaction* Handle() const;

private:
    void ConnectionClosing() noexcept override;
    void Finish(bool commit);
    void EndSchemaChange() noexcept;

    FbConnection* m_connection;
    FbTransactionOptions m_options;
    FbRef<Firebird::ITransaction> m_handle;
    bool m_schemaChanged = false;
};
