#include "hospital/printouts/pHistoriaChoroby.h"

#include "hospital/printouts/dHistoriaChoroby.h"
#include "hospital/stay/ObiektSzpitala.h"

#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/ward/fDokumentyRozne.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "orders/prescriptions/dRecepty.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "reports/dMailData.h"
#include "reports/documents/dDokumenty.h"
#include "reports/engine/RptReport.h"
#include "reports/notifications/WydrukPacjentowi.h"
#include "reports/notifications/dmSMSMail.h"
#include "sickleave/dZwolnienia.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kZakresy[] = {QStringLiteral("Bieżąca"), QStringLiteral("Wszystko"),
                            QStringLiteral("Wg warunków")};
const QString kRodzajeProcedury[] = {QStringLiteral("Wszystkie"),
                                     QStringLiteral("Badanie lekarskie"),
                                     QStringLiteral("Badanie laboratoryjne"),
                                     QStringLiteral("Badanie diagnostyczne"),
                                     QStringLiteral("Zabieg"),
                                     QStringLiteral("Operacja")};
const QString kRodzajeZlecen[] = {
    QStringLiteral("Wszystko"),        QStringLiteral("Na badanie lekarskie"),
    QStringLiteral("Do laboratorium"), QStringLiteral("Na badanie diagnostyczne"),
    QStringLiteral("Na zabieg"),       QStringLiteral("Skierowanie inne")};
const QString kWarunkiZlecen[] = {QStringLiteral("Bieżące"), QStringLiteral("Do realizacji"),
                                  QStringLiteral("Wystawione w okresie")};

// The report datasets as the templates name them.
const char* const kZrodla[] = {"Pacjent",
                               "PacjentMemoStandard",
                               "PacjentMemoDefiniowane",
                               "BiezacyZaklad",
                               "RuchPrzychodni",
                               "RuchPrzychodniMemo",
                               "ProceduryRehab",
                               "BadaniePacjentaMemo",
                               "WykonaneProcedury",
                               "WykonaneProceduryMemo",
                               "PodanieLekow",
                               "FarmakoterapiaOddzialu",
                               "Recepty",
                               "Zwolnienia",
                               "Zlecenia",
                               "ZleceniaMemo",
                               "ProceduryZlecenia",
                               "SkladnikiZlecLabor",
                               "BadaniaLaboratorium",
                               "SwiadczeniaPacjenta",
                               "DokumentyRozne",
                               "Rozpoznania",
                               "Zalecenia",
                               "Zalaczniki",
                               "PomiaryPobytu"};

// The picture kinds of a document folder's content.
const QString kRodzajeGrafiki = QStringLiteral("GB012345678");

TdmDataBase* ConnectedModule() {
    TdmDataBase* module = TdmDataBase::Global();
    return module && module->Connected() ? module : nullptr;
}

void Ustaw(TKvnOpenDataObject& o, const char* nazwa, const QVariant& wartosc) {
    o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
}

} // namespace

using T = TprnHistoriaChoroby;

// Code, template resource, main dataset, limited, conditions page, selection step, run step. The
// templates shared with the hospital window are its very resources.
const T::Opis T::kRaporty[] = {
    {"HCH", "GBL_HCH", "Pacjent", true, &T::tsHistoria, nullptr, &T::R1},
    {"WNB", "GBL_WNB", "WykonaneProcedury", false, &T::NBadania, &T::S1, &T::R2},
    {"LBZ", "GBL_LBZ", "BadaniaLaboratorium", true, &T::NBadania, &T::S2, &T::R3},
    {"ZLC", "GBL_ZLC", "Zlecenia", false, &T::NZlecenia, nullptr, &T::R4},
    {"WZL", "SHC_WZL", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"SKS", "GBL_SKS", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"KSR", "GBL_KSR", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"KS1", "SHC_KS1", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"SKD", "GBL_SKD", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"KDR", "GBL_KDR", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"KD1", "SHC_KD1", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"SKH", "GBL_SKH", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"KHR", "GBL_KHR", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"KH1", "SHC_KH1", "Zlecenia", false, &T::NZlecenia, &T::S3, &T::R4},
    {"WLB", "GBL_WLB", "Zlecenia", false, &T::NZlecenia, &T::S4, &T::R4},
    {"LBR", "GBL_LBR", "Zlecenia", false, &T::NZlecenia, &T::S4, &T::R4},
    {"DNP", "GBL_DNP", "Pacjent", true, &T::NDanePacjenta, nullptr, &T::R5},
    {"UZB", "GBL_UZB", nullptr, false, nullptr, nullptr, nullptr},
    {"LKR", "GBL_LKR", "Pacjent", false, nullptr, nullptr, &T::R6},
    {"RLK", "GBL_RLK", "Pacjent", false, nullptr, nullptr, &T::R6},
    {"SKR", "GBL_SKR", "RuchPrzychodni", false, nullptr, nullptr, &T::R7},
    {"FKT", "GBL_FKT", "FarmakoterapiaOddzialu", true, &T::tsHistoria, nullptr, &T::R8},
};

// --- Creation ------------------------------------------------------------------------------------

TprnHistoriaChoroby::TprnHistoriaChoroby(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Drukowanie historii choroby i innych danych pacjenta"));
    // The stored variants of these reports are kept under "GBL" and the report's code.
    ActionList()->Info = QStringLiteral("GBL");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=GABINETY\nPRAWO=PRNGABINET\nRODZAJ=R\nTYPDOTYCZY=P\nDOMYSLNIE=NOT\n"));

    m_ruch = std::make_unique<TdmRuchPrzychodni>();
    // The report steps back to a visit for its group footer and forward again: the visit's
    // described fields are kept by its key for the opening instead of looked up at every move.
    m_ruch->RuchPrzychodni()->KvnKeyCalcFields = QStringLiteral("ID_NFZ");
    m_badanie = std::make_unique<TdmHistoria>();
    m_badanie->Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                  QStringLiteral("BRAK"), true);
    m_procedury = std::make_unique<TdmHistoria>();
    m_leki = std::make_unique<TdmHistoria>();
    m_leki->Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                               QStringLiteral("FARMAKOTERAPIA"), true);
    if (KvnField* data = m_leki->Historia()->FindField(QStringLiteral("DATA"))) {
        const QString format = ConnectedModule() ? DisplayDateFormat() : QString();
        data->SetDisplayFormat((format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format) +
                               QStringLiteral(" HH:nn"));
    }
    m_recepty = std::make_unique<TdmRecepty>();
    m_zlecenia = std::make_unique<TdmZlecenia>();
    m_swiadczenia = std::make_unique<TdmSwiadczeniaPacjenta>();
    m_dokumenty = std::make_unique<TdmDokumenty>();
    m_dokumenty->TypTeczek = QStringLiteral("M");
    m_smsMail = std::make_unique<TdmSMSMail>();

    m_skladnikiDruk = Lokalny("SkladnikiZleceniaDruk", {{"Procedura", int(KvnFieldType::Integer), 0},
                                                        {"IdentProc", int(KvnFieldType::String), 15},
                                                        {"NazwaProc", int(KvnFieldType::String), 60},
                                                        {"StatusProc", int(KvnFieldType::String), 1},
                                                        {"WybranaProc", int(KvnFieldType::Boolean), 0},
                                                        {"Pojecie", int(KvnFieldType::Integer), 0},
                                                        {"IdentPojecia", int(KvnFieldType::String), 10},
                                                        {"NazwaPojecia", int(KvnFieldType::String), 40},
                                                        {"WybranePojecie", int(KvnFieldType::Boolean), 0},
                                                        {"TypWartosci", int(KvnFieldType::String), 1},
                                                        {"IdentFormatki", int(KvnFieldType::String), 10},
                                                        {"Zakres", int(KvnFieldType::Memo), 0},
                                                        {"JM", int(KvnFieldType::String), 15},
                                                        {"Pracownia", int(KvnFieldType::Integer), 0},
                                                        {"Import", int(KvnFieldType::String), 30},
                                                        {"KodyImportu", int(KvnFieldType::Memo), 0},
                                                        {"Normy", int(KvnFieldType::Memo), 0}});
    m_rozpoznania = Lokalny("RozpoznaniaHistorii", {{"Choroba", int(KvnFieldType::String), 6},
                                                    {"Opis", int(KvnFieldType::Memo), 0}});
    m_zalecenia = Lokalny("ZaleceniaHistorii", {{"Opis", int(KvnFieldType::Memo), 0}});
    m_zalaczniki = Lokalny("Zalaczniki", {{"Lp", int(KvnFieldType::Integer), 0},
                                          {"Zawartosc", int(KvnFieldType::String), 1},
                                          {"Opis", int(KvnFieldType::String), 100},
                                          {"Grafika", int(KvnFieldType::Blob), 0}});
    m_pomiary = Lokalny("PomiaryPobytu", {{"Skurczowe", int(KvnFieldType::Integer), 0},
                                          {"Rozkurczowe", int(KvnFieldType::Integer), 0},
                                          {"Puls", int(KvnFieldType::Integer), 0},
                                          {"Cukier", int(KvnFieldType::Integer), 0},
                                          {"Wzrost", int(KvnFieldType::Integer), 0},
                                          {"Masa", int(KvnFieldType::Float), 0},
                                          {"BMI", int(KvnFieldType::Float), 0},
                                          {"Temperatura", int(KvnFieldType::Float), 0},
                                          {"Arytmia", int(KvnFieldType::String), 10},
                                          {"Tyton", int(KvnFieldType::String), 80}});
    m_magazyn = std::make_unique<TdmDokumentyMagazynowe>();
    m_zwolnienia = std::make_unique<TdmZwolnienia>();

    UtworzMemo(m_pacjentMemo, QStringLiteral("PacjentMemoDefiniowane"));
    UtworzMemo(m_badanieMemo, QStringLiteral("BadaniePacjentaMemo"));
    UtworzMemo(m_proceduraMemo, QStringLiteral("WykonaneProceduryMemo"));
    m_proceduraMemo.edytor->SetReadOnly(true);

    for (const char* nazwa : kZrodla)
        DodajZrodlo(QString::fromLatin1(nazwa));

    BudujStrony();
    for (const Opis& opis : kRaporty)
        Dodaj(opis);
    UstawieniaPowiadomien();
}

