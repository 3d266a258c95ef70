#include "orders/windows/fZleceniaOddzialu.h"

#include "admission/gZleceniePrzyjecia.h"

#include "clinic/fDoLaboratorium.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "orders/schedules/dGrafiki.h"
#include "orders/windows/fSkierowanie.h"
#include "orders/windows/fZleceniePielegniarki.h"
#include "orders/windows/fZleceniePrzyjecia.h"
#include "p1/fSkierowaniaZP1.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

TfrmZleceniaOddzialu::TfrmZleceniaOddzialu(QWidget* parent)
    : TkvnEditForm(parent), m_warunkiGrafiku(std::make_unique<TKvnOpenDataObject>()),
      m_dyzur(std::make_unique<TDyzurLekPiel>()) {
    setWindowTitle(QStringLiteral("Zlecenia, skierowania"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    srcZlecenia = new KvnDataSource(this);
    srcPacjenci = new KvnDataSource(this);
    BudujOkno();
    BudujAkcje();
}

TfrmZleceniaOddzialu::~TfrmZleceniaOddzialu() {
    srcZlecenia->SetDataSet(nullptr);
    srcPacjenci->SetDataSet(nullptr);
    if (FobjSzpitala && FobjSzpitala->DyzurLekPiel == m_dyzur.get())
        FobjSzpitala->DyzurLekPiel = nullptr;
}

void TfrmZleceniaOddzialu::BudujOkno() {
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(2, 2, 2, 2);
    for (const char* pole : {"NazwImieAdres", "PESEL"}) {
        auto* e = new TKvnDBEdit(TopPanel);
        e->setObjectName(QString::fromLatin1(pole));
        e->SetDataSource(srcPacjenci);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(true);
        top->addWidget(e, pole[0] == 'N' ? 3 : 1);
    }
    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    auto* obszar = new QWidget(MainPanel);
    mainLayout->insertWidget(0, obszar, 1);
    auto* uklad = new QVBoxLayout(obszar);
    uklad->setContentsMargins(0, 0, 0, 0);

    auto* warunki = new QWidget(obszar);
    auto* w = new QHBoxLayout(warunki);
    w->setContentsMargins(0, 0, 0, 0);
    w->addWidget(new QLabel(QStringLiteral("Rodzaj zlecenia"), warunki));
    cbRodzaj = new QComboBox(warunki);
    cbRodzaj->addItems({QStringLiteral("Wszystko"), QStringLiteral("Na badanie lekarskie"),
                        QStringLiteral("Do laboratorium"), QStringLiteral("Na badanie diagnostyczne"),
                        QStringLiteral("Na zabieg"), QStringLiteral("Skierowanie wystawione"),
                        QStringLiteral("Dla pielęgniarki"), QStringLiteral("Skierowanie pobrane (z P1)")});
    w->addWidget(cbRodzaj);
    w->addWidget(new QLabel(QStringLiteral("Zlecenia"), warunki));
    cbWarunki = new QComboBox(warunki);
    cbWarunki->addItems({QStringLiteral("Bieżące"), QStringLiteral("Do realizacji"),
                         QStringLiteral("Wystawione w okresie"), QStringLiteral("Na dzisiaj")});
    w->addWidget(cbWarunki);
    eOd = new QDateEdit(warunki);
    eOd->setCalendarPopup(true);
    eDo = new QDateEdit(warunki);
    eDo->setCalendarPopup(true);
    w->addWidget(new QLabel(QStringLiteral("Od"), warunki));
    w->addWidget(eOd);
    w->addWidget(new QLabel(QStringLiteral("Do"), warunki));
    w->addWidget(eDo);
    cbTylkoBiezacego = new QCheckBox(QStringLiteral("Tylko z bieżącego oddziału"), warunki);
    w->addWidget(cbTylkoBiezacego);
    w->addStretch(1);
    uklad->addWidget(warunki);
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this,
            [this](int i) { Warunek("RodzajZlecenGabinetu", i); });
    connect(cbWarunki, &QComboBox::currentIndexChanged, this,
            [this](int i) { Warunek("WarunkiZlecenGabinetu", i); });
    connect(eOd, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { Warunek("DataOdZlecenGabinetu", QDateTime(d, QTime(0, 0))); });
    connect(eDo, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { Warunek("DataDoZlecenGabinetu", QDateTime(d, QTime(0, 0))); });
    connect(cbTylkoBiezacego, &QCheckBox::toggled, this,
            [this](bool b) { Warunek("TylkoZleceniaBiezacegoGabinetu", b); });

    gZlecenia = new TKvnDBGrid(obszar);
    gZlecenia->setObjectName(QStringLiteral("gZlecenia"));
    gZlecenia->SetDataSource(srcZlecenia);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"DATA", "Z dnia"},
                   {"NA_KIEDY", "Na/do kiedy"},
                   {"OpisSerii", " "},
                   {"OpisZlecenia", "Zlecenie"},
                   {"wyk_NazwaZakladu", "Gdzie"},
                   {"Do_OsobyIProcedura", "Do kogo"},
                   {"OpisSkierowania", "Skierowanie"}};
    for (const auto& k : kolumny)
        gZlecenia->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    gZlecenia->ColumnsChanged();
    gZlecenia->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    connect(gZlecenia, &QAbstractItemView::doubleClicked, this, [this] {
        RunReported([this] {
            if (actOpisZlecenia->isEnabled())
                actOpisZlecenia->Execute();
        });
    });
    uklad->addWidget(gZlecenia, 1);

    auto* szczegoly = new QWidget(obszar);
    auto* s = new QGridLayout(szczegoly);
    s->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* pole;
        const char* tytul;
        int wiersz;
        int kolumna;
    } pola[] = {{"OpisTypu", "", 0, 0},
                {"DATA", "z", 0, 2},
                {"NA_KIEDY", "na", 0, 4},
                {"OpisStanu", "Stan", 1, 0},
                {"wyk_NazwaZakladu", "Gdzie", 1, 2},
                {"Do_OsobyNazwImie", "Do kogo", 1, 4},
                {"Zlc_OsobyNazwImie", "Przez", 2, 0},
                {"zlc_NazwaZakladu", "Wystawione w", 2, 2},
                {"WYK_DATA", "wykonano", 2, 4},
                {"CHOROBA", "Rozpoznanie", 3, 0},
                {"OpisChoroby", "", 3, 2},
                {"OpisProcedury", "Procedura", 4, 0}};
    for (const auto& p : pola) {
        s->addWidget(new QLabel(QString::fromUtf8(p.tytul), szczegoly), p.wiersz, p.kolumna);
        auto* e = new TKvnDBEdit(szczegoly);
        e->setObjectName(QStringLiteral("d") + QString::fromLatin1(p.pole));
        e->SetDataSource(srcZlecenia);
        e->SetDataField(QString::fromLatin1(p.pole));
        e->SetReadOnly(true);
        s->addWidget(e, p.wiersz, p.kolumna + 1);
    }
    uklad->addWidget(szczegoly);
}

