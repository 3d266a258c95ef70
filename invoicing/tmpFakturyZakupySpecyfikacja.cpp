// The line editor of the invoice window template: where a line's price list, price position,
// goods, units, VAT rate and price come from.

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/tmpFakturyZakupy.h"
#include "orders/catalogue/sProcedury.h"
#include "pharmacy/fStanyMagazynu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/sWyborCeny.h"
#include "registers/units/sZaklady.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/fProduktyMagazynu.h"
#include "stores/oMagazynu.h"
#include "stores/ptmpStanyMagazynowe.h"
#include "stores/sProdukty.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

const QString kOgolneSpecyfikacji = QStringLiteral("Ogolne");

bool MaWierszSpecyfikacji(const KvnDataSet& d) {
    return d.Active() && (!d.IsEmpty() || d.State() == KvnDataSetState::Insert);
}

// The editor's fields as the editor's grid lays them out: label, control, row, column.
template <class C> C* Kontrolka(QWidget* parent, KvnDataSource* source, const char* name, const char* field) {
    auto* c = new C(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->SetDataSource(source);
    c->SetDataField(QString::fromLatin1(field));
    return c;
}

// Runs the step on a double click of the watched control.
class PodwojneKlikniecie : public QObject {
public:
    PodwojneKlikniecie(QWidget* control, std::function<void()> step)
        : QObject(control), m_step(std::move(step)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick)
            RunReported(m_step);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_step;
};

} // namespace

// --- The controls and the enabling actions -------------------------------------------------------------

