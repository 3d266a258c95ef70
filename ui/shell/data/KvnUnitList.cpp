#include "ui/shell/data/KvnUnitList.h"

#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"

namespace {

const QString kActive = QStringLiteral("(Z.Aktywny IS NULL OR Z.Aktywny = 'T') ");

void EveryUnit(QStringList& sql) {
    sql << QStringLiteral("SELECT Z.Klucz, Z.Nazwa") << QStringLiteral("FROM Zaklady Z")
        << QStringLiteral("WHERE Z.Grupa = :grupa AND Z.ModulObslugi = 'T' AND ") + kActive;
}

void UnitsByRights(QStringList& sql, QVariantList& params, const TKvnUnitList::Request& request) {
    const bool list = !request.rights.isEmpty();
    sql << (list ? QStringLiteral("SELECT DISTINCT Z.Klucz, Z.Nazwa")
                 : QStringLiteral("SELECT Z.Klucz, Z.Nazwa"))
        << QStringLiteral("FROM Zaklady Z, Prawa_uzytkownikow P") << QStringLiteral("WHERE")
        << QStringLiteral("  Z.Grupa = :grupa AND Z.ModulObslugi = 'T' AND ")
        << QStringLiteral("  ") + kActive + QStringLiteral("AND ")
        << QStringLiteral("  P.osoba = :osoba AND kto = 'O' AND");
    params << request.userKey;
    if (!list) {
        sql << QStringLiteral("  P.Rodzaj = 'F' AND ")
            << QStringLiteral("  P.zakladka = :zakladka AND P.prawo = 'WIZYTY' AND P.dotyczy = Z.Klucz AND ")
            << QStringLiteral("  P.Wartosc IN ('SEEK', 'EDIT', 'NEW') ");
        params << request.tab;
        return;
    }
    // The rights are bound as parameters, one for each element of the list.
    QStringList marks;
    const QStringList rights = request.rights.split(u';', Qt::SkipEmptyParts);
    for (int i = 0; i < rights.size(); ++i)
        marks << QStringLiteral(":prawo%1").arg(i);
    sql << QStringLiteral("  P.zakladka = :zakladka AND P.prawo IN (") + marks.join(QStringLiteral(", ")) +
               QStringLiteral(") AND")
        << QStringLiteral("  P.dotyczy = Z.Klucz AND ")
        << QStringLiteral("  P.Wartosc <> 'N' AND P.Wartosc <> 'NOT' ");
    params << request.tab;
    for (const QString& right : rights)
        params << right;
}

} // namespace

QList<TKvnUnitList::Unit> TKvnUnitList::Read(TdmDataBase& dataBase, const Request& request) {
    QStringList sql;
    QVariantList params{request.group};
    if (request.sysdba || request.tab.isEmpty())
        EveryUnit(sql);
    else
        UnitsByRights(sql, params, request);
    sql << QStringLiteral("ORDER BY Z.Nazwa_PL, Z.Nazwa");
    auto query = dataBase.NewQuery();
    dataBase.QuickExecSQL(*query, sql, params);
    QList<Unit> units;
    for (; !query->Eof(); query->Next())
        units.append({query->FieldByName(QStringLiteral("Klucz")).AsInteger(),
                      TranslatePolish(query->FieldByName(QStringLiteral("Nazwa")).AsString(), false)});
    return units;
}
