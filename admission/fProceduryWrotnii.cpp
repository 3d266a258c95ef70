#include "admission/fProceduryWrotnii.h"

#include "admission/fProceduraWrotnii.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/PoleKoduICD9.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/record/gDicomServer.h"
#include "orders/record/tmpHistoria.h"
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
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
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
const QString kProcedura = QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!GABINETEDIT\nSAPROCEDURYPACJENTA\n"
                                          "!EDYCJAZEWNETRZNA\n!EDIT\n");

void RadioGroup(QWidget* AParent, QHBoxLayout* ALayout, QButtonGroup*& AGroup, const QString& ACaption,
                std::initializer_list<const char*> AItems) {
    ALayout->addWidget(new QLabel(ACaption, AParent));
    AGroup = new QButtonGroup(AParent);
    int n = 0;
    for (const char* opis : AItems) {
        auto* r = new QRadioButton(QString::fromUtf8(opis), AParent);
        AGroup->addButton(r, n++);
        ALayout->addWidget(r);
    }
    AGroup->button(0)->setChecked(true);
}

} // namespace

TfrmProceduryWrotnii::TfrmProceduryWrotnii(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Badania, procedury, zabiegi"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=WROTNII\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    srcHistoria = new KvnDataSource(this);
    Buduj();
}

TfrmProceduryWrotnii::~TfrmProceduryWrotnii() = default;

