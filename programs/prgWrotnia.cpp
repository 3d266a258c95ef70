#include "programs/prgWrotnia.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "invoicing/fFaktury.h"
#include "invoicing/fRozliczaniePacjenta.h"

#include "accounting/oFinanse.h"
#include "admission/fFarmakoterapiaWrotnii.h"
#include "admission/fProceduryWrotnii.h"
#include "admission/fSwiadczeniaWrotnii.h"
#include "admission/fWrotnia.h"
#include "admission/fZleceniaWrotnii.h"
#include "admission/gPobranieSkierowaniaZP1.h"
#include "admission/pPacjenciWrotnii.h"
#include "admission/sPobytyWrotnii.h"
#include "admission/sZleceniaIzby.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgHistoriaNFZ.h"
#include "hospital/ward/dlgUserData.h"
#include "hospital/ward/fDokumentyRozne.h"
#include "hospital/ward/fHistoriaPacjenta.h"
#include "orders/data/dZlecenia.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleSerwer.h"
#include "prescriptions/window/fRecepty.h"
#include "programs/OknoGlowneSzpitala.h"
#include "programs/PanelKategorii.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/fZwolnienia.h"
#include "signing/gCertOsoby.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "waitinglists/lOczekujacySzpital.h"
#include "waitinglists/pKolejkiOczekujacych.h"
#include "waitinglists/wAP_KOLCE.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kStany = QStringLiteral("[SYSTEM]\nCONNECTED\n[FORM]\n");
const QString kLekarz = QStringLiteral("Lekarz");

bool Edytowany_(const KvnDataSet* d) {
    return d && Edytowany(*d);
}

int Wartosc(const TobjSzpitala* obj, const char* name) {
    const TKvnOpenDataField* f = obj ? obj->FindField(QString::fromLatin1(name)) : nullptr;
    return f ? f->AsInteger() : 0;
}

QString NazwaWartosci(const TobjSzpitala& obj, const char* name) {
    const TKvnOpenDataField* f = obj.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

bool Lekarz(const TKvnProgram& program) {
    return program.UserGroup.trimmed() == u"L";
}

// Whole minutes from now to the midnight that starts ADzien.
qint64 MinutyDoPolnocy(const QDateTime& ATeraz, const QDate& ADzien) {
    return ATeraz.secsTo(QDateTime(ADzien, QTime(0, 0))) / 60;
}

} // namespace

TprgWrotnia::TprgWrotnia(const QStringList& arguments, QWidget* parent)
    : TprgSzpitalaTemplate(arguments, QStringLiteral("Izba przyjęć"), parent) {
    TozsamoscProgramu(KvnProgram(), QStringLiteral("WROTNIA"), QStringLiteral("Izba przyjęć szpitala"));
    // The unit choice folds the login panel, not the login.
    FCloseLogowanieAfterLogin = false;
    FObslugaKomunikatow = true;
    // The portal's side of this program: made at login when the installation works with it.
    TeleSerwerFactory() = [] { return std::make_unique<TdmTeleSerwer>(); };
    BudujAkcje();
    BudujPanele();
    RozwinPanel(cpPacjent, false);
    RozwinPanel(cpWIzbie, false);
    MainForm()->ActionList()->OnKvnTestForm = [this] { TestujStany(); };

    // Neither the logout nor the end of work passes an edit in progress.
    WylogowanieBezEdycji();
    // After the logout the hospital-stay object goes with its modules, and first the windows
    // that borrow them.
    connect(this, &TkvnProg::LoggedOut, this, [this] {
        btnOsobaPrzyjmujaca->setText(kLekarz);
        ZwolnijOkna();
        ReleaseForm(FProcedury);
        ReleaseForm(FZleceniaWrotnii);
        ReleaseForm(FWrotnia);
        ReleaseForm(FPacjenci);
        FdmRecepty.reset();
        FdmZwolnienia.reset();
        FobjSzpitala.reset();
        SetLoginPanelCollapsed(false);
        TestujStany();
    });
    TimerDaty = new QTimer(this);
    TimerDaty->setInterval(1000);
    connect(TimerDaty, &QTimer::timeout, this, [this] { ZmianaDatyPrzyjecia(); });
    TimerDaty->start();
}

TprgWrotnia::~TprgWrotnia() {
    // The windows of the stay borrow the hospital-stay object's modules: they go first.
    for (QWidget* w :
         {static_cast<QWidget*>(FprnPacjenciWrotnii.data()), static_cast<QWidget*>(FFarmakoterapia.data()),
          static_cast<QWidget*>(FskPobytyWrotnii.data()), static_cast<QWidget*>(FskZleceniaIzby.data()),
          static_cast<QWidget*>(FDokumentyRozne.data()), static_cast<QWidget*>(FZwolnienia.data()),
          static_cast<QWidget*>(FRecepty.data()), static_cast<QWidget*>(FSwiadczenia.data()),
          static_cast<QWidget*>(FfrmHistoriaPacjenta.data()),
          static_cast<QWidget*>(FprnSzpitalnaHistoriaChoroby.data()),
          static_cast<QWidget*>(FProcedury.data()), static_cast<QWidget*>(FZleceniaWrotnii.data()),
          static_cast<QWidget*>(FWrotnia.data()), static_cast<QWidget*>(FPacjenci.data())})
        delete w;
    FdmRecepty.reset();
    FdmZwolnienia.reset();
    FobjSzpitala.reset();
}

// --- Building ------------------------------------------------------------------------------------

