#include "nursing/fProceduryPielegniarki.h"

#include "clinic/fDoLaboratorium.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/PoleKoduICD9.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "orders/record/fProceduraOddzialu.h"
#include "orders/record/fZalacznikiRozne.h"
#include "orders/record/gDicomServer.h"
#include "orders/windows/fSkierowanie.h"
#include "orders/windows/fZleceniePielegniarki.h"
#include "orders/windows/fZleceniePrzyjecia.h"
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
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControl.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBFieldControl.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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
const QString kZmiany =
    QStringLiteral("!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");
const QString kPacjent = QStringLiteral("JESTPACJENT\nJESTWIZYTA\n!ODDZIALEDIT\n");
const QString kEdycja = QStringLiteral("Najpierw proszę zakończyć lub anulować edycję");

bool Edytowany_(const KvnDataSet* d) {
    return d && Edytowany(*d);
}

// A radio group of the captions, the first chosen.
QButtonGroup* Grupa(QWidget* AParent, QBoxLayout* ALayout, const QString& ATitle, const QStringList& AOpisy,
                    const QString& ANazwa) {
    auto* box = new QGroupBox(ATitle, AParent);
    box->setObjectName(ANazwa);
    auto* uklad = new QVBoxLayout(box);
    auto* grupa = new QButtonGroup(box);
    for (int n = 0; n < AOpisy.size(); ++n) {
        auto* r = new QRadioButton(AOpisy.at(n), box);
        grupa->addButton(r, n);
        uklad->addWidget(r);
    }
    grupa->button(0)->setChecked(true);
    ALayout->addWidget(box);
    return grupa;
}

} // namespace

TfrmProceduryPielegniarki::TfrmProceduryPielegniarki(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Zlecenia i wykonane procedury"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    for (KvnDataSource** s :
         {&srcPacjenci, &srcZlecenia, &srcPozycjeZlecenia, &srcHistoria, &srcPozycjeHistorii})
        *s = new KvnDataSource(this);
    BudujAkcje();
    Buduj();
    // The orders list opens on its list; the feeding and basic-data tabs wait for a row of theirs.
    pcZlecenia->setCurrentWidget(tsWykazZlecen);
    Zakladka(pcZlecenia, tsZywienieZlecenia, {}, false);
    Zakladka(pcProcedura, tsZywienieProcedury, {}, false);
    Zakladka(pcProcedura, tsDanePodstawowe, QStringLiteral("Dane podstawowe"), true);
    pcProcedura->tabBar()->hide();
}

TfrmProceduryPielegniarki::~TfrmProceduryPielegniarki() = default;

void TfrmProceduryPielegniarki::Zakladka(QTabWidget* APages, QWidget* APage, const QString& ACaption,
                                         bool AVisible) {
    const int index = APages->indexOf(APage);
    if (AVisible && index < 0)
        APages->addTab(APage, ACaption.isEmpty() ? APage->objectName() : ACaption);
    else if (!AVisible && index >= 0)
        APages->removeTab(index);
}

// --- Building ------------------------------------------------------------------------------------

void TfrmProceduryPielegniarki::Buduj() {
    auto* top = new QHBoxLayout(TopPanel);
    lblPacjent = new QLabel(TopPanel);
    lblPacjent->setObjectName(QStringLiteral("lblPacjent"));
    lblPacjent->setStyleSheet(QStringLiteral("font-weight: bold"));
    top->addWidget(lblPacjent, 1);
    auto* splitter = new QSplitter(Qt::Vertical, MainPanel);
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, splitter, 1);
    BudujZlecenia(splitter);
    BudujProcedury(splitter);
    srcPacjenci->OnDataChange = [this](KvnDataSource&, KvnField*) {
        const KvnDataSet* p = srcPacjenci->DataSet();
        const KvnField* opis = MaWiersz(p) ? p->FindField(QStringLiteral("NazwImieAdres")) : nullptr;
        lblPacjent->setText(MaWiersz(p) ? TekstZWiersza(p, "PESEL") + QStringLiteral("  ") +
                                              (opis ? opis->AsString() : QString())
                                        : QString());
    };
    srcZlecenia->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field)
            RunReported([this] { ZmianaZlecenia(); });
    };
    srcHistoria->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field)
            RunReported([this] { ZmianaProcedury(); });
    };
}

