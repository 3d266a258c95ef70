#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QPointer>

class KvnDataSet;
class KvnDataSource;
class QButtonGroup;
class QLabel;
class QToolButton;
class TKvnCheckListBox;
class TKvnComboBox;
class TKvnAction;
class TKvnDBCheckBox;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TdmHistoria;
class TdmZlecenia;
class TobjSzpitala;

// What the drugs of the order are opened on: the administration window's own orders module (its
// visit the hospital stay), the window's drug administrations module, and its conditions: drug
// group, times of day and hours (';'-lists of keys).
struct TKontekstLekowZeZlecenia {
    static constexpr const char* Opis = "zlecenia i podanie leków pobytu";
    TdmZlecenia* Zlecenia = nullptr;
    TdmHistoria* Historia = nullptr;
    QString Grupa;
    QString Pory;
    QString Godziny;
};

// "Leki ze zlecenia": the drug positions of the physician's order in force on the day of the
// current administration, from which the nurse ticks what she gives now. Opened on its context,
// the master form the administration window.
// "&Pobierz" hands the ticked positions the filter shows to the master's ZapisZlecenia.
class TdlgZlecenieLeku : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZlecenieLeku(QWidget* parent = nullptr);
    ~TdlgZlecenieLeku() override;

    void Install() override;
    void KvnTestForm() override;

    // Reads the order and its positions again for the visit type chosen.
    void Laduj();
    void Filtruj();
    // The conditions as the caller gave them.
    void WarunkiZArgumentow();
    // Ticks (or unticks) every position the filter shows.
    void Zaznacz(bool AWybrane);
    // The product look-up of the drugs of the same international name; the pick goes to
    // ZamienProdukt.
    void WybierzProdukt();
    // Puts the product of the look-up's row in place of the current position's, with its stock.
    void ZamienProdukt(const KvnDataSet& AProdukt);

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia; }

    TKvnDBEdit* ePacjent = nullptr;
    TKvnDBEdit* ePesel = nullptr;
    TKvnDBEdit* eOd = nullptr;
    TKvnDBEdit* eDo = nullptr;
    TKvnDBEdit* eLekarz = nullptr;
    QLabel* lTypPobytu = nullptr;
    TKvnComboBox* cbTypPobytu = nullptr;
    TKvnDBGrid* gPozycje = nullptr;
    TKvnDBCheckBox* cbWybrane = nullptr;
    TKvnDBEdit* eLek = nullptr;
    QToolButton* btnProdukt = nullptr;
    TKvnDBEdit* eIlosc = nullptr;
    TKvnDBEdit* eZuzycie = nullptr;
    TKvnDBMemo* mDawkowanie = nullptr;
    TKvnDBMemo* mUwagi = nullptr;
    QLabel* lOpis = nullptr;
    QWidget* pWarunki = nullptr;
    QButtonGroup* rgFiltrowanie = nullptr;
    TKvnComboBox* cbGrupa = nullptr;
    TKvnCheckListBox* clPora = nullptr;
    TKvnCheckListBox* clGodziny = nullptr;
    QToolButton* btnWarunki = nullptr;
    QToolButton* btnPlus = nullptr;
    QToolButton* btnMinus = nullptr;
    TKvnAction* actPharmindex = nullptr;

protected:
    void OkExecute() override;

private:
    void OpisZlecenia();
    QString TypPobytu() const;

    TdmZlecenia* FdmZlecenia = nullptr;
    TobjSzpitala* FobjSzpitala = nullptr;
    TdmHistoria* FdmHistoria = nullptr;
    KvnDataSource* dsPozycje = nullptr;
    bool FRozpoczety = false;
    bool FUstawianie = false;
};
