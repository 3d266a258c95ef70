#include "orders/record/tmpFarmakoterapia.h"

#include "prescriptions/medicines/gPHI_OpisProduktu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/medfunc/MedFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/visit/oDaneWizyty.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Visit 0 of the visit-data object is the visit 1 of its entries.
int Wizyta(int wizyta) {
    return wizyta == 0 ? 1 : wizyta;
}

double Kwota(double value) {
    return std::round(value * 100.0 + std::copysign(1e-7, value)) / 100.0;
}

QDateTime Dzien(const QDateTime& d) {
    return QDateTime(d.date(), QTime(0, 0));
}

} // namespace

TfrmFarmakoterapiaTemplate::TfrmFarmakoterapiaTemplate(QWidget* parent)
    : TfrmDokumentyMagazynoweTemplate(parent) {
    Typ = QStringLiteral("E");
    SetTypMaterialu(QStringLiteral("L"));
    SetPrzych_rozch(QStringLiteral("-"));
    SetTyp_dokum(QStringLiteral("RW"));
    SetPodTyp_dokum(QStringLiteral("PLP"));
    FObjFarmakoterapii.SetState(QStringLiteral("FARMAKOTERAPIA"));
    FObjFarmakoterapii.FieldByName(QStringLiteral("WarunkiFarmakoterapii"))->SetAsInteger(0);
    FObjFarmakoterapii.FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))->SetAsBoolean(true);
    FWlasnaHistoria = std::make_unique<TdmHistoria>();
    FWlasnaHistoria->Historia()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("STAN"), QStringLiteral("FARMAKOTERAPIA"), true);
    dsHistoria = new KvnDataSource(this);
    Buduj();
}

TfrmFarmakoterapiaTemplate::~TfrmFarmakoterapiaTemplate() {
    dsHistoria->SetDataSet(nullptr);
    if (FobjDaneWizyty && FobjDaneWizyty->GetKvnObject<TdmHistoria>(
                              QStringLiteral("HistoriaFarmakoterapii")) == FdmHistoriaFarmakoterapii)
        FobjDaneWizyty->SetKvnObject(QStringLiteral("HistoriaFarmakoterapii"),
                                     static_cast<QObject*>(nullptr));
}

