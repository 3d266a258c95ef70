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
class TKvnRegisterActions;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TskStanyMagazynowe;

// What a store's stock window is opened on: the financial context its store object is made on,
// and a stock record that stays the window's record (0 none).
struct TKontekstStanuMagazynu {
    static constexpr const char* Opis = "kontekst finansowy i stan magazynowy";
    TobjFinanse* Finanse = nullptr;
    int Stan = 0;
    // Argument 0 the stock record; the parameter object the financial context.
    static TKontekstStanuMagazynu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The template of a store's stock window: one stock record with its product, index entry and
// monthly turnover, over a store object the window makes on the context's financial context.
// The user finds a record, corrects it, saves, cancels or deletes it; a record given in the
// context stays the window's record (no search, no clear). The descendant fills
// OpisPanel with its fields and the print action.
class TfrmStanyMagazynuTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmStanyMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmStanyMagazynuTemplate() override;

    void Install() override;
    void KvnTestForm() override;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TobjFinanse* objFinanse() const { return FobjFinanse; }
    bool StanZParametru() const { return FStanZParametru; }

    TKvnAction* actSzukaj = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actDrukuj = nullptr;
    TKvnAction* actCanEdit = nullptr;

    KvnDataSource* srcWMagazynie = nullptr;
    KvnDataSource* srcObrotyMiesieczne = nullptr;
    KvnDataSource* srcProdukty = nullptr;
    KvnDataSource* srcIndeks = nullptr;
    TKvnDBEdit* NazwaHandlowa = nullptr;
    QTabWidget* Strony = nullptr;
    // The descendants' fields of the product and the record.
    QWidget* OpisPanel = nullptr;
    QVBoxLayout* OpisUklad = nullptr;
    TKvnDBGrid* ObrotyMiesieczne = nullptr;
    // The report window the descendant opened; closed with the record.
    QPointer<TkvnForm> FprnStany;

protected:
    // Closes the record with its turnover and product, and the report window.
    void ZamknijStan();

private:
    void BudujOkno();
    void BudujAkcje();
    void Szukaj();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    std::unique_ptr<TKvnRegisterActions> FKomendy;
    TdmProduktyMagazynu* FdmProdukty = nullptr;
    TdmStanyMagazynowe* FdmStany = nullptr;
    int FMagazyn = 0;
    int FStan = 0;
    bool FStanZParametru = false;
    QPointer<TskStanyMagazynowe> FskStany;
};
