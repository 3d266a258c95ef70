#include "admission/fWrotnia.h"

#include "admission/KodyMZ.h"
#include "admission/gNaOddzial.h"
#include "admission/gOdmowaPrzyjecia.h"
#include "admission/gWyborZleceniaPrzyjecia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgHistoriaNFZ.h"
#include "nfz/kolce/gAP_KOLCE.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/fZalacznikiRozne.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dialogs/KvnDialogs.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/KvnMemoPages.h"
#include "ui/memo/MemoEditUnit.h"
#include "waitinglists/gDoOczekujacych.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
// What every decision on the stay needs: a current, available, editable visit with nothing in
// edit anywhere.
const QString kDecyzja = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTWIZYTA\n!EDIT\n!ANULOWANA\n"
                                        "!EDYCJAZEWNETRZNA\nCANEDIT\n");
const QString kNew = QStringLiteral("[USER]\nNEW\n");

bool Edytowany_(const KvnDataSet* d) {
    return d && Edytowany(*d);
}

} // namespace

TfrmWrotnia::TfrmWrotnia(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Przyjęcie w Izbie Przyjęć"));
    for (KvnDataSource** s : {&srcPacjenci, &srcPobyty, &srcPobytyMemo, &srcBadanie, &srcZlecenie, &srcNumery,
                              &srcDane, &srcPacjentMemo, &srcBadanieMemo})
        *s = new KvnDataSource(this);
    BudujStrony();
    BudujRozpoznanie();
    BudujStatus();
    BudujEdytory();
    BudujAkcje();
}

TfrmWrotnia::~TfrmWrotnia() {
    ReleaseForm(FtrSeekICD10);
}

TobjSzpitala& TfrmWrotnia::Obj() const {
    return ObiektSzpitala(FobjSzpitala.data());
}

int TfrmWrotnia::Izba() const {
    const TKvnOpenDataField* f = FobjSzpitala ? FobjSzpitala->FindField(QStringLiteral("Wrotnia")) : nullptr;
    return f ? f->AsInteger() : 0;
}

QString TfrmWrotnia::NazwaIzby() const {
    const TKvnOpenDataField* f =
        FobjSzpitala ? FobjSzpitala->FindField(QStringLiteral("NazwaWrotnii")) : nullptr;
    return f ? f->AsString() : QString();
}

// --- Building ------------------------------------------------------------------------------------

namespace {

template <class C> C* Kontrolka(QWidget* parent, KvnDataSource* source, const QString& field) {
    auto* c = new C(parent);
    c->setObjectName(QStringLiteral("e") + field);
    c->SetDataSource(source);
    c->SetDataField(field);
    c->SetReadOnly(true);
    return c;
}

} // namespace

