#include "pharmacy/gPlikiChemii.h"

#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/KvnModal.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TdlgPlikiChemii::TdlgPlikiChemii(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Pobranie słowników produktów chemioterapii"));
    auto* f = new QFormLayout();
    const auto plik = [this, f](const QString& etykieta, QToolButton*& przycisk) {
        auto* wiersz = new QHBoxLayout();
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setMinimumWidth(360);
        przycisk = new QToolButton(this);
        przycisk->setText(QStringLiteral("Pobierz"));
        wiersz->addWidget(e, 1);
        wiersz->addWidget(przycisk);
        f->addRow(new QLabel(etykieta, this));
        f->addRow(wiersz);
        connect(przycisk, &QToolButton::clicked, this, [this, e] { Wybierz(e); });
        return e;
    };
    eSlownik = plik(QStringLiteral("Słownik dla produktów chemioterapii *.xml (mniejszy)"), btnSlownik);
    eSlownik->setObjectName(QStringLiteral("eSlownik"));
    eWykaz = plik(QStringLiteral("Wykaz produktów chemioterapii *.xml lub *.prh  (większy)"), btnWykaz);
    eWykaz->setObjectName(QStringLiteral("eWykaz"));
    auto* uwaga = new QLabel(
        QStringLiteral("UWAGA : *.prh to jest spakowany *.xml. Jak prh nie daje się odczytać to należy go "
                       "rozpakować do xml"),
        this);
    uwaga->setWordWrap(true);
    f->addRow(uwaga);
    DataLayout()->addLayout(f);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nSAPLIKI\n"));
}

TdlgPlikiChemii::~TdlgPlikiChemii() = default;

void TdlgPlikiChemii::Install() {
    TdlgDialogs::Install();
    UstawStany();
}

void TdlgPlikiChemii::UstawStany() {
    SetFormState(QStringLiteral("SAPLIKI"), !eSlownik->text().isEmpty() && !eWykaz->text().isEmpty());
    ActionList()->UpdateFormState(true, false);
}

void TdlgPlikiChemii::Wybierz(QLineEdit* APole) {
    QFileDialog dialog(this, QStringLiteral("Otwórz"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Pliki XML (*.xml)"), QStringLiteral("Plik produktów (*.prh)"),
                           QStringLiteral("Wszystkie pliki (*.*)")});
    if (KvnModal::Run(dialog,
                      [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; }) &&
        !dialog.selectedFiles().isEmpty())
        APole->setText(dialog.selectedFiles().first());
    UstawStany();
}

void TdlgPlikiChemii::OkExecute() {
    PlikSlownikaChemii = eSlownik->text();
    PlikWykazuChemii = eWykaz->text();
    TdlgDialogs::OkExecute();
}
