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

} // namespace pharmacy