TprnHistoriaChoroby::~TprnHistoriaChoroby() {
    for (KvnDataSource* s : {m_srcRuch, m_srcZlecenia, m_srcProcedury, m_srcFarmakoterapii})
        if (s)
            s->SetDataSet(nullptr);
    // The memo datasets read the modules of the clinic object, which may go after this window.
    OdlaczMemo();
}

TKvnClientDataSet* TprnHistoriaChoroby::Lokalny(const char* nazwa,
                                                const QList<std::tuple<const char*, int, int>>& pola) {
    auto* d = new TKvnClientDataSet(this);
    d->setObjectName(QString::fromLatin1(nazwa));
    for (const auto& [pole, typ, rozmiar] : pola)
        d->AddField(QString::fromLatin1(pole), static_cast<KvnFieldType>(typ), rozmiar);
    d->CreateDataSet();
    d->SetLogChanges(false);
    return d;
}

// Algorithms 1: the sending settings of the system variables. The passwords are read through the
// routine of stored secrets and stay in the notification module only.
void TprnHistoriaChoroby::UstawieniaPowiadomien() {
    if (!ConnectedModule())
        return;
    FMailDostepny = UstawieniaPowiadomienWydruku(*m_smsMail, PodmiotVariables(0));
}

void TprnHistoriaChoroby::BudujStrony() {
    NazwImieAdres = new QLabel(this);
    NazwImieAdres->setObjectName(QStringLiteral("NazwImieAdres"));
    if (auto* uklad = qobject_cast<QBoxLayout*>(layout()))
        uklad->insertWidget(0, NazwImieAdres);

    const auto data = [](QWidget* rodzic, const char* nazwa) {
        auto* e = new QDateEdit(rodzic);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
        return e;
    };
    const auto zaklad = [this](QWidget* rodzic, const char* nazwa) {
        auto* e = new TKvnButtonedEdit(rodzic);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setReadOnly(true);
        connect(e->LeftButton(), &QAction::triggered, this, [this, e] { WybierzZaklad(e); });
        connect(e->RightButton(), &QAction::triggered, this, [e] {
            e->SetKeyValue(0);
            e->clear();
        });
        return e;
    };

    tsHistoria = new QWidget;
    tsHistoria->setObjectName(QStringLiteral("NStandardTab"));
    auto* h = new QGridLayout(tsHistoria);
    ZakresHistorii = new TKvnRadioGroup(QStringLiteral("Zakres"), tsHistoria);
    ZakresHistorii->setObjectName(QStringLiteral("ZakresHistorii"));
    ZakresHistorii->SetItems({std::begin(kZakresy), std::end(kZakresy)});
    ZakresHistorii->SetItemIndex(0);
    LZakladHistorii = new QLabel(QStringLiteral("Gabinet"), tsHistoria);
    ZakladHistorii = zaklad(tsHistoria, "ZakladHistorii");
    LHistoriaOd = new QLabel(QStringLiteral("Za okres od"), tsHistoria);
    LHistoriaDo = new QLabel(QStringLiteral("do"), tsHistoria);
    HistoriaOd = data(tsHistoria, "HistoriaOd");
    HistoriaDo = data(tsHistoria, "HistoriaDo");
    ProceduryDolaczone = new QCheckBox(QStringLiteral("Uwzględniaj procedury dołączone"), tsHistoria);
    h->addWidget(ZakresHistorii, 0, 0, 4, 1);
    h->addWidget(LHistoriaOd, 0, 1);
    h->addWidget(HistoriaOd, 0, 2);
    h->addWidget(LHistoriaDo, 0, 3);
    h->addWidget(HistoriaDo, 0, 4);
    h->addWidget(LZakladHistorii, 1, 1);
    h->addWidget(ZakladHistorii, 1, 2, 1, 3);
    h->addWidget(ProceduryDolaczone, 2, 1, 1, 4);
    ConditionPageControl->addTab(tsHistoria, QStringLiteral("Warunki ogólne"));

    NBadania = new QWidget;
    NBadania->setObjectName(QStringLiteral("NBadania"));
    auto* b = new QGridLayout(NBadania);
    RodzajProcedury = new TKvnRadioGroup(QStringLiteral("Rodzaj procedury"), NBadania);
    RodzajProcedury->setObjectName(QStringLiteral("RodzajProcedury"));
    RodzajProcedury->SetItems({std::begin(kRodzajeProcedury), std::end(kRodzajeProcedury)});
    RodzajProcedury->SetItemIndex(0);
    LZakladBadania = new QLabel(QStringLiteral("Gdzie wykonano"), NBadania);
    ZakladBadania = zaklad(NBadania, "ZakladBadania");
    LProceduraBadania = new QLabel(QStringLiteral("Procedura"), NBadania);
    ProceduraBadania = new TKvnButtonedEdit(NBadania);
    ProceduraBadania->setObjectName(QStringLiteral("ProceduraBadania"));
    ProceduraBadania->setReadOnly(true);
    connect(ProceduraBadania->LeftButton(), &QAction::triggered, this, [this] {
        const int klucz = TskProcedury::Wybierz(this);
        if (klucz <= 0)
            return;
        ProceduraBadania->SetKeyValue(klucz);
        ProceduraBadania->setText(TdmHistoria::NazwaProcedury(klucz));
    });
    connect(ProceduraBadania->RightButton(), &QAction::triggered, this, [this] {
        ProceduraBadania->SetKeyValue(0);
        ProceduraBadania->clear();
    });
    Prc_dt_od = data(NBadania, "Prc_dt_od");
    Prc_dt_do = data(NBadania, "Prc_dt_do");
    b->addWidget(RodzajProcedury, 0, 0, 4, 1);
    b->addWidget(LZakladBadania, 0, 1);
    b->addWidget(ZakladBadania, 0, 2, 1, 3);
    b->addWidget(LProceduraBadania, 1, 1);
    b->addWidget(ProceduraBadania, 1, 2, 1, 3);
    b->addWidget(new QLabel(QStringLiteral("Od"), NBadania), 2, 1);
    b->addWidget(Prc_dt_od, 2, 2);
    b->addWidget(new QLabel(QStringLiteral("Do"), NBadania), 2, 3);
    b->addWidget(Prc_dt_do, 2, 4);
    ConditionPageControl->addTab(NBadania, QStringLiteral("Warunki ogólne"));

    NZlecenia = new QWidget;
    NZlecenia->setObjectName(QStringLiteral("NZlecenia"));
    auto* z = new QGridLayout(NZlecenia);
    RodzajZlecenia = new TKvnRadioGroup(QStringLiteral("Rodzaj zlecenia"), NZlecenia);
    RodzajZlecenia->setObjectName(QStringLiteral("RodzajZlecenia"));
    RodzajZlecenia->SetItems({std::begin(kRodzajeZlecen), std::end(kRodzajeZlecen)});
    RodzajZlecenia->SetItemIndex(0);
    WarunkiZlecenGroup = new TKvnRadioGroup(QStringLiteral("Zlecenia"), NZlecenia);
    WarunkiZlecenGroup->setObjectName(QStringLiteral("WarunkiZlecen"));
    WarunkiZlecenGroup->SetItems({std::begin(kWarunkiZlecen), std::end(kWarunkiZlecen)});
    WarunkiZlecenGroup->SetItemIndex(0);
    ZakladZlecenia = zaklad(NZlecenia, "ZakladZlecenia");
    LZlcOd = new QLabel(QStringLiteral("Od dnia"), NZlecenia);
    LZlcDo = new QLabel(QStringLiteral("Do"), NZlecenia);
    Zlc_dt_od = data(NZlecenia, "Zlc_dt_od");
    Zlc_dt_do = data(NZlecenia, "Zlc_dt_do");
    z->addWidget(RodzajZlecenia, 0, 0, 4, 1);
    z->addWidget(WarunkiZlecenGroup, 0, 1, 1, 4);
    z->addWidget(new QLabel(QStringLiteral("Wystawiono w"), NZlecenia), 1, 1);
    z->addWidget(ZakladZlecenia, 1, 2, 1, 3);
    z->addWidget(LZlcOd, 2, 1);
    z->addWidget(Zlc_dt_od, 2, 2);
    z->addWidget(LZlcDo, 2, 3);
    z->addWidget(Zlc_dt_do, 2, 4);
    ConditionPageControl->addTab(NZlecenia, QStringLiteral("Warunki ogólne"));

    NDanePacjenta = new QWidget;
    NDanePacjenta->setObjectName(QStringLiteral("NDanePacjenta"));
    auto* d = new QVBoxLayout(NDanePacjenta);
    mmDanePacjenta = new QPlainTextEdit(NDanePacjenta);
    mmDanePacjenta->setObjectName(QStringLiteral("mmDanePacjenta"));
    d->addWidget(mmDanePacjenta);
    ConditionPageControl->addTab(NDanePacjenta, QStringLiteral("Dane do wydruku"));

    // The history dates and unit show only for the conditions that read them.
    actWidokWarunkowHistorii = new TKvnAction(ActionList());
    actWidokWarunkowHistorii->SetActionStates(QStringLiteral("[FORM]\nHISTORIAWGWARUNKOW\n"));
    actWidokWarunkowHistorii->AlterEnabled = false;
    actWidokWarunkowHistorii->AlterVisible = true;
    for (QWidget* w : {static_cast<QWidget*>(LHistoriaOd), static_cast<QWidget*>(LHistoriaDo),
                       static_cast<QWidget*>(HistoriaOd), static_cast<QWidget*>(HistoriaDo)})
        actWidokWarunkowHistorii->RegisterControl(w);
}