void TfrmFakturyZakupyTemplate::BudujEdytorSpecyfikacji() {
    // The editor shows the lines grid's current line, through the grid's own source.
    KvnDataSource* ds = dsSpecyfikacja;

    // The editor goes onto the template's page "Dane ogólne specyfikacji" when the template has
    // built it; else it waits, hidden, for a window that places it.
    QWidget* strona = tsDaneSpecyfikacji;
    pnlEdycjaSpecyfikacji = new QWidget(strona ? strona : this);
    pnlEdycjaSpecyfikacji->setObjectName(QStringLiteral("DaneOgolneSpecyfikacji"));
    pnlEdycjaSpecyfikacji->setWindowTitle(QStringLiteral("Dane ogólne specyfikacji"));
    if (strona) {
        if (!strona->layout())
            new QVBoxLayout(strona);
        strona->layout()->addWidget(pnlEdycjaSpecyfikacji);
    } else {
        pnlEdycjaSpecyfikacji->hide();
    }
    auto* g = new QGridLayout(pnlEdycjaSpecyfikacji);
    QWidget* p = pnlEdycjaSpecyfikacji;
    const auto etykieta = [&](const QString& tekst, int w, int k) {
        auto* l = new QLabel(tekst, p);
        g->addWidget(l, w, k);
        return l;
    };

    // The line-number label is the template's where it has one (its text follows corrections).
    if (QLabel* lp = lblLp)
        g->addWidget(lp, 0, 0);
    else
        etykieta(QStringLiteral("Lp"), 0, 0);
    Lp = Kontrolka<TKvnDBEdit>(p, ds, "Lp", "LP");
    Lp->SetReadOnly(true);
    g->addWidget(Lp, 0, 1);
    LpOryg = Kontrolka<TKvnDBEdit>(p, ds, "LpOryg", "LPORYGINALU");
    LpOryg->hide();
    g->addWidget(LpOryg, 0, 2);
    etykieta(QStringLiteral("Cennik"), 1, 0);
    SCennik = Kontrolka<TKvnDBComboBox>(p, ds, "SCennik", "CENNIK");
    g->addWidget(SCennik, 1, 1, 1, 3);
    etykieta(QStringLiteral("Pozycja cennika"), 2, 0);
    SPozycjaCennika = Kontrolka<TKvnDBButtonedEdit>(p, ds, "SPozycjaCennika", "POZYCJACENNIKA");
    SPozycjaCennika->DescriptionDataField = QStringLiteral("NazwaPozCennika");
    SPozycjaCennika->AlwaysShowDescription = true;
    g->addWidget(SPozycjaCennika, 2, 1, 1, 3);
    pmPozycjaMagazynu = new QMenu(this);
    pmPozycjaMagazynu->setObjectName(QStringLiteral("pmPozycjaMagazynu"));
    connect(pmPozycjaMagazynu->addAction(QStringLiteral("Wyszukanie towaru")), &QAction::triggered, this,
            [this] { RunReported([this] { WyborPozycjiCennika(); }); });
    connect(
        pmPozycjaMagazynu->addAction(QStringLiteral("Nowy towar - dla istniejącego produktu (w słowniku)")),
        &QAction::triggered, this, [this] { RunReported([this] { NowyTowarDlaProduktu(); }); });
    connect(pmPozycjaMagazynu->addAction(QStringLiteral("Nowy towar")), &QAction::triggered, this,
            [this] { RunReported([this] { NowyTowar(); }); });
    connect(SPozycjaCennika->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { WyborPozycjiCennika(); }); });
    connect(SPozycjaCennika->RightButton(), &QAction::triggered, this, [this] {
        RunReported([this] {
            EdycjaLinii();
            PoleZbioru(*m_dmSprzedazZakupy->SpecyfikacjaFaktury(), "POZYCJACENNIKA").Clear();
        });
    });
    new PodwojneKlikniecie(SPozycjaCennika, [this] { PokazStanMagazynu(); });
    if (grdSpecyfikacja)
        connect(grdSpecyfikacja, &QAbstractItemView::doubleClicked, this,
                [this] { RunReported([this] { PokazStanMagazynu(); }); });
    sbPoprzedniaCena = new QToolButton(p);
    sbPoprzedniaCena->setObjectName(QStringLiteral("sbPoprzedniaCena"));
    g->addWidget(sbPoprzedniaCena, 2, 4);

    lSIlosc = etykieta(QStringLiteral("&Ilość"), 3, 0);
    SIlosc = Kontrolka<TKvnDBEdit>(p, ds, "SIlosc", "ILOSC");
    g->addWidget(SIlosc, 3, 1);
    SIlosc_ewid = Kontrolka<TKvnDBEdit>(p, ds, "SIlosc_ewid", "ILOSC_EWID");
    g->addWidget(SIlosc_ewid, 3, 2);
    lSJM = etykieta(QStringLiteral("&JM"), 4, 0);
    SJM = Kontrolka<TKvnDBComboBox>(p, ds, "SJM", "JM");
    SJM->SetDictionary(QStringLiteral("JednostkiMiaryMaterialow"));
    g->addWidget(SJM, 4, 1);
    SJMEwid = Kontrolka<TKvnDBComboBox>(p, ds, "SJMEwid", "JM_EWID");
    SJMEwid->SetDictionary(QStringLiteral("JednostkiMiaryMaterialow"));
    g->addWidget(SJMEwid, 4, 2);
    etykieta(QStringLiteral("Opis"), 5, 0);
    SOpis = Kontrolka<TKvnDBEdit>(p, ds, "SOpis", "OPIS");
    g->addWidget(SOpis, 5, 1, 1, 3);
    etykieta(QStringLiteral("Cena"), 6, 0);
    SCena = Kontrolka<TKvnDBEdit>(p, ds, "SCena", "CENA");
    g->addWidget(SCena, 6, 1);
    STypceny = Kontrolka<TKvnDBComboBox>(p, ds, "STypceny", "TYPCENY");
    STypceny->SetDictionary(QStringLiteral("TypCeny"));
    g->addWidget(STypceny, 6, 2);
    lWaluta = etykieta(QStringLiteral("Cena/netto w walucie"), 7, 0);
    SWCena = Kontrolka<TKvnDBEdit>(p, ds, "SWCena", "WLT_CENA");
    g->addWidget(SWCena, 7, 1);
    SWNetto = Kontrolka<TKvnDBEdit>(p, ds, "SWNetto", "WLT_NETTO");
    g->addWidget(SWNetto, 7, 2);
    etykieta(QStringLiteral("Netto"), 8, 0);
    SNetto = Kontrolka<TKvnDBEdit>(p, ds, "SNetto", "NETTO");
    g->addWidget(SNetto, 8, 1);
    SStawkaVAT = Kontrolka<TKvnDBComboBox>(p, ds, "SStawkaVAT", "TYPVAT");
    SStawkaVAT->SetDictionary(QStringLiteral("ProcentyVat"));
    g->addWidget(SStawkaVAT, 8, 2);
    etykieta(QStringLiteral("VAT / Brutto"), 9, 0);
    SVat = Kontrolka<TKvnDBEdit>(p, ds, "SVat", "VAT");
    g->addWidget(SVat, 9, 1);
    SBrutto = Kontrolka<TKvnDBEdit>(p, ds, "SBrutto", "BRUTTO");
    g->addWidget(SBrutto, 9, 2);
    etykieta(QStringLiteral("Jednostka"), 10, 0);
    SZaklad = Kontrolka<TKvnDBButtonedEdit>(p, ds, "SZaklad", "ZAKLAD");
    SZaklad->DescriptionDataField = QStringLiteral("OpisZakladu");
    SZaklad->AlwaysShowDescription = true;
    g->addWidget(SZaklad, 10, 1, 1, 3);
    connect(SZaklad->LeftButton(), &QAction::triggered, this, [this] {
        RunReported([this] {
            SeekResultKey = 0;
            if (!OpenForm(skZakladySpecyfikacji,
                          {.Args = {QString(), false, Podmiot(), false}, .Modal = true}) ||
                SeekResultKey <= 0)
                return;
            EdycjaLinii();
            PoleZbioru(*m_dmSprzedazZakupy->SpecyfikacjaFaktury(), "ZAKLAD").SetAsInteger(SeekResultKey);
        });
    });
    connect(SZaklad->RightButton(), &QAction::triggered, this, [this] {
        RunReported([this] {
            EdycjaLinii();
            PoleZbioru(*m_dmSprzedazZakupy->SpecyfikacjaFaktury(), "ZAKLAD").Clear();
        });
    });
    int w = 11;
    const struct {
        TKvnDBComboBox** pole;
        const char* nazwa;
        const char* kolumna;
    } klasyfikacje[] = {{&SKlasyfikacja1, "SKlasyfikacja1", "KLASYFIKACJA1"},
                        {&SKlasyfikacja2, "SKlasyfikacja2", "KLASYFIKACJA2"},
                        {&SKlasyfikacja3, "SKlasyfikacja3", "KLASYFIKACJA3"}};
    for (const auto& k : klasyfikacje) {
        etykieta(QStringLiteral("Klasyfikacja"), w, 0);
        *k.pole = Kontrolka<TKvnDBComboBox>(p, ds, k.nazwa, k.kolumna);
        g->addWidget(*k.pole, w++, 1, 1, 3);
    }
    SAutomat = Kontrolka<TKvnDBEdit>(p, ds, "SAutomat", "OpisAutomatu");
    SAutomat->SetReadOnly(true);
    g->addWidget(SAutomat, w, 1);
    SOpisKorekty = Kontrolka<TKvnDBEdit>(p, ds, "SOpisKorekty", "OpisKorekty");
    SOpisKorekty->SetReadOnly(true);
    g->addWidget(SOpisKorekty, w++, 2, 1, 2);
    // The line's remarks: the template's page "Uwagi do specyfikacji" holds the memo when it has it.
    SDane = findChild<TKvnDBMemo*>(QStringLiteral("SDane"));
    if (!SDane) {
        SDane = Kontrolka<TKvnDBMemo>(this, ds, "SDane", "DANE");
        SDane->setWindowTitle(QStringLiteral("Uwagi do specyfikacji"));
        SDane->hide();
    }

    TKvnActionList* list = ActionList();
    const QString wspolne = QStringLiteral(
        "JESTDOKUMENT\nJESTSPECYFIKACJA\n!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n"
        "!AUTOMATSPECYFIKACJI\n!EDYCJADOKUMENTU\n!EDYCJAPOZYCJI\n!JESTXML\n!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n"
        "!PRZETWARZANIE\n");
    const QString prawa = QStringLiteral("[USER]\nEDIT\nDODEDIT\n");
    const auto akcja = [&](const char* nazwa, bool oryginal, const QString& dodatkowe) {
        auto* a = new TKvnCustomAction(list);
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(QStringLiteral("[FORM]\n") + wspolne +
                           (oryginal ? QStringLiteral("!POZYCJAORYGINALU\n") : QString()) + dodatkowe +
                           prawa);
        return a;
    };
    actEdycjaSpecyfikacjiDostepna = akcja("actEdycjaSpecyfikacjiDostepna", true, {});
    actEdycjaCennikaDostepna = akcja("actEdycjaCennikaDostepna", true, QStringLiteral("CENYDOSTEPNE\n"));
    actEdycjaTypuCenyDostepna =
        akcja("actEdycjaTypuCenyDostepna", false, QStringLiteral("!SAWARTOSCI\n!JESTCENNIK\n"));
    actEdycjaLpOrygDostepna = akcja("actEdycjaLpOrygDostepna", false, QStringLiteral("NOWASPECYFIKACJA\n"));
    actStawkaVatDostepna = akcja("actStawkaVatDostepna", false, QStringLiteral("!BLOKADASTAWKI\n"));
    for (QWidget* c : p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (dynamic_cast<TKvnControl*>(c) && c != SCennik && c != STypceny && c != LpOryg &&
            c != SStawkaVAT && c != Lp && c != SAutomat && c != SOpisKorekty)
            actEdycjaSpecyfikacjiDostepna->RegisterControl(c);
    actEdycjaSpecyfikacjiDostepna->RegisterControl(SDane);
    actEdycjaCennikaDostepna->RegisterControl(SCennik);
    actEdycjaTypuCenyDostepna->RegisterControl(STypceny);
    actEdycjaLpOrygDostepna->RegisterControl(LpOryg);
    actStawkaVatDostepna->RegisterControl(SStawkaVAT);

    actPoprzedniaCena = new TKvnAction(list, QStringLiteral("Poprzednia cena"));
    actPoprzedniaCena->setObjectName(QStringLiteral("actPoprzedniaCena"));
    actPoprzedniaCena->SetActionStates(
        QStringLiteral("[FORM]\n") + wspolne +
        QStringLiteral("!POZYCJAORYGINALU\nNOWASPECYFIKACJA\nJESTOSTATNICENNIK\n") + prawa);
    actPoprzedniaCena->OnExecute = [this](QObject*) { PoprzedniaCena(); };
    sbPoprzedniaCena->setDefaultAction(actPoprzedniaCena);
}

