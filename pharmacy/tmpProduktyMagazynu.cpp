#include "pharmacy/tmpProduktyMagazynu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/units/dmZaklady.h"
#include "stores/StronyOkna.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/sIndeks.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnControl.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

// The states every product action but saving and cancelling asks for.
const QString kBezEdycji = QStringLiteral("[FORM]\n!EDIT\n!MODAL\n!WYWOLANIEDLAPRODUKTU\n");

} // namespace

TfrmProduktyMagazynuTemplate::TfrmProduktyMagazynuTemplate(QWidget* parent) : TkvnEditForm(parent) {
    BudujOkno();
    BudujAkcje();
}

TfrmProduktyMagazynuTemplate::~TfrmProduktyMagazynuTemplate() {
    ReleaseForm(FskProdukty);
    ReleaseForm(FskIndeks);
    for (KvnDataSource* s : {srcIndeks, srcProdukty, srcKodyProduktow, srcZakladyProduktow, srcWykazStanow})
        s->SetDataSet(nullptr);
}

void TfrmProduktyMagazynuTemplate::BudujOkno() {
    srcIndeks = new KvnDataSource(this);
    srcProdukty = new KvnDataSource(this);
    srcKodyProduktow = new KvnDataSource(this);
    srcZakladyProduktow = new KvnDataSource(this);
    srcWykazStanow = new KvnDataSource(this);
    Strony = StronyOkna(MainPanel);
    OpisUklad = StronaOpisu(Strony, QStringLiteral("Opis produktu"), OpisPanel);
    Stany = new TKvnDBGrid(Strony);
    Stany->setObjectName(QStringLiteral("grdStany"));
    Stany->SetDataSource(srcWykazStanow);
    Stany->SetReadOnly(true);
    Strony->addTab(Stany, QStringLiteral("Stany magazynowe"));
    for (KvnDataSource* s : {srcIndeks, srcProdukty, srcKodyProduktow, srcZakladyProduktow})
        s->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
}

void TfrmProduktyMagazynuTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actKoniec->OnExecute = [this](QObject*) { Koniec(); };
    const QByteArray bezEdycji = kBezEdycji.toUtf8();
    const QByteArray stanySzukania = bezEdycji + "!ISDOCKEDFORM\n!SZUKANIE\n[USER]\nSEEK\n";
    const QByteArray stanyNowego = bezEdycji + "[USER]\nNEW\n";
    const QByteArray stanyUsuniecia = bezEdycji + "JESTPRODUKT\n!SADOKUMENTY\n[USER]\nNEW\n";
    const QByteArray stanyCzyszczenia = bezEdycji + "JESTPRODUKT\n!SZUKANIE\n";
    TKvnRegisterActions::Options opcje{.DeleteQuestion = "Czy usunąć produkt z systemu ?",
                                       .Commands = {{{.States = stanyNowego.constData()},
                                                     {.States = stanySzukania.constData()},
                                                     {},
                                                     {},
                                                     {.States = stanyUsuniecia.constData()},
                                                     {.States = stanyCzyszczenia.constData()}}},
                                       .Placed = false,
                                       .SearchDocks = false};
    TKvnRegisterActions::Operations komendy{
        .New = [this] { Nowy(0); },
        // While the product look-up is docked in the card (shown or not) it is reused, not opened
        // again; the search in a group opens it anew with the group.
        .Search = [this]() -> TkvnForm* {
            // For drugs the look-up offers the shown product's group.
            const bool leki = FobjMagazynu->CTypMaterialu() == u'L' && MaWiersz(FdmProdukty->Indeks());
            Szukaj(leki ? Liczba(*FdmProdukty->Indeks(), "KLUCZ") : 0,
                   leki ? Tekst(*FdmProdukty->Indeks(), "NAZWA") : QString(), false);
            return nullptr;
        },
        .BeforeSave = [this] { FdmProdukty->TestProduktuIndeksu(); },
        .Save = [this] { FobjMagazynu->ZapiszProduktMagazynu(); },
        .AfterSave = [this] { KvnTestForm(); },
        .Cancel = [this] { Anuluj(); },
        // A modal call ends on a cancel only when it asked for a new product.
        .CancelEndsModal = [] { return false; },
        .BeforeDelete = [this] { FobjMagazynu->TestUsunieciaProduktuMagazynu(); },
        // A receipt or a formulary row saved meanwhile on another workstation stops the delete.
        .Delete =
            [this] {
                FobjMagazynu->TestUsunieciaProduktuMagazynu();
                FobjMagazynu->UsuniecieProduktuMagazynu();
                if (FprnStanyMagazynowe)
                    FprnStanyMagazynowe->close();
            },
        .AfterDelete =
            [this] {
                WyczyscProdukt();
                KvnTestForm();
            },
        .Clear =
            [this] {
                WyczyscProdukt();
                KvnTestForm();
            },
    };
    FKomendy = std::make_unique<TKvnRegisterActions>(*this, std::move(komendy), opcje);
    FKomendy->Publish(actNowy, actSzukaj, actZapisz, actAnuluj, actUsun, actWyczysc);
    actSzukajDlaRodzaju = new TKvnAction(list, QStringLiteral("Wyszukaj produkt ze wskazanej grupy"));
    actSzukajDlaRodzaju->SetActionStates(kBezEdycji + QStringLiteral("!SZUKANIE\n[USER]\nSEEK\n"));
    actSzukajDlaRodzaju->OnExecute = [this](QObject*) { SzukajDlaRodzaju(); };
    actNowyBiezacejGrupy = new TKvnAction(list, QStringLiteral("Nowy produkt dla bieżącej grupy"));
    actNowyBiezacejGrupy->SetActionStates(kBezEdycji + QStringLiteral("JESTPRODUKT\n[USER]\nNEW\n"));
    actNowyBiezacejGrupy->OnExecute = [this](QObject*) {
        Nowy(Liczba(*FdmProdukty->Produkty(), "MATERIAL"));
    };
    actNowyDlaWybranejGrupy = new TKvnAction(list, QStringLiteral("Nowy produkt dla wybranej grupy"));
    actNowyDlaWybranejGrupy->SetActionStates(kBezEdycji + QStringLiteral("[USER]\nNEW\n"));
    actNowyDlaWybranejGrupy->OnExecute = [this](QObject*) { NowyDlaWybranejGrupy(); };
    actZmianaRodzajuProduktu = new TKvnDBAction(list, QStringLiteral("Zmiana grupy produktu"));
    actZmianaRodzajuProduktu->SetActionStates(QStringLiteral("[FORM]\nJESTPRODUKT\n!EDIT\n[USER]\nNEW\n"));
    actZmianaRodzajuProduktu->BeforeTransaction = [this](QObject*) {
        FNowaGrupa = 0;
        if (!QuestionLines({QStringLiteral("UWAGA"), QStringLiteral("Przeniesienie do innej grupy produktów"),
                            QStringLiteral("może zmienić przeliczenia jednostek miary"),
                            QStringLiteral("Czy na pewno zmienić grupę produktu ?")}))
            throw EKvnAbort();
        FNowaGrupa = WybierzGrupe();
        if (FNowaGrupa <= 0)
            throw EKvnAbort();
        if (FNowaGrupa == Liczba(*FdmProdukty->Produkty(), "MATERIAL"))
            throw EKvnError(QStringLiteral("Wybrano aktualny rodzaj produktu"));
    };
    actZmianaRodzajuProduktu->InsideTransaction = [this](QObject*) {
        KvnWaitCursor klepsydra;
        FobjMagazynu->NowyIndeksProduktu(FNowaGrupa);
    };
    actZmianaRodzajuProduktu->AfterCommit = [this](QObject*) { KvnTestForm(); };
    actDrukuj = new TKvnAction(list, QStringLiteral("&Drukuj"));
    actDrukuj->SetActionStates(kBezEdycji + QStringLiteral("JESTPRODUKT\n"));
    actCanEdit = new TKvnAction(list, QString());
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nJESTPRODUKT\n[USER]\nEDIT\n"));
    frmPopupMenu->addActions({actSzukaj, actSzukajDlaRodzaju, actNowy, actNowyBiezacejGrupy,
                              actNowyDlaWybranejGrupy, actZapisz, actAnuluj, actUsun, actWyczysc,
                              actZmianaRodzajuProduktu, actDrukuj});
}