void TprgWrotnia::BudujAkcje() {
    TKvnActionList* list = MainForm()->ActionList();
    const auto akcja = [this, list](const QString& caption, const QString& states,
                                    void (TprgWrotnia::*handler)()) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(kStany + states);
        if (handler)
            a->OnExecute = [this, handler](QObject*) { (this->*handler)(); };
        return a;
    };
    const QString izba = QStringLiteral("JESTIZBA\n!EDIT\n");
    const QString pobyt = QStringLiteral("JESTIZBA\nJESTPACJENT\nJESTPOBYT\n!EDIT\n");
    actIzba = akcja(QStringLiteral("Izba przyjęć"), QStringLiteral("!EDIT\n[USER]\nWROTNIA\n"), nullptr);
    actZmianaHaslaEwus = akcja(QStringLiteral("Zmiana hasła do systemu e-WUŚ"),
                               QStringLiteral("!EDIT\n[USER]\nUSEREWUS\n"), nullptr);
    actZmianaHaslaEwus->OnExecute = [this](QObject*) {
        if (EdytujDaneUzytkownika(KvnProgram().UserKey, 0))
            PrawaEWUS(*MainForm());
    };
    actOsobaPrzyjmujaca =
        akcja(kLekarz, QStringLiteral("JESTIZBA\n"), &TprgWrotnia::actOsobaPrzyjmujacaExecute);
    actPoprzedniaWizyta = akcja(QStringLiteral("Poprzednie przyjęcia"), izba, nullptr);
    actPoprzedniaWizyta->OnExecute = [this](QObject*) { PokazPobyty(0); };
    actDoDecyzji = akcja(QStringLiteral("Do decyzji"), izba, nullptr);
    actDoDecyzji->OnExecute = [this](QObject*) { PokazPobyty(1); };
    actOczekujacy = akcja(QStringLiteral("Oczekujący na przyjęcie"), izba, nullptr);
    actOczekujacy->OnExecute = [this](QObject*) { PokazPobyty(2); };
    actArchiwum = akcja(QStringLiteral("Archiwum"), izba, &TprgWrotnia::actArchiwumExecute);
    actZGabinetu = akcja(QStringLiteral("Z gabinetu"), izba, &TprgWrotnia::actZGabinetuExecute);
    actSkierowanieZP1 = akcja(QStringLiteral("e_skierowanie"),
                              QStringLiteral("JESTLEKARZPIEL\nJESTIZBA\n!EDIT\nP1\n[USER]\nNEW\n"), nullptr);
    actSkierowanieZP1->setObjectName(QStringLiteral("actSkierowanieZP1"));
    actSkierowanieZP1->OnExecute = [this](QObject*) {
        QPointer<TDlgPobranieSkierowaniaZP1> dialog;
        ExecuteDialog(dialog, {}, FobjSzpitala.get(), true, MainForm());
        TestujStany();
    };
    actUtworzWizyte = new TKvnDBAction(list, QStringLiteral("Utwórz nową wizytę"));
    actUtworzWizyte->SetActionStates(
        kStany + QStringLiteral("JESTLEKARZPIEL\nJESTIZBA\nJESTPACJENT\n!JESTPOBYT\n!EDIT\n[USER]\nNEW\n"));
    actUtworzWizyte->InsideTransaction = [this](QObject*) { actUtworzWizyteExecute(); };
    actUtworzWizyte->AfterCommit = [this](QObject*) { TestujStany(); };
    actPodpisHistoriiChoroby =
        akcja(QStringLiteral("Podpis historii choroby"), pobyt + QStringLiteral("JESTDECYZJA\n"),
              &TprgWrotnia::actPodpisHistoriiChorobyExecute);
    actWyczysc = akcja(QStringLiteral("Wyczyść"), QStringLiteral("JESTPACJENT\n!EDIT\n"), nullptr);
    actWyczysc->OnExecute = [this](QObject*) { WyczyscPacjenta(); };
    actNowyPacjent = akcja(QStringLiteral("&Nowy pacjent"), QStringLiteral("!EDIT\n[USER]\nPACJENCINEW\n"),
                           &TprgWrotnia::actNowyPacjentExecute);
    actSzukajPacjenta =
        akcja(QStringLiteral("&Szukaj pacjenta"), QStringLiteral("!EDIT\n[USER]\nPACJENCISEEK\n"),
              &TprgWrotnia::actSzukajPacjentaExecute);
    actOsobowe = akcja(QStringLiteral("Dane osobowe"), QStringLiteral("JESTPACJENT\n[USER]\nPACJENCISEEK\n"),
                       &TprgWrotnia::actOsoboweExecute);
    // The prescriptions (prescriptions/), settlement and invoicing (invoicing/) windows wire
    // their actions here.
    actFarmakoterapia =
        akcja(QStringLiteral("&Farmakoterapia"), pobyt, &TprgWrotnia::actFarmakoterapiaExecute);
    actRecepty = akcja(QStringLiteral("&Recepty"), pobyt + QStringLiteral("[USER]\nRECEPTY\n"),
                       &TprgWrotnia::actReceptyExecute);
    actZwolnienia = akcja(QStringLiteral("Zwolnienia"), pobyt + QStringLiteral("[USER]\nRECEPTY\n"),
                          &TprgWrotnia::actZwolnieniaExecute);
    actDokumenty = akcja(QStringLiteral("Dokumenty różne"), pobyt + QStringLiteral("[USER]\nDOKUMENTY\n"),
                         &TprgWrotnia::actDokumentyExecute);
    actDokumenty->setVisible(false);
    actSwiadczenia = akcja(QStringLiteral("Świadczenia NFZ"), pobyt, &TprgWrotnia::actSwiadczeniaExecute);
    actHistoriaNFZ = akcja(QStringLiteral("Historia komunikacji z NFZ"),
                           QStringLiteral("JESTPOBYT\n!EDIT\nODMOWA\n"), nullptr);
    actHistoriaNFZ->SetActionStates(QStringLiteral("[FORM]\nJESTPOBYT\n!EDIT\nODMOWA\n"));
    actHistoriaNFZ->OnExecute = [this](QObject*) {
        QPointer<TdlgHistoriaNFZ> dialog;
        ExecuteDialog(dialog, {QChar(u'I'), FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(), 0});
    };
    actRozliczeniePacjenta = akcja(QStringLiteral("Rozliczenie finansowe pacjenta"),
                                   pobyt + QStringLiteral("[USER]\nNEW\nROZLICZANIE\n"), nullptr);
    actRozliczeniePacjenta->setObjectName(QStringLiteral("actRozliczeniePacjenta"));
    actRozliczeniePacjenta->OnExecute = [this](QObject*) {
        OtworzRozliczeniePacjenta(FFaktury, Izba(), DzienPobytu());
    };
    actFakturowanie =
        akcja(QStringLiteral("Fakturowanie"), QStringLiteral("!EDIT\n[USER]\nWROTNIA\n"), nullptr);
    actFakturowanie->OnExecute = [this](QObject*) { OtworzFakturowanie(FFaktury, Izba()); };
    actHistoria = akcja(QStringLiteral("Historia choroby"),
                        QStringLiteral("JESTPACJENT\n!EDIT\n[USER]\nHISTORIACHOROBY\n"),
                        &TprgWrotnia::actHistoriaExecute);
    actDrukHistoriiChoroby =
        akcja(QStringLiteral("&Drukuj historię choroby"), pobyt + QStringLiteral("[USER]\nPRNIZBA\n"),
              &TprgWrotnia::actDrukHistoriiChorobyExecute);
    actGrupowyEWUS = akcja(QStringLiteral("Grupowa obsługa systemu e-WUŚ"),
                           QStringLiteral("!EDIT\n[USER]\nPRAWODOEWUS\n"), nullptr);
    actGrupowyEWUS->setObjectName(QStringLiteral("actGrupowyEWUS"));
    actGrupowyEWUS->OnExecute = [this](QObject*) { GrupowyEWUS(*FobjSzpitala, MainForm()); };
    actAP_KOLCE = akcja(QStringLiteral("Grupowa obsługa systemu AP-KOLCE"),
                        QStringLiteral("!EDIT\n[USER]\nPRAWODOEWUS\n"), nullptr);
    actAP_KOLCE->setObjectName(QStringLiteral("actAP_KOLCE"));
    actAP_KOLCE->OnExecute = [this](QObject*) {
        QPointer<TwrkAP_KOLCE> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno, {.ParamObject = FobjSzpitala.get(), .Modal = true, .MasterForm = MainForm()});
    };
    actListaoczekujacych = akcja(QStringLiteral("Lista oczekujących do szpitala"), izba, nullptr);
    actListaoczekujacych->setObjectName(QStringLiteral("actListaoczekujacych"));
    actListaoczekujacych->OnExecute = [this](QObject*) {
        const TKvnOpenDataField* izbaPole = FobjSzpitala->FindField(QStringLiteral("Wrotnia"));
        const TKvnOpenDataField* nazwa = FobjSzpitala->FindField(QStringLiteral("NazwaWrotnii"));
        const int klucz = izbaPole ? izbaPole->AsInteger() : 0;
        const QString opis = nazwa ? nazwa->AsString() : QString();
        OpenForm(FListaOczekujacych, {.Args = {QChar(u'S'), klucz, opis},
                                      .ParamObject = FobjSzpitala.get(),
                                      .MasterForm = MainForm(),
                                      .DockSite = FListaOczekujacych ? nullptr : PageDockSite(),
                                      .ZakladOrg = klucz,
                                      .NazwaZakladuOrg = opis});
    };
    actCertyfikat =
        akcja(QStringLiteral("Zapamiętanie/usunięcie certyfikatu"), QStringLiteral("!EDIT\n"), nullptr);
    actCertyfikat->OnExecute = [this](QObject*) {
        QPointer<TdlgCertOsoby> dialog;
        ExecuteDialog(dialog, {KvnProgram().UserKey});
    };
    // "Drukowanie": the patients report and the hospital queues (waitinglists/).
    actPacjenciWrotnii =
        akcja(QStringLiteral("Pacjenci izby przyjęć"), izba + QStringLiteral("[USER]\nZESTIZBA\n"),
              &TprgWrotnia::actPacjenciWrotniiExecute);
    actKolejkiSzpitalne =
        akcja(QStringLiteral("Kolejki szpitalne"), QStringLiteral("[USER]\nPRNKOLEJKI\n"), nullptr);
    actKolejkiSzpitalne->setObjectName(QStringLiteral("actKolejkiSzpitalne"));
    actKolejkiSzpitalne->OnExecute = [this](QObject*) {
        // Every report of the window: the hospital's queues and the stored NFZ reports alike.
        OpenForm(FprnKolejkiOczekujacych,
                 {.MasterForm = MainForm(), .DockSite = FprnKolejkiOczekujacych ? nullptr : PageDockSite()});
    };

    // "Pacjenci" of the registers: a patient module of its own; the window checks its right.
    actPacjenci = new QAction(QStringLiteral("Pacjenci"), this);
    connect(actPacjenci, &QAction::triggered, this,
            [this] { RunReported([this] { actPacjenciExecute(); }); });

    QAction* pierwsza = MainMenu->actions().value(0);
    MainMenu->insertAction(pierwsza, actPacjenci);
    MainMenu->insertSeparator(pierwsza);
    mnWybierzIzbe = new QMenu(QStringLiteral("Wybierz izbę przyjęć"), MainMenu);
    QAction* wybierz = MainMenu->insertMenu(pierwsza, mnWybierzIzbe);
    connect(actIzba, &QAction::changed, wybierz,
            [wybierz, this] { wybierz->setEnabled(actIzba->isEnabled()); });
    MainMenu->insertActions(pierwsza,
                            {actPoprzedniaWizyta, actDoDecyzji, actOczekujacy, actZGabinetu, actArchiwum,
                             actSkierowanieZP1, actUtworzWizyte, actPodpisHistoriiChoroby, actWyczysc});
    MainMenu->insertSeparator(pierwsza);
    MainMenu->insertActions(pierwsza, {actNowyPacjent, actSzukajPacjenta, actOsobowe, actFarmakoterapia,
                                       actRecepty, actZwolnienia, actDokumenty, actSwiadczenia,
                                       actHistoriaNFZ, actRozliczeniePacjenta, actFakturowanie, actHistoria,
                                       actDrukHistoriiChoroby, actGrupowyEWUS, actAP_KOLCE,
                                       actZmianaHaslaEwus, actListaoczekujacych, actCertyfikat});
    MainMenu->insertSeparator(pierwsza);
    mnDrukowanie = menuBar()->addMenu(QStringLiteral("Drukowanie"));
    mnDrukowanie->addActions({actPacjenciWrotnii, actKolejkiSzpitalne});
    mnDrukowanie->menuAction()->setVisible(false);
}