void TfrmFakturyZakupyTemplate::SlownikiEdytoraSpecyfikacji() {
    if (SCennik)
        SCennik->SetLocalDictionary(SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts));
    ReleaseForm(skWyborCeny);
}

void TfrmFakturyZakupyTemplate::ZwolnijOknaSpecyfikacji() {
    ReleaseForm(skWyborCeny);
    ReleaseForm(skStanyMagazynowe);
    ReleaseForm(skProdukty);
    ReleaseForm(frmProduktyMagazynu);
    ReleaseForm(frmStanyMagazynu);
    ReleaseForm(skZakladySpecyfikacji);
}

// --- States and adjustments --------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::DostosujEdytorSpecyfikacji() {
    if (!SPozycjaCennika)
        return;
    const TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const bool jest = MaWierszSpecyfikacji(s);
    const bool edycja = actEdycjaSpecyfikacjiDostepna->KvnActionActive();
    const bool zaklad = jest && LiczbaJesliJest(s, QStringLiteral("ZAKLAD")) > 0;
    SZaklad->LeftButton()->setVisible(edycja);
    SZaklad->RightButton()->setVisible(edycja && zaklad);
    const bool ceny = edycja && GetFormState(QStringLiteral("CENYDOSTEPNE")) &&
                      !GetFormState(QStringLiteral("JESTECENNIK"));
    SPozycjaCennika->LeftButton()->setVisible(ceny && jest &&
                                              LiczbaJesliJest(s, QStringLiteral("CENNIK")) > 0);
    SPozycjaCennika->RightButton()->setVisible(ceny && jest &&
                                               LiczbaJesliJest(s, QStringLiteral("POZYCJACENNIKA")) > 0);
    UstawDaneCennika();
    const bool magazynowy = FTypCennika == u"M" && FZakladCennika > 0;
    const QString jm = magazynowy && FTypMaterialu == u"L" ? QStringLiteral("JednostkiMiaryLekow")
                                                           : QStringLiteral("JednostkiMiaryMaterialow");
    if (SJMEwid->Dictionary() != jm)
        SJMEwid->SetDictionary(jm);
    SIlosc_ewid->setVisible(magazynowy);
    SJMEwid->setVisible(magazynowy);
    lSIlosc->setText(magazynowy ? QStringLiteral("&Ilość/Il.ewid") : QStringLiteral("&Ilość"));
    lSJM->setText(magazynowy ? QStringLiteral("&JM/JM ewid") : QStringLiteral("&JM"));
    const bool waluta = OpisDefDokksiegowego && OpisDefDokksiegowego->Waluta;
    for (QWidget* c :
         {static_cast<QWidget*>(SWCena), static_cast<QWidget*>(SWNetto), static_cast<QWidget*>(lWaluta)})
        c->setVisible(waluta);
    UstawRokStawekVat();
}