void TprnHistoriaChoroby::WybierzZaklad(TKvnButtonedEdit* edycja) {
    QPointer<TskZaklady> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    TOpenFormParams params;
    params.Args = {QChar(u'P')};
    params.Modal = true;
    params.MasterForm = this;
    params.OnSetResult = [edycja](QObject*, KvnDataSet* wiersz) {
        if (!MaWiersz(wiersz))
            return;
        edycja->SetKeyValue(wiersz->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
        edycja->setText(wiersz->FieldByName(QStringLiteral("NAZWA")).AsString());
    };
    OpenForm(okno, params);
}

void TprnHistoriaChoroby::Dodaj(const Opis& opis) {
    TKvnReport* raport =
        DodajRaport(QString::fromLatin1(opis.kod),
                    QStringLiteral(":/hospital/printouts/%1.xml").arg(QString::fromLatin1(opis.szablon)),
                    QString::fromLatin1(opis.glowny), opis.strona ? this->*opis.strona : nullptr);
    raport->SetExtraKey(opis.ograniczony);
    if (opis.wybor) {
        const auto wybor = opis.wybor;
        raport->OnSelect = [this, wybor](TKvnReport*) { (this->*wybor)(); };
    }
    if (opis.uruchomienie) {
        const auto uruchomienie = opis.uruchomienie;
        raport->OnBegin = [this, uruchomienie](TKvnReport* r) {
            m_szablon = r && r->Report() ? r->Report()->SaveToText() : QString();
            FOstatnieZlecenie = -1;
            m_zaleceniaWizyt.clear();
            m_zleceniaPacjenta.reset();
            (this->*uruchomienie)();
        };
    }
}

// --- Installation ----------------------------------------------------------------------------------

void TprnHistoriaChoroby::PodlaczZrodla() {
    TobjPrzychodni& o = *FobjPrzychodni;
    Dane("Pacjent") = o.dmPacjenci()->Pacjenci();
    Dane("PacjentMemoStandard") = o.dmPacjenci()->PacjenciMemo();
    m_pacjentMemo.Podlacz(o.dmPacjenci()->Pacjenci());
    Dane("BiezacyZaklad") = o.dmZaklady()->Zaklady();
    Dane("RuchPrzychodni") = m_ruch->RuchPrzychodni();
    Dane("RuchPrzychodniMemo") = m_ruch->RuchPrzychodniMemo();
    Dane("ProceduryRehab") = m_ruch->ProceduryFizjoterapii();
    m_badanieMemo.Podlacz(m_badanie->Historia());
    Dane("WykonaneProcedury") = m_procedury->WykazHistorii();
    m_proceduraMemo.Podlacz(m_procedury->WykazHistorii());
    Dane("PodanieLekow") = m_leki->Historia();
    Dane("FarmakoterapiaOddzialu") = m_magazyn->PozycjaObrotu();
    Dane("Recepty") = m_recepty->NaglowekZRecepta();
    Dane("Zwolnienia") = m_zwolnienia->Zwolnienia();
    Dane("Zlecenia") = m_zlecenia->Zlecenia();
    Dane("ZleceniaMemo") = m_zlecenia->ZleceniaMemo();
    Dane("ProceduryZlecenia") = m_zlecenia->Procedury_zlecenia();
    Dane("SkladnikiZlecLabor") = m_skladnikiDruk;
    if (TdmLaboratorium* lab = o.dmLaboratorium())
        Dane("BadaniaLaboratorium") = lab->BadaniaDoCrossTab();
    Dane("SwiadczeniaPacjenta") = m_swiadczenia->SwiadczeniaPacjenta();
    Dane("DokumentyRozne") = m_dokumenty->Dokumenty_teczki();
    Dane("Rozpoznania") = m_rozpoznania;
    Dane("Zalecenia") = m_zalecenia;
    Dane("Zalaczniki") = m_zalaczniki;
    Dane("PomiaryPobytu") = m_pomiary;
    PodlaczDane();

    m_srcRuch = new KvnDataSource(this);
    m_srcRuch->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            ZmianaWizyty();
    };
    m_srcRuch->SetDataSet(m_ruch->RuchPrzychodni());
    m_srcZlecenia = new KvnDataSource(this);
    m_srcZlecenia->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            ZmianaZlecenia();
    };
    m_srcZlecenia->SetDataSet(m_zlecenia->Zlecenia());
    // Every procedure entry is laid out by its own set.
    m_srcProcedury = new KvnDataSource(this);
    m_srcProcedury->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (pole)
            return;
        const QString zestaw = TekstSurowy(m_procedury->WykazHistorii(), QStringLiteral("ZESTAW"));
        if (zestaw != m_proceduraMemo.edytor->Zestaw())
            m_proceduraMemo.edytor->SetZestaw(zestaw);
    };
    m_srcProcedury->SetDataSet(m_procedury->WykazHistorii());
    m_srcFarmakoterapii = new KvnDataSource(this);
    m_srcFarmakoterapii->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            ZmianaFarmakoterapii();
    };
    m_srcFarmakoterapii->SetDataSet(m_magazyn->PozycjaObrotu());
}