void TfrmProceduryPielegniarki::BudujZlecenia(QWidget* AParent) {
    auto* panel = new QWidget(AParent);
    auto* uklad = new QHBoxLayout(panel);
    auto* warunki = new QVBoxLayout;
    uklad->addLayout(warunki);
    rgWarunkiZlecen =
        Grupa(panel, warunki, QStringLiteral("Zlecenia"),
              {QStringLiteral("Bieżące"), QStringLiteral("Do realizacji"), QStringLiteral("Na dzisiaj")},
              QStringLiteral("rgWarunkiZlecen"));
    rgRodzajZlecen = Grupa(panel, warunki, QStringLiteral("Rodzaj zlecenia"),
                           {QStringLiteral("Wszystko"), QStringLiteral("Na badanie lekarskie"),
                            QStringLiteral("Do laboratorium"), QStringLiteral("Na badanie diagnostyczne"),
                            QStringLiteral("Na zabieg"), QStringLiteral("Skierowanie inne"),
                            QStringLiteral("Dla pielęgniarki")},
                           QStringLiteral("rgRodzajZlecen"));
    for (QButtonGroup* g : {rgWarunkiZlecen, rgRodzajZlecen})
        connect(g, &QButtonGroup::idClicked, this, [this] { RunReported([this] { WarunkiZlecenClick(); }); });
    pcZlecenia = new QTabWidget(panel);
    uklad->addWidget(pcZlecenia, 1);
    tsWykazZlecen = new QWidget(pcZlecenia);
    tsWykazZlecen->setObjectName(QStringLiteral("Wykaz zleceń"));
    auto* wykaz = new QVBoxLayout(tsWykazZlecen);
    DataListZlecenia = new TKvnDBGrid(tsWykazZlecen);
    DataListZlecenia->setObjectName(QStringLiteral("DataListZlecenia"));
    DataListZlecenia->SetDataSource(srcZlecenia);
    wykaz->addWidget(DataListZlecenia);
    pcZlecenia->addTab(tsWykazZlecen, tsWykazZlecen->objectName());
    tsZywienieZlecenia = new QWidget(pcZlecenia);
    tsZywienieZlecenia->setObjectName(QStringLiteral("Żywienie dojelitowe"));
    auto* zywienie = new QVBoxLayout(tsZywienieZlecenia);
    DataListPozycjiZlecenia = new TKvnDBGrid(tsZywienieZlecenia);
    DataListPozycjiZlecenia->setObjectName(QStringLiteral("DataListPozycjiZlecenia"));
    DataListPozycjiZlecenia->SetDataSource(srcPozycjeZlecenia);
    zywienie->addWidget(DataListPozycjiZlecenia);
    pcZlecenia->addTab(tsZywienieZlecenia, tsZywienieZlecenia->objectName());
    tsSzczegolyZlecenia = new QWidget(pcZlecenia);
    tsSzczegolyZlecenia->setObjectName(QStringLiteral("Szczegóły/uwagi zlecenia"));
    auto* szczegoly = new QVBoxLayout(tsSzczegolyZlecenia);
    for (const char* pole : {"UWAGI", "OpisDlaPielegniarki"}) {
        auto* m = new TKvnDBMemo(tsSzczegolyZlecenia);
        m->setObjectName(QStringLiteral("mZlecenie") + QString::fromLatin1(pole));
        m->SetDataSource(srcZlecenia);
        m->SetDataField(QString::fromLatin1(pole));
        m->SetReadOnly(true);
        szczegoly->addWidget(m);
    }
    pcZlecenia->addTab(tsSzczegolyZlecenia, tsSzczegolyZlecenia->objectName());
    for (TKvnDBGrid* g : {DataListZlecenia, DataListPozycjiZlecenia})
        g->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
            RunReported([&] { GridColumnDialog(grid, column); });
        };
    connect(DataListZlecenia, &QAbstractItemView::doubleClicked, this, [this] {
        if (actOpisZlecenia->isEnabled())
            RunReported([this] { OpisZlecenia(); });
    });
}

