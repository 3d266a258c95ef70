#include "programs/frmRoduroz.h"

#include "framework/program/KvnProgram.h"

TfrmRoduroz::TfrmRoduroz(const QStringList& arguments, QWidget* parent)
    : TkvnProg(arguments, QStringLiteral("Oddział szpitalny"), parent) {
    TKvnProgram& program = KvnProgram();
    program.ProgramId = QStringLiteral("ODDZIAL");
    program.ProgramName = QStringLiteral("Roduroz");
    program.ProgVersion = 1.0;
    // The message thread and the "INFO" indicator.
    FObslugaKomunikatow = true;
}