TKontekstHistoriiChoroby TKontekstHistoriiChoroby::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjPrzychodni*>(AParam), AArgs.ArgsAsInteger(1), AArgs.ArgsAsString(2),
            AArgs.ArgsAsInteger(3)};
}

void TprnHistoriaChoroby::Install() {
    const TKontekstHistoriiChoroby& kontekst = Kontekst<TKontekstHistoriiChoroby>();
    if (!Installed()) {
        FobjPrzychodni = WymaganyObiekt(kontekst.Przychodnia, "Brak danych wizyty w przychodni");
        TobjPrzychodni& o = *FobjPrzychodni;
        m_ruch->Pacjenci = o.dmPacjenci()->Pacjenci();
        PodlaczZrodla();
        WlaczDokumenty(m_dokumenty.get(), QStringLiteral("M"));
        SetOpisTeczki(TekstSurowy(o.dmPacjenci()->Pacjenci(), QStringLiteral("NazwImie")));
        SetWysylkaMaila(FMailDostepny);

        const KvnDataSet& z = *o.dmZaklady()->Zaklady();
        const int zaklad = o.Zaklad();
        m_pacjentMemo.zaklad = zaklad;
        m_badanieMemo.zaklad = zaklad;
        m_proceduraMemo.zaklad = zaklad;
        m_badanieMemo.edytor->SetZestaw(TekstSurowy(&z, QStringLiteral("ZESTAW")));
        m_pacjentMemo.edytor->SetZestaw(TekstSurowy(&z, QStringLiteral("ZESTAWPAC")));

        const KvnDataSet* wizyta = o.dmRuchPrzychodni() ? o.dmRuchPrzychodni()->RuchPrzychodni() : nullptr;
        const QDate dzien = MaWiersz(wizyta)
                                ? wizyta->FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime().date()
                                : QDate::currentDate();
        for (QDateEdit* e : {HistoriaOd, HistoriaDo, Prc_dt_od, Prc_dt_do})
            e->setDate(dzien);
        const QDate dzis = QDate::currentDate();
        Zlc_dt_od->setDate(QDate(dzis.year(), dzis.month(), 1));
        Zlc_dt_do->setDate(dzis);
        if (TKvnReport* wnb = Raport(QStringLiteral("WNB")))
            wnb->SetOpenDataObject(&FWarunkiProcedur);
        for (const char* kod : {"ZLC", "WZL"})
            if (TKvnReport* r = Raport(QString::fromLatin1(kod)))
                r->SetOpenDataObject(&FWarunkiZlecen);
        const auto doDokumentow = actDoDokumentow->OnExecute;
        actDoDokumentow->OnExecute = [this, doDokumentow](QObject* sender) {
            TeczkiBiezacejWizyty();
            if (doDokumentow)
                doDokumentow(sender);
        };
        const auto mailIDokumenty = actDoMailaIDokumentow->OnExecute;
        actDoMailaIDokumentow->OnExecute = [this, mailIDokumenty](QObject* sender) {
            if (mailIDokumenty)
                mailIDokumenty(sender);
            TeczkiBiezacejWizyty();
        };
    }
    TkvnPrintoutForm::Install();
    const int gabinet = kontekst.Gabinet;
    const QString& nazwa = kontekst.NazwaGabinetu;
    for (TKvnButtonedEdit* e : {ZakladHistorii, ZakladBadania, ZakladZlecenia}) {
        e->SetKeyValue(gabinet);
        e->setText(gabinet > 0 ? nazwa : QString());
    }
    FKluczZlecenia = kontekst.KluczZlecenia;
    NazwImieAdres->setText(
        TekstSurowy(FobjPrzychodni->dmPacjenci()->Pacjenci(), QStringLiteral("NazwImieAdres")));
}

void TprnHistoriaChoroby::SetUserRights(const QString&, const QString&, const QString&, const QString&,
                                        int ADotyczy, const QString& APrefix, const QString&) {
    const TobjPrzychodni* o = Kontekst<TKontekstHistoriiChoroby>().Przychodnia;
    const bool zabiegowy = o && o->FDlaZabiegowego;
    const QString zakladka = zabiegowy ? QStringLiteral("ZABIEGI") : QStringLiteral("GABINETY");
    const QString typ = zabiegowy ? QStringLiteral("Z") : QStringLiteral("P");
    TKvnParamList& p = ActionList()->Params;
    const QString s = QStringLiteral("USERRIGHTS");
    p.WriteAsString(s, QStringLiteral("ZAKLADKA"), zakladka);
    p.WriteAsString(s, QStringLiteral("TYPDOTYCZY"), typ);
    TkvnPrintoutForm::SetUserRights(zakladka, QStringLiteral("PRNGABINET"), QStringLiteral("R"), typ,
                                    ADotyczy, APrefix, QStringLiteral("NOT"));
    if (const TKvnProgram* program = TKvnProgram::Current(); program && program->UserGroup == u"L")
        SetUserState(QStringLiteral("SEEK"), true);
}

void TprnHistoriaChoroby::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Installed())
        return;
    const QString typ = GetReportType();
    const bool wgWarunkow = (typ == u"HCH" || typ == u"FKT") && ZakresHistorii->ItemIndex() == 2;
    SetFormState(QStringLiteral("HISTORIAWGWARUNKOW"), wgWarunkow);
    // The unit of the history follows the same state, and never shows for the drugs given.
    LZakladHistorii->setVisible(wgWarunkow && typ != u"FKT");
    ZakladHistorii->setVisible(wgWarunkow && typ != u"FKT");
    for (TKvnButtonedEdit* e : {ZakladHistorii, ZakladBadania, ZakladZlecenia, ProceduraBadania})
        e->RightButton()->setVisible(e->KeyValue() > 0);
    const bool okres = WarunkiZlecenGroup->ItemIndex() == 2;
    for (QWidget* w : {static_cast<QWidget*>(LZlcOd), static_cast<QWidget*>(LZlcDo),
                       static_cast<QWidget*>(Zlc_dt_od), static_cast<QWidget*>(Zlc_dt_do)})
        w->setVisible(okres);
    ProceduryDolaczone->setVisible(typ == u"HCH");
}

// --- Selection steps -----------------------------------------------------------------------------

void TprnHistoriaChoroby::S1() {
    RodzajProcedury->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(LZakladBadania), static_cast<QWidget*>(ZakladBadania),
                       static_cast<QWidget*>(LProceduraBadania), static_cast<QWidget*>(ProceduraBadania)})
        w->setVisible(true);
    if (TdmHistoria* h = FobjPrzychodni->dmHistoria()) {
        m_proceduraMemo.edytor->SetZestaw(TekstSurowy(h->Historia(), QStringLiteral("ZESTAW")));
    }
}

void TprnHistoriaChoroby::S2() {
    RodzajProcedury->setEnabled(false);
    RodzajProcedury->SetItemIndex(2);
    for (QWidget* w : {static_cast<QWidget*>(LZakladBadania), static_cast<QWidget*>(ZakladBadania),
                       static_cast<QWidget*>(LProceduraBadania), static_cast<QWidget*>(ProceduraBadania)})
        w->setVisible(false);
}

void TprnHistoriaChoroby::S3() {
    if (FKluczZlecenia <= 0)
        return;
    if (TKvnReport* wzl = Raport(QStringLiteral("WZL")))
        wzl->SetConditionTab(nullptr);
    ConditionPageControl->setTabVisible(ConditionPageControl->indexOf(NZlecenia), false);
}

void TprnHistoriaChoroby::S4() {
    RodzajZlecenia->SetItemIndex(2);
    WarunkiZlecenGroup->SetItemIndex(0);
    if (FKluczZlecenia <= 0)
        return;
    if (TKvnReport* wlb = Raport(QStringLiteral("WLB")))
        wlb->SetConditionTab(nullptr);
    ConditionPageControl->setTabVisible(ConditionPageControl->indexOf(NZlecenia), false);
}