void TfrmWrotnia::BudujStrony() {
    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    mainLayout->insertWidget(0, PageControl, 1);
    tsDanePrzyjeciowe = new QWidget(PageControl);
    PageControl->addTab(tsDanePrzyjeciowe, QStringLiteral("Dane przyjęciowe"));
    tsRozpoznanie = new QWidget(PageControl);
    PageControl->addTab(tsRozpoznanie, QStringLiteral("Rozpoznanie"));
    tsInformacjeDodatkowe = new QWidget(PageControl);
    PageControl->addTab(tsInformacjeDodatkowe, QStringLiteral("Informacje dodatkowe"));

    auto* strona = new QVBoxLayout(tsDanePrzyjeciowe);
    auto* naglowek = Kontrolka<TKvnDBEdit>(tsDanePrzyjeciowe, srcPacjenci, QStringLiteral("NazwImieAdres"));
    strona->addWidget(naglowek);
    auto* d = new QFormLayout;
    strona->addLayout(d);
    // The arrival: its day stays, its hour may be corrected.
    auto* zgloszenie = new QWidget(tsDanePrzyjeciowe);
    auto* zgloszenieUklad = new QHBoxLayout(zgloszenie);
    zgloszenieUklad->setContentsMargins(0, 0, 0, 0);
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* p = new TKvnDBDateTimePicker(zgloszenie);
        p->setObjectName(rodzaj == TKvnDateTimeKind::Date ? QStringLiteral("dZGL_DATA")
                                                          : QStringLiteral("tZGL_DATA"));
        p->SetKind(rodzaj);
        if (rodzaj == TKvnDateTimeKind::Time) {
            p->SetFormat(QStringLiteral("HH:mm"));
            m_edycje << p;
        }
        p->SetDataSource(srcPobyty);
        p->SetDataField(QStringLiteral("ZGL_DATA"));
        p->SetReadOnly(true);
        zgloszenieUklad->addWidget(p);
    }
    d->addRow(QStringLiteral("Zgłoszenie"), zgloszenie);
    auto* tryb = Kontrolka<TKvnDBComboBox>(tsDanePrzyjeciowe, srcPobyty, QStringLiteral("ZGL_TRYB"));
    tryb->SetDictionary(QStringLiteral("TrybZgloszenia2002"));
    tryb->setMaxVisibleItems(15);
    connect(tryb, &QComboBox::activated, this,
            [this, tryb] { RunReported([this, tryb] { ZmianaTrybu(tryb->currentData().toString()); }); });
    m_edycje << tryb;
    d->addRow(QStringLiteral("Tryb"), tryb);
    auto* art62 = Kontrolka<TKvnDBComboBox>(tsDanePrzyjeciowe, srcPobyty, QStringLiteral("PRZYJECIE_62"));
    art62->SetDictionary(QStringLiteral("TakNie"));
    m_edycje << art62;
    d->addRow(QStringLiteral("Z art. 62"), art62);
    auto* przez = new QWidget(tsDanePrzyjeciowe);
    auto* przezUklad = new QHBoxLayout(przez);
    przezUklad->setContentsMargins(0, 0, 0, 0);
    przezUklad->addWidget(Kontrolka<TKvnDBEdit>(przez, srcPobyty, QStringLiteral("OsobyNazwImie")), 1);
    przezUklad->addWidget(Kontrolka<TKvnDBEdit>(przez, srcPobyty, QStringLiteral("OSOBYSYMBOL")));
    btnPrzyjmujacy = new QToolButton(przez);
    btnPrzyjmujacy->setObjectName(QStringLiteral("btnPrzyjmujacy"));
    btnPrzyjmujacy->setText(QStringLiteral("..."));
    connect(btnPrzyjmujacy, &QToolButton::clicked, this,
            [this] { RunReported([this] { WybierzPrzyjmujacego(); }); });
    przezUklad->addWidget(btnPrzyjmujacy);
    d->addRow(QStringLiteral("Przez"), przez);
    auto* zawiadomic = Kontrolka<TKvnDBMemo>(tsDanePrzyjeciowe, srcPobytyMemo, QStringLiteral("Zawiadomic"));
    zawiadomic->setMaximumHeight(60);
    m_edycje << zawiadomic;
    d->addRow(QStringLiteral("W razie potrzeby zawiadomić"), zawiadomic);
    d->addRow(QString(),
              Kontrolka<TKvnDBEdit>(tsDanePrzyjeciowe, srcPobyty, QStringLiteral("OpisAnulowania")));
    // The previous stay and the queue the visit comes from.
    auto* poprzedni = new QWidget(tsDanePrzyjeciowe);
    auto* poprzedniUklad = new QHBoxLayout(poprzedni);
    poprzedniUklad->setContentsMargins(0, 0, 0, 0);
    for (const char* pole : {"OpisPobytu", "DniDoPoprz", "OpisPoprzPobytu", "PoprzChZas", "PoprzKsiega"})
        poprzedniUklad->addWidget(Kontrolka<TKvnDBEdit>(poprzedni, srcPobyty, QString::fromLatin1(pole)));
    d->addRow(QStringLiteral("Poprzednio"), poprzedni);
    pnlZKolejki = new QWidget(tsDanePrzyjeciowe);
    auto* kolejkaUklad = new QHBoxLayout(pnlZKolejki);
    kolejkaUklad->setContentsMargins(0, 0, 0, 0);
    kolejkaUklad->addWidget(new QLabel(QStringLiteral("Z kolejki"), pnlZKolejki));
    kolejkaUklad->addWidget(
        Kontrolka<TKvnDBEdit>(pnlZKolejki, srcZlecenie, QStringLiteral("zlc_NazwaZakladu")), 1);
    kolejkaUklad->addWidget(new QLabel(QStringLiteral("na"), pnlZKolejki));
    kolejkaUklad->addWidget(Kontrolka<TKvnDBEdit>(pnlZKolejki, srcZlecenie, QStringLiteral("NA_KIEDY")));
    strona->addWidget(pnlZKolejki);
    lStatus = new QLabel(QStringLiteral("STATUS"), tsDanePrzyjeciowe);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    m_kolorStatusu = QStringLiteral("font-weight: bold");
    lStatus->setStyleSheet(m_kolorStatusu);
    strona->addWidget(lStatus);
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(tsDanePrzyjeciowe);
    strona->addWidget(rmkPodstawaPrzyjecia, 1);

    auto* i = new QFormLayout(tsInformacjeDodatkowe);
    auto* uwagi = Kontrolka<TKvnDBMemo>(tsInformacjeDodatkowe, srcPobyty, QStringLiteral("UWAGI"));
    m_edycje << uwagi;
    i->addRow(QStringLiteral("Uwagi"), uwagi);
    auto* odlezyny =
        Kontrolka<TKvnDBComboBox>(tsInformacjeDodatkowe, srcPobyty, QStringLiteral("PRZ_ODLEZYNY"));
    odlezyny->SetDictionary(QStringLiteral("TakNie"));
    i->addRow(QStringLiteral("Odleżyny przy przyjęciu"), odlezyny);
}

