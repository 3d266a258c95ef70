#pragma once

#include "orders/record/tmpFarmakoterapia.h"

#include <QList>

class TKvnCustomAction;
class TKvnDBEdit;
class TobjSzpitala;
struct TWybranyStan;

// "Farmakoterapia": the ward's record of the drugs given to the current patient, docked in the
// ward program's main window over the finance object of the hospital-stay object. Drugs come from
// the ward stock by the stock look-up (several at once for a new administration) or by a pack
// code. A discharged patient's drugs can be changed for the company's delay days after the
// discharge day; administrations of operations are shown read-only.
class TfrmFarmakoterapiaOddzialu : public TfrmFarmakoterapiaTemplate {
    Q_OBJECT

public:
    explicit TfrmFarmakoterapiaOddzialu(QWidget* parent = nullptr);
    ~TfrmFarmakoterapiaOddzialu() override;

    void Install() override;
    bool EdycjaPobytu() override;
    void KvnTestForm() override;

    // The main window opened a patient's stay: the administration date follows today, or the
    // ward discharge once it has passed.
    void OtwarcieDlaPacjenta();

    void PrzyjmijStanMagazynu(const QList<TWybranyStan>& AStany) override;
    // Saves the current line with its header and adds the change of its value to the
    // administration's cost, in one unit of work.
    void ZapiszPozycje();
    void UsunPozycje();

    TKvnCustomAction* actOMDataCanEdit = nullptr;
    TKvnDBEdit* eOperacja = nullptr;
    TKvnDBEdit* eWaznosc = nullptr;
    TKvnDBEdit* eSeria = nullptr;

protected:
    void PoOdczycieKodu() override;
    // The ward stock; several rows for a new line.
    int MagazynWyboru() override;
    bool WieleStanow() const override { return FNowaPozycja; }
    // The time of a new administration: now, or the ward discharge once it has passed.
    virtual QDateTime CzasPodania() const;
    // The ward discharge once it has passed; invalid otherwise.
    QDateTime CzasWypisu() const;

private:
    void TestPrzedEdycjaPodania();
    void TestPrzedUsunieciemPodania();
    void PoZapisiePodania();

    TobjSzpitala* FobjSzpitala = nullptr;
    bool FStanWgKodu = false;
    bool FBlokPoprzednieLeki = false;
};
