#pragma once

#include "prescriptions/medicines/sBazaLekowWspolne.h"

// "Wybór produktu z wykazu leków refundowanych Ministerstwa Zdrowia": the MZREF list.
class TskMZRefundacja : public TskBazaLekowWspolne {
    Q_OBJECT

public:
    explicit TskMZRefundacja(QWidget* parent = nullptr);

protected:
    void Ustawienia() override;
};