void TfrmWrotnia::BudujRozpoznanie() {
    auto* r = new QFormLayout(tsRozpoznanie);
    const auto kod = [this, r](const QString& caption, const char* nazwa) {
        const QString pole = QString::fromLatin1(nazwa);
        auto* wiersz = new QWidget(tsRozpoznanie);
        auto* uklad = new QHBoxLayout(wiersz);
        uklad->setContentsMargins(0, 0, 0, 0);
        TWybor w{pole, new QToolButton(wiersz), new QToolButton(wiersz)};
        w.wybierz->setObjectName(QStringLiteral("btnWybierz") + pole);
        w.wybierz->setText(QStringLiteral("..."));
        w.wyczysc->setObjectName(QStringLiteral("btnWyczysc") + pole);
        w.wyczysc->setText(QStringLiteral("X"));
        auto* edit = Kontrolka<TKvnDBEdit>(wiersz, srcPobyty, pole);
        edit->setMaxLength(7);
        m_edycje << edit;
        uklad->addWidget(w.wybierz);
        uklad->addWidget(edit, 1);
        uklad->addWidget(w.wyczysc);
        connect(w.wybierz, &QToolButton::clicked, this,
                [this, pole] { RunReported([&] { WybierzRozpoznanie(pole); }); });
        connect(w.wyczysc, &QToolButton::clicked, this,
                [this, pole] { RunReported([&] { WyczyscRozpoznanie(pole); }); });
        m_rozpoznania << w;
        r->addRow(caption, wiersz);
    };
    kod(QStringLiteral("Ze skierowania"), "CHOROBASKR");
    auto* skierowanie =
        Kontrolka<TKvnDBMemo>(tsRozpoznanie, srcPobytyMemo, QStringLiteral("RozpSkierowania"));
    skierowanie->setMaximumHeight(60);
    m_edycje << skierowanie;
    r->addRow(QString(), skierowanie);
    kod(QStringLiteral("Ch. zasadnicza"), "CHOROBAZAS1");
    kod(QString(), "CHOROBAZAS2");
    kod(QString(), "CHOROBAZAS3");
    kod(QStringLiteral("Ch. współistniejące"), "CHOROBAWSP1");
    kod(QString(), "CHOROBAWSP2");
    kod(QString(), "CHOROBAWSP3");
    auto* orphanet = Kontrolka<TKvnDBEdit>(tsRozpoznanie, srcPobyty, QStringLiteral("ORPHANET"));
    orphanet->setMaxLength(7);
    m_edycje << orphanet;
    r->addRow(QStringLiteral("ch.rzadka ORPHANET"), orphanet);
    auto* opis = Kontrolka<TKvnDBMemo>(tsRozpoznanie, srcPobytyMemo, QStringLiteral("RozpPrzyjecia"));
    m_edycje << opis;
    r->addRow(
        new QLabel(QStringLiteral("ROZPOZNANIE WSTĘPNE, WYWIAD, UDZIELONE ŚWIADCZENIA"), tsRozpoznanie));
    r->addRow(QStringLiteral("Rozpoznanie opisowo"), opis);
    auto* icf = new QWidget(tsRozpoznanie);
    auto* icfUklad = new QHBoxLayout(icf);
    icfUklad->setContentsMargins(0, 0, 0, 0);
    auto* kody = Kontrolka<TKvnDBMemo>(icf, srcPobyty, QStringLiteral("ICF_ROZP"));
    kody->setToolTip(QStringLiteral("Każdy kod w oddzielnym wierszu bez pustych wierszy"));
    m_edycje << kody;
    icfUklad->addWidget(kody, 1);
    btnKlasyfikacjaICF = new QToolButton(icf);
    btnKlasyfikacjaICF->setObjectName(QStringLiteral("btnKlasyfikacjaICF"));
    btnKlasyfikacjaICF->setText(QStringLiteral("Klasyfikacja ICF"));
    mnICF = new QMenu(btnKlasyfikacjaICF);
    connect(btnKlasyfikacjaICF, &QToolButton::clicked, this,
            [this] { RunReported([this] { KlasyfikacjaICF(); }); });
    icfUklad->addWidget(btnKlasyfikacjaICF);
    r->addRow(QStringLiteral("ICF"), icf);
}

void TfrmWrotnia::BudujStatus() {
    StatusPage = new QStackedWidget(tsDanePrzyjeciowe);
    StatusPage->setObjectName(QStringLiteral("StatusPage"));
    static_cast<QVBoxLayout*>(tsDanePrzyjeciowe->layout())->insertWidget(2, StatusPage);
    const auto zakladka = [this](const char* nazwa) {
        auto* w = new QWidget(StatusPage);
        w->setObjectName(QString::fromLatin1(nazwa));
        StatusPage->addWidget(w);
        return w;
    };
    NSPuste = zakladka("NSPuste");
    NSOddzial = zakladka("NSOddzial");
    auto* o = new QFormLayout(NSOddzial);
    auto* ksiega = Kontrolka<TKvnDBEdit>(NSOddzial, srcNumery, QStringLiteral("NUMER"));
    m_edycje << ksiega;
    o->addRow(QStringLiteral("Księga szpitala"), ksiega);
    o->addRow(QStringLiteral("za rok"), Kontrolka<TKvnDBEdit>(NSOddzial, srcNumery, QStringLiteral("ROK")));
    o->addRow(QStringLiteral("Skierował(-a)"),
              Kontrolka<TKvnDBEdit>(NSOddzial, srcDane, QStringLiteral("Prz_osobyNazwImie")));
    NSOdmowa = zakladka("NSOdmowa");
    auto* d = new QFormLayout(NSOdmowa);
    auto* odmowy = Kontrolka<TKvnDBEdit>(NSOdmowa, srcPobyty, QStringLiteral("ZGL_NUMER"));
    m_edycje << odmowy;
    d->addRow(QStringLiteral("Księga odmów"), odmowy);
    d->addRow(QStringLiteral("za rok"),
              Kontrolka<TKvnDBEdit>(NSOdmowa, srcPobyty, QStringLiteral("ZGL_ROK")));
    cbKodMZ = Kontrolka<TKvnDBComboBox>(NSOdmowa, srcPobyty, QStringLiteral("KODSWIADCZMZ"));
    cbKodMZ->SetDictionary(QStringLiteral("KodSwiadczMZ"));
    m_edycje << cbKodMZ;
    auto* kod3 = Kontrolka<TKvnDBComboBox>(NSOdmowa, srcPobyty, QStringLiteral("KODSWIADCZMZ3"));
    kod3->SetDictionary(QStringLiteral("KodSwiadczMZ3"));
    m_edycje << kod3;
    d->addRow(QStringLiteral("Kod MZ"), cbKodMZ);
    d->addRow(QString(), kod3);
    auto* powod = Kontrolka<TKvnDBMemo>(NSOdmowa, srcPobytyMemo, QStringLiteral("PowodOdmowy"));
    m_edycje << powod;
    d->addRow(QStringLiteral("Powód odmowy"), powod);
    // The waiting-list order stays as the list wrote it.
    NSOczekiwanie = zakladka("NSOczekiwanie");
    auto* c = new QFormLayout(NSOczekiwanie);
    const struct {
        const char* tytul;
        const char* pole;
    } oczekiwanie[] = {{"", "OpisStanu"},
                       {"Na dzień", "NA_KIEDY"},
                       {"Na oddział", "zlc_NazwaZakladu"},
                       {"Rozpoznanie", "CHOROBA"},
                       {"Zapisał(-a)", "Zlc_OsobyNazwImie"},
                       {"Przypadek", "PRZYPADEK"}};
    for (const auto& p : oczekiwanie)
        c->addRow(QString::fromUtf8(p.tytul),
                  Kontrolka<TKvnDBEdit>(NSOczekiwanie, srcZlecenie, QString::fromLatin1(p.pole)));
    auto* kolejka = Kontrolka<TKvnDBComboBox>(NSOczekiwanie, srcZlecenie, QStringLiteral("W_KOLEJCE"));
    kolejka->SetLocalDictionary(
        {QStringLiteral("T=Tak"), QStringLiteral("N=Nie"), QStringLiteral("S=Statystyka")});
    c->addRow(QStringLiteral("Kolejka"), kolejka);
    StatusPage->setCurrentWidget(NSPuste);
}

