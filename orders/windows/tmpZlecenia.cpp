#include "orders/windows/tmpZlecenia.h"

#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "hospital/printouts/pHistoriaChoroby.h"
#include "hospital/printouts/pSzpitalnaHistoriaChoroby.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/os/KvnClock.h"
#include "registers/persons/sOsoby.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmZleceniaTemplate::TfrmZleceniaTemplate(QWidget* parent)
    : TkvnEditForm(parent), FZleceniaState(KvnDataSetState::Browse) {
    setWindowTitle(QStringLiteral("Dane zlecenia"));
    srcZlecenia = new KvnDataSource(this);
    BudujOkno();
    BudujAkcje();
}

TfrmZleceniaTemplate::~TfrmZleceniaTemplate() {
    // The controls let go of the module's datasets before an owned module goes.
    srcZlecenia->SetDataSet(nullptr);
    ReleaseForm(FskOsoby);
    ReleaseForm(FprnHistoriaChoroby);
    delete FprnSzpitalnaHistoriaChoroby.data();
}

void TfrmZleceniaTemplate::UstawZlecenia(TdmZlecenia* AZlecenia, bool AZewnetrzne) {
    FdmZlecenia = AZlecenia;
    FZleceniaZewnetrzne = AZewnetrzne;
    srcZlecenia->SetDataSet(AZlecenia ? AZlecenia->Zlecenia() : nullptr);
}

TKvnDBEdit* TfrmZleceniaTemplate::PoleTylkoDoOdczytu(QWidget* AParent, const QString& APole) {
    auto* e = new TKvnDBEdit(AParent);
    e->setObjectName(APole);
    e->SetDataSource(srcZlecenia);
    e->SetDataField(APole);
    e->SetReadOnly(true);
    return e;
}

void TfrmZleceniaTemplate::WierszeTylkoDoOdczytu(
    QFormLayout& AForm, QWidget* AParent, std::initializer_list<std::pair<const char*, const char*>> APola) {
    for (const auto& [pole, tytul] : APola)
        AForm.addRow(QString::fromUtf8(tytul), PoleTylkoDoOdczytu(AParent, QString::fromLatin1(pole)));
}

void TfrmZleceniaTemplate::UkryjWykonanie() {
    for (QWidget* w : {static_cast<QWidget*>(lNa_kiedy), static_cast<QWidget*>(Na_kiedy),
                       static_cast<QWidget*>(lWyk_zaklad), static_cast<QWidget*>(Wyk_zaklad),
                       static_cast<QWidget*>(lDo_kogo), pDo_kogo})
        w->hide();
}

void TfrmZleceniaTemplate::PodlaczZleceniaWizyty() {
    FobjDaneWizyty = WizytaZlecenia();
    if (FobjDaneWizyty)
        UstawZlecenia(FobjDaneWizyty->dmZlecenia(), true);
    else
        UstawWlasneZlecenia(std::make_unique<TdmZlecenia>());
}

void TfrmZleceniaTemplate::UstawWlasneZlecenia(std::unique_ptr<TdmZlecenia> AZlecenia) {
    m_wlasne = std::move(AZlecenia);
    UstawZlecenia(m_wlasne.get(), false);
}

