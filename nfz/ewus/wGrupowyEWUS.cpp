#include "nfz/ewus/wGrupowyEWUS.h"

#include "nfz/ewus/dGrupowyEWUS.h"

#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/ewus/dmSAOAP_NFZ.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFunc.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/firebird/FbSavepoint.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString kSekcjaUstawien = QStringLiteral("GrupowyEwus");
const QString kTylkoNFZ = QStringLiteral("TylkoNFZ");
const QString kFormatCzasu = QStringLiteral("dd-MM-yyyy HH:mm");
const QString kBrakEwus = QStringLiteral("brak weryfikacji e-WUŚ / oświadczenia");
const QString kUzupelnianie = QStringLiteral("Uzupełnianie uprawnień danymi e-WUŚ / z oświadczeń");

// The row's day and units, as its remarks give them.
QString SzczegolyWiersza(KvnDataSet& w) {
    return w.FieldByName(QStringLiteral("Prz_data")).AsDateTime().toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(" : ") + TekstSurowy(w, "Jednostki");
}

bool KodUprawnien(const QString& wartosc) {
    return wartosc == u"11" || wartosc == u"OSW" || wartosc == u"OSO";
}

// The document columns of a visit or stay by the answer or statement found (the table of the
// completions).
void UstawUprawnienia(KvnDataSet& ds, const KvnDataSet& wiersz, const QDateTime& dzien) {
    const QString wartosc = TekstSurowy(wiersz, "EWUS_wartosc");
    const auto ustaw = [&ds](const char* pole, const QString& value) {
        ds.FieldByName(QString::fromLatin1(pole)).SetAsString(value);
    };
    if (wartosc == u"11") {
        ustaw("DOK_UBEZP_TYP_DOKUM", QStringLiteral("W"));
        ustaw("DOK_UBEZP_TYTUL_UBEZP", QStringLiteral("EL"));
    } else {
        ustaw("DOK_UBEZP_TYP_DOKUM", QStringLiteral("O"));
        ustaw("DOK_UBEZP_OSW_TYP", wartosc == u"OSW" ? QStringLiteral("P") : QStringLiteral("O"));
        ustaw("DOK_UBEZP_TYTUL_UBEZP", TekstSurowy(wiersz, "EWUS_tytul_ubezp"));
        ustaw("DOK_UBEZP_OSW_PDST", TekstSurowy(wiersz, "EWUS_osw_pdst"));
    }
    ustaw("DOK_UBEZP_NUMER", TekstSurowy(wiersz, "EWUS_numer"));
    ds.FieldByName(QStringLiteral("DOK_UBEZP_DATA_WYST"))
        .SetAsDateTime(wiersz.FieldByName(QStringLiteral("EWUS_data_wyst")).AsDateTime());
    const QDateTime dzienBez(dzien.date(), QTime(0, 0));
    ds.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")).SetAsDateTime(dzienBez);
    ds.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")).SetAsDateTime(dzienBez);
}

} // namespace

TwrkGrupowyEWUS::TwrkGrupowyEWUS(QWidget* parent)
    : TkvnWorkForm(parent), FPrawaOsoby(std::make_unique<TKvnParamList>()) {
    setObjectName(QStringLiteral("wrkGrupowyEWUS"));
    setWindowTitle(QStringLiteral("Grupowa obsługa systemu e-WUŚ"));
    m_dmPacjenci = std::make_unique<TdmPacjenci>();
    BuildWykaz();
    BuildHarmonogram();
    BuildControls();

    const auto [od, doDnia] = DomyslnyOkres(KvnClock::Instance().Now().date());
    OkresOd->setDate(od);
    OkresDo->setDate(doDnia);
    SetTekstPytania(QStringLiteral("Czy rozpocząć pracę ?"));

    WczytajMenuZakladow(mnRejestracje, QStringLiteral("R"), true, false);
    {
        const TKvnProgram* program = TKvnProgram::Current();
        if (const std::optional<QString> prawa = TdmGrupowyEWUS::PrawaOsoby(program ? program->UserKey : 0))
            FPrawaOsoby->SetParamText(*prawa);
    }
    WczytajInstalacje();
    WczytajMenuZakladow(mnGabinety, QStringLiteral("P"), false, true);

    const QString stan = QStringLiteral("[FORM]\n!WORKING\n!HRSTARTED\n!HRWORKED\n");
    actKoniec->SetActionStates(stan);
    actExecute->SetActionStates(stan);
    actDBExecute->SetActionStates(stan + QStringLiteral("KOMPLETOPISU\n"));
    actCtrlEnabled->SetActionStates(stan);
    actDoPilku->SetActionStates(stan + QStringLiteral("SAUWAGI\n"));
    actDoPilku->setText(QStringLiteral("Uwagi do pliku"));
    actDrukuj->SetActionStates(stan + QStringLiteral("SAUWAGI\n"));
    actDrukuj->setText(QStringLiteral("Drukuj uwagi"));
    actHarmonogram = new TKvnAction(ActionList(), QStringLiteral("START"));
    actHarmonogram->setObjectName(QStringLiteral("actHarmonogram"));
    actHarmonogram->OnExecute = [this](QObject*) { actHarmonogramExecute(); };
    DodajPrzycisk(nullptr, QStringLiteral("&Wykonaj"))->SetKvnAction(actDBExecute);
    DodajPrzycisk(actCancel, QStringLiteral("Przerwij"));
    DodajPrzycisk(actHarmonogram, QStringLiteral("START"));

    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    Timer->start();
}

TwrkGrupowyEWUS::~TwrkGrupowyEWUS() {
    FNiszczenie = true;
    Timer->stop();
    m_dmPacjenci.reset();
    m_srcWykaz->SetDataSet(nullptr);
    m_srcHarmonogram->SetDataSet(nullptr);
}

