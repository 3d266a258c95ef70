#include "prescriptions/window/dReceptyOkna.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"

namespace {

// The first column of the statement's first row without its padding; empty for no row or a
// null.
QString Jedno(const QString& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {sql}, params);
    return q->IsEmpty() || q->Fields(0).IsNull() ? QString() : q->Fields(0).AsString().trimmed();
}

} // namespace

TPoziomyRefundacjiMZ TdmReceptyOkna::PoziomyRefundacjiMZ(const QString& AKod) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT Nazwa, Odplatnosc FROM BAZYL_KODY"),
                     QStringLiteral("WHERE typ= 'MZREF' AND Bazyl = :bazyl")},
                    {AKod});
    TPoziomyRefundacjiMZ wynik;
    for (; !q->Eof(); q->Next()) {
        const QString poziom = q->FieldByName(QStringLiteral("ODPLATNOSC")).AsString().trimmed();
        if (!wynik.Poziomy.contains(poziom))
            wynik.Poziomy << poziom;
        wynik.Nazwa = q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
    }
    return wynik;
}

std::optional<int> TdmReceptyOkna::MaterialProduktu(int AProdukt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(
            *q, {QStringLiteral("SELECT material FROM Produkty"), QStringLiteral("WHERE klucz = :klucz")},
            {AProdukt}))
        return std::nullopt;
    return q->Fields(0).AsInteger();
}

QString TdmReceptyOkna::KodPhiProduktu(int AProdukt) {
    return Jedno(QStringLiteral("SELECT FIRST 1 KOD FROM Kody_produktow WHERE PRODUKT = :p AND TYP = 'PHI'"),
                 {AProdukt});
}

QString TdmReceptyOkna::KodKreskowyPhi(const QString& AKodPhi) {
    return Jedno(QStringLiteral("SELECT FIRST 1 DrugEan FROM PHI_DrugForms WHERE PackageId = :k"), {AKodPhi});
}

void TdmReceptyOkna::OznaczAnulowana(int ANaglowek) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    db.RunTransaction(
        nullptr,
        [&](QObject*) {
            db.QuickExecSQL(*db.NewQuery(),
                            {QStringLiteral("UPDATE NaglowekRecepty SET WYDRUKOWANA = 'A' WHERE KLUCZ = :k")},
                            {ANaglowek});
        },
        {}, {});
}
