#include "pharmacy/pDokumentyMagazynoweApteczne.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/PrawaApteczki.h"
#include "ui/actions/KvnActionList.h"

TprnDokumentyMagazynoweApteczne::TprnDokumentyMagazynoweApteczne(QWidget* parent)
    : TprnDokumentyMagazynoweTemplate(parent) {
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNAPTEKA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=NO\n"));
}

TprnDokumentyMagazynoweApteczne::~TprnDokumentyMagazynoweApteczne() = default;

void TprnDokumentyMagazynoweApteczne::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                                    const QString& ARodzaj, const QString& ATypDotyczy,
                                                    int ADotyczy, const QString& APrefix,
                                                    const QString& ADomyslne) {
    if (!AZakladka.isEmpty()) {
        TprnDokumentyMagazynoweTemplate::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy,
                                                       APrefix, ADomyslne);
        return;
    }
    TPrawaOkna p = PrawaOknaApteczki(ActionList()->Params, ZakladOrg());
    // The hospital pharmacy's own unit reads the printouts without a unit and by default.
    if (p.typDotyczy == u"T") {
        p.dotyczy = 0;
        p.domyslne = QStringLiteral("SEEK");
        ActionList()->Params.WriteAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("DOMYSLNIE"),
                                           p.domyslne);
    }
    TprnDokumentyMagazynoweTemplate::SetUserRights(p.zakladka, p.prawo, p.rodzaj, p.typDotyczy, p.dotyczy,
                                                   APrefix, p.domyslne);
}