// Written at closing, while the visit-data object of the main window surely lives.
void TwrkGrupowyEWUS::FormCleanup() {
    TkvnWorkForm::FormCleanup();
    FNiszczenie = true;
    Timer->stop();
    if (!FobjDaneWizyty || FobjDaneWizyty->Zaklad() <= 0 || TylkoNFZ->isChecked() == UstawienieTylkoNFZ())
        return;
    TdmZaklady& zaklady = *FobjDaneWizyty->dmZaklady();
    WTransakcji(this, [&] {
        zaklady.SetKluczZakladu(FobjDaneWizyty->Zaklad());
        KvnDataSet& z = *zaklady.Zaklady();
        TKvnParamList dane;
        dane.SetParamText(TekstSurowy(z, "DANE"));
        dane.WriteAsBoolean(kSekcjaUstawien, kTylkoNFZ, TylkoNFZ->isChecked());
        z.Edit();
        z.FieldByName(QStringLiteral("DANE")).SetAsString(dane.ParamText());
        zaklady.ZakladyZapisz();
    });
}

// --- Building ----------------------------------------------------------------------------------

void TwrkGrupowyEWUS::BuildWykaz() {
    m_wykaz = std::make_unique<TKvnClientDataSet>();
    KvnDataSet& w = *m_wykaz;
    const auto tekst = [&w](const char* name, int size) {
        w.AddField(QString::fromLatin1(name), KvnFieldType::String, size);
    };
    const auto liczba = [&w](const char* name) {
        w.AddField(QString::fromLatin1(name), KvnFieldType::Integer);
    };
    liczba("Pacjent");
    tekst("PESEL", 11);
    tekst("NazwImieBaza", 80);
    tekst("Status", 2);
    tekst("NazwImieEWUS", 80);
    tekst("Blad", 1);
    tekst("OpisStatusu", 70);
    w.AddField(QStringLiteral("Dane"), KvnFieldType::Memo);
    tekst("Jednostki", 120);
    tekst("ozn_rec", 5);
    liczba("Pobyt");
    liczba("Zaklad");
    liczba("Wizyta");
    w.AddField(QStringLiteral("Prz_data"), KvnFieldType::DateTime);
    w.AddField(QStringLiteral("Wyp_data"), KvnFieldType::DateTime);
    tekst("EWUS_wartosc", 5);
    tekst("EWUS_numer", 30);
    w.AddField(QStringLiteral("EWUS_data_wyst"), KvnFieldType::DateTime);
    tekst("EWUS_tytul_ubezp", 3);
    tekst("EWUS_osw_pdst", 1);
    w.AddField(QStringLiteral("SaUprawnienia"), KvnFieldType::Boolean);
    tekst("Uwagi", 50);
    w.CreateDataSet();
    w.SetLogChanges(false);
    m_srcWykaz = new KvnDataSource(this);
    m_srcWykaz->SetDataSet(m_wykaz.get());
}