void TfrmZleceniaTemplate::BudujOkno() {
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(2, 2, 2, 2);
    NazwImieAdres = PoleTylkoDoOdczytu(TopPanel, QStringLiteral("NazwImieAdres"));
    OpisStanu = PoleTylkoDoOdczytu(TopPanel, QStringLiteral("OpisStanu"));
    top->addWidget(NazwImieAdres, 3);
    top->addWidget(OpisStanu, 1);

    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);
    tsOpisZlecenia = new QWidget(PageControl);
    PageControl->addTab(tsOpisZlecenia, QStringLiteral("Opis zlecenia"));
    auto* opis = new QVBoxLayout(tsOpisZlecenia);
    OpisPanel = new QWidget(tsOpisZlecenia);
    auto* form = new QFormLayout(OpisPanel);
    opis->addWidget(OpisPanel);
    opis->addStretch(1);
    Data = PoleTylkoDoOdczytu(OpisPanel, QStringLiteral("DATA"));
    form->addRow(QStringLiteral("Wystawione"), Data);
    zlc_zaklad = PoleTylkoDoOdczytu(OpisPanel, QStringLiteral("zlc_NazwaZakladu"));
    form->addRow(QStringLiteral("w"), zlc_zaklad);
    zlc_osoba = PoleTylkoDoOdczytu(OpisPanel, QStringLiteral("Zlc_OsobyNazwImie"));
    form->addRow(QStringLiteral("przez"), zlc_osoba);
    lNa_kiedy = new QLabel(QStringLiteral("Na kiedy"), OpisPanel);
    Na_kiedy = PoleTylkoDoOdczytu(OpisPanel, QStringLiteral("NA_KIEDY"));
    form->addRow(lNa_kiedy, Na_kiedy);
    lWyk_zaklad = new QLabel(QStringLiteral("do"), OpisPanel);
    Wyk_zaklad = PoleTylkoDoOdczytu(OpisPanel, QStringLiteral("wyk_NazwaZakladu"));
    form->addRow(lWyk_zaklad, Wyk_zaklad);
    pDo_kogo = new QWidget(OpisPanel);
    auto* doKogo = new QHBoxLayout(pDo_kogo);
    doKogo->setContentsMargins(0, 0, 0, 0);
    Do_kogo = PoleTylkoDoOdczytu(pDo_kogo, QStringLiteral("Do_OsobyNazwImie"));
    doKogo->addWidget(Do_kogo, 1);
    PrzyciskiWyboru(
        doKogo, btnDo_kogo, btnDo_kogoCzysc, [this] { Do_kogoLeftButtonClick(); },
        [this] { Do_kogoRightButtonClick(); });
    btnDo_kogo->setObjectName(QStringLiteral("btnDo_kogo"));
    btnDo_kogoCzysc->setObjectName(QStringLiteral("btnDo_kogoCzysc"));
    lDo_kogo = new QLabel(QStringLiteral("do kogo"), OpisPanel);
    form->addRow(lDo_kogo, pDo_kogo);

    tsUwagi = new QWidget(PageControl);
    PageControl->addTab(tsUwagi, QStringLiteral("Uwagi do zlecenia"));
    auto* uwagi = new QVBoxLayout(tsUwagi);
    Uwagi = new TKvnDBMemo(tsUwagi);
    Uwagi->setObjectName(QStringLiteral("UWAGI"));
    Uwagi->SetDataSource(srcZlecenia);
    Uwagi->SetDataField(QStringLiteral("UWAGI"));
    uwagi->addWidget(Uwagi);
}

void TfrmZleceniaTemplate::PrzyciskiWyboru(QHBoxLayout* AWiersz, QToolButton*& AWybierz,
                                           QToolButton*& AWyczysc, const std::function<void()>& AWybor,
                                           const std::function<void()>& ACzysc) {
    QWidget* rodzic = AWiersz->parentWidget();
    AWybierz = new QToolButton(rodzic);
    AWybierz->setText(QStringLiteral("..."));
    AWyczysc = new QToolButton(rodzic);
    AWyczysc->setText(QStringLiteral("x"));
    AWiersz->addWidget(AWybierz);
    AWiersz->addWidget(AWyczysc);
    connect(AWybierz, &QToolButton::clicked, this, [this, AWybor] { RunReported(AWybor); });
    connect(AWyczysc, &QToolButton::clicked, this, [this, ACzysc] { RunReported(ACzysc); });
}

