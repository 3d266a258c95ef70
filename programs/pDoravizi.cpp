#include "programs/pDoravizi.h"

#include "accounting/oFinanse.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/oSzpitala.h"
#include "pharmacy/PrawaApteczki.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fSlownikiApteczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/pZestawieniaDokumentowApteczne.h"
#include "pharmacy/pZestawieniaProduktowApteczne.h"
#include "pharmacy/wNaprawaDanych.h"
#include "platform/core/KvnError.h"
#include "portal/dTeleSerwer.h"
#include "programs/OknoGlowneSzpitala.h"
#include "programs/PanelKategorii.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kStany = QStringLiteral("[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\n");

// The rights that admit a user to a unit's store.
const QString kPrawaApteczki =
    QStringLiteral("RECEPTARIUSZ;STANYMAGAZYNU;OBROTYMAGAZYNU;PKMAGAZYNU;AKCMAGAZYNU;ZAMMAGAZYNU;PRNAPTEKA");

const QString kPoziomy = QStringLiteral("SEEK;EDIT;NEW");

} // namespace

TprgDoravizi::TprgDoravizi(const QStringList& arguments, QWidget* parent)
    : TprgSzpitalaTemplate(arguments, QStringLiteral("Doravizi"), parent) {
    TozsamoscProgramu(KvnProgram(), QStringLiteral("DORAVIZI"), QStringLiteral("Program obsługi apteczki"));
    KvnProgram().ProcessOrgUnitPeriod = true;
    KvnProgram().ShowPeriod = true;
    setWindowTitle(QStringLiteral("Doravizi"));
    // The store choice folds the login panel, which keeps the store button.
    FCloseLogowanieAfterLogin = false;
    // The portal's side of this program too (its switches in [PROGRAM] are off by default).
    TeleSerwerFactory() = [] { return std::make_unique<TdmTeleSerwer>(); };
    FRodzaje = {{QStringLiteral("I"), QStringLiteral("WROTNII"), QStringLiteral("Izba przyjęć")},
                {QStringLiteral("O"), QStringLiteral("ODDZIALY"), QStringLiteral("Oddział")},
                {QStringLiteral("B"), QStringLiteral("BLOKOPERACYJNY"), QStringLiteral("Blok operacyjny")},
                {QStringLiteral("R"), QStringLiteral("REJESTRACJA"), QStringLiteral("Rejestracja")},
                {QStringLiteral("P"), QStringLiteral("GABINETY"), QStringLiteral("Gabinet lekarski")},
                {QStringLiteral("D"), QStringLiteral("DIAGNOSTYKA"), QStringLiteral("Diagnostyka")},
                {QStringLiteral("Z"), QStringLiteral("ZABIEGI"), QStringLiteral("Gabinet zabiegowy")}};
    BudujAkcje();
    BudujMenu();
    BudujPanele();
    MainForm()->ActionList()->OnKvnTestForm = [this] { TestujStany(); };

    WylogowanieBezEdycji();
    // After the logout the finance context goes, and first the windows that work on it.
    connect(this, &TkvnProg::LoggedOut, this, [this] {
        PageDockSite()->setUpdatesEnabled(false);
        const auto odswiez = qScopeGuard([this] { PageDockSite()->setUpdatesEnabled(true); });
        ZwolnijOkna();
        FobjFinanse.reset();
        SetLoginPanelCollapsed(false);
        TestujStany();
    });
}

TprgDoravizi::~TprgDoravizi() {
    ZwolnijOkna();
    FobjFinanse.reset();
}

void TprgDoravizi::ZwolnijOkna() {
    ReleaseForm(FStanyMagazynu);
    ReleaseForm(FProduktyFarmakologiczne);
    ReleaseForm(FZestawieniaDokumentow);
    ReleaseForm(FZestawieniaProduktow);
}

// --- Building ------------------------------------------------------------------------------------

