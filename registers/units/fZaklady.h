#pragma once

#include "registers/units/tmpZaklady.h"

// The unit window of the programs: the template with the group and the financial entity. In the
// context's cost-centre form it serves as the cost-centre window ("Ośrodki kosztów"), without phone and head.
// The user's right ZAKLADY of the tab KARTOTEKI governs it.
class TfrmZaklady : public TfrmZakladyTemplate {
    Q_OBJECT

public:
    explicit TfrmZaklady(QWidget* parent = nullptr);

    void Install() override;

    TKvnDBComboBox* cbGrupa = nullptr;
};
