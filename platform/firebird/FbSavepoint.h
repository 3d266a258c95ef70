#pragma once

#include <QString>

class FbTransaction;

// A savepoint inside an open transaction, set when made, so that a step that may fail can be
// undone alone while the work before it stays. One that is neither released nor rolled back when
// it goes out of scope is rolled back to. The name is the code's own identifier (letters, digits
// and underscores, a letter first); anything else is refused before it reaches the engine.
class FbSavepoint {
public:
    FbSavepoint(FbTransaction& transaction, const QString& name);
    ~FbSavepoint();
    FbSavepoint(const FbSavepoint&) = delete;
    FbSavepoint& operator=(const FbSavepoint&) = delete;

    // Keeps the work done since the savepoint.
    void Release();
    // Undoes the work done since the savepoint; the transaction goes on.
    void Rollback();
    bool IsActive() const { return m_active; }

private:
    void Execute(const char* statement);

    FbTransaction& m_transaction;
    QString m_name;
    bool m_active = false;
};
