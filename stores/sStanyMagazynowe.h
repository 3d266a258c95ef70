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

// What the stock look-up is opened on: the caller's stock-records module, the material type, the
// store, only non-zero stock, the patient, the stay, whether several rows may be chosen, whether
// the non-zero box may be switched off, and the visit type (it narrows the list only for a store
// whose stock is kept by visit type, DoraviziWgTypuWizyty).
struct TKontekstWyboruStanu {
    static constexpr const char* Opis = "magazyn i moduł stanów magazynowych";
    TdmStanyMagazynowe* StanyMagazynowe = nullptr;
    QString Typ;
    int Zaklad = 0;
    bool Niezerowe = false;
    int Pacjent = 0;
    int Pobyt = 0;
    bool WieleWierszy = false;
    bool NiezeroweDoWylaczenia = false;
    QString TypWizyty;
    // Arguments 0 the material type letter, 1 the store, 2 non-zero, 3 the patient, 4 the stay,
    // 5 several rows, 6 the non-zero box switchable, 7 the visit type; the parameter object the
    // module.
    static TKontekstWyboruStanu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The stock look-up ("Wybór stanu") on the context above. The caller's result callback reads the
// chosen rows through WybraneStany.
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