void TfrmZleceniaTemplate::DodajPrzycisk(QAction* AAkcja, const QString& AMenu) {
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    auto* button = new TKvnBitBtn(AAkcja->text(), TopCategoryPanelGroup);
    if (auto* a = qobject_cast<TKvnCustomAction*>(AAkcja))
        button->SetKvnAction(a);
    layout->addWidget(button);
    QAction* pozycja = mnZlecenie->addAction(AMenu.isEmpty() ? AAkcja->text() : AMenu);
    connect(pozycja, &QAction::triggered, AAkcja, &QAction::trigger);
    connect(AAkcja, &QAction::changed, pozycja, [AAkcja, pozycja] {
        pozycja->setEnabled(AAkcja->isEnabled());
        pozycja->setVisible(AAkcja->isVisible());
    });
}

void TfrmZleceniaTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .Save =
                [this] {
                    KvnWaitCursor kursor;
                    FdmZlecenia->ZleceniaZapisz();
                },
            .AfterSave = [this] { FZleceniaState = KvnDataSetState::Browse; },
            // A modal window ends on a cancel only when it was opened for a new order.
            .Cancel =
                [this] {
                    FdmZlecenia->ZleceniaAnuluj();
                    if (ModalForm() && FZleceniaState == KvnDataSetState::Insert) {
                        FZamknieciePoAnulowaniu = true;
                        KvnTestForm();
                        ActionList()->UpdateFormState(true, true);
                        QCoreApplication::processEvents();
                        SetModalResult(mrCancel);
                    }
                },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { FdmZlecenia->ZleceniaUsun(); },
            .AfterDelete =
                [this] {
                    if (ModalForm())
                        SetModalResult(mrOK);
                },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć dane zlecenia z systemu ?",
            .Commands =
                {{{.Built = false},
                  {.Built = false},
                  {.States = "[FORM]\nISDATA\nEDIT\n[USER]\nEDIT\n"},
                  {.States = "[FORM]\nISDATA\nEDIT\n"},
                  {.States =
                       "[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\nZLECENIEZGABINETU\n[USER]\nEDIT\n"},
                  {.Built = false}}},
            .Placed = false});
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;

    actCanEdit = new TKvnAction(list);
    actCanEdit->SetActionStates(
        QStringLiteral("[FORM]\nISDATA\nZLECENIEDOREALIZACJI\nZLECENIEZGABINETU\n[USER]\nEDIT\n"));
    actCanEdit->AlterEnabled = false;
    actCanEdit->AlterReadOnly = true;
    actCanEdit->RegisterControl(Uwagi);

    actDrukuj = new TKvnAction(list, QStringLiteral("Drukuj"));
    actDrukuj->SetActionStates(QStringLiteral("[FORM]\nISDATA\n!EDIT\n"));
    // Each descendant shows it where its order may be printed.
    actDrukuj->setVisible(false);
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };

    // A save before closing: closing an edited order saves it first.
    actKoniec->OnExecute = [this](QObject*) { actZamknijExecute(); };

    mnZlecenie = new QMenu(this);
    mnZlecenie->setTitle(QStringLiteral("Zlecenie"));
    MainMenu->addMenu(mnZlecenie);
    DodajPrzycisk(actZapisz, QStringLiteral("&Zapisz zmiany"));
    DodajPrzycisk(actAnuluj, QStringLiteral("&Anuluj zmiany"));
    DodajPrzycisk(actUsun, QStringLiteral("Usuń zlecenie"));
    DodajPrzycisk(actDrukuj);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnZlecenie->popup(mapToGlobal(p)); });
}

void TfrmZleceniaTemplate::Drukuj() {
    if (DrukSzpitalny()) {
        DrukujWSzpitalu();
        return;
    }
    // In a clinic context the order prints through the outpatient printouts.
    DrukujWPrzychodni();
}

// --- Printing in a hospital context ---------------------------------------------------------------

TKontekstZlecenia TKontekstZlecenia::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjDaneWizyty*>(AParam), AArgs.ArgsAsBoolean(0), AArgs.ArgsAsBoolean(1)};
}

