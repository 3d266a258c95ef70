#include "framework/session/KvnSavepoint.h"

#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbSavepoint.h"

void RunUnderSavepoint(const QString& name, const std::function<void()>& step) {
    const auto query = TdmDataBase::GlobalRequired().NewQuery();
    FbTransaction* transaction = query->OpenTransaction();
    if (!transaction)
        throw EKvnError(QStringLiteral("Brak otwartej transakcji dla punktu zapisu %1").arg(name));
    FbSavepoint savepoint(*transaction, name);
    try {
        step();
    } catch (...) {
        savepoint.Rollback();
        throw;
    }
    savepoint.Release();
}
