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

// "Wybór środka": the fixed assets (or the equipment) by name, inventory number, state, unit,
// kind and group, over an asset module of its own; the pick is the asset record's key.
// Arguments: 0 equipment, 1 a unit key that fixes the unit, 2 that unit's name, 3 a state code.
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