void TprgWrotnia::BudujPanele() {
    auto* kartoteki = static_cast<QVBoxLayout*>(cpKartoteki->layout());
    const auto przycisk = [](QWidget* parent, QVBoxLayout* layout, const QString& text, TKvnCustomAction* a) {
        auto* b = new TKvnBitBtn(text, parent);
        if (a) {
            b->SetKvnAction(a);
            b->setVisible(a->isVisible());
        }
        layout->addWidget(b);
        return b;
    };
    mnIzby = new QMenu(cpKartoteki);
    btnIzba = przycisk(cpKartoteki, kartoteki, QStringLiteral("Izba przyjęć"), actIzba);
    btnIzba->setObjectName(QStringLiteral("btnIzba"));
    btnIzba->setMenu(mnIzby);

    QVBoxLayout* pacjent = nullptr;
    cpPacjent = PanelKategorii(QStringLiteral("Pacjent"), cpKartoteki, pacjent);
    kartoteki->addWidget(cpPacjent);
    QWidget* wPacjencie = pacjent->parentWidget();
    for (const auto& [tekst, a] : {std::pair<const char*, TKvnCustomAction*>{"&Nowy", actNowyPacjent},
                                   std::pair<const char*, TKvnCustomAction*>{"&Szukaj", actSzukajPacjenta}})
        przycisk(wPacjencie, pacjent, QString::fromUtf8(tekst), a);
    const auto szukaj = [this, wPacjencie, pacjent](const QString& etykieta, const char* nazwa) {
        auto* l = new QLabel(etykieta, wPacjencie);
        pacjent->addWidget(l);
        auto* e = new QLineEdit(wPacjencie);
        e->setObjectName(QString::fromLatin1(nazwa));
        l->setBuddy(e);
        e->installEventFilter(this);
        pacjent->addWidget(e);
        return e;
    };
    Pesel = szukaj(QStringLiteral("szukaj wg &Pesel"), "Pesel");
    Numer = szukaj(QStringLiteral("szukaj wg n&Umeru"), "Numer");
    // "Dokumenty" shows with the documents database, the others as their actions.
    const std::pair<const char*, TKvnCustomAction*> pacjentAkcje[] = {
        {"Osobowe", actOsobowe},     {"&Farmakoterapia", actFarmakoterapia},
        {"&Recepty", actRecepty},    {"Zwolnienia", actZwolnienia},
        {"Dokumenty", actDokumenty}, {"Świadczenia NFZ", actSwiadczenia},
        {"Historia", actHistoria},   {"&Drukuj", actDrukHistoriiChoroby}};
    for (const auto& [tekst, a] : pacjentAkcje) {
        TKvnBitBtn* b = przycisk(wPacjencie, pacjent, QString::fromUtf8(tekst), a);
        connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
    }

    QVBoxLayout* wIzbie = nullptr;
    cpWIzbie = PanelKategorii(QStringLiteral("W Izbie Przyjęć"), cpKartoteki, wIzbie);
    kartoteki->addWidget(cpWIzbie);
    QWidget* wIzbieW = wIzbie->parentWidget();
    const std::pair<const char*, TKvnCustomAction*> wIzbieAkcje[] = {{"Poprzednio", actPoprzedniaWizyta},
                                                                     {"Do decyzji", actDoDecyzji},
                                                                     {"Oczekujący", actOczekujacy},
                                                                     {"Z gabinetu", actZGabinetu},
                                                                     {"Archiwum", actArchiwum},
                                                                     {"e_skierowanie", actSkierowanieZP1},
                                                                     {"Utwórz", actUtworzWizyte},
                                                                     {"Podpis", actPodpisHistoriiChoroby},
                                                                     {"Wyczyść", actWyczysc}};
    for (const auto& [tekst, a] : wIzbieAkcje)
        przycisk(wIzbieW, wIzbie, QString::fromUtf8(tekst), a);

    LEdycja = EtykietaEdycji(cpKartoteki, this);
    kartoteki->addWidget(LEdycja);
    kartoteki->addStretch(1);

    // The top bar: the working date and the admitting doctor.
    QToolBar* gora = addToolBar(QStringLiteral("W dniu"));
    gora->setMovable(false);
    gora->addWidget(new QLabel(QStringLiteral(" W dniu "), gora));
    DataPrzyjecia = new TKvnDate(gora);
    DataPrzyjecia->setObjectName(QStringLiteral("DataPrzyjecia"));
    DataPrzyjecia->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DataPrzyjecia->setCalendarPopup(true);
    DataPrzyjecia->setToolTip(QStringLiteral("Wyznacz datę"));
    DataPrzyjecia->setDate(KvnClock::Instance().Now().date());
    DataPrzyjecia->setEnabled(false);
    connect(DataPrzyjecia, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (FobjSzpitala)
            FobjSzpitala->FieldByName(QStringLiteral("DataPrzyjecia"))
                ->SetAsDateTime(QDateTime(d, QTime(0, 0)));
    });
    gora->addWidget(DataPrzyjecia);
    gora->addWidget(new QLabel(QStringLiteral(" przyjmuje "), gora));
    btnOsobaPrzyjmujaca = new QPushButton(kLekarz, gora);
    btnOsobaPrzyjmujaca->setObjectName(QStringLiteral("btnOsobaPrzyjmujaca"));
    btnOsobaPrzyjmujaca->setMinimumWidth(220);
    connect(btnOsobaPrzyjmujaca, &QPushButton::clicked, actOsobaPrzyjmujaca, &QAction::trigger);
    connect(actOsobaPrzyjmujaca, &QAction::changed, btnOsobaPrzyjmujaca,
            [this] { btnOsobaPrzyjmujaca->setEnabled(actOsobaPrzyjmujaca->isEnabled()); });
    btnOsobaPrzyjmujaca->setEnabled(false);
    gora->addWidget(btnOsobaPrzyjmujaca);

    PanelePaskaStanu(*this, StatusPanel);
}