// --- Layout ------------------------------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::Buduj() {
    auto* top = new QHBoxLayout(TopPanel);
    pWarunki = new QWidget(TopPanel);
    auto* warunki = new QHBoxLayout(pWarunki);
    warunki->setContentsMargins(0, 0, 0, 0);
    top->addWidget(pWarunki);
    warunki->addWidget(new QLabel(QStringLiteral("Farmakoterapia"), pWarunki));
    rgWarunki = new QButtonGroup(this);
    int n = 0;
    for (const char* opis : {"Bieżąca", "Wszystko", "Za okres"}) {
        auto* r = new QRadioButton(QString::fromUtf8(opis), pWarunki);
        rgWarunki->addButton(r, n++);
        warunki->addWidget(r);
    }
    rgWarunki->button(0)->setChecked(true);
    warunki->addWidget(new QLabel(QStringLiteral("Od"), pWarunki));
    dOd = new TKvnDate(pWarunki);
    warunki->addWidget(dOd);
    warunki->addWidget(new QLabel(QStringLiteral("Do"), pWarunki));
    dDo = new TKvnDate(pWarunki);
    warunki->addWidget(dDo);
    cbTylkoBiezacy = new TKvnCheckBox(QStringLiteral("Tylko z bieżącej jednostki"), pWarunki);
    cbTylkoBiezacy->setChecked(true);
    warunki->addWidget(cbTylkoBiezacy);
    top->addStretch(1);
    auto* lKod = new QLabel(QStringLiteral("k&Od EAN lub NMVS"), TopPanel);
    eKod = new QLineEdit(TopPanel);
    eKod->setObjectName(QStringLiteral("eKod"));
    eKod->installEventFilter(this);
    lKod->setBuddy(eKod);
    top->addWidget(lKod);
    top->addWidget(eKod);
    connect(rgWarunki, &QButtonGroup::idClicked, this, [this] { ZmianaWarunkow(); });
    for (TKvnDate* d : {dOd, dDo})
        d->OnChange = [this](QWidget*) { ZmianaWarunkow(); };
    cbTylkoBiezacy->OnClick = [this](QWidget*) { ZmianaWarunkow(); };

    auto* splitter = new QSplitter(Qt::Horizontal, MainPanel);
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, splitter, 1);
    const auto kolumna = [](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        return w;
    };
    pLewa = kolumna(splitter);
    QWidget* lewa = pLewa;
    QWidget* prawa = kolumna(splitter);
    const auto siatka = [this](QWidget* parent, KvnDataSource* ds, const char* name) {
        auto* g = new TKvnDBGrid(parent);
        g->setObjectName(QString::fromLatin1(name));
        g->SetDataSource(ds);
        g->installEventFilter(this);
        g->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
            RunReported([&] { GridColumnDialog(grid, column); });
        };
        parent->layout()->addWidget(g);
        return g;
    };
    gPodania = siatka(lewa, dsHistoria, "gPodania");
    for (const auto& [pole, tytul] : {std::pair{"DATA", "Data"}, std::pair{"NazwaZakladu", "Jednostka"},
                                      std::pair{"OsobyNazwImie", "Podał (-a)"}})
        gPodania->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gPodania->ColumnsChanged();
    gPozycje = siatka(prawa, dsPozycjeObrotu, "gPozycje");
    for (const auto& [pole, tytul] :
         {std::pair{"Data_podania", "Podano"}, std::pair{"OpisPozycji", "Nazwa środka farmaceutycznego"},
          std::pair{"ILOSC_DAWEK", "Ilość dawek"}, std::pair{"DAWKA", "Dawka"}, std::pair{"OpisJM", "JM"},
          std::pair{"Postac", "Postać"}, std::pair{"ILOSC", "Ilość"}, std::pair{"WARTOSC", "Wartość"}})
        gPozycje->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    gPozycje->ColumnsChanged();

    pPodanie = new QWidget(lewa);
    lewa->layout()->addWidget(pPodanie);
    auto* fp = new QFormLayout(pPodanie);
    const auto edycja = [](QWidget* parent, QFormLayout* f, KvnDataSource* ds, const char* caption,
                           const char* pole, bool tylkoOdczyt) {
        auto* e = new TKvnDBEdit(parent);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(tylkoOdczyt);
        if (caption)
            f->addRow(QString::fromUtf8(caption), e);
        return e;
    };
    eJednostka = edycja(pPodanie, fp, dsHistoria, "Jednostka", "NazwaZakladu", true);
    auto* kiedy = new QHBoxLayout();
    dtData = new TKvnDBDateTimePicker(pPodanie);
    dtData->SetKind(TKvnDateTimeKind::Date);
    dtCzas = new TKvnDBDateTimePicker(pPodanie);
    dtCzas->SetKind(TKvnDateTimeKind::Time);
    for (TKvnDBDateTimePicker* d : {dtData, dtCzas}) {
        d->SetDataSource(dsHistoria);
        d->SetDataField(QStringLiteral("DATA"));
        kiedy->addWidget(d);
    }
    fp->addRow(QStringLiteral("Data"), kiedy);
    auto* kto = new QHBoxLayout();
    ePodal = new QLineEdit(pPodanie);
    ePodal->setObjectName(QStringLiteral("ePodal"));
    ePodal->setReadOnly(true);
    btnPodal = new QToolButton(pPodanie);
    btnPodal->setText(QStringLiteral("..."));
    connect(btnPodal, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzPodajacego(); }); });
    kto->addWidget(ePodal, 1);
    kto->addWidget(btnPodal);
    fp->addRow(QStringLiteral("Podał (-a)"), kto);
    mUwagi = new TKvnDBMemo(pPodanie);
    mUwagi->setObjectName(QStringLiteral("mUWAGI"));
    mUwagi->SetDataSource(dsHistoria);
    mUwagi->SetDataField(QStringLiteral("UWAGI"));
    fp->addRow(QStringLiteral("Uwagi"), mUwagi);
    eKoszt = edycja(pPodanie, fp, dsHistoria, "Koszt", "KOSZT", true);

    pPozycja = new QWidget(prawa);
    prawa->layout()->addWidget(pPozycja);
    auto* fl = new QFormLayout(pPozycja);
    auto* lek = new QHBoxLayout();
    eLekarstwo = edycja(pPozycja, fl, dsPozycjeObrotu, nullptr, "OpisPozycji", true);
    btnLekarstwo = new QToolButton(pPozycja);
    btnLekarstwo->setObjectName(QStringLiteral("btnLekarstwo"));
    btnLekarstwo->setText(QStringLiteral("..."));
    lek->addWidget(eLekarstwo, 1);
    lek->addWidget(btnLekarstwo);
    fl->addRow(QStringLiteral("Lekarstwo"), lek);
    eIloscDawek = edycja(pPozycja, fl, dsPozycjeObrotu, "Ilość dawek", "ILOSC_DAWEK", false);
    eDawka = edycja(pPozycja, fl, dsPozycjeObrotu, "Dawka", "DAWKA", false);
    eWartosc = edycja(pPozycja, fl, dsPozycjeObrotu, "Wartość", "WARTOSC", true);
    ePostac = edycja(pPozycja, fl, dsPozycjeObrotu, "Postać", "Postac", true);
    eIlosc = edycja(pPozycja, fl, dsPozycjeObrotu, "Ilość", "ILOSC", false);
    eZuzycie = edycja(pPozycja, fl, dsPozycjeObrotu, "Zużycie", "ZUZYCIE", false);

    // The month and posting state of the day share the register's status panel.
    lStatus = StatusPanel;

    actPharmindex = new TKvnAction(ActionList(), QStringLiteral("Opis produktu z bazy Pharmindex"));
    actPharmindex->setObjectName(QStringLiteral("actPharmindex"));
    actPharmindex->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nPHARMINDEX\nJESTPOZYCJAOBROTU\n"));
    actPharmindex->OnExecute = [this](QObject*) {
        const KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
        PokazOpisProduktuPharmindex(MaWiersz(p) ? TekstJesliJest(*p, "PHI_kod") : QString(), this);
    };
    auto* btnPharmindex = new TKvnBitBtn(actPharmindex->text(), cpPozycje);
    btnPharmindex->setObjectName(QStringLiteral("btnPharmindex"));
    btnPharmindex->SetKvnAction(actPharmindex);
    cpPozycje->layout()->addWidget(btnPharmindex);

    dsHistoria->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field || field->FieldName().compare(QStringLiteral("OSOBA"), Qt::CaseInsensitive) == 0)
            PokazPodajacego();
        if (!field)
            Synchronizacja();
    };
    dsPozycjeObrotu->OnDataChange = [this](KvnDataSource&, KvnField* field) {
        if (!field)
            Synchronizacja();
    };
}