bool TfrmZleceniaTemplate::DrukSzpitalny() const {
    return dynamic_cast<TobjSzpitala*>(WizytaZlecenia()) != nullptr;
}

QString TfrmZleceniaTemplate::KodyDrukuSzpitalnego() const {
    const KvnDataSet* z = FdmZlecenia ? FdmZlecenia->Zlecenia() : nullptr;
    if (!MaWiersz(z))
        return QStringLiteral("WZL");
    const QString typ = TekstJesliJest(*z, "TYP");
    if (typ == u"S")
        return QStringLiteral("WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1");
    if (typ == u"P" && LiczbaJesliJest(*z, "PODTYP") == 1)
        return QStringLiteral("LDJ");
    return QStringLiteral("WZL");
}

void TfrmZleceniaTemplate::DrukujWSzpitalu() {
    auto* obj = dynamic_cast<TobjSzpitala*>(WizytaZlecenia());
    const KvnDataSet* z = FdmZlecenia ? FdmZlecenia->Zlecenia() : nullptr;
    if (!obj || !MaWiersz(z))
        return;
    // The order window is modal, so the printout is too: the person works it before coming back.
    OpenForm(
        FprnSzpitalnaHistoriaChoroby,
        {.Args = {KodyDrukuSzpitalnego(), obj->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(),
                  obj->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString(), 0,
                  LiczbaJesliJest(*z, "KLUCZ")},
         .ParamObject = obj,
         .Modal = true,
         .MasterForm = this});
}

void TfrmZleceniaTemplate::Install() {
    if (dynamic_cast<TobjPrzychodni*>(WizytaZlecenia()))
        actDrukuj->setVisible(true);
    if (!Installed() && FdmZlecenia) {
        const KvnDataSet& z = *FdmZlecenia->Zlecenia();
        const QString stan = MaWiersz(&z) ? TekstJesliJest(z, "STAN") : QString();
        const bool bezTerminu = !stan.isEmpty() && QStringLiteral("E;F;G").split(u';').contains(stan);
        lNa_kiedy->setVisible(!bezTerminu);
        Na_kiedy->setVisible(!bezTerminu);
    }
    TkvnEditForm::Install();
}

void TfrmZleceniaTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const KvnDataSet* z = FdmZlecenia ? FdmZlecenia->Zlecenia() : nullptr;
    const bool dane = MaWiersz(z) || (z && z->Active() && Edytowany(*z));
    const QString stan = dane ? TekstJesliJest(*z, "STAN") : QString();
    SetFormState(QStringLiteral("ISDATA"), dane);
    SetFormState(QStringLiteral("EDIT"), dane && Edytowany(*z));
    SetFormState(QStringLiteral("ZLECENIEDOREALIZACJI"), dane && (stan == u"D" || stan == u"E"));
    SetFormState(QStringLiteral("ZLECENIEWYKONANE"), dane && stan == u"W");
    SetFormState(QStringLiteral("ZLECENIEZGABINETU"),
                 dane && ((ZakladOrg() > 0 && LiczbaJesliJest(*z, "ZAKLAD") == ZakladOrg()) ||
                          LiczbaJesliJest(*z, "ZNANYLEKARZ") > 0));
    const TKvnProgram* program = TKvnProgram::Current();
    SetFormState(QStringLiteral("ZLECENIELEKARZA"),
                 dane && program && LiczbaJesliJest(*z, "ZLC_OSOBA") == program->UserKey &&
                     program->UserKey > 0);
}

void TfrmZleceniaTemplate::actZamknijExecute() {
    KvnTestForm();
    if (GetFormState(QStringLiteral("EDIT")))
        actZapisz->Execute();
    actKoniecExecute();
}

void TfrmZleceniaTemplate::ZamknijZlecenie(bool AWykonanie) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    z.Edit();
    z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("W"));
    if (AWykonanie)
        z.FieldByName(QStringLiteral("WYK_DATA")).SetAsDateTime(KvnClock::Instance().Now());
    FdmZlecenia->ZleceniaZapisz();
}

