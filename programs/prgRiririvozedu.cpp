#include "programs/prgRiririvozedu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgUserData.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "hospital/ward/tSeekLozka.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "nursing/fProceduryPielegniarki.h"
#include "nursing/fRiririvozedu.h"
#include "orders/printouts/prnZleceniaSzpitalne.h"
#include "orders/record/fRiririvozeduOddzialu.h"
#include "orders/windows/fZleceniaLekarskie.h"
#include "platform/core/KvnError.h"
#include "portal/dTeleSerwer.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "programs/OknoGlowneSzpitala.h"
#include "programs/PanelKategorii.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "signing/gCertOsoby.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kStany = QStringLiteral("[SYSTEM]\nCONNECTED\n[FORM]\n");

bool Edytowany_(const KvnDataSet* d) {
    return d && Edytowany(*d);
}

QString Grupa() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->UserGroup.trimmed() : QString();
}

bool Sysdba() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && program->UserId.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
}

} // namespace

TprgRiririvozedu::TprgRiririvozedu(const QStringList& arguments, QWidget* parent)
    : TprgSzpitalaTemplate(arguments, QStringLiteral("Pielęgniarka oddziału"), parent) {
    TozsamoscProgramu(KvnProgram(), QStringLiteral("RIRIRIVOZEDU"), QStringLiteral("Pielęgniarka oddziału"));
    KvnProgram().ProcessOrgUnitPeriod = true;
    setWindowTitle(QStringLiteral("Pielęgniarka oddziału"));
    // The message thread and its indicator stay; the ward choice folds the login panel.
    FObslugaKomunikatow = true;
    FCloseLogowanieAfterLogin = false;
    // The portal's side of this program too (its switches in [PROGRAM] are off by default).
    TeleSerwerFactory() = [] { return std::make_unique<TdmTeleSerwer>(); };
    BudujAkcje();
    BudujPanele();
    RozwinPanel(cpPacjent, false);
    MainForm()->ActionList()->OnKvnTestForm = [this] { TestujStany(); };

    WylogowanieBezEdycji();
    // After the logout the stay object goes, and first the windows that borrow its modules.
    connect(this, &TkvnProg::LoggedOut, this, [this] {
        ZwolnijOkna();
        FobjSzpitala.reset();
        SetLoginPanelCollapsed(false);
        TestujStany();
    });
}

TprgRiririvozedu::~TprgRiririvozedu() {
    // The docked windows borrow the stay object's modules: they go first.
    ZwolnijOkna();
    FobjSzpitala.reset();
}

void TprgRiririvozedu::ZwolnijOkna() {
    ReleaseForm(FskPobytyOddzialu);
    ReleaseForm(FtrSeekLozka);
    ReleaseForm(FprnZleceniaSzpitalne);
    ReleaseForm(FprnSzpitalnaHistoriaChoroby);
    ReleaseForm(FZleceniaLekarskie);
    ReleaseForm(FFarmakoterapiaPielegniarki);
    ReleaseForm(FProceduryPielegniarki);
    ReleaseForm(FRiririvozeduOddzialu);
    ReleaseForm(FRiririvozedu);
    ReleaseForm(FPacjenci);
}

// --- Building ------------------------------------------------------------------------------------

