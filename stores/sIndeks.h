#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnComboBox;
class TKvnEdit;
class TdmProduktyMagazynu;

// What the index look-up is opened on: the material type.
struct TKontekstWyboruIndeksu {
    static constexpr const char* Opis = "typ materiału";
    // "M" materials, any other drugs.
    QString Typ;
    // Argument 0 the type letter; a text counts as its first letter.
    static TKontekstWyboruIndeksu ZArgumentow(const TKvnArgs& AArgs, QObject*);
};

// The index look-up ("Wybór grupy produktów"): index entries of a material type by a fragment of
// the name or international name and by kind, over a product module of its own, for the material
// type of the context above.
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
