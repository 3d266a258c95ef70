#include "pharmacy/accounting/pDrukDefinicjiKsiegowych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "pharmacy/accounting/dDefinicjeDokKsiegowych.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnActionList.h"

TprnDrukDefinicjiKsiegowych::TprnDrukDefinicjiKsiegowych(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Druk definicji księgowych"));
    ActionList()->Info = QStringLiteral("DDK");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=RAPORTYFIN\nPRAWO=DEFINICJE\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
}

TprnDrukDefinicjiKsiegowych::~TprnDrukDefinicjiKsiegowych() = default;

void TprnDrukDefinicjiKsiegowych::Install() {
    if (!Installed()) {
        FdmDefinicje = Kontekst<TKontekstDrukuDefinicji>().Obiekt;
        if (!FdmDefinicje)
            throw EKvnError(QStringLiteral("Brak modułu definicji dla druku definicji księgowych"));
        DodajZrodlo(QStringLiteral("Definicja"), FdmDefinicje->DefinicjeDokKsiegowych());
        DodajZrodlo(QStringLiteral("AutomatPK"), FdmDefinicje->AutomatyPK());
        DodajZrodlo(QStringLiteral("PozDefinicji"), FdmDefinicje->PozDefinicjiDokKsiegowych());
        DodajZrodlo(QStringLiteral("PozDefinicjiMemo"), &FdmDefinicje->PozDefinicjiDokKsiegowychMemo);
        DodajZrodlo(QStringLiteral("PolaRejestru"), &FdmDefinicje->PolaRejestru);
        TKvnReport* raport =
            DodajRaport(QStringLiteral("APT"), QStringLiteral(":/pharmacy/printouts/DDK_APT.xml"),
                        QStringLiteral("PozDefinicji"), nullptr);
        raport->SetSqlVisible(true);
        raport->SetSqlType(QStringLiteral("DDK"));
    }
    TkvnPrintoutForm::Install();
}