// --- Installation --------------------------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::Install() {
    const bool pierwsza = !Installed();
    if (pierwsza) {
        const QDate dzis = KvnClock::Instance().Now().date();
        dOd->setDate(dzis);
        dDo->setDate(dzis);
        dOd->RegisterOpenDataObject(QStringLiteral("DataOdFarmakoterapii"), &FObjFarmakoterapii);
        dDo->RegisterOpenDataObject(QStringLiteral("DataDoFarmakoterapii"), &FObjFarmakoterapii);
        dOd->SendToDataOpenObject();
        dDo->SendToDataOpenObject();
    }
    TfrmDokumentyMagazynoweTemplate::Install();
    if (pierwsza) {
        FobjDaneWizyty = objFinanse()->objDaneWizyty();
        if (!FobjDaneWizyty)
            throw EKvnError(QStringLiteral("Brak danych wizyty dla farmakoterapii"));
        PodlaczHistorie();
        FdmHistoriaFarmakoterapii->objDaneWizyty = FobjDaneWizyty;
        FobjDaneWizyty->SetKvnObject(QStringLiteral("HistoriaFarmakoterapii"),
                                     static_cast<QObject*>(FdmHistoriaFarmakoterapii));
    }
    QDateTime data = KvnClock::Instance().Now();
    if (FobjDaneWizyty->TypInstalacji() == u"I") {
        SetMagazyn(FobjDaneWizyty->FieldByName(QStringLiteral("Wrotnia"))->AsInteger());
        if (const KvnDataSet* pobyty = FobjDaneWizyty->dmPobyty()->Pobyty(); MaWiersz(pobyty))
            data = pobyty->FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime();
    } else {
        SetMagazyn(FobjDaneWizyty->Zaklad());
    }
    SetDataPodania(data);
    if (const TKvnProgram* program = TKvnProgram::Current())
        FPodajacy = program->UserKey;
    OtwarcieFarmakoterapii();
    KvnTestForm();
}

