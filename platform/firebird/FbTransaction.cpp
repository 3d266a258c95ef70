#include "platform/firebird/FbTransaction.h"

#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbStatus.h"

namespace {

QByteArray ParameterBlock(const FbTransactionOptions& options) {
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(options.readOnly ? isc_tpb_read : isc_tpb_write));
    if (options.isolation == FbTransactionOptions::Isolation::ReadCommitted) {
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
    } else {
        tpb.append(char(isc_tpb_concurrency));
    }
    tpb.append(char(options.wait ? isc_tpb_wait : isc_tpb_nowait));
    // A rollback that undoes its changes from the undo log marks the transaction committed, and a
    // workstation that read one of those rows just before the undo then takes the undone version
    // for a committed one: the next number after a rolled-back one skipped a number that way.
    // Without the undo log a rolled-back transaction is marked dead, and readers step back over
    // its versions. A failed statement and a savepoint are still undone whole.
    if (!options.readOnly)
        tpb.append(char(isc_tpb_no_auto_undo));
    if (options.wait && options.lockTimeout > 0) {
        tpb.append(char(isc_tpb_lock_timeout));
        tpb.append(char(sizeof(qint32)));
        const qint32 timeout = options.lockTimeout;
        // Little-endian, as the engine reads numbers of parameter blocks.
        for (int i = 0; i < 4; ++i)
            tpb.append(char((timeout >> (8 * i)) & 0xFF));
    }
    return tpb;
}

} // namespace

FbTransaction::FbTransaction(FbConnection& connection)
    : FbTransaction(connection, connection.DefaultTransactionOptions()) {}

FbTransaction::FbTransaction(FbConnection& connection, const FbTransactionOptions& options)
    : m_connection(&connection), m_options(options) {
    m_connection->AddDependent(this);
    try {
        Start();
    } catch (...) {
        m_connection->RemoveDependent(this);
        throw;
    }
}

FbTransaction::~FbTransaction() {
    if (m_handle) {
        try {
            Rollback();
        } catch (const FbError&) {
            // Nothing more can be done for a transaction whose connection is gone.
        }
    }
    if (m_connection)
        m_connection->RemoveDependent(this);
}

void FbTransaction::Start() {
    if (m_handle)
        return;
    if (!m_connection)
        throw FbError(QStringLiteral("Brak połączenia z bazą danych"));
    const QByteArray tpb = ParameterBlock(m_options);
    FbStatus status;
    m_handle.reset(status.Run([&](auto* s) {
        return m_connection->Handle()->startTransaction(
            s, static_cast<unsigned>(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.constData()));
    }));
    FbCounters::CountTransaction();
}

void FbTransaction::Commit() {
    Finish(true);
}

void FbTransaction::Rollback() {
    Finish(false);
}

void FbTransaction::Finish(bool commit) {
    Firebird::ITransaction* handle = Handle();
    FbStatus status;
    try {
        status.Run([&](auto* s) { commit ? handle->commit(s) : handle->rollback(s); });
    } catch (const FbError& error) {
        // A failed commit leaves the transaction open for the caller to roll back; a rollback
        // fails only when the connection is gone, and then the handle is of no more use.
        if (commit && !error.IsConnectionLost())
            throw;
        m_handle.reset();
        EndSchemaChange();
        throw;
    }
    // A successful commit or rollback has released the transaction object.
    static_cast<void>(m_handle.release());
    EndSchemaChange();
}

void FbTransaction::CommitRetaining() {
    FbStatus status;
    status.Run([&](auto* s) { Handle()->commitRetaining(s); });
    EndSchemaChange();
}

void FbTransaction::EndSchemaChange() noexcept {
    if (!m_schemaChanged || !m_connection)
        return;
    m_schemaChanged = false;
    m_connection->SchemaChanged();
}

FbConnection& FbTransaction::Connection() const {
    if (!m_connection)
        throw FbError(QStringLiteral("Brak połączenia z bazą danych"));
    return *m_connection;
}

Firebird::ITransaction* FbTransaction::Handle() const {
    if (!m_handle)
        throw FbError(QStringLiteral("Transakcja nie jest aktywna"));
    return m_handle.get();
}

void FbTransaction::ConnectionClosing() noexcept {
    if (m_handle)
        FbStatus().End(m_handle, [](auto* transaction, auto* s) { transaction->rollback(s); });
    m_connection = nullptr;
}
