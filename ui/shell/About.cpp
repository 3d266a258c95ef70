#include "ui/shell/About.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "framework/text/KvnLocale.h"
#include "ui/shell/KvnProg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// "##0.00" in the workstation's number form, as the printouts' version line writes it.
QString Version(double value) {
    return KvnLocale::FixedText(value, 2);
}
} // namespace

TAboutBox::TAboutBox(TkvnProg& owner) : QDialog(&owner) {
    setWindowTitle(QStringLiteral("O programie"));
    const TKvnProgram& program = owner.KvnProgram();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(program.ProgramName, this));
    // Without a session there is no database whose version could be told.
    QString wersje = QStringLiteral("Program : ") + Version(program.ProgVersion);
    if (owner.IsConnected())
        wersje += QStringLiteral(",   Baza : ") + Version(program.WersjaBazy);
    layout->addWidget(new QLabel(wersje, this));
    layout->addWidget(new QLabel(program.Author, this));
    QString okres;
    if (owner.IsConnected() && program.ShowPeriod)
        okres = owner.NazwaOkresu();
    layout->addWidget(new QLabel(okres, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
