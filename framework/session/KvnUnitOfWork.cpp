#include "framework/session/KvnUnitOfWork.h"

#include "framework/session/KvnSqlConnection.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

#include <QScopeGuard>

#include <exception>
#include <utility>

namespace {

thread_local QString t_transactionError;

} // namespace

TKvnUnitOfWork::TKvnUnitOfWork(TKvnSqlConnection& main) : m_main(main) {}

void TKvnUnitOfWork::StartTransaction() {
    m_main.StartTransaction();
    // A unit whose transaction ended on the server without its hearing of it (a lost connection)
    // leaves its journal level open: it ends here rather than keep rows for ever.
    if (m_journal)
        KvnDataSetJournal::Commit(std::exchange(m_journal, 0));
}

void TKvnUnitOfWork::CommitTransaction() {
    m_main.Commit();
    if (m_journal)
        KvnDataSetJournal::Commit(std::exchange(m_journal, 0));
}

void TKvnUnitOfWork::RollbackTransaction() {
    // The rows go back also when the rollback itself fails: the server has given the
    // transaction up.
    const auto wstecz = qScopeGuard([this] {
        if (m_journal)
            KvnDataSetJournal::Rollback(std::exchange(m_journal, 0));
    });
    m_main.Rollback();
}

void TKvnUnitOfWork::RunReadOnly(const std::function<void()>& work) {
    m_main.StartReadOnlyTransaction();
    try {
        if (work)
            work();
    } catch (...) {
        m_main.Rollback();
        throw;
    }
    m_main.Commit();
}

void TKvnUnitOfWork::RollbackAfter(QObject* Sender, const TKvnNotifyEvent& WhenRollback) {
    try {
        RollbackTransaction();
    } catch (const std::exception&) {
        // The unit's own error is the one to report.
    }
    if (WhenRollback)
        WhenRollback(Sender);
}

bool TKvnUnitOfWork::RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting,
                                    const TKvnNotifyEvent& WhenCommit, const TKvnNotifyEvent& WhenRollback) {
    t_transactionError.clear();
    try {
        StartTransaction();
        // Only the unit's own work is journaled: a transaction held open by hand (a second
        // workstation's, in one thread) takes no datasets that another connection's work changes.
        m_journal = KvnDataSetJournal::Open();
        if (WhenExecuting)
            WhenExecuting(Sender);
        if (t_transactionError.isEmpty())
            CommitTransaction();
    } catch (...) {
        RollbackAfter(Sender, WhenRollback);
        if (!t_transactionError.isEmpty())
            throw EKvnError(t_transactionError);
        throw;
    }
    if (t_transactionError.isEmpty()) {
        if (WhenCommit)
            WhenCommit(Sender);
        return true;
    }
    RollbackAfter(Sender, WhenRollback);
    if (t_transactionError.isEmpty())
        return false;
    throw EKvnError(t_transactionError);
}

QString TKvnUnitOfWork::ErrorText() {
    return t_transactionError;
}

void TKvnUnitOfWork::SetErrorText(const QString& text) {
    t_transactionError = text;
}

void TKvnUnitOfWork::AddError(const QString& error) {
    AddText(t_transactionError, QStringLiteral("\n\r"), error);
}