// --- Run steps -----------------------------------------------------------------------------------

int TprnHistoriaChoroby::Wartosc(const char* nazwa) const {
    TKvnOpenDataField* f = FobjPrzychodni->FieldByName(QString::fromLatin1(nazwa));
    return f ? f->AsInteger() : 0;
}

QString TprnHistoriaChoroby::DataTekst(const QDate& data) const {
    const QString format = ConnectedModule() ? DisplayDateFormat() : QString();
    return KvnFormat::FormatDateTime(format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format,
                                     data.startOfDay());
}

void TprnHistoriaChoroby::BrakPacjenta() const {
    if (!MaWiersz(FobjPrzychodni->dmPacjenci()->Pacjenci()))
        throw EKvnError(QStringLiteral("Brak pacjenta"));
}

void TprnHistoriaChoroby::BiezacaWizyta() {
    m_ruch->RuchPrzychodniOtworz(Wartosc("pobyt"), Wartosc("zaklad"), Wartosc("wizyta"), true);
}

void TprnHistoriaChoroby::R1() {
    BrakPacjenta();
    FOstatniaWizyta = -1;
    const int zakres = ZakresHistorii->ItemIndex();
    if (zakres <= 0) {
        BiezacaWizyta();
    } else {
        TKvnOpenDataObject& w = FWarunkiWizyty;
        w.ClearFields();
        Ustaw(w, "pacjent", Wartosc("pacjent"));
        Ustaw(w, "zaklad", ZakladHistorii->KeyValue());
        if (zakres == 1) {
            // Day 0 reads as "no date" to the condition readers: the first day after it is the
            // earliest they take.
            Ustaw(w, "HistoriaOd", QDate(1899, 12, 31).startOfDay());
            Ustaw(w, "HistoriaDo", QDate::currentDate().addDays(1).startOfDay());
        } else {
            Ustaw(w, "HistoriaOd", HistoriaOd->date().startOfDay());
            Ustaw(w, "HistoriaDo", HistoriaDo->date().startOfDay());
        }
        m_ruch->RuchPrzychodniOtworz(w, true);
    }
    if (!MaWiersz(m_ruch->RuchPrzychodni()))
        throw EKvnError(QStringLiteral("Brak danych"));
    m_ruch->RuchPrzychodni()->First();
    ZmianaWizyty();
}

void TprnHistoriaChoroby::WypelnijWarunkiProcedur() {
    TKvnOpenDataObject& o = FWarunkiProcedur;
    o.SetState(QStringLiteral("WYKAZBADAN"));
    const int rodzaj = std::max(0, RodzajProcedury->ItemIndex());
    Ustaw(o, "pacjent", Wartosc("pacjent"));
    Ustaw(o, "WarunkiProcedurGabinetu", 2);
    Ustaw(o, "RodzajProcedurGabinetu", rodzaj);
    Ustaw(o, "OpisRodzajuProcedurGabinetu", kRodzajeProcedury[rodzaj]);
    Ustaw(o, "Gabinet", ZakladBadania->KeyValue());
    Ustaw(o, "OpisGabinetu", ZakladBadania->text());
    Ustaw(o, "Procedura", ProceduraBadania->KeyValue());
    Ustaw(o, "OpisProcedury", ProceduraBadania->text());
    Ustaw(o, "DataOdProcedurGabinetu", Prc_dt_od->date().startOfDay());
    Ustaw(o, "DataDoProcedurGabinetu", Prc_dt_do->date().startOfDay());
    Ustaw(FWarunkiLaboratorium, "DataOdBadanLab", Prc_dt_od->date().startOfDay());
    Ustaw(FWarunkiLaboratorium, "DataDoBadanLab", Prc_dt_do->date().startOfDay());
}

void TprnHistoriaChoroby::R2() {
    BrakPacjenta();
    WypelnijWarunkiProcedur();
    m_procedury->WykazHistoriiOtworz(FWarunkiProcedur);
}

void TprnHistoriaChoroby::R3() {
    WypelnijWarunkiProcedur();
    WarunekOkresu = QStringLiteral("Za okres ") + DataTekst(Prc_dt_od->date()) + QStringLiteral(" - ") +
                    DataTekst(Prc_dt_do->date());
    Ustaw(FWarunkiLaboratorium, "Pacjent", Liczba(FobjPrzychodni->dmPacjenci()->Pacjenci(), "KLUCZ"));
    TdmLaboratorium* lab = FobjPrzychodni->dmLaboratorium();
    if (!lab)
        return;
    lab->UtworzTabeleBadan(lab->GetLaboratorium());
    lab->WykazBadanOtworz(FWarunkiLaboratorium);
    lab->WykazDoTabeli();
    lab->TabelaDoCrossTab();
}

void TprnHistoriaChoroby::WypelnijWarunkiZlecen() {
    TKvnOpenDataObject& o = FWarunkiZlecen;
    o.SetState(QStringLiteral("GABINETLEKARSKI"));
    const int rodzaj = std::max(0, RodzajZlecenia->ItemIndex());
    const int warunki = std::max(0, WarunkiZlecenGroup->ItemIndex());
    Ustaw(o, "RodzajZlecenGabinetu", rodzaj);
    Ustaw(o, "OpisRodzajuZlecenGabinetu", kRodzajeZlecen[rodzaj]);
    Ustaw(o, "WarunkiZlecenGabinetu", warunki);
    Ustaw(o, "OpisWarunkowZlecenGabinetu", kWarunkiZlecen[warunki]);
    Ustaw(o, "TylkoZleceniaBiezacegoGabinetu", true);
    Ustaw(o, "Gabinet", ZakladZlecenia->KeyValue());
    Ustaw(o, "OpisGabinetu", ZakladZlecenia->text());
    Ustaw(o, "DataOdZlecenGabinetu", Zlc_dt_od->date().startOfDay());
    Ustaw(o, "DataDoZlecenGabinetu", Zlc_dt_do->date().startOfDay());
    for (const char* nazwa : {"Pacjent", "Pobyt", "Wizyta"})
        Ustaw(o, nazwa, Wartosc(nazwa));
    if (TKvnOpenDataField* data = FobjPrzychodni->FieldByName(QStringLiteral("DataPrzyjecia")))
        Ustaw(o, "DataPrzyjecia", data->AsVariant());
}

void TprnHistoriaChoroby::R4() {
    BrakPacjenta();
    WypelnijWarunkiZlecen();
    if (FKluczZlecenia > 0) {
        m_zlecenia->ZleceniaOtworz(FKluczZlecenia);
    } else {
        switch (WarunkiZlecenGroup->ItemIndex()) {
        case 0:
            WarunekOkresu = QStringLiteral("Bieżące");
            break;
        case 1:
            WarunekOkresu = QStringLiteral("Do realizacji");
            break;
        default:
            WarunekOkresu =
                DataTekst(Zlc_dt_od->date()) + QStringLiteral(" - ") + DataTekst(Zlc_dt_do->date());
        }
        m_zlecenia->ZleceniaOtworz(FWarunkiZlecen, false, {}, {});
    }
    FOstatniaWizyta = -1;
    BiezacaWizyta();
    if (KvnDataSet* z = m_zlecenia->Zlecenia(); MaWiersz(z))
        z->First();
    ZmianaZlecenia();
}

void TprnHistoriaChoroby::R5() {
    BrakPacjenta();
    FOstatniaWizyta = -1;
    if (Wartosc("pobyt") > 0 && Wartosc("zaklad") > 0 && Wartosc("wizyta") > 0)
        BiezacaWizyta();
    else
        m_ruch->RuchPrzychodni()->Close();
    if (RptReport* r = KvnReport() ? KvnReport()->Report() : nullptr)
        r->OnGetValue = [this](const QString& name, QVariant& value) { GetReportValue(name, value); };
}

void TprnHistoriaChoroby::R6() {
    BrakPacjenta();
    FOstatniaWizyta = -1;
    BiezacaWizyta();
    if (!MaWiersz(m_ruch->RuchPrzychodni()))
        throw EKvnError(QStringLiteral("Brak danych"));
    ZmianaWizyty();
}

