#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <memory>

class KvnDataSource;
class TKvnAction;
class TKvnDBAction;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TdmZamowienia;
class TobjFinanse;
class TobjMagazynu;
class TskProdukty;
class TskZamowienia;
class TskOsoby;
class TskPacjenci;
class TprnZamowieniaApteczne;

// "Zamówienia środków farmaceutycznych": the store's orders to the hospital pharmacy, their lines
// picked from the unit's formulary and the automatic order from the formulary minimums.
// Parameter object: the financial context of the chosen store. An order a stock document names is
// executed and only browsed and cleared.
class TfrmZamowieniaApteczki : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmZamowieniaApteczki(QWidget* parent = nullptr);
    ~TfrmZamowieniaApteczki() override;

    void Install() override;
    void KvnTestForm() override;

    TdmZamowienia* dmZamowienia() const { return FdmZamowienia.get(); }
    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    int RokZamowienia() const { return FRokZamowienia; }
    void SetRokZamowienia(int value);
    // The product chosen for a new line.
    void WybranoProdukt(int AProdukt, int AMaterial, const QString& ANazwa, const QString& AOpis,
                        const QString& AProducent);
    // The ordering person and the order's patient chosen in their look-ups.
    void WybranoOsobe(int AOsoba);
    void WybranoPacjenta(int APacjent);
    void OtworzZamowienie(int AKlucz);
    void ZamknijZamowienie();

    TKvnAction* actSzukanie = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actDrukuj = nullptr;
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

    TKvnDBGrid* Pozycje = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    std::unique_ptr<TdmZamowienia> FdmZamowienia;
    KvnDataSource* srcZamowienia = nullptr;
    KvnDataSource* srcMemo = nullptr;
    KvnDataSource* srcPozycje = nullptr;
    QPointer<TskZamowienia> FskZamowienia;
    QPointer<TprnZamowieniaApteczne> FprnZamowienia;
    QPointer<TskOsoby> FskOsoby;
    QPointer<TskPacjenci> FskPacjenci;
    QWidget* FWystawil = nullptr;
    QWidget* FPacjent = nullptr;
    QPointer<TskProdukty> FskProdukty;
    int FRokZamowienia = 0;
    bool FImport = false;
};