void TfrmZleceniaTemplate::CloseTest() {
    TkvnEditForm::CloseTest();
    KvnTestForm();
    if (GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
}

void TfrmZleceniaTemplate::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                         const QString& ARodzaj, const QString& ATypDotyczy, int ADotyczy,
                                         const QString& APrefix, const QString& ADomyslne) {
    if (AZakladka.isEmpty()) {
        FobjDaneWizyty = WizytaZlecenia();
        QString zakladka;
        QString dotyczy;
        if (FobjDaneWizyty && PrawaWizyty(*FobjDaneWizyty, zakladka, dotyczy)) {
            TKvnParamList& params = ActionList()->Params;
            params.WriteAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("ZAKLADKA"), zakladka);
            params.WriteAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("TYPDOTYCZY"), dotyczy);
        }
    }
    TkvnEditForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
}

bool TfrmZleceniaTemplate::PrawaWizyty(const TobjDaneWizyty&, QString&, QString&) const {
    return false;
}

void TfrmZleceniaTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (FdmZlecenia && !FZleceniaZewnetrzne)
        FdmZlecenia->ZleceniaWyczysc();
}

int TfrmZleceniaTemplate::WybierzOsobeWykonujacego(const QString& AGrupa) {
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    int osoba = 0;
    TOpenFormParams params;
    params.Modal = true;
    params.MasterForm = this;
    params.Args = {false,
                   true,
                   AGrupa,
                   QChar(u'Z'),
                   LiczbaJesliJest(z, "WYK_ZAKLAD"),
                   TekstJesliJest(z, "wyk_NazwaZakladu")};
    params.OnSetResult = [&osoba](QObject*, KvnDataSet* row) {
        if (row)
            osoba = row->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    };
    return OpenForm(FskOsoby, params) ? osoba : 0;
}

void TfrmZleceniaTemplate::Do_kogoLeftButtonClick() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const int osoba = WybierzOsobeWykonujacego({});
    if (osoba <= 0)
        return;
    if (!Edytowany(z))
        z.Edit();
    z.FieldByName(QStringLiteral("DO_KOGO")).SetAsInteger(osoba);
}

void TfrmZleceniaTemplate::Do_kogoRightButtonClick() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (!Edytowany(z))
        z.Edit();
    z.FieldByName(QStringLiteral("DO_KOGO")).Clear();
}

// --- Printing in a clinic context -----------------------------------------------------------------

bool TfrmZleceniaTemplate::DrukujWPrzychodni() {
    auto* przychodnia = dynamic_cast<TobjPrzychodni*>(WizytaZlecenia());
    if (!przychodnia || przychodnia->RodzajObiektu().trimmed() != u"P" || !FdmZlecenia)
        return false;
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const QString typ = MaWiersz(&z) ? TekstJesliJest(z, "TYP") : QString();
    QString raporty = QStringLiteral("WZL");
    if (typ == u"S")
        raporty += QStringLiteral(";SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1");
    else if (typ == u"P" && LiczbaJesliJest(z, "PODTYP") == 1)
        raporty = QStringLiteral("LDJ");
    const TKvnOpenDataField* gabinet = przychodnia->FieldByName(QStringLiteral("gabinet"));
    const TKvnOpenDataField* nazwa = przychodnia->FieldByName(QStringLiteral("NazwaGabinetu"));
    TOpenFormParams params;
    params.Args = {raporty, gabinet ? gabinet->AsInteger() : 0, nazwa ? nazwa->AsString() : QString(),
                   MaWiersz(&z) ? LiczbaJesliJest(z, "KLUCZ") : 0};
    params.ParamObject = przychodnia;
    params.MasterForm = this;
    return OpenForm(FprnHistoriaChoroby, params);
}
