#pragma once

#include "orders/windows/fZleceniaOddzialu.h"

// "Zlecenia, skierowania" of the admission room: the orders and referrals of the patient's
// admission-room stay, and new ones to a clinic, a diagnostic or procedure unit (through the
// booking of the unit's first free duty when it keeps schedules), to the laboratory and outside
// the hospital. It is the ward's window with the admission room's rights (tab "WROTNII"), its
// edit state and its new orders, which take the stay's data, its admitting person and unit.
class TfrmZleceniaWrotnii : public TfrmZleceniaOddzialu {
    Q_OBJECT

public:
    explicit TfrmZleceniaWrotnii(QWidget* parent = nullptr);
    ~TfrmZleceniaWrotnii() override;

protected:
    bool EdycjaObiektu() const override;
    bool MoznaEdytowac() const override;
    void NoweZlecenie(const QString& ATyp, bool AZOddzialu) override;
    // The page shown again reads the patient's orders: the patient may have changed meanwhile.
    void showEvent(QShowEvent* event) override;
};