void TfrmProceduryWrotnii::Buduj() {
    auto* gora = new QVBoxLayout(TopPanel);
    auto* warunki = new QHBoxLayout();
    gora->addLayout(warunki);
    RadioGroup(TopPanel, warunki, rgWarunki, QStringLiteral("Procedury"),
               {"Bieżące", "Wszystko", "Za okres", "Do NFZ dla wizyty"});
    dOd = new TKvnDate(TopPanel);
    dDo = new TKvnDate(TopPanel);
    warunki->addWidget(new QLabel(QStringLiteral("Od"), TopPanel));
    warunki->addWidget(dOd);
    warunki->addWidget(new QLabel(QStringLiteral("Do"), TopPanel));
    warunki->addWidget(dDo);
    cbTylkoIzba = new TKvnCheckBox(QStringLiteral("Tylko z bieżącej izby przyjęć"), TopPanel);
    cbTylkoIzba->setObjectName(QStringLiteral("cbTylkoIzba"));
    cbTylkoIzba->setChecked(true);
    warunki->addWidget(cbTylkoIzba);
    warunki->addStretch(1);
    auto* rodzaje = new QHBoxLayout();
    gora->addLayout(rodzaje);
    RadioGroup(TopPanel, rodzaje, rgRodzaj, QStringLiteral("Rodzaj procedury"),
               {"Wszystkie", "Badanie lekarskie", "Badanie laboratoryjne", "Badanie diagnostyczne", "Zabieg",
                "Operacja"});
    rodzaje->addStretch(1);
    auto* lblICD9 = new QLabel(QStringLiteral("szukaj wg &ICD-9"), TopPanel);
    eICD9 = new QLineEdit(TopPanel);
    eICD9->setObjectName(QStringLiteral("ICD9"));
    eICD9->setInputMask(QStringLiteral("99.99999"));
    eICD9->installEventFilter(this);
    lblICD9->setBuddy(eICD9);
    rodzaje->addWidget(lblICD9);
    rodzaje->addWidget(eICD9);
    for (QButtonGroup* g : {rgWarunki, rgRodzaj})
        connect(g, &QButtonGroup::idClicked, this, [this] { ZmianaWarunkow(); });
    for (TKvnDate* d : {dOd, dDo})
        d->OnChange = [this](QWidget*) { ZmianaWarunkow(); };
    cbTylkoIzba->OnClick = [this](QWidget*) { ZmianaWarunkow(); };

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
    };
    tekst(QString(), "OpisTypu", false);
    tekst(QStringLiteral("Gdzie wykonano"), "NazwaZakladu", false);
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
    f->addRow(QStringLiteral("Kto wykonał"), kto);
    tekst(QStringLiteral("Zlecenie"), "OpisZlecenia", false);
    auto* nfz = new TKvnDBComboBox(panel);
    nfz->setObjectName(QStringLiteral("cbDOKASY"));
    nfz->SetDataSource(srcHistoria);
    nfz->SetDataField(QStringLiteral("DOKASY"));
    nfz->SetDictionary(QStringLiteral("TakNie"));
    m_edycje << nfz;
    f->addRow(QStringLiteral("Do NFZ"), nfz);
    tekst(QStringLiteral("Ilość"), "ILOSC", true);
    tekst(QString(), "Zalaczniki", false);
    auto* pacs = new QHBoxLayout();
    lblPacs = new QLabel(QStringLiteral("PACS"), panel);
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
    f->addRow(lblPacs, pacs);
    tekst(QString(), "OpisAnulowania", false);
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
    const auto akcja = [list](const QString& caption, const QString& states, const char* name) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(states);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    const auto transakcja = [list](const QString& caption, const QString& states, const char* name) {
        auto* a = new TKvnDBAction(list, caption);
        a->SetActionStates(states);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    const auto powiadom = [this](QObject*) {
        if (FobjSzpitala)
            FobjSzpitala->Powiadom();
    };
    actOpisProcedury = akcja(QStringLiteral("Dane procedury"), kForm + kProcedura, "actOpisProcedury");
    actOpisProcedury->OnExecute = [this](QObject*) { OpisProcedury(); };
    connect(DataList, &QAbstractItemView::doubleClicked, this, [this] {
        if (actOpisProcedury->isEnabled() && actOpisProcedury->isVisible())
            RunReported([this] { OpisProcedury(); });
    });
    actNowaProcedura = transakcja(QStringLiteral("szu&Kaj"),
                                  kForm + QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!GABINETEDIT\n"
                                                         "!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n"
                                                         "!BLOKADAZEWNETRZNA\n!ARCHIWUM\n[USER]\nEDIT\n"),
                                  "actNowaProcedura");
    auto wybrana = std::make_shared<int>(0);
    actNowaProcedura->BeforeTransaction = [this, wybrana](QObject*) {
        *wybrana = WybierzProcedure();
        if (*wybrana <= 0)
            throw EKvnAbort();
    };
    actNowaProcedura->InsideTransaction = [this, wybrana](QObject*) { NowaProcedura(*wybrana); };
    actNowaProcedura->AfterCommit = powiadom;
    actZapisz = transakcja(QStringLiteral("&Zapisz"), kForm + QStringLiteral("ISDATA\nEDIT\n[USER]\nEDIT\n"),
                           "actZapisz");
    actZapisz->InsideTransaction = [this](QObject*) { FobjSzpitala->ZapiszProcedureWrotnii(); };
    actZapisz->AfterCommit = powiadom;
    actAnuluj = akcja(QStringLiteral("&Anuluj"), kForm + QStringLiteral("ISDATA\nEDIT\n"), "actAnuluj");
    actAnuluj->OnExecute = [this](QObject*) { FdmHistoria->HistoriaAnuluj(); };
    actUsun = transakcja(QStringLiteral("Usuń"),
                         kWizyta + QStringLiteral("ISDATA\n!EDIT\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
                             QStringLiteral("[USER]\nEDIT\n"),
                         "actUsun");
    actUsun->BeforeTransaction = [this](QObject*) {
        const KvnDataSet& h = *FdmHistoria->Historia();
        if (const KvnField* opis = h.FindField(QStringLiteral("OpisDolaczeniaDoInnegoPobytu"));
            opis && !opis->AsString().trimmed().isEmpty())
            throw EKvnError(QStringLiteral("Procedura rozliczona dla innej wizyty"));
        if (!Question(QStringLiteral("Czy usunąć dane procedury z systemu ?")))
            throw EKvnAbort();
    };
    actUsun->InsideTransaction = [this](QObject*) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        FdmHistoria->HistoriaUsun();
    };
    actUsun->AfterCommit = [this, powiadom](QObject* sender) {
        OtworzListe();
        powiadom(sender);
    };
    actZalaczniki = akcja(QStringLiteral("Załączniki"), kForm + kProcedura + QStringLiteral("ZALACZNIKI\n"),
                          "actZalaczniki");
    actZalaczniki->OnExecute = [this](QObject*) {
        TfrmHistoriaTemplate::OtworzZalaczniki(*FdmHistoria, FobjSzpitala,
                                               GetFormState(QStringLiteral("CANEDIT")), {}, this);
    };
    actPACS = akcja(QStringLiteral("Zdjęcie"), kForm + QStringLiteral("!EDIT\nPACSSADANE\nPACSOBSLUGIWANE\n"),
                    "actPACS");
    // The admission room shows pictures of the Agfa viewer only, through the one login path of
    // the template: the workstation's own viewer account.
    actPACS->OnExecute = [this](QObject*) {
        const KvnDataSet& h = *FdmHistoria->Historia();
        if (Tekst(h, "TYPPACS").compare(QStringLiteral("AGFA"), Qt::CaseInsensitive) == 0)
            TfrmHistoriaTemplate::PokazZdjecie(h, twPACS);
    };
    actPACS->setVisible(false);
    actDICOM = akcja(QStringLiteral("DICOM"), kForm + kProcedura + QStringLiteral("DICOM\n"), "actDICOM");
    actDICOM->OnExecute = [this](QObject*) { PobierzDICOM(); };
    actDICOM->setVisible(false);
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kWizyta + QStringLiteral("ISDATA\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
                                QStringLiteral("[USER]\nEDIT\n"));
    actGridEnabled = new TKvnCustomAction(list);
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Procedura"));
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actOpisProcedury), static_cast<TKvnCustomAction*>(actNowaProcedura),
          static_cast<TKvnCustomAction*>(actZapisz), static_cast<TKvnCustomAction*>(actAnuluj),
          static_cast<TKvnCustomAction*>(actUsun), static_cast<TKvnCustomAction*>(actZalaczniki),
          static_cast<TKvnCustomAction*>(actDICOM), static_cast<TKvnCustomAction*>(actPACS)}) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        layout->addWidget(b);
        menu->addAction(a);
        frmPopupMenu->addAction(a);
    }
}