void TfrmProceduryPielegniarki::BudujProcedury(QWidget* AParent) {
    auto* panel = new QWidget(AParent);
    auto* uklad = new QHBoxLayout(panel);
    auto* lewy = new QVBoxLayout;
    uklad->addLayout(lewy);
    rgRodzajProcedur =
        Grupa(panel, lewy, QStringLiteral("Rodzaj procedury"),
              {QStringLiteral("Wszystkie"), QStringLiteral("Badanie lekarskie"),
               QStringLiteral("Badanie laboratoryjne"), QStringLiteral("Badanie diagnostyczne"),
               QStringLiteral("Zabieg"), QStringLiteral("Operacja"), QStringLiteral("Pielęgniarka"),
               QStringLiteral("Psycholog")},
              QStringLiteral("rgRodzajProcedur"));
    connect(rgRodzajProcedur, &QButtonGroup::idClicked, this,
            [this] { RunReported([this] { RodzajProceduryClick(); }); });
    auto* lblICD9 = new QLabel(QStringLiteral("szukaj wg &ICD-9"), panel);
    eICD9 = new QLineEdit(panel);
    eICD9->setObjectName(QStringLiteral("eICD9"));
    eICD9->setInputMask(QStringLiteral("99.99999"));
    eICD9->installEventFilter(this);
    lblICD9->setBuddy(eICD9);
    lewy->addWidget(lblICD9);
    lewy->addWidget(eICD9);
    lewy->addStretch(1);
    auto* prawy = new QSplitter(Qt::Vertical, panel);
    uklad->addWidget(prawy, 1);
    DataList = new TKvnDBGrid(prawy);
    DataList->setObjectName(QStringLiteral("DataList"));
    DataList->SetDataSource(srcHistoria);
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    connect(DataList, &QAbstractItemView::doubleClicked, this, [this] {
        if (actOpisProcedury->isEnabled())
            RunReported([this] { OpisProcedury(); });
    });
    pcProcedura = new QTabWidget(prawy);
    tsDanePodstawowe = new QWidget(pcProcedura);
    tsDanePodstawowe->setObjectName(QStringLiteral("Dane podstawowe"));
    auto* f = new QFormLayout(tsDanePodstawowe);
    const auto pole = [this](QWidget* page, QFormLayout* form, KvnDataSource* src, const QString& caption,
                             const char* name, bool zmiany, const QString& slownik = {}) -> QWidget* {
        QWidget* w = nullptr;
        TKvnControl* c = KvnDBFieldControl(page, src, QString::fromLatin1(name), slownik, w);
        c->SetReadOnly(true);
        if (zmiany)
            m_edycje << w;
        form->addRow(caption, w);
        return w;
    };
    pole(tsDanePodstawowe, f, srcHistoria, QString(), "OpisTypu", false);
    pole(tsDanePodstawowe, f, srcHistoria, QStringLiteral("Gdzie wykonano"), "NazwaZakladu", false);
    pole(tsDanePodstawowe, f, srcHistoria, QStringLiteral("ICD-9"), "MKPM", false);
    auto* kto = new QWidget(tsDanePodstawowe);
    auto* ktoUklad = new QHBoxLayout(kto);
    ktoUklad->setContentsMargins(0, 0, 0, 0);
    btnOsoba = new QToolButton(kto);
    btnOsoba->setObjectName(QStringLiteral("btnOsoba"));
    btnOsoba->setText(QStringLiteral("..."));
    connect(btnOsoba, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzWykonawce(); }); });
    ktoUklad->addWidget(btnOsoba);
    auto* osoba = new TKvnDBEdit(kto);
    osoba->setObjectName(QStringLiteral("eOsobyNazwImie"));
    osoba->SetDataSource(srcHistoria);
    osoba->SetDataField(QStringLiteral("OsobyNazwImie"));
    osoba->SetReadOnly(true);
    ktoUklad->addWidget(osoba, 1);
    f->addRow(QStringLiteral("Kto wykonał"), kto);
    pole(tsDanePodstawowe, f, srcHistoria, QStringLiteral("Zlecenie"), "OpisZlecenia", false);
    pole(tsDanePodstawowe, f, srcHistoria, QString(), "OpisDolaczeniaDoInnegoPobytu", false);
    auto* doKasy = new QHBoxLayout;
    for (const char* name : {"DOKASY", "DOSTATYSTYKI"}) {
        auto* combo = new TKvnDBComboBox(tsDanePodstawowe);
        combo->setObjectName(QStringLiteral("e") + QString::fromLatin1(name));
        combo->SetDataSource(srcHistoria);
        combo->SetDataField(QString::fromLatin1(name));
        combo->SetDictionary(QStringLiteral("TakNie"));
        combo->SetReadOnly(true);
        m_edycje << combo;
        doKasy->addWidget(combo);
    }
    f->addRow(QStringLiteral("Do NFZ / Statystyki"), doKasy);
    pole(tsDanePodstawowe, f, srcHistoria, QStringLiteral("Ilość"), "ILOSC", true);
    pole(tsDanePodstawowe, f, srcHistoria, QStringLiteral("Załączniki"), "Zalaczniki", false);
    pole(tsDanePodstawowe, f, srcHistoria, QStringLiteral("Nazwa"), "OpisProcedury", false);
    pole(tsDanePodstawowe, f, srcHistoria, QStringLiteral("Kod NFZ"), "MKPM_NFZ", false);
    auto* kiedy = new QHBoxLayout;
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* d = new TKvnDBDateTimePicker(tsDanePodstawowe);
        d->SetKind(rodzaj);
        d->SetDataSource(srcHistoria);
        d->SetDataField(QStringLiteral("DATA"));
        d->SetReadOnly(true);
        m_edycje << d;
        kiedy->addWidget(d);
    }
    f->addRow(QStringLiteral("Data"), kiedy);
    auto* uwagi = new TKvnDBMemo(tsDanePodstawowe);
    uwagi->setObjectName(QStringLiteral("mUWAGI"));
    uwagi->SetDataSource(srcHistoria);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    uwagi->SetReadOnly(true);
    m_edycje << uwagi;
    f->addRow(QStringLiteral("Uwagi"), uwagi);
    pcProcedura->addTab(tsDanePodstawowe, tsDanePodstawowe->objectName());

    tsZywienieProcedury = new QWidget(pcProcedura);
    tsZywienieProcedury->setObjectName(QStringLiteral("Żywienie dojelitowe"));
    auto* z = new QFormLayout(tsZywienieProcedury);
    pole(tsZywienieProcedury, z, srcPozycjeHistorii, QStringLiteral("Doba"), "DOBA", false,
         QStringLiteral("DobaDojelit"));
    pole(tsZywienieProcedury, z, srcPozycjeHistorii, QStringLiteral("Czas"), "CZAS", true);
    pole(tsZywienieProcedury, z, srcPozycjeHistorii, QStringLiteral("Rodzaj stosowanego preparatu"),
         "PREPARAT", true);
    pole(tsZywienieProcedury, z, srcPozycjeHistorii, QStringLiteral("Szybkość podaży"), "SZYBKOSC", true);
    pole(tsZywienieProcedury, z, srcPozycjeHistorii, QStringLiteral("kcl"), "KCL", true);
    pole(tsZywienieProcedury, z, srcPozycjeHistorii, QStringLiteral("Objętość (ml)"), "OBJETOSC", true);
    pcProcedura->addTab(tsZywienieProcedury, tsZywienieProcedury->objectName());
}

