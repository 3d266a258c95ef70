#include "orders/record/fObserwacjeOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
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
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");
const QString kWizyta = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n");

} // namespace

TfrmObserwacjeOddzialu::TfrmObserwacjeOddzialu(QWidget* parent)
    : TfrmObserwacjeOddzialu({.tytul = QStringLiteral("Obserwacje lekarskie"),
                              .typ = QStringLiteral("S"),
                              .zestaw = QStringLiteral("ZESTAWOBS"),
                              .warunki = QStringLiteral("WarunkiObserwacjiOddzialu"),
                              .dataOd = QStringLiteral("DataOdObserwacjiOddzialu"),
                              .dataDo = QStringLiteral("DataDoObserwacjiOddzialu"),
                              .tylkoOddzial = QStringLiteral("TylkoObserwacjeBiezacegoOddzialu"),
                              .nowa = QStringLiteral("&Nowa"),
                              .pytanieUsun = QStringLiteral("Czy usunąć dane obserwacji z systemu ?"),
                              .pytanieAnuluj = true,
                              .grupaOsob = u'L',
                              .zdarzenie = QStringLiteral("PRZEDZAPISEMOBSERWACJI")},
                             parent) {}

TfrmObserwacjeOddzialu::TfrmObserwacjeOddzialu(const TRodzaj& ARodzaj, QWidget* parent)
    : TkvnEditForm(parent), FRodzaj(ARodzaj), m_memoEdit(std::make_unique<TKvnMemoEditObject>()) {
    setWindowTitle(FRodzaj.tytul);
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    srcHistoria = new KvnDataSource(this);
    srcMemoDane = new KvnDataSource(this);
    m_memoDane = new TKvnMemoRecordDataSet(this);
    m_memoDane->SetDataSource(srcHistoria);
    m_memoDane->SetDataField(QStringLiteral("DANE"));
    srcMemoDane->SetDataSet(m_memoDane);
    Buduj();
}

TfrmObserwacjeOddzialu::~TfrmObserwacjeOddzialu() {
    OdlaczZewnetrzne();
}