// --- Installation --------------------------------------------------------------------------------

void TfrmProceduryWrotnii::Powiaz() {
    FobjSzpitala = Kontekst<TKontekstRekorduPobytu>().Szpital;
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    FdmHistoria = FobjSzpitala->dmHistoria();
    srcHistoria->SetDataSet(FdmHistoria->Historia());
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisDolaczeniaDoInnegoPobytu", " "},
                   {"DATA", "Data"},
                   {"MKPM", "ICD 9"},
                   {"DOKASY", "NFZ"},
                   {"ILOSC", "Ilość"},
                   {"OpisProcedury", "Nazwa"},
                   {"NazwaZakladu", "Gdzie"},
                   {"OsobyNazwImie", "Kto"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    const QDate dzis = KvnClock::Instance().Now().date();
    m_ustawianie = true;
    dOd->setDate(dzis);
    dDo->setDate(dzis);
    m_ustawianie = false;
    UstawKontrolki(0, 0, true);
    ZmianaWarunkow();
}

void TfrmProceduryWrotnii::Install() {
    const bool pierwsza = !Installed();
    if (pierwsza)
        Powiaz();
    TkvnEditForm::Install();
    const bool podstawowe = Kontekst<TKontekstRekorduPobytu>().TylkoPodstawoweDane;
    actOpisProcedury->setVisible(!podstawowe);
    actZalaczniki->setVisible(!podstawowe && TdmDataBase::GlobalRequired().Dokumenty());
    if (pierwsza) {
        UstawieniaDICOM();
        UstawieniaPACS();
    }
    OtworzListe();
    KvnTestForm();
}

void TfrmProceduryWrotnii::UstawieniaDICOM() {
    FOpisDICOM = TfrmHistoriaTemplate::OpisDICOM(FobjSzpitala);
    actDICOM->setVisible(TfrmHistoriaTemplate::DicomWlaczony(FOpisDICOM));
}

void TfrmProceduryWrotnii::UstawieniaPACS() {
    twPACS = TfrmHistoriaTemplate::DefinicjePACS(FobjSzpitala);
    TfrmHistoriaTemplate::WypelnijTypyPACS(*TypPacs, twPACS);
    actPACS->setVisible(twPACS.Count() > 0 && !Kontekst<TKontekstRekorduPobytu>().TylkoPodstawoweDane);
    if (Installed())
        KvnTestForm();
}

void TfrmProceduryWrotnii::PobierzDICOM() {
    // Whatever stops the acquisition is told, not raised: the list stays as it was.
    try {
        QPointer<TdlgDicomServer> dialog = new TdlgDicomServer();
        dialog->objDaneWizyty = FobjSzpitala;
        if (!ExecuteDialog(dialog, {FOpisDICOM}, FobjSzpitala, true, this))
            return;
        const QString pliki = TdlgDicomServer::OdebraneObrazyDICOM();
        TdlgDicomServer::OdebraneObrazyDICOM().clear();
        TfrmHistoriaTemplate::OtworzZalaczniki(*FdmHistoria, FobjSzpitala,
                                               GetFormState(QStringLiteral("CANEDIT")), pliki, this);
    } catch (const EKvnAbort&) {
    } catch (const EKvnError& e) {
        ShowMsg(QStringLiteral("Brak obsługi DICOM na tym komputerze\n\r") + e.Message());
    }
}

// --- The list --------------------------------------------------------------------------------------

void TfrmProceduryWrotnii::UstawKontrolki(int AWarunki, int ARodzaj, bool ATylkoIzba) {
    m_ustawianie = true;
    rgWarunki->button(AWarunki)->setChecked(true);
    rgRodzaj->button(ARodzaj)->setChecked(true);
    cbTylkoIzba->setChecked(ATylkoIzba);
    m_ustawianie = false;
}

void TfrmProceduryWrotnii::ZmianaWarunkow() {
    if (m_ustawianie || !FobjSzpitala)
        return;
    TobjSzpitala& o = *FobjSzpitala;
    o.FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->SetAsInteger(rgWarunki->checkedId());
    o.FieldByName(QStringLiteral("OpisWarunkowProcedurGabinetu"))
        ->SetAsString(rgWarunki->checkedButton()->text());
    o.FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->SetAsInteger(rgRodzaj->checkedId());
    o.FieldByName(QStringLiteral("OpisRodzajuProcedurGabinetu"))
        ->SetAsString(rgRodzaj->checkedButton()->text());
    o.FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))->SetAsBoolean(cbTylkoIzba->isChecked());
    o.FieldByName(QStringLiteral("DataOdProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dOd->date(), QTime(0, 0)));
    o.FieldByName(QStringLiteral("DataDoProcedurGabinetu"))
        ->SetAsDateTime(QDateTime(dDo->date(), QTime(0, 0)));
    if (Installed()) {
        OtworzListe();
        KvnTestForm();
    }
}

void TfrmProceduryWrotnii::OtworzListe() {
    if (!FobjSzpitala || !FdmHistoria)
        return;
    FdmHistoria->HistoriaOtworz(*FobjSzpitala);
    if (TKvnClientDataSet* h = FdmHistoria->Historia(); h->Active() && h->RecordCount() > 0)
        h->Last();
}

void TfrmProceduryWrotnii::UstawWarunkiDomyslne() {
    if (rgRodzaj->checkedId() != 0 || rgWarunki->checkedId() == 2) {
        UstawKontrolki(0, 0, true);
        ZmianaWarunkow();
    }
    DataList->CloseFilter();
}

void TfrmProceduryWrotnii::NowaProcedura(int AProcedura) {
    UstawWarunkiDomyslne();
    FobjSzpitala->UtworzProcedureWrotnii(AProcedura, 1);
    FdmHistoria->HistoriaZapisz();
}

void TfrmProceduryWrotnii::SzukajICD9(const QString& AKod) {
    const int procedura = ProceduraKoduICD9(AKod);
    if (procedura <= 0)
        return;
    WTransakcji(this, [&] { NowaProcedura(procedura); });
    FobjSzpitala->Powiadom();
}

bool TfrmProceduryWrotnii::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eICD9 &&
        ZdarzeniePolaICD9(*eICD9, *event, [this](const QString& kod) { SzukajICD9(kod); }))
        return true;
    return TkvnEditForm::eventFilter(watched, event);
}

