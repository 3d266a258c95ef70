#include "programs/prgOddzial.h"

#include "invoicing/fFaktury.h"
#include "invoicing/fRozliczaniePacjenta.h"

#include "accounting/oFinanse.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/printouts/pPacjenciOddzialu.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/dlgHistoriaNFZ.h"
#include "hospital/ward/dlgNoworodek.h"
#include "hospital/ward/dlgUserData.h"
#include "hospital/ward/dlgZestawNFZ.h"
#include "hospital/ward/fDokumentyRozne.h"
#include "hospital/ward/fHistoriaPacjenta.h"
#include "hospital/ward/fNaWrotniu.h"
#include "hospital/ward/fOddzial.h"
#include "hospital/ward/fUprawnieniaDodatkowe.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "hospital/ward/tSeekLozka.h"
#include "nfz/fSwiadczeniaOddzialu.h"
#include "orders/prescriptions/dRecepty.h"
#include "orders/printouts/prnZleceniaSzpitalne.h"
#include "orders/record/fFarmakoterapiaOddzialu.h"
#include "orders/record/fObserwacjeOddzialu.h"
#include "orders/record/fProceduryOddzialu.h"
#include "orders/record/fRiririvozeduOddzialu.h"
#include "orders/windows/fZleceniaLekarskie.h"
#include "orders/windows/fZleceniaOddzialu.h"
#include "p1/gAutoryzacjePacjenta.h"
#include "p1/gZgodyPacNaDostepDoDanych.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleSerwer.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "prescriptions/pools/fNumeryRecept.h"
#include "prescriptions/window/fRecepty.h"
#include "programs/OknoGlowneSzpitala.h"
#include "programs/PanelKategorii.h"
#include "registers/firms/fFirmy.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/persons/fOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/fZaklady.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/fZwolnienia.h"
#include "signing/gCertOsoby.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/KvnDockPanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kStany = QStringLiteral("[SYSTEM]\nCONNECTED\n[FORM]\n");

bool Edytowany_(const KvnDataSet* d) {
    return d && Edytowany(*d);
}

QString BezAkceleratora(QString tekst) {
    return tekst.remove(u'&');
}

} // namespace

TprgOddzial::TprgOddzial(const QStringList& arguments, QWidget* parent)
    : TprgSzpitalaTemplate(arguments, QStringLiteral("Program dla oddziału szpitalnego"), parent) {
    TozsamoscProgramu(KvnProgram(), QStringLiteral("ODDZIAL"), QStringLiteral("Oddział szpital"));
    KvnProgram().ShowPeriod = false;
    FCloseLogowanieAfterLogin = false;
    FObslugaKomunikatow = true;
    // The portal's side of this program: made at login when the installation works with it.
    TeleSerwerFactory() = [] { return std::make_unique<TdmTeleSerwer>(); };
    BudujAkcje();
    BudujPanele();
    BudujAkcjeNFZ();
    FbtnWyczyscTop = btnWyczysc->y();
    RozwinPanel(cpPacjent, false);
    UstawNoworodka();
    MainForm()->ActionList()->OnKvnTestForm = [this] { TestujStany(); };

    // The logout and the end of work are refused while something is being edited.
    WylogowanieBezEdycji();
    // After the logout the hospital-stay object goes with its modules, and first the windows
    // that borrow them.
    connect(this, &TkvnProg::LoggedOut, this, [this] {
        ReleaseForm(FskPobytyOddzialu);
        ReleaseForm(FtrSeekLozka);
        ReleaseForm(FNaWrotniu);
        ReleaseForm(FZwolnienia);
        ReleaseForm(FRecepty);
        ReleaseForm(FFaktury);
        ReleaseForm(FRozliczeniePacjenta);
        ReleaseForm(FNumeryRecept);
        ReleaseForm(FDokumentyRozne);
        ReleaseForm(FObserwacjeOddzialu);
        ReleaseForm(FRiririvozeduOddzialu);
        ReleaseForm(FProceduryOddzialu);
        ReleaseForm(FFarmakoterapiaOddzialu);
        ReleaseForm(FSwiadczenia);
        ReleaseForm(FfrmUprawnienia);
        ReleaseForm(FfrmHistoriaPacjenta);
        ReleaseForm(FZleceniaLekarskie);
        ReleaseForm(FZleceniaOddzialu);
        ReleaseForm(FprnZleceniaSzpitalne);
        ReleaseForm(FOddzial);
        ReleaseForm(FPacjenci);
        FdmRecepty.reset();
        FdmZwolnienia.reset();
        FobjSzpitala.reset();
        // The next user logs in through it.
        SetLoginPanelCollapsed(false);
        UstawNoworodka();
        TestujStany();
    });
}

TprgOddzial::~TprgOddzial() {
    // The windows of the stay borrow the hospital-stay object's modules: they go first.
    delete FObserwacjeOddzialu.data();
    delete FRiririvozeduOddzialu.data();
    delete FProceduryOddzialu.data();
    delete FFarmakoterapiaOddzialu.data();
    delete FSwiadczenia.data();
    for (QWidget* w :
         {static_cast<QWidget*>(FfrmUprawnienia.data()), static_cast<QWidget*>(FfrmHistoriaPacjenta.data()),
          static_cast<QWidget*>(FOddzial.data()), static_cast<QWidget*>(FPacjenci.data()),
          static_cast<QWidget*>(FskPobytyOddzialu.data()), static_cast<QWidget*>(FNaWrotniu.data()),
          static_cast<QWidget*>(FZwolnienia.data()), static_cast<QWidget*>(FDokumentyRozne.data()),
          static_cast<QWidget*>(FRecepty.data()), static_cast<QWidget*>(FZleceniaLekarskie.data()),
          static_cast<QWidget*>(FZleceniaOddzialu.data()),
          static_cast<QWidget*>(FprnZleceniaSzpitalne.data())})
        delete w;
    delete FprnSzpitalnaHistoriaChoroby.data();
    delete FprnPacjenciOddzialu.data();
    FobjSzpitala.reset();
}

// --- Building ------------------------------------------------------------------------------------

