#include "programs/frmDoravizi.h"

#include "framework/program/KvnProgram.h"
#include "portal/dTeleSerwer.h"
#include "programs/ProjectVersion.h"

#include <memory>

TfrmDoravizi::TfrmDoravizi(const QStringList& arguments, QWidget* parent)
    : TkvnProg(arguments, QStringLiteral("Apteczka oddziałowa"), parent) {
    TKvnProgram& program = KvnProgram();
    program.ProgramId = QStringLiteral("DORAVIZI");
    program.ProgramName = QStringLiteral("Doravizi");
    program.ProgVersion = ProjectVersion();
    program.DataBaseVersion = ProjectDataBaseVersion();
    // The portal's side of this program too (its switches in [PROGRAM] are off by default).
    TeleSerwerFactory() = [] { return std::make_unique<TdmTeleSerwer>(); };
}
