#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QList>

class QLabel;
class TKvnCheckBox;
class TKvnComboBox;
class TKvnEdit;
class TdmStanyMagazynowe;

// A stock record chosen in the look-up.
struct TWybranyStan {
    int Material = 0;
    int Klucz = 0;
};

// The stock look-up ("Wybór stanu") over the caller's stock-records module, given as the
// parameter object. Arguments: 0 material type, 1 store, 2 only non-zero stock, 3 patient, 4 stay,
// 5 several rows may be chosen, 6 the non-zero box may be switched off, 7 the visit type (it
// narrows the list only for a store whose stock is kept by visit type, DoraviziWgTypuWizyty). The
// caller's result callback reads the chosen rows through WybraneStany.
class TskStanyMagazynowe : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskStanyMagazynowe(QWidget* parent = nullptr);
    ~TskStanyMagazynowe() override;

    void Install() override;
    void OpenData(bool ARefresh) override;

    // The rows selected in the grid, or the current row when none is.
    QList<TWybranyStan> WybraneStany() const;

    TKvnOpenDataObject& Warunki() { return FWarunki; }

    TKvnComboBox* Grupa = nullptr;
    TKvnEdit* Symbol = nullptr;
    TKvnEdit* Nazwa = nullptr;
    TKvnCheckBox* TylkoNiezerowe = nullptr;
    QLabel* lTypWizyty = nullptr;
    TKvnComboBox* TypWizyty = nullptr;

private:
    void Zarejestruj(bool AZarejestruj);

    TdmStanyMagazynowe* FdmStanyMagazynowe = nullptr;
    TKvnOpenDataObject FWarunki;
    int FZaklad = -1;
    bool FWgTypuWizyty = false;
    bool FInstalacja = false;
};