TKontekstKartyProduktu TKontekstKartyProduktu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {.Finanse = qobject_cast<TobjFinanse*>(AParam),
            .Tryb = AArgs.ArgsAsInteger(0),
            .Produkt = AArgs.ArgsAsInteger(3),
            .TypKodu = AArgs.ArgsAsString(1),
            .Kod = AArgs.ArgsAsString(2),
            .KodKreskowy = AArgs.ArgsAsString(3)};
}

void TfrmProduktyMagazynuTemplate::Install() {
    if (!Installed()) {
        // The description panel is edited only while actCanEdit holds; its controls that are
        // read-only of themselves stay so.
        std::vector<TKvnControl*> opis;
        for (QWidget* w : OpisPanel->findChildren<QWidget*>())
            if (auto* c = dynamic_cast<TKvnControl*>(w); c && !c->ReadOnly())
                opis.push_back(c);
        const auto przelacz = [this, opis] {
            for (TKvnControl* c : opis)
                c->SetReadOnly(!actCanEdit->isEnabled());
        };
        connect(actCanEdit, &QAction::changed, this, przelacz);
        przelacz();
        FobjFinanse = Kontekst<TKontekstKartyProduktu>().Finanse;
        FobjMagazynu = std::make_unique<TobjMagazynu>();
        FobjMagazynu->Utworz(FobjFinanse);
        FdmProdukty = FobjMagazynu->dmProduktyMagazynu();
        FdmStany = FobjMagazynu->dmStanyMagazynowe();
        srcIndeks->SetDataSet(FdmProdukty->Indeks());
        srcProdukty->SetDataSet(FdmProdukty->Produkty());
        srcKodyProduktow->SetDataSet(FdmProdukty->KodyProduktow());
        srcZakladyProduktow->SetDataSet(FdmProdukty->ZakladyProduktow());
        srcWykazStanow->SetDataSet(FdmStany->WykazStanow());
    }
    TkvnEditForm::Install();
    FTrybWywolania = Kontekst<TKontekstKartyProduktu>().Tryb;
    FProduktWywolania = Kontekst<TKontekstKartyProduktu>().Produkt;
    actKoniec->setText(WywolanieNowegoProduktu() ? QStringLiteral("Pobierz") : QStringLiteral("Zamknij"));
    KvnTestForm();
    // A modal call starts on its product, or on the new one it asks for.
    if (ModalForm()) {
        if (FTrybWywolania == 0 && FProduktWywolania > 0)
            OtworzProdukt(FProduktWywolania);
        else if (FTrybWywolania == 1)
            actNowy->OnExecute(actNowy);
        else if (FTrybWywolania == 2)
            actNowyDlaWybranejGrupy->OnExecute(actNowyDlaWybranejGrupy);
    }
}

void TfrmProduktyMagazynuTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!FobjMagazynu)
        return;
    const bool jest = MaWiersz(FdmProdukty->Produkty());
    SetFormState(QStringLiteral("EDIT"), FobjMagazynu->ProduktMagazynuEdit());
    SetFormState(QStringLiteral("JESTPRODUKT"), jest);
    SetFormState(QStringLiteral("SADOKUMENTY"),
                 jest && FdmProdukty->Produkty()->FieldByName(QStringLiteral("SaDokumenty")).AsBoolean());
    SetFormState(QStringLiteral("WYWOLANIEDLAPRODUKTU"), FProduktWywolania > 0);
    SetFormState(QStringLiteral("MODAL"), ModalForm());
    SetFormState(QStringLiteral("SZUKANIE"), FskProdukty && FskProdukty->isVisible());
}

void TfrmProduktyMagazynuTemplate::KolumnyStanow(bool APacjent) {
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NAZWAZAKLADU", "Jednostka"},
                   {"SERIA", "Seria"},
                   {"DATA_WAZNOSCI", "Ważność do"},
                   {"ILOSC", "Ilość"},
                   {"OpisJM_ewid", ""},
                   {"IloscOpak", "Opakowań"},
                   {"WARTOSC", "Wartość"},
                   {"NazwImieAdres", "Pacjent"}};
    for (const auto& k : kolumny)
        if (APacjent || qstrcmp(k.pole, "NazwImieAdres") != 0)
            Stany->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    Stany->ColumnsChanged();
}

