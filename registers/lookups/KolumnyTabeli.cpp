#include "registers/lookups/KolumnyTabeli.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

QHash<QString, bool> KolumnyTabeli(const QString& table) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS NAZWA, F.RDB$FIELD_TYPE AS RODZAJ"),
                     QStringLiteral("FROM RDB$RELATION_FIELDS RF"),
                     QStringLiteral("JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"),
                     QStringLiteral("WHERE RF.RDB$RELATION_NAME = :tabela")},
                    {table.toUpper()});
    constexpr int kChar = 14;
    constexpr int kVarchar = 37;
    constexpr int kBlob = 261;
    QHash<QString, bool> columns;
    for (query->First(); !query->Eof(); query->Next()) {
        const int kind = query->FieldByName(QStringLiteral("RODZAJ")).AsInteger();
        if (kind == kBlob)
            continue;
        columns.insert(query->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed(),
                       kind == kChar || kind == kVarchar);
    }
    return columns;
}