void TfrmProceduryPielegniarki::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states, const char* name) {
        auto* a = NowaAkcja<TKvnAction>(list, caption, states);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    const auto transakcja = [list](const QString& caption, const QString& states, const char* name) {
        auto* a = NowaAkcja<TKvnDBAction>(list, caption, states);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    const auto powiadom = [this](QObject*) {
        if (FobjSzpitala)
            FobjSzpitala->Powiadom();
    };
    actOpisZlecenia = akcja(QStringLiteral("Dane zlecenia"), kForm + QStringLiteral("JESTZLECENIE\n!EDIT\n"),
                            "actOpisZlecenia");
    actOpisZlecenia->OnExecute = [this](QObject*) { OpisZlecenia(); };
    actZeZlecenia = transakcja(
        QStringLiteral("Ze zlecenia"),
        kForm + kPacjent + kZmiany + QStringLiteral("!EDIT\nDOWYKONANIA\n[USER]\nEDIT\n"), "actZeZlecenia");
    actZeZlecenia->BeforeTransaction = [this](QObject*) {
        if (!Question(QStringLiteral("Czy utworzyć opis procedury na podstawie zlecenia ?")))
            throw EKvnAbort();
        const KvnDataSet& z = *FdmZlecenia->Zlecenia();
        if (TekstZWiersza(&z, "RODZAJ") == u"S" &&
            z.FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime().date() <
                KvnClock::Instance().Now().date() &&
            !Question(QStringLiteral("Zlecenie stałe jest już nieaktualne\n\rCzy mimo to je wykonać ?")))
            throw EKvnAbort();
    };
    actZeZlecenia->InsideTransaction = [this](QObject*) { ProceduraZeZlecenia(); };
    actZeZlecenia->AfterCommit = powiadom;
    actNowaProcedura =
        transakcja(QStringLiteral("szu&Kaj"),
                   kForm + kPacjent + kZmiany + QStringLiteral("!EDIT\n[USER]\nEDIT\n"), "actNowaProcedura");
    actNowaProcedura->BeforeTransaction = [this](QObject*) {
        m_wybranaProcedura = WybierzProcedure();
        if (m_wybranaProcedura <= 0)
            throw EKvnAbort();
    };
    actNowaProcedura->InsideTransaction = [this](QObject*) { NowaProcedura(m_wybranaProcedura); };
    actNowaProcedura->AfterCommit = powiadom;
    actZapisz = transakcja(QStringLiteral("&Zapisz"), kForm + QStringLiteral("ISDATA\nEDIT\n[USER]\nEDIT\n"),
                           "actZapisz");
    actZapisz->InsideTransaction = [this](QObject*) {
        KvnDataSet& h = *FdmHistoria->Historia();
        if (Edytowany(h)) {
            const bool zmiana = h.State() == KvnDataSetState::Edit;
            const int zlecenie = Liczba(h, "ZLECENIE");
            FobjSzpitala->ZapiszProcedureOddzialu();
            if (zmiana && zlecenie > 0)
                OtworzZlecenia();
        }
        if (Edytowany_(FdmHistoria->PozLeczDojelit()))
            FdmHistoria->PozLeczDojelitZapisz();
    };
    actZapisz->AfterCommit = powiadom;
    actAnuluj = akcja(QStringLiteral("&Anuluj"), kForm + QStringLiteral("ISDATA\nEDIT\n"), "actAnuluj");
    actAnuluj->OnExecute = [this](QObject*) {
        FdmHistoria->HistoriaAnuluj();
        if (Edytowany_(FdmHistoria->PozLeczDojelit()))
            FdmHistoria->PozLeczDojelitAnuluj();
    };
    actUsun = transakcja(QStringLiteral("Usuń"),
                         kWizyta + QStringLiteral("ISDATA\n!EDIT\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
                             QStringLiteral("[USER]\nEDIT\n"),
                         "actUsun");
    actUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć dane procedury z systemu ?")))
            throw EKvnAbort();
    };
    actUsun->InsideTransaction = [this](QObject*) { UsunProcedure(); };
    actUsun->AfterCommit = powiadom;
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kWizyta + QStringLiteral("ISDATA\nBIEZACA\n!ANULOWANAPROCEDURA\n") + kZmiany +
                                QStringLiteral("[USER]\nEDIT\n"));
    actGridEnabled = new TKvnCustomAction(list);
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
    const QString procedura =
        kForm + kPacjent + QStringLiteral("SAPROCEDURYPACJENTA\n!EDYCJAZEWNETRZNA\n!EDIT\n");
    actOpisProcedury = akcja(QStringLiteral("Dane procedury"), procedura, "actOpisProcedury");
    actOpisProcedury->OnExecute = [this](QObject*) { OpisProcedury(); };
    actZalaczniki =
        akcja(QStringLiteral("Załączniki"), procedura + QStringLiteral("ZALACZNIKI\n"), "actZalaczniki");
    actZalaczniki->OnExecute = [this](QObject*) {
        const KvnDataSet& h = *FdmHistoria->Historia();
        TfrmZalacznikiRozne::Pokaz(
            Liczba(h, "GRAFIKA"), Liczba(h, "KLUCZ"), GetFormState(QStringLiteral("CANEDIT")), {},
            FobjSzpitala, this,
            [this](TKvnClientDataSet* d) { PoZmianieZalacznikow(MaWiersz(d) ? Liczba(*d, "klucz") : 0); });
    };
    actDICOM = akcja(QStringLiteral("DICOM"), procedura + QStringLiteral("DICOM\n"), "actDICOM");
    actDICOM->OnExecute = [this](QObject*) {
        // Whatever stops the acquisition is told, not raised: nothing is attached.
        try {
            QPointer<TdlgDicomServer> dialog = new TdlgDicomServer();
            dialog->objDaneWizyty = FobjSzpitala;
            if (!ExecuteDialog(dialog, {FOpisDICOM}, FobjSzpitala, true, this))
                return;
            const QString pliki = TdlgDicomServer::OdebraneObrazyDICOM();
            TdlgDicomServer::OdebraneObrazyDICOM().clear();
            const KvnDataSet& h = *FdmHistoria->Historia();
            TfrmZalacznikiRozne::Pokaz(Liczba(h, "GRAFIKA"), Liczba(h, "KLUCZ"),
                                       GetFormState(QStringLiteral("CANEDIT")), pliki, FobjSzpitala, this,
                                       [this](TKvnClientDataSet* d) {
                                           PoZmianieZalacznikow(MaWiersz(d) ? Liczba(*d, "klucz") : 0);
                                       });
        } catch (const EKvnAbort&) {
        } catch (const EKvnError& e) {
            ShowMsg(QStringLiteral("Brak obsługi DICOM na tym komputerze\n\r") + e.Message());
        }
    };
    actDICOM->setVisible(false);

    // The popup in the order of the list's work; the side panel and the menu carry the same.
    frmPopupMenu->addAction(actOpisZlecenia);
    frmPopupMenu->addSeparator();
    const QList<std::pair<TKvnCustomAction*, const char*>> pozycje = {{actZeZlecenia, "Ze zlecenia"},
                                                                      {actNowaProcedura, "Nowa procedura"},
                                                                      {actZapisz, "Zapisz zmiany"},
                                                                      {actAnuluj, "Anuluj zmiany"},
                                                                      {actUsun, "Usuń procedurę"},
                                                                      {nullptr, nullptr},
                                                                      {actOpisProcedury, "Dane procedury"},
                                                                      {actZalaczniki, "Załączniki"},
                                                                      {actDICOM, "DICOM"}};
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Procedury"));
    menu->addAction(actOpisZlecenia);
    for (const auto& [a, opis] : pozycje) {
        if (!a) {
            frmPopupMenu->addSeparator();
            continue;
        }
        QAction* p = frmPopupMenu->addAction(QString::fromUtf8(opis));
        p->setVisible(a->isVisible());
        p->setEnabled(a->isEnabled());
        connect(p, &QAction::triggered, a, &QAction::trigger);
        connect(a, &QAction::changed, p, [a, p] {
            p->setEnabled(a->isEnabled());
            p->setVisible(a->isVisible());
        });
        menu->addAction(a);
        auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
        b->SetKvnAction(a);
        layout->addWidget(b);
    }
    frmPopupMenu->addSeparator();
}