void TfrmZleceniaOddzialu::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const QString wspolne =
        QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTPACJENT\nJESTPOBYT\n!GABINETEDIT\n"
                       "!ANULOWANAWIZYTA\n!ARCHIWUM\n");
    const auto akcja = [list, &wspolne](const QString& caption, const QString& dalsze) {
        return NowaAkcja<TKvnAction>(list, caption, wspolne + dalsze + QStringLiteral("[USER]\nEDIT\n"));
    };
    actDoGabinetu = akcja(QStringLiteral("Do gabinetu"), QStringLiteral("DOGABINETU\n"));
    actNaBadanie = akcja(QStringLiteral("Na badanie"), QStringLiteral("NABADANIE\n"));
    actNaZabieg = akcja(QStringLiteral("Na zabieg"), QStringLiteral("NAZABIEG\n"));
    actDolaboratorium = akcja(QStringLiteral("Laboratorium"), QStringLiteral("DOLABORATORIUM\n"));
    actSkierowanie = akcja(QStringLiteral("Skierowanie"), QStringLiteral("DOGABINETU\n"));
    actDlaPielegniarki = akcja(QStringLiteral("Dla pielęgniarki"), QString());
    actDlaPielegniarki->OnExecute = [this](QObject*) { actDlaPielegniarkiExecute(); };
    actSkierowanie->OnExecute = [this](QObject*) { actSkierowanieExecute(); };
    actOpisZlecenia = new TKvnAction(list, QStringLiteral("Dane zlecenia"));
    actOpisZlecenia->SetActionStates(QStringLiteral("[FORM]\nJESTWYKAZZLECENPACJENTA\n!GABINETEDIT\n"));
    actOpisZlecenia->OnExecute = [this](QObject*) { actOpisZleceniaExecute(); };
    const QByteArray stanyUsuniecia =
        (wspolne + QStringLiteral("JESTWYKAZZLECENPACJENTA\nZLECENIEZGABINETU\nZLECENIEDOREALIZACJI\n"
                                  "!ANULOWANEZLECENIE\n!SAPOCHODNE\n[USER]\nEDIT\n"))
            .toUtf8();
    TKvnRegisterActions::Options opcje{.DeleteQuestion = "Czy usunąć dane zlecenia z systemu ?",
                                       .Commands = {{{.Built = false},
                                                     {.Built = false},
                                                     {.Built = false},
                                                     {.Built = false},
                                                     {.States = stanyUsuniecia.constData()},
                                                     {.Built = false}}},
                                       .Placed = false};
    FKomendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{.Delete = [this] { FobjSzpitala->dmZlecenia()->ZleceniaUsun(); }},
        opcje);
    actUsun = FKomendy->Delete;

    mnGabinety = new QMenu(this);
    mnBadania = new QMenu(this);
    mnZabiegi = new QMenu(this);
    mnLaboratoria = new QMenu(this);
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Zlecenia"));
    auto* popup = new QMenu(this);
    const struct {
        TKvnCustomAction* akcja;
        QMenu* jednostki;
    } pozycje[] = {{actDoGabinetu, mnGabinety}, {actNaBadanie, mnBadania},
                   {actNaZabieg, mnZabiegi},    {actDolaboratorium, mnLaboratoria},
                   {actSkierowanie, nullptr},   {actDlaPielegniarki, nullptr},
                   {actOpisZlecenia, nullptr},  {actUsun, nullptr}};
    for (const auto& p : pozycje) {
        auto* b = new TKvnBitBtn(p.akcja->text(), TopCategoryPanelGroup);
        b->SetKvnAction(p.akcja);
        layout->addWidget(b);
        if (p.jednostki) {
            // The button and the menu item show the units; the action only steers them.
            static_cast<TKvnAction*>(p.akcja)->OnExecute = [b, m = p.jednostki](QObject*) {
                m->popup(b->mapToGlobal(QPoint(0, b->height())));
            };
            QMenu* podmenu = popup->addMenu(p.akcja->text());
            connect(p.akcja, &QAction::changed, podmenu, [podmenu, a = p.akcja] {
                podmenu->setEnabled(a->isEnabled());
                podmenu->menuAction()->setVisible(a->isVisible());
            });
            connect(podmenu, &QMenu::aboutToShow, podmenu, [podmenu, m = p.jednostki] {
                podmenu->clear();
                podmenu->addActions(m->actions());
            });
        } else {
            popup->addAction(p.akcja);
        }
        menu->addAction(p.akcja);
    }
    popup->addSeparator();
    popup->addAction(actDokowanie);
    popup->addAction(actOdlaczenie);
    gZlecenia->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gZlecenia, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(gZlecenia->viewport()->mapToGlobal(p)); });
}