void TfrmFarmakoterapiaTemplate::ZapiszPozycjeZKosztem(const std::function<void(double)>& ADodajKoszt) {
    KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    try {
        dmDokumentyMagazynowe()->PozycjaObrotuZapisz(true, ADodajKoszt);
    } catch (...) {
        // The cost was rolled back with the line: the administration is read again.
        if (Edytowany(h))
            h.Cancel();
        if (auto* c = dynamic_cast<TKvnClientDataSet*>(&h); c && c->ChangeCount() > 0)
            c->CancelUpdates();
        throw;
    }
    KvnTestForm();
}

void TfrmFarmakoterapiaTemplate::UstawHistorie(TdmHistoria* AdmHistoria) {
    FdmHistoriaFarmakoterapii = AdmHistoria;
    dsHistoria->SetDataSet(AdmHistoria ? AdmHistoria->Historia() : nullptr);
}

void TfrmFarmakoterapiaTemplate::PodlaczHistorie() {
    UstawHistorie(FWlasnaHistoria.get());
}

bool TfrmFarmakoterapiaTemplate::EdycjaZewnetrzna() {
    if (!Installed())
        return false;
    return TfrmDokumentyMagazynoweTemplate::EdycjaZewnetrzna() ||
           (FdmHistoriaFarmakoterapii && Edytowany(*FdmHistoriaFarmakoterapii->Historia()));
}

// --- The two lists -------------------------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::ZmianaWarunkow() {
    if (FZmianyWarunkow)
        return;
    FObjFarmakoterapii.FieldByName(QStringLiteral("WarunkiFarmakoterapii"))
        ->SetAsInteger(rgWarunki->checkedId());
    FObjFarmakoterapii.FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))
        ->SetAsBoolean(cbTylkoBiezacy->isChecked());
    if (Installed()) {
        OtwarcieFarmakoterapii();
        KvnTestForm();
    }
}

void TfrmFarmakoterapiaTemplate::DomyslneWarunki() {
    if (rgWarunki->checkedId() != 2)
        return;
    FZmianyWarunkow = true;
    rgWarunki->button(0)->setChecked(true);
    cbTylkoBiezacy->setChecked(true);
    FZmianyWarunkow = false;
    ZmianaWarunkow();
}

void TfrmFarmakoterapiaTemplate::OtwarcieFarmakoterapii() {
    if (!Installed() || FZmianyWarunkow || !FobjDaneWizyty || !FdmHistoriaFarmakoterapii ||
        FobjDaneWizyty->Pobyt() <= 0) {
        ZamkniecieFarmakoterapii();
        return;
    }
    TKvnOpenDataObject& o = FObjFarmakoterapii;
    o.FieldByName(QStringLiteral("PacjentFarmakoterapii"))->SetAsInteger(FobjDaneWizyty->Pacjent());
    o.FieldByName(QStringLiteral("PobytFarmakoterapii"))->SetAsInteger(FobjDaneWizyty->Pobyt());
    o.FieldByName(QStringLiteral("WizytaFarmakoterapii"))->SetAsInteger(FobjDaneWizyty->Wizyta());
    if (FobjDaneWizyty->TypInstalacji() == u"I")
        o.FieldByName(QStringLiteral("ZakladFarmakoterapii"))
            ->SetAsInteger(FobjDaneWizyty->FieldByName(QStringLiteral("Wrotnia"))->AsInteger());
    else if (FobjDaneWizyty->TypInstalacji() == u"S")
        o.FieldByName(QStringLiteral("ZakladFarmakoterapii"))
            ->SetAsInteger(FobjDaneWizyty->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger());
    o.FieldByName(QStringLiteral("HistoriaFarmakoterapii"))->SetAsInteger(0);
    FWCzasieSynchronizacji = true;
    FdmHistoriaFarmakoterapii->HistoriaOtworz(o);
    if (!FRiririvozedu)
        dmDokumentyMagazynowe()->PozycjaObrotuOtworz(o);
    FWCzasieSynchronizacji = false;
    if (KvnDataSet* h = FdmHistoriaFarmakoterapii->Historia(); h->Active())
        h->Last();
    Synchronizacja(QStringLiteral("H"));
}

