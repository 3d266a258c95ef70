#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSource;
class QTabWidget;
class QVBoxLayout;
class TKvnAction;
class TKvnDBAction;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnRegisterActions;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TskIndeks;
class TskProdukty;

// What a product card is opened on: the financial context its store object is made on, the call
// mode (0 open, 1 new product, 2 new product in a group the user chooses), the product to open in
// mode 0 (0 none), and for a new product the code's type and the code it is made from, and a
// barcode written beside a code of another type.
struct TKontekstKartyProduktu {
    static constexpr const char* Opis = "kontekst finansowy i wywołanie karty produktu";
    TobjFinanse* Finanse = nullptr;
    int Tryb = 0;
    int Produkt = 0;
    QString TypKodu;
    QString Kod;
    QString KodKreskowy;
    // Arguments 0 the mode, 1 the code's type, 2 the code, 3 the product to open (a number) or the
    // barcode (a text); the parameter object the financial context.
    static TKontekstKartyProduktu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The product card template: one product with its index entry, codes, the store's formulary row
// and its stock in every unit, over a store object the window makes on the context's financial
// context, with the product actions of the store object (find, new in three ways, save, cancel,
// delete, clear, change of group), in the context's call mode.
// Called modally with mode 1 or 2 the card creates the product and "Pobierz" leaves it in
// WybranyProdukt, WybranyMaterial and WybranyOpisProduktu for the caller. The descendant fills
// OpisPanel and the print action.
class TfrmProduktyMagazynuTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmProduktyMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmProduktyMagazynuTemplate() override;

    void Install() override;
    void KvnTestForm() override;

    // The product the last new-product call created or chose, for the caller.
    static inline int WybranyProdukt = 0;
    static inline int WybranyMaterial = 0;
    static inline QString WybranyOpisProduktu;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TobjFinanse* objFinanse() const { return FobjFinanse; }
    TdmProduktyMagazynu* dmProdukty() const { return FdmProdukty; }
    int TrybWywolania() const { return FTrybWywolania; }
    int ProduktWywolania() const { return FProduktWywolania; }
    // A modal new-product call (mode 1 or 2).
    bool WywolanieNowegoProduktu() const { return ModalForm() && FTrybWywolania > 0; }

    TKvnAction* actSzukaj = nullptr;
    TKvnAction* actSzukajDlaRodzaju = nullptr;
    TKvnAction* actNowy = nullptr;
    TKvnAction* actNowyBiezacejGrupy = nullptr;
    TKvnAction* actNowyDlaWybranejGrupy = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnDBAction* actZmianaRodzajuProduktu = nullptr;
    TKvnAction* actDrukuj = nullptr;
    TKvnAction* actCanEdit = nullptr;

    KvnDataSource* srcIndeks = nullptr;
    KvnDataSource* srcProdukty = nullptr;
    KvnDataSource* srcKodyProduktow = nullptr;
    KvnDataSource* srcZakladyProduktow = nullptr;
    KvnDataSource* srcWykazStanow = nullptr;
    QTabWidget* Strony = nullptr;
    QWidget* OpisPanel = nullptr;
    QVBoxLayout* OpisUklad = nullptr;
    TKvnDBGrid* Stany = nullptr;

    // Clears the card, opens the product with its data, then PoOtwarciuProduktu.
    void OtworzProdukt(int AKlucz);

protected:
    // The stock grid's columns: unit, batch, expiry, quantity with its unit, packages, value and,
    // with APacjent, the patient.
    void KolumnyStanow(bool APacjent);
    // After a product was opened.
    virtual void PoOtwarciuProduktu() {}
    // After a new product was appended.
    virtual void PoNowymProdukcie() {}
    // Clears the product, index, code and formulary data and closes the stock printout.
    virtual void WyczyscProdukt();
    // The stock printout the descendant opened; closed with the product.
    QPointer<TkvnForm> FprnStanyMagazynowe;

private:
    void BudujOkno();
    void BudujAkcje();
    void Szukaj(int AIndeks, const QString& ANazwaIndeksu, bool ATylkoIndeks);
    void SzukajDlaRodzaju();
    void Nowy(int AIndeks);
    void NowyDlaWybranejGrupy();
    // The group the user picks in the index look-up, 0 when none.
    int WybierzGrupe(QString* ANazwa = nullptr);
    void Anuluj();
    void Koniec();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TdmProduktyMagazynu* FdmProdukty = nullptr;
    TdmStanyMagazynowe* FdmStany = nullptr;
    int FTrybWywolania = 0;
    int FProduktWywolania = 0;
    int FNowaGrupa = 0;
    std::unique_ptr<TKvnRegisterActions> FKomendy;
    QPointer<TskProdukty> FskProdukty;
    QPointer<TskIndeks> FskIndeks;
};
