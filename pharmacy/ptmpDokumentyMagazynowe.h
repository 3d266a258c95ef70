#pragma once

#include "pharmacy/KontekstyApteczki.h"
#include "reports/tmpKvnPrintoutForm.h"

class KvnDataSource;
class TdmDokumentyMagazynowe;
class TobjMagazynu;

// The printout of one stock document: the current document of the calling window's store object
// (the context's) read into the window's own stock-document module, its header
// ("DokumentMagazynu"), lines ("PozycjeDokumentu") and, for the issue document, the receipt
// batches of each line ("PrzychodyRozchodu"). Reports of the group "DMG": "DKM" (stock document),
// "KDM" (its correction) and "DKR" (issue with its batches); argument 0 narrows the list offered.
class TprnDokumentyMagazynoweTemplate : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnDokumentyMagazynoweTemplate(QWidget* parent = nullptr);
    ~TprnDokumentyMagazynoweTemplate() override;

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    // The built-in layout of a report type; a descendant brings its own.
    virtual QString WzorzecRaportu(const QString& AKod) const;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu; }
    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const { return FdmDokumentyMagazynowe; }
    int Magazyn() const { return FMagazyn; }

private:
    void PrzedRaportem(const QString& AKod);

    TobjMagazynu* FobjMagazynu = nullptr;
    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    KvnDataSource* FdsPozycje = nullptr;
    int FMagazyn = 0;
    bool FPartie = false;
};
