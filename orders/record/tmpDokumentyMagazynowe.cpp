#include "orders/record/tmpDokumentyMagazynowe.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QGroupBox>
#include <QVBoxLayout>

TdmProduktyMagazynu* TfrmDokumentyMagazynoweTemplate::dmProduktyMagazynu() const {
    return FobjMagazynu->dmProduktyMagazynu();
}

TfrmDokumentyMagazynoweTemplate::TfrmDokumentyMagazynoweTemplate(QWidget* parent)
    : TfrmDokumentyKsiegoweTemplate(parent) {
    FobjMagazynu = new TobjMagazynu(nullptr, this);
    FdmDokumentyMagazynowe = FobjMagazynu->dmDokumentyMagazynowe();
    FdmStanyMagazynowe = FobjMagazynu->dmStanyMagazynowe();
    dsObrotyMagazynu = new KvnDataSource(this);
    dsObrotyMagazynu->SetDataSet(FdmDokumentyMagazynowe->ObrotyMagazynu());
    dsPozycjeObrotu = new KvnDataSource(this);
    dsPozycjeObrotu->SetDataSet(FdmDokumentyMagazynowe->PozycjaObrotu());
    dsWMagazynie = new KvnDataSource(this);
    dsWMagazynie->SetDataSet(FdmStanyMagazynowe->WykazStanow());

    TKvnActionList* list = ActionList();
    const auto akcja = [list](const char* caption, const char* name) {
        auto* a = new TKvnAction(list, QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    actOMNowy = akcja("Nowy", "actOMNowy");
    actOMSzukaj = akcja("Szukaj", "actOMSzukaj");
    actOMZapisz = akcja("Zapisz", "actOMZapisz");
    actOMAnuluj = akcja("Anuluj", "actOMAnuluj");
    actOMUsun = akcja("Usuń", "actOMUsun");
    actOMWyczysc = akcja("Wyczyść", "actOMWyczysc");
    actOMDrukuj = akcja("Drukuj", "actOMDrukuj");
    actPONowa = akcja("Nowa", "actPONowa");
    actPOZapisz = akcja("Zapisz", "actPOZapisz");
    actPOAnuluj = akcja("Anuluj", "actPOAnuluj");
    actPOUsun = akcja("Usuń", "actPOUsun");
    actOMCanEdit = new TKvnCustomAction(list);
    actOMCanEdit->setObjectName(QStringLiteral("actOMCanEdit"));
    actPOCanEdit = new TKvnCustomAction(list);
    actPOCanEdit->setObjectName(QStringLiteral("actPOCanEdit"));

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    const auto panel = [this, layout](const char* title, std::initializer_list<TKvnAction*> actions) {
        auto* box = new QGroupBox(QString::fromUtf8(title), TopCategoryPanelGroup);
        auto* v = new QVBoxLayout(box);
        for (TKvnAction* a : actions) {
            auto* b = new TKvnBitBtn(a->text(), box);
            b->SetKvnAction(a);
            v->addWidget(b);
        }
        layout->addWidget(box);
        return box;
    };
    cpDokument = panel(
        "Dokument", {actOMNowy, actOMSzukaj, actOMZapisz, actOMAnuluj, actOMUsun, actOMWyczysc, actOMDrukuj});
    cpPozycje = panel("Pozycje obrotu", {actPONowa, actPOZapisz, actPOAnuluj, actPOUsun});
}

TfrmDokumentyMagazynoweTemplate::~TfrmDokumentyMagazynoweTemplate() {
    for (KvnDataSource* ds : {dsObrotyMagazynu, dsPozycjeObrotu, dsWMagazynie})
        ds->SetDataSet(nullptr);
    ReleaseForm(skStanyMagazynowe);
}

void TfrmDokumentyMagazynoweTemplate::PierwszaInstalacja() {
    TfrmDokumentyKsiegoweTemplate::PierwszaInstalacja();
    FobjMagazynu->SetobjFinanse(objFinanse());
    SetFormState(QStringLiteral("PRZYCHODY"), FPrzych_rozch == u"+");
    SetFormState(QStringLiteral("ROZCHODY"), FPrzych_rozch == u"-");
}

bool TfrmDokumentyMagazynoweTemplate::EdycjaZewnetrzna() {
    return Installed() && (FobjMagazynu->ProduktMagazynuEdit() || FobjMagazynu->StanMagazynuEdit() ||
                           FobjMagazynu->DokumentMagazynuEdit());
}

void TfrmDokumentyMagazynoweTemplate::SetTypMaterialu(const QString& value) {
    FTypMaterialu = value;
    FobjMagazynu->SetTypMaterialu(value);
}

void TfrmDokumentyMagazynoweTemplate::SetPrzych_rozch(const QString& value) {
    FPrzych_rozch = value;
    FobjMagazynu->SetPrzych_rozch(value);
}

void TfrmDokumentyMagazynoweTemplate::SetTyp_dokum(const QString& value) {
    FTyp_dokum = value;
    Rodzaj = value;
    FobjMagazynu->SetTyp_dokum(value);
}

void TfrmDokumentyMagazynoweTemplate::SetPodTyp_dokum(const QString& value) {
    FPodTyp_dokum = value;
    PodRodzaj = value;
    FobjMagazynu->SetPodTyp_dokum(value);
}

void TfrmDokumentyMagazynoweTemplate::SetMagazyn(int value) {
    FMagazyn = value;
    FobjMagazynu->SetMagazyn(value);
}

void TfrmDokumentyMagazynoweTemplate::SetRok(int value) {
    TfrmDokumentyKsiegoweTemplate::SetRok(value);
    FobjMagazynu->SetRok(value);
}

void TfrmDokumentyMagazynoweTemplate::SetMiesiac(int value) {
    TfrmDokumentyKsiegoweTemplate::SetMiesiac(value);
    FobjMagazynu->SetMiesiac(value);
}

void TfrmDokumentyMagazynoweTemplate::KvnTestForm() {
    TfrmDokumentyKsiegoweTemplate::KvnTestForm();
    if (!Installed())
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    const KvnDataSet* obrot = FdmDokumentyMagazynowe->ObrotyMagazynu();
    const KvnDataSet* pozycja = FdmDokumentyMagazynowe->PozycjaObrotu();
    const bool jestObrot = MaWiersz(obrot);
    const bool jestPozycja = MaWiersz(pozycja);
    stan("JESTOBROTMAGAZYNU", jestObrot);
    stan("JESTPOZYCJAOBROTU", jestPozycja);
    stan("NOWAPOZYCJAOBROTU", pozycja->State() == KvnDataSetState::Insert);
    stan("DOKUMENTKOREKTY", jestObrot && TekstJesliJest(*obrot, "KOREKTA") == u"T");
    stan("JESTKOREKTAOBROTU", jestObrot && !TekstJesliJest(*obrot, "OpisKorekty").isEmpty());
    stan("JESTKORYGOWANYOBROT", jestObrot && LiczbaJesliJest(*obrot, "ORYGKLUCZ") > 0);
    stan("JESTSPRZEDAWCA", jestObrot && LiczbaJesliJest(*obrot, "FIRMA") > 0);
    stan("POZYCJADOFAKTURY", jestPozycja && !TekstJesliJest(*pozycja, "OpisFaktury").isEmpty());
    stan("EDYCJAOBROTMAGAZYNU", Edytowany(*obrot));
    stan("EDYCJAPOZYCJAOBROTU", Edytowany(*pozycja));
    stan("EDYCJAMAGAZYNU", EdycjaZewnetrzna());
    stan("EDYCJASTANU", FobjMagazynu->ProduktMagazynuEdit() || FobjMagazynu->StanMagazynuEdit());
    stan("OMCANEDIT", actOMCanEdit->KvnActionActive());
    stan("POCANEDIT", actPOCanEdit->KvnActionActive());
}
