#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QPointer>
#include <memory>

class QLabel;
class TKvnButtonedEdit;
class TKvnComboBox;
class TKvnEdit;
class TdmSrodki;
class TskZaklady;

// What the asset look-up is opened on: equipment or fixed assets, the unit it starts at (none: 0)
// with its name, and the state it starts at (empty: any).
struct TKontekstWyboruSrodka {
    static constexpr const char* Opis = "rodzaj ewidencji, zakład i stan środka";
    bool Wyposazenie = false;
    int Zaklad = 0;
    QString NazwaZakladu;
    QString Stan;
    // Arguments: 0 equipment, 1 a unit key that fixes the unit, 2 that unit's name, 3 a state code.
    static TKontekstWyboruSrodka ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór środka": the fixed assets (or the equipment) by name, inventory number, state, unit,
// kind and group, over an asset module of its own; the pick is the asset record's key.
// Opened on the context below.
class TskSrodki : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskSrodki(QWidget* parent = nullptr);
    ~TskSrodki() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TdmSrodki* dmSrodki() const { return FdmSrodki.get(); }
    TKvnOpenDataObject& OpenDataObject() { return FOpenDataObject; }
    bool Wyposazenie() const { return FWyposazenie; }

    // The unit's buttons: its look-up, and clearing it.
    void ZakladLeftButtonClick();
    void ZakladRightButtonClick();

    TKvnEdit* Nazwa = nullptr;
    TKvnEdit* NrInwent = nullptr;
    TKvnComboBox* Stan = nullptr;
    TKvnButtonedEdit* Zaklad = nullptr;
    TKvnComboBox* Rodzaj = nullptr;
    QLabel* RodzajLabel = nullptr;
    TKvnComboBox* Grupa = nullptr;
    QLabel* GrupaLabel = nullptr;

private:
    void Zarejestruj(bool AZarejestruj);

    std::unique_ptr<TdmSrodki> FdmSrodki;
    TKvnOpenDataObject FOpenDataObject;
    QPointer<TskZaklady> FskZaklady;
    int FKluczZakladu = 0;
    QString FNazwaZakladu;
    bool FWyposazenie = false;
    bool m_zarejestrowane = false;
};