// --- Installation --------------------------------------------------------------------------------

void TfrmProceduryPielegniarki::Powiaz() {
    FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    FdmPacjenci = FobjSzpitala->dmPacjenci();
    FdmZlecenia = FobjSzpitala->dmZlecenia();
    FdmHistoria = FobjSzpitala->dmHistoria();
    srcPacjenci->SetDataSet(FdmPacjenci->Pacjenci());
    srcZlecenia->SetDataSet(FdmZlecenia->Zlecenia());
    srcPozycjeZlecenia->SetDataSet(FdmZlecenia->PozLeczDojelit());
    srcHistoria->SetDataSet(FdmHistoria->Historia());
    srcPozycjeHistorii->SetDataSet(FdmHistoria->PozLeczDojelit());
    const auto kolumny = [](TKvnDBGrid* grid,
                            std::initializer_list<std::pair<const char*, const char*>> lista) {
        for (const auto& [pole, tytul] : lista)
            grid->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
        grid->ColumnsChanged();
    };
    kolumny(DataListZlecenia, {{"DATA", "Z dnia"},
                               {"NA_KIEDY", "Na/do kiedy"},
                               {"OpisSerii", " "},
                               {"OpisZlecenia", " "},
                               {"OpisDlaPielegniarki", "Opis zlecenia"}});
    kolumny(DataListPozycjiZlecenia, {{"OpisDoby", "Doba"},
                                      {"cCzas", "Czas"},
                                      {"cPreparat", "Preparat"},
                                      {"cSzybkosc", "Szybkość podaży"},
                                      {"KCL", "kcl"},
                                      {"OBJETOSC", "objętość"},
                                      {"IlPodan", "il.podań"}});
    kolumny(DataList, {{"OpisDolaczeniaDoInnegoPobytu", " "},
                       {"DATA", "Data"},
                       {"MKPM", "ICD 9"},
                       {"DOSTATYSTYKI", "Stat"},
                       {"DOKASY", "NFZ"},
                       {"ILOSC", "Ilość"},
                       {"OpisProcedury", "Nazwa"},
                       {"NazwaZakladu", "Gdzie"},
                       {"OsobyNazwImie", "Kto"}});
    if (KvnField* data = FdmHistoria->Historia()->FindField(QStringLiteral("DATA")))
        data->SetDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    TobjSzpitala& o = *FobjSzpitala;
    o.FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("RodzajZlecenGabinetu"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("OpisRodzajuZlecenGabinetu"))
        ->SetAsString(rgRodzajZlecen->button(0)->text());
    o.FieldByName(QStringLiteral("TylkoZleceniaBiezacegoGabinetu"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("OpisRodzajuProcedurGabinetu"))
        ->SetAsString(rgRodzajProcedur->button(0)->text());
    o.FieldByName(QStringLiteral("WarunkiProcedurGabinetu"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("TylkoProceduryBiezacegoGabinetu"))->SetAsBoolean(false);
    pcProcedura->setCurrentWidget(tsDanePodstawowe);
}

void TfrmProceduryPielegniarki::Install() {
    if (!Installed())
        Powiaz();
    TkvnEditForm::Install();
    actZalaczniki->setVisible(TdmDataBase::GlobalRequired().Dokumenty());
    KvnTestForm();
}

void TfrmProceduryPielegniarki::UstawieniaDICOM() {
    FOpisDICOM = TfrmHistoriaTemplate::OpisDICOM(FobjSzpitala);
    actDICOM->setVisible(TfrmHistoriaTemplate::DicomWlaczony(FOpisDICOM));
}

// --- The lists -------------------------------------------------------------------------------------

void TfrmProceduryPielegniarki::OtworzZlecenia() {
    if (!FobjSzpitala)
        return;
    const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    FdmZlecenia->ZleceniaOtworz(*FobjSzpitala, true, TekstZWiersza(pobyty, "SKR_ROOT"),
                                TekstZWiersza(pobyty, "SKR_EXTENSION"));
    if (TKvnClientDataSet* z = FdmZlecenia->Zlecenia(); z->Active())
        z->Last();
}

void TfrmProceduryPielegniarki::OtworzProcedury() {
    if (!FobjSzpitala)
        return;
    FdmHistoria->HistoriaOtworz(*FobjSzpitala);
    if (TKvnClientDataSet* h = FdmHistoria->Historia(); h->Active())
        h->Last();
}

void TfrmProceduryPielegniarki::WarunkiZlecenClick() {
    if (!FobjSzpitala)
        return;
    const int warunki = rgWarunkiZlecen->checkedId();
    FobjSzpitala->FieldByName(QStringLiteral("WarunkiZlecenGabinetu"))
        ->SetAsInteger(warunki == 2 ? 3 : warunki);
    FobjSzpitala->FieldByName(QStringLiteral("RodzajZlecenGabinetu"))
        ->SetAsInteger(rgRodzajZlecen->checkedId());
    FobjSzpitala->FieldByName(QStringLiteral("OpisRodzajuZlecenGabinetu"))
        ->SetAsString(rgRodzajZlecen->checkedButton()->text());
    OtworzZlecenia();
    KvnTestForm();
}

void TfrmProceduryPielegniarki::RodzajProceduryClick() {
    if (!FobjSzpitala)
        return;
    FobjSzpitala->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))
        ->SetAsInteger(rgRodzajProcedur->checkedId());
    FobjSzpitala->FieldByName(QStringLiteral("OpisRodzajuProcedurGabinetu"))
        ->SetAsString(rgRodzajProcedur->checkedButton()->text());
    OtworzProcedury();
    KvnTestForm();
}