void TprgOddzial::BudujAkcje() {
    TKvnActionList* list = MainForm()->ActionList();
    const auto akcja = [this, list](const QString& caption, const QString& states, auto handler) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(states);
        a->OnExecute = [this, handler](QObject*) { (this->*handler)(); };
        return a;
    };
    const QString naOddziale =
        kStany + QStringLiteral("JESTODDZIAL\n!EDIT\n!DOCKEDFORMVISIBLE\n!WCZASIESZUKANIA\n");
    actOddzial = new TKvnAction(list, QStringLiteral("Oddział"));
    actOddzial->SetActionStates(kStany + QStringLiteral("!EDIT\n[USER]\nODDZIAL\n"));
    actPobierzPobyt = akcja(QStringLiteral("Pobierz pobyt na oddziale (z listy)"), naOddziale,
                            &TprgOddzial::actPobierzPobytExecute);
    actPobierzZLozka = akcja(QStringLiteral("Pobierz pobyt na oddziale (z łóżka)"), naOddziale,
                             &TprgOddzial::actPobierzZLozkaExecute);
    actArchiwumBiezacego =
        akcja(QStringLiteral("Pobyty archiwalne bieżącego pacjenta"),
              naOddziale + QStringLiteral("JESTPACJENT\n"), &TprgOddzial::actArchiwumBiezacegoExecute);
    actArchiwumWybranego = akcja(QStringLiteral("Pobyty archiwalne wskazanego pacjenta"), naOddziale,
                                 &TprgOddzial::actArchiwumWybranegoExecute);
    actArchiwumNFZ = akcja(QStringLiteral("Dla podanego identyfikatora zestawu NFZ"), naOddziale,
                           &TprgOddzial::actArchiwumNFZExecute);
    actWyczysc = new TKvnAction(list, QStringLiteral("Wyczyść"));
    actWyczysc->SetActionStates(naOddziale + QStringLiteral("JESTPACJENT\n"));
    actWyczysc->OnExecute = [this](QObject*) { WyczyscPacjenta(false, false); };
    // The stay's history signed from the panel "Na oddziale" and the file menu.
    actPodpisHistoriiChoroby = akcja(QStringLiteral("Podpis historii choroby"),
                                     kStany + QStringLiteral("JESTODDZIAL\n!EDIT\nJESTPACJENT\nJESTPOBYT\n"),
                                     &TprgOddzial::actPodpisHistoriiChorobyExecute);
    actPodpisHistoriiChoroby->setObjectName(QStringLiteral("actPodpisHistoriiChoroby"));
    actNoworodek = akcja(QStringLiteral("Noworodek"), naOddziale, &TprgOddzial::actNoworodekExecute);
    actNoworodek->setVisible(false);
    actOsobowe = new TKvnAction(list, QStringLiteral("Osobowe"));
    actOsobowe->SetActionStates(kStany + QStringLiteral("JESTPACJENT\n[USER]\nPACJENCISEEK\n"));
    actOsobowe->OnExecute = [this](QObject*) { PokazPacjenta(); };
    actNaWrotniu = akcja(QStringLiteral("Izba przyjęć"),
                         kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n"),
                         &TprgOddzial::actNaWrotniuExecute);
    // The patient's prescriptions of the stay, docked.
    actRecepty =
        akcja(QStringLiteral("&Recepty"),
              kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n[USER]\nRECEPTY\n"),
              &TprgOddzial::actReceptyExecute);
    // The patient's sick-leave certificates of the stay, docked.
    actZwolnienia =
        akcja(QStringLiteral("Zwolnienia"),
              kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n[USER]\nRECEPTY\n"),
              &TprgOddzial::actZwolnieniaExecute);
    // The patient's documents of the stay.
    actDokumenty =
        akcja(QStringLiteral("Dokumenty"),
              kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n[USER]\nDOKUMENTY\n"),
              &TprgOddzial::actDokumentyExecute);
    actDokumenty->setVisible(false);
    actRiririvozedu = akcja(QStringLiteral("Pielęgniarka"),
                            kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n"),
                            &TprgOddzial::actRiririvozeduExecute);
    // The drugs given from the ward stock, docked.
    actFarmakoterapia = akcja(QStringLiteral("&Farmakoterapia"),
                              kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n"),
                              &TprgOddzial::actFarmakoterapiaExecute);
    actFarmakoterapia->setObjectName(QStringLiteral("actFarmakoterapia"));
    actSwiadczenia = akcja(QStringLiteral("Świadczenia NFZ"),
                           kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n"),
                           &TprgOddzial::actSwiadczeniaExecute);
    actSwiadczenia->setObjectName(QStringLiteral("actSwiadczenia"));
    // The physician's drug orders of the stay, docked.
    actZlLekarskie =
        akcja(QStringLiteral("zl. &Lekarskie"),
              kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n[USER]\nZLECLEK\n"),
              &TprgOddzial::actZlLekarskieExecute);
    // "Drukowanie": the ward's order lists.
    actZleceniaSzpitalne = akcja(QStringLiteral("Zlecenia szpitalne"),
                                 kStany + QStringLiteral("JESTODDZIAL\n!EDIT\n[USER]\nZESTODDZIAL\n"),
                                 &TprgOddzial::actZleceniaSzpitalneExecute);

    // "Kartoteki": the registers with modules of their own; each window checks its own right.
    const auto rejestr = [this](const QString& caption, void (TprgOddzial::*handler)()) {
        auto* a = new QAction(caption, this);
        connect(a, &QAction::triggered, this,
                [this, handler] { RunReported([this, handler] { (this->*handler)(); }); });
        return a;
    };
    actPacjenci = rejestr(QStringLiteral("Pacjenci"), &TprgOddzial::actPacjenciExecute);
    actKartotekaFirm = rejestr(QStringLiteral("Kartoteka firm"), &TprgOddzial::actKartotekaFirmExecute);
    actKartotekaOsobowa =
        rejestr(QStringLiteral("Kartoteka osobowa"), &TprgOddzial::actKartotekaOsobowaExecute);
    actJednostkiOrganizacyjne =
        rejestr(QStringLiteral("Jednostki organizacyjne"), &TprgOddzial::actJednostkiOrganizacyjneExecute);
    QAction* pierwsza = MainMenu->actions().value(0);
    MainMenu->insertActions(pierwsza,
                            {actPacjenci, actKartotekaOsobowa, actJednostkiOrganizacyjne, actKartotekaFirm});
    MainMenu->insertSeparator(pierwsza);
    mnWybierzOddzial = new QMenu(QStringLiteral("Wybierz oddział"), MainMenu);
    QAction* wybierz = MainMenu->insertMenu(pierwsza, mnWybierzOddzial);
    connect(actOddzial, &QAction::changed, wybierz,
            [wybierz, this] { wybierz->setEnabled(actOddzial->isEnabled()); });
    MainMenu->insertActions(pierwsza,
                            {actPobierzZLozka, actPobierzPobyt, actArchiwumBiezacego, actArchiwumWybranego});
    MainMenu->insertActions(pierwsza, {actArchiwumNFZ, actPodpisHistoriiChoroby});
    MainMenu->insertSeparator(pierwsza);
    MainMenu->insertAction(pierwsza, actSwiadczenia);
    actFakturowanie = new TKvnAction(MainForm()->ActionList(), QStringLiteral("Fakturowanie"));
    actFakturowanie->setObjectName(QStringLiteral("actFakturowanie"));
    actFakturowanie->SetActionStates(kStany + QStringLiteral("!EDIT\n[USER]\nODDZIAL\n"));
    actFakturowanie->OnExecute = [this](QObject*) { OtworzFakturowanie(FFaktury, Oddzial()); };
    MainMenu->insertAction(pierwsza, actFakturowanie);
    // The patient's commercial settlement, on the day the ward discharged the patient (today while
    // the patient stays).
    actRozliczeniePacjenta =
        new TKvnAction(MainForm()->ActionList(), QStringLiteral("Rozliczenie finansowe pacjenta"));
    actRozliczeniePacjenta->setObjectName(QStringLiteral("actRozliczeniePacjenta"));
    actRozliczeniePacjenta->SetActionStates(
        kStany + QStringLiteral("JESTPACJENT\nJESTODDZIAL\nJESTPOBYT\n!EDIT\n[USER]\nNEW\nROZLICZANIE\n"));
    actRozliczeniePacjenta->OnExecute = [this](QObject*) {
        QDate dzien = QDate::currentDate();
        if (const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
            MaWiersz(ruch) && !ruch->FieldByName(QStringLiteral("WYP_DATA")).IsNull())
            dzien = Data(*ruch, "WYP_DATA").date();
        OtworzRozliczeniePacjenta(FFaktury, Oddzial(), dzien);
    };
    MainMenu->insertAction(pierwsza, actRozliczeniePacjenta);
    MainMenu->insertSeparator(pierwsza);
    mnDrukowanie = menuBar()->addMenu(QStringLiteral("Drukowanie"));
    mnDrukowanie->menuAction()->setVisible(false);
    mnDrukowanie->addAction(actZleceniaSzpitalne);

    // The patient's medical-history printouts.
    actDrukHistoriiChoroby =
        akcja(QStringLiteral("&Drukuj historię choroby"),
              kStany + QStringLiteral("JESTODDZIAL\nJESTPACJENT\nJESTPOBYT\n!EDIT\n[USER]\nPRNODDZIAL\n"),
              &TprgOddzial::actDrukHistoriiChorobyExecute);

    // The ward register in the menu "Drukowanie".
    actPacjenciOddzialu = akcja(QStringLiteral("Pacjenci oddziału szpitalnego"),
                                kStany + QStringLiteral("JESTODDZIAL\n!EDIT\n[USER]\nZESTODDZIAL\n"),
                                &TprgOddzial::actPacjenciOddzialuExecute);
    mnDrukowanie->addAction(actPacjenciOddzialu);
}

