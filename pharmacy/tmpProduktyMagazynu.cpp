#include "pharmacy/tmpProduktyMagazynu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "stores/StronyOkna.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmProduktyMagazynuTemplate::TfrmProduktyMagazynuTemplate(QWidget* parent) : TkvnEditForm(parent) {
    BudujOkno();
    BudujAkcje();
}

TfrmProduktyMagazynuTemplate::~TfrmProduktyMagazynuTemplate() {
    ReleaseForm(FskProdukty);
    for (KvnDataSource* s : {srcIndeks, srcProdukty, srcWykazStanow})
        s->SetDataSet(nullptr);
}

void TfrmProduktyMagazynuTemplate::BudujOkno() {
    srcIndeks = new KvnDataSource(this);
    srcProdukty = new KvnDataSource(this);
    srcWykazStanow = new KvnDataSource(this);
    Strony = StronyOkna(MainPanel);
    OpisUklad = StronaOpisu(Strony, QStringLiteral("Opis produktu"), OpisPanel);
    Stany = new TKvnDBGrid(Strony);
    Stany->setObjectName(QStringLiteral("grdStany"));
    Stany->SetDataSource(srcWykazStanow);
    Stany->SetReadOnly(true);
    Strony->addTab(Stany, QStringLiteral("Stany magazynowe"));
    for (KvnDataSource* s : {srcIndeks, srcProdukty})
        s->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
}

void TfrmProduktyMagazynuTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actKoniec->OnExecute = [this](QObject*) { Koniec(); };
    actSzukaj = new TKvnAction(list, QStringLiteral("&Szukaj"));
    actSzukaj->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actSzukaj->OnExecute = [this](QObject*) { Szukaj(); };
    actNowy = new TKvnAction(list, QStringLiteral("&Nowy"));
    actNowy->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n[USER]\nNEW\n"));
    actNowy->OnExecute = [this](QObject*) {
        FobjMagazynu->NowyProduktMagazynu(0, true);
        KvnTestForm();
    };
    actZapisz = new TKvnDBAction(list, QStringLiteral("&Zapisz"));
    actZapisz->SetActionStates(QStringLiteral("[FORM]\nEDIT\n[USER]\nEDIT\n"));
    actZapisz->BeforeTransaction = [this](QObject*) { FdmProdukty->TestProduktuIndeksu(); };
    actZapisz->InsideTransaction = [this](QObject*) { FobjMagazynu->ZapiszProduktMagazynu(); };
    actZapisz->AfterCommit = [this](QObject*) { KvnTestForm(); };
    actAnuluj = new TKvnAction(list, QStringLiteral("&Anuluj"));
    actAnuluj->SetActionStates(QStringLiteral("[FORM]\nEDIT\n"));
    actAnuluj->OnExecute = [this](QObject*) {
        FobjMagazynu->AnulujProduktMagazynu();
        KvnTestForm();
    };
    actUsun = new TKvnDBAction(list, QStringLiteral("Usuń"));
    actUsun->SetActionStates(QStringLiteral("[FORM]\nJESTPRODUKT\n!EDIT\n[USER]\nNEW\n"));
    actUsun->BeforeTransaction = [this](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć produkt ?")))
            throw EKvnAbort();
        FobjMagazynu->TestUsunieciaProduktuMagazynu();
    };
    actUsun->InsideTransaction = [this](QObject*) { FobjMagazynu->UsuniecieProduktuMagazynu(); };
    actUsun->AfterCommit = [this](QObject*) {
        FobjMagazynu->WyczyscProduktMagazynu();
        KvnTestForm();
    };
    actWyczysc = new TKvnAction(list, QStringLiteral("Wyczyść"));
    actWyczysc->SetActionStates(QStringLiteral("[FORM]\nJESTPRODUKT\n!EDIT\n"));
    actWyczysc->OnExecute = [this](QObject*) {
        FobjMagazynu->WyczyscProduktMagazynu();
        KvnTestForm();
    };
    actDrukuj = new TKvnAction(list, QStringLiteral("&Drukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\nJESTPRODUKT\n!EDIT\n"));
    for (QAction* a : std::initializer_list<QAction*>{actSzukaj, actNowy, actZapisz, actAnuluj, actUsun,
                                                      actWyczysc, actDrukuj})
        frmPopupMenu->addAction(a);
}

void TfrmProduktyMagazynuTemplate::Install() {
    if (!Installed()) {
        FobjFinanse = qobject_cast<TobjFinanse*>(ParamObject());
        FobjMagazynu = std::make_unique<TobjMagazynu>();
        FobjMagazynu->Utworz(FobjFinanse);
        FdmProdukty = FobjMagazynu->dmProduktyMagazynu();
        FdmStany = FobjMagazynu->dmStanyMagazynowe();
        srcIndeks->SetDataSet(FdmProdukty->Indeks());
        srcProdukty->SetDataSet(FdmProdukty->Produkty());
        srcWykazStanow->SetDataSet(FdmStany->WykazStanow());
    }
    TkvnEditForm::Install();
    FTrybWyboru = ArgsAsInteger(0) == 1;
    KvnTestForm();
}

void TfrmProduktyMagazynuTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!FobjMagazynu)
        return;
    SetFormState(QStringLiteral("EDIT"), FobjMagazynu->ProduktMagazynuEdit());
    SetFormState(QStringLiteral("JESTPRODUKT"), MaWiersz(FdmProdukty->Produkty()));
}

void TfrmProduktyMagazynuTemplate::OtworzProdukt(int AKlucz) {
    FobjMagazynu->OtworzProduktMagazynu(AKlucz);
    KvnTestForm();
}

void TfrmProduktyMagazynuTemplate::Szukaj() {
    TOpenFormParams params;
    params.Args = {QString(FobjMagazynu->CTypMaterialu()), FobjMagazynu->Magazyn()};
    params.Modal = true;
    params.OnSetResult = [this](QObject*, KvnDataSet* d) {
        if (d && d->Active() && !d->IsEmpty())
            OtworzProdukt(Liczba(*d, "KLUCZ"));
    };
    OpenForm(FskProdukty, params);
}

void TfrmProduktyMagazynuTemplate::Koniec() {
    if (FTrybWyboru && MaWiersz(FdmProdukty->Produkty())) {
        KvnDataSet& p = *FdmProdukty->Produkty();
        WybranyProdukt = Liczba(p, "KLUCZ");
        WybranyMaterial = Liczba(p, "MATERIAL");
        WybranyOpisProduktu = Tekst(p, "OpisPelny");
        SetModalResult(mrOK);
        return;
    }
    actKoniecExecute();
}
