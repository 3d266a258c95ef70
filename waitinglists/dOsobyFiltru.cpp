#include "waitinglists/dOsobyFiltru.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace {

QString NazwiskoImie(const QString& ATabela, int AKlucz) {
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    auto q = baza.NewQuery();
    if (auto f = baza.QuickExecSQL(*q,
                                   {QStringLiteral("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) AS N FROM ") +
                                    ATabela + QStringLiteral(" WHERE KLUCZ = :k")},
                                   {AKlucz}, QStringLiteral("N")))
        return f->AsString();
    return {};
}

} // namespace

QString TdmOsobyFiltru::NazwiskoImieOsoby(int AOsoba) {
    return NazwiskoImie(QStringLiteral("Osoby"), AOsoba);
}

QString TdmOsobyFiltru::NazwiskoImiePacjenta(int APacjent) {
    return NazwiskoImie(QStringLiteral("Pacjenci"), APacjent);
}
