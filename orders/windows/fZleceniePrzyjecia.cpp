#include "orders/windows/fZleceniePrzyjecia.h"

#include "clinic/dAparaturaMedyczna.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnWaitCursor.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "nfz/kolce/gAP_KOLCE.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/rKartaOnkologiczna.h"
#include "orders/windows/rZakladGrafiku.h"
#include "orders/windows/sZleceniaGabinetu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnDataTypes.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmZleceniePrzyjecia::TfrmZleceniePrzyjecia(QWidget* parent) : TfrmZleceniaTemplate(parent) {
    setWindowTitle(QStringLiteral("Zlecenie przyjęcia"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=REJESTRACJA\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=R\n"));
    srcProcedury = new KvnDataSource(this);
    srcAparatura = new KvnDataSource(this);
    BudujStrony();
    BudujAkcjePrzyjecia();
}

TfrmZleceniePrzyjecia::~TfrmZleceniePrzyjecia() {
    ReleaseForm(FskZleceniaGabinetu);
    srcProcedury->SetDataSet(nullptr);
    srcAparatura->SetDataSet(nullptr);
}

void TfrmZleceniePrzyjecia::BudujStrony() {
    auto* form = static_cast<QFormLayout*>(OpisPanel->layout());
    lGodzina = new QLabel(OpisPanel);
    form->addRow(QString(), lGodzina);
    const auto wybor = [this](const QString& pole, const QString& opis, QToolButton*& wybierz,
                              QToolButton*& czysc) {
        auto* w = new QWidget(OpisPanel);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (const QString& f : {pole, opis}) {
            if (f.isEmpty())
                continue;
            l->addWidget(PoleTylkoDoOdczytu(w, f), f == opis ? 1 : 0);
        }
        wybierz = new QToolButton(w);
        wybierz->setText(QStringLiteral("..."));
        czysc = new QToolButton(w);
        czysc->setText(QStringLiteral("x"));
        l->addWidget(wybierz);
        l->addWidget(czysc);
        return w;
    };
    form->addRow(
        QStringLiteral("Rozpoznanie (ICD-10)"),
        wybor(QStringLiteral("CHOROBA"), QStringLiteral("OpisChoroby"), btnChoroba, btnChorobaCzysc));
    form->addRow(QStringLiteral("Procedura"),
                 wybor(QString(), QStringLiteral("OpisProcedury"), btnProcedura, btnProceduraCzysc));
    connect(btnChoroba, &QToolButton::clicked, this,
            [this] { RunReported([this] { actRozpoznanieExecute(); }); });
    connect(btnProcedura, &QToolButton::clicked, this,
            [this] { RunReported([this] { actProceduraExecute(); }); });
    const auto czysc = [this](const char* pole) {
        RunReported([this, pole] {
            KvnDataSet& z = *dmZlecenia()->Zlecenia();
            DoEdycji(z);
            z.FieldByName(QString::fromLatin1(pole)).Clear();
        });
    };
    connect(btnChorobaCzysc, &QToolButton::clicked, this, [czysc] { czysc("CHOROBA"); });
    connect(btnProceduraCzysc, &QToolButton::clicked, this, [czysc] { czysc("PROCEDURA"); });
    const struct {
        const char* pole;
        const char* tytul;
        QStringList slownik;
    } slowniki[] = {
        {"W_KOLEJCE",
         "Kolejka",
         {QStringLiteral("T=Do kolejki"), QStringLiteral("N=Bez kolejki"), QStringLiteral("K=AP KOLCE")}},
        {"PRZYPADEK",
         "Przypadek",
         {QStringLiteral("1=przypadek Stabilny"), QStringLiteral("2=przypadek Pilny")}},
        {"PRZYWROCENIE",
         "Powtórnie",
         {QStringLiteral("1=Po niezgłoszeniu się na wizytę"),
          QStringLiteral("2=Z innej przychodni (zakończenie działalności)")}},
        {"OPEROWANA_STRONA",
         "Operowana strona",
         {QStringLiteral("L=Lewa "), QStringLiteral("P=Prawa "), QStringLiteral("N=Nie dotyczy"),
          QStringLiteral("B=Brak")}},
    };
    for (const auto& s : slowniki) {
        auto* c = new TKvnDBComboBox(OpisPanel);
        c->setObjectName(QString::fromLatin1(s.pole));
        c->SetLocalDictionary(s.slownik);
        c->SetDataSource(srcZlecenia);
        c->SetDataField(QString::fromLatin1(s.pole));
        form->addRow(QString::fromUtf8(s.tytul), c);
    }
    rKartaOnkologiczna = new TrKartaOnkologiczna(OpisPanel);
    rKartaOnkologiczna->SetDataSource(srcZlecenia);
    form->addRow(QString(), rKartaOnkologiczna);
    btnZaklad = new TrZakladGrafiku(OpisPanel);
    btnZaklad->OnWybor = [this](int AZaklad) { RunReported([this, AZaklad] { WybierzZaklad(AZaklad); }); };
    form->addRow(QString(), btnZaklad);
    WierszeTylkoDoOdczytu(*form, OpisPanel,
                          {{"NR_KOLEJKI", "Nr kolejki"},
                           {"WYK_DATA", "Wykonano"},
                           {"SKR_DOSTARCZONE", "Skierowanie dostarczone"},
                           {"GOTOWOSC", "Pacjent gotowy do wizyty"}});

    tsPodstawa = new QWidget(PageControl);
    PageControl->addTab(tsPodstawa, QStringLiteral("Podstawa przyjęcia"));
    auto* podstawa = new QVBoxLayout(tsPodstawa);
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(tsPodstawa);
    rmkPodstawaPrzyjecia->setObjectName(QStringLiteral("rmkPodstawaPrzyjecia"));
    podstawa->addWidget(rmkPodstawaPrzyjecia);

    tsProcedury = new QWidget(PageControl);
    PageControl->addTab(tsProcedury, QStringLiteral("Procedury do wykonania"));
    auto* p = new QVBoxLayout(tsProcedury);
    gProcedury = new TKvnDBGrid(tsProcedury);
    gProcedury->setObjectName(QStringLiteral("gProcedury"));
    gProcedury->SetDataSource(srcProcedury);
    for (const auto& [pole, tytul] :
         {std::pair{"MKPM", "ICD-9"}, std::pair{"Symbol", "Symbol"}, std::pair{"OpisProcedury", "Nazwa"},
          std::pair{"WYK_DATA", "Wykonano"}, std::pair{"OpisOsoby", "Wykonał (-a)"}})
        gProcedury->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gProcedury->ColumnsChanged();
    p->addWidget(gProcedury, 1);
    p->addWidget(new QLabel(QStringLiteral("Uwagi do procedury"), tsProcedury));
    UwagiProcedury = new TKvnDBMemo(tsProcedury);
    UwagiProcedury->setObjectName(QStringLiteral("UWAGIPROCEDURY"));
    UwagiProcedury->SetDataSource(srcProcedury);
    UwagiProcedury->SetDataField(QStringLiteral("UWAGI"));
    p->addWidget(UwagiProcedury);

    tsAparatura = new QWidget(PageControl);
    PageControl->addTab(tsAparatura, QStringLiteral("Aparatura medyczna"));
    auto* a = new QVBoxLayout(tsAparatura);
    gAparatura = new TKvnDBGrid(tsAparatura);
    gAparatura->setObjectName(QStringLiteral("gAparatura"));
    gAparatura->SetDataSource(srcAparatura);
    gAparatura->AddColumn(QStringLiteral("DATA_OD"), QStringLiteral("Na kiedy"));
    gAparatura->AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Aparat"));
    gAparatura->ColumnsChanged();
    a->addWidget(gAparatura, 1);
}

void TfrmZleceniePrzyjecia::BudujAkcjePrzyjecia() {
    TKvnActionList* list = ActionList();
    const QString zlecenie = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n");
    const QString warunki = QStringLiteral("ZLECENIEDOREALIZACJI\nZLECENIEZGABINETU\n!ANULOWANAWIZYTA\n"
                                           "!ANULOWANEZLECENIE\n!BLOKADA\n[USER]\nEDIT\n");
    actUsun->SetActionStates(zlecenie + QStringLiteral("!EDIT\n") + warunki);
    actCanEdit->SetActionStates(zlecenie + warunki);
    for (const char* pole : {"W_KOLEJCE", "PRZYPADEK", "PRZYWROCENIE", "OPEROWANA_STRONA"})
        actCanEdit->RegisterControl(OpisPanel->findChild<QWidget*>(QString::fromLatin1(pole)));

    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    const QString procedury = QStringLiteral("[FORM]\nCANEDIT\n!EDIT\n");
    actNowaProcedura = new TKvnAction(list, QStringLiteral("Nowa procedura"));
    actNowaProcedura->SetActionStates(procedury + QStringLiteral("!EDYCJAPROCEDURY\n"));
    actNowaProcedura->OnExecute = [this](QObject*) {
        PageControl->setCurrentWidget(tsProcedury);
        const KvnDataSet& z = *dmZlecenia()->Zlecenia();
        const int procedura = TskProcedury::Wybierz(
            this, {LiczbaJesliJest(z, "WYK_ZAKLAD"), TekstJesliJest(z, "wyk_NazwaZakladu")});
        if (procedura > 0)
            DodajProcedure(procedura);
    };
    actZapiszProcedure = transakcja(QStringLiteral("Zapisz zmiany procedury"),
                                    procedury + QStringLiteral("EDYCJAPROCEDURY\n"));
    actZapiszProcedure->InsideTransaction = [this](QObject*) { dmZlecenia()->Procedury_zleceniaZapisz(); };
    actAnulujProcedure = new TKvnAction(list, QStringLiteral("Anuluj zmiany procedury"));
    actAnulujProcedure->SetActionStates(QStringLiteral("[FORM]\nEDYCJAPROCEDURY\n"));
    actAnulujProcedure->OnExecute = [this](QObject*) {
        dmZlecenia()->Procedury_zleceniaAnuluj();
        KvnTestForm();
    };
    actUsunProcedure = transakcja(QStringLiteral("Usuń procedurę z wykazu"),
                                  procedury + QStringLiteral("JESTPROCEDURA\n!EDYCJAPROCEDURY\n"));
    actUsunProcedure->BeforeTransaction = [this](QObject*) {
        PageControl->setCurrentWidget(tsProcedury);
        if (!KvnInteraction::Current().AskQuestion(
                QStringLiteral("Czy usunąć procedurę z wykazu do wykonania ?")))
            throw EKvnAbort();
    };
    actUsunProcedure->InsideTransaction = [this](QObject*) { dmZlecenia()->Procedury_zleceniaUsun(); };

    actSkrDostarczone = transakcja(QStringLiteral("Zmiana wskaźnika \"Skierowanie dostarczone\""),
                                   zlecenie + QStringLiteral("!EDIT\n") + warunki);
    actSkrDostarczone->BeforeTransaction = [](QObject*) {
        if (!KvnInteraction::Current().AskQuestion(
                QStringLiteral("Czy zmienić wskaźnik \"Skierowanie dostarczone\" ?")))
            throw EKvnAbort();
    };
    actSkrDostarczone->InsideTransaction = [this](QObject*) { Wskaznik("SKR_DOSTARCZONE"); };
    QString gotowy = zlecenie + QStringLiteral("!EDIT\n") + warunki;
    gotowy.remove(QStringLiteral("ZLECENIEZGABINETU\n"));
    actGotowy = transakcja(QStringLiteral("Zmiana wskaźnika \"Gotowy do wizyty\""), gotowy);
    actGotowy->BeforeTransaction = [](QObject*) {
        if (!KvnInteraction::Current().AskQuestion(
                QStringLiteral("Czy zmienić wskaźnik \"Gotowy do wizyty\" ?")))
            throw EKvnAbort();
    };
    actGotowy->InsideTransaction = [this](QObject*) { Wskaznik("GOTOWOSC"); };

    actZleceniaJednostki = new TKvnAction(list, QStringLiteral("Wykaz zleceń gabinetu"));
    actZleceniaJednostki->SetActionStates(QStringLiteral("[FORM]\nISDATA\n"));
    actZleceniaJednostki->OnExecute = [this](QObject*) {
        const KvnDataSet& z = *dmZlecenia()->Zlecenia();
        const QDate dzien = z.FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime().date();
        OpenForm(FskZleceniaGabinetu, {.Args = {LiczbaJesliJest(z, "WYK_ZAKLAD"),
                                                dzien.isValid() ? int(QDate(1899, 12, 30).daysTo(dzien)) : 0},
                                       .MasterForm = this});
    };
    actAP_KOLCE = new TKvnAction(list, QStringLiteral("Komunikacja z AP-KOLCE"));
    actAP_KOLCE->SetActionStates(QStringLiteral("[FORM]\nISDATA\n!EDIT\n[USER]\nNEW\n"));
    actAP_KOLCE->OnExecute = [this](QObject*) {
        // The dialog takes the visit as its parameter object: the stay and the clinic visit are both.
        TdlgAP_KOLCE::Pokaz(dynamic_cast<QObject*>(WizytaZlecenia()), dmZlecenia(), this);
        KvnTestForm();
    };

    actZapisz->InsideTransaction = [this](QObject*) {
        KvnWaitCursor kursor;
        ZapiszZPobytem();
        dmZlecenia()->ZleceniaZapisz();
    };

    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actNowaProcedura),
          static_cast<TKvnCustomAction*>(actZapiszProcedure),
          static_cast<TKvnCustomAction*>(actAnulujProcedure),
          static_cast<TKvnCustomAction*>(actUsunProcedure), static_cast<TKvnCustomAction*>(actSkrDostarczone),
          static_cast<TKvnCustomAction*>(actGotowy), static_cast<TKvnCustomAction*>(actZleceniaJednostki),
          static_cast<TKvnCustomAction*>(actAP_KOLCE)})
        DodajPrzycisk(a);
}

