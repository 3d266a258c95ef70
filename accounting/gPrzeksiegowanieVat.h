#pragma once

#include "platform/core/KvnCurrency.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QString>

class TKvnCheckBox;
class TKvnComboBox;
class TKvnEdit;
class TKvnRadioGroup;

// How the VAT of a register line is carried forward, as the dialog last confirmed it: the first
// period booked into, the number of periods, the net amount per period (or the one-off amount),
// the kind (0 next months, 1 next years, 2 a one-off amount) and whether the one-off amount stays
// in the line's own period too.
extern int PrzeksiegowanieRok;
extern int PrzeksiegowanieMiesiac;
extern int PrzeksiegowanieIloscMiesiecy;
extern KvnCurrency PrzeksiegowanieNetto;
extern int PrzeksiegowanieRodzaj;
extern bool PrzeksiegowanieBezWyksiegowania;

// What the dialog refuses, in its order, for a line of the VAT period ARokVat/AMiesiacVat; empty
// when the answer may be taken.
QString BladPrzeksiegowaniaVat(int ARokVat, int AMiesiacVat, int ARok, int AMiesiac, int AIloscMiesiecy,
                               KvnCurrency ANetto, int ARodzaj);

// Asks how to carry forward the VAT of a line of the VAT period; true after OK, the answer then
// in the variables above.
bool ParametryPrzeksiegowaniaVat(int ARok, int AMiesiac);

// What the carry-forward dialog is opened on: the VAT period of the line.
struct TKontekstPrzeksiegowaniaVat {
    static constexpr const char* Opis = "okres VAT pozycji";
    int RokVat = 0;
    int MiesiacVat = 0;
};

// "Przeksięgowanie VAT na kolejne miesiące": opened on the line's VAT year and month, it
// proposes the month after them.
class TdlgPrzeksiegowanieVat : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgPrzeksiegowanieVat(QWidget* parent = nullptr);
    ~TdlgPrzeksiegowanieVat() override;

    void Install() override;

    TKvnComboBox* Miesiac = nullptr;
    TKvnComboBox* Rok = nullptr;
    TKvnEdit* IloscMiesiacy = nullptr;
    TKvnEdit* Netto = nullptr;
    TKvnRadioGroup* Rodzaj = nullptr;
    TKvnCheckBox* WskaznikWyksiegowania = nullptr;

protected:
    void OkExecute() override;

private:
    void PokazWyksiegowanie();

    int FRokVat = 0;
    int FMiesiacVat = 0;
};
