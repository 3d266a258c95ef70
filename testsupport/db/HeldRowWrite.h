#pragma once

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QThread>
#include <QVariant>
#include <thread>

// Another workstation writing a row and committing a moment later: the code under test meets
// the row held by an uncommitted write, as two workstations saving at the same moment do.
class HeldRowWrite {
public:
    HeldRowWrite(FbConnection& connection, const QString& sql, const QVariantList& params = {})
        : m_transaction(connection) {
        FbStatement statement(connection, sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(static_cast<int>(i), params.at(i));
        statement.Execute(&m_transaction);
    }

    ~HeldRowWrite() {
        if (m_committer.joinable())
            m_committer.join();
    }

    HeldRowWrite(const HeldRowWrite&) = delete;
    HeldRowWrite& operator=(const HeldRowWrite&) = delete;

    // Commits on another thread after the given pause; the caller then meets the row held.
    void CommitAfter(int ms) {
        m_committer = std::thread([this, ms] {
            QThread::msleep(static_cast<unsigned long>(ms));
            m_transaction.Commit();
        });
    }

private:
    FbTransaction m_transaction;
    std::thread m_committer;
};
