#pragma once

#include "pharmacy/tmpZamowieniaMagazynu.h"

#include <QPointer>
#include <memory>

class TKvnAction;
class TKvnDBAction;
class TKvnRegisterActions;
class TskProdukty;
class TskOsoby;
class TskPacjenci;
class TprnZamowieniaApteczne;

// "Zamówienia środków farmaceutycznych": the store's orders to the hospital pharmacy, their lines
// picked from the unit's formulary and the automatic order from the formulary minimums.
// Parameter object: the financial context of the chosen store. An order a stock document names is
// executed and only browsed, printed and cleared. The execution period stays today's unless a
// chosen order moves it.
class TfrmZamowieniaApteczki : public TfrmZamowieniaMagazynuTemplate {
    Q_OBJECT

public:
    explicit TfrmZamowieniaApteczki(QWidget* parent = nullptr);
    ~TfrmZamowieniaApteczki() override;

    void PierwszaInstalacja() override;
    void KvnTestForm() override;
    void ZamknijZamowienie() override;

    // The product chosen for a new line.
    void WybranoProdukt(int AProdukt, int AMaterial, const QString& ANazwa, const QString& AOpis,
                        const QString& AProducent);
    // The ordering person and the order's patient chosen in their look-ups.
    void WybranoOsobe(int AOsoba);
    void WybranoPacjenta(int APacjent);

    TKvnAction* actZamNowe = nullptr;
    TKvnDBAction* actZamZapisz = nullptr;
    TKvnAction* actZamAnuluj = nullptr;
    TKvnDBAction* actZamUsun = nullptr;
    TKvnAction* actZamPNowa = nullptr;
    TKvnDBAction* actZamPZapisz = nullptr;
    TKvnAction* actZamPAnuluj = nullptr;
    TKvnDBAction* actZamPUsun = nullptr;
    TKvnDBAction* actZamAutomatyczne = nullptr;
    TKvnAction* actDokumentEditable = nullptr;
    TKvnAction* actPozycjaEditable = nullptr;
    TKvnAction* actWybierzOsobe = nullptr;
    TKvnAction* actWybierzPacjenta = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();

    QPointer<TprnZamowieniaApteczne> FprnZamowienia;
    QPointer<TskOsoby> FskOsoby;
    QPointer<TskPacjenci> FskPacjenci;
    QPointer<TskProdukty> FskProdukty;
    QWidget* FPacjent = nullptr;
    bool FImport = false;
    std::unique_ptr<TKvnRegisterActions> FKomendyZamowienia;
    std::unique_ptr<TKvnRegisterActions> FKomendyPozycji;
};
