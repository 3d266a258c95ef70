#include "registers/tXML.h"

#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TtekstXML::TtekstXML(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Przeglądarka"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    Tekst = new QPlainTextEdit(this);
    Tekst->setReadOnly(true);
    layout->addWidget(Tekst, 1);
    auto* dol = new QHBoxLayout;
    Postep = new QLabel(QStringLiteral("Pobieranie zakończone"), this);
    CheckBox = new QCheckBox(this);
    CheckBox->hide();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    dol->addWidget(Postep, 1);
    dol->addWidget(CheckBox);
    dol->addWidget(btnOK);
    layout->addLayout(dol);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(800, 600);
}

void TtekstXML::UstawTekst(const QString& text) {
    Tekst->setPlainText(text);
}

void TtekstXML::UstawCheckBox(const QString& caption) {
    CheckBox->setText(caption);
    CheckBox->setVisible(!caption.isEmpty());
}

bool PokazTekstXML(const QString& AXml, bool /*AUtf8*/, const QString& ANazwaCheckBox) {
    TtekstXML okno;
    okno.UstawTekst(AXml);
    okno.UstawCheckBox(ANazwaCheckBox);
    ZaznaczenieCheckBoxa = false;
    const bool ok =
        KvnModal::Run(okno, [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; });
    // Closing any other way than OK leaves the box unticked for the caller.
    ZaznaczenieCheckBoxa = ok && !okno.CheckBox->isHidden() && okno.CheckBox->isChecked();
    return ok;
}