void TfrmProceduryPielegniarki::PokazWszystkieProcedury() {
    if (FobjSzpitala->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->AsInteger() != 0) {
        rgRodzajProcedur->button(0)->setChecked(true);
        FobjSzpitala->FieldByName(QStringLiteral("RodzajProcedurGabinetu"))->SetAsInteger(0);
        FobjSzpitala->FieldByName(QStringLiteral("OpisRodzajuProcedurGabinetu"))
            ->SetAsString(rgRodzajProcedur->button(0)->text());
        OtworzProcedury();
    }
    DataList->CloseFilter();
}

void TfrmProceduryPielegniarki::ZmianaZlecenia() {
    const KvnDataSet* z = FdmZlecenia ? FdmZlecenia->Zlecenia() : nullptr;
    if (MaWiersz(z) && TekstZWiersza(z, "TYP") == u"P" && Liczba(*z, "PODTYP") == 1) {
        Zakladka(pcZlecenia, tsZywienieZlecenia, {}, true);
        pcZlecenia->tabBar()->moveTab(pcZlecenia->indexOf(tsZywienieZlecenia), 1);
        FdmZlecenia->PozLeczDojelitOpenZlec(Liczba(*z, "KLUCZ"), false, false);
        pcZlecenia->setCurrentWidget(tsZywienieZlecenia);
        return;
    }
    Zakladka(pcZlecenia, tsZywienieZlecenia, {}, false);
    if (FdmZlecenia)
        FdmZlecenia->PozLeczDojelitWyczysc();
    pcZlecenia->setCurrentWidget(tsWykazZlecen);
}

void TfrmProceduryPielegniarki::ZmianaProcedury() {
    const KvnDataSet* h = FdmHistoria ? FdmHistoria->Historia() : nullptr;
    // An entry in insert keeps the positions it is being given.
    if (Edytowany_(h))
        return;
    if (MaWiersz(h) && TekstZWiersza(h, "ZL_Typ") == u"P" && Liczba(*h, "ZL_PodTyp") == 1) {
        Zakladka(pcProcedura, tsZywienieProcedury, {}, true);
        pcProcedura->tabBar()->show();
        FdmHistoria->PozLeczDojelitOpenHist(Liczba(*h, "KLUCZ"));
        return;
    }
    Zakladka(pcProcedura, tsZywienieProcedury, {}, false);
    pcProcedura->tabBar()->hide();
    if (FdmHistoria)
        FdmHistoria->PozLeczDojelitWyczysc();
    pcProcedura->setCurrentWidget(tsDanePodstawowe);
}

// --- New procedures --------------------------------------------------------------------------------

int TfrmProceduryPielegniarki::WybierzProcedure() {
    const int oddzial = FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    const QString nazwa = FobjSzpitala->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString();
    const bool nfz = TdmZaklady::UstawieniaZakladu(oddzial).ReadAsBoolean(
        QStringLiteral("Domyslne"), QStringLiteral("ProceduryNFZ"), false);
    return TskProcedury::Wybierz(this, {oddzial, nazwa, nfz});
}