void TprnHistoriaChoroby::R7() {
    FOstatniaWizyta = -1;
    BiezacaWizyta();
    ZmianaWizyty();
}

void TprnHistoriaChoroby::R8() {
    TKvnOpenDataObject& o = FWarunkiHistorii;
    o.SetState(QStringLiteral("FARMAKOTERAPIA"));
    const int zakres = std::max(0, ZakresHistorii->ItemIndex());
    Ustaw(o, "WarunkiFarmakoterapii", zakres);
    Ustaw(o, "Zakres", kZakresy[zakres]);
    Ustaw(o, "DataOdFarmakoterapii", HistoriaOd->date().startOfDay());
    Ustaw(o, "DataDoFarmakoterapii", HistoriaDo->date().startOfDay());
    Ustaw(o, "PacjentFarmakoterapii", Liczba(FobjPrzychodni->dmPacjenci()->Pacjenci(), "KLUCZ"));
    Ustaw(o, "PobytFarmakoterapii", Wartosc("pobyt"));
    Ustaw(o, "ZakladFarmakoterapii", Wartosc("zaklad"));
    Ustaw(o, "WizytaFarmakoterapii", Wartosc("wizyta"));
    Ustaw(o, "TylkoBiezacyZakladFarmakoterapii", true);
    m_leki->HistoriaOtworz(o);
    m_magazyn->PozycjaObrotuOtworz(o);
    if (m_magazyn->PozycjaObrotu()->Active())
        m_magazyn->PozycjaObrotu()->First();
    ZmianaFarmakoterapii();
}

// Each drug position prints under its administration entry.
void TprnHistoriaChoroby::ZmianaFarmakoterapii() {
    if (!Installed() || GetReportType() != u"FKT")
        return;
    KvnDataSet* pozycje = m_magazyn->PozycjaObrotu();
    KvnDataSet* podania = m_leki->Historia();
    if (!pozycje->Active() || pozycje->IsEmpty() || !podania->Active() || podania->IsEmpty())
        return;
    const int historia = Liczba(pozycje, "HISTORIA");
    if (Liczba(podania, "KLUCZ") != historia)
        podania->Locate(QStringLiteral("KLUCZ"), historia);
}

// --- The per-visit assembly --------------------------------------------------------------------

void TprnHistoriaChoroby::ZmianaWizyty() {
    KvnDataSet* ruch = m_ruch->RuchPrzychodni();
    if (!m_badanie || !ruch->Active())
        return;
    const int id = Liczba(ruch, "ID_NFZ");
    if (id == FOstatniaWizyta)
        return;
    FOstatniaWizyta = id;
    // The visit's memo follows the visit after this notification; the steps below read it now.
    m_ruch->RuchPrzychodniMemo()->SetRecordData(TekstSurowy(ruch, QStringLiteral("DANE")));
    // A printout walks every visit: its parts are read in one read-only transaction of the visit,
    // not in a transaction of every statement's own.
    TdmDataBase* module = ConnectedModule();
    if (module && !module->InTransaction())
        module->RunReadOnly([&] { CzesciWizyty(id); });
    else
        CzesciWizyty(id);
}

void TprnHistoriaChoroby::CzesciWizyty(int id) {
    KvnDataSet* ruch = m_ruch->RuchPrzychodni();
    const int pacjent = Wartosc("pacjent");
    const int pobyt = Liczba(ruch, "POBYT");
    const int zaklad = Liczba(ruch, "ZAKLAD");
    const int wizyta = Liczba(ruch, "WIZYTA");
    Badanie(pacjent, pobyt, zaklad, wizyta, Liczba(ruch, "BADANIE"));
    const QString typ = GetReportType();
    if (typ != u"HCH" && typ != u"LKR")
        return;
    Rozpoznania();
    TKvnOpenDataObject& w = FWarunkiWizyty;
    w.ClearFields();
    w.SetState({});
    Ustaw(w, "pacjent", pacjent);
    Ustaw(w, "pobyt", pobyt);
    Ustaw(w, "zaklad", zaklad);
    Ustaw(w, "gabinet", zaklad);
    Ustaw(w, "wizyta", wizyta);
    Ustaw(w, "TylkoProceduryBiezacegoGabinetu", true);
    Ustaw(w, "DataOdReceptPacjenta", HistoriaOd->date().startOfDay());
    Ustaw(w, "DataDoReceptPacjenta", HistoriaDo->date().startOfDay());
    Ustaw(w, "ReceptyPacjentaBezAnulowanych", true);
    Ustaw(w, "TylkoZwolnieniaBiezacegoZakladu", true);
    m_zwolnienia->ZwolnieniaWyczysc();
    if (typ != u"HCH")
        return;
    m_recepty->NaglowekZReceptaOtworz(w);
    m_zwolnienia->ZwolnieniaOtworz(w, false);
    w.SetState(QStringLiteral("GABINETLEKARSKI"));
    Ustaw(w, "ProceduryDolaczone", ProceduryDolaczone->isChecked());
    m_procedury->WykazHistoriiOtworz(w);
    Zalecenia();
    // The services, pictures and measurements are read only for a template that prints them: the
    // built-in one prints none of them, a stored variant may.
    if (Drukuje(QStringLiteral("SwiadczeniaPacjenta")))
        m_swiadczenia->SwiadczeniaPacjentaOtworz(pacjent, pobyt, wizyta, zaklad);
    else
        m_swiadczenia->SwiadczeniaPacjenta()->Close();
    TeczkiWizyty(pacjent, id, zaklad);
    Zalaczniki(Drukuje(QStringLiteral("Zalaczniki")) ? FBadanie : -1);
    if (Drukuje(QStringLiteral("PomiaryPobytu")))
        Pomiary(pobyt, zaklad, wizyta);
    else
        m_pomiary->EmptyDataSet();
}

bool TprnHistoriaChoroby::Drukuje(const QString& zrodlo) const {
    return m_szablon.isEmpty() || m_szablon.contains(zrodlo, Qt::CaseInsensitive);
}

void TprnHistoriaChoroby::TeczkiWizyty(int pacjent, int idNfz, int zaklad) {
    TKvnOpenDataObject& d = FWarunkiDokumentow;
    d.ClearFields();
    d.SetState({});
    Ustaw(d, "pacjent", pacjent);
    Ustaw(d, "Klucz_obcyDokumentowPacjenta", idNfz);
    Ustaw(d, "zaklad", zaklad);
    Ustaw(d, "WarunkiDokumentowPacjenta", 0);
    Ustaw(d, "TylkoDokumentyBiezacegoZakladu", true);
    Ustaw(d, "OtwarciePustegoDokumentu", true);
    try {
        m_dokumenty->TeczkiOtworz(d);
    } catch (const EKvnError&) {
        // Without the documents database the visit prints without its documents.
    }
}

// The folders of the clinic object's current visit, where a printout stored among the documents
// goes.
void TprnHistoriaChoroby::TeczkiBiezacejWizyty() {
    const KvnDataSet* wizyta =
        FobjPrzychodni->dmRuchPrzychodni() ? FobjPrzychodni->dmRuchPrzychodni()->RuchPrzychodni() : nullptr;
    TeczkiWizyty(Wartosc("pacjent"), Liczba(wizyta, "ID_NFZ"), Wartosc("gabinet"));
}

void TprnHistoriaChoroby::Badanie(int pacjent, int pobyt, int zaklad, int wizyta, int badanie) {
    if (badanie <= 0)
        badanie = TdmHistoriaChoroby::BadanieWizyty(pacjent, pobyt, zaklad, wizyta);
    FBadanie = badanie;
    if (badanie > 0)
        m_badanie->HistoriaOtworz(badanie);
    else
        m_badanie->Historia()->Close();
}

