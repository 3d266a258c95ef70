#include "orders/record/tmpProcedury.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/PoleKoduICD9.h"
#include "orders/record/gDicomServer.h"
#include "orders/record/tmpHistoria.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
const QString kWizyta = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n");
const QString kZmiany =
    QStringLiteral("!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");

} // namespace

TfrmProceduryTemplate::TfrmProceduryTemplate(QWidget* parent, const QString& ATytul, const QString& APrawa)
    : TkvnEditForm(parent) {
    setWindowTitle(ATytul);
    ActionList()->Params.SetParamText(APrawa);
    srcHistoria = new KvnDataSource(this);
}

TfrmProceduryTemplate::~TfrmProceduryTemplate() = default;

// --- The conditions ---------------------------------------------------------------------------------

void TfrmProceduryTemplate::WyborWarunkow(QBoxLayout* ALayout, std::initializer_list<const char*> AWarunki) {
    ALayout->addWidget(new QLabel(QStringLiteral("Procedury"), TopPanel));
    rgWarunki = new QButtonGroup(this);
    int n = 0;
    for (const char* opis : AWarunki) {
        auto* r = new QRadioButton(QString::fromUtf8(opis), TopPanel);
        rgWarunki->addButton(r, n++);
        ALayout->addWidget(r);
    }
    rgWarunki->button(0)->setChecked(true);
    connect(rgWarunki, &QButtonGroup::idClicked, this, [this] { ZmianaWarunkow(); });
}

void TfrmProceduryTemplate::OkresWarunkow(QBoxLayout* ALayout, const QString& AOd, const QString& ADo) {
    dOd = new TKvnDate(TopPanel);
    dDo = new TKvnDate(TopPanel);
    for (const auto& [etykieta, data] : {std::pair{AOd, dOd}, std::pair{ADo, dDo}}) {
        if (!etykieta.isEmpty())
            ALayout->addWidget(new QLabel(etykieta, TopPanel));
        ALayout->addWidget(data);
        data->OnChange = [this](QWidget*) { ZmianaWarunkow(); };
    }
}

TKvnCheckBox* TfrmProceduryTemplate::TylkoBiezace(QBoxLayout* ALayout, const QString& ACaption) {
    m_tylkoBiezace = new TKvnCheckBox(ACaption, TopPanel);
    m_tylkoBiezace->setChecked(true);
    m_tylkoBiezace->OnClick = [this](QWidget*) { ZmianaWarunkow(); };
    ALayout->addWidget(m_tylkoBiezace);
    return m_tylkoBiezace;
}

void TfrmProceduryTemplate::PoleICD9(QBoxLayout* ALayout, const QString& ANazwa) {
    auto* lblICD9 = new QLabel(QStringLiteral("szukaj wg &ICD-9"), TopPanel);
    eICD9 = new QLineEdit(TopPanel);
    eICD9->setObjectName(ANazwa);
    eICD9->setInputMask(QStringLiteral("99.99999"));
    eICD9->installEventFilter(this);
    lblICD9->setBuddy(eICD9);
    ALayout->addWidget(lblICD9);
    ALayout->addWidget(eICD9);
}

void TfrmProceduryTemplate::UstawKontrolki(int AWarunki, int ARodzaj, bool ATylkoBiezace) {
    m_ustawianie = true;
    rgWarunki->button(AWarunki)->setChecked(true);
    UstawRodzaj(ARodzaj);
    m_tylkoBiezace->setChecked(ATylkoBiezace);
    m_ustawianie = false;
}

