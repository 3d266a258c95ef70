#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class QLabel;
class TKvnEdit;
class TdmProduktyMagazynu;

// The product look-up ("Wybór produktu"): products by a fragment of the name or description,
// with a unit's stock. Arguments: 0 the material type ('L' drugs, 'M' materials), 1 the unit
// (0: none), 2 its name (for drugs shown as "W receptatiuszu dla : " and the name), 3 show the
// unit's stock, 4 a product index, 5 the text to search for, 6 only the index's products, 7 a
// recipe product. The pick hands the caller the product's row (klucz, material, JM, JM_EWID,
// dawka, Ilosc_j_miary, Ilosc_w_opak, JM_OPAK, Nazwa_handlowa, opis_1).
class TskProdukty : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskProdukty(QWidget* parent = nullptr);
    ~TskProdukty() override;

    void Install() override;
    void OpenData(bool ARefresh) override;

    TdmProduktyMagazynu* dmProdukty() const { return m_dmProdukty.get(); }

    TKvnEdit* eNazwa = nullptr;
    QLabel* lReceptariusz = nullptr;

private:
    std::unique_ptr<TdmProduktyMagazynu> m_dmProdukty;
};
