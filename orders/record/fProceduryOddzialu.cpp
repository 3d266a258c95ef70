#include "orders/record/fProceduryOddzialu.h"

#include "orders/record/gDicomServer.h"
#include "orders/record/tmpHistoria.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/PoleKoduICD9.h"
#include "orders/catalogue/dProcedury.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/record/fProceduraOddzialu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
const QString kWizyta = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n");
const QString kZmiany =
    QStringLiteral("!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");

} // namespace

TfrmProceduryOddzialu::TfrmProceduryOddzialu(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Wykonane procedury"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    srcHistoria = new KvnDataSource(this);
    Buduj();
}

TfrmProceduryOddzialu::~TfrmProceduryOddzialu() = default;

void TfrmProceduryOddzialu::Buduj() {
    auto* top = new QHBoxLayout(TopPanel);
    top->addWidget(new QLabel(QStringLiteral("Procedury"), TopPanel));
    rgWarunki = new QButtonGroup(this);
    int n = 0;
    for (const char* opis : {"Bieżące", "Wszystko", "Za okres"}) {
        auto* r = new QRadioButton(QString::fromUtf8(opis), TopPanel);
        rgWarunki->addButton(r, n++);
        top->addWidget(r);
    }
    rgWarunki->button(0)->setChecked(true);
    dOd = new TKvnDate(TopPanel);
    dDo = new TKvnDate(TopPanel);
    top->addWidget(dOd);
    top->addWidget(dDo);
    cbTylkoOddzial = new TKvnCheckBox(QStringLiteral("Tylko z bieżącego oddziału"), TopPanel);
    cbTylkoOddzial->setChecked(true);
    top->addWidget(cbTylkoOddzial);
    top->addWidget(new QLabel(QStringLiteral("Rodzaj procedury"), TopPanel));
    cbRodzaj = new QComboBox(TopPanel);
    cbRodzaj->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Badanie lekarskie"),
                        QStringLiteral("Badanie laboratoryjne"), QStringLiteral("Badanie diagnostyczne"),
                        QStringLiteral("Zabieg"), QStringLiteral("Operacja"), QStringLiteral("Pielęgniarka"),
                        QStringLiteral("Psycholog")});
    top->addWidget(cbRodzaj);
    auto* lblICD9 = new QLabel(QStringLiteral("szukaj wg &ICD-9"), TopPanel);
    eICD9 = new QLineEdit(TopPanel);
    eICD9->setObjectName(QStringLiteral("eICD9"));
    eICD9->setInputMask(QStringLiteral("99.99999"));
    eICD9->installEventFilter(this);
    lblICD9->setBuddy(eICD9);
    top->addWidget(lblICD9);
    top->addWidget(eICD9);
    top->addStretch(1);
    connect(rgWarunki, &QButtonGroup::idClicked, this, [this] { ZmianaWarunkow(); });
    for (TKvnDate* d : {dOd, dDo})
        d->OnChange = [this](QWidget*) { ZmianaWarunkow(); };
    cbTylkoOddzial->OnClick = [this](QWidget*) { ZmianaWarunkow(); };
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this, [this] { ZmianaWarunkow(); });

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
    const auto tekst = [this, panel, f](const QString& caption, const char* pole, bool zmiany) {
        auto* e = new TKvnDBEdit(panel);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcHistoria);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(!zmiany);
        if (zmiany)
            m_edycje << e;
        f->addRow(caption, e);
        return e;
    };
    tekst(QStringLiteral("Typ"), "OpisTypu", false);
    tekst(QStringLiteral("Gdzie"), "NazwaZakladu", false);
    auto* kto = new QHBoxLayout();
    eOsoba = new QLineEdit(panel);
    eOsoba->setObjectName(QStringLiteral("eOsoba"));
    eOsoba->setReadOnly(true);
    btnOsoba = new QToolButton(panel);
    btnOsoba->setText(QStringLiteral("..."));
    connect(btnOsoba, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzOsobe(); }); });
    kto->addWidget(eOsoba, 1);
    kto->addWidget(btnOsoba);
    f->addRow(QStringLiteral("Kto"), kto);
    tekst(QStringLiteral("Zlecenie"), "OpisZlecenia", false);
    for (const auto& [caption, pole] :
         {std::pair{"NFZ", "DOKASY"}, std::pair{"Statystyka", "DOSTATYSTYKI"}}) {
        auto* c = new TKvnDBComboBox(panel);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        c->SetDataSource(srcHistoria);
        c->SetDataField(QString::fromLatin1(pole));
        c->SetDictionary(QStringLiteral("TakNie"));
        m_statystyka << c;
        f->addRow(QString::fromLatin1(caption), c);
    }
    tekst(QStringLiteral("Ilość"), "ILOSC", true);
    auto* kiedy = new QHBoxLayout();
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* d = new TKvnDBDateTimePicker(panel);
        d->SetKind(rodzaj);
        d->SetDataSource(srcHistoria);
        d->SetDataField(QStringLiteral("DATA"));
        m_edycje << d;
        kiedy->addWidget(d);
    }
    f->addRow(QStringLiteral("Data"), kiedy);
    auto* glowna = new TKvnDBCheckBox(QStringLiteral("Procedura główna"), panel);
    glowna->setObjectName(QStringLiteral("cbGLOWNA"));
    glowna->ValueChecked = QStringLiteral("G");
    glowna->ValueUnchecked = QStringLiteral(" ");
    glowna->SetDataSource(srcHistoria);
    glowna->SetDataField(QStringLiteral("GLOWNA"));
    m_edycje << glowna;
    f->addRow(QString(), glowna);
    auto* pacs = new QHBoxLayout();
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
    auto* lblPacs = new QLabel(QStringLiteral("PACS"), panel);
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
    f->addRow(QString(), pacs);
    auto* uwagi = new TKvnDBMemo(panel);
    uwagi->setObjectName(QStringLiteral("mUWAGI"));
    uwagi->SetDataSource(srcHistoria);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    m_edycje << uwagi;
    f->addRow(QStringLiteral("Uwagi"), uwagi);
    srcHistoria->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field || field->FieldName().compare(QStringLiteral("OSOBA"), Qt::CaseInsensitive) == 0)
            PokazOsobe();
    };

    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(states);
        return a;
    };
    const auto transakcja = [list](const QString& caption, const QString& states) {
        auto* a = new TKvnDBAction(list, caption);
        a->SetActionStates(states);
        return a;
    };
    const auto powiadom = [this](QObject*) {
        if (FobjSzpitala)
            FobjSzpitala->Powiadom();
    };
    actNowaProcedura = transakcja(
        QStringLiteral("szu&Kaj"),
        kForm + QStringLiteral("!EDIT\nJESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\n!ANULOWANAWIZYTA\n"
                               "!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n[USER]\nEDIT\n"));
    actNowaProcedura->setObjectName(QStringLiteral("actNowaProcedura"));
    auto wybrana = std::make_shared<int>(0);
    actNowaProcedura->BeforeTransaction = [this, wybrana](QObject*) {
        *wybrana = WybierzProcedure();
        if (*wybrana <= 0)
            throw EKvnAbort();
    };
    actNowaProcedura->InsideTransaction = [this, wybrana](QObject*) { NowaProcedura(*wybrana); };
    actNowaProcedura->AfterCommit = powiadom;
    actZapisz = transakcja(QStringLiteral("&Zapisz"), kForm + QStringLiteral("ISDATA\nEDIT\n[USER]\nEDIT\n"));
    actZapisz->setObjectName(QStringLiteral("actZapisz"));
    actZapisz->InsideTransaction = [this](QObject*) { FobjSzpitala->ZapiszProcedureOddzialu(); };
    actZapisz->AfterCommit = powiadom;
    actAnuluj = akcja(QStringLiteral("&Anuluj"), kForm + QStringLiteral("ISDATA\nEDIT\n"));
    actAnuluj->OnExecute = [this](QObject*) {
        const TKvnProgram* program = TKvnProgram::Current();
        if (program && program->UserPotwAnuluj && !Question(QStringLiteral("Czy anulować zmiany danych ?")))
            return;
        FdmHistoria->HistoriaAnuluj();
    };
    actUsun = transakcja(QStringLiteral("Usuń"),
                         kWizyta + QStringLiteral("ISDATA\n!EDIT\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
                             QStringLiteral("[USER]\nEDIT\n"));
    actUsun->setObjectName(QStringLiteral("actUsun"));
    actUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć dane procedury z systemu ?")))
            throw EKvnAbort();
    };
    actUsun->InsideTransaction = [this](QObject*) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        FdmHistoria->HistoriaUsun();
    };
    actUsun->AfterCommit = [this, powiadom](QObject* sender) {
        if (FdmHistoria->Historia()->Active())
            OtworzListe();
        powiadom(sender);
    };
    actOpisProcedury =
        akcja(QStringLiteral("Dane procedury"),
              kForm + QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\nSAPROCEDURYPACJENTA\n"
                                     "!EDYCJAZEWNETRZNA\n!EDIT\n"));
    actOpisProcedury->setObjectName(QStringLiteral("actOpisProcedury"));
    actOpisProcedury->OnExecute = [this](QObject*) { OpisProcedury(); };
    connect(DataList, &QAbstractItemView::doubleClicked, this, [this] {
        if (actOpisProcedury->isEnabled() && actOpisProcedury->isVisible())
            RunReported([this] { OpisProcedury(); });
    });
    actZmianaProc =
        akcja(QStringLiteral("Zmiana kodu procedury (ICD-9)"),
              kForm + QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\nSAPROCEDURYPACJENTA\n"
                                     "!EDYCJAZEWNETRZNA\n!EDIT\nCANEDIT\n[USER]\nNEW\n"));
    actZmianaProc->OnExecute = [this](QObject*) {
        const int procedura = WybierzProcedure();
        if (procedura <= 0)
            return;
        KvnDataSet& h = *FdmHistoria->Historia();
        if (!Edytowany(h))
            h.Edit();
        h.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(procedura);
    };
    actDICOM = akcja(QStringLiteral("DICOM"),
                     kForm + QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\n"
                                            "SAPROCEDURYPACJENTA\n!EDYCJAZEWNETRZNA\n!EDIT\nDICOM\n"));
    actDICOM->OnExecute = [this](QObject*) {
        // Whatever stops the acquisition is told, not raised: the list stays as it was.
        try {
            QPointer<TdlgDicomServer> dialog = new TdlgDicomServer();
            dialog->objDaneWizyty = FobjSzpitala;
            if (!ExecuteDialog(dialog, {FOpisDICOM}, nullptr, true, this))
                return;
            const QString pliki = TdlgDicomServer::OdebraneObrazyDICOM();
            TdlgDicomServer::OdebraneObrazyDICOM().clear();
            TfrmHistoriaTemplate::OtworzZalaczniki(*FdmHistoria, FobjSzpitala,
                                                   GetFormState(QStringLiteral("CANEDIT")), pliki, this);
        } catch (const EKvnAbort&) {
        } catch (const EKvnError& e) {
            ShowMsg(QStringLiteral("Brak obsługi DICOM na tym komputerze\n") + e.Message());
        }
    };
    actDICOM->setVisible(false);
    actZalaczniki =
        akcja(QStringLiteral("Załączniki"),
              kForm + QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\nSAPROCEDURYPACJENTA\n"
                                     "!EDYCJAZEWNETRZNA\n!EDIT\nZALACZNIKI\n"));
    actZalaczniki->OnExecute = [this](QObject*) {
        TfrmHistoriaTemplate::OtworzZalaczniki(*FdmHistoria, FobjSzpitala,
                                               GetFormState(QStringLiteral("CANEDIT")), {}, this);
    };
    actPACS =
        akcja(QStringLiteral("Zdjęcie"), kForm + QStringLiteral("!EDIT\nPACSSADANE\nPACSOBSLUGIWANE\n"));
    actPACS->setObjectName(QStringLiteral("actPACS"));
    actPACS->OnExecute = [this](QObject*) {
        TfrmHistoriaTemplate::PokazZdjecie(*FdmHistoria->Historia(), twPACS);
    };
    actPACS->setVisible(false);
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kWizyta + QStringLiteral("ISDATA\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
                                QStringLiteral("[USER]\nEDIT\n"));
    actDoStatystyki = new TKvnCustomAction(list);
    actDoStatystyki->SetActionStates(kWizyta + QStringLiteral("ISDATA\nDOSTATYSTYKI\n!ANULOWANAPROCEDURA\n") +
                                     kZmiany + QStringLiteral("[USER]\nEDIT\n"));
    actGridEnabled = new TKvnCustomAction(list);
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Procedury"));
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actNowaProcedura), static_cast<TKvnCustomAction*>(actZapisz),
          static_cast<TKvnCustomAction*>(actAnuluj), static_cast<TKvnCustomAction*>(actUsun),
          static_cast<TKvnCustomAction*>(actOpisProcedury), static_cast<TKvnCustomAction*>(actZalaczniki),
          static_cast<TKvnCustomAction*>(actDICOM), static_cast<TKvnCustomAction*>(actPACS)}) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        layout->addWidget(b);
        menu->addAction(a);
        frmPopupMenu->addAction(a);
    }
    menu->addAction(actZmianaProc);
    frmPopupMenu->addAction(actZmianaProc);
}