QList<std::pair<int, QString>> TfrmZleceniaOddzialu::Jednostki(const QString& AGrupa) const {
    return TdmZlecenia::JednostkiObslugiwane(AGrupa);
}

void TfrmZleceniaOddzialu::BudujMenu(QMenu* AMenu, const QString& AGrupa, const QString& ATyp,
                                     const char* AStan) {
    AMenu->clear();
    const auto jednostki = Jednostki(AGrupa);
    for (const auto& [klucz, nazwa] : jednostki) {
        QAction* a = AMenu->addAction(nazwa);
        a->setData(klucz);
        connect(a, &QAction::triggered, this, [this, ATyp, klucz] {
            RunReported([this, ATyp, klucz] {
                if (ATyp == u"L")
                    ZlecenieDoLaboratorium(klucz);
                else
                    ZlecenieDoJednostki(ATyp, klucz);
            });
        });
    }
    SetFormState(QString::fromLatin1(AStan), !jednostki.isEmpty());
}

void TfrmZleceniaOddzialu::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        FobjSzpitala->DyzurLekPiel = m_dyzur.get();
        srcZlecenia->SetDataSet(FobjSzpitala->dmZlecenia()->Zlecenia());
        srcPacjenci->SetDataSet(FobjSzpitala->dmPacjenci()->Pacjenci());
        m_ustawianie = true;
        const QDate dzis = KvnClock::Instance().Now().date();
        for (const char* pole : {"DataOdZlecenGabinetu", "DataDoZlecenGabinetu"})
            FobjSzpitala->FieldByName(QString::fromLatin1(pole))->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
        eOd->setDate(dzis);
        eDo->setDate(dzis);
        cbRodzaj->setCurrentIndex(Liczba(*FobjSzpitala, "RodzajZlecenGabinetu"));
        cbWarunki->setCurrentIndex(Liczba(*FobjSzpitala, "WarunkiZlecenGabinetu"));
        cbTylkoBiezacego->setChecked(Logiczne(*FobjSzpitala, "TylkoZleceniaBiezacegoGabinetu"));
        m_ustawianie = false;
        BudujMenu(mnGabinety, QStringLiteral("P"), QStringLiteral("B"), "DOGABINETU");
        BudujMenu(mnBadania, QStringLiteral("D"), QStringLiteral("G"), "NABADANIE");
        BudujMenu(mnZabiegi, QStringLiteral("Z"), QStringLiteral("A"), "NAZABIEG");
        BudujMenu(mnLaboratoria, QStringLiteral("L"), QStringLiteral("L"), "DOLABORATORIUM");
    }
    TkvnEditForm::Install();
    KvnTestForm();
}