void TfrmProduktyMagazynuTemplate::WyczyscProdukt() {
    FobjMagazynu->WyczyscProduktMagazynu();
    if (FprnStanyMagazynowe)
        FprnStanyMagazynowe->close();
}

void TfrmProduktyMagazynuTemplate::OtworzProdukt(int AKlucz) {
    WyczyscProdukt();
    FobjMagazynu->OtworzProduktMagazynu(AKlucz);
    PoOtwarciuProduktu();
    KvnTestForm();
}

void TfrmProduktyMagazynuTemplate::Nowy(int AIndeks) {
    WyczyscProdukt();
    FobjMagazynu->NowyProduktMagazynu(AIndeks, true);
    PoNowymProdukcie();
    KvnTestForm();
}

int TfrmProduktyMagazynuTemplate::WybierzGrupe(QString* ANazwa) {
    int grupa = 0;
    TOpenFormParams params;
    params.Args = {QString(FobjMagazynu->CTypMaterialu())};
    params.Modal = true;
    params.OnSetResult = [&grupa, ANazwa](QObject*, KvnDataSet* d) {
        if (!MaWiersz(d))
            return;
        grupa = Liczba(*d, "KLUCZ");
        if (ANazwa)
            *ANazwa = Tekst(*d, "NAZWA");
    };
    if (!OpenForm(FskIndeks, params))
        return 0;
    return grupa;
}

void TfrmProduktyMagazynuTemplate::NowyDlaWybranejGrupy() {
    const int grupa = WybierzGrupe();
    if (grupa > 0)
        Nowy(grupa);
}

void TfrmProduktyMagazynuTemplate::Szukaj(int AIndeks, const QString& ANazwaIndeksu, bool ATylkoIndeks) {
    const int zaklad = FobjMagazynu->Magazyn();
    TOpenFormParams params;
    params.Args = {
        QString(FobjMagazynu->CTypMaterialu()), zaklad,
        zaklad > 0 ? TdmZaklady::PoleZakladu(zaklad, QStringLiteral("NAZWA")).trimmed() : QString(), false};
    if (FobjMagazynu->CTypMaterialu() == u'L' || ATylkoIndeks)
        params.Args.insert(params.Args.end(), {AIndeks, ANazwaIndeksu, ATylkoIndeks});
    params.MasterForm = this;
    params.OnSetResult = [this](QObject*, KvnDataSet* d) {
        if (MaWiersz(d))
            RunReported([this, klucz = Liczba(*d, "KLUCZ")] { OtworzProdukt(klucz); });
    };
    // The look-up is the card's seek form: its dock panel takes it.
    SeekForm = nullptr;
    OpenForm(FskProdukty, params);
    SeekForm = FskProdukty.data();
    KvnTestForm();
}

void TfrmProduktyMagazynuTemplate::SzukajDlaRodzaju() {
    QString nazwa;
    const int grupa = WybierzGrupe(&nazwa);
    if (grupa > 0)
        Szukaj(grupa, nazwa, true);
}

void TfrmProduktyMagazynuTemplate::Anuluj() {
    const KvnDataSetState stan = FdmProdukty->Produkty()->State();
    FobjMagazynu->AnulujProduktMagazynu();
    KvnTestForm();
    // The product a new-product call asked for was given up: the call ends.
    if (WywolanieNowegoProduktu() && stan == KvnDataSetState::Insert) {
        ActionList()->UpdateFormState(true, true);
        SetModalResult(mrCancel);
    }
}

void TfrmProduktyMagazynuTemplate::Koniec() {
    if (FTrybWywolania > 0 && MaWiersz(FdmProdukty->Produkty())) {
        KvnDataSet& p = *FdmProdukty->Produkty();
        WybranyProdukt = Liczba(p, "KLUCZ");
        WybranyMaterial = Liczba(p, "MATERIAL");
        WybranyOpisProduktu = Tekst(p, "OpisPelny");
        SetModalResult(mrOK);
        return;
    }
    actKoniecExecute();
}