void TfrmZleceniePrzyjecia::Wskaznik(const char* APole) {
    TdmZlecenia& dm = *dmZlecenia();
    const bool blokada = dm.BlokadaTestuKolejki;
    dm.BlokadaTestuKolejki = true;
    const auto przywroc = qScopeGuard([&dm, blokada] { dm.BlokadaTestuKolejki = blokada; });
    KvnDataSet& z = *dm.Zlecenia();
    z.Edit();
    KvnField& f = z.FieldByName(QString::fromLatin1(APole));
    if (f.AsString().trimmed() == u"T")
        f.Clear();
    else
        f.SetAsString(QStringLiteral("T"));
    dm.ZleceniaZapisz();
}

void TfrmZleceniePrzyjecia::DodajProcedure(int AProcedura) {
    KvnDataSet& p = *dmZlecenia()->Procedury_zlecenia();
    if (p.Active() && p.Locate(QStringLiteral("PROCEDURA"), AProcedura))
        throw EKvnError(QStringLiteral("W wykazie jest już wybrana procedura"));
    dmZlecenia()->NowaProceduraZlecenia(AProcedura);
    KvnTestForm();
}

// At a registration desk a new order of a patient without a stay brings the outpatient stay with
// it: the stay is found or made, takes the order's data and diagnosis, and is saved first.
void TfrmZleceniePrzyjecia::ZapiszZPobytem() {
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    auto* przychodnia = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty);
    if (z.State() != KvnDataSetState::Insert || !przychodnia ||
        przychodnia->RodzajObiektu().trimmed() != u"P" || przychodnia->GrupaZakladow().trimmed() != u"R")
        return;
    TKvnClientDataSet& pobyty = *przychodnia->dmPobyty()->Pobyty();
    if (MaWiersz(&pobyty))
        return;
    const int pacjent = LiczbaJesliJest(z, "PACJENT");
    const int pobyt = przychodnia->PobytDlaPacjenta(pacjent);
    przychodnia->PacjentRejestracji(pacjent, pobyt > 0 ? pobyt : -1, false, true);
    if (Edytowany(pobyty)) {
        try {
            KopiujPola(z, pobyty, QString(), QStringLiteral(",KLUCZ,POBYT,TYP,STAN,RODZAJ,UWAGI,DANE,"),
                       false, true, false, false);
            pobyty.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(TekstJesliJest(z, "CHOROBA"));
            przychodnia->ZapiszPobytRejestracji();
        } catch (...) {
            przychodnia->dmPobyty()->PobytyAnuluj();
            throw;
        }
    }
    z.FieldByName(QStringLiteral("POBYT")).SetAsInteger(LiczbaJesliJest(pobyty, "KLUCZ"));
}

