#include "stores/tmpStanyMagazynu.h"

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
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmStanyMagazynuTemplate::TfrmStanyMagazynuTemplate(QWidget* parent) : TkvnEditForm(parent) {
    BudujOkno();
    BudujAkcje();
}

TfrmStanyMagazynuTemplate::~TfrmStanyMagazynuTemplate() {
    ReleaseForm(FskStany);
    if (FprnStany)
        delete FprnStany.data();
    for (KvnDataSource* s : {srcWMagazynie, srcObrotyMiesieczne, srcProdukty, srcIndeks})
        s->SetDataSet(nullptr);
}

void TfrmStanyMagazynuTemplate::BudujOkno() {
    srcWMagazynie = new KvnDataSource(this);
    srcObrotyMiesieczne = new KvnDataSource(this);
    srcProdukty = new KvnDataSource(this);
    srcIndeks = new KvnDataSource(this);
    auto* naglowek = new QHBoxLayout(TopPanel);
    NazwaHandlowa = new TKvnDBEdit(TopPanel);
    NazwaHandlowa->setObjectName(QStringLiteral("NazwaHandlowa"));
    NazwaHandlowa->SetDataSource(srcProdukty);
    NazwaHandlowa->SetDataField(QStringLiteral("NAZWA_HANDLOWA"));
    NazwaHandlowa->SetReadOnly(true);
    naglowek->addWidget(NazwaHandlowa);
    Strony = StronyOkna(MainPanel);
    OpisUklad = StronaOpisu(Strony, QStringLiteral("Opis produktu i stanu"), OpisPanel);
    ObrotyMiesieczne = new TKvnDBGrid(Strony);
    ObrotyMiesieczne->setObjectName(QStringLiteral("grdObrotyMiesieczne"));
    ObrotyMiesieczne->SetDataSource(srcObrotyMiesieczne);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"ROK", "Rok"},           {"MIESIAC", "M-c"},
                   {"PRZYCHOD", "Przychód"}, {"WPRZYCHOD", "Wartość przychodu"},
                   {"ROZCHOD", "Rozchód"},   {"WROZCHOD", "Wartość rozchodu"}};
    for (const auto& k : kolumny)
        ObrotyMiesieczne->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    ObrotyMiesieczne->SetReadOnly(true);
    Strony->addTab(ObrotyMiesieczne, QStringLiteral("Obroty miesięczne"));
    for (KvnDataSource* s : {srcWMagazynie, srcProdukty, srcIndeks})
        s->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
}

void TfrmStanyMagazynuTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    TKvnRegisterActions::Operations komendy{
        .Search = [this]() -> TkvnForm* {
            Szukaj();
            return nullptr;
        },
        .BeforeSave =
            [this] {
                // A change of the index entry reaches every product on it.
                if (FdmProdukty->Indeks()->State() == KvnDataSetState::Edit &&
                    !QuestionLines({QStringLiteral("UWAGA"),
                                    QStringLiteral("Wprowadzone zmiany mogą dotyczyć całej grupy produktów"),
                                    QStringLiteral("Czy kontynuować zapis ?")}))
                    throw EKvnAbort();
            },
        .Save = [this] { FobjMagazynu->ZapiszStanMagazynu(); },
        .Cancel = [this] { FobjMagazynu->AnulujStanMagazynu(); },
        .CancelEndsModal = [] { return false; },
        .Delete =
            [this] {
                FobjMagazynu->TestUsunieciaStanuMagazynu();
                FdmStany->WMagazynieUsun();
            },
        .AfterDelete = [this] { ZamknijStan(); },
        .Clear = [this] { ZamknijStan(); },
    };
    FKomendy = std::make_unique<TKvnRegisterActions>(
        *this, std::move(komendy),
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć stan magazynowy ?",
            .Commands = {{{.Built = false},
                          {.States = "[FORM]\n!EDIT\n!STANZPARAMETRU\n"},
                          {},
                          {},
                          {.States = "[FORM]\nJESTSTAN\n!EDIT\n!SADOKUMENTY\n[USER]\nNEW\n"},
                          {.States = "[FORM]\nJESTSTAN\n!EDIT\n!STANZPARAMETRU\n"}}},
            .Placed = false,
            .SearchDocks = false});
    actSzukaj = FKomendy->Search;
    actWyczysc = FKomendy->Clear;
    actZapisz = FKomendy->Save;
    actAnuluj = FKomendy->Cancel;
    actUsun = FKomendy->Delete;
    actDrukuj = new TKvnAction(list, QStringLiteral("&Drukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\nJESTSTAN\n!EDIT\n"));
    actCanEdit = new TKvnAction(list, QString());
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nJESTSTAN\n[USER]\nEDIT\n"));
    frmPopupMenu->addAction(actSzukaj);
    frmPopupMenu->addAction(actZapisz);
    frmPopupMenu->addAction(actAnuluj);
    frmPopupMenu->addAction(actUsun);
    frmPopupMenu->addAction(actWyczysc);
    frmPopupMenu->addAction(actDrukuj);
    actSzukaj->setText(QStringLiteral("&Szukaj stan magazynowy"));
    actZapisz->setText(QStringLiteral("&Zapisz zmiany"));
    actAnuluj->setText(QStringLiteral("&Anuluj zmiany"));
    actUsun->setText(QStringLiteral("Usuń stan magazynowy"));
    actWyczysc->setText(QStringLiteral("Wyczyść formę"));
}