void TprgRiririvozedu::BudujAkcje() {
    TKvnActionList* list = MainForm()->ActionList();
    const auto akcja = [this, list](const QString& caption, const QString& states,
                                    std::function<void()> handler, const char* name) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(kStany + states);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            a->OnExecute = [handler](QObject*) { handler(); };
        return a;
    };
    const QString naOddziale = QStringLiteral("JESTODDZIAL\n!EDIT\n!DOCKEDFORMVISIBLE\n!WCZASIESZUKANIA\n");
    actOddzial =
        akcja(QStringLiteral("Oddział"), QStringLiteral("!EDIT\n[USER]\nODDZIAL\n"), {}, "actOddzial");
    actZmianaHaslaEwus = akcja(
        QStringLiteral("Zmiana hasła do systemu e-WUŚ"), QStringLiteral("!EDIT\n[USER]\nUSEREWUS\n"),
        [this] {
            if (EdytujDaneUzytkownika(KvnProgram().UserKey, 0))
                UstawStanyEwus();
        },
        "actZmianaHaslaEwus");
    actGrupowyEWUS = akcja(
        QStringLiteral("Grupowa obsługa systemu e-WUŚ"), QStringLiteral("!EDIT\n[USER]\nPRAWODOEWUS\n"),
        [this] { GrupowyEWUS(*FobjSzpitala, MainForm()); }, "actGrupowyEWUS");
    actPobierzPobyt = akcja(
        QStringLiteral("Pobierz pobyt na oddziale (z listy)"), naOddziale,
        [this] { actPobierzPobytExecute(); }, "actPobierzPobyt");
    actPobierzZLozka = akcja(
        QStringLiteral("Pobierz pobyt na oddziale (z łóżka)"), naOddziale,
        [this] { actPobierzZLozkaExecute(); }, "actPobierzZLozka");
    actWyczysc = akcja(
        QStringLiteral("Wyczyść"), QStringLiteral("JESTODDZIAL\n!EDIT\n!DOCKEDFORMVISIBLE\nJESTPACJENT\n"),
        [this] { ZamknijPacjenta(false, false); }, "actWyczysc");
    actOsobowe = akcja(
        QStringLiteral("Osobowe"), QStringLiteral("JESTPACJENT\n"), [this] { actOsoboweExecute(); },
        "actOsobowe");
    actFarmakoterapia = akcja(
        QStringLiteral("Farmakoterapia"), QStringLiteral("JESTPACJENT\n"),
        [this] { NaWierzch(FFarmakoterapiaPielegniarki); }, "actFarmakoterapia");
    actRiririvozedu = akcja(
        QStringLiteral("Pielęgniarka"), QStringLiteral("JESTPACJENT\n"),
        [this] { NaWierzch(FRiririvozeduOddzialu); }, "actRiririvozedu");
    actProcedury = akcja(
        QStringLiteral("Procedury"), QStringLiteral("JESTPACJENT\n"),
        [this] { NaWierzch(FProceduryPielegniarki); }, "actProcedury");
    actZlLekarskie = akcja(
        QStringLiteral("Zlecenia lekarskie"), QStringLiteral("JESTPACJENT\n"),
        [this] { actZlLekarskieExecute(); }, "actZlLekarskie");
    actDrukuj = akcja(
        QStringLiteral("Drukuj"),
        QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n[USER]\nPRNODDZIAL\n"),
        [this] { actDrukujExecute(); }, "actDrukuj");
    actZleceniaSzpitalne = akcja(
        QStringLiteral("Zlecenia szpitalne oraz obserwacje i działania pielęgniarki"),
        QStringLiteral("JESTODDZIAL\n!EDIT\n[USER]\nZESTODDZIAL\n"),
        [this] { actZleceniaSzpitalneExecute(); }, "actZleceniaSzpitalne");
    actPharmindex = akcja(
        QStringLiteral("Baza leków Pharmindex"), {}, [this] { TskPharmindex::Przegladaj(MainForm()); },
        "actPharmindex");
    actPodpisHistoriiChoroby = akcja(
        QStringLiteral("Podpis historii choroby"),
        QStringLiteral("JESTODDZIAL\n!EDIT\nJESTPACJENT\nJESTPOBYT\n"),
        [this] { actPodpisHistoriiChorobyExecute(); }, "actPodpisHistoriiChoroby");
    actCertyfikat = akcja(
        QStringLiteral("Zapamiętanie/usunięcie certyfikatu"), QStringLiteral("!EDIT\n"),
        [this] {
            QPointer<TdlgCertOsoby> dialog;
            ExecuteDialog(dialog, {KvnProgram().UserKey});
        },
        "actCertyfikat");

    QAction* pierwsza = MainMenu->actions().value(0);
    mnWybierzOddzial = new QMenu(QStringLiteral("Wybierz oddział"), MainMenu);
    QAction* wybierz = MainMenu->insertMenu(pierwsza, mnWybierzOddzial);
    connect(actOddzial, &QAction::changed, wybierz,
            [wybierz, this] { wybierz->setEnabled(actOddzial->isEnabled()); });
    const auto pozycja = [this, pierwsza](QAction* a, const QString& caption) {
        auto* p = new QAction(caption, MainMenu);
        p->setEnabled(a->isEnabled());
        p->setVisible(a->isVisible());
        connect(a, &QAction::changed, p, [a, p] {
            p->setEnabled(a->isEnabled());
            p->setVisible(a->isVisible());
        });
        connect(p, &QAction::triggered, a, &QAction::trigger);
        MainMenu->insertAction(pierwsza, p);
    };
    MainMenu->insertActions(pierwsza, {actPobierzZLozka, actPobierzPobyt});
    pozycja(actWyczysc, QStringLiteral("Wyczyść dane"));
    pozycja(actOsobowe, QStringLiteral("Dane osobowe pacjenta"));
    MainMenu->insertActions(pierwsza, {actZlLekarskie, actFarmakoterapia});
    pozycja(actRiririvozedu, QStringLiteral("Obserwacje i działania pielęgniarki"));
    pozycja(actProcedury, QStringLiteral("Zlecenia i procedury"));
    pozycja(actDrukuj, QStringLiteral("Drukuj dane pacjenta"));
    MainMenu->insertActions(pierwsza, {actPodpisHistoriiChoroby, actCertyfikat, actPharmindex,
                                       actZmianaHaslaEwus, actGrupowyEWUS});
    MainMenu->insertSeparator(pierwsza);
    mnDrukowanie = menuBar()->addMenu(QStringLiteral("Drukowanie"));
    mnDrukowanie->addAction(actZleceniaSzpitalne);
}

