#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class QCheckBox;
class QLabel;
class TdmDokumentyKsiegowe;

// The last pick of the balance-symbol look-up: the balance's document symbol and the split-payment
// choice.
inline QString WybranySymbolSalda;
inline bool WybranySplitPayment = false;

// "Wybór symbolu salda": the open balances of one account and object (the accounting module's
// WykazSald), opened with the module as parameter object and the arguments: [0] account key path,
// [1] object kind, [2] object key, [3] description shown on top, [4] list only ("Wykaz sald" with
// one "OK" button), [5] show the currency, [6] a condition of the calling code, [7] split payment
// ticked, [8] split-payment box shown.
class TskSymbolSalda : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskSymbolSalda(QWidget* parent = nullptr);

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;

    QLabel* OpisDotyczy = nullptr;
    QCheckBox* SplitPayment = nullptr;

private:
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    QString FKlucze;
    QString FTypDotyczy;
    int FDotyczy = 0;
    bool FBlokada = false;
    bool FWaluta = false;
    QString FWar;
};
