#include "framework/session/KvnSqlConnection.h"

#include "platform/core/KvnError.h"
#include "platform/firebird/FbError.h"

#include <algorithm>

TKvnSqlConnection::TKvnSqlConnection(const FbTransactionOptions& options) : m_options(options) {
    m_connection.SetDefaultTransactionOptions(options);
}

void TKvnSqlConnection::Open(const FbConnectOptions& options) {
    Close();
    m_connection.Open(options);
    m_connection.SetDefaultTransactionOptions(m_options);
    ++m_generation;
}

void TKvnSqlConnection::Reopen(const FbConnectOptions& options) {
    FbConnection next;
    next.Open(options);
    Close();
    m_connection.TakeOver(next);
    m_connection.SetDefaultTransactionOptions(m_options);
    ++m_generation;
}

void TKvnSqlConnection::Close() noexcept {
    if (m_transaction) {
        try {
            if (m_transaction->IsActive())
                m_transaction->Rollback();
        } catch (const FbError&) {
            // A broken connection has rolled the work back itself.
        }
        m_transaction.reset();
    }
    m_connection.Close();
}

void TKvnSqlConnection::StartTransaction() {
    if (InTransaction())
        throw EKvnError(QStringLiteral("Transakcja jest już rozpoczęta"));
    m_transaction = std::make_unique<FbTransaction>(m_connection, m_options);
}

void TKvnSqlConnection::StartReadOnlyTransaction() {
    if (InTransaction())
        throw EKvnError(QStringLiteral("Transakcja jest już rozpoczęta"));
    FbTransactionOptions options = m_options;
    options.readOnly = true;
    m_transaction = std::make_unique<FbTransaction>(m_connection, options);
}

void TKvnSqlConnection::StartWaitingTransaction(int lockTimeoutSeconds) {
    if (InTransaction())
        throw EKvnError(QStringLiteral("Transakcja jest już rozpoczęta"));
    FbTransactionOptions options = m_options;
    options.wait = true;
    options.lockTimeout = std::max(1, lockTimeoutSeconds);
    m_transaction = std::make_unique<FbTransaction>(m_connection, options);
}

void TKvnSqlConnection::Commit() {
    if (!InTransaction())
        return;
    m_transaction->Commit();
    m_transaction.reset();
}

void TKvnSqlConnection::Rollback() {
    if (!m_transaction)
        return;
    // The transaction object goes also when the rollback fails: the server has given it up.
    const auto transaction = std::move(m_transaction);
    if (transaction->IsActive())
        transaction->Rollback();
}
