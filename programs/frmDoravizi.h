#pragma once

#include "ui/shell/KvnProg.h"

// The main window of Doravizi: the template with the program's identity, until the program's own
// menus and context arrive with its subsystems.
class TfrmDoravizi : public TkvnProg {
    Q_OBJECT

public:
    explicit TfrmDoravizi(const QStringList& arguments, QWidget* parent = nullptr);
};