void TfrmProceduryTemplate::ZmianaWarunkow() {
    if (m_ustawianie || !FobjSzpitala)
        return;
    TobjSzpitala& o = *FobjSzpitala;
    o.FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->SetAsInteger(rgWarunki->checkedId());
    o.FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->SetAsInteger(RodzajProcedur());
    o.FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))
        ->SetAsBoolean(m_tylkoBiezace->isChecked());
    o.FieldByName(QStringLiteral("DataOdProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dOd->date(), QTime(0, 0)));
    o.FieldByName(QStringLiteral("DataDoProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dDo->date(), QTime(0, 0)));
    OpisyWarunkow(o);
    if (Installed()) {
        OtworzListe();
        KvnTestForm();
    }
}

// --- The list and its panel -------------------------------------------------------------------------

QFormLayout* TfrmProceduryTemplate::BudujListe() {
    auto* splitter = new QSplitter(Qt::Vertical, MainPanel);
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, splitter, 1);
    DataList = new TKvnDBGrid(splitter);
    DataList->setObjectName(QStringLiteral("DataList"));
    DataList->SetDataSource(srcHistoria);
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    auto* panel = new QWidget(splitter);
    auto* f = new QFormLayout(panel);
    srcHistoria->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field || field->FieldName().compare(QStringLiteral("OSOBA"), Qt::CaseInsensitive) == 0)
            PokazOsobe();
    };
    return f;
}

TKvnDBEdit* TfrmProceduryTemplate::PoleTekstu(QFormLayout* AForm, const QString& ACaption, const char* APole,
                                              bool AZmiany) {
    auto* e = new TKvnDBEdit(AForm->parentWidget());
    e->setObjectName(QStringLiteral("e") + QString::fromLatin1(APole));
    e->SetDataSource(srcHistoria);
    e->SetDataField(QString::fromLatin1(APole));
    e->SetReadOnly(!AZmiany);
    if (AZmiany)
        m_edycje << e;
    AForm->addRow(ACaption, e);
    return e;
}

void TfrmProceduryTemplate::WierszOsoby(QFormLayout* AForm, const QString& ACaption) {
    QWidget* panel = AForm->parentWidget();
    auto* kto = new QHBoxLayout();
    eOsoba = new QLineEdit(panel);
    eOsoba->setObjectName(QStringLiteral("eOsoba"));
    eOsoba->setReadOnly(true);
    btnOsoba = new QToolButton(panel);
    btnOsoba->setObjectName(QStringLiteral("btnOsoba"));
    btnOsoba->setText(QStringLiteral("..."));
    connect(btnOsoba, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzOsobe(); }); });
    kto->addWidget(eOsoba, 1);
    kto->addWidget(btnOsoba);
    AForm->addRow(ACaption, kto);
}

QLabel* TfrmProceduryTemplate::WierszPACS(QFormLayout* AForm, bool AEtykietaWiersza) {
    QWidget* panel = AForm->parentWidget();
    auto* pacs = new QHBoxLayout();
    auto* lblPacs = new QLabel(QStringLiteral("PACS"), panel);
    TypPacs = new QComboBox(panel);
    TypPacs->setObjectName(QStringLiteral("TypPacs"));
    connect(TypPacs, &QComboBox::activated, this, [this] {
        RunReported([this] {
            KvnDataSet& h = *FdmHistoria->Historia();
            if (!Edytowany(h))
                h.Edit();
            h.FieldByName(QStringLiteral("TYPPACS")).SetAsString(TypPacs->currentData().toString());
        });
    });
    if (!AEtykietaWiersza)
        pacs->addWidget(lblPacs);
    pacs->addWidget(TypPacs, 1);
    m_pacs << lblPacs << TypPacs;
    for (const char* pole : {"KLUCZ", "ETAPPACS"}) {
        auto* e = new TKvnDBEdit(panel);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcHistoria);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(true);
        pacs->addWidget(e);
        m_pacs << e;
    }
    if (AEtykietaWiersza)
        AForm->addRow(lblPacs, pacs);
    else
        AForm->addRow(QString(), pacs);
    return lblPacs;
}

void TfrmProceduryTemplate::PoleUwag(QFormLayout* AForm) {
    auto* uwagi = new TKvnDBMemo(AForm->parentWidget());
    uwagi->setObjectName(QStringLiteral("mUWAGI"));
    uwagi->SetDataSource(srcHistoria);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    m_edycje << uwagi;
    AForm->addRow(QStringLiteral("Uwagi"), uwagi);
}