void TprnHistoriaChoroby::Rozpoznania() {
    KvnDataSet& ruch = *m_ruch->RuchPrzychodni();
    m_rozpoznania->EmptyDataSet();
    const auto dodaj = [&](const QString& kod, const QString& opis) {
        const QString choroba = TekstSurowy(&ruch, kod);
        const QString tekst = TekstSurowy(&ruch, opis);
        if (choroba.trimmed().isEmpty() && tekst.isEmpty())
            return;
        m_rozpoznania->Append();
        m_rozpoznania->FieldByName(QStringLiteral("Choroba")).SetAsString(choroba.trimmed());
        m_rozpoznania->FieldByName(QStringLiteral("Opis")).SetAsString(tekst);
        m_rozpoznania->Post();
    };
    for (int i = 1; i <= 3; ++i)
        dodaj(QStringLiteral("CHOROBAZAS%1").arg(i), QStringLiteral("OpisChZas%1").arg(i));
    for (int i = 1; i <= 5; ++i)
        dodaj(QStringLiteral("CHOROBAWSP%1").arg(i), QStringLiteral("OpisChWsp%1").arg(i));
    m_rozpoznania->First();
}

void TprnHistoriaChoroby::Zalecenia() {
    m_zalecenia->EmptyDataSet();
    const auto dopisz = [this](const QString& tekst) {
        m_zalecenia->Append();
        m_zalecenia->FieldByName(QStringLiteral("Opis")).SetAsString(tekst);
        m_zalecenia->Post();
    };
    if (const auto it = m_zaleceniaWizyt.find(FOstatniaWizyta); it != m_zaleceniaWizyt.end()) {
        for (const QString& tekst : it->second)
            dopisz(tekst);
        m_zalecenia->First();
        return;
    }
    QStringList linie;
    const auto linia = [&dopisz, &linie](const QString& tekst) {
        if (tekst.trimmed().isEmpty())
            return;
        dopisz(tekst);
        linie << tekst;
    };
    linia(TekstSurowy(m_ruch->RuchPrzychodniMemo(), QStringLiteral("Zalecenia")));

    TKvnOpenDataObject& w = FWarunkiWizyty;
    if (!m_zleceniaPacjenta)
        m_zleceniaPacjenta = ZleceniaDoZalecen(w);
    // The visit's orders as the office lists them: of its stay, ordered in or for its office, of
    // the visit or of none.
    const int pobyt = Liczba(w, "pobyt");
    const int gabinet = Liczba(w, "zaklad");
    const int wizyta = Liczba(w, "wizyta");
    QStringList kontynuacje;
    for (const ZlecenieWizyt& z : *m_zleceniaPacjenta) {
        if (z.pobyt != pobyt || pobyt <= 0)
            continue;
        if (gabinet > 0 && z.zaklady.first != gabinet && z.zaklady.second != gabinet)
            continue;
        if (gabinet > 0 && wizyta > 0 && z.wizyta && *z.wizyta != wizyta)
            continue;
        if (!z.kontynuacja.isEmpty()) {
            if (kontynuacje.contains(z.kontynuacja))
                continue;
            kontynuacje << z.kontynuacja;
        }
        for (const QString& tekst : z.linie)
            linia(tekst);
    }
    m_zaleceniaWizyt[FOstatniaWizyta] = linie;
    m_zalecenia->First();
}

std::vector<TprnHistoriaChoroby::ZlecenieWizyt>
TprnHistoriaChoroby::ZleceniaDoZalecen(TKvnOpenDataObject& w) {
    std::vector<ZlecenieWizyt> wynik;
    const int pacjent = Liczba(w, "pacjent");
    if (pacjent == 0)
        return wynik;
    // Of the orders' described fields the instructions need the unit that carries the order out
    // and the procedure's name; the others (patient, people, ordering units) would each cost a
    // look-up at every order.
    TKvnClientDataSet& z = *m_zlecenia->Zlecenia();
    static const QString kNiepotrzebne[] = {
        QStringLiteral("OpisPacjenta"),       QStringLiteral("NazwaZakladu"),
        QStringLiteral("zlc_NazwaZakladu"),   QStringLiteral("zlc_OpisOsoby"),
        QStringLiteral("Do_OpisOsoby"),       QStringLiteral("wyk_OpisOsoby"),
        QStringLiteral("blk_OpisOsoby"),      QStringLiteral("blk_NazwaZakladu"),
        QStringLiteral("SaProcedury"),        QStringLiteral("SaPochodne"),
        QStringLiteral("Mat_lab_pobral_opis")};
    for (const QString& pole : kNiepotrzebne)
        z.KvnCalculateDisable(pole);
    const auto wlacz = qScopeGuard([&z] {
        for (const QString& pole : kNiepotrzebne)
            z.KvnCalculateEnable(pole);
    });
    // A history of many visits reads the patient's orders in one statement and sorts them out to
    // its visits; one visit reads its own.
    if (m_ruch->RuchPrzychodni()->RecordCount() > 1) {
        m_zlecenia->ZleceniaGabinetowPacjentaOtworz(pacjent);
    } else {
        Ustaw(w, "TylkoZleceniaBiezacegoGabinetu", true);
        Ustaw(w, "RodzajZlecenGabinetu", 0);
        Ustaw(w, "WarunkiZlecenGabinetu", 3);
        for (const char* n : {"Pacjent", "Pobyt", "Wizyta", "Gabinet"})
            Ustaw(w, n, w.FieldByName(QString::fromLatin1(n).toLower())->AsVariant());
        m_zlecenia->ZleceniaOtworz(w, false, {}, {});
    }
    if (!MaWiersz(&z))
        return wynik;
    // The orders move while they are read; the order components step must not follow them.
    const int ostatnie = FOstatnieZlecenie;
    FOstatnieZlecenie = -2;
    const auto przywroc = qScopeGuard([this, ostatnie] { FOstatnieZlecenie = ostatnie; });
    for (z.First(); !z.Eof(); z.Next()) {
        ZlecenieWizyt zlecenie;
        zlecenie.pobyt = Liczba(&z, "POBYT");
        zlecenie.zaklady = {Liczba(&z, "ZAKLAD"), Liczba(&z, "ZLC_ZAKLAD")};
        if (const KvnField& wizyta = z.FieldByName(QStringLiteral("WIZYTA")); !wizyta.IsNull())
            zlecenie.wizyta = wizyta.AsInteger();
        if (const QString kontynuacja = TekstSurowy(&z, QStringLiteral("KONTYNUACJA")).trimmed();
            kontynuacja != u"0")
            zlecenie.kontynuacja = kontynuacja;
        QStringList& linia = zlecenie.linie;
        const QString typ = TekstSurowy(&z, QStringLiteral("TYP")).trimmed();
        if (typ == u"B" || typ == u"G" || typ == u"A") {
            linia << QStringLiteral("Skierowanie do : ") +
                         TekstSurowy(&z, QStringLiteral("wyk_NazwaZakladu"));
        } else if (typ == u"S") {
            TKvnParamList dane;
            dane.SetParamText(TekstSurowy(&z, QStringLiteral("DANE")));
            TKvnParamList& slowniki = PodmiotParams(0);
            QString tekst;
            const std::pair<const char*, const char*> klucze[] = {
                {"Spc_poradnia_kod", "PoradnieSpecjalistyczne"},
                {"Dgn_poradnia_kod", "PracownieDiagnostyczneZabiegowe"},
                {"Szp_oddzial_kod", "OddzialySzpitalne"}};
            for (const auto& [klucz, slownik] : klucze) {
                const QString kod =
                    dane.ReadAsString(QStringLiteral("Skierowanie"), QString::fromLatin1(klucz)).trimmed();
                AddText(tekst, QStringLiteral(", "),
                        kod.isEmpty() ? QString() : slowniki.ReadAsString(QString::fromLatin1(slownik), kod));
            }
            linia << QStringLiteral("Skierowanie : ") + tekst;
        }
        if (typ != u"L") {
            linia << TekstSurowy(&z, QStringLiteral("OpisProcedury"));
            if (typ == u"G" || typ == u"A") {
                for (const TProceduraZlecenia& p :
                     TdmHistoriaChoroby::ProceduryZlecenia(Liczba(&z, "KLUCZ"))) {
                    QString tekst = p.MKPM;
                    AddText(tekst, QStringLiteral(" "), TranslatePolish(p.Nazwa, false));
                    linia << QStringLiteral("- ") + tekst;
                }
            }
        } else if (TdmLaboratorium* lab = FobjPrzychodni->dmLaboratorium()) {
            lab->OdczytZleceniaLab(Liczba(&z, "WYK_ZAKLAD"), TekstSurowy(&z, QStringLiteral("DANE")));
            KvnDataSet& s = *lab->SkladnikiZlecenia();
            bool pierwsza = true;
            int poprzednia = 0;
            for (s.First(); !s.Eof(); s.Next()) {
                if (!s.FieldByName(QStringLiteral("WybranaProc")).AsBoolean())
                    continue;
                const int procedura = s.FieldByName(QStringLiteral("Procedura")).AsInteger();
                if (!pierwsza && procedura == poprzednia)
                    continue;
                pierwsza = false;
                poprzednia = procedura;
                linia << s.FieldByName(QStringLiteral("NazwaProc")).AsString();
            }
        }
        linia << TekstSurowy(&z, QStringLiteral("UWAGI"));
        wynik.push_back(std::move(zlecenie));
    }
    return wynik;
}

