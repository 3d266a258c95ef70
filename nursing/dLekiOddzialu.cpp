#include "nursing/dLekiOddzialu.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnField.h"

QString TdmLekiOddzialu::NazwaMnar(int AMaterial) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto nazwa =
        db.QuickExecSQL(*q, QStringList{QStringLiteral("SELECT nazwa_mnar FROM indeks WHERE klucz = :klucz")},
                        QVariantList{AMaterial}, QStringLiteral("NAZWA_MNAR"));
    return nazwa && !nazwa->IsNull() ? nazwa->AsString().trimmed() : QString();
}

TStanLeku TdmLekiOddzialu::StanLeku(int AMagazyn, int AProdukt, int APacjent, const QDate& ADzien,
                                    const QString& ATypWizyty) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    // The product's dose per line comes with the sum: the lines are written without a word more.
    QStringList sql = {QStringLiteral("SELECT SUM(ILOSC) AS STAN,"),
                       QStringLiteral("  (SELECT DAWKA FROM Produkty WHERE KLUCZ = :produkt2) AS DAWKA"),
                       QStringLiteral("FROM WMagazynie"),
                       QStringLiteral("WHERE ZAKLAD = :zaklad AND PRODUKT = :produkt"),
                       QStringLiteral("  AND (PACJENT IS NULL OR PACJENT = :pacjent)"),
                       QStringLiteral("  AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= :data)")};
    QVariantList params = {AProdukt, AMagazyn, AProdukt, APacjent, ADzien};
    if (!ATypWizyty.isEmpty()) {
        sql.append(QStringLiteral("  AND TYPWIZYTY = :typ"));
        params.append(ATypWizyty);
    }
    db.QuickExecSQL(*q, sql, params);
    TStanLeku wynik;
    if (q->IsEmpty())
        return wynik;
    wynik.JestStan = !q->FieldByName(QStringLiteral("STAN")).IsNull();
    wynik.Stan = wynik.JestStan ? q->FieldByName(QStringLiteral("STAN")).AsFloat() : 0.0;
    wynik.DawkaProduktu = q->FieldByName(QStringLiteral("DAWKA")).AsFloat();
    return wynik;
}