void TprgRiririvozedu::BudujPanele() {
    auto* kartoteki = static_cast<QVBoxLayout*>(cpKartoteki->layout());
    // A button of an action hidden until its window comes is hidden with it.
    const auto przycisk = [](QWidget* parent, QVBoxLayout* layout, const QString& text, TKvnAction* a) {
        auto* b = new TKvnBitBtn(text, parent);
        b->SetKvnAction(a);
        layout->addWidget(b);
        b->setVisible(a->isVisible());
        QObject::connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
        return b;
    };
    mnOddzialy = new QMenu(cpKartoteki);
    btnOddzial = przycisk(cpKartoteki, kartoteki, QStringLiteral("Oddział"), actOddzial);
    btnOddzial->setMenu(mnOddzialy);

    QVBoxLayout* pacjent = nullptr;
    cpPacjent = PanelKategorii(QStringLiteral("Pacjent"), cpKartoteki, pacjent);
    kartoteki->addWidget(cpPacjent);
    przycisk(cpPacjent, pacjent, QStringLiteral("Osobowe"), actOsobowe);
    przycisk(cpPacjent, pacjent, QStringLiteral("Zlecenia lekarskie"), actZlLekarskie);
    przycisk(cpPacjent, pacjent, QStringLiteral("Farmakoterapia"), actFarmakoterapia);
    przycisk(cpPacjent, pacjent, QStringLiteral("Pielęgniarka"), actRiririvozedu);
    przycisk(cpPacjent, pacjent, QStringLiteral("Zlecenia i procedury"), actProcedury);
    przycisk(cpPacjent, pacjent, QStringLiteral("Drukuj"), actDrukuj);

    QVBoxLayout* naOddziale = nullptr;
    cpNaOddziale = PanelKategorii(QStringLiteral("Na oddziale"), cpKartoteki, naOddziale);
    kartoteki->addWidget(cpNaOddziale);
    przycisk(cpNaOddziale, naOddziale, QStringLiteral("z łóżk&A"), actPobierzZLozka);
    przycisk(cpNaOddziale, naOddziale, QStringLiteral("pobyt &Z listy"), actPobierzPobyt);
    przycisk(cpNaOddziale, naOddziale, QStringLiteral("Podpis"), actPodpisHistoriiChoroby);
    przycisk(cpNaOddziale, naOddziale, QStringLiteral("Wyczyść"), actWyczysc);

    LEdycja = EtykietaEdycji(cpKartoteki, this);
    kartoteki->addWidget(LEdycja);
    kartoteki->addStretch(1);
    PanelePaskaStanu(*this, StatusPanel);
}