void TfrmProceduryWrotnii::OpisProcedury() {
    if (FobjSzpitala->EdycjaWrotnii())
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
    QPointer<TfrmProceduraWrotnii> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno,
             {.Kontekst = TKontekstProceduryWrotnii{FobjSzpitala, !GetFormState(QStringLiteral("CANEDIT"))},
              .Modal = true,
              .MasterForm = this,
              .ZakladOrg = FobjSzpitala->Zaklad(),
              .NazwaZakladuOrg = TdmZaklady::NazwaZakladu(FobjSzpitala->Zaklad())});
    OtworzListe();
    KvnTestForm();
}

// --- Look-ups --------------------------------------------------------------------------------------

int TfrmProceduryWrotnii::WybierzProcedure() {
    return TfrmHistoriaTemplate::WybierzProcedureZakladu(this, FobjSzpitala->Zaklad());
}

void TfrmProceduryWrotnii::WybierzOsobe() {
    TfrmHistoriaTemplate::WybierzOsobeWpisu(this, *FdmHistoria->Historia(), FobjSzpitala->Zaklad());
}

void TfrmProceduryWrotnii::PokazOsobe() {
    const KvnDataSet* h = FdmHistoria ? FdmHistoria->Historia() : nullptr;
    const KvnField* opis = MaWiersz(h) ? h->FindField(QStringLiteral("OsobyNazwImie")) : nullptr;
    eOsoba->setText(opis ? opis->AsString() : QString());
}