void TfrmWrotnia::BudujEdytory() {
    MemoEditPacjent = EdytorStronMemo(this, PageControl, srcPacjenci, srcPacjentMemo,
                                      QStringLiteral("Pacjent"), PacjentMemoDataSet);
    MemoEditBadanie = EdytorStronMemo(this, PageControl, srcBadanie, srcBadanieMemo,
                                      QStringLiteral("Badanie"), BadanieMemoDataSet);
    for (TKvnMemoEditObject* e : {MemoEditPacjent, MemoEditBadanie}) {
        e->SetReadOnly(true);
        e->OnOdczytZestawu = [this, e](QObject*) {
            if (!FTylkoPodstawoweDane)
                WczytajZestawStron(*e, 0);
        };
    }
}

void TfrmWrotnia::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [this, list](const QString& caption, const QString& states,
                                    void (TfrmWrotnia::*handler)()) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(states);
        if (handler)
            a->OnExecute = [this, handler](QObject*) { (this->*handler)(); };
        return a;
    };
    actNowa = akcja(
        QStringLiteral("Utwórz"),
        kForm + QStringLiteral("JESTPACJENT\n!JESTWIZYTA\nJESTLEKARZPIEL\n!EDIT\n!EDYCJAZEWNETRZNA\n") + kNew,
        &TfrmWrotnia::actNowaExecute);
    const QByteArray stanyUsuniecia = (kDecyzja + QStringLiteral("!JESTDECYZJA\n") + kNew).toUtf8();
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .Save = [this] { Obj().ZapiszPobytWrotnii(false); },
            .AfterSave =
                [this] {
                    if (TKvnClientDataSet* z = Obj().dmZlecenia()->Zlecenia(); z && z->Active())
                        Obj().dmZlecenia()->ZleceniaOtworz(Obj(), false, QString(), QString());
                    KvnTestForm();
                },
            .Cancel = [this] { actAnulujExecute(); },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { Obj().UsunPobytWrotnii(); },
        },
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć dane o pobycie pacjenta ?",
                                     .Commands = {{{.Built = false},
                                                   {.Built = false},
                                                   {},
                                                   {"Anuluj"},
                                                   {.States = stanyUsuniecia.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    actNaOddzial = akcja(QStringLiteral("Na oddział"), kDecyzja + QStringLiteral("!JESTDECYZJA\n") + kNew,
                         &TfrmWrotnia::actNaOddzialExecute);
    // The ward's list, the block's only with the ward's (a block-only entry needs an admission).
    actDoOczekujacych = akcja(QStringLiteral("Do oczekujących"),
                              kDecyzja + QStringLiteral("DOOCZEKUJACYCH\n") + kNew, nullptr);
    actDoOczekujacych->setObjectName(QStringLiteral("actDoOczekujacych"));
    actDoOczekujacych->OnExecute = [this](QObject*) {
        m_otwartyDialog = true;
        const auto koniec = qScopeGuard([this] { m_otwartyDialog = false; });
        QPointer<TdlgDoOczekujacych> dialog;
        ExecuteDialog(dialog, {0, 1}, FobjSzpitala.data(), true, this);
        KvnTestForm();
    };
    actAP_KOLCE =
        akcja(QStringLiteral("AP-KOLCE"), kDecyzja + QStringLiteral("OCZEKIWANIE\n") + kNew, nullptr);
    actAP_KOLCE->OnExecute = [this](QObject*) {
        TdlgAP_KOLCE::Pokaz(&Obj(), Obj().dmZlecenieBiezace(), this);
        KvnTestForm();
    };
    actOdmowa = akcja(QStringLiteral("Odmowa / porada"), kDecyzja + QStringLiteral("!JESTDECYZJA\n") + kNew,
                      &TfrmWrotnia::actOdmowaExecute);
    actWycofanieDecyzji = new TKvnDBAction(list, QStringLiteral("Wycofanie"));
    actWycofanieDecyzji->SetActionStates(
        kDecyzja + QStringLiteral("JESTDECYZJA\n!OCZEKIWANIEWYKONANE\n!NAODDZIALEKONIEC\n") + kNew);
    actWycofanieDecyzji->BeforeTransaction = [this](QObject*) { WycofanieDecyzjiPytanie(); };
    actWycofanieDecyzji->InsideTransaction = [this](QObject*) { Obj().WycofanieDecyzjiWrotnii(Izba()); };
    actWycofanieDecyzji->AfterCommit = [this](QObject*) { KvnTestForm(); };
    actAnulowaniePobytu = new TKvnDBAction(list, QStringLiteral("Anulowanie pobytu"));
    actAnulowaniePobytu->SetActionStates(kDecyzja + QStringLiteral("ODMOWA\n") + kNew);
    actAnulowaniePobytu->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy anulować pobyt ?")))
            throw EKvnAbort();
    };
    actAnulowaniePobytu->InsideTransaction = [this](QObject*) { Obj().AnulowaniePobytuWrotnii(Izba()); };
    actKolejkaDoPobytu = akcja(QStringLiteral("Podłączenie kolejki do biezącego pobytu"),
                               kDecyzja + QStringLiteral("JESTDECYZJA\nNAODDZIALE\n") + kNew,
                               &TfrmWrotnia::actKolejkaDoPobytuExecute);
    actZalaczniki =
        akcja(QStringLiteral("Załączniki"), kForm + QStringLiteral("JESTWIZYTA\n!EDIT\nZALACZNIKI\n"),
              &TfrmWrotnia::actZalacznikiExecute);
    actZalaczniki->setVisible(TdmDataBase::Global() && TdmDataBase::Global()->Dokumenty());
    actPodlaczEWUS = akcja(QStringLiteral("Podłącz do wizyty e-WUŚ / oświadczenie"), QString(),
                           &TfrmWrotnia::actPodlaczEWUSExecute);
    actHistoriaNFZ = akcja(QStringLiteral("Historia komunikacji z NFZ"),
                           kForm + QStringLiteral("JESTWIZYTA\n!EDIT\n"), nullptr);
    actHistoriaNFZ->OnExecute = [this](QObject*) {
        QPointer<TdlgHistoriaNFZ> dialog;
        ExecuteDialog(dialog, {QChar(u'I'), Obj().Pacjent(), Obj().Pobyt(), 0});
    };
    actCanEdit = akcja(
        QString(), QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANA\n[USER]\nEDIT\n"),
        nullptr);
    actCanEdit->setVisible(false);
    actKoniec->setVisible(false);
    actKoniec->SetActionStates(kForm + QStringLiteral("!EDIT\n"));

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    const auto panel = [this, layout](const QString& tytul, std::initializer_list<TKvnCustomAction*> akcje) {
        auto* p = new QWidget(TopCategoryPanelGroup);
        auto* uklad = new QVBoxLayout(p);
        uklad->setContentsMargins(0, 0, 0, 0);
        auto* l = new QLabel(tytul, p);
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
        uklad->addWidget(l);
        for (TKvnCustomAction* a : akcje) {
            auto* b = new TKvnBitBtn(a->text(), p);
            b->SetKvnAction(a);
            b->setVisible(a->isVisible());
            connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
            uklad->addWidget(b);
            frmPopupMenu->addAction(a);
        }
        layout->addWidget(p);
        return p;
    };
    pnlDecyzja = panel(QStringLiteral("Decyzja"), {actNaOddzial, actDoOczekujacych, actOdmowa,
                                                   actWycofanieDecyzji, actAnulowaniePobytu});
    pnlDecyzja->setObjectName(QStringLiteral("pnlDecyzja"));
    panel(QStringLiteral("Wizyta"), {actNowa, actZapisz, actAnuluj, actUsun, actZalaczniki});
    for (QAction* a : {static_cast<QAction*>(actKolejkaDoPobytu), static_cast<QAction*>(actAP_KOLCE),
                       static_cast<QAction*>(actPodlaczEWUS), static_cast<QAction*>(actHistoriaNFZ)})
        frmPopupMenu->addAction(a);
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Wizyta"));
    menu->addActions(frmPopupMenu->actions());
}

// --- Installation and the unit -------------------------------------------------------------------

void TfrmWrotnia::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstRekorduPobytu>().Szpital;
        TobjSzpitala& obj = Obj();
        srcPacjenci->SetDataSet(obj.dmPacjenci()->Pacjenci());
        srcPobyty->SetDataSet(obj.dmPobyty()->Pobyty());
        srcPobytyMemo->SetDataSet(obj.dmPobyty()->PobytyMemo());
        if (obj.dmBadanie)
            srcBadanie->SetDataSet(obj.dmBadanie->Historia());
        if (obj.dmZlecenieBiezace())
            srcZlecenie->SetDataSet(obj.dmZlecenieBiezace()->Zlecenia());
        srcNumery->SetDataSet(obj.dmRuchSzpitalny()->NumeryRuchuSzpitalnego());
        srcDane->SetDataSet(obj.dmRuchSzpitalny()->DaneRuchuSzpitalnego());
        obj.SetKvnObject(QStringLiteral("MemoEditPacjent"), MemoEditPacjent);
        obj.SetKvnObject(QStringLiteral("MemoEditBadanie"), MemoEditBadanie);
        obj.SetKvnObject(QStringLiteral("PlikDoWorda_I"), BadanieMemoDataSet);
        SetUserRights(QStringLiteral("WROTNII"), QStringLiteral("WIZYTY"), QStringLiteral("F"),
                      QStringLiteral("I"), ZakladOrg(), QString(), QString());
        rmkPodstawaPrzyjecia->Install(&obj, obj.dmPobyty()->Pobyty(), obj.dmPobyty()->Pobyty(),
                                      GetUserState(QStringLiteral("EDIT")), false, false);
        rmkPodstawaPrzyjecia->SetSkierowaniaDlaZakladu(ZakladOrg());
        // An admission-room stay is a hospital stay: its types, not the clinic's kinds of visit.
        rmkPodstawaPrzyjecia->UstawTypyPobytow(TextToLines(SlownikTypowPobytow()));
        obj.RejestrujPowiadamianie(this, [this](const void*) {
            if (FobjSzpitala)
                FobjSzpitala->PobierzBledyNFZ();
        });
    }
    const bool pierwsza = !Installed();
    TkvnEditForm::Install();
    PageControl->setCurrentWidget(tsDanePrzyjeciowe);
    if (pierwsza && Kontekst<TKontekstRekorduPobytu>().TylkoPodstawoweDane)
        TylkoPodstawoweDane();
    UstawieniaJednostki();
    StatusPage->setCurrentWidget(NSPuste);
    KvnTestForm();
}

