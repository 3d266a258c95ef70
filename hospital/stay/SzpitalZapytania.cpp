#include "hospital/stay/SzpitalZapytania.h"

#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace hospital {

int Policz(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query, sql, params))
        return 0;
    const QVariant value = query->FieldData(0);
    return value.isNull() ? 0 : value.toInt();
}

void Wykonaj(const QStringList& sql, const QVariantList& params) {
    ExecWithParams(sql, params);
}

} // namespace hospital