void TfrmObserwacjeOddzialu::Buduj() {
    auto* top = new QHBoxLayout(TopPanel);
    rgWarunki = new QButtonGroup(this);
    int n = 0;
    for (const char* opis : {"Bieżące", "Wszystko", "Za okres"}) {
        auto* r = new QRadioButton(QString::fromUtf8(opis), TopPanel);
        rgWarunki->addButton(r, n++);
        top->addWidget(r);
    }
    rgWarunki->button(0)->setChecked(true);
    dOd = new TKvnDate(TopPanel);
    dOd->setObjectName(QStringLiteral("dOd"));
    dDo = new TKvnDate(TopPanel);
    dDo->setObjectName(QStringLiteral("dDo"));
    top->addWidget(dOd);
    top->addWidget(dDo);
    cbTylkoOddzial = new TKvnCheckBox(QStringLiteral("Tylko z bieżącego oddziału"), TopPanel);
    cbTylkoOddzial->setChecked(true);
    top->addWidget(cbTylkoOddzial);
    top->addStretch(1);
    connect(rgWarunki, &QButtonGroup::idClicked, this, [this] { ZmianaWarunkow(); });
    for (TKvnDate* d : {dOd, dDo})
        d->OnChange = [this](QWidget*) { ZmianaWarunkow(); };
    cbTylkoOddzial->OnClick = [this](QWidget*) { ZmianaWarunkow(); };

    auto* splitter = new QSplitter(Qt::Vertical, MainPanel);
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, splitter, 1);
    DataList = new TKvnDBGrid(splitter);
    DataList->setObjectName(QStringLiteral("DataList"));
    DataList->SetDataSource(srcHistoria);
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    pnlEdycja = new QWidget(splitter);
    auto* dolny = new QVBoxLayout(pnlEdycja);
    PageControl = new QTabWidget(pnlEdycja);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    dolny->addWidget(PageControl);
    auto* podstawowe = new QWidget(PageControl);
    PageControl->addTab(podstawowe, QStringLiteral("Dane podstawowe"));
    auto* f = new QFormLayout(podstawowe);
    auto* kiedy = new QHBoxLayout();
    eData = new TKvnDBDateTimePicker(podstawowe);
    eData->setObjectName(QStringLiteral("eData"));
    eData->SetDataSource(srcHistoria);
    eData->SetDataField(QStringLiteral("DATA"));
    eGodz = new TKvnDBDateTimePicker(podstawowe);
    eGodz->setObjectName(QStringLiteral("eGodz"));
    eGodz->SetKind(TKvnDateTimeKind::Time);
    eGodz->SetDataSource(srcHistoria);
    eGodz->SetDataField(QStringLiteral("DATA"));
    kiedy->addWidget(eData);
    kiedy->addWidget(new QLabel(QStringLiteral("Godz"), podstawowe));
    kiedy->addWidget(eGodz);
    f->addRow(QStringLiteral("Data"), kiedy);
    auto* kto = new QHBoxLayout();
    eOsoba = new QLineEdit(podstawowe);
    eOsoba->setObjectName(QStringLiteral("eOsoba"));
    eOsoba->setReadOnly(true);
    btnOsoba = new QToolButton(podstawowe);
    btnOsoba->setObjectName(QStringLiteral("btnOsoba"));
    btnOsoba->setText(QStringLiteral("..."));
    connect(btnOsoba, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzOsobe(); }); });
    kto->addWidget(eOsoba, 1);
    kto->addWidget(btnOsoba);
    f->addRow(QStringLiteral("Kto"), kto);
    mUwagi = new TKvnDBMemo(podstawowe);
    mUwagi->setObjectName(QStringLiteral("mUWAGI"));
    mUwagi->SetDataSource(srcHistoria);
    mUwagi->SetDataField(QStringLiteral("UWAGI"));
    f->addRow(QStringLiteral("Uwagi"), mUwagi);
    srcHistoria->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field || field->FieldName().compare(QStringLiteral("OSOBA"), Qt::CaseInsensitive) == 0)
            PokazOsobe();
    };

    m_memoEdit->setObjectName(QStringLiteral("MemoEdit"));
    m_memoEdit->SetPageControl(PageControl);
    m_memoEdit->SetKvnMemoRecordDataSet(m_memoDane);
    m_memoEdit->SetMemoDataSource(srcMemoDane);
    // The pages of the ward's set, read by the set's name.
    m_memoEdit->OnOdczytZestawu = [this](QObject*) { WczytajZestawStron(*m_memoEdit, 0); };

    TKvnActionList* list = ActionList();
    const QString zmiany =
        QStringLiteral("!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");
    const QByteArray nowa = FRodzaj.nowa.toUtf8();
    const QByteArray stanyNowej =
        (kWizyta + QStringLiteral("!EDIT\n") + zmiany + QStringLiteral("[USER]\nEDIT\n")).toUtf8();
    const QByteArray stanyUsuniecia =
        (kWizyta + QStringLiteral("ISDATA\n!EDIT\nBIEZACA\n") + zmiany + QStringLiteral("[USER]\nEDIT\n"))
            .toUtf8();
    const QByteArray pytanieUsun = FRodzaj.pytanieUsun.toUtf8();
    const auto powiadom = [this] {
        if (FobjSzpitala)
            FobjSzpitala->Powiadom();
    };
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New =
                [this] {
                    UtworzWpis();
                    mUwagi->setFocus();
                },
            .BeforeSave = [this] { PrzedZapisemZewnetrzne(); },
            .Save = [this] { ZapiszWpis(); },
            .AfterSave = powiadom,
            .Cancel =
                [this] {
                    const TKvnProgram* program = TKvnProgram::Current();
                    if (FRodzaj.pytanieAnuluj && program && program->UserPotwAnuluj &&
                        !Question(QStringLiteral("Czy anulować zmiany danych ?")))
                        return;
                    FdmHistoria->HistoriaAnuluj();
                },
            .CancelEndsModal = [] { return false; },
            .Delete =
                [this] {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
                    FdmHistoria->HistoriaUsun();
                },
            .AfterDelete = powiadom,
        },
        TKvnRegisterActions::Options{.DeleteQuestion = pytanieUsun.constData(),
                                     .Commands = {{{nowa.constData(), stanyNowej.constData()},
                                                   {.Built = false},
                                                   {.States = "[FORM]\nISDATA\nEDIT\n[USER]\nEDIT\n"},
                                                   {.States = "[FORM]\nISDATA\nEDIT\n"},
                                                   {.States = stanyUsuniecia.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actNowa = m_komendy->New;
    actNowa->setObjectName(QStringLiteral("actNowa"));
    actZapisz = m_komendy->Save;
    actZapisz->setObjectName(QStringLiteral("actZapisz"));
    actAnuluj = m_komendy->Cancel;
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actUsun = m_komendy->Delete;
    actUsun->setObjectName(QStringLiteral("actUsun"));
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kWizyta + QStringLiteral("ISDATA\nBIEZACA\n") + zmiany +
                                QStringLiteral("[USER]\nEDIT\n"));
    actGridEnabled = new TKvnCustomAction(list);
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
    m_memoEdit->SetKvAction(actCanEdit);

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(FRodzaj.tytul);
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actNowa), static_cast<TKvnCustomAction*>(actZapisz),
          static_cast<TKvnCustomAction*>(actAnuluj), static_cast<TKvnCustomAction*>(actUsun)}) {
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        layout->addWidget(b);
    }
    menu->addActions({actNowa, actZapisz, actAnuluj, actUsun});
    frmPopupMenu->addActions({actNowa, actZapisz, actAnuluj, actUsun});
}

