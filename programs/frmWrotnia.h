#pragma once

#include "ui/shell/KvnProg.h"

#include <QPointer>

class QAction;
class TfrmPacjenci;

// The main window of Wrotnia: the template with the program's identity, until the program's own
// menus and context arrive with its subsystems.
class TfrmWrotnia : public TkvnProg {
    Q_OBJECT

public:
    explicit TfrmWrotnia(const QStringList& arguments, QWidget* parent = nullptr);

    void actPacjenciExecute();

    QAction* actPacjenci = nullptr;
    QPointer<TfrmPacjenci> frmPacjenci;
};
