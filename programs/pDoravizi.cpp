#include "programs/pDoravizi.h"

#include "accounting/oFinanse.h"
#include "accounting/sWyborKonta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/oSzpitala.h"
#include "pharmacy/PrawaApteczki.h"
#include "pharmacy/accounting/tmpDefinicjeDokMagazynu.h"
#include "pharmacy/accounting/tmpDekretacjaMagazynu.h"
#include "pharmacy/accounting/wZamkniecieMiesiaca.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fFirmy.h"
#include "pharmacy/fInwentaryzacja.h"
#include "pharmacy/fObrotyApteczki.h"
#include "pharmacy/fPacjenci.h"
#include "pharmacy/fProduktyFarmakologiczne.h"
#include "pharmacy/fSlownikiApteczne.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/fZamowieniaApteczki.h"
#include "pharmacy/pZestawieniaDokumentowApteczne.h"
#include "pharmacy/pZestawieniaProduktowApteczne.h"
#include "pharmacy/pZestawieniaStanowApteczne.h"
#include "pharmacy/verification/gNVMSTest.h"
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
    // Documents asked for by the summaries and the stocktaking open in the stock-document windows.
    OtworzDokumentMagazynowy = [this](const QString& AKierunek, const QString& ATyp, const QString& APodtyp,
                                      int ARok, int AMiesiac, int AKlucz) {
        RunReported([&] { PokazDokumentMagazynowy(AKierunek, ATyp, APodtyp, ARok, AMiesiac, AKlucz); });
    };
    OtworzDokumentRoznic = [this](const QString& AKierunek, int AKlucz, int ARok, int AMiesiac) {
        // A surplus is an IP of the receipts, a shortage an IR of the issues; the register is the
        // stored document's.
        const bool przychod = AKierunek == u"+";
        QString typ = przychod ? QStringLiteral("IP") : QStringLiteral("IR");
        QString podtyp = QStringLiteral("XXX");
        if (AKlucz > 0) {
            if (const auto dokument = TdmDokumentyMagazynowe::TypDokumentu(AKlucz)) {
                typ = dokument->first;
                podtyp = dokument->second;
            }
        }
        RunReported([&] {
            PokazDokumentMagazynowy(przychod ? QStringLiteral("+") : QStringLiteral("-"), typ, podtyp, ARok,
                                    AMiesiac, AKlucz);
        });
    };

    // The account choice makes a new firm or person of an account in the pharmacy's own windows.
    TskWyborKonta::NowaFirma = [](TobjFinanse*) { return pharmacy::PokazFirme(nullptr, 0, true); };
    TskWyborKonta::NowyPacjent = [](TobjFinanse* AKontekst) { return pharmacy::NowaOsoba(AKontekst); };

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
    TskWyborKonta::NowaFirma = nullptr;
    TskWyborKonta::NowyPacjent = nullptr;
    ZwolnijOkna();
    FobjFinanse.reset();
}

