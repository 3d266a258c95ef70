#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

class QCheckBox;
class QLabel;
class TdmDokumentyKsiegowe;

// The last pick of the balance-symbol look-up: the balance's document symbol and the split-payment
// choice.
inline QString WybranySymbolSalda;
inline bool WybranySplitPayment = false;

// What the balance-symbol look-up is opened on: the accounting module, the account key path, the
// object kind and key, the description shown on top, list only ("Wykaz sald" with one "OK"
// button), the currency shown, a condition of the calling code, split payment ticked and the
// split-payment box shown.
struct TKontekstSymboluSalda {
    static constexpr const char* Opis = "konto, obiekt i moduł dokumentów księgowych";
    TdmDokumentyKsiegowe* Dokumenty = nullptr;
    QString Klucze;
    QString TypDotyczy;
    int Dotyczy = 0;
    QString OpisDotyczy;
    bool TylkoWykaz = false;
    bool Waluta = false;
    QString Warunek;
    bool SplitPayment = false;
    bool PokazSplitPayment = false;
    // Arguments 0 to 8 in the order of the members after the module; the parameter object the
    // module.
    static TKontekstSymboluSalda ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór symbolu salda": the open balances of one account and object (the accounting module's
// WykazSald), on the context above.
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
