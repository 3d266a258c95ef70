#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnComboBox;
class TKvnEdit;
class TdmProduktyMagazynu;

// The index look-up ("Wybór grupy produktów"): index entries of a material type by a fragment of
// the name or international name and by kind, over a product module of its own. Argument 0: the
// material type letter ("M" materials, any other drugs).
class TskIndeks : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskIndeks(QWidget* parent = nullptr);
    ~TskIndeks() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void FormActivate() override;

    TdmProduktyMagazynu* dmProdukty() const { return m_dmProdukty.get(); }
    TKvnOpenDataObject& Warunki() { return m_warunki; }

    TKvnEdit* Nazwa = nullptr;
    TKvnComboBox* Grupa = nullptr;

private:
    std::unique_ptr<TdmProduktyMagazynu> m_dmProdukty;
    TKvnOpenDataObject m_warunki;
};