void TfrmWrotnia::FormCleanup() {
    if (FobjSzpitala && !FTylkoPodstawoweDane)
        FobjSzpitala->OdlaczZewnetrzneOprogramowanie();
    TkvnEditForm::FormCleanup();
}

void TfrmWrotnia::TylkoPodstawoweDane() {
    FTylkoPodstawoweDane = true;
    for (TKvnCustomAction* a : std::initializer_list<TKvnCustomAction*>{
             actUsun, actNaOddzial, actDoOczekujacych, actOdmowa, actWycofanieDecyzji, actZalaczniki})
        a->setVisible(false);
    pnlDecyzja->hide();
}

void TfrmWrotnia::UstawieniaJednostki() {
    if (!FobjSzpitala)
        return;
    TobjSzpitala& obj = *FobjSzpitala;
    // The basic data alone take no form sets and no outside program.
    if (!FTylkoPodstawoweDane)
        obj.OdlaczZewnetrzneOprogramowanie();
    if (const QStringList kody = KodyMZ(Izba()); !kody.isEmpty())
        cbKodMZ->SetLocalDictionary(kody);
    else
        cbKodMZ->SetDictionary(QStringLiteral("KodSwiadczMZ"));
    const KvnDataSet* zaklady = obj.dmZaklady()->Zaklady();
    const auto zestaw = [zaklady](const char* pole) {
        return MaWiersz(zaklady) ? Tekst(*zaklady, pole) : QString();
    };
    if (!FTylkoPodstawoweDane) {
        MemoEditBadanie->SetZestaw(zestaw("ZESTAW"));
        MemoEditPacjent->SetZestaw(zestaw("ZESTAWPAC"));
        obj.PodlaczZewnetrzneOprogramowanie(this, QStringLiteral("I"));
    }
    FUprawnieniaArchiwum = HasUserRight(QStringLiteral("WROTNII"), QStringLiteral("ARCHIWUM"), obj.Zaklad(),
                                        QStringLiteral("YES"), false, false);
    obj.UprawnieniaArchiwum = FUprawnieniaArchiwum;
    UstawMenuICF();
}

