#include "prescriptions/window/dReceptury.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

void TdmReceptury::RecepturyOtworz(TKvnClientDataSet& AReceptury, std::optional<int> AZaklad,
                                   std::optional<int> AOsoba) {
    QStringList warunki;
    QVariantList wartosci;
    if (AZaklad) {
        warunki << QStringLiteral("zaklad = :zaklad");
        wartosci << *AZaklad;
    }
    if (AOsoba) {
        warunki << QStringLiteral("osoba = :osoba");
        wartosci << *AOsoba;
    }
    QStringList sql{QStringLiteral("SELECT * FROM RecepturyRecepty")};
    if (const QString where = KlauzulaWhere(warunki); !where.isEmpty())
        sql << where;
    sql << QStringLiteral("ORDER BY Ident");
    AReceptury.QuickExecSQL(sql, wartosci);
}

bool TdmReceptury::IdentyfikatorZajety(const QString& AIdent) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    return db.IsRecord(*q,
                       {QStringLiteral("SELECT COUNT(Klucz) FROM RecepturyRecepty"),
                        QStringLiteral("WHERE ident = :ident")},
                       {AIdent}) &&
           q->Fields(0).AsInteger() > 0;
}
