#pragma once

#include "prescriptions/medicines/sBazaLekowWspolne.h"

class TKvnRadioGroup;

// The program's type of medicines base: 0 starts the look-up on "BAZYL", any other on "KSBLOZ".
struct TKontekstBazyLekow {
    static constexpr const char* Opis = "typ bazy leków";
    int TypBazy = 0;
    // Argument 0 the type; none reads as 0.
    static TKontekstBazyLekow ZArgumentow(const TKvnArgs& AArgs, QObject*) {
        return {AArgs.ArgsAsInteger(0)};
    }
};

// "Wybór produktu z bazy leków": the KSBLOZ or BAZYL list of the BAZYL base, started by the
// context's type of base.
class TskBazaLekow : public TskBazaLekowWspolne {
    Q_OBJECT

public:
    explicit TskBazaLekow(QWidget* parent = nullptr);
    ~TskBazaLekow() override;

    TKvnRadioGroup* RodzajBazy = nullptr;

protected:
    void Ustawienia() override;
};
