#include "framework/session/KvnTransactionScope.h"

#include "framework/session/KvnSqlConnection.h"

#include <exception>

TKvnTransactionScope::TKvnTransactionScope(TKvnSqlConnection& connection)
    : m_connection(connection), m_started(!connection.InTransaction()) {
    if (m_started)
        m_connection.StartTransaction();
}

TKvnTransactionScope::~TKvnTransactionScope() {
    if (!m_started)
        return;
    try {
        m_connection.Rollback();
    } catch (const std::exception&) {
        // The error that brought us here is the one to report.
    }
}

void TKvnTransactionScope::Commit() {
    if (!m_started)
        return;
    m_connection.Commit();
    m_started = false;
}