void TfrmFarmakoterapiaTemplate::ZamkniecieFarmakoterapii() {
    if (FdmHistoriaFarmakoterapii && FdmHistoriaFarmakoterapii == FWlasnaHistoria.get())
        FdmHistoriaFarmakoterapii->HistoriaWyczysc();
    dmDokumentyMagazynowe()->PozycjaObrotu()->Close();
}

void TfrmFarmakoterapiaTemplate::Synchronizacja(const QString& ATyp) {
    if (!ATyp.isEmpty())
        FTypSynchronizacji = ATyp;
    if (!Installed() || FWCzasieSynchronizacji || FTypSynchronizacji.isEmpty() || !FdmHistoriaFarmakoterapii)
        return;
    KvnDataSet* h = FdmHistoriaFarmakoterapii->Historia();
    KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
    if (!MaWiersz(h) || h->State() != KvnDataSetState::Browse)
        return;
    if (!FRiririvozedu && (!p->Active() || p->State() != KvnDataSetState::Browse))
        return;
    const int klucz = LiczbaJesliJest(*h, "KLUCZ");
    if (MaWiersz(p) && LiczbaJesliJest(*p, "HISTORIA") == klucz)
        return;
    FWCzasieSynchronizacji = true;
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{FWCzasieSynchronizacji};
    if (FTypSynchronizacji == u"H") {
        if (FRiririvozedu) {
            FObjFarmakoterapii.FieldByName(QStringLiteral("HistoriaFarmakoterapii"))->SetAsInteger(klucz);
            dmDokumentyMagazynowe()->PozycjaObrotuOtworz(FObjFarmakoterapii);
        } else {
            p->Locate(QStringLiteral("HISTORIA"), klucz);
        }
    } else if (FTypSynchronizacji == u"P" && !FRiririvozedu && MaWiersz(p)) {
        h->Locate(QStringLiteral("KLUCZ"), LiczbaJesliJest(*p, "HISTORIA"));
    }
}

bool TfrmFarmakoterapiaTemplate::JestBiezacePodanieLekow() const {
    const KvnDataSet* h = FdmHistoriaFarmakoterapii ? FdmHistoriaFarmakoterapii->Historia() : nullptr;
    if (!FobjDaneWizyty || !MaWiersz(h))
        return false;
    return LiczbaJesliJest(*h, "PACJENT") == FobjDaneWizyty->Pacjent() &&
           LiczbaJesliJest(*h, "POBYT") == FobjDaneWizyty->Pobyt() &&
           LiczbaJesliJest(*h, "ZAKLAD") == FobjDaneWizyty->Zaklad() &&
           Wizyta(LiczbaJesliJest(*h, "WIZYTA")) == Wizyta(FobjDaneWizyty->Wizyta());
}

bool TfrmFarmakoterapiaTemplate::JestBiezacaPozycjaPodaniaLekow() const {
    const KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
    return JestBiezacePodanieLekow() && MaWiersz(p) &&
           LiczbaJesliJest(*p, "HISTORIA") ==
               LiczbaJesliJest(*FdmHistoriaFarmakoterapii->Historia(), "KLUCZ");
}

// --- Store, date and their flags -----------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::SetMagazyn(int value) {
    TfrmDokumentyMagazynoweTemplate::SetMagazyn(value);
    FOtwartyMiesiac = OtwartyMiesiacDlaDaty(FDataPodania);
    FJestDekretacja = JestDekretacjaDlaDaty(FDataPodania);
}