TKontekstStanuMagazynu TKontekstStanuMagazynu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TobjFinanse*>(AParam), AArgs.ArgsAsInteger(0)};
}

void TfrmStanyMagazynuTemplate::Install() {
    if (!Installed()) {
        FobjFinanse = Kontekst<TKontekstStanuMagazynu>().Finanse;
        FobjMagazynu = std::make_unique<TobjMagazynu>();
        FobjMagazynu->Utworz(FobjFinanse);
        FdmProdukty = FobjMagazynu->dmProduktyMagazynu();
        FdmStany = FobjMagazynu->dmStanyMagazynowe();
        srcWMagazynie->SetDataSet(FdmStany->WMagazynie());
        srcObrotyMiesieczne->SetDataSet(FdmStany->ObrotyMiesieczne());
        srcProdukty->SetDataSet(FdmProdukty->Produkty());
        srcIndeks->SetDataSet(FdmProdukty->Indeks());
        FMagazyn = FobjMagazynu->Magazyn();
    }
    TkvnEditForm::Install();
    FStanZParametru = false;
    FStan = Kontekst<TKontekstStanuMagazynu>().Stan;
    if (FStan > 0) {
        FobjMagazynu->OtworzStanMagazynu(FStan);
        FStanZParametru = true;
    }
    SetFormState(QStringLiteral("STANZPARAMETRU"), FStanZParametru);
    KvnTestForm();
}

void TfrmStanyMagazynuTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!FobjMagazynu)
        return;
    SetFormState(QStringLiteral("EDIT"),
                 FobjMagazynu->ProduktMagazynuEdit() || FobjMagazynu->StanMagazynuEdit());
    const bool jest = MaWiersz(FdmStany->WMagazynie());
    SetFormState(QStringLiteral("JESTSTAN"), jest);
    SetFormState(QStringLiteral("SADOKUMENTY"),
                 jest && FdmStany->WMagazynie()->FieldByName(QStringLiteral("SaDokumenty")).AsBoolean());
}

void TfrmStanyMagazynuTemplate::Szukaj() {
    TOpenFormParams params;
    params.Args = {QString(FobjMagazynu->CTypMaterialu()), FobjFinanse ? FobjFinanse->Zaklad() : FMagazyn};
    params.ParamObject = FdmStany;
    params.Modal = true;
    params.OnSetResult = [this](QObject*, KvnDataSet* d) {
        if (MaWiersz(d))
            FobjMagazynu->OtworzStanMagazynu(Liczba(*d, "KLUCZ"));
    };
    OpenForm(FskStany, params);
    KvnTestForm();
}

void TfrmStanyMagazynuTemplate::ZamknijStan() {
    FobjMagazynu->ZamknijStanMagazynu();
    if (FprnStany)
        FprnStany->close();
    KvnTestForm();
}
