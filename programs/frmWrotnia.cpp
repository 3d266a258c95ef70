#include "programs/frmWrotnia.h"

#include "framework/program/KvnProgram.h"

TfrmWrotnia::TfrmWrotnia(const QStringList& arguments, QWidget* parent)
    : TkvnProg(arguments, QStringLiteral("Izba przyjęć"), parent) {
    TKvnProgram& program = KvnProgram();
    program.ProgramId = QStringLiteral("WROTNIA");
    program.ProgramName = QStringLiteral("Wrotnia");
    program.ProgVersion = 1.0;
}