void TfrmZleceniaOddzialu::Warunek(const char* APole, const QVariant& AWartosc) {
    if (m_ustawianie || !FobjSzpitala)
        return;
    FobjSzpitala->FieldByName(QString::fromLatin1(APole))->SetAsVariant(AWartosc);
    const bool okres = cbWarunki->currentIndex() == 2;
    eOd->setVisible(okres);
    eDo->setVisible(okres);
    RunReported([this] { OtworzZlecenia(); });
}

void TfrmZleceniaOddzialu::OtworzZlecenia() {
    if (!FobjSzpitala || FobjSzpitala->Pobyt() <= 0)
        return;
    const KvnDataSet& pobyty = *FobjSzpitala->dmPobyty()->Pobyty();
    const bool pobyt = MaWiersz(&pobyty);
    TdmZlecenia& dm = *FobjSzpitala->dmZlecenia();
    dm.ZleceniaOtworz(*FobjSzpitala, true, pobyt ? TekstJesliJest(pobyty, "SKR_ROOT") : QString(),
                      pobyt ? TekstJesliJest(pobyty, "SKR_EXTENSION") : QString());
    if (MaWiersz(dm.Zlecenia()))
        dm.Zlecenia()->Last();
    KvnTestForm();
}

void TfrmZleceniaOddzialu::ResetWarunkow() {
    if (cbRodzaj->currentIndex() == 0 && cbWarunki->currentIndex() != 2)
        return;
    m_ustawianie = true;
    cbRodzaj->setCurrentIndex(0);
    cbWarunki->setCurrentIndex(0);
    m_ustawianie = false;
    FobjSzpitala->FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->SetAsInteger(0);
    FobjSzpitala->FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))->SetAsInteger(0);
    eOd->setVisible(false);
    eDo->setVisible(false);
    gZlecenia->CloseFilter();
    OtworzZlecenia();
}

void TfrmZleceniaOddzialu::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), FobjSzpitala != nullptr);
    if (!FobjSzpitala)
        return;
    const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    const KvnDataSet& z = *FobjSzpitala->dmZlecenia()->Zlecenia();
    SetFormState(QStringLiteral("ANULOWANAWIZYTA"), FobjSzpitala->WizytaAnulowana);
    SetFormState(QStringLiteral("JESTPACJENT"), MaWiersz(FobjSzpitala->dmPacjenci()->Pacjenci()));
    SetFormState(QStringLiteral("JESTPOBYT"), MaWiersz(pobyty));
    SetFormState(QStringLiteral("GABINETEDIT"), EdycjaObiektu());
    SetFormState(QStringLiteral("ARCHIWUM"), !MoznaEdytowac());
    const bool jest = MaWiersz(&z) && !Edytowany(z);
    SetFormState(QStringLiteral("JESTWYKAZZLECENPACJENTA"), jest);
    SetFormState(QStringLiteral("ZLECENIEZGABINETU"),
                 jest && LiczbaJesliJest(z, "ZAKLAD") == FobjSzpitala->Zaklad());
    SetFormState(QStringLiteral("ZLECENIEDOREALIZACJI"), jest && TekstJesliJest(z, "STAN") == u"D");
    SetFormState(QStringLiteral("ANULOWANEZLECENIE"), jest && TekstJesliJest(z, "ANULOWANO") == u"T");
    const auto logiczne = [&z](const char* pole) {
        const KvnField* f = z.FindField(QString::fromLatin1(pole));
        return f && f->AsBoolean();
    };
    SetFormState(QStringLiteral("SAPOCHODNE"), jest && (logiczne("SaPochodne") || logiczne("SaProcedury")));
}

