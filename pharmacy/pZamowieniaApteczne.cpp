#include "pharmacy/pZamowieniaApteczne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/pDokumentInwentaryzacyjny.h"
#include "platform/core/KvnError.h"
#include "registers/firms/dmFirmy.h"
#include "reports/KvnReport.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"

TprnZamowieniaApteczne::TprnZamowieniaApteczne(QWidget* parent)
    : TkvnPrintoutForm(parent), FdmFirmy(std::make_unique<TdmFirmy>()) {
    setWindowTitle(QStringLiteral("Dokument zamówienia leków"));
    ActionList()->Info = QStringLiteral("DZM");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNAPTEKA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
    DodajZrodlo(QStringLiteral("Dokument"));
    DodajZrodlo(QStringLiteral("DokumentMemo"));
    DodajZrodlo(QStringLiteral("Pozycje"));
    DodajZrodlo(QStringLiteral("FirmaZamowienia"), FdmFirmy->Firmy());
    for (const char* kod : {"APT", "FRM"}) {
        const QString k = QString::fromLatin1(kod);
        TKvnReport* raport = DodajRaport(k, QStringLiteral(":/pharmacy/printouts/DZM_%1.xml").arg(k),
                                         QStringLiteral("Pozycje"), nullptr);
        if (k == u"FRM")
            // The addressee is the order's firm; an order without one prints an empty block.
            raport->OnBegin = [this](TKvnReport*) {
                const int firma = FdmZamowienia ? Liczba(*FdmZamowienia->Zamowienia(), "FIRMA") : 0;
                if (firma > 0)
                    FdmFirmy->FirmyOtworz(firma);
                else
                    FdmFirmy->FirmyWyczysc();
            };
    }
}

TprnZamowieniaApteczne::~TprnZamowieniaApteczne() = default;

TKontekstDrukuZamowienia TKontekstDrukuZamowienia::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TdmZamowienia*>(AParam), AArgs.ArgsAsString(0).section(u';', 0, 0).trimmed()};
}

void TprnZamowieniaApteczne::Install() {
    const TKontekstDrukuZamowienia& kontekst = Kontekst<TKontekstDrukuZamowienia>();
    if (!Installed()) {
        FdmZamowienia = kontekst.Zamowienia;
        if (!FdmZamowienia)
            throw EKvnError(QStringLiteral("Brak modułu zamówień"));
        Dane(QStringLiteral("Dokument")) = FdmZamowienia->Zamowienia();
        Dane(QStringLiteral("DokumentMemo")) = FdmZamowienia->ZamowieniaMemo();
        Dane(QStringLiteral("Pozycje")) = FdmZamowienia->PozycjaZamowienia();
        PodlaczDane();
    }
    TkvnPrintoutForm::Install();
    if (!kontekst.Raport.isEmpty())
        FindReport(kontekst.Raport);
}

void TprnZamowieniaApteczne::SetUserRights(const QString&, const QString&, const QString& ARodzaj,
                                           const QString&, int ADotyczy, const QString& APrefix,
                                           const QString& ADomyslne) {
    TobjMagazynu* magazyn = FdmZamowienia ? FdmZamowienia->objMagazynu() : nullptr;
    UstawPrawaWydrukuApteczki(*this, magazyn ? magazyn->TypMaterialu() : QString(),
                              FdmZamowienia ? FdmZamowienia->Magazyn() : 0, ARodzaj, ADotyczy, APrefix,
                              ADomyslne);
}