// --- Login ---------------------------------------------------------------------------------------

void TprgWrotnia::actLoginExecute() {
    TkvnProg::actLoginExecute();
    if (!IsConnected())
        return;
    // 1. to 3. The hospital-stay object of the admission room with its examination module and the
    // current-order module.
    FobjSzpitala = ObiektSzpitalaUzytkownika(QStringLiteral("I"), QStringLiteral("WROTNIA"));
    TobjSzpitala& obj = *FobjSzpitala;
    obj.SetdmZlecenieBiezace(new TdmZlecenia());
    // 4. The prescriptions and sick-leave modules; the patient's NFZ services module is the
    // object's own.
    FdmRecepty = ModulRecept(obj);
    FdmZwolnienia = ModulZwolnien(obj);
    // The stay's main diagnosis ("Choroba") is what a new sick-leave certificate is written for.
    // The stays dataset makes its fields when it opens, so the field is named again after each
    // opening.
    KvnDataSet& pobyty = *obj.dmPobyty()->Pobyty();
    const auto choroba = [o = &obj](KvnDataSet& d) {
        o->SetKvnObject(QStringLiteral("Choroba"), d.FindField(QStringLiteral("CHOROBAZAS1")));
    };
    pobyty.AfterOpen = [wczesniej = pobyty.AfterOpen, choroba](KvnDataSet& d) {
        if (wczesniej)
            wczesniej(d);
        choroba(d);
    };
    choroba(pobyty);
    // The services list says what NFZ found wrong in each service.
    obj.dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("BLEDY"), QStringLiteral("NFZ"), true);
    obj.FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(0);
    obj.FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(0);
    // 5. and 6. The rights of the patient windows.
    MainForm()->ClearFormState();
    PrawaPacjentow(*MainForm());
    MainForm()->SetUserState(QStringLiteral("PRNKOLEJKI"),
                             HasUserRight(QStringLiteral("NFZ"), QStringLiteral("PRNKOLEJKI"), 0,
                                          QStringLiteral("SEEK;EDIT;NEW"), false, false));
    // 7. The admission-room units the user may open.
    const bool izby = UtworzMenuZakladu(QStringLiteral("I"), QStringLiteral("WROTNII"), mnWybierzIzbe, mnIzby,
                                        [this](int zaklad) {
                                            const QString nazwa = NazwaZakladuMenu(*mnIzby, zaklad);
                                            RunReported([this, zaklad, nazwa] { WyborIzby(zaklad, nazwa); });
                                        },
                                        false, nullptr, {});
    MainForm()->SetUserState(QStringLiteral("WROTNIA"), izby);
    // 8. The documents only with their database; the e-WUŚ states.
    actDokumenty->setVisible(TdmDataBase::GlobalRequired().Dokumenty());
    PrawaEWUS(*MainForm());
    TestujStany();
    MainForm()->ActionList()->UpdateFormState(true, false);
    if (const QAction* jedyna = JedynaPozycja(*mnIzby))
        WyborIzby(jedyna->data().toInt(), jedyna->text());
}

// --- Unit choice -----------------------------------------------------------------------------------

int TprgWrotnia::Izba() const {
    return Wartosc(FobjSzpitala.get(), "Wrotnia");
}

void TprgWrotnia::ZwolnijOkna() {
    ReleaseForm(FFaktury);
    ReleaseForm(FRozliczeniePacjenta);
    ReleaseForm(FprnPacjenciWrotnii);
    ReleaseForm(FprnKolejkiOczekujacych);
    ReleaseForm(FFarmakoterapia);
    ReleaseForm(FDokumentyRozne);
    ReleaseForm(FZwolnienia);
    ReleaseForm(FRecepty);
    ReleaseForm(FSwiadczenia);
    ReleaseForm(FfrmHistoriaPacjenta);
    ReleaseForm(FprnSzpitalnaHistoriaChoroby);
    ReleaseForm(FskPobytyWrotnii);
    ReleaseForm(FskZleceniaIzby);
    FTrybSzukania = -1;
}