void TprgOddzial::BudujPanele() {
    auto* kartoteki = static_cast<QVBoxLayout*>(cpKartoteki->layout());
    const auto przycisk = [](QWidget* parent, QVBoxLayout* layout, const QString& text, TKvnAction* a) {
        auto* b = new TKvnBitBtn(text, parent);
        if (a)
            b->SetKvnAction(a);
        layout->addWidget(b);
        return b;
    };
    mnOddzialy = new QMenu(cpKartoteki);
    btnOddzial = przycisk(cpKartoteki, kartoteki, QStringLiteral("Oddział"), actOddzial);
    btnOddzial->setMenu(mnOddzialy);

    QVBoxLayout* naOddziale = nullptr;
    cpNaOddziale = PanelKategorii(QStringLiteral("Na oddziale"), cpKartoteki, naOddziale);
    kartoteki->addWidget(cpNaOddziale);
    przycisk(cpNaOddziale, naOddziale, QStringLiteral("z łóżk&A"), actPobierzZLozka);
    przycisk(cpNaOddziale, naOddziale, QStringLiteral("pobyt &Z listy"), actPobierzPobyt);
    auto* btnArchiwum = przycisk(cpNaOddziale, naOddziale, QStringLiteral("Archiwum"), nullptr);
    auto* mnArchiwum = new QMenu(btnArchiwum);
    mnArchiwum->addActions({actArchiwumBiezacego, actArchiwumWybranego});
    mnArchiwum->addAction(actArchiwumNFZ);
    btnArchiwum->setMenu(mnArchiwum);
    przycisk(cpNaOddziale, naOddziale, QStringLiteral("Podpis"), actPodpisHistoriiChoroby)
        ->setObjectName(QStringLiteral("btnPodpis"));
    btnNoworodek = przycisk(cpNaOddziale, naOddziale, QStringLiteral("Noworodek"), actNoworodek);
    btnWyczysc = przycisk(cpNaOddziale, naOddziale, QStringLiteral("Wyczyść"), actWyczysc);

    QVBoxLayout* pacjent = nullptr;
    cpPacjent = PanelKategorii(QStringLiteral("Pacjent"), cpKartoteki, pacjent);
    kartoteki->addWidget(cpPacjent);
    btnOsobowe = przycisk(cpPacjent, pacjent, QStringLiteral("Osobowe"), actOsobowe);
    przycisk(cpPacjent, pacjent, QStringLiteral("Pielęgniarka"), actRiririvozedu);
    przycisk(cpPacjent, pacjent, QStringLiteral("zlecenia &Lekarskie"), actZlLekarskie);
    przycisk(cpPacjent, pacjent, QStringLiteral("&Farmakoterapia"), actFarmakoterapia);
    przycisk(cpPacjent, pacjent, QStringLiteral("Świadczenia NFZ"), actSwiadczenia)
        ->setObjectName(QStringLiteral("btnSwiadczenia"));
    przycisk(cpPacjent, pacjent, QStringLiteral("Izba przyjęć"), actNaWrotniu);
    przycisk(cpPacjent, pacjent, QStringLiteral("&Recepty"), actRecepty)
        ->setObjectName(QStringLiteral("btnRecepty"));
    przycisk(cpPacjent, pacjent, QStringLiteral("Zwolnienia"), actZwolnienia);
    btnDokumenty = przycisk(cpPacjent, pacjent, QStringLiteral("Dokumenty"), actDokumenty);
    btnDokumenty->setObjectName(QStringLiteral("btnDokumenty"));
    btnDokumenty->setVisible(false);
    btnUprawnienia = new QPushButton(QStringLiteral("NFZ, uprawnienia "), cpPacjent);
    btnUprawnienia->setObjectName(QStringLiteral("btnUprawnienia"));
    pacjent->addWidget(btnUprawnienia);
    przycisk(cpPacjent, pacjent, QStringLiteral("&Drukuj"), actDrukHistoriiChoroby);

    LEdycja = EtykietaEdycji(cpKartoteki, this);
    kartoteki->addWidget(LEdycja);
    kartoteki->addStretch(1);

    StatusBar = statusBar();
    PanelePaskaStanu(*this, StatusPanel);
}

// --- Login ---------------------------------------------------------------------------------------

void TprgOddzial::actLoginExecute() {
    TkvnProg::actLoginExecute();
    if (!IsConnected())
        return;
    TKvnProgram& program = KvnProgram();
    // 1. to 4.: the hospital-stay object with the examination, observations and nursing modules.
    FobjSzpitala = ObiektSzpitalaUzytkownika(QStringLiteral("S"), QStringLiteral("ODDZIAL"));
    TobjSzpitala& obj = *FobjSzpitala;
    obj.dmObserwacje = std::make_unique<TdmHistoria>();
    obj.dmObserwacje->objDaneWizyty = &obj;
    obj.dmRiririvozedu = std::make_unique<TdmHistoria>();
    obj.dmRiririvozedu->objDaneWizyty = &obj;
    obj.dmRiririvozedu->PodlaczMemo();
    // 5. The patient's NFZ services module is the object's own, and the sick-leave module.
    obj.dmSwiadczeniaPacjenta();
    FdmZwolnienia = ModulZwolnien(obj);
    // The prescriptions module, with the patients and the stay as its insurance data.
    FdmRecepty = ModulRecept(obj);
    // 6. The ward row's main diagnosis ("Choroba") is registered with each opened stay: the
    // dataset makes its fields when it opens.
    // 7. The rights of the patient windows.
    // The form states start afresh; the connection and the template's user states stay.
    MainForm()->ClearFormState();
    PrawaPacjentow(*MainForm());
    // 8. The wards the user may open.
    const bool oddzialy =
        MenuOddzialow(*this, mnWybierzOddzial, mnOddzialy,
                      [this](int zaklad, const QString& nazwa) { WyborOddzialu(zaklad, nazwa); });
    MainForm()->SetUserState(QStringLiteral("ODDZIAL"), oddzialy);
    // 9. The doctor of the ward's lists.
    obj.FieldByName(QStringLiteral("LekarzOddzialu"))
        ->SetAsInteger(program.UserGroup.trimmed() == u"L" ? program.UserKey : 0);
    // 10. The documents only with their database.
    const bool dokumenty = TdmDataBase::GlobalRequired().Dokumenty();
    actDokumenty->setVisible(dokumenty);
    btnDokumenty->setVisible(dokumenty);
    UstawPrawaEWUS();
    TestujStany();
    MainForm()->ActionList()->UpdateFormState(true, false);
    JedynyOddzial(*mnOddzialy, [this](int zaklad, const QString& nazwa) { WyborOddzialu(zaklad, nazwa); });
}

