#pragma once

class TKvnSqlConnection;

// Starts a transaction when none is open and finishes only the one it started: a unit of work
// of the caller stays the caller's to commit or roll back. What is not committed is rolled
// back when the scope ends.
class TKvnTransactionScope {
public:
    explicit TKvnTransactionScope(TKvnSqlConnection& connection);
    ~TKvnTransactionScope();
    TKvnTransactionScope(const TKvnTransactionScope&) = delete;
    TKvnTransactionScope& operator=(const TKvnTransactionScope&) = delete;

    void Commit();

private:
    TKvnSqlConnection& m_connection;
    bool m_started;
};
