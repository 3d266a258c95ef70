#include "admission/fSwiadczeniaWrotnii.h"

#include "hospital/stay/oSzpitala.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"

#include <QTabWidget>

TfrmSwiadczeniaWrotnii::TfrmSwiadczeniaWrotnii(QWidget* parent) : TfrmSwiadczeniaTemplate(parent) {
    setWindowTitle(QStringLiteral("Świadczenia pacjenta"));
    const QString poza = QStringLiteral("!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");
    actJGP->SetActionStates(QStringLiteral("[FORM]\nJGP\n!EDIT\n") + poza + QStringLiteral("[USER]\nEDIT\n"));
    actSzukaj->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n") + poza + QStringLiteral("[USER]\nEDIT\n"));
    actUsun->SetActionStates(QStringLiteral("[FORM]\nJESTSWIADCZENIE\n!EDIT\nBIEZACESWIADCZENIE\n!WNFZ\n") +
                             poza + QStringLiteral("[USER]\nEDIT\n"));
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nJESTSWIADCZENIE\nBIEZACESWIADCZENIE\n") + poza +
                                QStringLiteral("[USER]\nEDIT\n"));
    // The admission room keeps no accommodation, dental or primary-care data of a service.
    actZakwaterowanie->setVisible(false);
    actUprawnienia->setVisible(false);
    BezStomatologii = true;
    PageControl()->setTabVisible(PageControl()->indexOf(TabStomatologia()), false);
    PageControl()->setTabVisible(PageControl()->indexOf(TabPOZ()), false);
}

void TfrmSwiadczeniaWrotnii::Install() {
    SetUserRights(QStringLiteral("WROTNII"), QStringLiteral("WIZYTY"), QStringLiteral("F"),
                  QStringLiteral("I"), Installed() ? Zaklad() : ArgsAsInteger(1), QString(), QString());
    TfrmSwiadczeniaTemplate::Install();
}

void TfrmSwiadczeniaWrotnii::TestStanuWariantu() {
    const auto* szpital = dynamic_cast<const TobjSzpitala*>(OpenDataObject());
    SetFormState(QStringLiteral("ARCHIWUM"), Installed() && szpital && !szpital->FCanEditWrotnia);
}
