#pragma once

#include "registers/patients/tmpPacjenci.h"

class TKvnDBCheckBox;
class TKvnDBMemo;

namespace pharmacy {

// "Dane osoby" of the ward pharmacy: a small person card with the address, e-mail, phone (shown,
// never edited here), the block flag and notes.
class TfrmPacjenci : public TfrmPacjenciTemplate {
    Q_OBJECT

public:
    explicit TfrmPacjenci(QWidget* parent = nullptr);
    ~TfrmPacjenci() override;

    void Install() override;

    QWidget* tsUwagi = nullptr;
    TKvnDBCheckBox* Blokada = nullptr;
    TKvnDBMemo* Uwagi = nullptr;
};

// The person window, modal, on a new person of the patient module the context holds as
// "dmPacjenci" (the finance context): what the account choice opens for a new patient account. The key of the
// person saved, 0 when the window was closed without one.
int NowaOsoba(QObject* AKontekst);

} // namespace pharmacy
