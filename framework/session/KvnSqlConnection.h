#pragma once

#include "platform/firebird/FbConnectOptions.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/firebird/FbTransactionOptions.h"

#include <memory>

// One connection of the session module with the single transaction a unit of work opens on it.
// Queries share it (std::shared_ptr), so a query that outlives the session module fails with a
// plain error instead of touching freed memory. While the transaction is open every query of
// the connection runs in it; otherwise each statement runs in a transaction of its own.
class TKvnSqlConnection {
public:
    explicit TKvnSqlConnection(const FbTransactionOptions& options);
    TKvnSqlConnection(const TKvnSqlConnection&) = delete;
    TKvnSqlConnection& operator=(const TKvnSqlConnection&) = delete;

    void Open(const FbConnectOptions& options);
    // Opens the connection anew with other options (another role). The new attachment is made
    // before the old one goes, so that the embedded engine keeps the database open between them
    // instead of closing and opening its file again.
    void Reopen(const FbConnectOptions& options);
    // Rolls back an open transaction first; never fails.
    void Close() noexcept;
    bool IsOpen() const { return m_connection.IsOpen(); }
    FbConnection& Connection() { return m_connection; }
    // Changes with every opening, so queries know their prepared statements are gone.
    int Generation() const { return m_generation; }

    // Raises EKvnError when a transaction is open already: units of work never nest.
    void StartTransaction();
    // The same for work that may only read: the server refuses every write made in it.
    void StartReadOnlyTransaction();
    // The same for work whose writes wait up to the given seconds for a row another transaction
    // holds, instead of failing at once.
    void StartWaitingTransaction(int lockTimeoutSeconds);
    // Both do nothing when no transaction is open.
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_transaction && m_transaction->IsActive(); }
    // The open transaction, nullptr when none is open.
    FbTransaction* OpenTransaction() const { return InTransaction() ? m_transaction.get() : nullptr; }

private:
    FbConnection m_connection;
    FbTransactionOptions m_options;
    std::unique_ptr<FbTransaction> m_transaction;
    int m_generation = 0;
};
