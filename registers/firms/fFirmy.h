#pragma once

#include "registers/firms/tmpFirmy.h"

class QToolButton;

// "Kartoteka firm": the firm card with the fields of a medical provider.
class TfrmFirmy : public TfrmFirmyTemplate {
    Q_OBJECT

public:
    explicit TfrmFirmy(QWidget* parent = nullptr);

    void KvnTestForm() override;
    // The White List check of the firm's own account on a day the user chooses.
    void SprawdzenieKonta();

    TKvnAction* actDaneRegon = nullptr;
    TKvnAction* actPelnyRegon = nullptr;
    TKvnAction* actStatusVat = nullptr;
    TKvnAction* actStatusVatNaDzien = nullptr;
    TKvnAction* actHistoriaVat = nullptr;
    TKvnAction* actPodatnikNIP = nullptr;
    TKvnAction* actPodatnikNIPKonto = nullptr;
    TKvnAction* actHistoriaKont = nullptr;
    TKvnAction* actNipPrzegladarka = nullptr;
};