// --- The price-list context and the VAT year -----------------------------------------------------------

void TfrmFakturyZakupyTemplate::UstawDaneCennika() {
    const TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const int cennik = MaWierszSpecyfikacji(s) ? LiczbaJesliJest(s, QStringLiteral("CENNIK")) : 0;
    if (cennik == FCennik)
        return;
    FCennik = cennik;
    FZakladCennika = 0;
    FNazwaZakladuCennika.clear();
    FTypCennika.clear();
    FTypMaterialu.clear();
    SPozycjaCennika->SetDictMenu(nullptr);
    if (cennik <= 0)
        return;
    TKvnClientDataSet& c = *m_dmCennikiSprzedazy->CennikiSprzedazy();
    if (!c.Active())
        return;
    const int biezacy = c.RecNo();
    if (c.Locate(QStringLiteral("KLUCZ"), cennik)) {
        FZakladCennika = Liczba(c, "ZAKLAD");
        FTypCennika = Tekst(c, "TYP");
    }
    if (biezacy > 0)
        c.SetRecNo(biezacy);
    if (FZakladCennika <= 0)
        return;
    if (const auto zaklad = TdmSprzedazZakupy::DaneZakladu(FZakladCennika)) {
        FNazwaZakladuCennika = zaklad->Nazwa;
        if (FTypCennika == u"M")
            FTypMaterialu = TobjMagazynu::TypMaterialuZakladu(zaklad->Grupa, zaklad->TypOddzialu);
    } else if (FTypCennika == u"M") {
        FTypMaterialu = QStringLiteral("M");
    }
    if (FTypCennika == u"M" && Typ == u"Z")
        SPozycjaCennika->SetDictMenu(pmPozycjaMagazynu);
}

