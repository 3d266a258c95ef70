#pragma once

#include "stores/ptmpStanyMagazynowe.h"

// The ward pharmacy's stock printouts: the documents of a product or a stock record by month
// ("WDP", "WDS") and their stock by batch per unit ("SPP", "SPS"), A4 landscape, over the store
// object given as the parameter object. Its rights are those of the store's unit kind.
class TprnStanyMagazynoweApteczne : public TprnStanyMagazynoweTemplate {
    Q_OBJECT

public:
    explicit TprnStanyMagazynoweApteczne(QWidget* parent = nullptr);
    ~TprnStanyMagazynoweApteczne() override;

    QString WzorzecRaportu(const QString& AKod) const override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
};