void TfrmFarmakoterapiaTemplate::SetDataPodania(const QDateTime& value) {
    if (value == FDataPodania)
        return;
    FDataPodania = value;
    FOtwartyMiesiac = OtwartyMiesiacDlaDaty(value);
    FJestDekretacja = JestDekretacjaDlaDaty(value);
}

bool TfrmFarmakoterapiaTemplate::OtwartyMiesiacDlaDaty(const QDateTime& AData) {
    if (!AData.isValid() || Magazyn() <= 0)
        return false;
    const int podmiot = objFinanse() ? objFinanse()->Podmiot() : 0;
    return TdmDataBase::GlobalRequired().IsPeriodOpen(AData.date().month(), AData.date().year(),
                                                      QString::number(Magazyn()), podmiot);
}

bool TfrmFarmakoterapiaTemplate::JestDekretacjaDlaDaty(const QDateTime& AData) {
    if (!AData.isValid() || Magazyn() <= 0)
        return false;
    return dmDokumentyMagazynowe()->JestDekretacjaDnia(Magazyn(), AData.date());
}

// --- Administrations and their issue document ---------------------------------------------------------

void TfrmFarmakoterapiaTemplate::NowePodanie(const QDateTime& AData) {
    TdmHistoria& dm = *FdmHistoriaFarmakoterapii;
    dm.HistoriaAppend();
    KvnDataSet& h = *dm.Historia();
    const auto pole = [&h](const char* name) -> KvnField& {
        return h.FieldByName(QString::fromLatin1(name));
    };
    pole("PACJENT").SetAsInteger(FobjDaneWizyty->Pacjent());
    pole("POBYT").SetAsInteger(FobjDaneWizyty->Pobyt());
    pole("ZAKLAD").SetAsInteger(FobjDaneWizyty->Zaklad());
    pole("WIZYTA").SetAsInteger(Wizyta(FobjDaneWizyty->Wizyta()));
    pole("DATA").SetAsDateTime(AData);
    pole("RODZAJ").SetAsString(QStringLiteral("L"));
    if (FPodajacy > 0)
        pole("OSOBA").SetAsInteger(FPodajacy);
    pole("KOSZT").SetAsFloat(0);
    dm.HistoriaZapisz();
    if (FRiririvozedu) {
        FObjFarmakoterapii.FieldByName(QStringLiteral("HistoriaFarmakoterapii"))
            ->SetAsInteger(pole("KLUCZ").AsInteger());
        dmDokumentyMagazynowe()->PozycjaObrotuOtworz(FObjFarmakoterapii);
    }
}

void TfrmFarmakoterapiaTemplate::DokumentFarmakoterapii(int AMagazyn, const QDateTime& AData) {
    const QDateTime dzien = Dzien(AData);
    if (AMagazyn != Magazyn())
        SetMagazyn(AMagazyn);
    SetDataPodania(dzien);
    if (!FOtwartyMiesiac)
        throw EKvnError(QStringLiteral("Miesiąc apteczki jesyt już zamknięty"));
    if (FJestDekretacja)
        throw EKvnError(QStringLiteral("Dokument rozchodowy jest już zadekretowany"));
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    dm.Magazyn = AMagazyn;
    dm.Przych_rozch = QStringLiteral("-");
    dm.Typ_dokum = QStringLiteral("RW");
    dm.PodTyp_dokum = QStringLiteral("PLP");
    dm.TypMaterialu = QStringLiteral("L");
    dm.Rok = dzien.date().year();
    dm.Miesiac = dzien.date().month();
    const KvnDataSet* obrot = dm.ObrotyMagazynu();
    if (MaWiersz(obrot) && LiczbaJesliJest(*obrot, "ZAKLAD") == AMagazyn &&
        obrot->FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date() == dzien.date()) {
        dm.ObrotyMagazynuOtworz(LiczbaJesliJest(*obrot, "KLUCZ"));
        return;
    }
    dm.ObrotyMagazynuOtworz(dm.DokumentDnia(dzien.date()));
}

