#include "pharmacy/pStanyMagazynoweApteczne.h"

#include "pharmacy/PrawaApteczki.h"
#include "ui/actions/KvnActionList.h"

TprnStanyMagazynoweApteczne::TprnStanyMagazynoweApteczne(QWidget* parent)
    : TprnStanyMagazynoweTemplate(parent) {
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNAPTEKA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
}

TprnStanyMagazynoweApteczne::~TprnStanyMagazynoweApteczne() = default;

QString TprnStanyMagazynoweApteczne::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/pharmacy/printouts/SMA_%1.xml").arg(AKod);
}

void TprnStanyMagazynoweApteczne::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                                const QString& ARodzaj, const QString& ATypDotyczy,
                                                int ADotyczy, const QString& APrefix,
                                                const QString& ADomyslne) {
    if (!AZakladka.isEmpty()) {
        TprnStanyMagazynoweTemplate::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix,
                                                   ADomyslne);
        return;
    }
    const TPrawaOkna p = PrawaOknaApteczki(ActionList()->Params, ZakladOrg());
    TprnStanyMagazynoweTemplate::SetUserRights(p.zakladka, p.prawo, p.rodzaj, p.typDotyczy, p.dotyczy,
                                               APrefix, p.domyslne);
}