void TprgWrotnia::WyborIzby(int AZaklad, const QString& ANazwa) {
    if (!FobjSzpitala)
        return;
    // 1.
    FobjSzpitala->ZamknijWszystko();
    ZwolnijOkna();
    QCoreApplication::processEvents();
    if (!FobjSzpitala || !IsConnected())
        return;
    // 2.
    TobjSzpitala& obj = *FobjSzpitala;
    const QString nazwa = QString(ANazwa).remove(u'&');
    obj.SetZaklad(AZaklad);
    obj.FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(AZaklad);
    obj.FieldByName(QStringLiteral("NazwaWrotnii"))->SetAsString(nazwa);
    TKvnProgram& program = KvnProgram();
    program.SetOrgUnitKey(AZaklad);
    program.OrgUnitName = nazwa;
    setWindowTitle(program.BaseName + QStringLiteral(", ") + nazwa + QStringLiteral(" - ") +
                   program.UserName);
    MainForm()->SetFormState(QStringLiteral("P1"), true);
    // 3. The visit form, docked; the patient window beside it.
    const bool bylo = FWrotnia != nullptr;
    OpenForm(FWrotnia, {.Kontekst = TKontekstRekorduPobytu{.Szpital = FobjSzpitala.get()},
                        .MasterForm = MainForm(),
                        .DockSite = bylo ? nullptr : PageDockSite(),
                        .ZakladOrg = AZaklad,
                        .NazwaZakladuOrg = nazwa});
    if (bylo)
        FWrotnia->UstawieniaJednostki();
    const bool byly = FProcedury != nullptr;
    OpenForm(FProcedury, {.Kontekst = TKontekstRekorduPobytu{.Szpital = FobjSzpitala.get()},
                          .MasterForm = MainForm(),
                          .DockSite = byly ? nullptr : PageDockSite(),
                          .ZakladOrg = AZaklad,
                          .NazwaZakladuOrg = nazwa});
    FProcedury->UstawieniaDICOM();
    FProcedury->UstawieniaPACS();
    // The orders window beside it, for the unit chosen.
    OpenForm(FZleceniaWrotnii, {.ParamObject = FobjSzpitala.get(),
                                .MasterForm = MainForm(),
                                .DockSite = FZleceniaWrotnii ? nullptr : PageDockSite(),
                                .ZakladOrg = AZaklad,
                                .NazwaZakladuOrg = nazwa});
    if ((!FPacjenci || !FPacjenci->isVisible()) && MainForm()->GetUserState(QStringLiteral("PACJENCI")))
        OpenForm(FPacjenci, {.Args = {true},
                             .ParamObject = FobjSzpitala.get(),
                             .MasterForm = MainForm(),
                             .DockSite = PageDockSite()});
    // 4.
    MainForm()->SetUserState(QStringLiteral("EDIT"), FWrotnia->GetUserState(QStringLiteral("EDIT")));
    MainForm()->SetUserState(QStringLiteral("NEW"), FWrotnia->GetUserState(QStringLiteral("NEW")));
    // 5. The rights of the unit; a doctor holds the first five at once.
    const bool lekarz = Lekarz(program);
    const auto prawo = [AZaklad](const char* name, const char* accepted) {
        return HasUserRight(QStringLiteral("WROTNII"), QString::fromLatin1(name), AZaklad,
                            QString::fromLatin1(accepted), false, false);
    };
    MainForm()->SetUserState(QStringLiteral("HISTORIACHOROBY"), lekarz || prawo("HISTORIACHOROBY", "YES"));
    for (const char* name : {"PRNIZBA", "RECEPTY", "DOKUMENTY"})
        MainForm()->SetUserState(QString::fromLatin1(name), lekarz || prawo(name, "SEEK;EDIT;NEW"));
    obj.SetZmianyPoPodpisie(lekarz || prawo("ZMIANYPODPISU", "YES"));
    obj.SetZmianyPoWysylceNFZ(prawo("ZMIANYWYSYLKI", "YES"));
    obj.SetZmianyPoRozliczeniuNFZ(prawo("ZMIANYROZLICZ", "YES"));
    MainForm()->SetUserState(QStringLiteral("ZESTIZBA"), prawo("ZESTIZBA", "SEEK;EDIT;NEW"));
    // 6.
    PokazNaStronie(FWrotnia);
    SetLoginPanelCollapsed(true);
    RozwinPanel(cpWIzbie, true);
    RozwinPanel(cpPacjent, true);
    UstawDateILekarza();
    TestujStany();
}

void TprgWrotnia::UstawDateILekarza() {
    const QDate dzis = KvnClock::Instance().Now().date();
    DataPrzyjecia->setMaximumDate(dzis);
    DataPrzyjecia->setDate(dzis);
    if (!FobjSzpitala)
        return;
    FobjSzpitala->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
    const TKvnProgram& program = KvnProgram();
    if (Lekarz(program) && Izba() > 0)
        UstawLekarza(program.UserKey, program.UserLastName + u' ' + program.UserFirstName);
    else
        UstawLekarza(0, QString());
}

void TprgWrotnia::UstawLekarza(int AOsoba, const QString& ANazwa) {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(AOsoba);
    obj.FieldByName(QStringLiteral("NazwaOsobyPrzyjmujacej"))->SetAsString(AOsoba > 0 ? ANazwa : QString());
    btnOsobaPrzyjmujaca->setText(AOsoba > 0 ? ANazwa : kLekarz);
    obj.DaneIzbyDoModulow();
}

void TprgWrotnia::actOsobaPrzyjmujacaExecute() {
    const int osoba = TskOsoby::WybierzOsobeZakladu(MainForm(), QChar(u'L'), Izba(),
                                                    NazwaWartosci(*FobjSzpitala, "NazwaWrotnii"));
    if (osoba <= 0)
        return;
    TdmOsoby osoby;
    osoby.SetKluczOsoby(osoba);
    LekarzWybrany(*osoby.Osoby());
}

void TprgWrotnia::LekarzWybrany(const KvnDataSet& AOsoba) {
    if (Tekst(AOsoba, "GRUPA") != u"L")
        throw EKvnError(QStringLiteral("Nie wybrano lekarza"));
    UstawLekarza(Liczba(AOsoba, "KLUCZ"), Tekst(AOsoba, "NAZWISKO") + u' ' + Tekst(AOsoba, "IMIE"));
}

// --- The timer ---------------------------------------------------------------------------------------

void TprgWrotnia::ZmianaDatyPrzyjecia() {
    if (!IsConnected() || !FobjSzpitala || Izba() <= 0)
        return;
    const QDateTime teraz = KvnClock::Instance().Now();
    const QDate dzis = teraz.date();
    const QDate d = DataPrzyjecia->date();
    const QDate jutro = d.addDays(1);
    const bool przedPolnoca = dzis == d && MinutyDoPolnocy(teraz, jutro) <= 3;
    // The midnight that ended D, when the window missed it: never a later one.
    const bool poPolnocy = dzis > d && -MinutyDoPolnocy(teraz, jutro) <= 3 && dzis == jutro;
    if (!przedPolnoca && !poPolnocy)
        return;
    DataPrzyjecia->setMaximumDate(jutro);
    DataPrzyjecia->setDate(jutro);
}

// --- The patient -------------------------------------------------------------------------------------

