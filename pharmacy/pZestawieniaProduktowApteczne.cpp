#include "pharmacy/pZestawieniaProduktowApteczne.h"

#include "pharmacy/PrawaApteczki.h"
#include "ui/actions/KvnActionList.h"

TprnZestawieniaProduktowApteczne::TprnZestawieniaProduktowApteczne(QWidget* parent)
    : TprnZestawieniaProduktowTemplate(parent) {
    setWindowTitle(QStringLiteral("Zestawienia produktów farmaceutycznych"));
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNAPTEKA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
}

TprnZestawieniaProduktowApteczne::~TprnZestawieniaProduktowApteczne() = default;

void TprnZestawieniaProduktowApteczne::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                                     const QString& ARodzaj, const QString& ATypDotyczy,
                                                     int ADotyczy, const QString& APrefix,
                                                     const QString& ADomyslne) {
    if (!AZakladka.isEmpty()) {
        TprnZestawieniaProduktowTemplate::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy,
                                                        APrefix, ADomyslne);
        return;
    }
    const TPrawaOkna p = PrawaOknaApteczki(ActionList()->Params, ZakladOrg());
    TprnZestawieniaProduktowTemplate::SetUserRights(p.zakladka, p.prawo, p.rodzaj, p.typDotyczy, p.dotyczy,
                                                    APrefix, p.domyslne);
}
