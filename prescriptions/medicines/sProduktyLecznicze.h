#pragma once

#include "prescriptions/medicines/sBazaLekowWspolne.h"

// "Wybór produktu leczniczego z wykazu Centrum Systemów Informacyjnych Ochrony Zdrowia ": the
// register of medicinal products, type "P".
class TskProduktyLecznicze : public TskBazaLekowWspolne {
    Q_OBJECT

public:
    explicit TskProduktyLecznicze(QWidget* parent = nullptr);

protected:
    void Ustawienia() override;
};