// --- Installation --------------------------------------------------------------------------------

void TfrmObserwacjeOddzialu::Powiaz() {
    FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    FdmHistoria = ModulWpisow(*FobjSzpitala);
    if (!FdmHistoria)
        throw EKvnError(QStringLiteral("Brak modułu wpisów pobytu"));
    srcHistoria->SetDataSet(FdmHistoria->Historia());
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"DATA", "Data"}, {"NazwaZakladu", "Gdzie"}, {"OsobyNazwImie", "Kto"}};
    DataList->ClearColumns();
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    const QDate dzis = KvnClock::Instance().Now().date();
    m_ustawianie = true;
    dOd->setDate(dzis);
    dDo->setDate(dzis);
    m_ustawianie = false;
    FobjSzpitala->FieldByName(FRodzaj.warunki)->SetAsInteger(0);
    FobjSzpitala->FieldByName(FRodzaj.dataOd)->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
    FobjSzpitala->FieldByName(FRodzaj.dataDo)->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
    FobjSzpitala->FieldByName(FRodzaj.tylkoOddzial)->SetAsBoolean(true);
    PageControl->setCurrentIndex(0);
}

void TfrmObserwacjeOddzialu::Install() {
    if (!Installed())
        Powiaz();
    TkvnEditForm::Install();
    UstawieniaOddzialu();
    OtworzListe();
    KvnTestForm();
}

void TfrmObserwacjeOddzialu::UstawieniaOddzialu() {
    if (!FobjSzpitala)
        return;
    const QString zestaw = TdmZaklady::PoleZakladu(FobjSzpitala->Zaklad(), FRodzaj.zestaw);
    OdlaczZewnetrzne();
    m_memoEdit->SetZestaw(zestaw);
    PodlaczZewnetrzne(zestaw);
}

// --- The extension package -----------------------------------------------------------------------