void TfrmFarmakoterapiaTemplate::DodajKosztPodania(bool AZapisz, double AKwota) {
    KvnDataSet& h = *FdmHistoriaFarmakoterapii->Historia();
    if (!Edytowany(h))
        h.Edit();
    KvnField& koszt = h.FieldByName(QStringLiteral("KOSZT"));
    koszt.SetAsFloat(Kwota(koszt.AsFloat() + Kwota(AKwota)));
    if (AZapisz)
        FdmHistoriaFarmakoterapii->HistoriaZapisz();
}

void TfrmFarmakoterapiaTemplate::TestDatyPodania() {
    if (!FobjDaneWizyty || FobjDaneWizyty->TypInstalacji() != u"S")
        return;
    auto* szpital = dynamic_cast<TobjSzpitala*>(FobjDaneWizyty);
    const KvnDataSet* h = FdmHistoriaFarmakoterapii->Historia();
    if (!szpital || !MaWiersz(h))
        return;
    const KvnDataSet* ruch = szpital->dmRuchSzpitalny()->RuchOddzialowy();
    if (!MaWiersz(ruch))
        return;
    const QDate data = h->FieldByName(QStringLiteral("DATA")).AsDateTime().date();
    const KvnField& przyjecie = ruch->FieldByName(QStringLiteral("PRZ_DATA"));
    if (!przyjecie.IsNull() && data < przyjecie.AsDateTime().date())
        throw EKvnError(QStringLiteral("Data wykonania wcześniejsza od daty przyjęcia na oddiał"));
    const KvnField& wypis = ruch->FieldByName(QStringLiteral("WYP_DATA"));
    if (!wypis.IsNull() && data > wypis.AsDateTime().date())
        throw EKvnError(QStringLiteral("Data wykonania późniejsza od wypisu z oddziału"));
}

// --- The stock look-up -------------------------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::WybierzStanMagazynu(bool ANowaPozycja) {
    FNowaPozycja = ANowaPozycja;
    const KvnDataSet* pobyty = FobjDaneWizyty->dmPobyty()->Pobyty();
    const QString typWizyty = MaWiersz(pobyty) ? TekstJesliJest(*pobyty, "TYPWIZYTY") : QString();
    QList<TWybranyStan> wybrane;
    const bool wybrano = OpenForm(
        skStanyMagazynowe, {.Args = {QStringLiteral("L"), MagazynWyboru(), true, FobjDaneWizyty->Pacjent(),
                                     FobjDaneWizyty->Pobyt(), WieleStanow(), false, typWizyty},
                            .ParamObject = dmStanyMagazynowe(),
                            .Modal = true,
                            .OnSetResult = [&wybrane](QObject* sender, KvnDataSet*) {
                                if (auto* sk = qobject_cast<TskStanyMagazynowe*>(sender))
                                    wybrane = sk->WybraneStany();
                            }});
    if (wybrano && !wybrane.isEmpty())
        PrzyjmijStanMagazynu(wybrane);
}

// --- The code field --------------------------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::RozbierzKod(const QString& AKod) {
    FEANProd.clear();
    FSeriaProd.clear();
    const QString kod = AKod.trimmed();
    static const QRegularExpression kKodProduktu(QStringLiteral("^[0-9]{13,14}$"));
    if (kKodProduktu.match(kod).hasMatch()) {
        FEANProd = kod;
        return;
    }
    TKodOpakowania opakowanie;
    if (!RozbierzKodOpakowania(kod, opakowanie))
        throw EKvnError(QStringLiteral("Nie rozpoznano kodu"));
    FEANProd = opakowanie.Numer;
    FSeriaProd = opakowanie.Seria;
}

bool TfrmFarmakoterapiaTemplate::KodDostepny() const {
    return actPONowa->isEnabled() && actPONowa->isVisible();
}

bool TfrmFarmakoterapiaTemplate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eKod) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Scanners send the group separator of GS1 codes as character 29.
            if (key->text() == QString(QChar(29))) {
                eKod->insert(QStringLiteral("^"));
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !eKod->text().trimmed().isEmpty() && KodDostepny()) {
                const QString kod = eKod->text();
                eKod->clear();
                RunReported([this, kod] {
                    RozbierzKod(kod);
                    PoOdczycieKodu();
                });
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            eKod->clear();
        }
    } else if (watched == gPodania || watched == gPozycje) {
        if (event->type() == QEvent::FocusIn)
            Synchronizacja(watched == gPozycje ? QStringLiteral("P") : QStringLiteral("H"));
        else if (event->type() == QEvent::FocusOut)
            FTypSynchronizacji.clear();
    }
    return TfrmDokumentyMagazynoweTemplate::eventFilter(watched, event);
}

