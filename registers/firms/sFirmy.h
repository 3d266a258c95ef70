#pragma once

#include "registers/lookups/SzukanieRejestru.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class TKvnClientDataSet;
class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmFirmy;

// The name of the firm last chosen in a firm look-up.
inline QString OstatnioWybranaFirma;

// What the firm look-up is opened on: the mode (0 firms, 1 housing cooperatives, 2 financial
// entities, 3 firms that are no housing cooperative), a group to preset, and the caller's data
// set the pick is opened in.
struct TKontekstWyboruFirmy {
    static constexpr const char* Opis = "warunki wyboru firmy";
    int Tryb = 0;
    QString Grupa;
    TKvnClientDataSet* Wywolujacy = nullptr;
    // Arguments 0 the mode, 1 the group; the parameter object the caller's data set.
    static TKontekstWyboruFirmy ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The firm look-up ("Wybór firmy"): a fragment of the name, a kind of identifier with its value,
// the group and the activity, in the mode of the context above.
class TskFirmy : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskFirmy(QWidget* parent = nullptr);
    ~TskFirmy() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void SetResult() override;

    TdmFirmy* dmFirmy() const { return m_dmFirmy.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }

    TKvnEdit* eNazwa = nullptr;
    TKvnComboBox* cbRodzaj = nullptr;
    TKvnEdit* ePozostale = nullptr;
    TKvnComboBox* cbGrupa = nullptr;
    TKvnComboBox* cbAktywna = nullptr;

private:
    std::unique_ptr<TdmFirmy> m_dmFirmy;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    TPolaSzukania m_pola{*m_openDataObject};
    int m_trybOtwarcia = 0;
    QString m_grupaFirm;
    bool m_aktywacja = false;
};