void TfrmWrotnia::UstawMenuICF() {
    mnICF->clear();
    const KvnDataSet* zaklady = FobjSzpitala ? FobjSzpitala->dmZaklady()->Zaklady() : nullptr;
    if (!MaWiersz(zaklady))
        return;
    TKvnParamList dane;
    dane.SetParamText(TranslatePolish(zaklady->FieldByName(QStringLiteral("DANE")).AsString(), false));
    int numer = 0;
    for (const QString& linia : dane.SectionText(QStringLiteral("ICF")).split(u'\n')) {
        const QString pozycja = linia.trimmed();
        if (pozycja.isEmpty())
            continue;
        QAction* a = mnICF->addAction(pozycja);
        a->setObjectName(QStringLiteral("menu") + QString::number(++numer));
        connect(a, &QAction::triggered, this,
                [this, pozycja] { RunReported([&] { DodajKodICF(pozycja); }); });
    }
}

void TfrmWrotnia::KlasyfikacjaICF() {
    if (mnICF->isEmpty()) {
        ShowMsg(QStringLiteral("Brak słownika ICF w opisie jednostki organizacyjnej"));
        return;
    }
    mnICF->popup(btnKlasyfikacjaICF->mapToGlobal(QPoint(0, btnKlasyfikacjaICF->height())));
}

void TfrmWrotnia::DodajKodICF(const QString& ACaption) {
    KvnDataSet& pobyt = *Obj().dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    const QString kod = QString(ACaption).remove(u'&').section(u'-', 0, 0).trimmed();
    DoEdycji(pobyt);
    KvnField& icf = pobyt.FieldByName(QStringLiteral("ICF_ROZP"));
    const QString obecne = icf.AsString();
    icf.SetAsString(obecne.isEmpty() ? kod : obecne + QStringLiteral("\r\n") + kod);
}

// --- Choices -------------------------------------------------------------------------------------

void TfrmWrotnia::ZmianaTrybu(const QString& ATryb) {
    KvnDataSet& pobyt = *Obj().dmPobyty()->Pobyty();
    if (!Edytowany(pobyt))
        return;
    pobyt.FieldByName(QStringLiteral("ZGL_TRYB")).SetAsString(ATryb);
    if (ATryb.trimmed() == u"D")
        pobyt.FieldByName(QStringLiteral("PODSTAWA")).SetAsString(QStringLiteral("D"));
}

void TfrmWrotnia::WybierzPrzyjmujacego() {
    const int osoba = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), Izba(), NazwaIzby());
    if (osoba <= 0)
        return;
    KvnDataSet& pobyt = *Obj().dmPobyty()->Pobyty();
    DoEdycji(pobyt);
    pobyt.FieldByName(QStringLiteral("ZGL_OSOBA")).SetAsInteger(osoba);
    Obj().DaneIzbyDoModulow();
}

QToolButton* TfrmWrotnia::PrzyciskWyboru(const QString& AField) const {
    for (const TWybor& w : m_rozpoznania)
        if (w.pole.compare(AField, Qt::CaseInsensitive) == 0)
            return w.wybierz;
    return nullptr;
}

QToolButton* TfrmWrotnia::PrzyciskCzyszczenia(const QString& AField) const {
    for (const TWybor& w : m_rozpoznania)
        if (w.pole.compare(AField, Qt::CaseInsensitive) == 0)
            return w.wyczysc;
    return nullptr;
}

void TfrmWrotnia::WybierzRozpoznanie(const QString& AField) {
    KvnDataSet& pobyt = *Obj().dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    if (const QString kod = TtrSeekICD10::Wybierz(FtrSeekICD10); !kod.isEmpty()) {
        DoEdycji(pobyt);
        pobyt.FieldByName(AField).SetAsString(kod);
    }
}

void TfrmWrotnia::WyczyscRozpoznanie(const QString& AField) {
    KvnDataSet& pobyt = *Obj().dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    DoEdycji(pobyt);
    pobyt.FieldByName(AField).Clear();
}

// --- Actions -------------------------------------------------------------------------------------

void TfrmWrotnia::actNowaExecute() {
    Obj().UtworzPobytWrotnii(Obj().Pacjent(), true, 0);
    KvnTestForm();
}