bool TfrmZleceniePrzyjecia::PrawaWizyty(const TobjDaneWizyty& AWizyta, QString& AZakladka,
                                        QString& ATypDotyczy) const {
    const QString stan = AWizyta.State();
    if (AWizyta.GrupaZakladow().trimmed() == u"O" || stan == u"ODDZIAL") {
        AZakladka = QStringLiteral("ODDZIALY");
        ATypDotyczy = QStringLiteral("O");
    } else if (stan == u"GABINETLEKARSKI") {
        AZakladka = QStringLiteral("GABINETY");
        ATypDotyczy = QStringLiteral("P");
    } else if (stan == u"WROTNIA") {
        AZakladka = QStringLiteral("WROTNII");
        ATypDotyczy = QStringLiteral("I");
    } else if (stan == u"ZABIEGOWODIAGNOSTYCZNY") {
        ATypDotyczy = AWizyta.GrupaZakladow().trimmed();
        AZakladka = ATypDotyczy == u"D" ? QStringLiteral("DIAGNOSTYKA") : QStringLiteral("ZABIEGI");
    } else {
        return false;
    }
    return true;
}

void TfrmZleceniePrzyjecia::Install() {
    if (!Installed()) {
        PodlaczZleceniaWizyty();
        srcProcedury->SetDataSet(dmZlecenia()->Procedury_zlecenia());
        const KvnDataSet& z = *dmZlecenia()->Zlecenia();
        FGrupa = TekstJesliJest(z, "wyk_GrupaZakladu");
        if (ZProcedurami()) {
            dmZlecenia()->OtwarcieProcedurZlecenia();
        } else {
            PageControl->removeTab(PageControl->indexOf(tsProcedury));
            for (TKvnCustomAction* a : {static_cast<TKvnCustomAction*>(actNowaProcedura),
                                        static_cast<TKvnCustomAction*>(actZapiszProcedure),
                                        static_cast<TKvnCustomAction*>(actAnulujProcedure),
                                        static_cast<TKvnCustomAction*>(actUsunProcedure)})
                a->setVisible(false);
        }
        actDrukuj->setVisible(Kontekst<TKontekstZlecenia>().Drukuj && DrukSzpitalny());
        // A new order booked outside the duty's schedule may go to another unit where the duty's
        // unit allows it, as in the booking.
        if (ModalForm() && z.State() == KvnDataSetState::Insert && LiczbaJesliJest(z, "DYZUR") > 0 &&
            !TekstJesliJest(z, "POZAGRAFIKIEM").isEmpty())
            btnZaklad->Przygotuj(LiczbaJesliJest(z, "WYK_ZAKLAD"));
    }
    TfrmZleceniaTemplate::Install();
    FBlokada = Kontekst<TKontekstZlecenia>().Blokada;
    PageControl->setCurrentIndex(0);
    FZleceniaState = dmZlecenia()->Zlecenia()->State();
    KvnDataSet* zlecenia = dmZlecenia()->Zlecenia();
    rmkPodstawaPrzyjecia->SetBlokada(true);
    rmkPodstawaPrzyjecia->Install(FobjDaneWizyty, zlecenia, zlecenia, true,
                                  FobjDaneWizyty && FobjDaneWizyty->RodzajObiektu().trimmed() == u"P", false);
    rmkPodstawaPrzyjecia->SetSkierowaniaDlaZakladu(
        MaWiersz(zlecenia) ? LiczbaJesliJest(*zlecenia, "WYK_ZAKLAD") : 0);
    KvnTestForm();
    OtworzAparature();
}