// --- The actions ------------------------------------------------------------------------------------

TKvnAction* TfrmProceduryTemplate::Akcja(const QString& ACaption, const QString& AStates, const char* AName) {
    auto* a = new TKvnAction(ActionList(), ACaption);
    a->SetActionStates(AStates);
    a->setObjectName(QString::fromLatin1(AName));
    return a;
}

void TfrmProceduryTemplate::Powiadom() {
    if (FobjSzpitala)
        FobjSzpitala->Powiadom();
}

void TfrmProceduryTemplate::BudujAkcje(const TStanyAkcji& AStany) {
    m_stanyAkcji = AStany;
    const QByteArray stanyNowej = (kForm + AStany.Nowa).toUtf8();
    const QByteArray stanyZmian = QStringLiteral("[FORM]\nISDATA\nEDIT\n").toUtf8();
    const QByteArray stanyZapisu = stanyZmian + "[USER]\nEDIT\n";
    const QByteArray stanyUsuniecia =
        (kWizyta + QStringLiteral("ISDATA\n!EDIT\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
         QStringLiteral("[USER]\nEDIT\n"))
            .toUtf8();
    // The list's new entry comes of the catalogue choice, chosen before its own transaction.
    TKvnRegisterActions::Options opcje{.Commands = {{{"szu&Kaj", stanyNowej.constData()},
                                                     {.Built = false},
                                                     {.States = stanyZapisu.constData()},
                                                     {.States = stanyZmian.constData()},
                                                     {.States = stanyUsuniecia.constData()},
                                                     {.Built = false}}},
                                       .Placed = false};
    auto wybrana = std::make_shared<int>(0);
    TKvnRegisterActions::Operations komendy{
        .BeforeNew =
            [this, wybrana] {
                *wybrana = WybierzProcedure();
                if (*wybrana <= 0)
                    throw EKvnAbort();
            },
        .NewInTransaction = [this, wybrana] { NowaProcedura(*wybrana); },
        .AfterNew = [this] { Powiadom(); },
        .Save = [this] { ZapiszProcedure(); },
        .AfterSave = [this] { Powiadom(); },
        .Cancel =
            [this] {
                const TKvnProgram* program = TKvnProgram::Current();
                if (m_stanyAkcji.PotwierdzAnulowanie && program && program->UserPotwAnuluj &&
                    !Question(QStringLiteral("Czy anulować zmiany danych ?")))
                    return;
                FdmHistoria->HistoriaAnuluj();
            },
        // The list is docked; a cancel never closes it.
        .CancelEndsModal = [] { return false; },
        // What stops the deletion is told before the question.
        .BeforeDelete =
            [this] {
                SprawdzUsuniecie();
                if (!Question(QStringLiteral("Czy usunąć dane procedury z systemu ?")))
                    throw EKvnAbort();
            },
        .Delete = [this] { FdmHistoria->HistoriaUsun(); },
        .AfterDelete =
            [this] {
                if (FdmHistoria->Historia()->Active())
                    OtworzListe();
                Powiadom();
            },
    };
    FKomendy = std::make_unique<TKvnRegisterActions>(*this, std::move(komendy), opcje);
    actNowaProcedura = FKomendy->DBNew;
    actNowaProcedura->setObjectName(QStringLiteral("actNowaProcedura"));
    actZapisz = FKomendy->Save;
    actAnuluj = FKomendy->Cancel;
    actUsun = FKomendy->Delete;
    actZapisz->setObjectName(QStringLiteral("actZapisz"));
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actUsun->setObjectName(QStringLiteral("actUsun"));
    actOpisProcedury = Akcja(QStringLiteral("Dane procedury"), kForm + AStany.Opis, "actOpisProcedury");
    actOpisProcedury->OnExecute = [this](QObject*) { OpisProcedury(); };
    connect(DataList, &QAbstractItemView::doubleClicked, this, [this] {
        if (actOpisProcedury->isEnabled() && actOpisProcedury->isVisible())
            RunReported([this] { OpisProcedury(); });
    });
    actZalaczniki = Akcja(QStringLiteral("Załączniki"), kForm + AStany.Zalaczniki, "actZalaczniki");
    actZalaczniki->OnExecute = [this](QObject*) {
        TfrmHistoriaTemplate::OtworzZalaczniki(*FdmHistoria, FobjSzpitala,
                                               GetFormState(QStringLiteral("CANEDIT")), {}, this);
    };
    actPACS = Akcja(QStringLiteral("Zdjęcie"), kForm + QStringLiteral("!EDIT\nPACSSADANE\nPACSOBSLUGIWANE\n"),
                    "actPACS");
    actPACS->OnExecute = [this](QObject*) {
        TfrmHistoriaTemplate::PokazZdjecie(*FdmHistoria->Historia(), twPACS);
    };
    actPACS->setVisible(false);
    actDICOM = Akcja(QStringLiteral("DICOM"), kForm + AStany.Dicom, "actDICOM");
    actDICOM->OnExecute = [this](QObject*) { PobierzDICOM(); };
    actDICOM->setVisible(false);
    actCanEdit = new TKvnCustomAction(ActionList());
    actCanEdit->SetActionStates(kWizyta + QStringLiteral("ISDATA\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
                                QStringLiteral("[USER]\nEDIT\n"));
    actGridEnabled = new TKvnCustomAction(ActionList());
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
}

QMenu* TfrmProceduryTemplate::DodajDoMenu(const QString& AMenu,
                                          std::initializer_list<TKvnCustomAction*> AAkcje) {
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(AMenu);
    for (TKvnCustomAction* a : AAkcje) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        layout->addWidget(b);
        menu->addAction(a);
        frmPopupMenu->addAction(a);
    }
    return menu;
}

void TfrmProceduryTemplate::PobierzDICOM() {
    try {
        QPointer<TdlgDicomServer> dialog = new TdlgDicomServer();
        dialog->objDaneWizyty = FobjSzpitala;
        if (!ExecuteDialog(dialog, {FOpisDICOM}, m_stanyAkcji.DicomZPobytem ? FobjSzpitala : nullptr, true,
                           this))
            return;
        const QString pliki = TdlgDicomServer::OdebraneObrazyDICOM();
        TdlgDicomServer::OdebraneObrazyDICOM().clear();
        TfrmHistoriaTemplate::OtworzZalaczniki(*FdmHistoria, FobjSzpitala,
                                               GetFormState(QStringLiteral("CANEDIT")), pliki, this);
    } catch (const EKvnAbort&) {
    } catch (const EKvnError& e) {
        ShowMsg(QStringLiteral("Brak obsługi DICOM na tym komputerze") + m_stanyAkcji.PrzerwaDICOM +
                e.Message());
    }
}

// --- Installation -----------------------------------------------------------------------------------

void TfrmProceduryTemplate::Powiaz(TobjSzpitala* AObiekt, std::initializer_list<TKolumna> AKolumny) {
    FobjSzpitala = AObiekt;
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    FdmHistoria = FobjSzpitala->dmHistoria();
    srcHistoria->SetDataSet(FdmHistoria->Historia());
    for (const TKolumna& k : AKolumny)
        DataList->AddColumn(QString::fromLatin1(k.Pole), QString::fromUtf8(k.Tytul));
    DataList->ColumnsChanged();
    const QDate dzis = KvnClock::Instance().Now().date();
    m_ustawianie = true;
    dOd->setDate(dzis);
    dDo->setDate(dzis);
    m_ustawianie = false;
    UstawKontrolki(0, 0, true);
    ZmianaWarunkow();
}

// --- The list ---------------------------------------------------------------------------------------

void TfrmProceduryTemplate::OtworzListe() {
    if (!FobjSzpitala || !FdmHistoria)
        return;
    FdmHistoria->HistoriaOtworz(*FobjSzpitala);
    if (TKvnClientDataSet* h = FdmHistoria->Historia(); h->Active() && h->RecordCount() > 0)
        h->Last();
}

void TfrmProceduryTemplate::UstawWarunkiDomyslne() {
    if (RodzajProcedur() != 0 || rgWarunki->checkedId() == 2) {
        UstawKontrolki(0, 0, true);
        ZmianaWarunkow();
    }
    DataList->CloseFilter();
}

void TfrmProceduryTemplate::NowaProcedura(int AProcedura) {
    UstawWarunkiDomyslne();
    UtworzProcedure(AProcedura);
}

void TfrmProceduryTemplate::SzukajICD9(const QString& AKod) {
    const int procedura = ProceduraKoduICD9(AKod);
    if (procedura <= 0)
        return;
    WTransakcji(this, [&] { NowaProcedura(procedura); });
    Powiadom();
}

bool TfrmProceduryTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eICD9 &&
        ZdarzeniePolaICD9(*eICD9, *event, [this](const QString& kod) { SzukajICD9(kod); }))
        return true;
    return TkvnEditForm::eventFilter(watched, event);
}

