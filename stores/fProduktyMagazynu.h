#pragma once

#include "pharmacy/tmpProduktyMagazynu.h"

class TprnStanyMagazynoweTemplate;

// "Produkty magazynu - indeksy towarowe": the stores' product card for materials, on the product
// card template: the index entry's symbol, name, kind and unit, the product's names, producer,
// description, bar code and its two unit conversions; the stock list by unit name; the print
// opens the stock reports of the product.
class TfrmProduktyMagazynu : public TfrmProduktyMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmProduktyMagazynu(QWidget* parent = nullptr);
    ~TfrmProduktyMagazynu() override;

    void Install() override;

    TprnStanyMagazynoweTemplate* prnStany() const { return FprnStany.data(); }

private:
    void Drukuj();

    QPointer<TprnStanyMagazynoweTemplate> FprnStany;
};
