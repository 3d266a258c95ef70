#include "nursing/fRiririvozedu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/fPrzepustkiOddzialu.h"
#include "hospital/ward/tSeekLozka.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControl.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBFieldControl.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/KvnMemoPages.h"
#include "ui/memo/MemoEditUnit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");

} // namespace

TfrmRiririvozedu::TfrmRiririvozedu(QWidget* parent) : TfrmNaOddzialeTemplate(parent) {
    for (KvnDataSource** s : {&srcBadanieMemo, &srcPacjenciMemo, &srcBadanieStron})
        *s = new KvnDataSource(this);
    BudujAkcje();
    BudujStrony();
}

TfrmRiririvozedu::~TfrmRiririvozedu() = default;

// --- Pages ---------------------------------------------------------------------------------------

QWidget* TfrmRiririvozedu::Pole(QWidget* APage, QFormLayout* ALayout, const QString& ACaption,
                                KvnDataSource* ASource, const QString& AField, const QString& ADictionary,
                                bool AEdycja) {
    QWidget* widget = nullptr;
    TKvnControl* control = KvnDBFieldControl(APage, ASource, AField, ADictionary, widget);
    control->SetReadOnly(true);
    if (AEdycja)
        m_edycje << control;
    ALayout->addRow(ACaption, widget);
    return widget;
}

QWidget* TfrmRiririvozedu::Notatka(QWidget* APage, QVBoxLayout* ALayout, const QString& ACaption,
                                   KvnDataSource* ASource, const QString& AField) {
    ALayout->addWidget(new QLabel(ACaption, APage));
    auto* memo = new TKvnDBMemo(APage);
    memo->setObjectName(QStringLiteral("m") + AField);
    memo->SetDataSource(ASource);
    memo->SetDataField(AField);
    memo->SetReadOnly(true);
    m_edycje << memo;
    ALayout->addWidget(memo, 1);
    return memo;
}

