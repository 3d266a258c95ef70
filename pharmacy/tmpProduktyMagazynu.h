#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <memory>

class KvnDataSource;
class QTabWidget;
class QVBoxLayout;
class TKvnAction;
class TKvnDBAction;
class TKvnDBEdit;
class TKvnDBGrid;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TskProdukty;

// The product card template: one product with its index entry and its stock in every unit, over
// a store object the window makes on the financial context given as the parameter object, with
// the product actions of the store object (find, new, save, cancel, delete, clear). Opened modally
// with argument 1 it is a choice: "Koniec" leaves the current product in WybranyProdukt,
// WybranyMaterial and WybranyOpisProduktu and closes with OK. The descendant fills OpisPanel and
// the print action.
class TfrmProduktyMagazynuTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmProduktyMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmProduktyMagazynuTemplate() override;

    void Install() override;
    void KvnTestForm() override;

    // The product chosen in the choice mode, for the caller.
    static inline int WybranyProdukt = 0;
    static inline int WybranyMaterial = 0;
    static inline QString WybranyOpisProduktu;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TobjFinanse* objFinanse() const { return FobjFinanse; }
    bool TrybWyboru() const { return FTrybWyboru; }

    TKvnAction* actSzukaj = nullptr;
    TKvnAction* actNowy = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actDrukuj = nullptr;

    KvnDataSource* srcIndeks = nullptr;
    KvnDataSource* srcProdukty = nullptr;
    KvnDataSource* srcWykazStanow = nullptr;
    QTabWidget* Strony = nullptr;
    QWidget* OpisPanel = nullptr;
    QVBoxLayout* OpisUklad = nullptr;
    TKvnDBGrid* Stany = nullptr;

    // Opens the product with its stock, as a pick in the look-up does.
    void OtworzProdukt(int AKlucz);

private:
    void BudujOkno();
    void BudujAkcje();
    void Szukaj();
    void Koniec();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TdmProduktyMagazynu* FdmProdukty = nullptr;
    TdmStanyMagazynowe* FdmStany = nullptr;
    bool FTrybWyboru = false;
    QPointer<TskProdukty> FskProdukty;
};
