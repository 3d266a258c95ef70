#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnDataSource;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TKvnDBAction;
class TdmHistoria;
class TdmZlecenia;
class TobjSzpitala;

namespace admission {

// "Zlecenie przyjęcia na oddział": the admission room's decision "Na oddział". In one transaction
// the visit (a stay of kind 'I') becomes a hospital stay on the chosen ward: the hospital
// movement with its main-book number, the ward row, the executed ward-admission order and the
// ward's first examination (a copy of the admission examination) are written and the stay's kind
// becomes 'S'. The parameter object is the hospital-stay object; the dialog owns the module of the
// new order and the module of the ward examination. Cancel writes nothing.
class TdlgNaOddzial : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgNaOddzial(QWidget* parent = nullptr);
    ~TdlgNaOddzial() override;

    void Install() override;

    // The checks before the transaction and the writes inside it.
    void Sprawdz();
    void Zapisz();
    // A ward of the menu: the order goes to it and the free beds it shows are counted once, as a
    // hint that reserves nothing.
    void WyborOddzialu(int AZaklad);
    // "Kieruje": the movement's and the order's person, picked or given.
    void WyborKierujacego();
    void UstawKierujacego(int AOsoba);

    int WolneLozka() const { return FWolneLozka; }
    bool ObslugaLozek() const { return FObslugaLozek; }
    TdmHistoria* dmHistoria() const { return FdmHistoria.get(); }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }

    QToolButton* btnKieruje = nullptr;
    QToolButton* btnOddzial = nullptr;
    QMenu* mnOddzialy = nullptr;
    QLabel* lblWolneLozka = nullptr;
    QLineEdit* eWolneLozka = nullptr;
    TKvnDBAction* acnZapisz = nullptr;

private:
    void BudujOkno();
    void Anuluj();

    TobjSzpitala* FobjSzpitala = nullptr;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmHistoria> FdmHistoria;
    int FPacjent = 0;
    int FPobyt = 0;
    int FOddzialDomowy = 0;
    bool FObslugaLozek = false;
    int FWolneLozka = 0;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcDane = nullptr;
    KvnDataSource* srcZlecenie = nullptr;
};

} // namespace admission
