#include "pharmacy/pZestawieniaStanowApteczne.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "pharmacy/PrawaApteczki.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>

TprnZestawieniaStanowApteczne::TprnZestawieniaStanowApteczne(QWidget* parent)
    : TprnZestawieniaStanowTemplate(parent) {
    setWindowTitle(QStringLiteral("Zestawienia stanów i obrotów magazynowych"));
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNAPTEKA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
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
    const bool wgTypu = objMagazynu() && objMagazynu()->DoraviziWgTypuWizyty();
    lTypWizyty->setVisible(wgTypu);
    TypWizyty->setVisible(wgTypu);
    const QString wybrany = TypWizyty->currentData().toString();
    TypWizyty->clear();
    if (wgTypu) {
        TypWizyty->addItem(QString(), QString());
        for (const QString& linia :
             SlownikTypowPobytow().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
            if (linia.contains(u'='))
                TypWizyty->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
        TypWizyty->setCurrentIndex(std::max(0, TypWizyty->findData(wybrany)));
    }
}

void TprnZestawieniaStanowApteczne::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                                  const QString& ARodzaj, const QString& ATypDotyczy,
                                                  int ADotyczy, const QString& APrefix,
                                                  const QString& ADomyslne) {
    if (!AZakladka.isEmpty()) {
        TprnZestawieniaStanowTemplate::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy,
                                                     APrefix, ADomyslne);
        return;
    }
    const TPrawaOkna p = PrawaOknaApteczki(ActionList()->Params, ZakladOrg());
    TprnZestawieniaStanowTemplate::SetUserRights(p.zakladka, p.prawo, p.rodzaj, p.typDotyczy, p.dotyczy,
                                                 APrefix, p.domyslne);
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