void TfrmFakturyZakupyTemplate::UstawRokStawekVat() {
    const TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const KvnDataSet& h = Naglowek();
    int rok = MaWierszSpecyfikacji(s) ? LiczbaJesliJest(s, QStringLiteral("RokVatBiezacy")) : 0;
    if (rok <= 0 && MaWiersz(h))
        rok = LiczbaJesliJest(h, QStringLiteral("ROKVAT"));
    if (rok <= 0 && MaWiersz(h))
        rok = LiczbaJesliJest(h, QStringLiteral("VATROK"));
    if (rok <= 0)
        rok = Rok();
    if (rok == FRokVAT)
        return;
    FRokVAT = rok;
    if (SStawkaVAT)
        SStawkaVAT->SetGroup(QString::number(rok));
}

// --- Choosing the source -------------------------------------------------------------------------------

double TfrmFakturyZakupyTemplate::MarzaDokumentu() const {
    const KvnDataSet& h = Naglowek();
    if (!MaWiersz(h))
        return 0;
    const QString rodzaj = TKvnParamList(h.FieldByName(QStringLiteral("DANE")).AsString())
                               .ReadAsString(kOgolneSpecyfikacji, QStringLiteral("RodzajeCen"))
                               .trimmed();
    return rodzaj.isEmpty() ? 0 : m_dmCennikiSprzedazy->MarzaCeny(rodzaj);
}

int TfrmFakturyZakupyTemplate::MarzaDlaWyboruCeny(double AMarza) {
    // The picker takes whole hundredths; a half goes to the even one, as the register always had it.
    return int(std::nearbyint(AMarza * 100));
}

void TfrmFakturyZakupyTemplate::EdycjaLinii() {
    KvnDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    if (!Edytowany(s))
        s.Edit();
}

