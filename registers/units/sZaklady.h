#pragma once

#include "ui/forms/tmpKvnSeekForm.h"

#include <QPointer>
#include <memory>

class TKvnComboBox;
class TKvnEdit;
class TKvnOpenDataObject;
class TdmZaklady;

// The unit look-up ("Wybór jednostki organizacyjnej"): a fragment of the name, a kind of
// identifier with its value, the group and the activity. Arguments: 0 a group letter, 1 units
// without a cost centre only, 2 the financial entity, 3 the units of all entities. Reopened with
// the group of the previous opening it keeps the group the user chose meanwhile.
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