void TwrkGrupowyEWUS::BuildHarmonogram() {
    m_harmonogram = std::make_unique<KvnDataSet>();
    KvnDataSet& h = *m_harmonogram;
    h.AddField(QStringLiteral("Dzialanie"), KvnFieldType::Integer);
    h.AddField(QStringLiteral("Godzina"), KvnFieldType::Time);
    h.AddField(QStringLiteral("OstatnioWykonano"), KvnFieldType::DateTime);
    h.AddField(QStringLiteral("OpisDzialania"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    h.OnCalcFields = [](KvnDataSet& ds) {
        const KvnField& d = ds.FieldByName(QStringLiteral("Dzialanie"));
        ds.FieldByName(QStringLiteral("OpisDzialania"))
            .SetAsString(d.IsNull() ? QString() : TekstDzialania(static_cast<TWykazEWUS>(d.AsInteger())));
    };
    h.BeforePost = [this](KvnDataSet& ds) { HarmonogramBeforePost(ds); };
    h.CreateDataSet();
    h.SetLogChanges(false);
    h.AddIndex(QStringLiteral("Godzina"), QStringLiteral("Godzina"));
    h.SetIndexName(QStringLiteral("Godzina"));
    m_srcHarmonogram = new KvnDataSource(this);
    m_srcHarmonogram->SetDataSet(m_harmonogram.get());
}

void TwrkGrupowyEWUS::BuildControls() {
    auto* layout = new QVBoxLayout(pnlMain);
    auto* dzialania = new QTabWidget(pnlMain);
    dzialania->setObjectName(QStringLiteral("pcDzialania"));
    layout->addWidget(dzialania, 1);

    auto* biezace = new QWidget(dzialania);
    auto* biezaceLayout = new QVBoxLayout(biezace);
    auto* grupa = new QGroupBox(QStringLiteral("Działanie"), biezace);
    // The actions in two columns: one under another they pushed the list of patients below the
    // workstation's screen.
    auto* grupaLayout = new QGridLayout(grupa);
    const int ostatnie = static_cast<int>(TWykazEWUS::StaliPoradni);
    const int wierszy = (ostatnie + 2) / 2;
    Zakres = new QButtonGroup(this);
    for (int i = 0; i <= ostatnie; ++i) {
        auto* radio = new QRadioButton(TekstDzialania(static_cast<TWykazEWUS>(i)), grupa);
        radio->setObjectName(QStringLiteral("rbDzialanie%1").arg(i));
        Zakres->addButton(radio, i);
        grupaLayout->addWidget(radio, i % wierszy, i / wierszy);
        actCtrlEnabled->RegisterControl(radio);
    }
    Zakres->button(0)->setChecked(true);
    connect(Zakres, &QButtonGroup::idClicked, this, [this](int) { ZakresClick(); });
    biezaceLayout->addWidget(grupa);

    auto* pola = new QFormLayout;
    TylkoNFZ = new QCheckBox(QStringLiteral("Weryfikacja tylko dla pobytów finansowanych z NFZ"), biezace);
    TylkoNFZ->setObjectName(QStringLiteral("TylkoNFZ"));
    actCtrlEnabled->RegisterControl(TylkoNFZ);
    pola->addRow(TylkoNFZ);

    const auto wybor = [this, biezace](QLineEdit*& edit, QToolButton*& button, QMenu*& menu,
                                       const char* name) {
        auto* wiersz = new QWidget(biezace);
        auto* l = new QHBoxLayout(wiersz);
        l->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(wiersz);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        button = new QToolButton(wiersz);
        button->setText(QStringLiteral("..."));
        menu = new QMenu(button);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        l->addWidget(edit, 1);
        l->addWidget(button);
        actCtrlEnabled->RegisterControl(button);
        return wiersz;
    };
    QWidget* rejestracja = wybor(eRejestracja, btnRejestracja, mnRejestracje, "eRejestracja");
    btnRejestracjaCzysc = new QToolButton(rejestracja);
    btnRejestracjaCzysc->setText(QStringLiteral("X"));
    rejestracja->layout()->addWidget(btnRejestracjaCzysc);
    connect(btnRejestracjaCzysc, &QToolButton::clicked, this, [this] { WybierzRejestracje(0, {}); });
    LRejestracja = new QLabel(QStringLiteral("Rejestracja"), biezace);
    pola->addRow(LRejestracja, rejestracja);
    QWidget* gabinet = wybor(eGabinet, btnGabinet, mnGabinety, "eGabinet");
    LGabinet = new QLabel(QStringLiteral("Gabinet"), biezace);
    pola->addRow(LGabinet, gabinet);

    OkresOd = new QDateEdit(biezace);
    OkresOd->setObjectName(QStringLiteral("OkresOd"));
    OkresDo = new QDateEdit(biezace);
    OkresDo->setObjectName(QStringLiteral("OkresDo"));
    for (QDateEdit* d : {OkresOd, OkresDo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        actCtrlEnabled->RegisterControl(d);
    }
    LOkresOd = new QLabel(QStringLiteral("Za okres od "), biezace);
    LOkresDo = new QLabel(QStringLiteral("do"), biezace);
    pola->addRow(LOkresOd, OkresOd);
    pola->addRow(LOkresDo, OkresDo);

    InstalacjaNFZ = new QComboBox(biezace);
    InstalacjaNFZ->setObjectName(QStringLiteral("InstalacjaNFZ"));
    actCtrlEnabled->RegisterControl(InstalacjaNFZ);
    LInstalacja = new QLabel(QStringLiteral("Instalacja NFZ"), biezace);
    pola->addRow(LInstalacja, InstalacjaNFZ);
    biezaceLayout->addLayout(pola);

    grdWykaz = new TKvnDBGrid(biezace);
    grdWykaz->setObjectName(QStringLiteral("grdWykaz"));
    grdWykaz->SetDataSource(m_srcWykaz);
    grdWykaz->SetReadOnly(true);
    grdWykaz->AddColumn(QStringLiteral("PESEL"), QStringLiteral("PESEL"));
    grdWykaz->AddColumn(QStringLiteral("NazwImieBaza"), QStringLiteral("Pacjent"));
    grdWykaz->AddColumn(QStringLiteral("NazwImieEWUS"), QStringLiteral("Nazwisko i imię z potwierdzenia"));
    grdWykaz->AddColumn(QStringLiteral("Blad"), QStringLiteral("Błąd"));
    grdWykaz->AddColumn(QStringLiteral("OpisStatusu"), QStringLiteral("Status"));
    grdWykaz->AddColumn(QStringLiteral("Uwagi"), QStringLiteral("Uwagi"));
    grdWykaz->AddColumn(QStringLiteral("ozn_rec"), QStringLiteral("Rec"));
    grdWykaz->AddColumn(QStringLiteral("Prz_data"), QStringLiteral("Data"));
    grdWykaz->AddColumn(QStringLiteral("Wyp_data"), QStringLiteral("Wypisano"));
    grdWykaz->AddColumn(QStringLiteral("Jednostki"), QStringLiteral("Jednostki"));
    grdWykaz->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    actCtrlEnabled->RegisterControl(grdWykaz);
    biezaceLayout->addWidget(grdWykaz, 1);
    dzialania->addTab(biezace, QStringLiteral("Działania bieżące"));

    auto* harmonogram = new QWidget(dzialania);
    auto* hLayout = new QVBoxLayout(harmonogram);
    navHarmonogram = new TKvnDBNavigator(harmonogram);
    navHarmonogram->SetDataSource(m_srcHarmonogram);
    hLayout->addWidget(navHarmonogram);
    grdHarmonogram = new TKvnDBGrid(harmonogram);
    grdHarmonogram->setObjectName(QStringLiteral("grdHarmonogram"));
    grdHarmonogram->SetDataSource(m_srcHarmonogram);
    grdHarmonogram->AddColumn(QStringLiteral("OpisDzialania"), QStringLiteral("Działanie"));
    grdHarmonogram->AddColumn(QStringLiteral("Godzina"), QStringLiteral("Godzina"));
    grdHarmonogram->AddColumn(QStringLiteral("OstatnioWykonano"), QStringLiteral("Obsłużono"));
    hLayout->addWidget(grdHarmonogram, 1);
    eGodzina = new QTimeEdit(harmonogram);
    eGodzina->setObjectName(QStringLiteral("eGodzina"));
    eGodzina->setDisplayFormat(QStringLiteral("HH:mm"));
    auto* hPola = new QFormLayout;
    hPola->addRow(QStringLiteral("Godzina"), eGodzina);
    DoLogu = new QLineEdit(harmonogram);
    DoLogu->setObjectName(QStringLiteral("DoLogu"));
    actCtrlEnabled->RegisterControl(DoLogu);
    hPola->addRow(QStringLiteral("Do logu"), DoLogu);
    hLayout->addLayout(hPola);
    dzialania->addTab(harmonogram, QStringLiteral("Harmonogram"));
}

void TwrkGrupowyEWUS::WczytajMenuZakladow(QMenu* menu, const QString& grupa, bool zInternetu, bool gabinet) {
    const auto dodaj = [this, menu, gabinet](int klucz, const QString& nazwa) {
        QAction* a = menu->addAction(nazwa);
        a->setData(klucz);
        connect(a, &QAction::triggered, this, [this, klucz, a, gabinet] {
            const QString nazwa = QString(a->text()).remove(u'&');
            gabinet ? WybierzGabinet(klucz, nazwa) : WybierzRejestracje(klucz, nazwa);
        });
    };
    for (const auto& [klucz, nazwa] : TdmGrupowyEWUS::Zaklady(grupa))
        dodaj(klucz, TranslatePolish(nazwa, false));
    if (zInternetu)
        dodaj(kZInternetu, QStringLiteral("Z internetu"));
}

void TwrkGrupowyEWUS::WczytajInstalacje() {
    const TKvnProgram* program = TKvnProgram::Current();
    for (const TInstalacjaEWUS& i : TdmGrupowyEWUS::Instalacje()) {
        if (FPrawaOsoby->ReadAsString(QStringLiteral("EWUS.%1").arg(i.Klucz), QStringLiteral("USR"))
                .isEmpty())
            continue;
        const QString nazwa =
            program ? program->Params.ReadAsString(QStringLiteral("OddzialyNFZ"), i.Oddzial) : QString();
        InstalacjaNFZ->addItem(
            i.Oddzial + QStringLiteral(" : ") + i.KodSwiadcz + QStringLiteral(" (") + nazwa + u')', i.Klucz);
    }
    m_maInstalacje = InstalacjaNFZ->count() > 0;
    if (m_maInstalacje)
        InstalacjaNFZ->insertItem(0, QString(), 0);
    InstalacjaNFZ->setCurrentIndex(0);
}

// --- Window -------------------------------------------------------------------------------------

TKontekstGrupowegoEWUS TKontekstGrupowegoEWUS::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjDaneWizyty*>(AParam), AArgs.ArgsAsString(0), AArgs.ArgsAsString(1)};
}

void TwrkGrupowyEWUS::Install() {
    if (!Installed()) {
        FobjDaneWizyty = Kontekst<TKontekstGrupowegoEWUS>().Wizyta;
        if (FobjDaneWizyty && FobjDaneWizyty->Zaklad() > 0)
            TylkoNFZ->setChecked(UstawienieTylkoNFZ());
    }
    TkvnWorkForm::Install();
}

bool TwrkGrupowyEWUS::UstawienieTylkoNFZ() const {
    if (!FobjDaneWizyty || FobjDaneWizyty->Zaklad() <= 0)
        return false;
    const std::optional<QString> daneZakladu = TdmGrupowyEWUS::DaneZakladu(FobjDaneWizyty->Zaklad());
    if (!daneZakladu)
        return false;
    TKvnParamList dane;
    dane.SetParamText(*daneZakladu);
    return dane.ReadAsBoolean(kSekcjaUstawien, kTylkoNFZ, false);
}

void TwrkGrupowyEWUS::KvnTestForm() {
    TkvnWorkForm::KvnTestForm();
    const TWykazEWUS d = Dzialanie();
    const bool weryfikacja = d <= TWykazEWUS::BiezacySzpitala;
    const bool okres = d >= TWykazEWUS::UzupelnienieWizyt && d <= TWykazEWUS::UzupelnienieOdmow;
    TylkoNFZ->setVisible(weryfikacja);
    for (QWidget* w : std::initializer_list<QWidget*>{LOkresOd, OkresOd, LOkresDo, OkresDo})
        w->setVisible(okres);
    for (int i = 0; i < grdWykaz->ColumnCount(); ++i) {
        TKvnGridColumn* c = grdWykaz->Column(i);
        if (c->FieldName == u"NazwImieEWUS" || c->FieldName == u"ozn_rec")
            c->Visible = weryfikacja;
        else if (c->FieldName == u"Prz_data")
            c->Title =
                d > TWykazEWUS::UzupelnienieWizyt ? QStringLiteral("Przyjęto") : QStringLiteral("Data");
        else if (c->FieldName == u"Wyp_data")
            c->Visible = d == TWykazEWUS::UzupelnieniePobytow;
    }
    grdWykaz->ColumnsChanged();
    LRejestracja->setVisible(d == TWykazEWUS::ZapisaniPrzychodni);
    eRejestracja->parentWidget()->setVisible(d == TWykazEWUS::ZapisaniPrzychodni);
    btnRejestracjaCzysc->setVisible(m_rejestracja > 0);
    LGabinet->setVisible(d == TWykazEWUS::StaliPoradni);
    eGabinet->parentWidget()->setVisible(d == TWykazEWUS::StaliPoradni);
    const bool instalacja = m_maInstalacje && d <= TWykazEWUS::DzisiejsiPrzychodni;
    LInstalacja->setVisible(instalacja);
    InstalacjaNFZ->setVisible(instalacja);
    SetFormState(QStringLiteral("HRSTARTED"), FHRStarted);
    SetFormState(QStringLiteral("HRWORKED"), FHRWorked);
    SetFormState(QStringLiteral("KOMPLETOPISU"), d < TWykazEWUS::StaliPoradni || m_gabinet > 0);
    const bool edycja = actCtrlEnabled->isEnabled();
    navHarmonogram->setEnabled(edycja);
    eGodzina->setEnabled(edycja);
    grdHarmonogram->setEnabled(edycja);
}

QString TwrkGrupowyEWUS::TekstDzialania(TWykazEWUS dzialanie) {
    switch (dzialanie) {
    case TWykazEWUS::ZapisaniPrzychodni:
        return QStringLiteral("Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni");
    case TWykazEWUS::DzisiejsiPrzychodni:
        return QStringLiteral("Weryfikacja w e-WUŚ dzisiejszych pacjentów przychodni");
    case TWykazEWUS::BiezacySzpitala:
        return QStringLiteral("Weryfikacja w e-WUŚ bieżących pacjentów szpitala");
    case TWykazEWUS::UzupelnienieWizyt:
        return QStringLiteral(
            "Uzupełnienie braków opisu uprawnień dla wizyt w gabinetach na podstawie e-WUŚ lub oświadczeń");
    case TWykazEWUS::UzupelnieniePobytow:
        return QStringLiteral("Uzupełnienie opisu uprawnień dla zakończonych pobytów szpitalnych");
    case TWykazEWUS::UzupelnienieOdmow:
        return QStringLiteral("Uzupełnienie opisu uprawnień dla odmów izby przyjęć");
    case TWykazEWUS::StaliPoradni:
        return QStringLiteral("Weryfikacja w e-WUŚ stałych pacjentów poradni");
    default:
        return {};
    }
}

std::pair<QDate, QDate> TwrkGrupowyEWUS::DomyslnyOkres(const QDate& dzis) {
    const QDate wczoraj = dzis.addDays(-1);
    return {QDate(wczoraj.year(), wczoraj.month(), 1), wczoraj};
}

QString TwrkGrupowyEWUS::PeselDoWeryfikacji(const QString& pesel, int ubezpieczyciel,
                                            const QDate& dataUrodzenia, const QDate& dzis) {
    if (!pesel.trimmed().isEmpty() || ubezpieczyciel <= 0 || !dataUrodzenia.isValid() ||
        dataUrodzenia.daysTo(dzis) > 180)
        return pesel.trimmed();
    return TdmGrupowyEWUS::PeselPacjenta(ubezpieczyciel);
}

TWykazEWUS TwrkGrupowyEWUS::Dzialanie() const {
    return static_cast<TWykazEWUS>(Zakres->checkedId() < 0 ? 0 : Zakres->checkedId());
}

void TwrkGrupowyEWUS::SetDzialanie(TWykazEWUS dzialanie) {
    if (QAbstractButton* b = Zakres->button(static_cast<int>(dzialanie))) {
        b->setChecked(true);
        ZakresClick();
    }
}

void TwrkGrupowyEWUS::ZakresClick() {
    m_wykaz->EmptyDataSet();
    if (ActionList())
        ActionList()->UpdateFormState(true, true);
}

void TwrkGrupowyEWUS::WybierzRejestracje(int klucz, const QString& nazwa) {
    m_rejestracja = klucz;
    eRejestracja->setText(klucz == 0 ? QString() : nazwa);
    ActionList()->UpdateFormState(true, true);
}

void TwrkGrupowyEWUS::WybierzGabinet(int klucz, const QString& nazwa) {
    m_gabinet = klucz;
    eGabinet->setText(nazwa);
    ActionList()->UpdateFormState(true, true);
}

int TwrkGrupowyEWUS::Instalacja() const {
    return InstalacjaNFZ->currentData().toInt();
}

// --- Remarks ------------------------------------------------------------------------------------

void TwrkGrupowyEWUS::UwagaCzasowa(const QString& text) {
    DoUwag(text, false, KvnClock::Instance().Now());
}

void TwrkGrupowyEWUS::UwagaWiersza(const QString& kto, const QString& text, const QString& szczegoly) {
    DoUwag(QStringLiteral("- ") + kto + QStringLiteral(" --> ") + text + QStringLiteral(" (") + szczegoly +
           u')');
}

void TwrkGrupowyEWUS::Licznik(const QString& text) {
    WyswietlLicznik(text);
    UwagaCzasowa(text);
}

QString TwrkGrupowyEWUS::OpisJednostki(int zaklad) {
    auto it = m_opisyJednostek.find(zaklad);
    if (it == m_opisyJednostek.end())
        it = m_opisyJednostek.insert(zaklad, OpisObiektu(QStringLiteral("M"), zaklad));
    return *it;
}

// --- The job ------------------------------------------------------------------------------------

void TwrkGrupowyEWUS::DoDBExecute() {
    const TWykazEWUS d = Dzialanie();
    UwagaCzasowa(TekstDzialania(d));
    Licznik(QStringLiteral("Pobieranie danych"));
    m_wykaz->EmptyDataSet();
    Wybierz();
    if (m_wykaz->IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych"));
    switch (d) {
    case TWykazEWUS::UzupelnienieWizyt:
    case TWykazEWUS::UzupelnienieOdmow:
        Uzupelnij(d);
        break;
    case TWykazEWUS::UzupelnieniePobytow:
        UzupelnijPobyty();
        break;
    default:
        Sprawdz();
        Zapamietaj();
        break;
    }
}

void TwrkGrupowyEWUS::Wybierz() {
    TWarunkiWykazuEWUS w;
    w.Wykaz = Dzialanie();
    w.Dzis = QDateTime(KvnClock::Instance().Now().date(), QTime(0, 0));
    w.Jutro = w.Dzis.addDays(1);
    w.Od = QDateTime(OkresOd->date(), QTime(0, 0));
    w.DoDnia = QDateTime(OkresDo->date().addDays(1), QTime(0, 0));
    w.TylkoNFZ = TylkoNFZ->isChecked();
    w.Instalacja = Instalacja();
    w.Rejestracja = m_rejestracja;
    w.ZInternetu = kZInternetu;
    w.Gabinet = m_gabinet;
    if (const std::unique_ptr<TKvnSqlQuery> query = TdmGrupowyEWUS::Wykaz(w))
        Wczytaj(*query);
}

void TwrkGrupowyEWUS::Wczytaj(TKvnSqlQuery& query) {
    KvnDataSet& w = *m_wykaz;
    const TWykazEWUS d = Dzialanie();
    const bool naPacjenta = d <= TWykazEWUS::BiezacySzpitala || d == TWykazEWUS::StaliPoradni;
    const QDate dzis = KvnClock::Instance().Now().date();
    QHash<int, int> wiersze;
    w.DisableControls();
    auto odblokuj = qScopeGuard([&w] { w.EnableControls(); });
    for (query.First(); !query.Eof(); query.Next()) {
        const int pacjent = query.FieldByName(QStringLiteral("PACJENT")).AsInteger();
        const int zaklad = query.FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
        const QString jednostka = zaklad > 0 ? OpisJednostki(zaklad) : QString();
        if (naPacjenta && wiersze.contains(pacjent)) {
            w.SetRecNo(wiersze.value(pacjent));
            w.Edit();
            QString jednostki = TekstSurowy(w, "Jednostki");
            if (!jednostka.isEmpty() && !jednostki.split(QStringLiteral(", ")).contains(jednostka))
                AddText(jednostki, QStringLiteral(", "), jednostka);
            w.FieldByName(QStringLiteral("Jednostki")).SetAsString(jednostki.left(120));
            w.Post();
            continue;
        }
        w.Append();
        w.FieldByName(QStringLiteral("Pacjent")).SetAsInteger(pacjent);
        w.FieldByName(QStringLiteral("PESEL"))
            .SetAsString(PeselDoWeryfikacji(
                query.FieldByName(QStringLiteral("PESEL")).AsString(),
                query.FieldByName(QStringLiteral("UBEZPIECZYCIEL")).AsInteger(),
                query.FieldByName(QStringLiteral("DATAURODZENIA")).AsDateTime().date(), dzis));
        w.FieldByName(QStringLiteral("NazwImieBaza"))
            .SetAsString((query.FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + u' ' +
                          query.FieldByName(QStringLiteral("IMIE")).AsString().trimmed())
                             .left(80));
        w.FieldByName(QStringLiteral("Jednostki")).SetAsString(jednostka.left(120));
        if (naPacjenta) {
            w.FieldByName(QStringLiteral("Prz_data")).SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
        } else {
            w.FieldByName(QStringLiteral("Zaklad")).SetAsInteger(zaklad);
            w.FieldByName(QStringLiteral("Pobyt"))
                .SetAsInteger(query.FieldByName(QStringLiteral("POBYT")).AsInteger());
            w.FieldByName(QStringLiteral("Wizyta"))
                .SetAsInteger(query.FieldByName(QStringLiteral("WIZYTA")).AsInteger());
            w.FieldByName(QStringLiteral("Prz_data"))
                .SetAsDateTime(QDateTime(query.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime().date(),
                                         QTime(0, 0)));
            if (d != TWykazEWUS::UzupelnienieWizyt)
                w.FieldByName(QStringLiteral("Wyp_data"))
                    .SetAsDateTime(QDateTime(
                        query.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime().date(), QTime(0, 0)));
            if (d == TWykazEWUS::UzupelnieniePobytow) {
                w.FieldByName(QStringLiteral("SaUprawnienia"))
                    .SetAsBoolean(TdmGrupowyEWUS::MaUprawnieniaPobytu(
                        query.FieldByName(QStringLiteral("POBYT")).AsInteger()));
            }
        }
        w.Post();
        wiersze.insert(pacjent, w.RecNo());
    }
    for (w.First(); !w.Eof(); w.Next()) {
        if (!TekstSurowy(w, "PESEL").isEmpty() || !TekstSurowy(w, "Blad").isEmpty())
            continue;
        UwagaWiersza(TekstSurowy(w, "NazwImieBaza"), QStringLiteral("brak Pesel"),
                     TekstSurowy(w, "Jednostki"));
        w.Edit();
        w.FieldByName(QStringLiteral("Blad")).SetAsString(QStringLiteral("?"));
        w.FieldByName(QStringLiteral("OpisStatusu")).SetAsString(QStringLiteral("Brak Pesel"));
        w.Post();
    }
    w.First();
}

void TwrkGrupowyEWUS::Sprawdz() {
    Licznik(QStringLiteral("Weryfikacja w e-WUŚ"));
    QString login = Kontekst<TKontekstGrupowegoEWUS>().Login;
    QString haslo = Kontekst<TKontekstGrupowegoEWUS>().Haslo;
    const int instalacja = Instalacja();
    if (instalacja > 0) {
        const QString sekcja = QStringLiteral("EWUS.%1").arg(instalacja);
        const QString usr = FPrawaOsoby->ReadAsString(sekcja, QStringLiteral("USR"));
        if (!usr.isEmpty()) {
            login = usr;
            haslo = KvnSekrety::OdczytajZapisane(FPrawaOsoby->ReadAsString(sekcja, QStringLiteral("PSW")));
        }
    }
    TobjDaneWizyty* obj = FobjDaneWizyty;
    std::unique_ptr<TobjDaneWizyty> wlasny;
    if (obj == nullptr) {
        wlasny = std::make_unique<TobjDaneWizyty>();
        obj = wlasny.get();
    }
    obj->UstawInstalacjeEWUS(instalacja);
    const TKvnProgram* program = TKvnProgram::Current();
    const QString lekarz = obj->Ewus_typ() == u"LEK" && program ? program->eWUS_idntLek : QString();
    SprawdzUbezpieczeniaGrupowo(login, haslo, obj->Ewus_NFZ(), obj->Ewus_typ(), obj->Ewus_ident(), lekarz,
                                *m_wykaz, FBlokadaKomWygasnieciaHasla, false, [this](int wiersz) {
                                    WyswietlLicznik(QStringLiteral("Weryfikacja w e-WUŚ %1").arg(wiersz));
                                    return !Cancel();
                                });
    if (Cancel())
        throw EKvnAbort();
}

void TwrkGrupowyEWUS::Zapamietaj() {
    Licznik(QStringLiteral("Zapamietywanie wyników"));
    TKvnParamList& stanPacjentow = m_dmPacjenci->Pacjenci()->KvnDataSetCustomState();
    stanPacjentow.WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("PRZETWARZANIE"), true);
    auto stan = qScopeGuard(
        [&stanPacjentow] { stanPacjentow.DelKey(QStringLiteral("STAN"), QStringLiteral("PRZETWARZANIE")); });
    // The patient's row and its answer are written by two statements prepared once for the run:
    // the rows are locked from here to the commit only, never during the eWUS calls above.
    TdmGrupowyEWUS::TZapisOdpowiedzi zapis;
    KvnDataSet& w = *m_wykaz;
    for (w.First(); !w.Eof(); w.Next()) {
        if (TekstSurowy(w, "PESEL").isEmpty())
            continue;
        const QString status = TekstSurowy(w, "Status");
        if (status != u"11")
            UwagaWiersza(TekstSurowy(w, "PESEL") + u' ' + TekstSurowy(w, "NazwImieBaza"),
                         TekstSurowy(w, "OpisStatusu"), TekstSurowy(w, "Jednostki"));
        if (status.isEmpty())
            continue;
        const QDateTime teraz = KvnClock::Instance().Now();
        const int klucz = w.FieldByName(QStringLiteral("Pacjent")).AsInteger();
        zapis.Zapisz(klucz, status, teraz, TekstSurowy(w, "ozn_rec"), TekstSurowy(w, "Dane"));
    }
    if (FobjDaneWizyty) {
        for (KvnDataSet* ds : {static_cast<KvnDataSet*>(FobjDaneWizyty->dmPacjenci()->Pacjenci()),
                               static_cast<KvnDataSet*>(FobjDaneWizyty->dmPacjenci()->Odpowiedzi_EWUS())})
            if (ds->Active())
                ds->Refresh();
    }
}

void TwrkGrupowyEWUS::Uzupelnij(TWykazEWUS dzialanie) {
    KvnDataSet& w = *m_wykaz;
    Licznik(QStringLiteral("Pobieranie danych z weryfikacji e-WUŚ / oświadczenia"));
    TobjDaneWizyty* obj = FobjDaneWizyty;
    std::unique_ptr<TobjDaneWizyty> wlasny;
    if (obj == nullptr) {
        wlasny = std::make_unique<TobjDaneWizyty>();
        obj = wlasny.get();
    }
    for (w.First(); !w.Eof(); w.Next()) {
        if (!TekstSurowy(w, "Blad").isEmpty())
            continue;
        w.Edit();
        if (obj->Pobierz_EWUS(w.FieldByName(QStringLiteral("Pacjent")).AsInteger(),
                              w.FieldByName(QStringLiteral("Prz_data")).AsDateTime())) {
            w.FieldByName(QStringLiteral("EWUS_wartosc")).SetAsString(obj->Ewus_wartosc());
            w.FieldByName(QStringLiteral("EWUS_numer")).SetAsString(obj->Ewus_numer());
            w.FieldByName(QStringLiteral("EWUS_data_wyst")).SetAsDateTime(obj->Ewus_data_wyst());
            w.FieldByName(QStringLiteral("EWUS_tytul_ubezp")).SetAsString(obj->Ewus_tytul_ubezp());
            w.FieldByName(QStringLiteral("EWUS_osw_pdst")).SetAsString(obj->Ewus_osw_podst());
            w.FieldByName(QStringLiteral("OpisStatusu"))
                .SetAsString(OpisStatusuEWUS(obj->Ewus_wartosc(), obj->Ewus_numer()).left(70));
        } else {
            UwagaWiersza(TekstSurowy(w, "NazwImieBaza"), kBrakEwus, SzczegolyWiersza(w));
            w.FieldByName(QStringLiteral("Blad")).SetAsString(QStringLiteral("?"));
            w.FieldByName(QStringLiteral("OpisStatusu"))
                .SetAsString(QStringLiteral("Brak weryfikacji e-WUŚ / oswiadczenia"));
        }
        w.Post();
    }

    Licznik(kUzupelnianie);
    const QDateTime teraz = KvnClock::Instance().Now();
    const auto zUprawnieniami = [](KvnDataSet& wiersz) {
        return KodUprawnien(TekstSurowy(wiersz, "EWUS_wartosc"));
    };
    if (dzialanie == TWykazEWUS::UzupelnienieWizyt) {
        TobjPrzychodni przychodnia;
        TdmRuchPrzychodni& ruch = *przychodnia.dmRuchPrzychodni();
        UzupelnijWiersze(zUprawnieniami, [&](KvnDataSet& wiersz) {
            const int pacjent = wiersz.FieldByName(QStringLiteral("Pacjent")).AsInteger();
            const int pobyt = wiersz.FieldByName(QStringLiteral("Pobyt")).AsInteger();
            const int wizyta = wiersz.FieldByName(QStringLiteral("Wizyta")).AsInteger();
            przychodnia.dmPacjenci()->SetKluczPacjenta(pacjent);
            ruch.RuchPrzychodniOtworz(pobyt, wiersz.FieldByName(QStringLiteral("Zaklad")).AsInteger(), wizyta,
                                      false);
            TKvnClientDataSet& r = *ruch.RuchPrzychodni();
            r.Edit();
            UstawUprawnienia(r, wiersz, r.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime());
            QString bledy;
            TestyNFZWizyty(*przychodnia.dmPacjenci()->Pacjenci(), r, bledy);
            r.FieldByName(QStringLiteral("BLEDY_NFZ")).SetAsString(bledy);
            r.FieldByName(QStringLiteral("SPRAWDZONO_NFZ")).SetAsDateTime(teraz.addSecs(5));
            ruch.RuchPrzychodniZapisz();
            przychodnia.ZapiszZmianyDlaNFZ(pacjent, pobyt, wizyta);
            return QString();
        });
        return;
    }
    TobjSzpitala szpital;
    TdmPobyty& pobyty = *szpital.dmPobyty();
    UzupelnijWiersze(zUprawnieniami, [&](KvnDataSet& wiersz) {
        const int pobyt = wiersz.FieldByName(QStringLiteral("Pobyt")).AsInteger();
        pobyty.PobytyOtworz(pobyt);
        KvnDataSet& p = *pobyty.Pobyty();
        p.Edit();
        UstawUprawnienia(p, wiersz, p.FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime());
        pobyty.PobytyZapisz();
        szpital.ZapiszZmianyDlaNFZ(wiersz.FieldByName(QStringLiteral("Pacjent")).AsInteger(), pobyt, 0);
        return QString();
    });
}

void TwrkGrupowyEWUS::UzupelnijPobyty() {
    Licznik(kUzupelnianie);
    TobjSzpitala szpital;
    TdmSwiadczeniaPacjenta& swiadczenia = *szpital.dmSwiadczeniaPacjenta();
    TobjDaneWizyty* obj = FobjDaneWizyty ? FobjDaneWizyty : &szpital;
    UzupelnijWiersze({}, [&](KvnDataSet& w) {
        const int pacjent = w.FieldByName(QStringLiteral("Pacjent")).AsInteger();
        const int pobyt = w.FieldByName(QStringLiteral("Pobyt")).AsInteger();
        const QDateTime przyjecie = w.FieldByName(QStringLiteral("Prz_data")).AsDateTime();
        QString wynik;
        if (w.FieldByName(QStringLiteral("SaUprawnienia")).AsBoolean()) {
            wynik = QStringLiteral("Są już uprawnienia");
        } else {
            wynik = szpital.UtworzUprawnieniaPobytu(pobyt, 0, przyjecie,
                                                    w.FieldByName(QStringLiteral("Wyp_data")).AsDateTime(),
                                                    swiadczenia, nullptr, false)
                        ? QStringLiteral("Uprawnienia wygenerowano")
                        : QStringLiteral("Błąd generowania uprawnień");
        }
        w.Edit();
        if (obj->UtworzUprawnieniaZeSwiadczen(pacjent, pobyt, 0, przyjecie, swiadczenia)) {
            obj->ZapiszZmianyDlaNFZ(pacjent, pobyt, 0);
        } else {
            const QString brak = QStringLiteral("brak dla świadczeń sprzed przyjęcia do szpitala");
            wynik += QStringLiteral(", ") + brak;
            UwagaWiersza(TekstSurowy(w, "NazwImieBaza"), brak, SzczegolyWiersza(w));
            w.FieldByName(QStringLiteral("Blad")).SetAsString(QStringLiteral("?"));
        }
        return wynik;
    });
}

void TwrkGrupowyEWUS::UzupelnijWiersze(const std::function<bool(KvnDataSet&)>& dotyczy,
                                       const std::function<QString(KvnDataSet&)>& zapisz) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    FbTransaction* transakcja = q->OpenTransaction();
    KvnDataSet& w = *m_wykaz;
    for (w.First(); !w.Eof(); w.Next()) {
        if (dotyczy && !dotyczy(w))
            continue;
        // A row that fails must take back what it wrote while the rows before it stay.
        std::optional<FbSavepoint> punkt;
        if (transakcja)
            punkt.emplace(*transakcja, QStringLiteral("GRUPOWY_EWUS_WIERSZ"));
        // A save that fails inside the job's transaction also leaves its error for the job's
        // commit, which would then take back every row: the row's rollback takes that error too.
        const QString bladTransakcji = TransactionErrorText();
        try {
            const QString opis = zapisz(w);
            // A save refused inside the transaction reports its error there without raising it.
            if (const QString blad = TransactionErrorText(); blad != bladTransakcji)
                throw EKvnError(blad.mid(bladTransakcji.size()).trimmed());
            if (!opis.isNull()) {
                if (w.State() == KvnDataSetState::Browse)
                    w.Edit();
                w.FieldByName(QStringLiteral("OpisStatusu")).SetAsString(opis.left(70));
            }
            if (w.State() != KvnDataSetState::Browse)
                w.Post();
            if (punkt)
                punkt->Release();
        } catch (const EKvnAbort&) {
            throw;
        } catch (const std::exception& error) {
            if (punkt) {
                punkt->Rollback();
                SetTransactionErrorText(bladTransakcji);
            }
            const QString tekst = ErrorText(error);
            if (w.State() == KvnDataSetState::Browse)
                w.Edit();
            w.FieldByName(QStringLiteral("OpisStatusu")).SetAsString(tekst.left(70));
            w.FieldByName(QStringLiteral("Blad")).SetAsString(QStringLiteral("?"));
            w.Post();
            UwagaWiersza(TekstSurowy(w, "NazwImieBaza"), tekst, SzczegolyWiersza(w));
        }
    }
}

