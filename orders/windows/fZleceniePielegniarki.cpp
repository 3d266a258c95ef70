#include "orders/windows/fZleceniePielegniarki.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnDataTypes.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TKvnDBEdit* Edycja(QWidget* parent, KvnDataSource* source, const QString& field) {
    auto* e = new TKvnDBEdit(parent);
    e->setObjectName(field);
    e->SetDataSource(source);
    e->SetDataField(field);
    return e;
}

} // namespace

TfrmZleceniePielegniarki::TfrmZleceniePielegniarki(QWidget* parent) : TfrmZleceniaTemplate(parent) {
    setWindowTitle(QStringLiteral("Zlecenie dla pielęgniarki"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    srcDojelit = new KvnDataSource(this);
    BudujStrony();
    BudujAkcjePielegniarki();
}

TfrmZleceniePielegniarki::~TfrmZleceniePielegniarki() {
    srcDojelit->SetDataSet(nullptr);
}

void TfrmZleceniePielegniarki::BudujStrony() {
    auto* form = static_cast<QFormLayout*>(OpisPanel->layout());
    lNaKiedy = new QLabel(QStringLiteral("na kiedy"), OpisPanel);
    auto* naKiedy = Edycja(OpisPanel, srcZlecenia, QStringLiteral("NA_KIEDY"));
    form->addRow(lNaKiedy, naKiedy);
    eRodzaj = new TKvnDBComboBox(OpisPanel);
    eRodzaj->setObjectName(QStringLiteral("RODZAJ"));
    eRodzaj->SetLocalDictionary({QStringLiteral("J=Jednorazowe"), QStringLiteral("S=Stałe")});
    eRodzaj->SetDataSource(srcZlecenia);
    eRodzaj->SetDataField(QStringLiteral("RODZAJ"));
    form->addRow(QStringLiteral("Rodzaj"), eRodzaj);
    pCoDni = Edycja(OpisPanel, srcZlecenia, QStringLiteral("CO_DNI"));
    form->addRow(QStringLiteral("Co dni"), pCoDni);
    auto* procedura = new QWidget(OpisPanel);
    auto* p = new QHBoxLayout(procedura);
    p->setContentsMargins(0, 0, 0, 0);
    auto* opis = Edycja(procedura, srcZlecenia, QStringLiteral("OpisProcedury"));
    opis->SetReadOnly(true);
    p->addWidget(opis, 1);
    auto* mkpm = Edycja(procedura, srcZlecenia, QStringLiteral("MKPM"));
    mkpm->SetReadOnly(true);
    mkpm->setMaxLength(7);
    mkpm->setMaximumWidth(80);
    p->addWidget(mkpm);
    btnProcedura = new QToolButton(procedura);
    btnProcedura->setText(QStringLiteral("..."));
    btnProceduraCzysc = new QToolButton(procedura);
    btnProceduraCzysc->setText(QStringLiteral("x"));
    p->addWidget(btnProcedura);
    p->addWidget(btnProceduraCzysc);
    connect(btnProcedura, &QToolButton::clicked, this,
            [this] { RunReported([this] { actProceduraExecute(); }); });
    connect(btnProceduraCzysc, &QToolButton::clicked, this, [this] {
        RunReported([this] {
            KvnDataSet& z = *dmZlecenia()->Zlecenia();
            if (!Edytowany(z))
                z.Edit();
            z.FieldByName(QStringLiteral("PROCEDURA")).Clear();
        });
    });
    form->addRow(QStringLiteral("Procedura"), procedura);
    ePodtyp = new TKvnDBComboBox(OpisPanel);
    ePodtyp->setObjectName(QStringLiteral("PODTYP"));
    ePodtyp->SetLocalDictionary({QStringLiteral("1=Żywienie dojelitowe")});
    ePodtyp->SetDataSource(srcZlecenia);
    ePodtyp->SetDataField(QStringLiteral("PODTYP"));
    form->addRow(QStringLiteral("Typ zlecenia"), ePodtyp);
    // The template's due date, executing unit and person are not a nurse's.
    UkryjWykonanie();

    tsDojelitowe = new QWidget(PageControl);
    PageControl->addTab(tsDojelitowe, QStringLiteral("Leczenie dojelitowe"));
    auto* d = new QVBoxLayout(tsDojelitowe);
    auto* dieta = new QWidget(tsDojelitowe);
    auto* df = new QFormLayout(dieta);
    auto* eDieta = new TKvnDBComboBox(dieta);
    eDieta->setObjectName(QStringLiteral("DIETA"));
    eDieta->SetDictionary(QStringLiteral("RodzajeDiet"));
    eDieta->SetDataSource(srcZlecenia);
    eDieta->SetDataField(QStringLiteral("DIETA"));
    df->addRow(QStringLiteral("Dieta"), eDieta);
    df->addRow(QStringLiteral("Opis diety"), Edycja(dieta, srcZlecenia, QStringLiteral("OPISDIETY")));
    d->addWidget(dieta);
    gDojelit = new TKvnDBGrid(tsDojelitowe);
    gDojelit->setObjectName(QStringLiteral("gDojelit"));
    gDojelit->SetDataSource(srcDojelit);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"BLOKADA", " "},
                   {"OpisDoby", "Doba"},
                   {"cCzas", "Czas"},
                   {"cPreparat", "Preparat"},
                   {"cSzybkosc", "Szybkość podaży"},
                   {"KCL", "kcl"},
                   {"OBJETOSC", "objętość"},
                   {"IlPodan", "il.podań"}};
    for (const auto& k : kolumny)
        gDojelit->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    gDojelit->ColumnsChanged();
    d->addWidget(gDojelit, 1);
    PanelPozycji = new QWidget(tsDojelitowe);
    auto* pp = new QFormLayout(PanelPozycji);
    auto* doba = new TKvnDBComboBox(PanelPozycji);
    doba->setObjectName(QStringLiteral("DOBA"));
    doba->SetDictionary(QStringLiteral("DobaDojelit"));
    doba->SetDataSource(srcDojelit);
    doba->SetDataField(QStringLiteral("DOBA"));
    pp->addRow(QStringLiteral("Doba"), doba);
    const struct {
        const char* pole;
        const char* tytul;
    } pola[] = {{"CZAS", "Czas"},
                {"PREPARAT", "Rodzaj stosowanego preparatu"},
                {"SZYBKOSC", "Szybkość podaży"},
                {"KCL", "kcl"},
                {"OBJETOSC", "Objętość (ml)"}};
    for (const auto& f : pola) {
        auto* m = new TKvnDBMemo(PanelPozycji);
        m->setObjectName(QString::fromLatin1(f.pole));
        m->SetDataSource(srcDojelit);
        m->SetDataField(QString::fromLatin1(f.pole));
        m->setMaximumHeight(40);
        pp->addRow(QString::fromUtf8(f.tytul), m);
    }
    d->addWidget(PanelPozycji);
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { KvnTestForm(); });
}

