#pragma once

#include "ui/forms/tmpKvnTreeSeekForm.h"

// "Wybór kodu ATC": the ATC tree of the drug database, the first letter, the next two and the
// rest of each code as the three levels. The parameter object is the TdmPharmindex whose open
// PHI_Atc it shows; the pick is the code.
class TtrSeekPhiATC : public TkvnTreeSeekForm {
    Q_OBJECT

public:
    explicit TtrSeekPhiATC(QWidget* parent = nullptr);

    void Install() override;

private:
    bool m_zbudowane = false;
};