// --- Schedule -----------------------------------------------------------------------------------

void TwrkGrupowyEWUS::HarmonogramBeforePost(KvnDataSet& ds) {
    const KvnField& godzina = ds.FieldByName(QStringLiteral("Godzina"));
    if (ds.FieldByName(QStringLiteral("Dzialanie")).IsNull() || godzina.IsNull())
        throw EKvnError(QStringLiteral("Brak kompletu danych"));
    const QDateTime teraz = KvnClock::Instance().Now();
    KvnField& ostatnio = ds.FieldByName(QStringLiteral("OstatnioWykonano"));
    if (godzina.AsDateTime().time() > teraz.time())
        ostatnio.Clear();
    else
        ostatnio.SetAsDateTime(teraz);
}

void TwrkGrupowyEWUS::actHarmonogramExecute() {
    FHRStarted = !FHRStarted;
    actHarmonogram->setText(FHRStarted ? QStringLiteral("STOP") : QStringLiteral("START"));
    FBlokadaKomWygasnieciaHasla = FHRStarted;
    ActionList()->UpdateFormState(true, true);
}

void TwrkGrupowyEWUS::TimerTimer() {
    if (FNiszczenie || !FHRStarted || FHRWorked || Working())
        return;
    KvnDataSet& h = *m_harmonogram;
    if (h.IsEmpty())
        return;
    for (h.First(); !h.Eof(); h.Next()) {
        const QDateTime teraz = KvnClock::Instance().Now();
        const QDate dzis = teraz.date();
        const KvnField& ostatnio = h.FieldByName(QStringLiteral("OstatnioWykonano"));
        if (!ostatnio.IsNull() && ostatnio.AsDateTime().date() >= dzis)
            continue;
        if (teraz < QDateTime(dzis, h.FieldByName(QStringLiteral("Godzina")).AsDateTime().time()))
            continue;
        FHRWorked = true;
        SetBezKomunikatow(true);
        auto koniec = qScopeGuard([this] {
            FHRWorked = false;
            SetBezKomunikatow(false);
            ActionList()->UpdateFormState(true, true);
        });
        const KvnField& dzialanie = h.FieldByName(QStringLiteral("Dzialanie"));
        SetDzialanie(static_cast<TWykazEWUS>(dzialanie.IsNull() ? 0 : dzialanie.AsInteger()));
        // Marked before the run: a run that fails is not tried again that day.
        h.Edit();
        h.FieldByName(QStringLiteral("OstatnioWykonano")).SetAsDateTime(teraz);
        // The row is kept by its time, which posting does not change: no check of a fresh post.
        h.BeforePost = nullptr;
        h.Post();
        h.BeforePost = [this](KvnDataSet& ds) { HarmonogramBeforePost(ds); };
        const KvnBookmark wiersz = h.GetBookmark();
        try {
            RunDBExecute();
        } catch (const std::exception& error) {
            DoUwag(ErrorText(error), false, KvnClock::Instance().Now());
        }
        DopiszDoLogu();
        h.GotoBookmark(wiersz);
    }
}

void TwrkGrupowyEWUS::DopiszDoLogu() {
    const QString plik = DoLogu->text().trimmed();
    const QStringList uwagi = LinieUwag();
    if (plik.isEmpty() || uwagi.isEmpty())
        return;
    QString tekst;
    QFile f(plik);
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
        tekst = QString::fromUtf8(f.readAll());
        f.close();
        if (!tekst.isEmpty() && !tekst.endsWith(u'\n'))
            tekst += u'\n';
        tekst += QString(62, u'-') + u'\n';
    }
    tekst += uwagi.join(u'\n') + u'\n';
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(tekst.toUtf8());
}
