#include "programs/frmRiririvozedu.h"

#include "framework/program/KvnProgram.h"
#include "programs/ProjectVersion.h"

TfrmRiririvozedu::TfrmRiririvozedu(const QStringList& arguments, QWidget* parent)
    : TkvnProg(arguments, QStringLiteral("Punkt pielęgniarski"), parent) {
    TKvnProgram& program = KvnProgram();
    program.ProgramId = QStringLiteral("RIRIRIVOZEDU");
    program.ProgramName = QStringLiteral("Riririvozedu");
    program.ProgVersion = ProjectVersion();
    program.DataBaseVersion = ProjectDataBaseVersion();
    // The message thread and the "INFO" indicator.
    FObslugaKomunikatow = true;
}
