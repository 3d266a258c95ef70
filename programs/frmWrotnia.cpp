#include "programs/frmWrotnia.h"

#include "framework/program/KvnProgram.h"
#include "programs/ProjectVersion.h"
#include "registers/patients/fPacjenci.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QMenu>

TfrmWrotnia::TfrmWrotnia(const QStringList& arguments, QWidget* parent)
    : TkvnProg(arguments, QStringLiteral("Izba przyjęć"), parent) {
    TKvnProgram& program = KvnProgram();
    program.ProgramId = QStringLiteral("WROTNIA");
    program.ProgramName = QStringLiteral("Wrotnia");
    program.ProgVersion = ProjectVersion();
    program.DataBaseVersion = ProjectDataBaseVersion();

    // The patient window opens from here until the admission room's own main window offers it;
    // it works on a patient module of its own and checks the right MEDYCYNA/PACJENCI when it opens.
    actPacjenci = new QAction(QStringLiteral("Pacjenci"), this);
    connect(actPacjenci, &QAction::triggered, this,
            [this] { RunReported([this] { actPacjenciExecute(); }); });
    QAction* pierwsza = MainMenu->actions().value(0);
    MainMenu->insertAction(pierwsza, actPacjenci);
    MainMenu->insertSeparator(pierwsza);
}

void TfrmWrotnia::actPacjenciExecute() {
    OpenForm(frmPacjenci, {.MasterForm = MainForm()});
}
