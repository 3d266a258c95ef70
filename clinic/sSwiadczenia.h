#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnCheckBox;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmSwiadczenia;

// What a pick of the NFZ service look-up gives the caller: the dictionary entry with its
// multiplicity scheme and points, and the contract product, contract and distinguisher it was
// offered under (0 when the entry has none).
struct TWybraneSwiadczenie {
    int Swiadczenie = 0;
    QString Symbol;
    QString Nazwa;
    QString SchemKrotn;
    double Punkty = 0;
    int Produkt = 0;
    int Umowa = 0;
    int Wyroznik = 0;
};

// The NFZ service look-up ("Wybór świadczeia NFZ") over the tariff list of a unit on a day: a
// fragment of the symbol or name, a contract product, and the unit's entries, those with points
// and those of contract products only, all ticked at the start. JGP groups are never offered.
// Opened on the context below.
struct TKontekstWyboruSwiadczen {
    static constexpr const char* Opis = "zakład, dzień i symbol świadczenia";
    int Zaklad = 0;
    QString NazwaZakladu;
    int Dzien = 0;  // a day number
    QString Symbol; // to start with
    bool TakzeBezPunktow = false;
    QString Dopisek; // added to the caption
    // Arguments: 1 the unit, 2 its name, 3 the day, 4 the symbol, 5 also entries without points,
    // 6 the caption's addition.
    static TKontekstWyboruSwiadczen ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

class TskSwiadczenia : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskSwiadczenia(QWidget* parent = nullptr);
    ~TskSwiadczenia() override;

    // Opens the look-up modally over the parent's window with the arguments and frees it
    // afterwards; false when nothing was picked.
    static bool Wybierz(QWidget* parent, const TVarRecsArray& args, TWybraneSwiadczenie& AWybrane);
    // The pick of the tariff list's current row.
    static TWybraneSwiadczenie Wybrane(const KvnDataSet& AWykaz);

    void Install() override;
    void OpenData(bool ARefresh) override;

    TdmSwiadczenia* dmSwiadczenia() const { return m_dm.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnEdit* eSymbol = nullptr;
    TKvnEdit* eNazwa = nullptr;
    TKvnComboBox* cbProdukt = nullptr;
    TKvnCheckBox* chDlaZakladu = nullptr;
    TKvnCheckBox* chTylkoPunkty = nullptr;
    TKvnCheckBox* chTylkoProduktyKontraktu = nullptr;

private:
    std::unique_ptr<TdmSwiadczenia> m_dm;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
};
