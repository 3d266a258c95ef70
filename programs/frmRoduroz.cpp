#include "programs/frmRoduroz.h"

#include "framework/program/KvnProgram.h"
#include "registers/fFirmy.h"
#include "registers/fOsoby.h"
#include "registers/fPacjenci.h"
#include "registers/fZaklady.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QMenu>

TfrmRoduroz::TfrmRoduroz(const QStringList& arguments, QWidget* parent)
    : TkvnProg(arguments, QStringLiteral("Oddział szpitalny"), parent) {
    TKvnProgram& program = KvnProgram();
    program.ProgramId = QStringLiteral("ODDZIAL");
    program.ProgramName = QStringLiteral("Roduroz");
    program.ProgVersion = 1.0;
    // The message thread and the "INFO" indicator.
    FObslugaKomunikatow = true;

    // The firm card opens from here until the windows that use firms offer it themselves; the
    // window checks the right KARTOTEKI/FIRMY when it opens.
    actKartotekaFirm = new QAction(QStringLiteral("Kartoteka firm"), this);
    connect(actKartotekaFirm, &QAction::triggered, this,
            [this] { RunReported([this] { actKartotekaFirmExecute(); }); });

    // The patient window opens from here until the ward's own main window offers it; it works on
    // a patient module of its own and checks the right MEDYCYNA/PACJENCI when it opens.
    actPacjenci = new QAction(QStringLiteral("Pacjenci"), this);
    connect(actPacjenci, &QAction::triggered, this,
            [this] { RunReported([this] { actPacjenciExecute(); }); });
    QAction* pierwsza = MainMenu->actions().value(0);
    MainMenu->insertActions(pierwsza, {actPacjenci, actKartotekaFirm});
    MainMenu->insertSeparator(pierwsza);

    // The person register and the organisational units, likewise until the windows that use
    // them offer them; the windows check KARTOTEKI/OSOBY and KARTOTEKI/ZAKLADY.
    actKartotekaOsobowa = new QAction(QStringLiteral("Kartoteka osobowa"), this);
    connect(actKartotekaOsobowa, &QAction::triggered, this,
            [this] { RunReported([this] { actKartotekaOsobowaExecute(); }); });
    actJednostkiOrganizacyjne = new QAction(QStringLiteral("Jednostki organizacyjne"), this);
    connect(actJednostkiOrganizacyjne, &QAction::triggered, this,
            [this] { RunReported([this] { actJednostkiOrganizacyjneExecute(); }); });
    MainMenu->insertActions(actKartotekaFirm, {actKartotekaOsobowa, actJednostkiOrganizacyjne});
}

void TfrmRoduroz::actPacjenciExecute() {
    OpenForm(frmPacjenci, {.MasterForm = MainForm()});
}

void TfrmRoduroz::actKartotekaFirmExecute() {
    OpenForm(m_frmFirmy, {.MasterForm = MainForm()});
}

void TfrmRoduroz::actKartotekaOsobowaExecute() {
    OpenForm(m_frmOsoby, {.MasterForm = MainForm()});
}

void TfrmRoduroz::actJednostkiOrganizacyjneExecute() {
    OpenForm(m_frmZaklady, {.MasterForm = MainForm()});
}