// --- Installation --------------------------------------------------------------------------------

void TfrmProceduryOddzialu::Powiaz() {
    FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    FdmHistoria = FobjSzpitala->dmHistoria();
    srcHistoria->SetDataSet(FdmHistoria->Historia());
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"GLOWNA", " "},           {"OpisDolaczeniaDoInnegoPobytu", " "},
                   {"DATA", "Data"},          {"MKPM", "ICD 9"},
                   {"DOSTATYSTYKI", "Stat"},  {"DOKASY", "NFZ"},
                   {"ILOSC", "Ilość"},        {"OpisProcedury", "Nazwa"},
                   {"NazwaZakladu", "Gdzie"}, {"OsobyNazwImie", "Kto"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    const QDate dzis = KvnClock::Instance().Now().date();
    m_ustawianie = true;
    dOd->setDate(dzis);
    dDo->setDate(dzis);
    m_ustawianie = false;
    FobjSzpitala->FieldByName(QStringLiteral("DataOdProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
    FobjSzpitala->FieldByName(QStringLiteral("DataDoProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
    UstawKontrolki(0, 0, true);
    ZmianaWarunkow();
}

void TfrmProceduryOddzialu::Install() {
    if (!Installed())
        Powiaz();
    TkvnEditForm::Install();
    OtworzListe();
    KvnTestForm();
}

void TfrmProceduryOddzialu::UstawieniaDICOM() {
    FOpisDICOM.clear();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const bool dostepny = db.Dokumenty();
    if (const TKvnProgram* program = TKvnProgram::Current()) {
        const QString plik =
            program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("DICOM"));
        if (QFile f(plik); !plik.isEmpty() && f.open(QIODevice::ReadOnly))
            FOpisDICOM = QString::fromUtf8(f.readAll());
    }
    if (FOpisDICOM.isEmpty() && FobjSzpitala)
        FOpisDICOM = TdmZaklady::UstawieniaZakladu(FobjSzpitala->Zaklad())
                         .SectionText(QStringLiteral("DefinicjeDICOM"));
    actDICOM->setVisible(dostepny && !FOpisDICOM.trimmed().isEmpty());
    actZalaczniki->setVisible(dostepny);
}

void TfrmProceduryOddzialu::UstawieniaPACS() {
    twPACS = TfrmHistoriaTemplate::DefinicjePACS(FobjSzpitala);
    TfrmHistoriaTemplate::WypelnijTypyPACS(*TypPacs, twPACS);
    actPACS->setVisible(twPACS.Count() > 0);
    KvnTestForm();
}

// --- The list --------------------------------------------------------------------------------------

void TfrmProceduryOddzialu::UstawKontrolki(int AWarunki, int ARodzaj, bool ATylkoOddzial) {
    m_ustawianie = true;
    rgWarunki->button(AWarunki)->setChecked(true);
    cbRodzaj->setCurrentIndex(ARodzaj);
    cbTylkoOddzial->setChecked(ATylkoOddzial);
    m_ustawianie = false;
}

void TfrmProceduryOddzialu::ZmianaWarunkow() {
    if (m_ustawianie || !FobjSzpitala)
        return;
    FobjSzpitala->FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))
        ->SetAsInteger(rgWarunki->checkedId());
    FobjSzpitala->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))
        ->SetAsInteger(cbRodzaj->currentIndex());
    FobjSzpitala->FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))
        ->SetAsBoolean(cbTylkoOddzial->isChecked());
    FobjSzpitala->FieldByName(QStringLiteral("DataOdProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dOd->date(), QTime(0, 0)));
    FobjSzpitala->FieldByName(QStringLiteral("DataDoProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dDo->date(), QTime(0, 0)));
    if (Installed()) {
        OtworzListe();
        KvnTestForm();
    }
}

void TfrmProceduryOddzialu::OtworzListe() {
    if (!FobjSzpitala || !FdmHistoria)
        return;
    FdmHistoria->HistoriaOtworz(*FobjSzpitala);
    if (TKvnClientDataSet* h = FdmHistoria->Historia(); h->Active())
        h->Last();
}

void TfrmProceduryOddzialu::UstawWarunkiDomyslne() {
    if (cbRodzaj->currentIndex() != 0 || rgWarunki->checkedId() == 2) {
        UstawKontrolki(0, 0, true);
        ZmianaWarunkow();
    }
    DataList->CloseFilter();
}

void TfrmProceduryOddzialu::NowaProcedura(int AProcedura) {
    UstawWarunkiDomyslne();
    FobjSzpitala->UtworzProcedureOddzialu(AProcedura, 1);
    FobjSzpitala->ZapiszProcedureOddzialu();
}

void TfrmProceduryOddzialu::SzukajICD9(const QString& AKod) {
    const int procedura = ProceduraKoduICD9(AKod);
    if (procedura == 0)
        return;
    WTransakcji(this, [&] { NowaProcedura(procedura); });
    if (FobjSzpitala)
        FobjSzpitala->Powiadom();
}

bool TfrmProceduryOddzialu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eICD9 &&
        ZdarzeniePolaICD9(*eICD9, *event, [this](const QString& kod) { SzukajICD9(kod); }))
        return true;
    return TkvnEditForm::eventFilter(watched, event);
}

void TfrmProceduryOddzialu::OpisProcedury() {
    if (FobjSzpitala->EdycjaOddzialu())
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    QPointer<TfrmProceduraOddzialu> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Kontekst = TKontekstSzpitala{FobjSzpitala},
                    .Modal = true,
                    .ZakladOrg = ZakladOrg(),
                    .NazwaZakladuOrg = NazwaZakladuOrg()});
    OtworzListe();
    KvnTestForm();
}

