#include "framework/session/KvnExecWithParams.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

void ExecWithParams(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const auto query = db.NewQuery();
    db.QuickExecSQL(*query, sql, params);
}