// --- New orders ----------------------------------------------------------------------------------------

bool TfrmZleceniaOddzialu::EdycjaObiektu() const {
    return FobjSzpitala->EdycjaOddzialu();
}

bool TfrmZleceniaOddzialu::MoznaEdytowac() const {
    return FobjSzpitala->FCanEditDaneOddzialu;
}

QDateTime TfrmZleceniaOddzialu::DataZlecenia() const {
    const QDateTime teraz = KvnClock::Instance().Now();
    const KvnDataSet& ruch = *FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    const KvnField* wypis = MaWiersz(&ruch) ? ruch.FindField(QStringLiteral("WYP_DATA")) : nullptr;
    if (wypis && !wypis->IsNull() && wypis->AsDateTime() < teraz)
        return wypis->AsDateTime();
    return teraz;
}

void TfrmZleceniaOddzialu::NoweZlecenie(const QString& ATyp, bool AZOddzialu) {
    TobjSzpitala& obj = *FobjSzpitala;
    TdmZlecenia& dm = *obj.dmZlecenia();
    const KvnDataSet& pobyt = *obj.dmPobyty()->Pobyty();
    const QDateTime data = DataZlecenia();
    dm.ZleceniaAppend();
    KvnDataSet& z = *dm.Zlecenia();
    const auto ustaw = [&z](const char* name, const QVariant& value) {
        z.FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
    };
    ustaw("PACJENT", obj.Pacjent());
    ustaw("POBYT", obj.Pobyt());
    ustaw("ZAKLAD", obj.Zaklad());
    ustaw("WIZYTA", obj.Wizyta());
    ustaw("DATA", data);
    if (AZOddzialu)
        obj.ZlecenieZOddzialu(pobyt, z, data, *obj.dmRuchSzpitalny()->RuchOddzialowy());
    ustaw("TYP", ATyp);
    ustaw("RODZAJ", QStringLiteral("J"));
    ustaw("STAN", QStringLiteral("D"));
    if (const int lekarz = obj.DomyslnyLekarz(QStringLiteral("L")); lekarz > 0)
        ustaw("ZLC_OSOBA", lekarz);
    ustaw("ZLC_ZAKLAD", obj.Zaklad());
}

