#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <memory>

class KvnDataSource;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TKvnDBAction;
class TdmRuchSzpitalny;
class TdmZlecenia;
class TobjSzpitala;

namespace hospital {

// "Przeniesienie na inny oddział": moves the patient lying on the current ward to another ward of
// the same hospital stay in one transaction: the ward row being left (the current row of the
// stay object's movement module) ends as moved away, an executed transfer order is written, and
// a ward row with a new ward-book number opens on the target ward. The parameter object is the
// hospital-stay object with the stay open; the dialog owns the orders module of the transfer
// order and the movement module of the new ward row.
class TdlgNaOddzial : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgNaOddzial(QWidget* parent = nullptr);
    ~TdlgNaOddzial() override;

    void Install() override;

    // The ward picked from the menu becomes the target and its free beds are counted (once: a
    // hint, not a reservation).
    void WyborOddzialu(int AZaklad);
    // The person who directs the transfer.
    void UstawKierujacego(int AOsoba);
    // The staff look-up of the current ward for the directing person.
    void WyborKierujacego();

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    TdmRuchSzpitalny* dmRuchNowy() const { return FdmRuchNowy.get(); }
    bool ObslugaLozek() const { return FObslugaLozek; }
    int WolneLozka() const { return FWolneLozka; }

    TKvnDBAction* acnZapisz = nullptr;
    QMenu* mnOddzialy = nullptr;
    QToolButton* btnOddzial = nullptr;
    QToolButton* btnKieruje = nullptr;
    QLabel* lblWolneLozka = nullptr;
    QLineEdit* eWolneLozka = nullptr;

private:
    void BudujOkno();
    void Sprawdz();
    void Zapisz();

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmRuchSzpitalny> FdmRuchNowy;
    int FPacjent = 0;
    int FPobyt = 0;
    bool FObslugaLozek = false;
    int FWolneLozka = 0;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcNumery = nullptr;
    KvnDataSource* srcRuch = nullptr;
    KvnDataSource* srcZlecenie = nullptr;
};

} // namespace hospital