void TprgOddzial::UstawPrawaEWUS() {
    PrawaEWUS(*MainForm());
}

// --- Ward choice -----------------------------------------------------------------------------------

int TprgOddzial::Oddzial() const {
    return OddzialObiektu(FobjSzpitala.get());
}

void TprgOddzial::WyborOddzialu(int AZaklad, const QString& ANazwa) {
    if (!FobjSzpitala)
        return;
    // 1. The patient's windows close and the stay is cleared.
    ZamknijFormyPacjenta();
    WyczyscPacjenta(true, false);
    ReleaseForm(FskPobytyOddzialu);
    ReleaseForm(FtrSeekLozka);
    QCoreApplication::processEvents();
    // What the event loop ran meanwhile may have ended the session (a logout, the end of the
    // program, the inactivity close): then there is no ward to choose.
    if (!FobjSzpitala || !IsConnected())
        return;
    // 2. The ward everywhere.
    TobjSzpitala& obj = *FobjSzpitala;
    const QString nazwa = BezAkceleratora(ANazwa);
    obj.SetZaklad(AZaklad);
    obj.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(AZaklad);
    obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->SetAsString(nazwa);
    TKvnProgram& program = KvnProgram();
    program.SetOrgUnitKey(AZaklad);
    program.OrgUnitName = nazwa;
    // 3.
    setWindowTitle(program.BaseName + QStringLiteral(", ") + program.ProgramName + QStringLiteral(" : ") +
                   nazwa + QStringLiteral(" - ") + program.UserName);
    // 4. The ward stay record, docked; the patient window beside it.
    const bool bylo = FOddzial != nullptr;
    OpenForm(FOddzial, {.Kontekst = TKontekstRekorduPobytu{.Szpital = FobjSzpitala.get()},
                        .MasterForm = MainForm(),
                        .DockSite = bylo ? nullptr : PageDockSite(),
                        .ZakladOrg = AZaklad,
                        .NazwaZakladuOrg = nazwa});
    if (bylo)
        FOddzial->UstawieniaOddzialu();
    // The physicians' observations dock beside it and follow the ward's form set.
    if (FObserwacjeOddzialu)
        FObserwacjeOddzialu->UstawieniaOddzialu();
    else
        OpenForm(FObserwacjeOddzialu, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                                       .MasterForm = MainForm(),
                                       .DockSite = PageDockSite(),
                                       .ZakladOrg = AZaklad,
                                       .NazwaZakladuOrg = nazwa});
    // The procedures done on the ward, docked too, with the ward's device definitions.
    if (!FProceduryOddzialu)
        OpenForm(FProceduryOddzialu, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                                      .MasterForm = MainForm(),
                                      .DockSite = PageDockSite(),
                                      .ZakladOrg = AZaklad,
                                      .NazwaZakladuOrg = nazwa});
    FProceduryOddzialu->UstawieniaDICOM();
    FProceduryOddzialu->UstawieniaPACS();
    // The ward's orders and referrals beside the record.
    const bool byloZlecen = FZleceniaOddzialu != nullptr;
    OpenForm(FZleceniaOddzialu, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                                 .MasterForm = MainForm(),
                                 .DockSite = byloZlecen ? nullptr : PageDockSite(),
                                 .ZakladOrg = AZaklad,
                                 .NazwaZakladuOrg = nazwa});
    // The patient window opens beside it for a user who may see patients.
    if ((!FPacjenci || !FPacjenci->isVisible()) && MainForm()->GetUserState(QStringLiteral("PACJENCI")))
        OpenForm(FPacjenci,
                 {.ParamObject = FobjSzpitala.get(), .MasterForm = MainForm(), .DockSite = PageDockSite()});
    // 5.
    MainForm()->SetUserState(QStringLiteral("EDIT"), FOddzial->GetUserState(QStringLiteral("EDIT")));
    MainForm()->SetUserState(QStringLiteral("NEW"), FOddzial->GetUserState(QStringLiteral("NEW")));
    // 6. The rights of the ward.
    const bool lekarz = program.UserGroup.trimmed() == u"L";
    for (const char* name : {"ZLECLEK", "RECEPTY", "DOKUMENTY"})
        MainForm()->SetUserState(QString::fromLatin1(name),
                                 lekarz || PrawoOddzialu(AZaklad, name, "SEEK;EDIT;NEW"));
    MainForm()->SetUserState(QStringLiteral("HISTORIACHOROBY"),
                             lekarz || PrawoOddzialu(AZaklad, "HISTORIACHOROBY", "YES"));
    PrawaOddzialu(*MainForm(), obj, AZaklad, lekarz);
    // 7.
    if (const int strona = GetFormPage(FOddzial); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
    SetLoginPanelCollapsed(true);
    RozwinPanel(cpNaOddziale, true);
    RozwinPanel(cpPacjent, true);
    UstawNoworodka();
    TestujStany();
}

void TprgOddzial::UstawNoworodka() {
    bool noworodki = false;
    if (IsConnected() && FobjSzpitala && Oddzial() > 0) {
        const KvnDataSet* zaklady = FobjSzpitala->dmZaklady()->Zaklady();
        noworodki = MaWiersz(zaklady) &&
                    zaklady->FieldByName(QStringLiteral("TYPODDZIALU")).AsString().trimmed() == u"N";
    }
    // Hidden, the newborn button leaves its place to "Wyczyść".
    actNoworodek->setVisible(noworodki);
    btnNoworodek->setVisible(noworodki);
    MainForm()->SetFormState(QStringLiteral("ODDZIALNOWORODKOW"), noworodki);
}

// The newborn is registered from a clear patient; the dialog leaves him the current patient.
void TprgOddzial::actNoworodekExecute() {
    WyczyscPacjenta(false, false);
    QPointer<TdlgNoworodek> dialog;
    ExecuteDialog(dialog, {}, FobjSzpitala.get(), true, MainForm());
    TestujStany();
}

// --- Picking a stay --------------------------------------------------------------------------------

void TprgOddzial::actPobierzPobytExecute() {
    const TKvnProgram& program = KvnProgram();
    const bool lekarz = program.UserGroup.trimmed() == u"L";
    OpenForm(FskPobytyOddzialu,
             {.Args = {Oddzial(), 0, 0, QString(), lekarz ? program.UserKey : 0,
                       lekarz ? program.UserFirstName + u' ' + program.UserLastName : QString()},
              .ParamObject = FobjSzpitala.get(),
              .MasterForm = MainForm(),
              .OnSetResult = [this](QObject*, KvnDataSet* row) {
                  if (row)
                      PobytWybrany(*row);
              }});
}

// The bed tree gives the patient lying in the chosen bed; his open row on the ward opens.
void TprgOddzial::actPobierzZLozkaExecute() {
    const int pacjent = TtrSeekLozka::Wybierz(FtrSeekLozka, *FobjSzpitala, 2);
    if (pacjent < 1)
        return;
    WyczyscPacjenta(false, false);
    FobjSzpitala->dmPacjenci()->PacjenciOtworz(pacjent);
    int pobyt = 0;
    int zaklad = 0;
    int wizyta = 0;
    if (TdmRuchSzpitalny::OtwartyRuchNaOddziale(pacjent, Oddzial(), pobyt, zaklad, wizyta))
        OtworzPobytOddzialu(pacjent, pobyt, wizyta, zaklad);
    TestujStany();
}

