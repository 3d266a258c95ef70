#pragma once

#include "registers/persons/tmpOsoby.h"

// The person window the programs open: the template with the professional fields (speciality,
// staff type, licence number, group and the two medical specialities). The user's right OSOBY of
// the tab KARTOTEKI governs it.
class TfrmOsoby : public TfrmOsobyTemplate {
    Q_OBJECT

public:
    explicit TfrmOsoby(QWidget* parent = nullptr);
};