void TfrmZleceniaOddzialu::ZlecenieDoJednostki(const QString& ATyp, int AZaklad) {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.dmZlecenia()->ZleceniaTestNFZiPodpisuBeforeInsert(obj.Pacjent(), obj.Pobyt(), obj.Wizyta());
    ResetWarunkow();
    obj.FieldByName(QStringLiteral("TypZleceniaGrafiku"))->SetAsString(QStringLiteral("R"));
    m_warunkiGrafiku->FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(AZaklad);
    m_warunkiGrafiku->FieldByName(QStringLiteral("BezNieobecnosciBlokad"))->SetAsBoolean(true);
    const QDate dzis = KvnClock::Instance().Now().date();
    const QDate wolna = obj.dmGrafiki()->PierwszaWolna(*m_warunkiGrafiku, dzis, true, {});
    if (wolna.isValid()) {
        m_warunkiGrafiku->FieldByName(QStringLiteral("PoczTygodniaGrafiku"))
            ->SetAsDateTime(QDateTime(wolna, QTime(0, 0)));
        m_warunkiGrafiku->FieldByName(QStringLiteral("KonTygodniaGrafiku"))
            ->SetAsDateTime(QDateTime(wolna.addDays(14), QTime(0, 0)));
        TdmGrafiki& grafiki = *obj.dmGrafiki();
        grafiki.WykazGrafikowOtworz(*m_warunkiGrafiku);
        const KvnDataSet& dyzury = *grafiki.WykazDyzorow();
        if (!MaWiersz(&dyzury))
            throw EKvnError(QStringLiteral("Brak wolnego dyżuru"));
        TDyzurLekPiel& d = *m_dyzur;
        d.klucz = LiczbaJesliJest(dyzury, "KLUCZ");
        d.osoba = LiczbaJesliJest(dyzury, "OSOBA");
        d.NazwiskoImie = TekstJesliJest(dyzury, "OpisOsoby");
        d.zaklad = LiczbaJesliJest(dyzury, "ZAKLAD");
        d.OpisZakladu = TekstJesliJest(dyzury, "OPISZAKLADU");
        d.GrupaZakladu = TekstJesliJest(dyzury, "GRUPAZAKLADU");
        d.Kolejki_ocz = TekstJesliJest(dyzury, "Kolejki_ocz");
        d.ModulObslugi = TekstJesliJest(dyzury, "ModulObslugi");
        d.typ_dyzuru = TekstJesliJest(dyzury, "TYP_DYZURU");
        d.opisTypu = TekstJesliJest(dyzury, "OPIS_TYPU_DYZURU");
        d.data_od = dyzury.FieldByName(QStringLiteral("DATA_OD")).AsDateTime();
        d.data_do = dyzury.FieldByName(QStringLiteral("DATA_DO")).AsDateTime();
        d.limit = LiczbaJesliJest(dyzury, "LIMIT_W");
        d.jednorazowo = LiczbaJesliJest(dyzury, "jednorazowo");
        d.lp_start = LiczbaJesliJest(dyzury, "Lp_start");
        d.NormaPacjentow = LiczbaJesliJest(dyzury, "NormaPacjentow");
        d.IloscPacjentow = LiczbaJesliJest(dyzury, "PacjenciOgolem");
        d.Zlecenia = TekstJesliJest(dyzury, "ZLECENIA");
        d.KodNieobecnosci = TekstJesliJest(dyzury, "KOD_NIEOBECNOSCI");
        obj.DyzurLekPiel = m_dyzur.get();
        QPointer<TdlgZleceniePrzyjecia> rezerwacja;
        ExecuteDialog(rezerwacja, TKontekstZleceniaPrzyjecia{.Szpital = &obj}, true, this);
        OtworzZlecenia();
        return;
    }
    NoweZlecenie(ATyp, true);
    KvnDataSet& z = *obj.dmZlecenia()->Zlecenia();
    z.FieldByName(QStringLiteral("WYK_ZAKLAD")).SetAsInteger(AZaklad);
    if (z.FieldByName(QStringLiteral("NA_KIEDY")).IsNull())
        z.FieldByName(QStringLiteral("NA_KIEDY"))
            .SetAsDateTime(z.FieldByName(QStringLiteral("DATA")).AsDateTime());
    QPointer<TfrmZleceniePrzyjecia> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Kontekst = TKontekstZlecenia{.Wizyta = FobjSzpitala, .Drukuj = true},
                    .Modal = true,
                    .MasterForm = this,
                    .ZakladOrg = ZakladOrg(),
                    .NazwaZakladuOrg = NazwaZakladuOrg()});
    OtworzZlecenia();
}

// A laboratory keeps no bookings here even where it has duty schedules: its order is of the day,
// routine unless the laboratory window says otherwise.
void TfrmZleceniaOddzialu::ZlecenieDoLaboratorium(int AZaklad) {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.dmZlecenia()->ZleceniaTestNFZiPodpisuBeforeInsert(obj.Pacjent(), obj.Pobyt(), obj.Wizyta());
    ResetWarunkow();
    NoweZlecenie(QStringLiteral("L"), true);
    KvnDataSet& z = *obj.dmZlecenia()->Zlecenia();
    z.FieldByName(QStringLiteral("WYK_ZAKLAD")).SetAsInteger(AZaklad);
    z.FieldByName(QStringLiteral("NA_KIEDY"))
        .SetAsDateTime(QDateTime(z.FieldByName(QStringLiteral("DATA")).AsDateTime().date(), QTime(0, 0)));
    z.FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("L"));
    z.FieldByName(QStringLiteral("PILNOSC")).SetAsString(QStringLiteral("R"));
    QPointer<TfrmDoLaboratorium> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {AZaklad, true},
                    .ParamObject = FobjSzpitala,
                    .Modal = true,
                    .MasterForm = this,
                    .ZakladOrg = ZakladOrg(),
                    .NazwaZakladuOrg = NazwaZakladuOrg()});
    OtworzZlecenia();
}

