#include "hospital/ward/dlgZestawNFZ.h"

#include "ui/actions/KvnAction.h"

#include <QFormLayout>
#include <QLineEdit>

int IdentyfikatorZestawuNFZ = 0;

TdlgZestawNFZ::TdlgZestawNFZ(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Pobranie identyfikatora zestawu NFZ"));
    auto* pola = new QFormLayout;
    m_identyfikator = new QLineEdit(this);
    m_identyfikator->setObjectName(QStringLiteral("eIdentyfikator"));
    pola->addRow(QStringLiteral("Identyfikator zestawu NFZ"), m_identyfikator);
    DataLayout()->addLayout(pola);
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nJESTIDENTYFIKATOR\n"));
    connect(m_identyfikator, &QLineEdit::textChanged, this,
            [this] { ActionList()->UpdateFormState(true, true); });
}

void TdlgZestawNFZ::Install() {
    TdlgDialogs::Install();
    m_identyfikator->clear();
}

int TdlgZestawNFZ::Wartosc() const {
    bool ok = false;
    const int wartosc = m_identyfikator->text().trimmed().toInt(&ok);
    return ok ? wartosc : 0;
}

void TdlgZestawNFZ::KvnTestForm() {
    SetFormState(QStringLiteral("JESTIDENTYFIKATOR"), Wartosc() > 0);
}

void TdlgZestawNFZ::showEvent(QShowEvent* event) {
    TdlgDialogs::showEvent(event);
    m_identyfikator->setFocus();
}

void TdlgZestawNFZ::OkExecute() {
    IdentyfikatorZestawuNFZ = Wartosc();
    TdlgDialogs::OkExecute();
}
