#pragma once

#include "ui/shell/KvnProg.h"

#include <QPointer>

class QAction;
class TfrmFirmy;
class TfrmPacjenci;
class TfrmOsoby;
class TfrmZaklady;

// The main window of Roduroz: the template with the program's identity, until the program's own
// menus and context arrive with its subsystems.
class TfrmRoduroz : public TkvnProg {
    Q_OBJECT

public:
    explicit TfrmRoduroz(const QStringList& arguments, QWidget* parent = nullptr);

    void actKartotekaFirmExecute();
    void actPacjenciExecute();

    QAction* actKartotekaFirm = nullptr;
    QAction* actPacjenci = nullptr;
    QPointer<TfrmPacjenci> frmPacjenci;
    // The person register and the organisational units.
    void actKartotekaOsobowaExecute();
    void actJednostkiOrganizacyjneExecute();
    QAction* actKartotekaOsobowa = nullptr;
    QAction* actJednostkiOrganizacyjne = nullptr;

private:
    QPointer<TfrmFirmy> m_frmFirmy;
    QPointer<TfrmOsoby> m_frmOsoby;
    QPointer<TfrmZaklady> m_frmZaklady;
};
