#include "ui/shell/About.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "ui/shell/KvnProg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString Version(double value) {
    return QString::number(value, 'f', 2);
}
} // namespace

TAboutBox::TAboutBox(TkvnProg& owner) : QDialog(&owner) {
    setWindowTitle(QStringLiteral("O programie"));
    const TKvnProgram& program = owner.KvnProgram();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(program.ProgramName, this));
    layout->addWidget(new QLabel(QStringLiteral("Program : ") + Version(program.ProgVersion) +
                                     QStringLiteral(",   Baza : ") + Version(program.DataBaseVersion),
                                 this));
    layout->addWidget(new QLabel(program.Author, this));
    QString okres;
    if (owner.IsConnected() && program.ShowPeriod)
        okres = owner.NazwaOkresu();
    layout->addWidget(new QLabel(okres, this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