void TprnHistoriaChoroby::Zalaczniki(int badanie) {
    if (!m_zalaczniki->Active())
        m_zalaczniki->Open();
    m_zalaczniki->EmptyDataSet();
    const TKvnProgram* program = TKvnProgram::Current();
    if (badanie < 0 || !program || !program->DokumentyConnected() || !ConnectedModule())
        return;
    const auto dodaj = [this](const std::vector<TZalacznikDokumentu>& zalaczniki, const QString& opis,
                              bool wlasnyOpis) {
        for (const TZalacznikDokumentu& z : zalaczniki) {
            if (z.Zawartosc.size() != 1 || !kRodzajeGrafiki.contains(z.Zawartosc))
                continue;
            m_zalaczniki->Append();
            m_zalaczniki->FieldByName(QStringLiteral("Lp")).SetAsInteger(z.Lp);
            m_zalaczniki->FieldByName(QStringLiteral("Zawartosc")).SetAsString(z.Zawartosc);
            m_zalaczniki->FieldByName(QStringLiteral("Opis"))
                .SetAsString(wlasnyOpis || opis.isEmpty() ? z.Opis : opis);
            m_zalaczniki->FieldByName(QStringLiteral("Grafika")).SetAsVariant(z.Dane);
            m_zalaczniki->Post();
        }
    };
    KvnDataSet* teczki = m_dokumenty->Dokumenty_teczki();
    if (MaWiersz(teczki)) {
        for (teczki->First(); !teczki->Eof(); teczki->Next()) {
            const QString zawartosc = TekstSurowy(teczki, QStringLiteral("ZAWARTOSC")).trimmed();
            if (zawartosc.size() != 1 || !kRodzajeGrafiki.contains(zawartosc))
                continue;
            dodaj(TdmHistoriaChoroby::ZalacznikiDokumentu(Liczba(teczki, "KLUCZ_DOKUMENTU")),
                  TekstSurowy(teczki, QStringLiteral("OPIS")), false);
        }
        teczki->First();
    }
    dodaj(TdmHistoriaChoroby::ZalacznikiOryginalu(badanie), {}, true);
    if (!m_zalaczniki->IsEmpty())
        m_zalaczniki->First();
}

void TprnHistoriaChoroby::Pomiary(int pobyt, int zaklad, int wizyta) {
    m_pomiary->EmptyDataSet();
    const TPomiaryPacjenta p = PomiaryPacjenta(pobyt, zaklad, wizyta);
    m_pomiary->Append();
    const auto pole = [this](const char* n) -> KvnField& {
        return m_pomiary->FieldByName(QString::fromLatin1(n));
    };
    pole("Skurczowe").SetAsInteger(p.Skurczowe);
    pole("Rozkurczowe").SetAsInteger(p.Rozkurczowe);
    pole("Puls").SetAsInteger(p.Puls);
    pole("Cukier").SetAsInteger(p.Cukier);
    pole("Wzrost").SetAsInteger(p.Wzrost);
    pole("Masa").SetAsFloat(p.Masa);
    pole("BMI").SetAsFloat(p.BMI);
    pole("Temperatura").SetAsFloat(p.Temperatura);
    pole("Arytmia").SetAsString(p.Arytmia);
    pole("Tyton").SetAsString(
        p.Tyton.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QStringLiteral("POZ_Tyton"), p.Tyton));
    m_pomiary->Post();
}

// --- Laboratory order components -----------------------------------------------------------------

void TprnHistoriaChoroby::ZmianaZlecenia() {
    if (FOstatnieZlecenie == -2 || (!InOpening() && !InProgress()))
        return;
    KvnDataSet* z = m_zlecenia->Zlecenia();
    const int klucz = Liczba(z, "KLUCZ");
    if (klucz == FOstatnieZlecenie)
        return;
    FOstatnieZlecenie = klucz;
    const QString typ = GetReportType();
    if (typ != u"WLB" && typ != u"LBR") {
        m_skladnikiDruk->Close();
        if (typ == u"WZL" && klucz > 0)
            m_zlecenia->OtwarcieProcedurZlecenia();
        return;
    }
    SkladnikiLaboratorium();
}

void TprnHistoriaChoroby::SkladnikiLaboratorium() {
    if (!m_skladnikiDruk->Active())
        m_skladnikiDruk->Open();
    m_skladnikiDruk->EmptyDataSet();
    TdmLaboratorium* lab = FobjPrzychodni->dmLaboratorium();
    KvnDataSet* z = m_zlecenia->Zlecenia();
    if (!lab || !MaWiersz(z))
        return;
    lab->OdczytZleceniaLab(Liczba(z, "WYK_ZAKLAD"), TekstSurowy(z, QStringLiteral("DANE")));
    KvnDataSet& s = *lab->SkladnikiZlecenia();
    int ostatnia = 0;
    bool pierwsza = true;
    for (s.First(); !s.Eof(); s.Next()) {
        if (!s.FieldByName(QStringLiteral("WybranaProc")).AsBoolean())
            continue;
        const int procedura = s.FieldByName(QStringLiteral("Procedura")).AsInteger();
        if (!pierwsza && procedura == ostatnia)
            continue;
        pierwsza = false;
        ostatnia = procedura;
        m_skladnikiDruk->Append();
        for (KvnField* pole : m_skladnikiDruk->Fields())
            if (KvnField* zrodlo = s.FindField(pole->FieldName()))
                pole->SetValue(zrodlo->Value());
        m_skladnikiDruk->Post();
    }
    m_skladnikiDruk->First();
}

// --- Values the templates ask for ----------------------------------------------------------------

void TprnHistoriaChoroby::GetReportValue(const QString& name, QVariant& value) {
    TkvnPrintoutForm::GetReportValue(name, value);
    if (name.compare(QStringLiteral("DANEPACJENTA"), Qt::CaseInsensitive) == 0)
        value = mmDanePacjenta->toPlainText();
}

void TprnHistoriaChoroby::AfterSaveToDocuments() {
    TkvnPrintoutForm::AfterSaveToDocuments();
    if (TdmDokumenty* dokumenty = FobjPrzychodni ? DokumentyRozneWizyty(*FobjPrzychodni) : nullptr)
        dokumenty->Dokumenty_teczki()->Refresh();
}

// --- E-mail of a printout ----------------------------------------------------------------------

void TprnHistoriaChoroby::BeforeMail() {
    const QString adres = TekstSurowy(FobjPrzychodni->dmPacjenci()->Pacjenci(), QStringLiteral("ADRMAIL"));
    if (!ZwyklyAdresMailowy(adres))
        throw EKvnError(QStringLiteral("Brak adresu mailowego pacjenta"));
    QString temat = KvnReport() ? KvnReport()->ReportName() : QString();
    QString tresc = QStringLiteral("Mail z systemu S.VORN");
    if (!AskMailData(temat, tresc))
        throw EKvnAbort();
    FTematMaila = temat;
    FTrescMaila = tresc;
}

void TprnHistoriaChoroby::SendMail(const QString& fileName) {
    const KvnDataSet& pacjent = *FobjPrzychodni->dmPacjenci()->Pacjenci();
    WyslijWydrukPacjentowi(*m_smsMail, pacjent.FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                           FobjPrzychodni->dmPacjenci()->TelefonSMS(),
                           pacjent.FieldByName(QStringLiteral("ADRMAIL")).AsString(), FTematMaila,
                           FTrescMaila, fileName);
}