void TfrmFakturyZakupyTemplate::WyborPozycjiCennika() {
    UstawDaneCennika();
    const double marza = MarzaDokumentu();
    if (FTypCennika == u"P" && FZakladCennika > 0 && Typ == u"F") {
        SeekResultKey = 0;
        const int klucz =
            TskProcedury::Wybierz(this, {FZakladCennika, FNazwaZakladuCennika, false, true, true, true});
        if (klucz > 0)
            if (const auto procedura = TdmSprzedazZakupy::Procedura(klucz))
                WybranaProcedura(klucz, procedura->Nazwa, procedura->Cena);
        SIlosc->setFocus();
        return;
    }
    if (FTypCennika == u"M" && FZakladCennika > 0) {
        const bool sprzedaz = Typ == u"F";
        m_objMagazynu->UstawDaneMagazynu(FZakladCennika, Rok(), Miesiac());
        const QString typ(m_objMagazynu->CTypMaterialu());
        bool wybrano = false;
        const bool ok = OpenForm(skStanyMagazynowe,
                                 {.Args = {typ, FZakladCennika, sprzedaz, 0, 0, false, !sprzedaz, QString()},
                                  .ParamObject = m_objMagazynu->dmStanyMagazynowe(),
                                  .Modal = true,
                                  .OnSetResult = [&wybrano](QObject*, KvnDataSet*) { wybrano = true; }});
        KvnDataSet& wykaz = *m_objMagazynu->dmStanyMagazynowe()->WykazStanow();
        if ((ok || wybrano) && MaWiersz(wykaz))
            WybranyStan(wykaz);
        SIlosc->setFocus();
        return;
    }
    const KvnDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const KvnDataSet& h = Naglowek();
    const QDateTime wyst = Data(h, "DATA_WYST");
    const int dzien = wyst.isValid() ? int(QDate(1899, 12, 30).daysTo(wyst.date())) : 0;
    const TVarRecsArray args = {SlownikCennikow(true),
                                LiczbaJesliJest(s, QStringLiteral("CENNIK")),
                                LiczbaJesliJest(s, QStringLiteral("RokVatBiezacy")),
                                LiczbaJesliJest(h, QStringLiteral("FIRMA")),
                                TekstJesliJest(h, QStringLiteral("OpisFirmy")),
                                dzien,
                                MarzaDlaWyboruCeny(marza)};
    if (!OpenForm(
            skWyborCeny,
            {.Args = args, .ParamObject = m_dmCennikiSprzedazy.get(), .Modal = true, .MasterForm = this}))
        return;
    EdycjaLinii();
    WybranaCena();
}

// --- Filling the line ----------------------------------------------------------------------------------

void TfrmFakturyZakupyTemplate::WybranaCena() {
    KvnDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const KvnDataSet& c = *m_dmCennikiSprzedazy->CenySprzedazy();
    if (!MaWiersz(c))
        return;
    EdycjaLinii();
    const int pozycja = Liczba(c, "KLUCZ");
    if (Liczba(s, "CENNIK") != Liczba(c, "CENNIK"))
        PoleZbioru(s, "CENNIK").SetAsInteger(Liczba(c, "CENNIK"));
    PoleZbioru(s, "POZYCJACENNIKA").SetAsInteger(pozycja);
    PoleZbioru(s, "ILOSC").SetAsFloat(0);
    if (Tekst(s, "OPIS").isEmpty() || Liczba(s, "EROZLICZENIE") == 0)
        PoleZbioru(s, "OPIS").SetAsString(Tekst(c, "NAZWA"));
    PoleZbioru(s, "SWW").SetAsString(TekstJesliJest(c, "SWW"));
    const QString vat = TekstJesliJest(c, "VAT");
    PoleZbioru(s, "TYPVAT").SetAsString(vat.isEmpty() ? DomyslnaStawkaVAT() : vat);
    const bool sprzedaz = OpisDefDokksiegowego && OpisDefDokksiegowego->DotyczySprzedazy();
    const bool urzad = TekstJesliJest(c, "DLAURZEDU") == u"O";
    PoleZbioru(s, "DLAURZEDU")
        .SetAsString(sprzedaz ? (urzad ? QStringLiteral("FO") : QStringLiteral("FP"))
                              : (urzad ? QStringLiteral("ZO") : QStringLiteral("ZP")));
    PoleZbioru(s, "JM").SetAsString(TekstJesliJest(c, "JM"));
    TKvnClientDataSet& j = *m_dmCennikiSprzedazy->JednostkiWykonujace();
    m_dmCennikiSprzedazy->JednostkiWykonujaceOtworz(pozycja);
    if (j.Active() && j.RecordCount() == 1) {
        j.First();
        PoleZbioru(s, "ZAKLAD").SetAsInteger(Liczba(j, "ZAKLAD"));
    }
    PoleZbioru(s, "CENA").SetAsFloat(RoundValue(LiczbaRzeczywistaJesliJest(c, "BiezacaCena") *
                                                    (100 - PoleZbioru(s, "BONIFIKATA").AsFloat()) / 100,
                                                5));
    if (TekstJesliJest(c, "FRASPLITPAYMENT") == u"T")
        PoleZbioru(s, "FRASPLITPAYMENT").SetAsString(QStringLiteral("T"));
    if (SIlosc && SIlosc->isVisible())
        SIlosc->setFocus();
}

