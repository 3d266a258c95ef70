#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <memory>

class QLabel;
class TKvnCheckBox;
class TKvnDate;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TdmRuchSzpitalny;
class TobjSzpitala;

// The ward stays look-up ("Pacjenci oddziału"): the ward movements of the ward now, admitted or
// discharged in a period (mode 0), the past stays of one patient (mode 1) or the women now on any
// ward who may be a newborn's mother (mode 2). Arguments: 0 the ward, 1 the mode, 2 and 3 the
// patient of mode 1 and his description, 4 and 5 a doctor whose patients the "Lekarz" box keeps.
// The parameter object is the hospital-stay object; the pick goes to the caller's OnSetResult.
class TskPobytyOddzialu : public TkvnSeekForm {
    Q_OBJECT

public:
    explicit TskPobytyOddzialu(QWidget* parent = nullptr);
    ~TskPobytyOddzialu() override;

    void Install() override;
    void OpenData(bool ARefresh) override;
    void KvnTestForm() override;

    TdmRuchSzpitalny* dmRuchSzpitalny() const { return m_dm.get(); }
    TKvnOpenDataObject* OpenDataObject() const { return m_openDataObject.get(); }
    int Tryb() const { return m_tryb; }

    TKvnRadioGroup* rgZakres = nullptr;
    TKvnDate* dOd = nullptr;
    TKvnDate* dDo = nullptr;
    QLabel* lblOd = nullptr;
    QLabel* lblDo = nullptr;
    TKvnCheckBox* cbLekarz = nullptr;

private:
    std::unique_ptr<TdmRuchSzpitalny> m_dm;
    std::unique_ptr<TKvnOpenDataObject> m_openDataObject;
    int m_tryb = 0;
    int m_pacjent = 0;
    int m_lekarz = 0;
    bool m_pierwsze = true;
};