void TfrmZleceniePrzyjecia::WybierzZaklad(int AZaklad) {
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("WYK_ZAKLAD")).SetAsInteger(AZaklad);
    rmkPodstawaPrzyjecia->SetSkierowaniaDlaZakladu(AZaklad);
    KvnTestForm();
}

void TfrmZleceniePrzyjecia::OtworzAparature() {
    if (!FdmAparaturaMedyczna) {
        FdmAparaturaMedyczna = std::make_unique<TdmAparaturaMedyczna>();
        srcAparatura->SetDataSet(FdmAparaturaMedyczna->RezerwacjeAparatury());
    }
    const KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const int zlecenie = MaWiersz(z) ? LiczbaJesliJest(z, "KLUCZ") : 0;
    FdmAparaturaMedyczna->RezerwacjeAparaturyOtworz(0, 0, zlecenie);
    const TKvnClientDataSet* rezerwacje = FdmAparaturaMedyczna->RezerwacjeAparatury();
    PageControl->setTabVisible(PageControl->indexOf(tsAparatura),
                               rezerwacje->Active() && rezerwacje->RecordCount() > 0);
}

void TfrmZleceniePrzyjecia::KvnTestForm() {
    TfrmZleceniaTemplate::KvnTestForm();
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    if (!dmZlecenia())
        return;
    const KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const bool dane = GetFormState(QStringLiteral("ISDATA"));
    const bool anulowanaWizyta = FobjDaneWizyty && FobjDaneWizyty->WizytaAnulowana;
    const bool anulowane = dane && TekstJesliJest(z, "ANULOWANO") == u"T";
    const bool pozaGrafikiem = dane && !TekstJesliJest(z, "POZAGRAFIKIEM").isEmpty();
    const bool zGrafiku = dane && LiczbaJesliJest(z, "DYZUR") > 0 && !pozaGrafikiem;
    const bool canEdit = !FBlokada && dane && GetFormState(QStringLiteral("ZLECENIEDOREALIZACJI")) &&
                         GetFormState(QStringLiteral("ZLECENIEZGABINETU")) &&
                         GetUserState(QStringLiteral("EDIT")) && !anulowanaWizyta && !anulowane;
    SetFormState(QStringLiteral("ANULOWANAWIZYTA"), anulowanaWizyta);
    SetFormState(QStringLiteral("ANULOWANEZLECENIE"), anulowane);
    SetFormState(QStringLiteral("ZGRAFIKU"), zGrafiku);
    SetFormState(QStringLiteral("BLOKADA"), FBlokada);
    SetFormState(QStringLiteral("CANEDIT"), canEdit);
    if (ZProcedurami()) {
        const KvnDataSet& p = *dmZlecenia()->Procedury_zlecenia();
        SetFormState(QStringLiteral("JESTPROCEDURA"), MaWiersz(&p));
        SetFormState(QStringLiteral("EDYCJAPROCEDURY"), p.Active() && Edytowany(p));
        UwagiProcedury->SetReadOnly(!(canEdit && MaWiersz(&p) && !Edytowany(z)));
    }
    // A booked date is the schedule's; outside the schedule it shows with its hour.
    Na_kiedy->SetReadOnly(pozaGrafikiem || zGrafiku || !canEdit);
    lGodzina->setText(
        pozaGrafikiem && dane
            ? z.FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime().toString(QStringLiteral("HH:mm"))
            : QString());
    lGodzina->setVisible(pozaGrafikiem);
    btnDo_kogo->setVisible(dane && LiczbaJesliJest(z, "DYZUR") <= 0 && canEdit);
    btnDo_kogoCzysc->setVisible(btnDo_kogo->isVisible() && LiczbaJesliJest(z, "DO_KOGO") > 0);
    btnChoroba->setVisible(canEdit);
    btnChorobaCzysc->setVisible(canEdit && !TekstJesliJest(z, "CHOROBA").isEmpty());
    btnProcedura->setVisible(canEdit);
    btnProceduraCzysc->setVisible(canEdit && LiczbaJesliJest(z, "PROCEDURA") > 0);
    rKartaOnkologiczna->SetReadOnly(!canEdit);
    btnZaklad->setEnabled(canEdit);
    if (rmkPodstawaPrzyjecia->dsPodstawa()->DataSet() && rmkPodstawaPrzyjecia->Blokada() == canEdit) {
        rmkPodstawaPrzyjecia->SetBlokada(!canEdit);
        rmkPodstawaPrzyjecia->ActionListKvnTestForm();
    }
}

void TfrmZleceniePrzyjecia::actRozpoznanieExecute() {
    const QString kod = TtrSeekICD10::Wybierz(this);
    if (kod.trimmed().isEmpty())
        return;
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("CHOROBA")).SetAsString(kod.trimmed());
}

void TfrmZleceniePrzyjecia::actProceduraExecute() {
    KvnDataSet& z = *dmZlecenia()->Zlecenia();
    const int procedura = TskProcedury::Wybierz(
        this, {LiczbaJesliJest(z, "WYK_ZAKLAD"), TekstJesliJest(z, "wyk_NazwaZakladu")});
    if (procedura <= 0)
        return;
    DoEdycji(z);
    z.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(procedura);
}
