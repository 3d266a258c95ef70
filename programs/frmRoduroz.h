#pragma once

#include "ui/shell/KvnProg.h"

#include <QPointer>

class QAction;
class TfrmFirmy;

// The main window of Roduroz: the template with the program's identity, until the program's own
// menus and context arrive with its subsystems.
class TfrmRoduroz : public TkvnProg {
    Q_OBJECT

public:
    explicit TfrmRoduroz(const QStringList& arguments, QWidget* parent = nullptr);

    void actKartotekaFirmExecute();

    QAction* actKartotekaFirm = nullptr;

private:
    QPointer<TfrmFirmy> m_frmFirmy;
};