void TprgOddzial::actArchiwumBiezacegoExecute() {
    const KvnDataSet& pacjenci = *FobjSzpitala->dmPacjenci()->Pacjenci();
    const KvnField* opis = pacjenci.FindField(QStringLiteral("NazwImieAdres"));
    OpenForm(FskPobytyOddzialu, {.Args = {Oddzial(), 1, FobjSzpitala->Pacjent(),
                                          opis ? opis->AsString() : QString(), 0, QString()},
                                 .ParamObject = FobjSzpitala.get(),
                                 .MasterForm = MainForm(),
                                 .OnSetResult = [this](QObject*, KvnDataSet* row) {
                                     if (row)
                                         PobytWybrany(*row);
                                 }});
}

void TprgOddzial::actArchiwumWybranegoExecute() {
    const int pacjent = FobjSzpitala->SzukajPacjenta(false);
    if (pacjent <= 0)
        return;
    WyczyscPacjenta(false, true);
    FobjSzpitala->dmPacjenci()->PacjenciOtworz(pacjent);
    const KvnDataSet& pacjenci = *FobjSzpitala->dmPacjenci()->Pacjenci();
    const KvnField* opis = pacjenci.FindField(QStringLiteral("NazwImieAdres"));
    OpenForm(FskPobytyOddzialu,
             {.Args = {Oddzial(), 1, pacjent, opis ? opis->AsString() : QString(), 0, QString()},
              .ParamObject = FobjSzpitala.get(),
              .MasterForm = MainForm(),
              .OnSetResult = [this](QObject*, KvnDataSet* row) {
                  if (row)
                      PobytWybrany(*row);
              }});
}

void TprgOddzial::OtworzPobytOddzialu(int APacjent, int APobyt, int AWizyta, int AZaklad) {
    WyczyscPacjenta(false, false);
    FobjSzpitala->dmPacjenci()->PacjenciOtworz(APacjent);
    FobjSzpitala->OtwarciePobytuOddzialu(APacjent, APobyt, false, AWizyta, AZaklad);
    FobjSzpitala->SetKvnObject(
        QStringLiteral("Choroba"),
        FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy()->FindField(QStringLiteral("CHOROBAZAS1")));
    if (FFarmakoterapiaOddzialu)
        FFarmakoterapiaOddzialu->OtwarcieDlaPacjenta();
    TestujStany();
}

void TprgOddzial::PobytWybrany(KvnDataSet& ARow) {
    const auto liczba = [&ARow](const char* name) {
        return ARow.FieldByName(QString::fromLatin1(name)).AsInteger();
    };
    OtworzPobytOddzialu(liczba("PACJENT"), liczba("POBYT"), liczba("WIZYTA"), liczba("ZAKLAD"));
}

void TprgOddzial::actArchiwumNFZExecute() {
    QPointer<TdlgZestawNFZ> dialog;
    if (!ExecuteDialog(dialog, {}, nullptr, true, this))
        return;
    TdmRuchSzpitalny ruch;
    ruch.WykazRuchuOddzialowegoOtworz(QStringLiteral("O.Zaklad = :zaklad AND O.Pobyt = :pobyt"),
                                      QStringLiteral("O.Wizyta DESC"), {Oddzial(), IdentyfikatorZestawuNFZ});
    KvnDataSet& wykaz = *ruch.WykazRuchuOddzialowego();
    if (wykaz.IsEmpty())
        throw EKvnError(QStringLiteral("Brak pobytu dla podanego identyfikatora"));
    wykaz.First();
    PobytWybrany(wykaz);
}