void TprgWrotnia::WyczyscPacjenta(bool AWylogowanie) {
    if (!IsConnected() || !FobjSzpitala)
        return;
    FobjSzpitala->ZamknijWszystko();
    CloseFormIfVisible(FFarmakoterapia);
    CloseFormIfVisible(FDokumentyRozne);
    CloseFormIfVisible(FSwiadczenia);
    CloseFormIfVisible(FfrmHistoriaPacjenta);
    if (!AWylogowanie)
        CloseFormIfVisible(FprnSzpitalnaHistoriaChoroby);
    if (FdmRecepty)
        FdmRecepty->ReceptyPacjentaWyczysc();
    if (FdmZwolnienia)
        FdmZwolnienia->ZwolnieniaWyczysc();
    FobjSzpitala->dmSwiadczeniaPacjenta()->SwiadczeniaWyczysc();
    QCoreApplication::processEvents();
    TestujStany();
}

void TprgWrotnia::OtworzPacjenta(int APacjent) {
    FobjSzpitala->PacjentWrotnii(APacjent, 0);
    TestujStany();
}

void TprgWrotnia::SzukajWgPesel(const QString& ATekst) {
    Szukaj(ATekst, true);
}

void TprgWrotnia::SzukajWgNumeru(const QString& ATekst) {
    Szukaj(ATekst, false);
}

void TprgWrotnia::Szukaj(const QString& ATekst, bool APesel) {
    const QString tekst = ATekst.trimmed();
    if (tekst.isEmpty())
        return;
    WyczyscPacjenta();
    TobjSzpitala& obj = *FobjSzpitala;
    const int pacjent =
        APesel ? obj.SzukajPacjentaWgPesel(tekst, false) : obj.SzukajPacjentaWgNumeru(tekst, false);
    if (pacjent > 0) {
        OtworzPacjenta(pacjent);
        return;
    }
    if (pacjent == 0)
        return;
    if (!APesel)
        throw EKvnError(QStringLiteral("Brak pacjenta o numerze ") + tekst);
    // A new patient with that PESEL is started: the register shows it for completion.
    NowyPacjent();
}

void TprgWrotnia::actNowyPacjentExecute() {
    WyczyscPacjenta();
    FobjSzpitala->dmPacjenci()->SetKluczPacjenta(0);
    NowyPacjent();
}

void TprgWrotnia::NowyPacjent() {
    QPointer<TfrmPacjenci> okno;
    if (OpenForm(okno, {.ParamObject = FobjSzpitala.get(),
                        .Modal = true,
                        .DeleteAfterClose = true,
                        .MasterForm = MainForm()}))
        OtworzPacjenta(FobjSzpitala->dmPacjenci()->KluczPacjenta());
}

void TprgWrotnia::actSzukajPacjentaExecute() {
    WyczyscPacjenta();
    if (const int pacjent = FobjSzpitala->SzukajPacjenta(false); pacjent > 0)
        OtworzPacjenta(pacjent);
}

void TprgWrotnia::actOsoboweExecute() {
    OpenForm(FPacjenci, {.Args = {true},
                         .ParamObject = FobjSzpitala.get(),
                         .MasterForm = MainForm(),
                         .DockSite = FPacjenci ? nullptr : PageDockSite()});
    PokazNaStronie(FPacjenci);
    if (FPacjenci->PageControl && FPacjenci->tsDaneOsobowe)
        FPacjenci->PageControl->setCurrentWidget(FPacjenci->tsDaneOsobowe);
    if (auto* nazwisko = FPacjenci->findChild<QWidget*>(QStringLiteral("eNAZWISKO")))
        nazwisko->setFocus();
}

void TprgWrotnia::actUtworzWizyteExecute() {
    FobjSzpitala->UtworzPobytWrotnii(FobjSzpitala->Pacjent(), true, 0);
}

void TprgWrotnia::actPodpisHistoriiChorobyExecute() {
    const bool wolno =
        (MainForm()->GetFormState(QStringLiteral("LEKARZ")) || KvnProgram().UserGroup.trimmed() == u"P") &&
        !FobjSzpitala->WizytaAnulowana && FobjSzpitala->WizytaDostepna();
    PodpisHistoriiChoroby(*FobjSzpitala, QStringLiteral("I"), wolno, MainForm(),
                          [this] { FobjSzpitala->UtworzXMLWrotnii(FXMLDokument); });
}

// --- Look-ups -------------------------------------------------------------------------------------

void TprgWrotnia::PokazPobyty(int ATryb, int APacjent, const QString& ANazwa) {
    FTrybSzukania = ATryb;
    OpenForm(FskPobytyWrotnii, {.Args = {FobjSzpitala->Zaklad(), ATryb, APacjent, ANazwa},
                                .ParamObject = FobjSzpitala.get(),
                                .MasterForm = MainForm(),
                                .OnSetResult = [this](QObject*, KvnDataSet* row) {
                                    if (row)
                                        PobytWybrany(*row);
                                }});
}

void TprgWrotnia::actArchiwumExecute() {
    WyczyscPacjenta();
    const int pacjent = FobjSzpitala->SzukajPacjenta(false);
    if (pacjent <= 0)
        return;
    FobjSzpitala->dmPacjenci()->PacjenciOtworz(pacjent);
    const KvnDataSet& pacjenci = *FobjSzpitala->dmPacjenci()->Pacjenci();
    const KvnField* opis = pacjenci.FindField(QStringLiteral("NazwImie"));
    PokazPobyty(3, pacjent, opis ? opis->AsString() : QString());
}

void TprgWrotnia::PobytWybrany(const KvnDataSet& ARow) {
    const int pobyt = Liczba(ARow, "KLUCZ");
    const int pacjent = Liczba(ARow, "PACJENT");
    const int tryb = FTrybSzukania;
    WyczyscPacjenta();
    TobjSzpitala& obj = *FobjSzpitala;
    if (!MaWiersz(obj.dmPacjenci()->Pacjenci()) || Liczba(*obj.dmPacjenci()->Pacjenci(), "KLUCZ") != pacjent)
        obj.dmPacjenci()->PacjenciOtworz(pacjent);
    if (tryb != 2) {
        obj.OtwarciePobytuWrotnii(pacjent, pobyt);
    } else {
        if (obj.BiezacyPobytWSzpitalu(pacjent) > 0) {
            WyczyscPacjenta();
            throw EKvnError(QStringLiteral("Pacjent przebywa w szpitalu"));
        }
        obj.SetPacjent(pacjent);
        obj.ZleceniePrzyjecia(pacjent, pobyt, 0);
        if (Wartosc(&obj, "OsobaPrzyjmujaca") > 0)
            obj.UtworzPobytWrotnii(pacjent, true, 0);
    }
    TestujStany();
}

void TprgWrotnia::actZGabinetuExecute() {
    OpenForm(FskZleceniaIzby, {.Args = {Izba(), int(KvnDays::FromDate(DataPrzyjecia->date()))},
                               .ParamObject = FobjSzpitala.get(),
                               .MasterForm = MainForm(),
                               .OnSetResult = [this](QObject*, KvnDataSet* row) {
                                   if (row)
                                       ZlecenieWybrane(*row);
                               }});
}

void TprgWrotnia::ZlecenieWybrane(const KvnDataSet& ARow) {
    const int pacjent = Liczba(ARow, "PACJENT");
    WyczyscPacjenta();
    OtworzPacjenta(pacjent);
}

// --- Windows of the patient -------------------------------------------------------------------------

