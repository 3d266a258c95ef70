#pragma once

#include "registers/tmpFirmy.h"

class QToolButton;

// "Kartoteka firm": the firm card with the fields of a medical provider.
class TfrmFirmy : public TfrmFirmyTemplate {
    Q_OBJECT

public:
    explicit TfrmFirmy(QWidget* parent = nullptr);

    void KvnTestForm() override;

    TKvnAction* actDaneRegon = nullptr;
    TKvnAction* actPelnyRegon = nullptr;
    TKvnAction* actStatusVat = nullptr;
    TKvnAction* actStatusVatNaDzien = nullptr;
    TKvnAction* actHistoriaVat = nullptr;
};
