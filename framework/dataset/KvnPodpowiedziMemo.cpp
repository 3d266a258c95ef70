#include "framework/dataset/KvnPodpowiedziMemo.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

namespace {

std::unique_ptr<TKvnSqlQuery> Query() {
    return TdmDataBase::GlobalRequired().NewQuery();
}

} // namespace

QString PodpowiedziPola(const QString& adres, int osoba, int zaklad) {
    auto query = Query();
    query->SQL = {
        QStringLiteral("SELECT Podpowiedzi FROM PodpowiedziMemo"),
        QStringLiteral(
            "WHERE (Adres = :adres OR UPPER(Adres) = :uadres) AND (Osoba = 0 OR Osoba = :osoba) AND"),
        zaklad > 0 ? QStringLiteral("  (Zaklad = 0 OR Zaklad = :zaklad)") : QStringLiteral("  Zaklad = 0"),
        QStringLiteral("ORDER BY Osoba DESC, Zaklad DESC")};
    query->Params = {adres, adres.toUpper(), osoba};
    if (zaklad > 0)
        query->Params << zaklad;
    query->Open();
    if (query->IsEmpty())
        return {};
    return TranslatePolish(query->Fields(0).AsString(), false);
}

bool IstniejaPodpowiedzi(const QString& adres, int zaklad, int osoba) {
    auto query = Query();
    query->SQL = {QStringLiteral("SELECT COUNT(*) FROM PodpowiedziMemo"),
                  QStringLiteral("WHERE (Adres = :adres OR UPPER(Adres) = :uadres) AND Zaklad = :zaklad AND "
                                 "Osoba = :osoba")};
    query->Params = {adres, adres.toUpper(), zaklad, osoba};
    query->Open();
    return !query->IsEmpty() && query->Fields(0).AsInteger() > 0;
}