void TprgDoravizi::ZwolnijOkna() {
    // The register windows (stock documents, orders) are registered on the finance context: they
    // go before it does, wherever their dock page put them.
    QList<QPointer<QWidget>> okna;
    for (TfrmDokumentyKsiegoweTemplate* okno : findChildren<TfrmDokumentyKsiegoweTemplate*>())
        okna << QPointer<QWidget>(okno);
    for (const QPointer<QWidget>& okno : okna) {
        if (okno)
            ReleaseFormWindow(okno);
        if (okno)
            delete okno.data();
    }
    ReleaseForm(FStanyMagazynu);
    ReleaseForm(FProduktyFarmakologiczne);
    ReleaseForm(FZestawieniaDokumentow);
    ReleaseForm(FInwentaryzacja);
    ReleaseForm(FZamowieniaApteczki);
    ReleaseForm(FZestawieniaProduktow);
    ReleaseForm(FZestawieniaStanow);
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
    actDoravizi =
        akcja(QStringLiteral("Wybierz apteczkę"), QStringLiteral("[USER]\nDORAVIZI\n"), {}, "actDoravizi");
    actStanyMagazynowe = akcja(
        QStringLiteral("Stany magazynowe"), QStringLiteral("[USER]\nSTANYMAGAZYNU\n"),
        [this] { actStanyMagazynoweExecute(); }, "actStanyMagazynowe");
    // The stock-document windows of the store.
    actPrzychody = akcja(
        QStringLiteral("Przychody"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"),
        [this] { OtworzDokumenty(FPrzychody); }, "actPrzychody");
    actRozchody = akcja(
        QStringLiteral("Rozchody"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"),
        [this] { OtworzDokumenty(FRozchody); }, "actRozchody");
    actPrzeszacowania = akcja(
        QStringLiteral("Przeszacowania stanów"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"),
        [this] { OtworzDokumenty(FPrzeszacowania); }, "actPrzeszacowania");
    actInwentaryzacja = akcja(
        QStringLiteral("Inwentaryzacja"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"),
        [this] { actInwentaryzacjaExecute(); }, "actInwentaryzacja");
    actZamowieniaZApteki = akcja(
        QStringLiteral("Z apteki"), QStringLiteral("[USER]\nOBROTYMAGAZYNU\n"),
        [this] { actZamowieniaZAptekiExecute(); }, "actZamowieniaZApteki");
    actZestawieniaStanow = akcja(
        QStringLiteral("Zestawienia stanów i obrotów magazynowych"), QStringLiteral("[USER]\nPRNAPTEKA\n"),
        [this] { actZestawieniaStanowExecute(); }, "actZestawieniaStanow");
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
    actDefinicjeDekretacji = akcja(
        QStringLiteral("Definicje dekretacji"), QStringLiteral("JESTDORAVIZI\n[USER]\nREJESTRY\n"),
        [this] { actDefinicjeDekretacjiExecute(); }, "actDefinicjeDekretacji");
    actDekretacjaDokumentow = akcja(
        QStringLiteral("Dekretacja dokumentów apteczki"), QStringLiteral("[USER]\nDEKRETACJA\n"),
        [this] { actDekretacjaDokumentowExecute(); }, "actDekretacjaDokumentow");
    actZamkniecieMiesiaca = akcja(
        QStringLiteral("Zamknięcie miesiąca"), QStringLiteral("[USER]\nZAMMAGAZYNU\n"),
        [this] { actZamkniecieMiesiacaExecute(); }, "actZamkniecieMiesiaca");
    actNaprawaDanych = akcja(
        QStringLiteral("Naprawa błędów w bazie danych"), QStringLiteral("JESTDORAVIZI\n"),
        [this] {
            // The repair rewrites what the open windows show: they close first.
            MainForm()->FreeForms();
            OtworzNaprawaDanych(MainForm(), FobjFinanse.get());
        },
        "actNaprawaDanych");
    actNMVS = akcja(
        QStringLiteral("Weryfikacja autentyczności leków"), QStringLiteral("JESTDORAVIZI\n"),
        [] {
            QPointer<TdlgNVMSTest> dialog;
            ExecuteDialog(dialog);
        },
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

void TprgDoravizi::actZestawieniaStanowExecute() {
    if (!FZestawieniaStanow || !FZestawieniaStanow->isVisible())
        OpenForm(FZestawieniaStanow,
                 {.ParamObject = FobjFinanse.get(),
                  .DeleteAfterClose = true,
                  .MasterForm = MainForm(),
                  .DockSite = PageDockSite(),
                  // A stock record clicked in a report opens in the stock window, opened anew on it.
                  .OnNotModalOK = [this](QObject*) {
                      if (!FZestawieniaStanow || FZestawieniaStanow->FWMagazynie <= 0)
                          return;
                      const int stan = FZestawieniaStanow->FWMagazynie;
                      if (FStanyMagazynu)
                          ReleaseForm(FStanyMagazynu);
                      OpenForm(FStanyMagazynu, {.Args = {stan},
                                                .ParamObject = FobjFinanse.get(),
                                                .DeleteAfterClose = true,
                                                .MasterForm = MainForm(),
                                                .DockSite = PageDockSite()});
                      NaWierzch(FStanyMagazynu);
                  }});
    NaWierzch(FZestawieniaStanow);
}

void TprgDoravizi::actProduktyFarmakologiczneExecute() {
    if (!FProduktyFarmakologiczne || !FProduktyFarmakologiczne->isVisible())
        OpenForm(FProduktyFarmakologiczne, {.ParamObject = FobjFinanse.get(),
                                            .DeleteAfterClose = true,
                                            .MasterForm = MainForm(),
                                            .DockSite = PageDockSite()});
    NaWierzch(FProduktyFarmakologiczne);
}

void TprgDoravizi::actDefinicjeDekretacjiExecute() {
    // Undocked: the definitions stay open beside the store's windows.
    if (!FDefinicjeDokAptecznych || !FDefinicjeDokAptecznych->isVisible())
        OpenForm(FDefinicjeDokAptecznych,
                 {.ParamObject = FobjFinanse.get(), .DeleteAfterClose = true, .MasterForm = MainForm()});
    if (FDefinicjeDokAptecznych)
        FDefinicjeDokAptecznych->raise();
}

void TprgDoravizi::actDekretacjaDokumentowExecute() {
    if (!FobjFinanse)
        return;
    MainForm()->FreeForms();
    OtworzDekretacjeApteczki(*FobjFinanse, MainForm());
}

void TprgDoravizi::actZamkniecieMiesiacaExecute() {
    if (!FobjFinanse)
        return;
    MainForm()->FreeForms();
    const auto odswiez = qScopeGuard([this] { WyswietlCaption(); });
    ZamkniecieMiesiaca(*FobjFinanse, MainForm());
}

void TprgDoravizi::actInwentaryzacjaExecute() {
    if (!FInwentaryzacja || !FInwentaryzacja->isVisible())
        OpenForm(FInwentaryzacja, {.ParamObject = FobjFinanse.get(),
                                   .DeleteAfterClose = true,
                                   .MasterForm = MainForm(),
                                   .DockSite = PageDockSite(),
                                   .OnNotModalOK = [this](QObject*) {
                                       if (FInwentaryzacja && OtworzDokumentRoznic)
                                           OtworzDokumentRoznic(FInwentaryzacja->TypDoOtwarcia(),
                                                                FInwentaryzacja->DokDoOtwarcia(),
                                                                FInwentaryzacja->RokDoOtwarcia(),
                                                                FInwentaryzacja->MiesiacDoOtwarcia());
                                   }});
    NaWierzch(FInwentaryzacja);
}

void TprgDoravizi::actZamowieniaZAptekiExecute() {
    if (!FZamowieniaApteczki || !FZamowieniaApteczki->isVisible())
        OpenForm(FZamowieniaApteczki, {.ParamObject = FobjFinanse.get(),
                                       .DeleteAfterClose = true,
                                       .MasterForm = MainForm(),
                                       .DockSite = PageDockSite()});
    NaWierzch(FZamowieniaApteczki);
}

template <class F> void TprgDoravizi::OtworzDokumenty(QPointer<F>& AOkno) {
    // A docked window on another page is not visible, yet it is there: it comes to the front.
    if (!AOkno)
        OpenForm(AOkno, {.ParamObject = FobjFinanse.get(),
                         .DeleteAfterClose = true,
                         .MasterForm = MainForm(),
                         .DockSite = PageDockSite()});
    NaWierzch(AOkno);
}

void TprgDoravizi::PokazDokumentMagazynowy(const QString& AKierunek, const QString& ATyp,
                                           const QString& APodtyp, int ARok, int AMiesiac, int AKlucz) {
    if (!FobjFinanse)
        return;
    TfrmObrotyMagazynuTemplate* okno = nullptr;
    if (AKierunek == u"+") {
        OtworzDokumenty(FPrzychody);
        okno = FPrzychody.data();
    } else if (AKierunek == u"-") {
        OtworzDokumenty(FRozchody);
        okno = FRozchody.data();
    } else if (AKierunek == u"/") {
        OtworzDokumenty(FPrzeszacowania);
        okno = FPrzeszacowania.data();
    }
    if (!okno || !okno->Installed())
        return;
    // Another document replaces the one on the window: never over an edit in progress.
    const TdmDokumentyMagazynowe* dm = okno->dmDokumentyMagazynowe();
    if (Edytowany(*dm->ObrotyMagazynu()) || Edytowany(*dm->PozycjaObrotu()))
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    okno->OtworzDokumentMagazynowy(ATyp, APodtyp, AKlucz, AMiesiac, ARok);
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
