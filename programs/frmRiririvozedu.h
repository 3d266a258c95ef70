#pragma once

#include "ui/shell/KvnProg.h"

// The main window of Riririvozedu: the template with the program's identity, until the program's own
// menus and context arrive with its subsystems.
class TfrmRiririvozedu : public TkvnProg {
    Q_OBJECT

public:
    explicit TfrmRiririvozedu(const QStringList& arguments, QWidget* parent = nullptr);
};