void TfrmZleceniePielegniarki::BudujAkcjePielegniarki() {
    TKvnActionList* list = ActionList();
    actZapisz->SetActionStates(QStringLiteral("[FORM]\nISDATA\nZLECEDIT\n[USER]\nEDIT\n"));
    actAnuluj->SetActionStates(QStringLiteral("[FORM]\nISDATA\nZLECEDIT\n"));
    actUsun->SetActionStates(QStringLiteral(
        "[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\nZLECENIEZGABINETU\n!JESTDOJELIT\n[USER]\nEDIT\n"));
    actCanEdit->SetActionStates(QStringLiteral(
        "[FORM]\nISDATA\nZLECENIEDOREALIZACJI\nZLECENIEZGABINETU\nCANEDIT\n!EDITDOJELIT\n[USER]\nEDIT\n"));
    for (QWidget* w : OpisPanel->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively))
        if (dynamic_cast<TKvnControl*>(w) && w->objectName() != u"OpisProcedury" &&
            w->objectName() != u"MKPM" && w->parentWidget() == OpisPanel && w != Data && w != zlc_zaklad &&
            w != zlc_osoba && w != ePodtyp)
            actCanEdit->RegisterControl(w);
    for (QWidget* w : tsDojelitowe->findChildren<TKvnDBComboBox*>(QStringLiteral("DIETA")))
        actCanEdit->RegisterControl(w);
    actCanEdit->RegisterControl(tsDojelitowe->findChild<TKvnDBEdit*>(QStringLiteral("OPISDIETY")));

    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    const QString wykonanie = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\n!"
                                             "ZLECENIEWYKONANE\nZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n"
                                             "!ANULOWANEZLECENIE\n");
    actWykonane = transakcja(QStringLiteral("Zaznacz jako wykonane"),
                             wykonanie + QStringLiteral("!SAPOCHODNE\nCANEDIT\n[USER]\nEDIT\n"));
    actWykonane->BeforeTransaction = [](QObject*) {
        if (!KvnInteraction::Current().AskQuestion(QStringLiteral("Czy zaznaczyć zlecenie jako wykonane ?")))
            throw EKvnAbort();
    };
    actWykonane->InsideTransaction = [this](QObject*) { ZamknijZlecenie(true); };
    // A standing order is closed once it has executions, so it asks for those and for every
    // other condition of editing but their absence.
    actZamknij =
        transakcja(QStringLiteral("Zamknij"),
                   wykonanie + QStringLiteral("SAPOCHODNE\nSTALE\nCANEDITZPOCHODNYMI\n[USER]\nEDIT\n"));
    actZamknij->BeforeTransaction = [](QObject*) {
        if (!KvnInteraction::Current().AskQuestion(QStringLiteral("Czy zamknąć zlecenie stałe ?")))
            throw EKvnAbort();
    };
    actZamknij->InsideTransaction = [this](QObject*) { ZamknijZlecenie(false); };
    // The feeding positions' own commands, on their page only.
    TKvnRegisterActions::Options dojelit{
        .DeleteQuestion = "Czy usunąć pozycję zlecenia leczenia dojelitowego ?",
        .Commands =
            {{{.Caption = "&Nowa",
               .States = "[FORM]\nISDATA\nZLECENIEZGABINETU\nCANEDIT\n!EDIT\nSTRONADOJELIT\n[USER]\nEDIT\n"},
              {.Built = false},
              {.Caption = "Zapisz",
               .States = "[FORM]\nISDATA\nEDITDOJELIT\nJESTDOJELIT\nSTRONADOJELIT\n[USER]\nEDIT\n"},
              {.Caption = "Anuluj", .States = "[FORM]\nEDITDOJELIT\nSTRONADOJELIT\n"},
              {.Caption = "Usuń",
               .States = "[FORM]\nISDATA\n!EDIT\nZLECENIEZGABINETU\nJESTDOJELIT\n!DOJELITWYKONANIE\n"
                         "STRONADOJELIT\n[USER]\nEDIT\n"},
              {.Built = false}}},
        .Placed = false};
    TKvnRegisterActions::Operations pozycje{
        .New =
            [this] {
                dmZlecenia()->PozLeczDojelitAppend(LiczbaJesliJest(*dmZlecenia()->Zlecenia(), "KLUCZ"));
                KvnTestForm();
            },
        .Save = [this] { dmZlecenia()->PozLeczDojelitZapisz(); },
        .Cancel =
            [this] {
                dmZlecenia()->PozLeczDojelitAnuluj();
                KvnTestForm();
            },
        // Dropping a position's changes leaves the order's window open.
        .CancelEndsModal = [] { return false; },
        .Delete = [this] { dmZlecenia()->PozLeczDojelitUsun(); },
    };
    FDojelit = std::make_unique<TKvnRegisterActions>(*this, std::move(pozycje), dojelit);
    actDojelitNowa = FDojelit->New;
    actDojelitZapisz = FDojelit->Save;
    actDojelitAnuluj = FDojelit->Cancel;
    actDojelitUsun = FDojelit->Delete;
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actDojelitNowa), static_cast<TKvnCustomAction*>(actDojelitZapisz),
          static_cast<TKvnCustomAction*>(actDojelitAnuluj), static_cast<TKvnCustomAction*>(actDojelitUsun)})
        a->AlterVisible = true;
    actDojelitCanEdit = new TKvnAction(list);
    actDojelitCanEdit->SetActionStates(
        QStringLiteral("[FORM]\nISDATA\nZLECENIEZGABINETU\nCANEDIT\nJESTDOJELIT\n!ZLECEDIT\n[USER]\nEDIT\n"));
    actDojelitCanEdit->AlterEnabled = false;
    actDojelitCanEdit->AlterReadOnly = true;
    for (QWidget* w : PanelPozycji->findChildren<QWidget*>())
        if (dynamic_cast<TKvnControl*>(w))
            actDojelitCanEdit->RegisterControl(w);
    actGridEnabled = new TKvnAction(list);
    actGridEnabled->SetActionStates(QStringLiteral("[FORM]\n!EDITDOJELIT\n"));
    actGridEnabled->RegisterControl(gDojelit);

    DodajPrzycisk(actWykonane);
    DodajPrzycisk(actZamknij, QStringLiteral("Zamknij zlecenie stałe"));
    DodajPrzycisk(actDojelitNowa, QStringLiteral("&Nowa pozycja"));
    DodajPrzycisk(actDojelitZapisz, QStringLiteral("Zapisz zmiany pozycji"));
    DodajPrzycisk(actDojelitAnuluj, QStringLiteral("Anuluj zmiany pozycji"));
    DodajPrzycisk(actDojelitUsun, QStringLiteral("Usuń pozycję"));
}