// --- The person who gave the drugs ------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::WybierzPodajacego() {
    int zaklad = 0;
    QString nazwa;
    if (FobjDaneWizyty->TypInstalacji() == u"I") {
        zaklad = FobjDaneWizyty->FieldByName(QStringLiteral("Wrotnia"))->AsInteger();
        nazwa = FobjDaneWizyty->FieldByName(QStringLiteral("NazwaWrotnii"))->AsString();
    } else if (FobjDaneWizyty->TypInstalacji() == u"S") {
        zaklad = FobjDaneWizyty->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
        nazwa = FobjDaneWizyty->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString();
    }
    const int wybrana = TskOsoby::WybierzOsobeZakladu(this, QChar(u'P'), zaklad, nazwa);
    if (wybrana <= 0)
        return;
    KvnDataSet& h = *FdmHistoriaFarmakoterapii->Historia();
    if (!Edytowany(h))
        h.Edit();
    h.FieldByName(QStringLiteral("OSOBA")).SetAsInteger(wybrana);
}

void TfrmFarmakoterapiaTemplate::PokazPodajacego() {
    const KvnDataSet* h = FdmHistoriaFarmakoterapii ? FdmHistoriaFarmakoterapii->Historia() : nullptr;
    const KvnField* opis = MaWiersz(h) ? h->FindField(QStringLiteral("OsobyNazwImie")) : nullptr;
    ePodal->setText(opis ? opis->AsString() : QString());
}

// --- States -----------------------------------------------------------------------------------------------

void TfrmFarmakoterapiaTemplate::KvnTestForm() {
    TfrmDokumentyMagazynoweTemplate::KvnTestForm();
    if (!Installed() || !FobjDaneWizyty || !FdmHistoriaFarmakoterapii)
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    const bool okres = rgWarunki->checkedId() == 2;
    dOd->setVisible(okres);
    dDo->setVisible(okres);
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    stan("JESTPACJENT", MaWiersz(FobjDaneWizyty->dmPacjenci()->Pacjenci()));
    stan("JESTWIZYTA", MaWiersz(FobjDaneWizyty->dmPobyty()->Pobyty()));
    stan("ANULOWANA", FobjDaneWizyty->WizytaAnulowana);
    const KvnDataSet* h = FdmHistoriaFarmakoterapii->Historia();
    const bool edycjaPodania = Edytowany(*h);
    const bool edycja = edycjaPodania || dmDokumentyMagazynowe()->ObrotEdytowany() ||
                        dmDokumentyMagazynowe()->PozycjaEdytowana();
    stan("EDYCJAPOBYTU", EdycjaPobytu());
    stan("EDYCJAPODANIA", edycjaPodania);
    stan("EDYCJAPODANIAMAGAZYNU", edycja);
    stan("EDIT", edycja);
    stan("JESTPODANIELEKOW", MaWiersz(h));
    stan("BIEZACEPODANIELEKOW", JestBiezacePodanieLekow());
    stan("BIEZACAPOZYCJAPODANIALEKOW", JestBiezacaPozycjaPodaniaLekow());
    stan("DORAVIZIDOZAPISU", FOtwartyMiesiac);
    stan("DORAVIZIZADEKRETOWANA", FJestDekretacja);
    const KvnDataSet* p = dmDokumentyMagazynowe()->PozycjaObrotu();
    stan("PHARMINDEX", MaWiersz(p) && !TekstJesliJest(*p, "PHI_kod").isEmpty());
    lStatus->setText(!FOtwartyMiesiac  ? QStringLiteral("Miesiąc apteczki jest zamknięty")
                     : FJestDekretacja ? QStringLiteral("Dokument apteczki jest zadekretowany")
                                       : QString());
    gPodania->setEnabled(!edycja);
    gPozycje->setEnabled(!edycja);
    TopPanel->setEnabled(!edycja);
}
