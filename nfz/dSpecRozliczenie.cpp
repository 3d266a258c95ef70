#include "nfz/dSpecRozliczenie.h"

#include "framework/dataset/KvnClientDataSet.h"

void TdmSpecRozliczenie::OtworzKody(TKvnClientDataSet& AKody) {
    AKody.QuickExecSQL({QStringLiteral("SELECT * FROM SPEC_ROZLICZENIE ORDER BY Kod")});
}

void TdmSpecRozliczenie::OtworzWspolczynniki(TKvnClientDataSet& AWspolczynniki, const QString& AKod,
                                             const QDate& ADzien, int AWiek) {
    QStringList sql = {QStringLiteral("SELECT * FROM SPEC_ROZLICZENIE_WSP"),
                       QStringLiteral("WHERE kod = :kod"),
                       QStringLiteral("AND (Data_od IS NULL OR Data_od <= :data)"),
                       QStringLiteral("AND (Data_do IS NULL OR Data_do >= :data)")};
    QVariantList params = {AKod, ADzien, ADzien};
    if (AWiek > 0) {
        sql << QStringLiteral(
            "AND (wiek_od IS NULL OR wiek_od <= :wiek) AND (wiek_do IS NULL OR wiek_do >= :wiek)");
        params << AWiek << AWiek;
    }
    sql << QStringLiteral("ORDER BY Lp");
    AWspolczynniki.Close();
    AWspolczynniki.QuickExecSQL(sql, params);
}
