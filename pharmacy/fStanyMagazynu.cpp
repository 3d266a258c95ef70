#include "pharmacy/fStanyMagazynu.h"

#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QFormLayout>
#include <QVBoxLayout>

TfrmStanyMagazynu::TfrmStanyMagazynu(QWidget* parent) : TfrmStanyMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Stany magazynu"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=STANYMAGAZYNU\nRODZAJ=F\nTYPDOTYCZY=T\n"));
    auto* pola = new QFormLayout();
    const struct {
        KvnDataSource* zrodlo;
        const char* pole;
        const char* etykieta;
    } opis[] = {{srcIndeks, "NAZWA", "Nazwa"},
                {srcProdukty, "PRODUCENT", "Producent"},
                {srcWMagazynie, "SERIA", "Seria"},
                {srcWMagazynie, "DATA_WAZNOSCI", "Ważność do"},
                {srcWMagazynie, "KOD_KRESKOWY", "Kod kreskowy"},
                {srcWMagazynie, "ILOSC", "Ilość"},
                {srcWMagazynie, "CENA", "Cena"},
                {srcWMagazynie, "WARTOSC", "Wartość"}};
    for (const auto& o : opis) {
        auto* edycja = new TKvnDBEdit(OpisPanel);
        edycja->setObjectName(QString::fromLatin1(o.pole));
        edycja->SetDataSource(o.zrodlo);
        edycja->SetDataField(QString::fromLatin1(o.pole));
        pola->addRow(QString::fromUtf8(o.etykieta), edycja);
    }
    OpisUklad->addLayout(pola);
    OpisUklad->addStretch(1);
    // The pharmacy's stock printout is not there yet.
    actDrukuj->setVisible(false);
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\nNIGDY\n"));
}

TfrmStanyMagazynu::~TfrmStanyMagazynu() = default;