void TfrmZleceniaOddzialu::actDlaPielegniarkiExecute() {
    NoweZlecenie(QStringLiteral("P"), false);
    KvnDataSet& z = *FobjSzpitala->dmZlecenia()->Zlecenia();
    z.FieldByName(QStringLiteral("NA_KIEDY"))
        .SetAsDateTime(z.FieldByName(QStringLiteral("DATA")).AsDateTime());
    QPointer<TfrmZleceniePielegniarki> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Kontekst = TKontekstZlecenia{.Wizyta = FobjSzpitala},
                    .Modal = true,
                    .MasterForm = this,
                    .ZakladOrg = ZakladOrg(),
                    .NazwaZakladuOrg = NazwaZakladuOrg()});
    OtworzZlecenia();
}

void TfrmZleceniaOddzialu::actSkierowanieExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.dmZlecenia()->ZleceniaTestNFZiPodpisuBeforeInsert(obj.Pacjent(), obj.Pobyt(), obj.Wizyta());
    ResetWarunkow();
    NoweZlecenie(QStringLiteral("S"), true);
    KvnDataSet& z = *obj.dmZlecenia()->Zlecenia();
    z.FieldByName(QStringLiteral("WYK_ZAKLAD")).Clear();
    z.FieldByName(QStringLiteral("NA_KIEDY")).Clear();
    QPointer<TfrmSkierowanie> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Kontekst = TKontekstZlecenia{.Wizyta = FobjSzpitala},
                    .Modal = true,
                    .MasterForm = this,
                    .ZakladOrg = ZakladOrg(),
                    .NazwaZakladuOrg = NazwaZakladuOrg()});
    OtworzZlecenia();
}

void TfrmZleceniaOddzialu::actOpisZleceniaExecute() {
    if (EdycjaObiektu())
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    const QString typ = TekstJesliJest(*FobjSzpitala->dmZlecenia()->Zlecenia(), "TYP");
    const int klucz = LiczbaJesliJest(*FobjSzpitala->dmZlecenia()->Zlecenia(), "KLUCZ");
    const bool blokada = !MoznaEdytowac();
    const TOpenFormParams wspolne{.ParamObject = FobjSzpitala,
                                  .Modal = true,
                                  .MasterForm = this,
                                  .ZakladOrg = ZakladOrg(),
                                  .NazwaZakladuOrg = NazwaZakladuOrg()};
    const auto zlecenie = [&wspolne](const TKontekstZlecenia& AKontekst) {
        TOpenFormParams params = wspolne;
        params.ParamObject = nullptr;
        params.Kontekst = AKontekst;
        return params;
    };
    if (typ == u"B" || typ == u"G" || typ == u"A") {
        QPointer<TfrmZleceniePrzyjecia> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno,
                 zlecenie(TKontekstZlecenia{.Wizyta = FobjSzpitala, .Blokada = blokada, .Drukuj = true}));
    } else if (typ == u"S") {
        QPointer<TfrmSkierowanie> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno, zlecenie(TKontekstZlecenia{.Wizyta = FobjSzpitala, .Blokada = blokada}));
    } else if (typ == u"P") {
        QPointer<TfrmZleceniePielegniarki> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno, zlecenie(TKontekstZlecenia{.Wizyta = FobjSzpitala}));
    } else if (typ == u"T") {
        QPointer<TfrmSkierowaniaZP1> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno, wspolne);
    } else if (typ == u"L") {
        QPointer<TfrmDoLaboratorium> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        TOpenFormParams params = wspolne;
        params.Args = {LiczbaJesliJest(*FobjSzpitala->dmZlecenia()->Zlecenia(), "WYK_ZAKLAD"), true, false,
                       blokada};
        OpenForm(okno, params);
    } else {
        return;
    }
    OtworzZlecenia();
    FobjSzpitala->dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), klucz);
}
