#pragma once

#include "orders/windows/tmpZlecenia.h"

#include <memory>

class QLabel;
class QToolButton;
class TKvnDBComboBox;
class TKvnDBGrid;
class TKvnRegisterActions;
class TobjDaneWizyty;

// "Zlecenie dla pielęgniarki": a one-off or standing task of the ward's nurses, optionally tied
// to a procedure, and as its one special kind an enteral-feeding order with its feeding
// positions. It completes the order the ward orders window prepared, marks a one-off order as
// done and closes a standing one.
class TfrmZleceniePielegniarki : public TfrmZleceniaTemplate {
    Q_OBJECT

public:
    explicit TfrmZleceniePielegniarki(QWidget* parent = nullptr);
    ~TfrmZleceniePielegniarki() override;

    void Install() override;
    void KvnTestForm() override;

    void actProceduraExecute();

    TKvnDBAction* actWykonane = nullptr;
    TKvnDBAction* actZamknij = nullptr;
    TKvnAction* actDojelitNowa = nullptr;
    TKvnDBAction* actDojelitZapisz = nullptr;
    TKvnAction* actDojelitAnuluj = nullptr;
    TKvnDBAction* actDojelitUsun = nullptr;
    TKvnAction* actDojelitCanEdit = nullptr;
    TKvnAction* actGridEnabled = nullptr;

    QWidget* tsDojelitowe = nullptr;
    QLabel* lNaKiedy = nullptr;
    QWidget* pCoDni = nullptr;
    TKvnDBComboBox* eRodzaj = nullptr;
    TKvnDBComboBox* ePodtyp = nullptr;
    QToolButton* btnProcedura = nullptr;
    QToolButton* btnProceduraCzysc = nullptr;
    TKvnDBGrid* gDojelit = nullptr;
    QWidget* PanelPozycji = nullptr;

private:
    void BudujStrony();
    void BudujAkcjePielegniarki();
    bool Dojelitowe() const;

    KvnDataSource* srcDojelit = nullptr;
    std::unique_ptr<TKvnRegisterActions> FDojelit;
    bool FBlokada = false;
};