// --- Login ---------------------------------------------------------------------------------------

void TprgRiririvozedu::actLoginExecute() {
    TkvnProg::actLoginExecute();
    if (!IsConnected())
        return;
    TKvnProgram& program = KvnProgram();
    // 2. to 4.: the stay object with its examination module; the nursing entries beside it.
    FobjSzpitala = ObiektSzpitalaUzytkownika(QStringLiteral("S"), QStringLiteral("RIRIRIVOZEDU"));
    TobjSzpitala& obj = *FobjSzpitala;
    obj.dmRiririvozedu = std::make_unique<TdmHistoria>();
    obj.dmRiririvozedu->objDaneWizyty = &obj;
    obj.dmRiririvozedu->PodlaczMemo();
    // 5.
    MainForm()->ClearFormState();
    PrawaPacjentow(*MainForm());
    // 6.
    const bool oddzialy =
        MenuOddzialow(*this, mnWybierzOddzial, mnOddzialy,
                      [this](int zaklad, const QString& nazwa) { WybierzOddzial(zaklad, nazwa); });
    MainForm()->SetUserState(QStringLiteral("ODDZIAL"), oddzialy);
    // 7.
    obj.FieldByName(QStringLiteral("RiririvozeduOddzialu"))
        ->SetAsInteger(Grupa() == u"P" ? program.UserKey : 0);
    // 8.
    UstawStanyEwus();
    TestujStany();
    MainForm()->ActionList()->UpdateFormState(true, false);
    JedynyOddzial(*mnOddzialy, [this](int zaklad, const QString& nazwa) { WybierzOddzial(zaklad, nazwa); });
}

void TprgRiririvozedu::UstawStanyEwus() {
    PrawaEWUS(*MainForm());
}

// --- Ward choice -----------------------------------------------------------------------------------

int TprgRiririvozedu::Oddzial() const {
    return OddzialObiektu(FobjSzpitala.get());
}