// --- States ------------------------------------------------------------------------------------------

void TfrmProceduryWrotnii::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala || !FdmHistoria)
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const KvnDataSet* h = FdmHistoria->Historia();
    const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    const bool wiersz = MaWiersz(h);
    const bool wizyta = MaWiersz(pobyty);
    const bool edycja = h && Edytowany(*h);
    stan("SAPROCEDURYPACJENTA", wiersz);
    stan("JESTPACJENT", MaWiersz(FobjSzpitala->dmPacjenci()->Pacjenci()));
    stan("JESTWIZYTA", wizyta);
    stan("EDIT", edycja);
    stan("GABINETEDIT", FobjSzpitala->EdycjaWrotnii());
    TfrmHistoriaTemplate::StanyPACS(*this, h, twPACS);
    const bool anulowanaProcedura = wiersz && Tekst(*h, "ANULOWANO") == u"T";
    stan("ANULOWANAPROCEDURA", anulowanaProcedura);
    const bool anulowana = wizyta && Tekst(*pobyty, "ANULOWANO") == u"T";
    stan("ANULOWANAWIZYTA", anulowana);
    // Only what this admission room recorded in this visit may change.
    const bool biezaca = wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() &&
                         Liczba(*h, "ZAKLAD") == FobjSzpitala->Zaklad() && Liczba(*h, "WIZYTA") == 1;
    stan("BIEZACA", biezaca);
    stan("EDYCJAZEWNETRZNA", FEdycjaZewnetrzna);
    stan("BLOKADAZEWNETRZNA", FBlokadaZewnetrzna);
    stan("PROCEDURYDONFZ", rgWarunki->checkedId() == 3);
    const bool isData = wizyta && wiersz;
    stan("ISDATA", isData);
    stan("ZAZNACZONOPROCEDURY", DataList->selectionModel() && DataList->selectionModel()->hasSelection());
    const bool mozna = FobjSzpitala->FCanEditWrotnia;
    stan("ARCHIWUM", !mozna);
    const bool edit = GetUserState(QStringLiteral("EDIT"));
    const bool zewnetrzne = FEdycjaZewnetrzna || FBlokadaZewnetrzna;
    const bool canEdit =
        mozna && isData && biezaca && !anulowana && !anulowanaProcedura && !zewnetrzne && edit;
    stan("CANEDIT", canEdit);
    stan("ZALACZNIKI", (mozna && edit && biezaca) || (wiersz && Liczba(*h, "GRAFIKA") > 0));
    stan("DICOM", mozna && edit && biezaca);
    // The controls read the states: the actions follow them only after this test.
    for (QWidget* w : m_edycje)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!canEdit);
    btnOsoba->setVisible(isData && biezaca && !anulowana && !anulowanaProcedura && edit && !zewnetrzne);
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
    cbTylkoIzba->setVisible(rgWarunki->checkedId() != 3);
}
