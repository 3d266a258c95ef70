#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class QLabel;
class TKvnCheckBox;
class TKvnClientDataSet;
class TKvnComboBox;
class TKvnEdit;
class TdmProduktyMagazynu;

// What the product look-up is opened on: the material type ("M" materials, any other drugs), the
// unit (0: none) of the formulary and the stock, its name, whether the unit's current stock shows,
// an index entry to restrict to, with an index entry its name and without one a name to search
// for, whether it starts restricted to the index entry, the recipe condition (1 with a recipe, -1
// without, 0 any), and the caller's client dataset to open on the product's own row.
struct TKontekstWyboruProduktu {
    static constexpr const char* Opis = "warunki wyboru produktu";
    QString Typ;
    int Zaklad = 0;
    QString NazwaZakladu;
    bool Stany = false;
    int Indeks = 0;
    QString Tekst;
    bool TylkoIndeks = false;
    int Receptura = 0;
    TKvnClientDataSet* Wywolujacy = nullptr;
    // Arguments 0 the type letter (a text counts as its first letter), 1 to 7 in the order of
    // the members; the parameter object the caller's dataset.
    static TKontekstWyboruProduktu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The product look-up ("Wybór produktu") over a product module of its own, on the context above.
// The search boxes are bound to the named values the module's filtered list reads. A pick hands
// the caller the product's row.
class TskProdukty : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskProdukty(QWidget* parent = nullptr);
    ~TskProdukty() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;
    void FormActivate() override;

    TdmProduktyMagazynu* dmProdukty() const { return m_dmProdukty.get(); }
    TKvnOpenDataObject& Warunki() { return m_warunki; }

    TKvnEdit* eNazwa = nullptr;
    TKvnEdit* Symbol = nullptr;
    TKvnEdit* KodKreskowy = nullptr;
    TKvnComboBox* Grupa = nullptr;
    TKvnCheckBox* WReceptariuszu = nullptr;
    TKvnCheckBox* Niezerowe = nullptr;
    TKvnCheckBox* DlaMaterialu = nullptr;

private:
    void Zarejestruj(bool AZarejestruj);

    std::unique_ptr<TdmProduktyMagazynu> m_dmProdukty;
    TKvnOpenDataObject m_warunki;
    bool m_stany = false;
    bool m_instalacja = false;
};