void TfrmFakturyZakupyTemplate::WybranaProcedura(int AKlucz, const QString& ANazwa, double ACena) {
    KvnDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    EdycjaLinii();
    PoleZbioru(s, "POZYCJACENNIKA").Clear();
    PoleZbioru(s, "PROCEDURA").SetAsInteger(AKlucz);
    if (SPozycjaCennika)
        SPozycjaCennika->ReadDescription();
    PoleZbioru(s, "OPIS").SetAsString(ANazwa);
    PoleZbioru(s, "TYPVAT").SetAsString(QStringLiteral("Z"));
    PoleZbioru(s, "SWW").SetAsString(QStringLiteral("86"));
    const double m = MarzaDokumentu();
    double cena = ACena;
    if (m != 0)
        cena = RoundValue((m + 100) * cena / 100, 4);
    PoleZbioru(s, "CENA").SetAsFloat(
        RoundValue((100 - PoleZbioru(s, "BONIFIKATA").AsFloat()) * cena / 100, 5));
}

// A row of goods as the look-ups and the stock-document query give it: names compare without
// regard to letter case; a missing column reads empty or 0.
struct TfrmFakturyZakupyTemplate::WierszTowaru {
    std::function<QString(const char*)> Tekst;
    std::function<double(const char*)> Liczba;
    std::function<bool(const char*)> Ma;
};

void TfrmFakturyZakupyTemplate::PobierzTowar(const KvnDataSet& AWiersz, const QString& AZeStanu,
                                             bool AProdukt) {
    PobierzTowar(WierszTowaru{[&AWiersz](const char* n) { return TekstJesliJest(AWiersz, n); },
                              [&AWiersz](const char* n) { return LiczbaRzeczywistaJesliJest(AWiersz, n); },
                              [&AWiersz](const char* n) {
                                  return AWiersz.FindField(QString::fromLatin1(n)) != nullptr;
                              }},
                 AZeStanu, AProdukt);
}

void TfrmFakturyZakupyTemplate::PobierzTowar(const TKvnSqlQuery& AWiersz, const QString& AZeStanu,
                                             bool AProdukt) {
    // The query's texts come with the database's letters: Tekst restores the Polish ones.
    PobierzTowar(
        WierszTowaru{
            [&AWiersz](const char* n) {
                return AWiersz.FieldIndex(QString::fromLatin1(n)) >= 0 ? Tekst(AWiersz, n) : QString();
            },
            [&AWiersz](const char* n) { return LiczbaRzeczywistaKolumny(AWiersz, QString::fromLatin1(n)); },
            [&AWiersz](const char* n) { return AWiersz.FieldIndex(QString::fromLatin1(n)) >= 0; }},
        AZeStanu, AProdukt);
}

void TfrmFakturyZakupyTemplate::PobierzTowar(const WierszTowaru& AWiersz, const QString& AZeStanu,
                                             bool AProdukt) {
    KvnDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const auto klucz = [&AWiersz](const char* n) { return static_cast<int>(AWiersz.Liczba(n)); };
    if (AProdukt && AZeStanu == u"T")
        PoleZbioru(s, "PRODUKT").SetAsInteger(klucz("Klucz"));
    else if (AProdukt)
        PoleZbioru(s, "PRODUKT").SetAsInteger(klucz("produkt"));
    else
        PoleZbioru(s, "WMAGAZYNIE").SetAsInteger(klucz("Klucz"));
    PoleZbioru(s, "ZDJETOZESTANU").SetAsString(AZeStanu);
    const double wOpak = AWiersz.Liczba("ILOSC_W_OPAK");
    PoleZbioru(s, "ILOSC_W_OPAK").SetAsFloat(wOpak > 0 ? wOpak : 1);
    PoleZbioru(s, "ILOSC").SetAsFloat(0);
    QString opis = AWiersz.Tekst("Nazwa_Handlowa");
    if (!opis.isEmpty())
        AddText(opis, QStringLiteral(", "), AWiersz.Tekst("Producent"));
    PoleZbioru(s, "OPIS").SetAsString(opis);
    PoleZbioru(s, "SWW").SetAsString(AWiersz.Tekst("SWW"));
    PoleZbioru(s, "JM").SetAsString(AWiersz.Tekst("JM"));
    PoleZbioru(s, "JM_EWID").SetAsString(AWiersz.Tekst("JM_EWID"));
    const QString vat = AWiersz.Tekst("Vat");
    PoleZbioru(s, "TYPVAT").SetAsString(vat.isEmpty() ? DomyslnaStawkaVAT() : vat);
    const bool maCene = AWiersz.Ma("cenaOpak");
    const double cenaOpak = AWiersz.Liczba("cenaOpak");
    if (Typ == u"Z") {
        if (maCene)
            PoleZbioru(s, "CENA").SetAsFloat(cenaOpak);
    } else {
        const double m = MarzaDokumentu();
        PoleZbioru(s, "CENA").SetAsFloat(RoundValue(
            cenaOpak * ((m + 100) / 100) * (100 - PoleZbioru(s, "BONIFIKATA").AsFloat()) / 100, 5));
    }
}