void TfrmObserwacjeOddzialu::PodlaczZewnetrzne(const QString& AIdent) {
    m_zewnetrzne.Podlacz(
        AIdent, this, FobjSzpitala,
        [this](const QString& name, const QVariantList& args) {
            ZapisPolaZewnetrzny(name, args);
            return false;
        },
        [this](const QString& name, const QVariantList& args) { return OdczytPolaZewnetrzny(name, args); });
}

void TfrmObserwacjeOddzialu::OdlaczZewnetrzne() {
    m_zewnetrzne.Odlacz();
}

void TfrmObserwacjeOddzialu::PrzedZapisemZewnetrzne() {
    m_zewnetrzne.Zdarzenie(FRodzaj.zdarzenie);
}

int TfrmObserwacjeOddzialu::ZapisPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs) {
    if (FdmHistoria && ANazwa.compare(QStringLiteral("POLEDANYCH"), Qt::CaseInsensitive) == 0)
        TRejestracjaZewnetrzna::ZapiszPole(*FdmHistoria->Historia(), FdmHistoria->HistoriaMemo(), AArgs);
    return 0;
}

QVariant TfrmObserwacjeOddzialu::OdczytPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs) {
    if (ANazwa.compare(QStringLiteral("ZAKLAD"), Qt::CaseInsensitive) == 0)
        return FobjSzpitala ? QVariant(FobjSzpitala->Zaklad()) : QVariant();
    if (FdmHistoria && ANazwa.compare(QStringLiteral("POLEDANYCH"), Qt::CaseInsensitive) == 0)
        return TRejestracjaZewnetrzna::OdczytajPole(*FdmHistoria->Historia(), FdmHistoria->HistoriaMemo(),
                                                    AArgs);
    return {};
}

TdmHistoria* TfrmObserwacjeOddzialu::ModulWpisow(TobjSzpitala& AobjSzpitala) const {
    return AobjSzpitala.dmObserwacje.get();
}

void TfrmObserwacjeOddzialu::OtworzWpisy() {
    FdmHistoria->ObserwacjeOtworz(*FobjSzpitala);
}

void TfrmObserwacjeOddzialu::UtworzWpis() {
    FobjSzpitala->UtworzObserwacjeOddzialu();
}

void TfrmObserwacjeOddzialu::ZapiszWpis() {
    FobjSzpitala->ZapiszObserwacjeOddzialu();
    OtworzListe();
}

void TfrmObserwacjeOddzialu::OtworzListe() {
    if (!FobjSzpitala || !FdmHistoria)
        return;
    OtworzWpisy();
    if (TKvnClientDataSet* h = FdmHistoria->Historia(); h->Active())
        h->Last();
}

void TfrmObserwacjeOddzialu::ZmianaWarunkow() {
    if (m_ustawianie || !FobjSzpitala)
        return;
    const int tryb = rgWarunki->checkedId();
    FobjSzpitala->FieldByName(FRodzaj.warunki)->SetAsInteger(tryb);
    FobjSzpitala->FieldByName(FRodzaj.dataOd)->SetAsDateTime(QDateTime(dOd->date(), QTime(0, 0)));
    FobjSzpitala->FieldByName(FRodzaj.dataDo)->SetAsDateTime(QDateTime(dDo->date(), QTime(0, 0)));
    FobjSzpitala->FieldByName(FRodzaj.tylkoOddzial)->SetAsBoolean(cbTylkoOddzial->isChecked());
    if (Installed())
        OtworzListe();
    KvnTestForm();
}

// --- People --------------------------------------------------------------------------------------

void TfrmObserwacjeOddzialu::WybierzOsobe() {
    const int oddzial = FobjSzpitala->Zaklad();
    const int wybrana =
        TskOsoby::WybierzOsobeZakladu(this, FRodzaj.grupaOsob, oddzial, TdmZaklady::NazwaZakladu(oddzial));
    if (wybrana <= 0)
        return;
    KvnDataSet& h = *FdmHistoria->Historia();
    if (!Edytowany(h))
        h.Edit();
    h.FieldByName(QStringLiteral("OSOBA")).SetAsInteger(wybrana);
}

