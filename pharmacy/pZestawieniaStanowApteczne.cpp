#include "pharmacy/pZestawieniaStanowApteczne.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

TprnZestawieniaStanowApteczne::TprnZestawieniaStanowApteczne(QWidget* parent)
    : TprnZestawieniaStanowTemplate(parent) {
    setWindowTitle(QStringLiteral("Zestawienia stanów i obrotów magazynowych"));
    NadajPrawaApteczki();
    auto* f = static_cast<QFormLayout*>(tsStandard->layout());
    lTypWizyty = new QLabel(QStringLiteral("Typ pobytu"), tsStandard);
    TypWizyty = new QComboBox(tsStandard);
    TypWizyty->setObjectName(QStringLiteral("TypWizyty"));
    f->addRow(lTypWizyty, TypWizyty);
}

TprnZestawieniaStanowApteczne::~TprnZestawieniaStanowApteczne() = default;

void TprnZestawieniaStanowApteczne::Install() {
    TprnZestawieniaStanowTemplate::Install();
    // A store not kept by stay type has none to choose: a type chosen before is dropped.
    WypelnijTypyWizyty(lTypWizyty, TypWizyty, true);
}

void TprnZestawieniaStanowApteczne::UstawWarunkiWykazu() {
    const QString typWizyty = TypWizyty->currentData().toString();
    Warunki().FieldByName(QStringLiteral("TypWizyty"))->SetAsString(typWizyty);
    OpenDataObObrotow().FieldByName(QStringLiteral("TypWizyty"))->SetAsString(typWizyty);
}

void TprnZestawieniaStanowApteczne::UstawWarunkiRaportu() {
    TprnZestawieniaStanowTemplate::UstawWarunkiRaportu();
    if (TypWizyty->currentData().toString().isEmpty())
        return;
    WarunekZakresu = WarunekZakresu.isEmpty()
                         ? TypWizyty->currentText()
                         : WarunekZakresu + QStringLiteral(", ") + TypWizyty->currentText();
}
