#pragma once

#include "pharmacy/tmpProduktyMagazynu.h"

#include <memory>

class KvnDataSet;
class QCheckBox;
class TKvnBitBtn;
class QGroupBox;
class QLabel;
class TKvnEdit;
class TprnStanyMagazynoweApteczne;
class TskBazaLekow;
class TskPharmindex;

// "Produkty farmakologiczne": the ward pharmacy's formulary on the product card template: the
// drug's names, form, dose and unit conversion, its codes taken from the drug databases, its
// place in the unit's formulary with the minimum stock in packages, its NFZ tariffs and stock,
// the product printouts ("WDP", "SPP") and the import of the NFZ chemotherapy dictionaries.
// In a modal new-product call a code given as arguments 1 and 2 describes the new product.
class TfrmProduktyFarmakologiczne : public TfrmProduktyMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmProduktyFarmakologiczne(QWidget* parent = nullptr);
    ~TfrmProduktyFarmakologiczne() override;

    void Install() override;
    void KvnTestForm() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;

    // A row of the drug database (typ, bazyl, bloz7) becomes a code of the product.
    void PobierzKodZBazyLekow(const KvnDataSet& AWiersz);
    // A package of the Pharmindex browser (PACKAGEID, bloz7, zsmopl) becomes a "PHI" code.
    void PobierzKodZPharmindex(const KvnDataSet& AWiersz);
    // The formulary box and check box follow the store's formulary row.
    void UstawReceptariusz();
    // The check box was clicked: the product joins or leaves the unit's formulary.
    void ZmianaReceptariusza();
    void PokazPrzelicznikMinimum();
    void ZapiszPrzelicznikMinimum();
    void OtworzTaryfy();

    TprnStanyMagazynoweApteczne* prnStany() const;

    TKvnAction* actKodPobierz = nullptr;
    TKvnAction* actPharmindex = nullptr;
    TKvnDBAction* actKodUsun = nullptr;
    TKvnAction* actOpisPharmindex = nullptr;
    TKvnDBAction* actImportChemioterapii = nullptr;

    TKvnBitBtn* btnNowy = nullptr;
    TKvnBitBtn* btnSzukaj = nullptr;
    KvnDataSource* srcTaryfa = nullptr;
    QCheckBox* cbReceptariusz = nullptr;
    QGroupBox* gbReceptariusz = nullptr;
    TKvnEdit* MinOpk = nullptr;
    QLabel* lJMOpk = nullptr;

protected:
    void PoOtwarciuProduktu() override;
    void PoNowymProdukcie() override;
    void WyczyscProdukt() override;

private:
    void BudujOkno();
    void BudujAkcje();
    void Drukuj();
    // The code row of the type, refusing a type the product has already.
    void DodajKod(const QString& ATyp, const QString& AKod, const QString& ABloz7, bool AZapisz);
    bool WReceptariuszu() const;
    bool RowBelongsToProduct() const;

    bool FZmianaReceptariusza = false;
    bool FObslugaMinOpk = false;
    QPointer<TskBazaLekow> FskBazaLekow;
    QPointer<TskPharmindex> skPharmindex;
    // The delete of the product's current code (the card's one command of the code list).
    std::unique_ptr<TKvnRegisterActions> FKomendyKodu;
};
