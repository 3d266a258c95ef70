#pragma once

#include "pharmacy/ptmpDokumentyMagazynowe.h"

// The ward pharmacy's printouts of a stock document, A4: the document ("DKM"), its correction
// ("KDM") and the issue document with the receipt batches of each line ("DKR"). Its rights are
// those of the program's unit kind; a unit of group "T" may read them by default.
class TprnDokumentyMagazynoweApteczne : public TprnDokumentyMagazynoweTemplate {
    Q_OBJECT

public:
    explicit TprnDokumentyMagazynoweApteczne(QWidget* parent = nullptr);
    ~TprnDokumentyMagazynoweApteczne() override;

    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
};