void TfrmProceduryPielegniarki::NowaProcedura(int AProcedura) {
    PokazWszystkieProcedury();
    FobjSzpitala->UtworzProcedureOddzialu(AProcedura, 1);
    FdmHistoria->HistoriaZapisz();
}

// The entry made by its code goes through one transaction like the look-up's: a failed save leaves
// no entry half made.
void TfrmProceduryPielegniarki::SzukajICD9(const QString& AKod) {
    const int procedura = ProceduraKoduICD9(AKod);
    if (procedura == 0)
        return;
    WTransakcji(this, [&] { NowaProcedura(procedura); });
    FobjSzpitala->Powiadom();
}

void TfrmProceduryPielegniarki::ProceduraZeZlecenia() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const int zlecenie = Liczba(z, "KLUCZ");
    PokazWszystkieProcedury();
    FobjSzpitala->UtworzProcedureOddzialu(Liczba(z, "PROCEDURA"), 1);
    KvnDataSet& h = *FdmHistoria->Historia();
    h.FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(zlecenie);
    FdmHistoria->HistoriaZapisz();
    if (!z.Locate(QStringLiteral("KLUCZ"), zlecenie))
        return;
    // A standing order stays open for the next time; a one-off one is done by this entry.
    if (TekstZWiersza(&z, "RODZAJ") == u"J") {
        DoEdycji(z);
        z.FieldByName(QStringLiteral("ZDARZENIE")).SetAsInteger(Liczba(h, "KLUCZ"));
        z.FieldByName(QStringLiteral("WYK_DATA"))
            .SetAsDateTime(h.FieldByName(QStringLiteral("DATA")).AsDateTime());
        z.FieldByName(QStringLiteral("WYK_OSOBA"))
            .SetAsVariant(h.FieldByName(QStringLiteral("OSOBA")).AsVariant());
        z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("W"));
        FdmZlecenia->ZleceniaZapisz();
        z.Locate(QStringLiteral("KLUCZ"), zlecenie);
    }
    const KvnDataSet* pozycje = FdmZlecenia->PozLeczDojelit();
    if (TekstZWiersza(&z, "TYP") == u"P" && Liczba(z, "PODTYP") == 1 && MaWiersz(pozycje)) {
        FdmHistoria->PozLeczDojelitOpenHist(Liczba(h, "KLUCZ"));
        FdmHistoria->PozLeczDojelitAppend(zlecenie, Liczba(h, "KLUCZ"));
        KvnDataSet& p = *FdmHistoria->PozLeczDojelit();
        p.FieldByName(QStringLiteral("DOPOZYCJI")).SetAsInteger(Liczba(*pozycje, "POZYCJA"));
        p.FieldByName(QStringLiteral("CZAS"))
            .SetAsString(pozycje->FieldByName(QStringLiteral("cCzas")).AsString());
        for (const char* pole : {"DOBA", "PREPARAT", "SZYBKOSC", "KCL", "OBJETOSC"})
            p.FieldByName(QString::fromLatin1(pole))
                .SetAsVariant(pozycje->FieldByName(QString::fromLatin1(pole)).AsVariant());
        FdmHistoria->PozLeczDojelitZapisz();
        FdmZlecenia->PozLeczDojelitOpenZlec(zlecenie, false, false);
    }
}

void TfrmProceduryPielegniarki::UsunProcedure() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    KvnDataSet& h = *FdmHistoria->Historia();
    const int klucz = Liczba(h, "KLUCZ");
    KvnDataSet& pozycje = *FdmHistoria->PozLeczDojelit();
    if (MaWiersz(&pozycje) && Liczba(pozycje, "HISTORIA") == klucz) {
        pozycje.Delete();
        pozycje.ApplyUpdates(0);
        if (FdmZlecenia->PozLeczDojelit()->Active() && MaWiersz(FdmZlecenia->Zlecenia()))
            FdmZlecenia->PozLeczDojelitOpenZlec(Liczba(*FdmZlecenia->Zlecenia(), "KLUCZ"), false, false);
    }
    const int zlecenie = Liczba(h, "ZLECENIE");
    FdmHistoria->HistoriaUsun();
    if (zlecenie > 0)
        OtworzZlecenia();
}

// --- Data windows and look-ups -----------------------------------------------------------------------

void TfrmProceduryPielegniarki::OpisProcedury() {
    if (FobjSzpitala->EdycjaOddzialu())
        throw EKvnError(kEdycja);
    QPointer<TfrmProceduraOddzialu> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Kontekst = TKontekstSzpitala{FobjSzpitala},
                    .Modal = true,
                    .MasterForm = this,
                    .ZakladOrg = FobjSzpitala->Zaklad(),
                    .NazwaZakladuOrg = NazwaZakladuOrg()});
    OtworzProcedury();
    KvnTestForm();
}