// --- Look-ups ---------------------------------------------------------------------------------------

int TfrmProceduryTemplate::WybierzProcedure() {
    return TfrmHistoriaTemplate::WybierzProcedureZakladu(this, FobjSzpitala->Zaklad());
}

void TfrmProceduryTemplate::WybierzOsobe() {
    TfrmHistoriaTemplate::WybierzOsobeWpisu(this, *FdmHistoria->Historia(), FobjSzpitala->Zaklad());
}

void TfrmProceduryTemplate::PokazOsobe() {
    const KvnDataSet* h = FdmHistoria ? FdmHistoria->Historia() : nullptr;
    const KvnField* opis = MaWiersz(h) ? h->FindField(QStringLiteral("OsobyNazwImie")) : nullptr;
    eOsoba->setText(opis ? opis->AsString() : QString());
}

// --- States -----------------------------------------------------------------------------------------

void TfrmProceduryTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala || !FdmHistoria)
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    TStanWpisu w;
    w.Historia = FdmHistoria->Historia();
    w.Pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    w.Wiersz = MaWiersz(w.Historia);
    w.Wizyta = MaWiersz(w.Pobyty);
    const bool edycja = w.Historia && Edytowany(*w.Historia);
    stan("SAPROCEDURYPACJENTA", w.Wiersz);
    stan("JESTPACJENT", MaWiersz(FobjSzpitala->dmPacjenci()->Pacjenci()));
    stan("JESTWIZYTA", w.Wizyta);
    stan("EDIT", edycja);
    TfrmHistoriaTemplate::StanyPACS(*this, w.Historia, twPACS);
    w.AnulowanaProcedura = w.Wiersz && Tekst(*w.Historia, "ANULOWANO") == u"T";
    stan("ANULOWANAPROCEDURA", w.AnulowanaProcedura);
    stan("EDYCJAZEWNETRZNA", FEdycjaZewnetrzna);
    stan("BLOKADAZEWNETRZNA", FBlokadaZewnetrzna);
    w.IsData = w.Wizyta && w.Wiersz;
    stan("ISDATA", w.IsData);
    const bool canEdit = StanyWpisu(w);
    // The controls read the states: the actions follow them only after this test.
    for (QWidget* c : m_edycje)
        if (auto* k = dynamic_cast<TKvnControl*>(c))
            k->SetReadOnly(!canEdit);
    const bool pacs = twPACS.Count() > 0 && GetFormState(QStringLiteral("PACSOBSLUGIWANE"));
    for (QWidget* c : m_pacs)
        c->setVisible(pacs);
    TypPacs->setEnabled(canEdit);
    if (pacs)
        TypPacs->setCurrentIndex(TypPacs->findData(Tekst(*w.Historia, "TYPPACS")));
    DataList->setEnabled(!edycja);
    TopPanel->setEnabled(!edycja);
    dOd->setVisible(rgWarunki->checkedId() == 2);
    dDo->setVisible(rgWarunki->checkedId() == 2);
}