void TfrmWrotnia::actAnulujExecute() {
    const TKvnProgram* program = TKvnProgram::Current();
    if (program && program->UserPotwAnuluj && !Question(QStringLiteral("Czy anulować zmiany danych ?")))
        return;
    TobjSzpitala& obj = Obj();
    obj.dmPacjenci()->PacjenciAnuluj();
    obj.AnulujRuchSzpitalny();
    if (obj.dmBadanie) {
        obj.dmBadanie->HistoriaAnuluj();
        if (!MaWiersz(obj.dmPobyty()->Pobyty()))
            obj.dmBadanie->HistoriaWyczysc();
    }
    KvnTestForm();
}

void TfrmWrotnia::actNaOddzialExecute() {
    m_otwartyDialog = true;
    const auto koniec = qScopeGuard([this] { m_otwartyDialog = false; });
    QPointer<admission::TdlgNaOddzial> dialog;
    ExecuteDialog(dialog, {}, FobjSzpitala.data(), true, this);
}

void TfrmWrotnia::actOdmowaExecute() {
    const KvnDataSet& pobyt = *Obj().dmPobyty()->Pobyty();
    if (PodmiotVariables(0).ReadAsBoolean(QStringLiteral("Wskazniki"),
                                          QStringLiteral("RozpoznaniePrzyOdmowie"), false) &&
        Tekst(pobyt, "CHOROBAZAS1").isEmpty())
        throw EKvnError(QStringLiteral("Brak rozpoznania"));
    m_otwartyDialog = true;
    const auto koniec = qScopeGuard([this] { m_otwartyDialog = false; });
    QPointer<TdlgOdmowaPrzyjecia> dialog;
    ExecuteDialog(dialog, {}, FobjSzpitala.data(), true, this);
}

void TfrmWrotnia::WycofanieDecyzjiPytanie() {
    const QString rodzaj = Tekst(*Obj().dmPobyty()->Pobyty(), "RODZAJ");
    const QString co = rodzaj == u"S"   ? QStringLiteral("o przyjęciu na oddział ?")
                       : rodzaj == u"O" ? QStringLiteral("o wpisaniu na listę oczekujących ?")
                                        : QStringLiteral("o odmowie przyjęcia ?");
    if (!Question(QStringLiteral("Czy wycofać decyzję ") + co))
        throw EKvnAbort();
}

void TfrmWrotnia::actKolejkaDoPobytuExecute() {
    TobjSzpitala& obj = Obj();
    const KvnDataSet& pobyt = *obj.dmPobyty()->Pobyty();
    const int pacjent = Liczba(pobyt, "PACJENT");
    const int klucz = Liczba(pobyt, "KLUCZ");
    if (TobjSzpitala::KolejkiPobytuWrotnii(pacjent, klucz) > 0)
        throw EKvnError(QStringLiteral("Bieżący pobyt jest już powiązany z kolejką oczekujących"));
    const KvnDataSet* ruch = obj.dmRuchSzpitalny()->RuchOddzialowy();
    if (obj.ZleceniePrzyjecia(pacjent, 0, MaWiersz(ruch) ? Liczba(*ruch, "ZAKLAD") : 0) <= 0)
        throw EKvnError(QStringLiteral("Brak zlecenia w kolejce zgodnego z bieżącym pobytem"));
    TdmZlecenia& biezace = *obj.dmZlecenieBiezace();
    if (!TdlgWyborZleceniaPrzyjecia::Wybierz(
            obj, QStringLiteral("Akceptuj zlecenie z kolejki do podłączenia"), this)) {
        biezace.Zlecenia()->Close();
        return;
    }
    if (!Question(QStringLiteral("UWAGA\n\rpodłączenie jest nieodwracalne, czy kontynuować pracę ?"))) {
        biezace.Zlecenia()->Close();
        throw EKvnAbort();
    }
    KvnDataSet& z = *biezace.Zlecenia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("W"));
    z.FieldByName(QStringLiteral("PRZYCZYNA_REZYGNACJI")).SetAsString(QStringLiteral("1"));
    z.FieldByName(QStringLiteral("INNYKLUCZ")).SetAsInteger(klucz);
    z.FieldByName(QStringLiteral("WYK_DATA")).SetAsDateTime(Data(pobyt, "ZGL_DATA"));
    z.FieldByName(QStringLiteral("WYK_OSOBA")).SetAsInteger(Liczba(pobyt, "ZGL_OSOBA"));
    biezace.ZleceniaZapisz();
}

void TfrmWrotnia::actZalacznikiExecute() {
    TdmHistoria* badanie = Obj().dmBadanie;
    if (!badanie || !MaWiersz(badanie->Historia()))
        return;
    KvnDataSet& h = *badanie->Historia();
    const int bylo = Liczba(h, "GRAFIKA");
    const int grupa = TfrmZalacznikiRozne::Pokaz(
        bylo, Liczba(h, "KLUCZ"), GetFormState(QStringLiteral("CANEDIT")), {}, FobjSzpitala.data(), this);
    // The examination keeps the folder while it holds attachments, and lets it go with the last.
    if (grupa == bylo)
        return;
    DoEdycji(h);
    if (grupa > 0)
        h.FieldByName(QStringLiteral("GRAFIKA")).SetAsInteger(grupa);
    else
        h.FieldByName(QStringLiteral("GRAFIKA")).Clear();
    badanie->HistoriaZapisz();
}

void TfrmWrotnia::actPodlaczEWUSExecute() {
    TobjSzpitala& obj = Obj();
    KvnDataSet& pobyt = *obj.dmPobyty()->Pobyty();
    if (!MaWiersz(&pobyt))
        return;
    const QDateTime zgloszenie = Data(pobyt, "ZGL_DATA");
    if (!obj.Pobierz_EWUS(Liczba(pobyt, "PACJENT"), zgloszenie)) {
        ShowMsg(QStringLiteral("Brak danych e-WUŚ / oświadczenia"));
        return;
    }
    DoEdycji(pobyt);
    obj.DaneZEwusDoDataSeta(pobyt, zgloszenie);
}

