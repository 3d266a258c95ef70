#include "ui/memo/dPodpowiedziMemo.h"

#include "framework/dataset/KvnClientDataSet.h"

void TdmPodpowiedziMemo::OtworzPodpowiedzi(TKvnClientDataSet& ADane, const QString& AAdres, int AOsoba,
                                           int AZaklad, bool AWszystkie) {
    QString warunek;
    QVariantList params = {AAdres, AAdres.toUpper()};
    if (AWszystkie) {
        warunek = QStringLiteral("(Osoba = 0 OR Osoba = :osoba)");
        params << AOsoba;
        if (AZaklad > 0) {
            warunek += QStringLiteral(" AND (zaklad = 0 OR zaklad = :zaklad)");
            params << AZaklad;
        }
    } else {
        warunek = QStringLiteral("Osoba = :osoba AND zaklad = :zaklad");
        params << AOsoba << AZaklad;
    }
    ADane.QuickExecSQL({QStringLiteral("SELECT * FROM PodpowiedziMemo"),
                        QStringLiteral("WHERE (Adres = :adres OR UPPER(Adres) = :uadres) AND ") + warunek,
                        QStringLiteral("ORDER BY zaklad DESC, osoba DESC")},
                       params);
}