void TfrmProceduryPielegniarki::OpisZlecenia() {
    if (FobjSzpitala->EdycjaOddzialu())
        throw EKvnError(kEdycja);
    const QString typ = TekstZWiersza(FdmZlecenia->Zlecenia(), "TYP");
    const TOpenFormParams params{.Modal = true,
                                 .MasterForm = this,
                                 .ZakladOrg = FobjSzpitala->Zaklad(),
                                 .NazwaZakladuOrg = NazwaZakladuOrg()};
    // The nurse only reads the ward's orders.
    const auto otworz = [&params, this](auto* wzor) {
        QPointer<std::remove_pointer_t<decltype(wzor)>> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        TOpenFormParams zlecenie = params;
        zlecenie.Kontekst = TKontekstZlecenia{.Wizyta = FobjSzpitala, .Blokada = true};
        OpenForm(okno, zlecenie);
    };
    if (typ == u"B" || typ == u"G" || typ == u"A")
        otworz(static_cast<TfrmZleceniePrzyjecia*>(nullptr));
    else if (typ == u"S")
        otworz(static_cast<TfrmSkierowanie*>(nullptr));
    else if (typ == u"P")
        otworz(static_cast<TfrmZleceniePielegniarki*>(nullptr));
    else if (typ == u"L") {
        // The nurse sees a laboratory order as the ward wrote it: locked, without the institution.
        TOpenFormParams lab = params;
        lab.Args = {Liczba(*FdmZlecenia->Zlecenia(), "WYK_ZAKLAD"), true, false, true};
        lab.ParamObject = FobjSzpitala;
        QPointer<TfrmDoLaboratorium> okno;
        const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
        OpenForm(okno, lab);
    }
    // Other types have no window here.
}

void TfrmProceduryPielegniarki::WybierzWykonawce() {
    const int osoba = TskOsoby::WybierzOsobeZakladu(
        this, QChar(u'L'), FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(),
        FobjSzpitala->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString());
    if (osoba <= 0)
        return;
    KvnDataSet& h = *FdmHistoria->Historia();
    DoEdycji(h);
    h.FieldByName(QStringLiteral("OSOBA")).SetAsInteger(osoba);
}

void TfrmProceduryPielegniarki::PoZmianieZalacznikow(int AKlucz) {
    KvnDataSet& h = *FdmHistoria->Historia();
    DoEdycji(h);
    if (AKlucz > 0 && Liczba(h, "GRAFIKA") <= 0)
        h.FieldByName(QStringLiteral("GRAFIKA")).SetAsInteger(AKlucz);
    else
        h.FieldByName(QStringLiteral("GRAFIKA")).Clear();
    FdmHistoria->HistoriaZapisz();
}

bool TfrmProceduryPielegniarki::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eICD9 && ZdarzeniePolaICD9(*eICD9, *event, [this](const QString& kod) {
            if (actNowaProcedura->isEnabled())
                SzukajICD9(kod);
        }))
        return true;
    return TkvnEditForm::eventFilter(watched, event);
}

// --- States ------------------------------------------------------------------------------------------

void TfrmProceduryPielegniarki::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FobjSzpitala)
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    const KvnDataSet* h = FdmHistoria->Historia();
    const KvnDataSet* z = FdmZlecenia->Zlecenia();
    const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    const bool wiersz = MaWiersz(h);
    const bool wizyta = MaWiersz(pobyty);
    stan("SAPROCEDURYPACJENTA", wiersz);
    stan("JESTZLECENIE", MaWiersz(z));
    stan("JESTPACJENT", MaWiersz(FdmPacjenci->Pacjenci()));
    stan("JESTWIZYTA", wizyta);
    stan("DOWYKONANIA", MaWiersz(z) && TekstZWiersza(z, "TYP") == u"P" && TekstZWiersza(z, "STAN") == u"D" &&
                            Liczba(*z, "PROCEDURA") > 0);
    const bool edycja = Edytowany_(h) || Edytowany_(FdmHistoria->PozLeczDojelit());
    stan("EDIT", edycja);
    stan("ODDZIALEDIT", FobjSzpitala->EdycjaOddzialu());
    const bool anulowanaProcedura = TekstZWiersza(h, "ANULOWANO") == u"T";
    stan("ANULOWANAPROCEDURA", anulowanaProcedura);
    const bool anulowana =
        TekstZWiersza(pobyty, "ANULOWANO") == u"T" || TekstZWiersza(ruch, "ANULOWANO") == u"T";
    stan("ANULOWANAWIZYTA", anulowana);
    // The entry belongs to this ward stay.
    const bool biezaca = wiersz && Liczba(*h, "POBYT") == FobjSzpitala->Pobyt() &&
                         Liczba(*h, "ZAKLAD") == FobjSzpitala->Zaklad() &&
                         Liczba(*h, "WIZYTA") == FobjSzpitala->Wizyta();
    stan("BIEZACA", biezaca);
    stan("EDYCJAZEWNETRZNA", false);
    stan("BLOKADAZEWNETRZNA", FBlokadaZewnetrzna);
    const bool isData = wizyta && wiersz;
    stan("ISDATA", isData);
    const bool archiwum = !FobjSzpitala->FCanEditDaneOddzialu;
    stan("ARCHIWUM", archiwum);
    const bool userEdit = GetUserState(QStringLiteral("EDIT"));
    const bool canEdit = isData && biezaca && !anulowana && !anulowanaProcedura && !FBlokadaZewnetrzna &&
                         !archiwum && userEdit;
    stan("CANEDIT", canEdit);
    const bool zmiany = userEdit && biezaca && !archiwum;
    stan("ZALACZNIKI", zmiany || (wiersz && Liczba(*h, "GRAFIKA") > 0));
    stan("DICOM", zmiany);
    for (QWidget* w : m_edycje)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!canEdit);
    btnOsoba->setVisible(canEdit);
    for (QWidget* w : {static_cast<QWidget*>(DataListZlecenia), static_cast<QWidget*>(DataList)})
        w->setEnabled(!edycja);
    for (QButtonGroup* g : {rgWarunkiZlecen, rgRodzajZlecen, rgRodzajProcedur})
        for (QAbstractButton* b : g->buttons())
            b->setEnabled(!edycja);
}