void TprgWrotnia::PokazNaStronie(QWidget* AForm) {
    if (const int strona = GetFormPage(AForm); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

void TprgWrotnia::actDokumentyExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    const KvnDataSet& pobyt = *obj.dmPobyty()->Pobyty();
    const QString nazwa = NazwaWartosci(obj, "NazwaWrotnii");
    OpenForm(FDokumentyRozne, {.Args = {QChar(u'I'), Izba(), nazwa, Liczba(pobyt, "ZGL_OSOBA"), obj.Pobyt(),
                                        int(KvnDays::FromDate(Data(pobyt, "ZGL_DATA").date()))},
                               .ParamObject = FobjSzpitala.get(),
                               .MasterForm = MainForm(),
                               .DockSite = FDokumentyRozne ? nullptr : PageDockSite(),
                               .ZakladOrg = Izba(),
                               .NazwaZakladuOrg = nazwa});
    PokazNaStronie(FDokumentyRozne);
}

// The certificate's doctor is the admission room's, given to the module before the window reads it.
void TprgWrotnia::actZwolnieniaExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.DaneIzbyDoModulow();
    const QString nazwa = NazwaWartosci(obj, "NazwaWrotnii");
    OpenForm(FZwolnienia, {.Args = {QChar(u'I'), Izba(), nazwa},
                           .ParamObject = FobjSzpitala.get(),
                           .MasterForm = MainForm(),
                           .DockSite = FZwolnienia ? nullptr : PageDockSite(),
                           .ZakladOrg = Izba(),
                           .NazwaZakladuOrg = nazwa});
    PokazNaStronie(FZwolnienia);
}

// The prescriptions of the stay, the admission room's doctor given to the module first.
void TprgWrotnia::actReceptyExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.DaneIzbyDoModulow();
    const QString nazwa = NazwaWartosci(obj, "NazwaWrotnii");
    if (!FRecepty || !FRecepty->isVisible())
        OpenForm(FRecepty, {.Kontekst = TKontekstRecept{.RodzajJednostki = QStringLiteral("I"),
                                                        .Zaklad = Izba(),
                                                        .NazwaZakladu = nazwa,
                                                        .Wizyta = FobjSzpitala.get(),
                                                        .Recepty = dmRecepty()},
                            .DeleteAfterClose = true,
                            .MasterForm = MainForm(),
                            .DockSite = FRecepty ? nullptr : PageDockSite(),
                            .ZakladOrg = Izba(),
                            .NazwaZakladuOrg = nazwa});
    PokazNaStronie(FRecepty);
}

void TprgWrotnia::actSwiadczeniaExecute() {
    const TobjSzpitala& obj = *FobjSzpitala;
    const QString nazwa = NazwaWartosci(obj, "NazwaWrotnii");
    OpenForm(FSwiadczenia,
             {.Args = {QChar(u'I'), Izba(), nazwa,
                       int(KvnDays::FromDate(Data(*obj.dmPobyty()->Pobyty(), "ZGL_DATA").date()))},
              .ParamObject = FobjSzpitala.get(),
              .MasterForm = MainForm(),
              .DockSite = FSwiadczenia ? nullptr : PageDockSite(),
              .ZakladOrg = Izba(),
              .NazwaZakladuOrg = nazwa});
    TestujStany();
    PokazNaStronie(FSwiadczenia);
}

void TprgWrotnia::actFarmakoterapiaExecute() {
    const QString nazwa = NazwaWartosci(*FobjSzpitala, "NazwaWrotnii");
    OpenForm(FFarmakoterapia, {.ParamObject = FobjSzpitala->objFinanse(),
                               .MasterForm = MainForm(),
                               .DockSite = FFarmakoterapia ? nullptr : PageDockSite(),
                               .ZakladOrg = Izba(),
                               .NazwaZakladuOrg = nazwa});
    PokazNaStronie(FFarmakoterapia);
}

void TprgWrotnia::actPacjenciWrotniiExecute() {
    const QString nazwa = NazwaWartosci(*FobjSzpitala, "NazwaWrotnii");
    OpenForm(FprnPacjenciWrotnii, {.Args = {QString(), Izba(), nazwa},
                                   .ParamObject = FobjSzpitala.get(),
                                   .MasterForm = MainForm(),
                                   .DockSite = FprnPacjenciWrotnii ? nullptr : PageDockSite(),
                                   .ZakladOrg = Izba(),
                                   .NazwaZakladuOrg = nazwa});
    FprnPacjenciWrotnii->OnPobytWybrany = [this](int pacjent, int pobyt) {
        RunReported([this, pacjent, pobyt] { PobytZRaportu(pacjent, pobyt); });
    };
    PokazNaStronie(FprnPacjenciWrotnii);
    TestujStany();
}

