#include "pharmacy/ptmpDokumentyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "reports/KvnReport.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"

TprnDokumentyMagazynoweTemplate::TprnDokumentyMagazynoweTemplate(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Wydruki dokumentów magazynowych"));
    ActionList()->Info = QStringLiteral("DMG");
    FdmDokumentyMagazynowe = new TdmDokumentyMagazynowe(nullptr, this);
    // The issue document lists under each line the receipt batches it was taken from.
    FdsPozycje = new KvnDataSource(this);
    FdsPozycje->SetDataSet(FdmDokumentyMagazynowe->PozycjaObrotu());
    FdsPozycje->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!FPartie || pole)
            return;
        const KvnDataSet* p = FdmDokumentyMagazynowe->PozycjaObrotu();
        FdmDokumentyMagazynowe->WykazPrzychodowRozchoduOtworz(MaWiersz(p) ? Liczba(*p, "KLUCZ") : 0);
    };
}

TprnDokumentyMagazynoweTemplate::~TprnDokumentyMagazynoweTemplate() {
    FdsPozycje->SetDataSet(nullptr);
}

QString TprnDokumentyMagazynoweTemplate::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/pharmacy/printouts/DMA_%1.xml").arg(AKod);
}

void TprnDokumentyMagazynoweTemplate::Install() {
    if (!Installed()) {
        FobjMagazynu = Kontekst<TKontekstMagazynuApteczki>().Obiekt;
        if (!FobjMagazynu)
            throw EKvnError(QStringLiteral("Brak obiektu magazynu dla wydruków dokumentów magazynowych"));
        FMagazyn = FobjMagazynu->Magazyn();
        FdmDokumentyMagazynowe->TypMaterialu = FobjMagazynu->TypMaterialu();
        FdmDokumentyMagazynowe->Magazyn = FMagazyn;
        DodajZrodlo(QStringLiteral("DokumentMagazynu"), FdmDokumentyMagazynowe->ObrotyMagazynu());
        DodajZrodlo(QStringLiteral("PozycjeDokumentu"), FdmDokumentyMagazynowe->PozycjaObrotu());
        DodajZrodlo(QStringLiteral("PrzychodyRozchodu"), FdmDokumentyMagazynowe->WykazPrzychodowRozchodu());
        for (const char* kod : {"DKM", "KDM", "DKR"}) {
            const QString k = QString::fromLatin1(kod);
            TKvnReport* raport =
                DodajRaport(k, WzorzecRaportu(k), QStringLiteral("PozycjeDokumentu"), nullptr);
            raport->OnBegin = [this, k](TKvnReport*) { PrzedRaportem(k); };
        }
    }
    TkvnPrintoutForm::Install();
}

void TprnDokumentyMagazynoweTemplate::PrzedRaportem(const QString& AKod) {
    const KvnDataSet* h = FobjMagazynu->dmDokumentyMagazynowe()->ObrotyMagazynu();
    const int klucz = MaWiersz(h) ? Liczba(*h, "KLUCZ") : 0;
    if (klucz <= 0)
        throw EKvnError(QStringLiteral("Brak dokumentu magazynowego do wydruku"));
    FPartie = false;
    FdmDokumentyMagazynowe->ObrotyMagazynuOtworz(klucz);
    FdmDokumentyMagazynowe->PozycjaObrotuOtworz(klucz);
    FPartie = AKod == u"DKR";
    if (FPartie) {
        const KvnDataSet* p = FdmDokumentyMagazynowe->PozycjaObrotu();
        FdmDokumentyMagazynowe->WykazPrzychodowRozchoduOtworz(MaWiersz(p) ? Liczba(*p, "KLUCZ") : 0);
    }
}
