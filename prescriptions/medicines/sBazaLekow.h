#pragma once

#include "prescriptions/medicines/sBazaLekowWspolne.h"

class TKvnRadioGroup;

// "Wybór produktu z bazy leków": the KSBLOZ or BAZYL list of the BAZYL base. Argument 0: 0 (or
// none) starts on "BAZYL", any other value on "KSBLOZ".
class TskBazaLekow : public TskBazaLekowWspolne {
    Q_OBJECT

public:
    explicit TskBazaLekow(QWidget* parent = nullptr);
    ~TskBazaLekow() override;

    TKvnRadioGroup* RodzajBazy = nullptr;

protected:
    void Ustawienia() override;
};
