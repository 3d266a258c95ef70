#include "stores/dProduktyMagazynu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"

namespace {

// A LIKE pattern that finds the text anywhere, its own wildcards taken literally (ESCAPE '\').
QString WzorZawiera(const QString& tekst) {
    QString wzor = tekst.toUpper();
    wzor.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + wzor + u'%';
}

} // namespace

TdmProduktyMagazynu::TdmProduktyMagazynu(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazProduktow"), provider);
}

TdmProduktyMagazynu::~TdmProduktyMagazynu() = default;

void TdmProduktyMagazynu::WykazProduktowOtworz(const QString& ATekst, int AZaklad, bool AStany, int AIndeks,
                                               bool ATylkoIndeks) {
    const bool stany = AStany && AZaklad > 0;
    QStringList sql = {
        QStringLiteral("SELECT P.Klucz, P.Material, P.Nazwa_handlowa, P.Opis_1, P.JM, P.JM_EWID, P.Dawka,"),
        QStringLiteral("  P.Ilosc_j_miary, P.Ilosc_w_opak, P.JM_OPAK,"),
        QStringLiteral("  I.Nazwa AS Nazwa_indeksu, I.Grupa,"),
        stany ? QStringLiteral("  (SELECT SUM(W.Ilosc) FROM WMagazynie W WHERE W.Zaklad = :zaklad AND "
                               "W.Produkt = P.Klucz) AS Stan,")
              : QStringLiteral("  CAST(NULL AS DOUBLE PRECISION) AS Stan,"),
        stany
            ? QStringLiteral("  (SELECT MAX(ZP.Minimum) FROM Zaklady_produktow ZP WHERE ZP.Zaklad = :zaklad2 "
                             "AND ZP.Produkt = P.Klucz) AS Minimum")
            : QStringLiteral("  CAST(NULL AS DOUBLE PRECISION) AS Minimum"),
        QStringLiteral("FROM Produkty P LEFT JOIN Indeks I ON I.Klucz = P.Material"),
        QStringLiteral("WHERE 1 = 1")};
    QVariantList params;
    if (stany)
        params << AZaklad << AZaklad;
    if (!ATekst.trimmed().isEmpty()) {
        sql << QStringLiteral(
            "  AND (UPPER(P.Nazwa_handlowa) LIKE :t1 ESCAPE '\\' OR UPPER(P.Opis_1) LIKE :t2 "
            "ESCAPE '\\')");
        const QString wzor = WzorZawiera(ATekst.trimmed());
        params << wzor << wzor;
    }
    if (AIndeks > 0 && ATylkoIndeks) {
        sql << QStringLiteral("  AND P.Material = :indeks");
        params << AIndeks;
    }
    sql << QStringLiteral("ORDER BY P.Nazwa_handlowa_PL, P.Nazwa_handlowa, P.Opis_1");
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(sql, params);
}
