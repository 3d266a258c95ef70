#pragma once

#include "invoicing/fFaktury.h"

#include <QPointer>
#include <memory>

class TKvnButtonedEdit;
class TKvnComboBox;
class TKvnDBGrid;
class TKvnOpenDataObject;
class TSkWyborCeny;
class TdlgPropProdMed;
class TdlgRozlProdMed;
class TdmRozliczaniePacjenta;
class TobjDaneWizyty;

// "Rozliczanie finansowe pacjenta": the invoicing window with a settlement panel above the
// invoice. The patient's commercial products (ordered, settled, corrected) and the events of the
// current one are listed there; a product is ordered from the price picker or from the proposals,
// settled event by event, closed, corrected by a compensating product and written as one line of
// the current invoice (made first when there is none). Arguments as the invoicing window's; the
// parameter object is the stay's finance context, which holds the visit object.
class TfrmRozliczaniePacjenta : public TfrmFaktury {
    Q_OBJECT

public:
    explicit TfrmRozliczaniePacjenta(QWidget* parent = nullptr);
    ~TfrmRozliczaniePacjenta() override;

    void Install() override;
    void KvnTestForm() override;

    TdmRozliczaniePacjenta* dmRozliczaniePacjenta() const { return FdmRozliczaniePacjenta.get(); }
    TobjDaneWizyty* objDaneWizyty() const { return FobjDaneWizyty; }
    int FirmaWywolania() const { return FFirmaWywolania; }
    // The stay of the visit object, 0 without one.
    int PobytWizyty() const;

    // The package's firm (after "|"), or the calling firm without a package, becomes the buyer.
    void PakietyChange();
    void DaneFirmyLeftButtonClick();
    void DaneFirmyRightButtonClick();
    // A new ordered product of the price the price module stands on, for the firm and package the
    // picker priced it for (its price dataset's calculation state).
    void NowyProduktZCeny();
    // The current product as a line of the current invoice, the invoice made first without one.
    void DoFaktury();
    // The current product's invoice becomes the window's document.
    void FakturaProduktu();
    // The product list read anew, the current product kept when it is still there.
    void OdswiezProdukty();

    TKvnComboBox* Pakiety = nullptr;
    TKvnButtonedEdit* DaneFirmy = nullptr;
    TKvnDBGrid* RozlZlecenia = nullptr;
    TKvnDBGrid* RozlWykonanie = nullptr;

    TKvnAction* actRNowyProdukt = nullptr;
    TKvnAction* actRProponuj = nullptr;
    TKvnDBAction* actRDoFaktury = nullptr;
    TKvnDBAction* actRZamknijZlecenie = nullptr;
    TKvnDBAction* actRUsunZlecenie = nullptr;
    TKvnAction* actRozliczWykonanie = nullptr;
    TKvnDBAction* actKorektaWykonania = nullptr;
    TKvnDBAction* actRUsunwykonanie = nullptr;

private:
    void BudujPanel();
    void BudujAkcje();
    void PokazFirme(int AFirma, const QString& AOpis);
    void NowyProdukt();
    void Proponuj();
    void RozliczWykonanie();

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmRozliczaniePacjenta> FdmRozliczaniePacjenta;
    std::unique_ptr<TKvnOpenDataObject> OpenDataObject;
    QPointer<TSkWyborCeny> SkWyborCenyRozliczenia;
    QPointer<TdlgPropProdMed> FdlgPropProdMed;
    QPointer<TdlgRozlProdMed> FdlgRozlProdMed;
    KvnDataSource* dsZlecenia = nullptr;
    KvnDataSource* dsWykonanie = nullptr;
    int FFirmaWywolania = 0;
};
