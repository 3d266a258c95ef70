#include "programs/frmDoravizi.h"

#include "framework/program/KvnProgram.h"
#include "programs/ProjectVersion.h"

TfrmDoravizi::TfrmDoravizi(const QStringList& arguments, QWidget* parent)
    : TkvnProg(arguments, QStringLiteral("Apteczka oddziałowa"), parent) {
    TKvnProgram& program = KvnProgram();
    program.ProgramId = QStringLiteral("DORAVIZI");
    program.ProgramName = QStringLiteral("Doravizi");
    program.ProgVersion = ProjectVersion();
    program.DataBaseVersion = ProjectDataBaseVersion();
}