bool TfrmZleceniePielegniarki::Dojelitowe() const {
    const KvnDataSet* z = dmZlecenia() ? dmZlecenia()->Zlecenia() : nullptr;
    return z && z->Active() && LiczbaJesliJest(*z, "PODTYP") == 1;
}

void TfrmZleceniePielegniarki::Install() {
    if (!Installed()) {
        PodlaczZleceniaWizyty();
        srcDojelit->SetDataSet(dmZlecenia()->PozLeczDojelit());
    }
    TfrmZleceniaTemplate::Install();
    FBlokada = Kontekst<TKontekstZlecenia>().Blokada;
    UkryjWykonanie();
    FZleceniaState = dmZlecenia()->Zlecenia()->State();
    if (Dojelitowe())
        dmZlecenia()->PozLeczDojelitOpenZlec(LiczbaJesliJest(*dmZlecenia()->Zlecenia(), "KLUCZ"), false,
                                             true);
    // An enteral order prints its feeding plan.
    actDrukuj->setVisible(Dojelitowe() && DrukSzpitalny());
    KvnTestForm();
}

void TfrmZleceniePielegniarki::KvnTestForm() {
    TfrmZleceniaTemplate::KvnTestForm();
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    if (!dmZlecenia())
        return;
    TKvnClientDataSet& z = *dmZlecenia()->Zlecenia();
    TKvnClientDataSet& d = *dmZlecenia()->PozLeczDojelit();
    const bool dane = GetFormState(QStringLiteral("ISDATA"));
    const bool zlecEdit = dane && Edytowany(z);
    // The feeding positions follow the order's kind while it is browsed.
    if (dane && !zlecEdit) {
        if (Dojelitowe() && !d.Active())
            dmZlecenia()->PozLeczDojelitOpenZlec(LiczbaJesliJest(z, "KLUCZ"), false, true);
        else if (!Dojelitowe() && d.Active()) {
            dmZlecenia()->PozLeczDojelitAnuluj();
            d.Close();
        }
    }
    const bool editDojelit = d.Active() && Edytowany(d);
    const bool jestDojelit = MaWiersz(&d);
    const bool pochodne = dane && (LogiczneJesliJest(z, "SaPochodne") || LogiczneJesliJest(z, "SaProcedury"));
    const bool anulowanaWizyta = FobjDaneWizyty && FobjDaneWizyty->WizytaAnulowana;
    const bool anulowaneZlecenie = dane && TekstJesliJest(z, "ANULOWANO") == u"T";
    const bool edycjaDozwolona = !FBlokada && dane && GetFormState(QStringLiteral("ZLECENIEDOREALIZACJI")) &&
                                 GetFormState(QStringLiteral("ZLECENIEZGABINETU")) &&
                                 GetUserState(QStringLiteral("EDIT")) && !anulowanaWizyta &&
                                 !anulowaneZlecenie;
    SetFormState(QStringLiteral("SAPOCHODNE"), pochodne);
    SetFormState(QStringLiteral("ANULOWANAWIZYTA"), anulowanaWizyta);
    SetFormState(QStringLiteral("ANULOWANEZLECENIE"), anulowaneZlecenie);
    SetFormState(QStringLiteral("CANEDIT"), edycjaDozwolona && !pochodne);
    SetFormState(QStringLiteral("CANEDITZPOCHODNYMI"), edycjaDozwolona);
    SetFormState(QStringLiteral("STALE"), dane && TekstJesliJest(z, "RODZAJ") == u"S");
    SetFormState(QStringLiteral("JESTDOJELIT"), jestDojelit);
    SetFormState(QStringLiteral("EDITDOJELIT"), editDojelit);
    SetFormState(QStringLiteral("DOJELITWYKONANIE"), jestDojelit && LiczbaJesliJest(d, "IlPodan") > 0);
    SetFormState(QStringLiteral("ZLECEDIT"), zlecEdit);
    SetFormState(QStringLiteral("EDIT"), zlecEdit || editDojelit);
    const bool strona = PageControl->currentWidget() == tsDojelitowe;
    SetFormState(QStringLiteral("STRONADOJELIT"), strona);
    const int indeks = PageControl->indexOf(tsDojelitowe);
    PageControl->setTabVisible(indeks, Dojelitowe());
    ePodtyp->SetReadOnly(jestDojelit || !GetFormState(QStringLiteral("CANEDIT")));
    const bool stale = dane && TekstJesliJest(z, "RODZAJ") == u"S";
    pCoDni->setVisible(stale);
    lNaKiedy->setText(stale ? QStringLiteral("ważne do") : QStringLiteral("na kiedy"));
    const bool procedura = dane && LiczbaJesliJest(z, "PROCEDURA") > 0;
    btnProcedura->setVisible(GetFormState(QStringLiteral("CANEDIT")));
    btnProceduraCzysc->setVisible(GetFormState(QStringLiteral("CANEDIT")) && procedura);
}

void TfrmZleceniePielegniarki::actProceduraExecute() {
    int oddzial = ZakladOrg();
    QString nazwa = NazwaZakladuOrg();
    if (FobjDaneWizyty) {
        if (const TKvnOpenDataField* f = FobjDaneWizyty->FindField(QStringLiteral("OddzialSzpitala")))
            oddzial = f->AsInteger();
        if (const TKvnOpenDataField* f = FobjDaneWizyty->FindField(QStringLiteral("NazwaOddzialuSzpitala")))
            nazwa = f->AsString();
    }
    const int procedura = TskProcedury::Wybierz(this, {oddzial, nazwa});
    if (procedura <= 0)
        return;
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    if (!Edytowany(z))
        z.Edit();
    z.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(procedura);
}