void TfrmRiririvozedu::BudujStrony() {
    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);

    NPrzyjecieIWypis = new QWidget(PageControl);
    NPrzyjecieIWypis->setObjectName(QStringLiteral("NPrzyjecieIWypis"));
    PageControl->addTab(NPrzyjecieIWypis, QStringLiteral("Przyjęcie i wypis"));
    auto* p = new QFormLayout(NPrzyjecieIWypis);
    Pole(NPrzyjecieIWypis, p, QStringLiteral("W szpitalu od"), srcDaneRuchu, QStringLiteral("PRZ_DATA"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("do"), srcDaneRuchu, QStringLiteral("WYP_DATA"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("z art. 62"), srcPobyty, QStringLiteral("PRZYJECIE_62"),
         QStringLiteral("TakNie"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("Tryb przyjęcia"), srcPobyty, QStringLiteral("ZGL_TRYB"),
         QStringLiteral("TrybZgloszenia2002"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("Lekarz przyjmujący"), srcPobyty,
         QStringLiteral("OsobyNazwImie"));
    auto* zawiadomic = new TKvnDBMemo(NPrzyjecieIWypis);
    zawiadomic->setObjectName(QStringLiteral("mZawiadomic"));
    zawiadomic->SetDataSource(srcPobytyMemo);
    zawiadomic->SetDataField(QStringLiteral("Zawiadomic"));
    zawiadomic->SetReadOnly(true);
    zawiadomic->setMaximumHeight(60);
    p->addRow(QStringLiteral("W razie potrzeby zawiadomić"), zawiadomic);
    Pole(NPrzyjecieIWypis, p, QStringLiteral("Ks. szpitala"), srcNumeryRuchu, QStringLiteral("Ksiega"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("Ks. oddziału"), srcOddzial, QStringLiteral("NUMER"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("Nr NFZ"), srcPobyty, QStringLiteral("ZGL_NUMER_NFZ"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("Na oddziale od"), srcOddzial, QStringLiteral("PRZ_DATA"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("do"), srcOddzial, QStringLiteral("WYP_DATA"));
    Pole(NPrzyjecieIWypis, p, QStringLiteral("Gł. oddz."), srcOddzial, QStringLiteral("GLOWNY"),
         QStringLiteral("TakNie"));
    // The physician and the bed are changed through their buttons only.
    const auto zPrzyciskiem = [this, p](const QString& caption, const QString& field, QToolButton*& button) {
        auto* wiersz = new QWidget(NPrzyjecieIWypis);
        auto* uklad = new QHBoxLayout(wiersz);
        uklad->setContentsMargins(0, 0, 0, 0);
        button = new QToolButton(wiersz);
        button->setText(QStringLiteral("..."));
        uklad->addWidget(button);
        auto* opis = new TKvnDBEdit(wiersz);
        opis->setObjectName(QStringLiteral("e") + field);
        opis->SetDataSource(srcOddzial);
        opis->SetDataField(field);
        opis->SetReadOnly(true);
        uklad->addWidget(opis, 1);
        p->addRow(caption, wiersz);
    };
    zPrzyciskiem(QStringLiteral("Lek.prowadzący"), QStringLiteral("OsobyNazwImie"), btnLekarz);
    btnLekarz->setObjectName(QStringLiteral("btnLekarz"));
    connect(btnLekarz, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzLekarza(); }); });
    zPrzyciskiem(QStringLiteral("Łóżko, przepustki"), QStringLiteral("OpisLozka"), btnLozko);
    btnLozko->setObjectName(QStringLiteral("btnLozko"));
    btnLozko->setPopupMode(QToolButton::InstantPopup);
    btnLozko->setMenu(new QMenu(btnLozko));
    btnLozko->menu()->addActions({actNaLozko, actZLozka, actPrzepustki});
    Pole(NPrzyjecieIWypis, p, QString(), srcDaneRuchu, QStringLiteral("OpisAnulowania"));
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(NPrzyjecieIWypis);
    p->addRow(rmkPodstawaPrzyjecia);

    NKartaPielegnacji = new QWidget(PageControl);
    NKartaPielegnacji->setObjectName(QStringLiteral("NKartaPielegnacji"));
    PageControl->addTab(NKartaPielegnacji, QStringLiteral("Karta pielęgnacji"));
    auto* k = new QVBoxLayout(NKartaPielegnacji);
    auto* kf = new QFormLayout;
    k->addLayout(kf);
    Pole(NKartaPielegnacji, kf, QStringLiteral("Katogoryzacja opieki"), srcOddzial,
         QStringLiteral("KALK_TYP"), QStringLiteral("1=Kategoria I\n2=Kategoria II\n3=Kategoria III"), true);
    Pole(NKartaPielegnacji, kf, QStringLiteral("Alergie / leki"), srcOddzialMemo,
         QStringLiteral("AlergieLeki"), {}, true);
    Notatka(NKartaPielegnacji, k, QStringLiteral("  Problemy pacjenta w chwili przyjęcia"), srcOddzialMemo,
            QStringLiteral("PielegnacjaPrzyjecie"));
    Notatka(NKartaPielegnacji, k, QStringLiteral("  Wskazówki pielęgnacyjne przy wypisie"), srcOddzialMemo,
            QStringLiteral("PielegnacjaWypis"));
    Notatka(NKartaPielegnacji, k, QStringLiteral("  Czynności pielęgnacyjne / plan opieki"), srcOddzialMemo,
            QStringLiteral("PielegnacjaCzynnosci"));

    // The examination's and the patient's form pages of the ward's sets.
    MemoEditBadanie = EdytorStronMemo(this, PageControl, srcBadanie, srcBadanieMemo,
                                      QStringLiteral("Badanie"), BadanieMemoDataSet);
    MemoEditPacjent = EdytorStronMemo(this, PageControl, srcPacjenci, srcPacjenciMemo,
                                      QStringLiteral("Pacjent"), PacjenciMemoDataSet);
    for (TKvnMemoEditObject* e : {MemoEditBadanie, MemoEditPacjent}) {
        e->SetPopupMenu(frmPopupMenu);
        e->SetReadOnly(true);
        e->OnOdczytZestawu = [e](QObject*) { WczytajZestawStron(*e, 0); };
    }
}

void TfrmRiririvozedu::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    BudujAkcjeEdycji(false);
    BudujAkcjeLozka();
    actPrzepustki = akcja(QStringLiteral("Przepustki"), kForm + QStringLiteral("!EDIT\n"));
    actPrzepustki->setObjectName(QStringLiteral("actPrzepustki"));
    actPrzepustki->OnExecute = [this](QObject*) {
        OpenForm(FfrmPrzepustki,
                 {.Kontekst = TKontekstPrzepustek{FobjSzpitala, GetFormState(QStringLiteral("CANEDIT"))},
                  .Modal = true,
                  .MasterForm = this});
        ReleaseForm(FfrmPrzepustki);
    };

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Pobyt"));
    for (TKvnCustomAction* a :
         {static_cast<TKvnCustomAction*>(actZapisz), static_cast<TKvnCustomAction*>(actAnuluj)}) {
        auto* button = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        button->SetKvnAction(a);
        layout->addWidget(button);
        menu->addAction(a);
        frmPopupMenu->addAction(a);
    }
}

// --- Installation --------------------------------------------------------------------------------

void TfrmRiririvozedu::Powiaz() {
    PowiazPobyt(Kontekst<TKontekstSzpitala>().Szpital);
    FobjSzpitala->SetKvnObject(QStringLiteral("MemoEditBadanie"), MemoEditBadanie);
    FobjSzpitala->SetKvnObject(QStringLiteral("MemoEditPacjent"), MemoEditPacjent);
    if (FdmBadanie)
        srcBadanieMemo->SetDataSet(BadanieMemoDataSet);
    srcPacjenciMemo->SetDataSet(PacjenciMemoDataSet);
    rmkPodstawaPrzyjecia->Install(FobjSzpitala, FdmPobyty->Pobyty(), FdmPobyty->Pobyty(), false, false,
                                  false);
    rmkPodstawaPrzyjecia->SetSkierowaniaDlaZakladu(ZakladOrg());
    rmkPodstawaPrzyjecia->SetBlokada(true);
}

void TfrmRiririvozedu::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (FobjSzpitala && Installed())
        FobjSzpitala->OdlaczZewnetrzneOprogramowanie();
}

void TfrmRiririvozedu::UstawieniaOddzialu() {
    if (!FobjSzpitala)
        return;
    FobjSzpitala->OdlaczZewnetrzneOprogramowanie();
    UstawUprawnieniaArchiwum(FobjSzpitala->Zaklad());
    const KvnDataSet* zaklady = FobjSzpitala->dmZaklady()->Zaklady();
    const QString zestaw1 = TekstZWiersza(zaklady, "ZESTAW1");
    MemoEditBadanie->SetZestaw(zestaw1.isEmpty() ? TekstZWiersza(zaklady, "ZESTAW") : zestaw1);
    MemoEditPacjent->SetZestaw(TekstZWiersza(zaklady, "ZESTAWPAC"));
    FobjSzpitala->PodlaczZewnetrzneOprogramowanie(this, QStringLiteral("P"));
    PageControl->setCurrentWidget(NPrzyjecieIWypis);
}

// --- The physician ------------------------------------------------------------------------------------

void TfrmRiririvozedu::WybierzLekarza() {
    const TKvnOpenDataField* oddzial = FobjSzpitala->FindField(QStringLiteral("OddzialSzpitala"));
    const TKvnOpenDataField* nazwa = FobjSzpitala->FindField(QStringLiteral("NazwaOddzialuSzpitala"));
    const int osoba = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), oddzial ? oddzial->AsInteger() : 0,
                                                    nazwa ? nazwa->AsString() : QString());
    if (osoba > 0)
        PoWyborzeLekarza(osoba);
}

void TfrmRiririvozedu::PoWyborzeLekarza(int AOsoba) {
    KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    DoEdycji(ruch);
    ruch.FieldByName(QStringLiteral("LEKARZ")).SetAsInteger(AOsoba);
    FobjSzpitala->DaneIzbyDoModulow();
}

// --- States ----------------------------------------------------------------------------------------

void TfrmRiririvozedu::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala)
        return;
    const bool canEdit = StanyPobytu(false);
    const bool jestRuch = GetFormState(QStringLiteral("JESTPOBYT"));
    const bool userEdit = GetUserState(QStringLiteral("EDIT"));
    rmkPodstawaPrzyjecia->SetBlokada(true);
    rmkPodstawaPrzyjecia->ActionListKvnTestForm();
    // What actCanEdit gates: its states are the ones set just above.
    const bool edytowalne = jestRuch && canEdit && userEdit;
    for (TKvnControl* c : m_edycje)
        c->SetReadOnly(!edytowalne);
    for (TKvnMemoEditObject* e : {MemoEditBadanie, MemoEditPacjent})
        if (e->ReadOnly() == edytowalne)
            e->SetReadOnly(!edytowalne);
    btnLekarz->setVisible(canEdit);
    btnLozko->setVisible(jestRuch);
}
