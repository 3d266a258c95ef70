#pragma once

#include "registers/lookups/SzukanieRejestru.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QPointer>
#include <memory>

class TKvnClientDataSet;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmZaklady;

// What the unit look-up is opened on: a group letter, units without a cost centre only, the
// financial entity, the units of all entities, and the caller's data set the pick is opened in.
struct TKontekstWyboruZakladu {
    static constexpr const char* Opis = "warunki wyboru jednostki organizacyjnej";
    QString Grupa;
    bool BezOsrodkaKosztow = false;
    int Podmiot = 0;
    bool WszystkiePodmioty = false;
    TKvnClientDataSet* Wywolujacy = nullptr;
    // Arguments 0 the group letter, 1 without a cost centre, 2 the entity, 3 all entities; the
    // parameter object the caller's data set.
    static TKontekstWyboruZakladu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The unit look-up ("Wybór jednostki organizacyjnej"): a fragment of the name, a kind of
// identifier with its value, the group and the activity, on the conditions of the context above.
// Reopened with the group of the previous opening it keeps the group the user chose meanwhile.
class TskZaklady : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskZaklady(QWidget* parent = nullptr);
    ~TskZaklady() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;
    void FormActivate() override;

    TdmZaklady* dmZaklady() const { return m_dmZaklady.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnEdit* eNazwa = nullptr;
    TKvnComboBox* cbRodzaj = nullptr;
    TKvnEdit* ePozostale = nullptr;
    TKvnComboBox* cbGrupa = nullptr;
    TKvnComboBox* cbAktywny = nullptr;

private:
    std::unique_ptr<TdmZaklady> m_dmZaklady;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    TPolaSzukania m_pola{*m_openDataObject};
    QPointer<TKvnEdit> m_ostatniaKontrolka;
    QString m_ostatniaGrupa;
    bool m_zmianaGrupy = true;
};

// The unit look-up the extension look-up "ZAKLADY" keeps between its calls.
inline QPointer<TskZaklady> OknoWyboruZakladowExt;

// Serves the extension look-up "ZAKLADY": the unit look-up opened modally with the package's
// arguments (group, without cost centre, entity, all entities), kept for the next call; answers
// the picked unit's key, 0 when none.
void UstawWyborZakladu();
