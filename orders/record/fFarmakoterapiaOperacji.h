#pragma once

#include "orders/record/tmpFarmakoterapia.h"

class KvnDataSet;
class QToolButton;
class TKvnDBEdit;

// "Podanie leków": the drugs given during one operation, a page of the ward procedure window.
// The administration is the operation's own entry (the procedure window's current row); the drugs
// come from the operating unit's kit store (DORAVIZI) or, without one, from the ward stock, and
// their values add up in the operation's KOSZT.
class TfrmFarmakoterapiaOperacji : public TfrmFarmakoterapiaTemplate {
    Q_OBJECT

public:
    explicit TfrmFarmakoterapiaOperacji(QWidget* parent = nullptr);
    ~TfrmFarmakoterapiaOperacji() override;

    void Install() override;
    void PodlaczHistorie() override;
    void OtwarcieFarmakoterapii() override;
    bool EdycjaPobytu() override;
    void KvnTestForm() override;

    void PrzyjmijStanMagazynu(const QList<TWybranyStan>& AStany) override;
    // The kit store of the operation, or the unit of the visit without one.
    int DoraviziOperacji() const;
    void UstawApteczkeOperacji();
    // A unit chosen as the kit: one that runs a stock for operations (ModulObslugi "T", group B
    // or O) goes into the operation's DORAVIZI.
    void PrzyjmijApteczke(const KvnDataSet& AZaklad);

    // Pushed by the procedure window on each of its state refreshes.
    bool FCanEdit = false;

    TKvnDBEdit* eDoravizi = nullptr;
    QToolButton* btnDoravizi = nullptr;
    QToolButton* btnBezDoravizi = nullptr;

protected:
    void PoOdczycieKodu() override;
    int MagazynWyboru() override { return DoraviziOperacji(); }

private:
    void ZapiszPozycje();
    // The cost goes to the operation with the entry module's kit handling raised, so that its
    // data test and edit guards stay out of it.
    void DodajKosztOperacji(double AKwota);
    void WybierzApteczke();
};