void TprgRiririvozedu::WybierzOddzial(int AZaklad, const QString& ANazwa) {
    if (!FobjSzpitala)
        return;
    // 1. The dock page control is refilled at the end, in one pass.
    PageDockSite()->setUpdatesEnabled(false);
    const auto odswiez = qScopeGuard([this] { PageDockSite()->setUpdatesEnabled(true); });
    // 2.
    ReleaseForm(FprnZleceniaSzpitalne);
    ReleaseForm(FskPobytyOddzialu);
    ReleaseForm(FtrSeekLozka);
    ReleaseForm(FprnSzpitalnaHistoriaChoroby);
    ReleaseForm(FZleceniaLekarskie);
    ZamknijPacjenta(true, false);
    // What the event loop ran meanwhile may have ended the session.
    if (!FobjSzpitala || !IsConnected())
        return;
    // 3.
    TobjSzpitala& obj = *FobjSzpitala;
    const QString nazwa = QString(ANazwa).remove(u'&');
    TKvnProgram& program = KvnProgram();
    obj.SetZaklad(AZaklad);
    obj.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(AZaklad);
    program.SetOrgUnitKey(AZaklad);
    program.OrgUnitName = nazwa;
    obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(nazwa);
    setWindowTitle(program.ProgramName + QStringLiteral(" : ") + nazwa + QStringLiteral(" - ") +
                   program.UserName);
    // 4. Open windows take the new ward; the others open docked.
    const auto dokuj = [&](auto& okno) {
        const bool bylo = okno && okno->isVisible();
        OpenForm(okno, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                        .MasterForm = MainForm(),
                        .DockSite = bylo ? nullptr : PageDockSite(),
                        .ZakladOrg = AZaklad,
                        .NazwaZakladuOrg = nazwa});
        if (bylo)
            okno->UstawieniaOddzialu();
    };
    dokuj(FRiririvozedu);
    dokuj(FRiririvozeduOddzialu);
    dokuj(FProceduryPielegniarki);
    FProceduryPielegniarki->UstawieniaDICOM();
    // The drug administration works over the stay's finance object, where its entries are kept.
    {
        const bool bylo = FFarmakoterapiaPielegniarki && FFarmakoterapiaPielegniarki->isVisible();
        OpenForm(FFarmakoterapiaPielegniarki, {.ParamObject = obj.objFinanse(),
                                               .MasterForm = MainForm(),
                                               .DockSite = bylo ? nullptr : PageDockSite(),
                                               .ZakladOrg = AZaklad,
                                               .NazwaZakladuOrg = nazwa});
        if (bylo)
            FFarmakoterapiaPielegniarki->UstawieniaOddzialu();
    }
    // 5.
    if (!FPacjenci || !FPacjenci->isVisible())
        OpenForm(FPacjenci, {.Args = {true},
                             .ParamObject = FobjSzpitala.get(),
                             .MasterForm = MainForm(),
                             .DockSite = FPacjenci ? nullptr : PageDockSite()});
    // 6.
    MainForm()->SetUserState(QStringLiteral("EDIT"), FRiririvozedu->GetUserState(QStringLiteral("EDIT")));
    MainForm()->SetUserState(QStringLiteral("NEW"), FRiririvozedu->GetUserState(QStringLiteral("NEW")));
    // 7. The rights of the ward; a physician prints and changes signed data on every ward.
    PrawaOddzialu(*MainForm(), obj, AZaklad, Grupa() == u"L");
    // 8.
    NaWierzch(FRiririvozedu);
    SetLoginPanelCollapsed(true);
    RozwinPanel(cpNaOddziale, true);
    RozwinPanel(cpPacjent, true);
    TestujStany();
}

// --- The stay ----------------------------------------------------------------------------------------

void TprgRiririvozedu::OtworzPobytPielegniarki(int APacjent, int APobyt, int AWizyta, int AZaklad) {
    ZamknijPacjenta(false, false);
    FobjSzpitala->dmPacjenci()->PacjenciOtworz(APacjent);
    // The nurse's flag opens the nursing entries instead of the observations.
    FobjSzpitala->OtwarciePobytuOddzialu(APacjent, APobyt, true, AWizyta, AZaklad);
    if (FFarmakoterapiaPielegniarki) {
        FFarmakoterapiaPielegniarki->OtwarcieFarmakoterapii();
        FFarmakoterapiaPielegniarki->OtwarcieDlaPacjenta();
    }
    TestujStany();
}

void TprgRiririvozedu::actPobierzPobytExecute() {
    OpenForm(FskPobytyOddzialu, {.Args = {FobjSzpitala->Zaklad(), 0},
                                 .ParamObject = FobjSzpitala.get(),
                                 .MasterForm = MainForm(),
                                 .OnSetResult = [this](QObject*, KvnDataSet* row) {
                                     if (!MaWiersz(row))
                                         return;
                                     const auto liczba = [row](const char* name) {
                                         return row->FieldByName(QString::fromLatin1(name)).AsInteger();
                                     };
                                     RunReported([&] {
                                         OtworzPobytPielegniarki(liczba("pacjent"), liczba("pobyt"),
                                                                 liczba("wizyta"), liczba("zaklad"));
                                     });
                                 }});
}