void TprgWrotnia::PobytZRaportu(int APacjent, int APobyt) {
    if (MainForm()->GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Dane w trakcie edycji"));
    WyczyscPacjenta();
    TobjSzpitala& obj = *FobjSzpitala;
    obj.dmPacjenci()->PacjenciOtworz(APacjent);
    obj.OtwarciePobytuWrotnii(APacjent, APobyt);
    PageDockSite()->setCurrentIndex(0);
    TestujStany();
}

void TprgWrotnia::actHistoriaExecute() {
    if (FfrmHistoriaPacjenta && FfrmHistoriaPacjenta->isVisible())
        return;
    OpenForm(FfrmHistoriaPacjenta,
             {.Args = {0, QString()}, .ParamObject = FobjSzpitala.get(), .MasterForm = MainForm()});
}

void TprgWrotnia::actDrukHistoriiChorobyExecute() {
    OpenForm(FprnSzpitalnaHistoriaChoroby, {.Args = {QStringLiteral("OSB;HCI;HCO;WZL;WLB"), Izba(),
                                                     NazwaWartosci(*FobjSzpitala, "NazwaWrotnii")},
                                            .ParamObject = FobjSzpitala.get(),
                                            .MasterForm = MainForm()});
}

void TprgWrotnia::actPacjenciExecute() {
    OpenForm(frmPacjenci, {.MasterForm = MainForm()});
}

// --- States ------------------------------------------------------------------------------------------

void TprgWrotnia::TestujStany() {
    TkvnForm* f = MainForm();
    f->SetFormState(QStringLiteral("SAPACJENCI"), FPacjenci && FPacjenci->isVisible());
    f->SetFormState(QStringLiteral("DRUKOWANIE"),
                    FprnSzpitalnaHistoriaChoroby && FprnSzpitalnaHistoriaChoroby->isVisible());
    f->SetFormState(QStringLiteral("PACJENCIWROTNII"),
                    FprnPacjenciWrotnii && FprnPacjenciWrotnii->isVisible());
    const QList<QAction*> wydruki = mnDrukowanie->actions();
    mnDrukowanie->menuAction()->setVisible(
        std::any_of(wydruki.cbegin(), wydruki.cend(), [](const QAction* a) { return a->isVisible(); }));
    bool wlasna = false;
    bool inna = false;
    TobjSzpitala* obj = IsConnected() ? FobjSzpitala.get() : nullptr;
    if (obj) {
        const KvnDataSet* pobyt = obj->dmPobyty()->Pobyty();
        // The invoicing window invoices the stay's patient and its referring firm.
        if (FFaktury && FFaktury->isVisible()) {
            FFaktury->dmDokumentyKsiegowe()->Pacjent = obj->dmPacjenci()->KluczPacjenta();
            FFaktury->dmDokumentyKsiegowe()->Firma =
                MaWiersz(pobyt) ? LiczbaJesliJest(*pobyt, QStringLiteral("SKR_FIRMA")) : 0;
        }
        f->SetFormState(QStringLiteral("JESTIZBA"), Izba() > 0);
        f->SetFormState(QStringLiteral("JESTPACJENT"), MaWiersz(obj->dmPacjenci()->Pacjenci()));
        f->SetFormState(QStringLiteral("JESTPOBYT"), MaWiersz(pobyt));
        wlasna = obj->EdycjaWrotnii();
        inna = Edytowany_(obj->dmPacjenci()->Pacjenci()) ||
               Edytowany_(obj->dmPacjenci()->TelefonyPacjenta()) ||
               Edytowany_(obj->dmHistoria()->Historia()) ||
               Edytowany_(obj->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta()) ||
               (FdmRecepty &&
                (Edytowany_(FdmRecepty->NaglowekRecepty()) || Edytowany_(FdmRecepty->Recepty()))) ||
               (obj->SaFinanse() && obj->objFinanse()->Edycja());
        f->SetFormState(QStringLiteral("PACJENTEDIT"), Edytowany_(obj->dmPacjenci()->Pacjenci()));
        f->SetFormState(QStringLiteral("POBYTEDIT"), Edytowany_(pobyt));
        f->SetFormState(QStringLiteral("JESTLEKARZPIEL"), Wartosc(obj, "OsobaPrzyjmujaca") > 0);
        const QString rodzaj = MaWiersz(pobyt) ? Tekst(*pobyt, "RODZAJ") : QString();
        f->SetFormState(QStringLiteral("JESTDECYZJA"), !rodzaj.isEmpty() && rodzaj != u"I");
        f->SetFormState(QStringLiteral("NAIZBIE"), rodzaj == u"I");
        f->SetFormState(QStringLiteral("NAODDZIALE"), rodzaj == u"S");
        f->SetFormState(QStringLiteral("OCZEKIWANIE"), rodzaj == u"O");
        f->SetFormState(QStringLiteral("ODMOWA"), rodzaj == u"D");
        LEdycja->setVisible(wlasna || inna);
    } else {
        for (const char* s :
             {"JESTIZBA", "JESTPACJENT", "JESTPOBYT", "PACJENTEDIT", "POBYTEDIT", "JESTLEKARZPIEL",
              "JESTDECYZJA", "NAIZBIE", "NAODDZIALE", "OCZEKIWANIE", "ODMOWA"})
            f->SetFormState(QString::fromLatin1(s), false);
        LEdycja->hide();
    }
    const TKvnProgram* program = TKvnProgram::Current();
    f->SetFormState(QStringLiteral("LEKARZ"),
                    program && (Lekarz(*program) ||
                                program->UserId.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0));
    f->SetFormState(QStringLiteral("EDYCJAINNA"), inna);
    f->SetFormState(QStringLiteral("EDIT"), wlasna || inna);
    if (FPacjenci && FPacjenci->isVisible())
        FPacjenci->SetFormState(QStringLiteral("CANDELETE"), !f->GetFormState(QStringLiteral("JESTPOBYT")));
    if (FWrotnia) {
        FWrotnia->FEdycjaZewnetrzna = inna;
        if (FWrotnia->isVisible())
            FWrotnia->ActionList()->UpdateFormState(true, true);
    }
    const KvnDataSet* pobytObj = obj ? obj->dmPobyty()->Pobyty() : nullptr;
    const bool anulowany = MaWiersz(pobytObj) && Tekst(*pobytObj, "ANULOWANO") == u"T";
    if (FProcedury) {
        FProcedury->FEdycjaZewnetrzna = wlasna;
        FProcedury->FBlokadaZewnetrzna = anulowany;
        if (FProcedury->isVisible())
            FProcedury->ActionList()->UpdateFormState(true, true);
    }
    if (FFarmakoterapia && FFarmakoterapia->isVisible())
        FFarmakoterapia->ActionList()->UpdateFormState(true, true);
    if (FSwiadczenia) {
        const KvnDataSet* pobyt = pobytObj;
        FSwiadczenia->EdycjaZewnetrzna = wlasna;
        FSwiadczenia->BlokadaZewnetrzna = MaWiersz(pobyt) && Tekst(*pobyt, "ANULOWANO") == u"T";
        if (FSwiadczenia->isVisible())
            FSwiadczenia->ActionList()->UpdateFormState(true, true);
    }
    DataPrzyjecia->setEnabled(obj && f->GetFormState(QStringLiteral("JESTIZBA")) &&
                              !f->GetFormState(QStringLiteral("JESTPOBYT")));
    PokazStanPobytu();
}

void TprgWrotnia::PokazStanPobytu() {
    StanPobytuNaPasku([](TobjSzpitala& obj) {
        QStringList teksty;
        if (const QString status = OpisStatusuNFZ(obj); !status.isEmpty())
            teksty << status;
        const QStringList pacjenta = obj.BledyDlaNFZ_pacjent.split(u';', Qt::SkipEmptyParts);
        const QStringList wizyty = obj.BledyDlaNFZ_wizyta.split(u';', Qt::SkipEmptyParts);
        const bool pelnoplatny = std::any_of(wizyty.cbegin(), wizyty.cend(),
                                             [](const QString& b) { return b.trimmed() == u"4001"; });
        if (pelnoplatny)
            teksty << QStringLiteral("Wizyta nie dotyczy NFZ - pacjent pełnopłatny");
        else if (!pacjenta.isEmpty() || !wizyty.isEmpty())
            teksty << QStringLiteral("Błędy NFZ w danych wizyty");
        return teksty.join(QStringLiteral(", "));
    });
}

bool TprgWrotnia::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Pesel || watched == Numer) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            auto* edit = static_cast<QLineEdit*>(watched);
            const QString tekst = edit->text();
            RunReported([this, edit, tekst] {
                if (edit == Pesel)
                    SzukajWgPesel(tekst);
                else
                    SzukajWgNumeru(tekst);
            });
            return true;
        }
    }
    if ((watched == Pesel || watched == Numer) && event->type() == QEvent::FocusOut)
        static_cast<QLineEdit*>(watched)->clear();
    return TprgSzpitalaTemplate::eventFilter(watched, event);
}

// --- Logout and closing --------------------------------------------------------------------------------

void TprgWrotnia::ZamknijPobytIOkna() {
    if (FobjSzpitala)
        FobjSzpitala->ZamknijWszystko();
    ZwolnijOkna();
}

void TprgWrotnia::Wylogowanie() {
    BezEdycji();
    ZamknijPobytIOkna();
    actLogoutExecute();
}

// The window stays while something is edited: the user is told why.
void TprgWrotnia::closeEvent(QCloseEvent* event) {
    if (IsConnected()) {
        if (!ZamkniecieBezEdycji(event))
            return;
        ZamknijPobytIOkna();
    }
    TkvnProg::closeEvent(event);
}
