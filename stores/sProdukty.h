#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class QLabel;
class TKvnCheckBox;
class TKvnComboBox;
class TKvnEdit;
class TdmProduktyMagazynu;

// The product look-up ("Wybór produktu") over a product module of its own. Arguments: 0 the
// material type ("M" materials, any other drugs), 1 the unit (0: none) of the formulary and the
// stock, 2 its name, 3 show the unit's current stock, 4 an index entry to restrict to, 5 with an
// index entry its name, without one a name to search for, 6 start restricted to the index entry,
// 7 the recipe condition (1 with a recipe, -1 without, 0 any). The search boxes are bound to the
// named values the module's filtered list reads. A pick hands the caller the product's row; a
// client dataset given as parameter object is opened on the product's own row.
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
