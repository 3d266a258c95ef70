#include "hospital/ward/dlgZestawNFZ.h"

#include "ui/actions/KvnAction.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TdlgZestawNFZ::TdlgZestawNFZ(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Pobranie identyfikatora zestawu NFZ"));
    auto* pola = new QFormLayout;
    eZestaw = new QLineEdit(this);
    eZestaw->setObjectName(QStringLiteral("eZestaw"));
    pola->addRow(QStringLiteral("Identyfikator zestawu NFZ"), eZestaw);
    DataLayout()->addLayout(pola);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nZESTAW\n"));
    connect(eZestaw, &QLineEdit::textChanged, this, [this] {
        SetFormState(QStringLiteral("ZESTAW"), Wartosc() > 0);
        ActionList()->UpdateFormState(true, true);
    });
}

void TdlgZestawNFZ::Install() {
    TdlgDialogs::Install();
    SetFormState(QStringLiteral("ZESTAW"), Wartosc() > 0);
    eZestaw->setFocus();
}

int TdlgZestawNFZ::Wartosc() const {
    return eZestaw->text().trimmed().toInt();
}

void TdlgZestawNFZ::OkExecute() {
    if (Wartosc() <= 0)
        return;
    ZestawNFZ = Wartosc();
    TdlgDialogs::OkExecute();
}
