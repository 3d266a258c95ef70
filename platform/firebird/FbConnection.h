#pragma once

#include "platform/firebird/FbConnectOptions.h"
#include "platform/firebird/FbHandles.h"
#include "platform/firebird/FbStatementCache.h"
#include "platform/firebird/FbTransactionOptions.h"

#include <QStringList>
#include <vector>

namespace Firebird {
class IAttachment;
} // namespace Firebird

class FbTransaction;

// One attachment to a Firebird database: a local file through the embedded engine or a database
// on a server. Closing it (or destroying it) rolls back the transactions still open on it.
class FbConnection {
public:
    // An object holding handles of this connection (a transaction, a statement). It is told to
    // let them go when the connection closes first.
    class Dependent {
    public:
        virtual void ConnectionClosing() noexcept = 0;

    protected:
        ~Dependent() = default;
    };

    FbConnection();
    ~FbConnection();
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    void Open(const FbConnectOptions& options);
    // Creates the database (UTF8, the given page size) and stays attached to it.
    void Create(const FbConnectOptions& options, int pageSize = 16384);
    // Never fails: a connection that is already broken is simply let go.
    void Close() noexcept;
    // Closes this connection and goes on with the other's attachment, which leaves the other
    // closed. The other holds no transactions or statements yet (it was just opened).
    void TakeOver(FbConnection& other) noexcept;
    // Deletes the database this connection is attached to, and closes.
    void Drop();
    bool IsOpen() const { return m_attachment != nullptr; }
    // Fails with the library's error when the connection is broken.
    void Ping();

    const FbConnectOptions& Options() const { return m_options; }
    // True for a path the embedded engine opens, false for a server address.
    static bool IsLocalAddress(const QString& database);

    // Transactions started without options of their own, including the one a statement runs in
    // when no transaction is given.
    const FbTransactionOptions& DefaultTransactionOptions() const { return m_defaultTransaction; }
    void SetDefaultTransactionOptions(const FbTransactionOptions& options) { m_defaultTransaction = options; }

    // Runs one statement without parameters (DDL, scripts). With no transaction it runs in one
    // of its own, committed at once. DDL (and EXECUTE BLOCK, which may run DDL) changes the schema.
    void ExecuteImmediate(const QString& sql, FbTransaction* transaction = nullptr);
    qint64 NextValue(const QString& generator, FbTransaction* transaction = nullptr);
    // The primary-key columns of a table in key order (upper case), empty when it has none.
    QStringList PrimaryKeyColumns(const QString& table, FbTransaction* transaction = nullptr);

    // The prepared statements of this connection kept for reuse (see FbStatement).
    FbStatementCache& StatementCache() { return m_statementCache; }
    // The tables, procedures or rights may have changed: nothing prepared before is reused.
    void SchemaChanged() noexcept { m_statementCache.Drop(); }

    // Stops the call running on this attachment, from another thread: the call fails with the
    // server's "operation was cancelled" and the attachment stays usable. Nothing when no call runs
    // or the connection is closed; never raises.
    void CancelOperation() noexcept;

    // The attachment for the classes of this layer; fails when the connection is closed.
    Firebird::IAttachment* Handle() const;
    void AddDependent(Dependent* dependent);
    void RemoveDependent(Dependent* dependent);

private:
    void Attach(const FbConnectOptions& options, int createPageSize);
    void ReleaseDependents() noexcept;

    FbConnectOptions m_options;
    FbTransactionOptions m_defaultTransaction;
    FbRef<Firebird::IAttachment> m_attachment;
    std::vector<Dependent*> m_dependents;
    FbStatementCache m_statementCache;
};