// --- Look-ups --------------------------------------------------------------------------------------

int TfrmProceduryOddzialu::WybierzProcedure() {
    return TfrmHistoriaTemplate::WybierzProcedureZakladu(this, FobjSzpitala->Zaklad());
}

void TfrmProceduryOddzialu::WybierzOsobe() {
    TfrmHistoriaTemplate::WybierzOsobeWpisu(this, *FdmHistoria->Historia(), FobjSzpitala->Zaklad());
}

void TfrmProceduryOddzialu::PokazOsobe() {
    const KvnDataSet* h = FdmHistoria ? FdmHistoria->Historia() : nullptr;
    const KvnField* opis = MaWiersz(h) ? h->FindField(QStringLiteral("OsobyNazwImie")) : nullptr;
    eOsoba->setText(opis ? opis->AsString() : QString());
}

// --- States ------------------------------------------------------------------------------------------

void TfrmProceduryOddzialu::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala || !FdmHistoria)
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const KvnDataSet* h = FdmHistoria->Historia();
    const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    const bool wiersz = MaWiersz(h);
    const bool wizyta = MaWiersz(pobyty);
    const bool edycja = h && Edytowany(*h);
    stan("SAPROCEDURYPACJENTA", wiersz);
    stan("JESTPACJENT", MaWiersz(FobjSzpitala->dmPacjenci()->Pacjenci()));
    stan("JESTWIZYTA", wizyta);
    stan("EDIT", edycja);
    stan("ODDZIALEDIT", FobjSzpitala->EdycjaOddzialu());
    const bool anulowanaProcedura = wiersz && Tekst(*h, "ANULOWANO") == u"T";
    stan("ANULOWANAPROCEDURA", anulowanaProcedura);
    const bool anulowana = (wizyta && Tekst(*pobyty, "ANULOWANO") == u"T") ||
                           (MaWiersz(ruch) && Tekst(*ruch, "ANULOWANO") == u"T");
    stan("ANULOWANAWIZYTA", anulowana);
    const bool biezaca = wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() &&
                         Liczba(*h, "ZAKLAD") == FobjSzpitala->Zaklad() &&
                         Liczba(*h, "WIZYTA") == FobjSzpitala->Wizyta();
    stan("BIEZACA", biezaca);
    stan("DOSTATYSTYKI",
         wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() && !Tekst(*h, "MKPM").isEmpty());
    stan("EDYCJAZEWNETRZNA", FEdycjaZewnetrzna);
    stan("BLOKADAZEWNETRZNA", FBlokadaZewnetrzna);
    const bool isData = wizyta && wiersz;
    stan("ISDATA", isData);
    const bool archiwum = !FobjSzpitala->FCanEditOddzial;
    stan("ARCHIWUM", archiwum);
    const bool canEdit = isData && biezaca && !anulowana && !anulowanaProcedura && !FEdycjaZewnetrzna &&
                         !FBlokadaZewnetrzna && !archiwum && GetUserState(QStringLiteral("EDIT"));
    stan("CANEDIT", canEdit);
    stan("DICOM", GetUserState(QStringLiteral("EDIT")) && biezaca && !archiwum);
    // The controls read the states: the actions follow them only after this test.
    for (QWidget* w : m_edycje)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!canEdit);
    const bool statystyka =
        canEdit && wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() && !Tekst(*h, "MKPM").isEmpty();
    for (QWidget* w : m_statystyka)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!statystyka);
    btnOsoba->setVisible(canEdit);
    TfrmHistoriaTemplate::StanyPACS(*this, h, twPACS);
    const bool pacs = twPACS.Count() > 0 && GetFormState(QStringLiteral("PACSOBSLUGIWANE"));
    for (QWidget* w : m_pacs)
        w->setVisible(pacs);
    TypPacs->setEnabled(canEdit);
    if (pacs)
        TypPacs->setCurrentIndex(TypPacs->findData(Tekst(*h, "TYPPACS")));
    DataList->setEnabled(!edycja);
    TopPanel->setEnabled(!edycja);
    dOd->setVisible(rgWarunki->checkedId() == 2);
    dDo->setVisible(rgWarunki->checkedId() == 2);
}