void TprgRiririvozedu::actPobierzZLozkaExecute() {
    LozkoWybrane(TtrSeekLozka::Wybierz(FtrSeekLozka, *FobjSzpitala, 2));
}

void TprgRiririvozedu::LozkoWybrane(int APacjent) {
    if (APacjent <= 0)
        return;
    int pobyt = 0;
    int zaklad = 0;
    int wizyta = 0;
    if (!TdmRuchSzpitalny::OtwartyRuchNaOddziale(APacjent, Oddzial(), pobyt, zaklad, wizyta))
        throw EKvnError(QStringLiteral("Brak danych o pobycie pacjenta"));
    OtworzPobytPielegniarki(APacjent, pobyt, wizyta, zaklad);
}

void TprgRiririvozedu::PobytZWydruku(int APacjent, int APobyt, int AWizyta) {
    TestujStany();
    if (MainForm()->GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Dane w trakcie edycji"));
    const int zaklad = FobjSzpitala->Zaklad();
    const int wizyta = AWizyta != 0 ? AWizyta : TdmRuchSzpitalny::OstatniaWizytaNaOddziale(APobyt, zaklad);
    OtworzPobytPielegniarki(APacjent, APobyt, wizyta, zaklad);
    PageDockSite()->setCurrentIndex(0);
}

void TprgRiririvozedu::ZamknijPacjenta(bool AZWydrukiemZlecen, bool ATylkoPobyt) {
    if (!IsConnected() || !FobjSzpitala)
        return;
    if (ATylkoPobyt)
        FobjSzpitala->ZamknijPobyt();
    else
        FobjSzpitala->ZamknijWszystko();
    if (FFarmakoterapiaPielegniarki)
        FFarmakoterapiaPielegniarki->ZamkniecieFarmakoterapii();
    CloseFormIfVisible(FZleceniaLekarskie);
    if (!m_wylogowanie) {
        CloseFormIfVisible(FprnSzpitalnaHistoriaChoroby);
        if (AZWydrukiemZlecen)
            CloseFormIfVisible(FprnZleceniaSzpitalne);
    }
    QCoreApplication::processEvents();
    TestujStany();
}

// --- Windows of the stay -------------------------------------------------------------------------------

void TprgRiririvozedu::NaWierzch(QWidget* AOkno) {
    if (!AOkno)
        return;
    if (const int strona = GetFormPage(AOkno); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
    else
        AOkno->setFocus();
}

void TprgRiririvozedu::actOsoboweExecute() {
    OpenForm(FPacjenci, {.Args = {true},
                         .ParamObject = FobjSzpitala.get(),
                         .MasterForm = MainForm(),
                         .DockSite = FPacjenci ? nullptr : PageDockSite()});
    NaWierzch(FPacjenci);
    if (FPacjenci->PageControl && FPacjenci->tsDaneOsobowe)
        FPacjenci->PageControl->setCurrentWidget(FPacjenci->tsDaneOsobowe);
    if (auto* nazwisko = FPacjenci->findChild<QWidget*>(QStringLiteral("eNAZWISKO")))
        nazwisko->setFocus();
}

void TprgRiririvozedu::actZlLekarskieExecute() {
    const bool bylo = FZleceniaLekarskie != nullptr;
    OpenForm(FZleceniaLekarskie, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                                  .MasterForm = MainForm(),
                                  .DockSite = bylo ? nullptr : PageDockSite(),
                                  .ZakladOrg = Oddzial(),
                                  .NazwaZakladuOrg = KvnProgram().OrgUnitName});
    NaWierzch(FZleceniaLekarskie);
}

void TprgRiririvozedu::actDrukujExecute() {
    if (!FprnSzpitalnaHistoriaChoroby || !FprnSzpitalnaHistoriaChoroby->isVisible())
        OpenForm(FprnSzpitalnaHistoriaChoroby,
                 {.Args = {QStringLiteral("OSB;HCI;HCP;KIP;ZFT;FKT;SFK;PLG;WZL;WLB;LBZ;PRC;PRZ"), Oddzial(),
                           KvnProgram().OrgUnitName},
                  .ParamObject = FobjSzpitala.get(),
                  .DeleteAfterClose = true,
                  .MasterForm = MainForm()});
    FprnSzpitalnaHistoriaChoroby->raise();
    FprnSzpitalnaHistoriaChoroby->activateWindow();
}

void TprgRiririvozedu::actZleceniaSzpitalneExecute() {
    if (!FprnZleceniaSzpitalne || !FprnZleceniaSzpitalne->isVisible()) {
        OpenForm(FprnZleceniaSzpitalne, {.Args = {QString(), Oddzial(), KvnProgram().OrgUnitName},
                                         .ParamObject = FobjSzpitala.get(),
                                         .MasterForm = MainForm(),
                                         .DockSite = FprnZleceniaSzpitalne ? nullptr : PageDockSite(),
                                         .ZakladOrg = Oddzial(),
                                         .NazwaZakladuOrg = KvnProgram().OrgUnitName});
        FprnZleceniaSzpitalne->OnPobytWybrany = [this](int APacjent, int APobyt, int AWizyta) {
            if (FprnZleceniaSzpitalne && FprnZleceniaSzpitalne->isVisible())
                RunReported([=, this] { PobytZWydruku(APacjent, APobyt, AWizyta); });
        };
    }
    NaWierzch(FprnZleceniaSzpitalne);
}

void TprgRiririvozedu::actPodpisHistoriiChorobyExecute() {
    const bool wolno =
        !FobjSzpitala->WizytaAnulowana &&
        (MainForm()->GetFormState(QStringLiteral("LEKARZ")) || KvnProgram().UserGroup.trimmed() == u"P");
    PodpisHistoriiChoroby(*FobjSzpitala, QStringLiteral("S"), wolno, MainForm(),
                          [this] { FobjSzpitala->UtworzXMLOddzialu(FXMLDokument); });
}

// --- States ------------------------------------------------------------------------------------------

void TprgRiririvozedu::TestujStany() {
    TkvnForm* f = MainForm();
    f->SetFormState(QStringLiteral("SAPACJENCI"), FPacjenci && FPacjenci->isVisible());
    f->SetFormState(QStringLiteral("ZLECENIASZPITALNE"),
                    FprnZleceniaSzpitalne && FprnZleceniaSzpitalne->isVisible());
    f->SetFormState(QStringLiteral("DRUKOWANIE"),
                    FprnSzpitalnaHistoriaChoroby && FprnSzpitalnaHistoriaChoroby->isVisible());
    f->SetFormState(QStringLiteral("WCZASIESZUKANIA"),
                    (FskPobytyOddzialu && FskPobytyOddzialu->isVisible()) ||
                        (FtrSeekLozka && FtrSeekLozka->isVisible()));
    bool oddzialEdycja = false;
    bool inneEdycja = false;
    TobjSzpitala* obj = IsConnected() ? FobjSzpitala.get() : nullptr;
    if (obj) {
        const TKvnOpenDataField* pielegniarka = obj->FindField(QStringLiteral("RiririvozeduOddzialu"));
        f->SetFormState(QStringLiteral("JESTODDZIAL"), Oddzial() > 0);
        f->SetFormState(QStringLiteral("JESTPACJENT"), MaWiersz(obj->dmPacjenci()->Pacjenci()));
        f->SetFormState(QStringLiteral("JESTPOBYT"), MaWiersz(obj->dmPobyty()->Pobyty()) &&
                                                         MaWiersz(obj->dmRuchSzpitalny()->RuchOddzialowy()));
        oddzialEdycja = obj->EdycjaOddzialu();
        inneEdycja =
            Edytowany_(obj->dmPacjenci()->Pacjenci()) || Edytowany_(obj->dmPacjenci()->TelefonyPacjenta()) ||
            Edytowany_(obj->dmHistoria()->Historia()) || (obj->SaFinanse() && obj->objFinanse()->Edycja());
        f->SetFormState(QStringLiteral("PACJENTEDIT"), Edytowany_(obj->dmPacjenci()->Pacjenci()));
        f->SetFormState(QStringLiteral("ODDZIALEDIT"), oddzialEdycja);
        f->SetFormState(QStringLiteral("JESTRIRIRIVOZEDU"), pielegniarka && pielegniarka->AsInteger() > 0);
        LEdycja->setVisible(oddzialEdycja || inneEdycja);
    } else {
        for (const char* s :
             {"JESTODDZIAL", "JESTPACJENT", "JESTPOBYT", "PACJENTEDIT", "ODDZIALEDIT", "JESTRIRIRIVOZEDU"})
            f->SetFormState(QString::fromLatin1(s), false);
        LEdycja->hide();
    }
    f->SetFormState(QStringLiteral("LEKARZ"), Grupa() == u"L" || Sysdba());
    f->SetFormState(QStringLiteral("RIRIRIVOZEDU"), Grupa() == u"P" || Sysdba());
    f->SetFormState(QStringLiteral("EDYCJAINNA"), inneEdycja);
    f->SetFormState(QStringLiteral("EDIT"), oddzialEdycja || inneEdycja);
    // The docked windows learn of the edits made elsewhere and of a cancelled ward movement.
    if (FPacjenci && FPacjenci->isVisible())
        FPacjenci->SetFormState(QStringLiteral("CANDELETE"), false);
    if (FRiririvozedu && FRiririvozedu->isVisible()) {
        FRiririvozedu->FEdycjaZewnetrzna = inneEdycja;
        FRiririvozedu->ActionList()->UpdateFormState(true, true);
    }
    if (FZleceniaLekarskie && FZleceniaLekarskie->isVisible())
        FZleceniaLekarskie->ActionList()->UpdateFormState(true, true);
    const KvnDataSet* ruch = obj ? obj->dmRuchSzpitalny()->RuchOddzialowy() : nullptr;
    const bool anulowano = MaWiersz(ruch) && Tekst(*ruch, "ANULOWANO") == u"T";
    if (FRiririvozeduOddzialu && FRiririvozeduOddzialu->isVisible()) {
        FRiririvozeduOddzialu->FEdycjaZewnetrzna = inneEdycja || oddzialEdycja;
        FRiririvozeduOddzialu->FBlokadaZewnetrzna = anulowano;
        FRiririvozeduOddzialu->ActionList()->UpdateFormState(true, true);
    }
    if (FProceduryPielegniarki && FProceduryPielegniarki->isVisible()) {
        FProceduryPielegniarki->FBlokadaZewnetrzna = anulowano;
        FProceduryPielegniarki->ActionList()->UpdateFormState(true, true);
    }
    PokazStanPobytu();
}

void TprgRiririvozedu::PokazStanPobytu() {
    StanPobytuNaPasku([](TobjSzpitala& obj) {
        bool bledy = false;
        return OpisNFZPobytu(obj, bledy);
    });
}

// --- Logout and closing --------------------------------------------------------------------------------

void TprgRiririvozedu::Wylogowanie() {
    BezEdycji();
    m_wylogowanie = true;
    const auto koniec = qScopeGuard([this] { m_wylogowanie = false; });
    ZamknijPacjenta(true, false);
    ReleaseForm(FZleceniaLekarskie);
    actLogoutExecute();
}

void TprgRiririvozedu::closeEvent(QCloseEvent* event) {
    if (IsConnected() && !ZamkniecieBezEdycji(event))
        return;
    TkvnProg::closeEvent(event);
}