void TprgOddzial::OtworzPobyt(int APacjent, int APobyt, int AWizyta) {
    TestujStany();
    if (MainForm()->GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Dane w trakcie edycji"));
    const int zaklad = FobjSzpitala->Zaklad();
    const int wizyta = AWizyta != 0 ? AWizyta : TdmRuchSzpitalny::OstatniaWizytaNaOddziale(APobyt, zaklad);
    OtworzPobytOddzialu(APacjent, APobyt, wizyta, zaklad);
    PageDockSite()->setCurrentIndex(0);
}

// --- Clearing ----------------------------------------------------------------------------------------

void TprgOddzial::ZamknijFormyPacjenta() {
    ReleaseForm(FFaktury);
    ReleaseForm(FRozliczeniePacjenta);
    ReleaseForm(FSwiadczenia);
    ReleaseForm(FNaWrotniu);
    ReleaseForm(FZwolnienia);
    ReleaseForm(FRecepty);
    ReleaseForm(FDokumentyRozne);
    ReleaseForm(FfrmUprawnienia);
    ReleaseForm(FZleceniaLekarskie);
}

void TprgOddzial::WyczyscPacjenta(bool AWszystkieWydruki, bool ATylkoPobyt) {
    if (!IsConnected() || !FobjSzpitala)
        return;
    if (ATylkoPobyt)
        FobjSzpitala->ZamknijPobyt();
    else
        FobjSzpitala->ZamknijWszystko();
    if (FdmZwolnienia)
        FdmZwolnienia->ZwolnieniaWyczysc();
    CloseFormIfVisible(FSwiadczenia);
    CloseFormIfVisible(FNaWrotniu);
    CloseFormIfVisible(FDokumentyRozne);
    CloseFormIfVisible(FfrmHistoriaPacjenta);
    CloseFormIfVisible(FZleceniaLekarskie);
    // The drugs window stays and shows no stay until the next one is opened.
    if (FFarmakoterapiaOddzialu)
        FFarmakoterapiaOddzialu->OtwarcieFarmakoterapii();
    if (AWszystkieWydruki)
        CloseFormIfVisible(FprnZleceniaSzpitalne);
    QCoreApplication::processEvents();
    TestujStany();
}

void TprgOddzial::PokazPacjenta() {
    OpenForm(FPacjenci,
             {.ParamObject = FobjSzpitala.get(), .MasterForm = MainForm(), .DockSite = PageDockSite()});
    if (const int strona = GetFormPage(FPacjenci); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
    if (FPacjenci->PageControl && FPacjenci->tsDaneOsobowe)
        FPacjenci->PageControl->setCurrentWidget(FPacjenci->tsDaneOsobowe);
}

void TprgOddzial::actRiririvozeduExecute() {
    OpenForm(FRiririvozeduOddzialu, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                                     .MasterForm = MainForm(),
                                     .DockSite = PageDockSite(),
                                     .ZakladOrg = Oddzial(),
                                     .NazwaZakladuOrg = KvnProgram().OrgUnitName});
    if (const int strona = GetFormPage(FRiririvozeduOddzialu); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

void TprgOddzial::actFarmakoterapiaExecute() {
    OpenForm(FFarmakoterapiaOddzialu, {.ParamObject = FobjSzpitala->objFinanse(),
                                       .MasterForm = MainForm(),
                                       .DockSite = PageDockSite(),
                                       .ZakladOrg = Oddzial(),
                                       .NazwaZakladuOrg = KvnProgram().OrgUnitName});
    FFarmakoterapiaOddzialu->OtwarcieDlaPacjenta();
    if (const int strona = GetFormPage(FFarmakoterapiaOddzialu); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

void TprgOddzial::actSwiadczeniaExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    if (!FSwiadczenia || !FSwiadczenia->isVisible()) {
        const KvnDataSet* ruch = obj.dmRuchSzpitalny()->RuchOddzialowy();
        const QDateTime teraz = KvnClock::Instance().Now();
        QDate dzien = teraz.date();
        if (MaWiersz(ruch)) {
            const QDateTime wypis = Data(*ruch, "WYP_DATA");
            if (wypis.isValid() && wypis.date() > QDate(1899, 12, 30) && wypis < teraz)
                dzien = wypis.date();
        }
        const int oddzial = obj.FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
        const QString nazwa = obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString();
        OpenForm(FSwiadczenia, {.Args = {QChar(u'O'), oddzial, nazwa, int(KvnDays::FromDate(dzien))},
                                .ParamObject = FobjSzpitala.get(),
                                .DeleteAfterClose = true,
                                .MasterForm = MainForm(),
                                .DockSite = PageDockSite(),
                                .ZakladOrg = oddzial,
                                .NazwaZakladuOrg = nazwa});
    }
    if (const int strona = GetFormPage(FSwiadczenia); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
    else if (FSwiadczenia)
        FSwiadczenia->raise();
    TestujStany();
}

void TprgOddzial::actNaWrotniuExecute() {
    OpenForm(FNaWrotniu, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                          .MasterForm = MainForm(),
                          .DockSite = PageDockSite()});
    if (const int strona = GetFormPage(FNaWrotniu); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

// The prescriptions' doctor is the ward's, given to the module before the window reads it.
void TprgOddzial::actReceptyExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.DaneOddzialuDoModulow();
    const QString nazwa = obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString();
    const int oddzial = obj.FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    if (!FRecepty || !FRecepty->isVisible())
        OpenForm(FRecepty, {.Kontekst = TKontekstRecept{.RodzajJednostki = QStringLiteral("O"),
                                                        .Zaklad = oddzial,
                                                        .NazwaZakladu = nazwa,
                                                        .Wizyta = FobjSzpitala.get(),
                                                        .Recepty = dmRecepty()},
                            .DeleteAfterClose = true,
                            .MasterForm = MainForm(),
                            .DockSite = FRecepty ? nullptr : PageDockSite(),
                            .ZakladOrg = oddzial,
                            .NazwaZakladuOrg = nazwa});
    if (const int strona = GetFormPage(FRecepty); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
    else if (FRecepty)
        FRecepty->raise();
}

// The certificate's doctor is the ward's, given to the module before the window reads it.
void TprgOddzial::actZwolnieniaExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    obj.DaneOddzialuDoModulow();
    const QString nazwa = obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString();
    const int oddzial = obj.FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    OpenForm(FZwolnienia, {.Args = {QStringLiteral("O"), oddzial, nazwa},
                           .ParamObject = FobjSzpitala.get(),
                           .MasterForm = MainForm(),
                           .DockSite = FZwolnienia ? nullptr : PageDockSite(),
                           .ZakladOrg = oddzial,
                           .NazwaZakladuOrg = nazwa});
    if (const int strona = GetFormPage(FZwolnienia); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

// The documents of the stay, for the ward, with the person who admitted the patient; the documents'
// day is the ward discharge day when that lies before now.
void TprgOddzial::actDokumentyExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    const KvnDataSet* pobyt = obj.dmPobyty()->Pobyty();
    const KvnDataSet* ruch = obj.dmRuchSzpitalny()->RuchOddzialowy();
    const QDateTime teraz = KvnClock::Instance().Now();
    QDate dzien = teraz.date();
    if (MaWiersz(ruch)) {
        const QDateTime wypis = ruch->FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
        if (wypis.isValid() && wypis < teraz)
            dzien = wypis.date();
    }
    const int osoba = MaWiersz(pobyt) ? pobyt->FieldByName(QStringLiteral("ZGL_OSOBA")).AsInteger() : 0;
    const QString nazwa = obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString();
    OpenForm(FDokumentyRozne, {.Args = {QStringLiteral("O"), Oddzial(), nazwa, osoba, obj.Pobyt(),
                                        int(QDate(1899, 12, 30).daysTo(dzien))},
                               .ParamObject = FobjSzpitala.get(),
                               .MasterForm = MainForm(),
                               .DockSite = FDokumentyRozne ? nullptr : PageDockSite(),
                               .ZakladOrg = Oddzial(),
                               .NazwaZakladuOrg = nazwa});
    if (const int strona = GetFormPage(FDokumentyRozne); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

void TprgOddzial::actZlLekarskieExecute() {
    const TKvnOpenDataField* nazwa = FobjSzpitala->FindField(QStringLiteral("NazwaOddzialuSzpitala"));
    const bool bylo = FZleceniaLekarskie != nullptr;
    OpenForm(FZleceniaLekarskie, {.Kontekst = TKontekstSzpitala{FobjSzpitala.get()},
                                  .MasterForm = MainForm(),
                                  .DockSite = bylo ? nullptr : PageDockSite(),
                                  .ZakladOrg = Oddzial(),
                                  .NazwaZakladuOrg = nazwa ? nazwa->AsString() : QString()});
    if (const int strona = GetFormPage(FZleceniaLekarskie); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

void TprgOddzial::actZleceniaSzpitalneExecute() {
    const TKvnOpenDataField* nazwa = FobjSzpitala->FindField(QStringLiteral("NazwaOddzialuSzpitala"));
    const bool bylo = FprnZleceniaSzpitalne != nullptr;
    OpenForm(FprnZleceniaSzpitalne, {.Args = {QString(), Oddzial(), nazwa ? nazwa->AsString() : QString()},
                                     .ParamObject = FobjSzpitala.get(),
                                     .MasterForm = MainForm(),
                                     .DockSite = bylo ? nullptr : PageDockSite(),
                                     .ZakladOrg = Oddzial(),
                                     .NazwaZakladuOrg = nazwa ? nazwa->AsString() : QString()});
    // A patient clicked in an order list's preview opens that stay.
    FprnZleceniaSzpitalne->OnPobytWybrany = [this](int APacjent, int APobyt, int AWizyta) {
        RunReported([=, this] { OtworzPobyt(APacjent, APobyt, AWizyta); });
    };
    if (const int strona = GetFormPage(FprnZleceniaSzpitalne); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

void TprgOddzial::actDrukHistoriiChorobyExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    OpenForm(FprnSzpitalnaHistoriaChoroby,
             {.Args = {QStringLiteral("OSB;HCI;HCP;EPK;KIS;ZFT;FKT;SFK;OBS;PLG;WZL;WLB;PRC;LBZ;PRZ"),
                       obj.FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(),
                       obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString()},
              .ParamObject = FobjSzpitala.get(),
              .MasterForm = MainForm(),
              .DockSite = PageDockSite()});
    if (const int strona = GetFormPage(FprnSzpitalnaHistoriaChoroby); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

void TprgOddzial::actPacjenciOddzialuExecute() {
    TobjSzpitala& obj = *FobjSzpitala;
    OpenForm(FprnPacjenciOddzialu,
             {.Args = {QString(), obj.FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(),
                       obj.FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString()},
              .ParamObject = FobjSzpitala.get(),
              .MasterForm = MainForm(),
              .DockSite = PageDockSite()});
    FprnPacjenciOddzialu->OnPobytWybrany = [this](int APacjent, int APobyt, int AWizyta) {
        RunReported([=, this] { OtworzPobyt(APacjent, APobyt, AWizyta); });
    };
    if (const int strona = GetFormPage(FprnPacjenciOddzialu); strona >= 0)
        PageDockSite()->setCurrentIndex(strona);
}

// --- States ------------------------------------------------------------------------------------------

void TprgOddzial::TestujStany() {
    TkvnForm* f = MainForm();
    f->SetFormState(QStringLiteral("SAPACJENCI"), FPacjenci && FPacjenci->isVisible());
    f->SetFormState(QStringLiteral("WCZASIESZUKANIA"), FskPobytyOddzialu && FskPobytyOddzialu->isVisible());
    const QList<QAction*> wydruki = mnDrukowanie->actions();
    mnDrukowanie->menuAction()->setVisible(
        std::any_of(wydruki.cbegin(), wydruki.cend(), [](const QAction* a) { return a->isVisible(); }));
    bool oddzialEdycja = false;
    bool inneEdycja = false;
    TobjSzpitala* obj = IsConnected() ? FobjSzpitala.get() : nullptr;
    if (obj) {
        f->SetFormState(QStringLiteral("JESTODDZIAL"), Oddzial() > 0);
        f->SetFormState(QStringLiteral("JESTPACJENT"), MaWiersz(obj->dmPacjenci()->Pacjenci()));
        f->SetFormState(QStringLiteral("JESTPOBYT"), MaWiersz(obj->dmPobyty()->Pobyty()) &&
                                                         MaWiersz(obj->dmRuchSzpitalny()->RuchOddzialowy()));
        oddzialEdycja = obj->EdycjaOddzialu();
        inneEdycja = Edytowany_(obj->dmPacjenci()->Pacjenci()) ||
                     Edytowany_(obj->dmPacjenci()->TelefonyPacjenta()) ||
                     Edytowany_(obj->dmHistoria()->Historia()) ||
                     Edytowany_(obj->dmSwiadczeniaPacjenta()->Uprawnienia()) ||
                     Edytowany_(obj->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta()) ||
                     (obj->SaFinanse() && obj->objFinanse()->Edycja());
        f->SetFormState(QStringLiteral("ODDZIALEDIT"), oddzialEdycja);
        f->SetFormState(QStringLiteral("PACJENTEDIT"), Edytowany_(obj->dmPacjenci()->Pacjenci()));
        const TKvnOpenDataField* lekarz = obj->FindField(QStringLiteral("LekarzOddzialu"));
        f->SetFormState(QStringLiteral("JESTLEKARZ"), lekarz && lekarz->AsInteger() > 0);
        LEdycja->setVisible(oddzialEdycja || inneEdycja || TestujEdycje());
    } else {
        for (const char* s :
             {"JESTODDZIAL", "JESTPACJENT", "JESTPOBYT", "ODDZIALEDIT", "PACJENTEDIT", "JESTLEKARZ"})
            f->SetFormState(QString::fromLatin1(s), false);
        LEdycja->hide();
    }
    const TKvnProgram* program = TKvnProgram::Current();
    f->SetFormState(QStringLiteral("LEKARZ"),
                    program && (program->UserGroup.trimmed() == u"L" ||
                                program->UserId.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0));
    f->SetFormState(QStringLiteral("EDYCJAINNA"), inneEdycja);
    f->SetFormState(QStringLiteral("EDIT"), oddzialEdycja || inneEdycja);
    // Docked windows learn of the edits made elsewhere.
    if (FPacjenci)
        FPacjenci->SetFormState(QStringLiteral("CANDELETE"), false);
    if (FOddzial && FOddzial->isVisible()) {
        FOddzial->FEdycjaZewnetrzna = inneEdycja;
        FOddzial->ActionList()->UpdateFormState(true, true);
    }
    if (FNaWrotniu && FNaWrotniu->isVisible())
        FNaWrotniu->ActionList()->UpdateFormState(true, true);
    if (FProceduryOddzialu && FProceduryOddzialu->isVisible()) {
        // Its own entries count among the other edits: only the ward data hold it.
        FProceduryOddzialu->FEdycjaZewnetrzna = oddzialEdycja;
        FProceduryOddzialu->ActionList()->UpdateFormState(true, true);
    }
    for (TfrmObserwacjeOddzialu* w : {static_cast<TfrmObserwacjeOddzialu*>(FObserwacjeOddzialu.data()),
                                      static_cast<TfrmObserwacjeOddzialu*>(FRiririvozeduOddzialu.data())})
        if (w && w->isVisible()) {
            w->FEdycjaZewnetrzna = inneEdycja || oddzialEdycja;
            w->ActionList()->UpdateFormState(true, true);
        }
    if (FFarmakoterapiaOddzialu && FFarmakoterapiaOddzialu->isVisible())
        FFarmakoterapiaOddzialu->ActionList()->UpdateFormState(true, true);
    if (FSwiadczenia && FSwiadczenia->isVisible()) {
        const KvnDataSet* ruch = obj ? obj->dmRuchSzpitalny()->RuchOddzialowy() : nullptr;
        FSwiadczenia->EdycjaZewnetrzna = oddzialEdycja;
        FSwiadczenia->BlokadaZewnetrzna = MaWiersz(ruch) && Tekst(*ruch, "ANULOWANO") == u"T";
        FSwiadczenia->KvnTestForm();
        FSwiadczenia->ActionList()->UpdateFormState(true, true);
    }
    if (FRecepty && FRecepty->isVisible()) {
        FRecepty->KvnTestForm();
        FRecepty->ActionList()->UpdateFormState(true, true);
    }
    for (TkvnForm* okno : {static_cast<TkvnForm*>(FZleceniaLekarskie.data()),
                           static_cast<TkvnForm*>(FZleceniaOddzialu.data())})
        if (okno && okno->isVisible())
            okno->ActionList()->UpdateFormState(true, true);
    PokazStanPobytu();
}

void TprgOddzial::PokazStanPobytu() {
    m_bledyNFZ = false;
    StanPobytuNaPasku([this](TobjSzpitala& obj) { return OpisNFZPobytu(obj, m_bledyNFZ); });
    QPalette paleta = btnUprawnienia->palette();
    paleta.setColor(QPalette::ButtonText,
                    m_bledyNFZ ? QColor(Qt::red) : btnOsobowe->palette().color(QPalette::ButtonText));
    btnUprawnienia->setPalette(paleta);
    btnUprawnienia->setProperty("bledyNFZ", m_bledyNFZ);
}

// --- Logout and closing --------------------------------------------------------------------------------

void TprgOddzial::Wylogowanie() {
    BezEdycji();
    m_wylogowanie = true;
    auto koniec = qScopeGuard([this] { m_wylogowanie = false; });
    if (FobjSzpitala)
        FobjSzpitala->ZamknijWszystko();
    ReleaseForm(FskPobytyOddzialu);
    ReleaseForm(FtrSeekLozka);
    ReleaseForm(FNaWrotniu);
    ReleaseForm(FDokumentyRozne);
    ReleaseForm(FZleceniaLekarskie);
    ReleaseForm(FZleceniaOddzialu);
    ReleaseForm(FSwiadczenia);
    actLogoutExecute();
}

void TprgOddzial::closeEvent(QCloseEvent* event) {
    if (IsConnected()) {
        if (!ZamkniecieBezEdycji(event))
            return;
        if (FobjSzpitala)
            FobjSzpitala->ZamknijWszystko();
        ReleaseForm(FskPobytyOddzialu);
        ReleaseForm(FtrSeekLozka);
        ReleaseForm(FNaWrotniu);
        ReleaseForm(FDokumentyRozne);
        ReleaseForm(FZleceniaLekarskie);
        ReleaseForm(FZleceniaOddzialu);
    }
    TkvnProg::closeEvent(event);
}

// --- NFZ entitlements, messages and logins ---------------------------------------------------------

void TprgOddzial::BudujAkcjeNFZ() {
    TKvnActionList* list = MainForm()->ActionList();
    const auto akcja = [list](const QString& caption, const QString& states, std::function<void()> handler) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(states);
        a->OnExecute = [handler](QObject*) { handler(); };
        return a;
    };
    const QString naPobycie = kStany + QStringLiteral("JESTPOBYT\n!EDIT\n");
    actUprawnienia =
        akcja(QStringLiteral("NFZ, uprawnienia "), naPobycie, [this] { actUprawnieniaExecute(); });
    actHistoriaNFZ = akcja(QStringLiteral("Historia komunikacji z NFZ"), naPobycie, [this] {
        QPointer<TdlgHistoriaNFZ> dialog;
        ExecuteDialog(dialog, {QChar(u'S'), FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(), 0});
    });
    actZmianaHaslaEwus = akcja(QStringLiteral("Zmiana hasła do systemu e-WUŚ"),
                               kStany + QStringLiteral("!EDIT\n[USER]\nUSEREWUS\n"), [this] {
                                   if (EdytujDaneUzytkownika(KvnProgram().UserKey, 0))
                                       UstawPrawaEWUS();
                               });
    actCertyficat = akcja(QStringLiteral("Zapamiętanie/usunięcie certyfikatu"),
                          kStany + QStringLiteral("!EDIT\n"), [this] {
                              QPointer<TdlgCertOsoby> dialog;
                              ExecuteDialog(dialog, {KvnProgram().UserKey});
                          });
    actHistoria = akcja(
        QStringLiteral("Historia"), kStany + QStringLiteral("JESTPACJENT\n!EDIT\n[USER]\nHISTORIACHOROBY\n"),
        [this] {
            OpenForm(FfrmHistoriaPacjenta,
                     {.Args = {0, QString()}, .ParamObject = FobjSzpitala.get(), .MasterForm = MainForm()});
        });
    actGrupowyEWUS = akcja(QStringLiteral("Grupowa obsługa systemu e-WUŚ"),
                           kStany + QStringLiteral("!EDIT\n[USER]\nPRAWODOEWUS\n"),
                           [this] { GrupowyEWUS(*FobjSzpitala, MainForm()); });
    actGrupowyEWUS->setObjectName(QStringLiteral("actGrupowyEWUS"));
    actPharmindex = akcja(QStringLiteral("Baza leków Pharmindex"), kStany,
                          [this] { TskPharmindex::Przegladaj(MainForm()); });
    actPharmindex->setObjectName(QStringLiteral("actPharmindex"));
    // The user's own pools of prescription numbers.
    actNumeryRecept =
        akcja(QStringLiteral("Numery recept lekarza"), kStany + QStringLiteral("!EDIT\nLEKARZ\n"), [this] {
            const TKvnProgram& program = KvnProgram();
            OpenForm(FNumeryRecept,
                     {.Kontekst = TKontekstNumerowRecept{program.UserKey,
                                                         program.UserLastName + u' ' + program.UserFirstName},
                      .MasterForm = MainForm()});
        });
    actNumeryRecept->setObjectName(QStringLiteral("actNumeryRecept"));
    const QString naPobycieOddzialu = kStany + QStringLiteral("JESTODDZIAL\n!EDIT\nJESTPACJENT\nJESTPOBYT\n");
    actAutoryzacjePacjenta = akcja(QStringLiteral("Autoryzacje pacjenta"), naPobycieOddzialu, [this] {
        QPointer<TdlgAutoryzacjePacjenta> dialog;
        ExecuteDialog(dialog, {}, FobjSzpitala->dmPacjenci(), true, MainForm());
    });
    actAutoryzacjePacjenta->setObjectName(QStringLiteral("actAutoryzacjePacjenta"));
    actZgodyNaDostepDoDanych =
        akcja(QStringLiteral("Zgody pacjenta na dostęp do danych"), naPobycieOddzialu, [this] {
            QPointer<TdlgZgodyPacNaDostepDoDanych> dialog;
            ExecuteDialog(dialog, {}, FobjSzpitala->dmPacjenci(), true, MainForm());
        });
    actZgodyNaDostepDoDanych->setObjectName(QStringLiteral("actZgodyNaDostepDoDanych"));
    if (auto* wnetrze = cpPacjent->findChild<QWidget*>(QStringLiteral("wnetrze")))
        if (auto* pacjent = qobject_cast<QVBoxLayout*>(wnetrze->layout())) {
            auto* btnHistoria = new TKvnBitBtn(QStringLiteral("Historia"), wnetrze);
            btnHistoria->setObjectName(QStringLiteral("btnHistoria"));
            btnHistoria->SetKvnAction(actHistoria);
            pacjent->addWidget(btnHistoria);
        }
    connect(btnUprawnienia, &QPushButton::clicked, actUprawnienia, &QAction::trigger);
    btnUprawnienia->setEnabled(actUprawnienia->isEnabled());
    connect(actUprawnienia, &QAction::changed, btnUprawnienia,
            [this] { btnUprawnienia->setEnabled(actUprawnienia->isEnabled()); });
    QAction* pierwsza = MainMenu->actions().value(0);
    MainMenu->insertActions(pierwsza, {actUprawnienia, actHistoriaNFZ, actHistoria, actZmianaHaslaEwus,
                                       actGrupowyEWUS, actCertyficat, actAutoryzacjePacjenta,
                                       actZgodyNaDostepDoDanych, actPharmindex, actNumeryRecept});
    MainMenu->insertSeparator(pierwsza);
}

void TprgOddzial::actUprawnieniaExecute() {
    const KvnDataSet& dane = *FobjSzpitala->dmRuchSzpitalny()->DaneRuchuSzpitalnego();
    const QDateTime wypis = dane.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
    OpenForm(
        FfrmUprawnienia,
        {.Args = {FobjSzpitala->FCanEditDaneOddzialu,
                  int(KvnDays::FromDate(dane.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime().date())),
                  int(KvnDays::FromDate(wypis.isValid() ? wypis.date() : KvnClock::Instance().Now().date()))},
         .ParamObject = FobjSzpitala.get(),
         .MasterForm = MainForm()});
}

void TprgOddzial::actPodpisHistoriiChorobyExecute() {
    const bool wolno =
        !FobjSzpitala->WizytaAnulowana &&
        (MainForm()->GetFormState(QStringLiteral("LEKARZ")) || KvnProgram().UserGroup.trimmed() == u"P");
    PodpisHistoriiChoroby(*FobjSzpitala, QStringLiteral("S"), wolno, MainForm(),
                          [this] { FobjSzpitala->UtworzXMLOddzialu(FXMLDokument); });
}

// --- Registers -------------------------------------------------------------------------------------------

void TprgOddzial::actPacjenciExecute() {
    OpenForm(frmPacjenci, {.MasterForm = MainForm()});
}

void TprgOddzial::actKartotekaFirmExecute() {
    OpenForm(m_frmFirmy, {.MasterForm = MainForm()});
}

void TprgOddzial::actKartotekaOsobowaExecute() {
    OpenForm(m_frmOsoby, {.MasterForm = MainForm()});
}

void TprgOddzial::actJednostkiOrganizacyjneExecute() {
    OpenForm(m_frmZaklady, {.MasterForm = MainForm()});
}