void TfrmObserwacjeOddzialu::PokazOsobe() {
    const KvnDataSet* h = FdmHistoria ? FdmHistoria->Historia() : nullptr;
    const int osoba = MaWiersz(h) ? h->FieldByName(QStringLiteral("OSOBA")).AsInteger() : 0;
    eOsoba->setText(TdmOsoby::NazwiskoImie(osoba));
}

// --- States --------------------------------------------------------------------------------------

bool TfrmObserwacjeOddzialu::Biezaca() const {
    const KvnDataSet* h = FdmHistoria->Historia();
    return MaWiersz(h) && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() &&
           Liczba(*h, "ZAKLAD") == FobjSzpitala->Zaklad() && Liczba(*h, "WIZYTA") == FobjSzpitala->Wizyta();
}

void TfrmObserwacjeOddzialu::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed())
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    if (!FobjSzpitala || !FdmHistoria) {
        for (const char* s :
             {"SAPROCEDURYPACJENTA", "JESTPACJENT", "JESTWIZYTA", "EDIT", "ODDZIALEDIT", "ANULOWANAWIZYTA",
              "BIEZACA", "EDYCJAZEWNETRZNA", "ISDATA", "ARCHIWUM", "CANEDIT"})
            stan(s, false);
        stan("BLOKADAZEWNETRZNA", true);
        return;
    }
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const KvnDataSet* h = FdmHistoria->Historia();
    const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    const bool wiersz = MaWiersz(h);
    const bool pacjent = MaWiersz(FobjSzpitala->dmPacjenci()->Pacjenci());
    const bool wizyta = MaWiersz(pobyty);
    stan("SAPROCEDURYPACJENTA", wiersz);
    stan("JESTPACJENT", pacjent);
    stan("JESTWIZYTA", wizyta);
    stan("EDIT", h && Edytowany(*h));
    stan("ODDZIALEDIT", FobjSzpitala->EdycjaOddzialu());
    const bool anulowana = (wizyta && Tekst(*pobyty, "ANULOWANO") == u"T") ||
                           (MaWiersz(ruch) && Tekst(*ruch, "ANULOWANO") == u"T");
    stan("ANULOWANAWIZYTA", anulowana);
    const bool biezaca = Biezaca();
    stan("BIEZACA", biezaca);
    stan("EDYCJAZEWNETRZNA", FEdycjaZewnetrzna);
    stan("BLOKADAZEWNETRZNA", FBlokadaZewnetrzna);
    const bool isData = wizyta && wiersz;
    stan("ISDATA", isData);
    const bool archiwum = !FobjSzpitala->FCanEditOddzial;
    stan("ARCHIWUM", archiwum);
    const bool canEdit = !archiwum && isData && biezaca && !anulowana && !FEdycjaZewnetrzna &&
                         !FBlokadaZewnetrzna && GetUserState(QStringLiteral("EDIT"));
    stan("CANEDIT", canEdit);
    eGodz->setEnabled(canEdit);
    btnOsoba->setVisible(canEdit);
    // The actions follow these states only after the test: the controls read the states.
    const bool zmiany = canEdit;
    for (QWidget* w :
         {static_cast<QWidget*>(eData), static_cast<QWidget*>(eGodz), static_cast<QWidget*>(mUwagi)})
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!zmiany);
    if (m_memoEdit->ReadOnly() == zmiany)
        m_memoEdit->SetReadOnly(!zmiany);
    DataList->setEnabled(!(h && Edytowany(*h)));
    dOd->setVisible(rgWarunki->checkedId() == 2);
    dDo->setVisible(rgWarunki->checkedId() == 2);
}
