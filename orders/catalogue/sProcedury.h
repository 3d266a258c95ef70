#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnCheckBox;
class TKvnClientDataSet;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmProcedury;

// What the procedures look-up is opened on: the unit and its caption, the NFZ and price columns,
// the old name, the type chosen at the start, and the caller's client dataset opened on the pick.
struct TKontekstWyboruProcedury {
    static constexpr const char* Opis = "zakład i warunki wyboru procedury";
    int Zaklad = 0;
    QString TytulZakladu;
    bool DlaNFZ = false;
    bool BezNFZ = false;
    bool Cena = false;
    bool BezStarejNazwy = false;
    QString Typ;
    TKvnClientDataSet* Zbior = nullptr;
    // Arguments 0 the unit, 1 the caption of "Dla zakładu", 2 "Dla rozliczeń z NFZ" ticked at the
    // first opening, 3 hide the NFZ column and tick, 4 show the price, 5 hide the old name, 6 the
    // procedure type; the parameter object the client dataset.
    static TKontekstWyboruProcedury ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The procedures look-up ("Wybór procedury"): a fragment of the name, the beginning of the ICD-9
// code, of the symbol or of the NFZ code, the type, active or inactive procedures, those of the
// newest NFZ catalogue and those of a unit. The pick's key is the chosen procedure's; a client
// dataset handed as the parameter object is opened on that procedure.
// Arguments: 0 the unit, 1 the caption of "Dla zakładu", 2 "Dla rozliczeń z NFZ" ticked at the
// first opening, 3 hide the NFZ column and tick, 4 show the price, 5 hide the old name, 6 the
// procedure type chosen at the start.
class TskProcedury : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskProcedury(QWidget* parent = nullptr);
    ~TskProcedury() override;

    // Opens the look-up modally over the parent's window with the arguments and frees it
    // afterwards; the chosen procedure's key, 0 when none was chosen.
    static int Wybierz(QWidget* parent, const TVarRecsArray& args = {});

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;

    TdmProcedury* dmProcedury() const { return m_dmProcedury.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnEdit* eNazwa = nullptr;
    TKvnEdit* eMKPM = nullptr;
    TKvnEdit* eSymbol = nullptr;
    TKvnEdit* eKodBadaniaNFZ = nullptr;
    TKvnComboBox* cbTyp = nullptr;
    TKvnComboBox* cbAktywna = nullptr;
    TKvnCheckBox* chDlaNFZ = nullptr;
    TKvnCheckBox* chDlaZakladu = nullptr;

private:
    std::unique_ptr<TdmProcedury> m_dmProcedury;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    bool m_zmianaZakladu = false;
};
