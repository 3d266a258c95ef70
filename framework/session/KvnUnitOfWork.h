#pragma once

#include <QObject>
#include <QString>
#include <functional>

class TKvnSqlConnection;

using TKvnNotifyEvent = std::function<void(QObject* sender)>;

// The one transaction of the main connection that a unit of work writes in, and the thread's
// error text through which code inside the unit asks for it to be rolled back as a whole.
//
// A unit that writes several datasets and fails at a later write rolls back what the earlier
// ones wrote, while their rows in memory would still say it was stored. RunTransaction
// therefore opens a level of the datasets' journal (KvnDataSetJournal): a rollback puts every
// dataset the unit's work changed back as before, so a retry starts from what is stored.
class TKvnUnitOfWork {
public:
    explicit TKvnUnitOfWork(TKvnSqlConnection& main);

    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    // Runs the work in a read-only transaction, so that SQL a user typed (a list's conditions)
    // can read and never write. Errors pass on after the rollback.
    void RunReadOnly(const std::function<void()>& work);
    // Commits when the work ran without an error and left no error text; otherwise rolls back
    // and raises the error text, or the work's own error when there is no text.
    bool RunTransaction(QObject* Sender, const TKvnNotifyEvent& WhenExecuting,
                        const TKvnNotifyEvent& WhenCommit, const TKvnNotifyEvent& WhenRollback);

    static QString ErrorText();
    static void SetErrorText(const QString& text);
    // Adds the error after a line feed and a carriage return.
    static void AddError(const QString& error);

private:
    void RollbackAfter(QObject* Sender, const TKvnNotifyEvent& WhenRollback);

    TKvnSqlConnection& m_main;
    int m_journal = 0;
};