void TfrmFakturyZakupyTemplate::WybranyStan(const KvnDataSet& AWiersz) {
    EdycjaLinii();
    const QString podRodzaj = OpisDefDokksiegowego ? OpisDefDokksiegowego->PodRodzaj : QString();
    if (podRodzaj != u"ZAL" && podRodzaj != u"PRF")
        PobierzTowar(AWiersz, QStringLiteral("T"), false);
    else
        PobierzTowar(AWiersz, QStringLiteral("N"), true);
}

void TfrmFakturyZakupyTemplate::WybranyProdukt(const KvnDataSet& AWiersz) {
    EdycjaLinii();
    PobierzTowar(AWiersz, QStringLiteral("T"), true);
}

// --- The store commands of a purchase register ---------------------------------------------------------

void TfrmFakturyZakupyTemplate::NowyTowarDlaProduktu() {
    UstawDaneCennika();
    m_objMagazynu->UstawDaneMagazynu(FZakladCennika, Rok(), Miesiac());
    if (objFinanse())
        objFinanse()->SetZaklad(FZakladCennika);
    OpenForm(skProdukty,
             {.Args = {QString(m_objMagazynu->CTypMaterialu()), FZakladCennika, FNazwaZakladuCennika, false},
              .MasterForm = this,
              .OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
                  if (wiersz && MaWiersz(*wiersz))
                      WybranyProdukt(*wiersz);
              }});
}

void TfrmFakturyZakupyTemplate::NowyTowar() {
    UstawDaneCennika();
    m_objMagazynu->UstawDaneMagazynu(FZakladCennika, Rok(), Miesiac());
    if (objFinanse())
        objFinanse()->SetZaklad(FZakladCennika);
    TfrmProduktyMagazynuTemplate::WybranyProdukt = 0;
    if (!OpenForm(frmProduktyMagazynu, {.Args = {1}, .ParamObject = objFinanse(), .Modal = true}))
        return;
    const int produkt = TfrmProduktyMagazynuTemplate::WybranyProdukt;
    if (produkt <= 0)
        return;
    TdmProduktyMagazynu& dm = *m_objMagazynu->dmProduktyMagazynu();
    dm.WykazProduktowOtworz(produkt);
    if (MaWiersz(*dm.WykazProduktow()))
        WybranyProdukt(*dm.WykazProduktow());
}

// --- The previous price and the stock window -----------------------------------------------------------

void TfrmFakturyZakupyTemplate::PoprzedniaCena() {
    const KvnDataSet& c = *m_dmCennikiSprzedazy->CenySprzedazy();
    if (!MaWiersz(c) || Liczba(c, "CENNIK") != FOstatniCennik ||
        Liczba(c, "KLUCZ") != FOstatniaPozycjaCennika)
        return;
    WybranaCena();
}

void TfrmFakturyZakupyTemplate::PokazStanMagazynu() {
    const TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    if (Edytowany(s) || !MaWiersz(s))
        return;
    const int stan = Liczba(s, "WMAGAZYNIE");
    if (stan <= 0)
        return;
    const int magazyn = LiczbaJesliJest(s, QStringLiteral("Magazyn"));
    if (objFinanse())
        objFinanse()->SetZaklad(magazyn);
    m_objMagazynu->SetMagazyn(magazyn);
    OpenForm(frmStanyMagazynu, {.Args = {stan}, .ParamObject = objFinanse(), .MasterForm = this});
}