// --- States --------------------------------------------------------------------------------------

void TfrmWrotnia::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala || m_otwartyDialog)
        return;
    TobjSzpitala& obj = *FobjSzpitala;
    const KvnDataSet* pobyt = obj.dmPobyty()->Pobyty();
    const KvnDataSet* badanie = obj.dmBadanie ? obj.dmBadanie->Historia() : nullptr;
    const TdmRuchSzpitalny& ruch = *obj.dmRuchSzpitalny();
    const KvnDataSet* zlecenie = obj.dmZlecenieBiezace() ? obj.dmZlecenieBiezace()->Zlecenia() : nullptr;
    const bool jestWizyta = MaWiersz(pobyt);
    // 1. and 2.
    SetFormState(QStringLiteral("JESTPACJENT"), MaWiersz(obj.dmPacjenci()->Pacjenci()));
    SetFormState(QStringLiteral("JESTWIZYTA"), jestWizyta);
    const TKvnProgram* program = TKvnProgram::Current();
    const bool sysdba =
        program && program->UserId.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
    const QDate wczoraj = KvnClock::Instance().Now().date().addDays(-1);
    const bool biezaca =
        jestWizyta && (Data(*pobyt, "ZGL_DATA").date() >= wczoraj || sysdba || FUprawnieniaArchiwum);
    SetFormState(QStringLiteral("BIEZACAWIZYTA"), biezaca);
    // 3.
    const bool edycja = Edytowany_(pobyt) || Edytowany_(obj.dmPobyty()->PobytyMemo()) ||
                        Edytowany_(badanie) || Edytowany_(ruch.RuchOddzialowy()) ||
                        Edytowany_(ruch.NumeryRuchuSzpitalnego()) ||
                        Edytowany_(ruch.DaneRuchuSzpitalnego()) ||
                        (jestWizyta && Edytowany_(obj.dmPacjenci()->Pacjenci()) &&
                         Edytowany_(PacjentMemoDataSet) && PacjentMemoDataSet->FieldCount() > 0);
    SetFormState(QStringLiteral("EDIT"), edycja);
    // 4.
    SetFormState(QStringLiteral("EDYCJAZEWNETRZNA"), FEdycjaZewnetrzna);
    const TKvnOpenDataField* lekarz = obj.FindField(QStringLiteral("OsobaPrzyjmujaca"));
    SetFormState(QStringLiteral("JESTLEKARZPIEL"), lekarz && lekarz->AsInteger() > 0);
    const bool anulowana = jestWizyta && Tekst(*pobyt, "ANULOWANO") == u"T";
    SetFormState(QStringLiteral("ANULOWANA"), anulowana);
    obj.WizytaAnulowana = anulowana;
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), obj.WizytaDostepna());
    // 5. The kind of the stay, and its status tab.
    const QString k = jestWizyta ? Tekst(*pobyt, "RODZAJ") : QString();
    const KvnDataSet* oddzial = ruch.RuchOddzialowy();
    SetFormState(QStringLiteral("JESTDECYZJA"), !k.isEmpty() && k != u"I");
    SetFormState(QStringLiteral("NAIZBIE"), k == u"I");
    SetFormState(QStringLiteral("NAODDZIALE"), k == u"S");
    SetFormState(QStringLiteral("NAODDZIALEKONIEC"),
                 k == u"S" && MaWiersz(oddzial) && Tekst(*oddzial, "STAN") == u"Z");
    SetFormState(QStringLiteral("OCZEKIWANIE"), k == u"O");
    SetFormState(QStringLiteral("DOOCZEKUJACYCH"), k == u"O" || k == u"I");
    SetFormState(QStringLiteral("OCZEKIWANIEWYKONANE"),
                 k == u"O" && MaWiersz(zlecenie) && Tekst(*zlecenie, "STAN") == u"W");
    SetFormState(QStringLiteral("ODMOWA"), k == u"D");
    StatusPage->setCurrentWidget(k == u"S"   ? NSOddzial
                                 : k == u"D" ? NSOdmowa
                                 : k == u"O" ? NSOczekiwanie
                                             : NSPuste);
    // 6.
    const bool mozna = biezaca && GetUserState(QStringLiteral("EDIT")) && obj.WizytaDostepna() && !anulowana;
    obj.FCanEditWrotnia = mozna;
    SetFormState(QStringLiteral("CANEDIT"), mozna);
    rmkPodstawaPrzyjecia->SetBlokada(!mozna);
    for (TKvnControl* c : m_edycje)
        c->SetReadOnly(!mozna);
    for (TKvnMemoEditObject* e : {MemoEditPacjent, MemoEditBadanie})
        if (e->ReadOnly() == mozna)
            e->SetReadOnly(!mozna);
    // 7.
    SetFormState(QStringLiteral("ZALACZNIKI"),
                 (mozna && MaWiersz(badanie)) || (MaWiersz(badanie) && Liczba(*badanie, "GRAFIKA") > 0));
    // 8.
    btnKlasyfikacjaICF->setEnabled(mozna);
    btnPrzyjmujacy->setVisible(mozna);
    for (const TWybor& w : m_rozpoznania) {
        w.wybierz->setVisible(mozna);
        w.wyczysc->setVisible(mozna && !Tekst(*pobyt, w.pole.toLatin1().constData()).isEmpty());
    }
    // 9. and 10.
    pnlZKolejki->setVisible(k != u"O" && MaWiersz(zlecenie));
    const TKvnOpenDataField* dzien = obj.FindField(QStringLiteral("DataPrzyjecia"));
    const bool inny = k == u"I" && dzien && Data(*pobyt, "ZGL_DATA").date() != dzien->AsDateTime().date();
    lStatus->setStyleSheet(inny ? QStringLiteral("font-weight: bold; color: red") : m_kolorStatusu);
}
