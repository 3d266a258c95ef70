#pragma once

#include "ui/forms/tmpKvnTreeSeekForm.h"

class TdmPharmindex;

// The drug database module whose open PHI_Atc the ATC look-up shows.
struct TKontekstKodowATC {
    static constexpr const char* Opis = "moduł bazy leków Pharmindex";
    TdmPharmindex* Pharmindex = nullptr;
    // The parameter object is the module.
    static TKontekstKodowATC ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór kodu ATC": the ATC tree of the drug database, the first letter, the next two and the
// rest of each code as the three levels; the pick is the code.
class TtrSeekPhiATC : public TkvnTreeSeekForm {
    Q_OBJECT

public:
    explicit TtrSeekPhiATC(QWidget* parent = nullptr);

    void Install() override;

private:
    bool m_zbudowane = false;
};
