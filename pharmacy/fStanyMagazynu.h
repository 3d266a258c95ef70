#pragma once

#include "stores/tmpStanyMagazynu.h"

// The ward pharmacy's stock window ("Stany magazynu"): the stock window of the stores with the
// record's batch, expiry, quantity, price and value and the product's producer, opened not modal
// on the financial context with the key of the record to show. Its printout comes with the
// pharmacy's stock report: until then the print action is not offered.
class TfrmStanyMagazynu : public TfrmStanyMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmStanyMagazynu(QWidget* parent = nullptr);
    ~TfrmStanyMagazynu() override;
};