void TprgDoravizi::BudujAkcje() {
    TKvnActionList* list = MainForm()->ActionList();
    const auto akcja = [list](const QString& caption, const QString& states, std::function<void()> handler,
                              const char* name) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(kStany + states);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            a->OnExecute = [handler](QObject*) { RunReported(handler); };
        return a;
    };
    // The windows of the ledger's documents, stocktaking, orders, summaries, posting and repair
    // come with their own modules: their actions stay hidden until then.
    const auto pozniej = [&akcja](const QString& caption, const QString& states, const char* name) {
        TKvnAction* a = akcja(caption, states, {}, name);
        a->setVisible(false);
        return a;
    };
    actDoravizi =
        akcja(QStringLiteral("Wybierz apteczkę"), QStringLiteral("[USER]\nDORAVIZI\n"), {}, "actDoravizi");
    actStanyMagazynowe = akcja(
        QStringLiteral("Stany magazynowe"), QStringLiteral("[USER]\nSTANYMAGAZYNU\n"),
        [this] { actStanyMagazynoweExecute(); }, "actStanyMagazynowe");
    actPrzychody =
        pozniej(QStringLiteral("Przychody"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"), "actPrzychody");
    actRozchody =
        pozniej(QStringLiteral("Rozchody"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"), "actRozchody");
    actPrzeszacowania = pozniej(QStringLiteral("Przeszacowania stanów"),
                                QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"), "actPrzeszacowania");
    actInwentaryzacja = pozniej(QStringLiteral("Inwentaryzacja"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"),
                                "actInwentaryzacja");
    actZamowieniaZApteki = pozniej(QStringLiteral("Z apteki"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"),
                                   "actZamowieniaZApteki");
    actZestawieniaStanow = pozniej(QStringLiteral("Zestawienia stanów i obrotów magazynowych"),
                                   QStringLiteral("[USER]\nPRNAPTEKA\n"), "actZestawieniaStanow");
    actZestawieniaDokumentow = akcja(
        QStringLiteral("Zestawienia dokumentów magazynowych"), QStringLiteral("[USER]\nPRNAPTEKA\n"),
        [this] { actZestawieniaDokumentowExecute(); }, "actZestawieniaDokumentow");
    actZestawieniaProduktow = akcja(
        QStringLiteral("Zestawienia produktów farmaceutycznych"), QStringLiteral("[USER]\nPRNAPTEKA\n"),
        [this] { actZestawieniaProduktowExecute(); }, "actZestawieniaProduktow");
    actProduktyFarmakologiczne = akcja(
        QStringLiteral("Produkty farmakologiczne (receptariusz)"), QStringLiteral("[USER]\nRECEPTARIUSZ\n"),
        [this] { actProduktyFarmakologiczneExecute(); }, "actProduktyFarmakologiczne");
    actSlownikiApteczne = akcja(
        QStringLiteral("Pozostałe słowniki apteczne"), QStringLiteral("[USER]\nSLOWNIKIAPTEKI\n"),
        [] { OtworzSlownikiApteczne(); }, "actSlownikiApteczne");
    actDefinicjeDekretacji =
        pozniej(QStringLiteral("Definicje dekretacji"), QStringLiteral("JESTDORAVIZI\n[USER]\nREJESTRY\n"),
                "actDefinicjeDekretacji");
    actDekretacjaDokumentow = pozniej(QStringLiteral("Dekretacja dokumentów apteczki"),
                                      QStringLiteral("[USER]\nDEKRETACJA\n"), "actDekretacjaDokumentow");
    actZamkniecieMiesiaca = pozniej(QStringLiteral("Zamknięcie miesiąca"),
                                    QStringLiteral("[USER]\nZAMMAGAZYNU\n"), "actZamkniecieMiesiaca");
    actNaprawaDanych = akcja(
        QStringLiteral("Naprawa błędów w bazie danych"), QStringLiteral("JESTDORAVIZI\n"),
        [this] {
            // The repair rewrites what the open windows show: they close first.
            MainForm()->FreeForms();
            OtworzNaprawaDanych(MainForm(), FobjFinanse.get());
        },
        "actNaprawaDanych");
    actNMVS = pozniej(QStringLiteral("Weryfikacja autentyczności leków"), QStringLiteral("JESTDORAVIZI\n"),
                      "actNMVS");
}

void TprgDoravizi::BudujMenu() {
    QAction* pierwsza = MainMenu->actions().value(0);
    // A menu item of its own caption that follows its action.
    const auto pozycja = [](QMenu* menu, QAction* przed, TKvnAction* a, const QString& caption) {
        auto* p = new QAction(caption, menu);
        p->setObjectName(QStringLiteral("mn") + a->objectName().mid(3));
        p->setEnabled(a->isEnabled());
        p->setVisible(a->isVisible());
        connect(a, &QAction::changed, p, [a, p] {
            p->setEnabled(a->isEnabled());
            p->setVisible(a->isVisible());
        });
        connect(p, &QAction::triggered, a, &QAction::trigger);
        menu->insertAction(przed, p);
        return p;
    };
    mnApteczki = new QMenu(actDoravizi->text(), MainMenu);
    mnApteczki->setObjectName(QStringLiteral("mnApteczki"));
    QAction* apteczki = MainMenu->insertMenu(pierwsza, mnApteczki);
    apteczki->setEnabled(actDoravizi->isEnabled());
    connect(actDoravizi, &QAction::changed, apteczki,
            [apteczki, this] { apteczki->setEnabled(actDoravizi->isEnabled()); });
    pmApteczki = new QMenu(this);
    pmApteczki->setObjectName(QStringLiteral("pmApteczki"));
    for (TRodzajApteczki& r : FRodzaje) {
        r.menu = mnApteczki->addMenu(r.nazwa);
        r.menu->setObjectName(QStringLiteral("mnGrupa") + r.grupa);
        r.menu->menuAction()->setVisible(false);
        r.popup = pmApteczki->addMenu(r.nazwa);
        r.popup->setObjectName(QStringLiteral("pmGrupa") + r.grupa);
        r.popup->menuAction()->setVisible(false);
    }
    MainMenu->insertSeparator(pierwsza);
    MainMenu->insertAction(pierwsza, actStanyMagazynowe);
    pozycja(MainMenu, pierwsza, actPrzychody, QStringLiteral("Dokumenty przychodowe"));
    pozycja(MainMenu, pierwsza, actRozchody, QStringLiteral("Dokumenty rozchodowe"));
    MainMenu->insertActions(pierwsza, {actPrzeszacowania, actInwentaryzacja});
    MainMenu->insertSeparator(pierwsza);
    pozycja(MainMenu, pierwsza, actZamowieniaZApteki, QStringLiteral("Zamówienia z apteki"));
    MainMenu->insertSeparator(pierwsza);

    mnSlowniki = menuBar()->addMenu(QStringLiteral("Słowniki"));
    mnSlowniki->setObjectName(QStringLiteral("mnSlowniki"));
    mnSlowniki->addActions({actProduktyFarmakologiczne, actSlownikiApteczne});
    mnSlowniki->addSeparator();
    mnSlowniki->addAction(actDefinicjeDekretacji);
    mnSystem = menuBar()->addMenu(QStringLiteral("System"));
    mnSystem->setObjectName(QStringLiteral("mnSystem"));
    mnSystem->addActions({actDekretacjaDokumentow, actZamkniecieMiesiaca});
    mnSystem->addSeparator();
    mnSystem->addAction(actNMVS);
    mnSystem->addSeparator();
    mnSystem->addAction(actNaprawaDanych);
    mnDrukowanie = menuBar()->addMenu(QStringLiteral("Drukowanie"));
    mnDrukowanie->setObjectName(QStringLiteral("mnDrukowanie"));
    mnDrukowanie->addActions({actZestawieniaProduktow, actZestawieniaStanow, actZestawieniaDokumentow});
    // A menu whose every item waits for its window is not offered meanwhile.
    for (QMenu* m : {mnSystem, mnDrukowanie}) {
        bool widoczne = false;
        for (const QAction* a : m->actions())
            widoczne = widoczne || (!a->isSeparator() && a->isVisible());
        m->menuAction()->setVisible(widoczne);
    }
}

void TprgDoravizi::BudujPanele() {
    // A button of an action hidden until its window comes is hidden with it.
    const auto przycisk = [](QWidget* parent, QVBoxLayout* layout, const QString& text, TKvnAction* a) {
        auto* b = new TKvnBitBtn(text, parent);
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
        b->SetKvnAction(a);
        layout->addWidget(b);
        b->setVisible(a->isVisible());
        QObject::connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
        return b;
    };
    auto* kartoteki = static_cast<QVBoxLayout*>(cpKartoteki->layout());
    przycisk(cpKartoteki, kartoteki, QStringLiteral("Stany magazynowe"), actStanyMagazynowe);
    przycisk(cpKartoteki, kartoteki, QStringLiteral("Przychody"), actPrzychody);
    przycisk(cpKartoteki, kartoteki, QStringLiteral("Rozchody"), actRozchody);
    przycisk(cpKartoteki, kartoteki, QStringLiteral("Przeszacowania"), actPrzeszacowania);
    przycisk(cpKartoteki, kartoteki, QStringLiteral("Inwentaryzacja"), actInwentaryzacja);

    // The store button sits with login and logout, carrying the popup of stores.
    QWidget* logowanie = LoginPanel();
    btnDoravizi = przycisk(logowanie, static_cast<QVBoxLayout*>(logowanie->layout()),
                           QStringLiteral("Doravizi"), actDoravizi);
    btnDoravizi->setMenu(pmApteczki);

    QVBoxLayout* zamowienia = nullptr;
    cpZamowienia = PanelKategorii(QStringLiteral("Zamówienia"), cpKartoteki, zamowienia);
    kartoteki->addWidget(cpZamowienia);
    przycisk(cpZamowienia, zamowienia, QStringLiteral("Z apteki"), actZamowieniaZApteki);
    RozwinPanel(cpZamowienia, false);
    // Nothing in it is offered until the orders window comes.
    cpZamowienia->setVisible(actZamowieniaZApteki->isVisible());

    LEdycja = EtykietaEdycji(cpKartoteki, this);
    kartoteki->addWidget(LEdycja);
    kartoteki->addStretch(1);
}

// --- Login ---------------------------------------------------------------------------------------

void TprgDoravizi::actLoginExecute() {
    // 1.
    TkvnProg::actLoginExecute();
    if (!IsConnected()) {
        WyswietlCaption();
        return;
    }
    // 2. The template's SYSTEM states stay; the program's own start cleared.
    FobjFinanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
    TkvnForm& f = *MainForm();
    f.ClearFormState();
    StanyApteczki(0);
    f.SetFormState(QStringLiteral("JESTDORAVIZI"), false);
    f.SetUserState(
        QStringLiteral("REJESTRY"),
        HasUserRight(QStringLiteral("FINANSOWE"), QStringLiteral("REJESTRY"), 0, kPoziomy, false, false));
    // 3. and 4.
    bool jest = false;
    int rodzajeZJednostkami = 0;
    const TRodzajApteczki* jedyny = nullptr;
    for (TRodzajApteczki& r : FRodzaje) {
        const bool ma = UtworzMenuZakladu(
            r.grupa, r.zakladka, r.popup, r.menu,
            [this](int zaklad) { RunReported([this, zaklad] { WybierzApteczke(zaklad); }); }, false, nullptr,
            kPrawaApteczki);
        r.menu->menuAction()->setVisible(ma);
        r.popup->menuAction()->setVisible(ma);
        jest = jest || ma;
        if (ma) {
            ++rodzajeZJednostkami;
            jedyny = &r;
        }
    }
    f.SetUserState(QStringLiteral("DORAVIZI"), jest);
    TestujStany();
    f.ActionList()->UpdateFormState(true, false);
    // 5. A user of one store starts in it.
    if (rodzajeZJednostkami == 1) {
        if (const QAction* jedna = JedynaPozycja(*jedyny->menu))
            WybierzApteczke(jedna->data().toInt());
    }
    // 6.
    WyswietlCaption();
}

// --- Store choice ----------------------------------------------------------------------------------

void TprgDoravizi::WybierzApteczke(int AZaklad) {
    if (!FobjFinanse || !IsConnected())
        return;
    // 1.
    MainForm()->FreeForms();
    // 2.
    FobjFinanse->SetZaklad(AZaklad);
    KvnProgram().SetOrgUnitKey(AZaklad);
    // 3.
    MainForm()->SetFormState(QStringLiteral("JESTDORAVIZI"), true);
    // 4.
    StanyApteczki(AZaklad);
    // 5.
    SetLoginPanelCollapsed(true);
    WyswietlCaption();
    TestujStany();
    MainForm()->ActionList()->UpdateFormState(true, false);
}

void TprgDoravizi::StanyApteczki(int AZaklad) {
    TkvnForm& f = *MainForm();
    const QString grupa = AZaklad > 0 ? KvnProgram().OrgUnitGroup.trimmed() : QString();
    QString zakladka;
    for (const TRodzajApteczki& r : FRodzaje)
        if (r.grupa == grupa)
            zakladka = r.zakladka;
    const auto prawo = [&](const char* nazwa, const QString& wartosci, bool domyslnie) {
        return !zakladka.isEmpty() &&
               HasUserRight(zakladka, QString::fromLatin1(nazwa), AZaklad, wartosci, domyslnie, false);
    };
    for (const char* s : {"RECEPTARIUSZ", "STANYMAGAZYNU", "OBROTYMAGAZYNU"})
        f.SetUserState(QString::fromLatin1(s), prawo(s, kPoziomy, false));
    f.SetUserState(QStringLiteral("PRNAPTEKA"), prawo("PRNAPTEKA", kPoziomy, true));
    f.SetUserState(QStringLiteral("DEKRETACJA"), prawo("PKMAGAZYNU", QStringLiteral("NEW"), false));
    f.SetUserState(QStringLiteral("ZAMMAGAZYNU"), prawo("ZAMMAGAZYNU", QStringLiteral("YES"), false));
    f.SetUserState(QStringLiteral("SLOWNIKIAPTEKI"),
                   !zakladka.isEmpty() &&
                       HasUserRight(QStringLiteral("MEDYCYNA"), QStringLiteral("SLOWNIKIAPTEKI"), 0,
                                    QStringLiteral("YES"), false, false));
}

// --- Windows -------------------------------------------------------------------------------------

void TprgDoravizi::NaWierzch(QWidget* AOkno) {
    if (!AOkno)
        return;
    const int strona = GetFormPage(AOkno);
    if (strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
    else
        AOkno->setFocus();
}

void TprgDoravizi::actStanyMagazynoweExecute() {
    if (!FStanyMagazynu || !FStanyMagazynu->isVisible())
        OpenForm(FStanyMagazynu, {.ParamObject = FobjFinanse.get(),
                                  .DeleteAfterClose = true,
                                  .MasterForm = MainForm(),
                                  .DockSite = PageDockSite()});
    NaWierzch(FStanyMagazynu);
}

void TprgDoravizi::actZestawieniaDokumentowExecute() {
    if (!FZestawieniaDokumentow || !FZestawieniaDokumentow->isVisible())
        OpenForm(FZestawieniaDokumentow,
                 {.ParamObject = FobjFinanse.get(),
                  .DeleteAfterClose = true,
                  .MasterForm = MainForm(),
                  .DockSite = PageDockSite(),
                  // A document clicked in the listing opens in its own window.
                  .OnNotModalOK = [this](QObject*) {
                      if (!FZestawieniaDokumentow || !OtworzDokumentMagazynowy)
                          return;
                      const TprnZestawieniaDokumentowTemplate& z = *FZestawieniaDokumentow;
                      OtworzDokumentMagazynowy(z.FDokumentPrzych_rozch, z.FDokumentTyp, z.FDokumentPodtyp,
                                               z.FDokumentRok, z.FDokumentMiesiac, z.FDokumentKlucz);
                  }});
    NaWierzch(FZestawieniaDokumentow);
}

void TprgDoravizi::actZestawieniaProduktowExecute() {
    if (!FZestawieniaProduktow || !FZestawieniaProduktow->isVisible())
        OpenForm(FZestawieniaProduktow,
                 {.ParamObject = FobjFinanse.get(),
                  .DeleteAfterClose = true,
                  .MasterForm = MainForm(),
                  .DockSite = PageDockSite(),
                  // A product clicked in the listing opens in the formulary.
                  .OnNotModalOK = [this](QObject*) {
                      if (!FZestawieniaProduktow || FZestawieniaProduktow->FProdukt <= 0)
                          return;
                      const int produkt = FZestawieniaProduktow->FProdukt;
                      actProduktyFarmakologiczneExecute();
                      if (FProduktyFarmakologiczne)
                          FProduktyFarmakologiczne->OtworzProdukt(produkt);
                  }});
    NaWierzch(FZestawieniaProduktow);
}

void TprgDoravizi::actProduktyFarmakologiczneExecute() {
    if (!FProduktyFarmakologiczne || !FProduktyFarmakologiczne->isVisible())
        OpenForm(FProduktyFarmakologiczne, {.ParamObject = FobjFinanse.get(),
                                            .DeleteAfterClose = true,
                                            .MasterForm = MainForm(),
                                            .DockSite = PageDockSite()});
    NaWierzch(FProduktyFarmakologiczne);
}

// --- States, close and logout ------------------------------------------------------------------------

void TprgDoravizi::TestujStany() {
    const bool edycja = FobjFinanse && IsConnected() && TestujEdycje();
    if (LEdycja)
        LEdycja->setVisible(edycja);
    MainForm()->SetFormState(QStringLiteral("EDIT"), edycja);
}

void TprgDoravizi::Wylogowanie() {
    BezEdycji();
    actLogoutExecute();
}

void TprgDoravizi::closeEvent(QCloseEvent* event) {
    if (IsConnected() && !ZamkniecieBezEdycji(event))
        return;
    TkvnProg::closeEvent(event);
}
