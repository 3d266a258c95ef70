#include "framework/session/KvnUnitOfWork.h"

#include "framework/session/KvnSqlConnection.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

#include <exception>

namespace {

thread_local QString t_transactionError;

} // namespace

TKvnUnitOfWork::TKvnUnitOfWork(TKvnSqlConnection& main) : m_main(main) {}

void TKvnUnitOfWork::StartTransaction() {
    m_main.StartTransaction();
}

void TKvnUnitOfWork::CommitTransaction() {
    m_main.Commit();
}

void TKvnUnitOfWork::RollbackTransaction() {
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
