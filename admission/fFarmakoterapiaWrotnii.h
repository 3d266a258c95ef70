#pragma once

#include "orders/record/tmpFarmakoterapia.h"

class TobjSzpitala;
struct TWybranyStan;

// "Farmakoterapia" of the admission room: the drugs given to the patient during the visit, each
// an issue from the room's store on the day's issue document, bound to the visit's
// drug-administration entry. The first drug makes the entry, an entry left without drugs goes.
// The main window docks it over the finance object of the hospital-stay object.
class TfrmFarmakoterapiaWrotnii : public TfrmFarmakoterapiaTemplate {
    Q_OBJECT

public:
    explicit TfrmFarmakoterapiaWrotnii(QWidget* parent = nullptr);
    ~TfrmFarmakoterapiaWrotnii() override;

    void Install() override;
    bool EdycjaPobytu() override;
    void KvnTestForm() override;

    void PrzyjmijStanMagazynu(const QList<TWybranyStan>& AStany) override;
    void ZapiszPozycje();
    void AnulujPozycje();
    void UsunPozycje();
    // The entry goes when no stock line refers to it any more.
    void UsunPustePodanie();

protected:
    int MagazynWyboru() override;

private:
    void TestPrzedEdycjaPodania();
    void TestPrzedUsunieciemPodania();
    void PoZapisiePodania();

    TobjSzpitala* FobjSzpitala = nullptr;
};
