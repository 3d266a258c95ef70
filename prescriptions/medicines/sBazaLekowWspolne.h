#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnClientDataSet;
class TKvnEdit;
class TKvnOpenDataObject;
class TKvnRecordLink;
class TdmBazyLekow;

// What the BAZYL, reimbursement-list and register look-ups share: their module and open-data
// object, the name edit "w &Nazwie", the grid's hint of the selected cell, the search only with a
// name sent and the refresh of an open result from the navigator.
class TskBazaLekowWspolne : public TkvnSeekForm {
    Q_OBJECT

public:
    ~TskBazaLekowWspolne() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void FormActivate() override;

    TdmBazyLekow* dmBazyLekow() const { return m_dm; }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnEdit* Nazwa = nullptr;

protected:
    // The result is the module's dataset the window searches in.
    TskBazaLekowWspolne(QWidget* parent, const QString& ATytul, bool ARejestr);
    // The first installation's presets and registrations of the descendant.
    virtual void Ustawienia() {}
    // The grid's columns: field and title.
    void Kolumny(std::initializer_list<std::pair<const char*, const char*>> AKolumny);
    TKvnClientDataSet* Wynik() const;

private:
    TdmBazyLekow* m_dm = nullptr;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    std::unique_ptr<TKvnRecordLink> m_podpowiedz;
    bool m_rejestr = false;
};
