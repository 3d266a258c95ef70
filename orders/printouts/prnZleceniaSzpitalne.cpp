#include "orders/printouts/prnZleceniaSzpitalne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptReport.h"
#include "stores/sProdukty.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/memo/KvnMemoEditObject.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

namespace {

// The reports: code, main data, which condition page (true: "Warunki ogólne").
const struct {
    const char* kod;
    const char* glowne;
    bool ogolne;
} kRaporty[] = {{"WZL", "Zlecenia", true},
                {"WLB", "Zlecenia", true},
                {"ZLK", "ZlecLekarskie", false},
                {"SLK", "SumyLekow", false},
                {"DTY", "WykazZlecen", false},
                {"SDT", "SumyDiet", false},
                {"OPL", "ObserwacjePielegniarki", false}};

void Pola(KvnDataSet& d, std::initializer_list<std::pair<const char*, KvnFieldType>> pola) {
    for (const auto& [nazwa, typ] : pola)
        d.AddField(QString::fromLatin1(nazwa), typ, typ == KvnFieldType::String ? 120 : 0);
    d.CreateDataSet();
}

QString DataTekst(const QDate& d) {
    return KvnFormat::FormatDateTime(DisplayDateFormat(), QDateTime(d, QTime(0, 0)));
}

// A modal look-up of the registers, freed afterwards; the pick goes to AWybor.
template <class F>
void Wybor(QWidget* AOkno, QObject* AParametr, const TVarRecsArray& AArgs,
           const std::function<void(KvnDataSet&)>& AWybor) {
    QPointer<F> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    TOpenFormParams params;
    params.Args = AArgs;
    params.Modal = true;
    params.ParamObject = AParametr;
    params.MasterForm = qobject_cast<TkvnForm*>(AOkno);
    params.OnSetResult = [&AWybor](QObject*, KvnDataSet* wiersz) {
        if (MaWiersz(wiersz))
            AWybor(*wiersz);
    };
    OpenForm(okno, params);
}

TKvnButtonedEdit* Wybieralne(QWidget* rodzic, const QString& nazwa) {
    auto* e = new TKvnButtonedEdit(rodzic);
    e->setObjectName(nazwa);
    e->setReadOnly(true);
    return e;
}

} // namespace

TprnZleceniaSzpitalne::TprnZleceniaSzpitalne(QWidget* parent)
    : TkvnPrintoutForm(parent), FdmZlecenia(std::make_unique<TdmZlecenia>()),
      FdmHistoria(std::make_unique<TdmHistoria>()), m_warunki(std::make_unique<TKvnOpenDataObject>()),
      m_warunkiObserwacji(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wykazy zleceń oraz obserwacje i działania pielęgniarki"));
    ActionList()->Info = QStringLiteral("ZLS");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=ZESTODDZIAL\nRODZAJ=R\nTYPDOTYCZY=P\nDOMYSLNIE=NOT\n"));
    m_warunki->SetState(QStringLiteral("ZLECENIASZPITALNE"));
    m_warunkiObserwacji->SetState(QStringLiteral("OBSERWACJEPIELEGNIARKI"));
    using T = KvnFieldType;
    Pola(m_sumyLekow, {{"PRODUKT", T::Integer},
                       {"NAZWAIOPIS", T::String},
                       {"MATERIAL", T::Integer},
                       {"JM", T::String},
                       {"JM_ZUZYCIA", T::String},
                       {"GRUPA", T::String},
                       {"ILOSC_J_MIARY", T::Float},
                       {"OpisGrupy", T::String},
                       {"SIlosc", T::Float},
                       {"SZuzycie", T::Float},
                       {"Stan", T::Float},
                       {"Minimum", T::Float},
                       {"SWartosc", T::Float},
                       {"Zostanie", T::Float},
                       {"Brak", T::String}});
    Pola(m_sumyDiet, {{"Dieta", T::String},
                      {"NazwaDiety", T::String},
                      {"Ilosc", T::Float},
                      {"Pacjent", T::Integer},
                      {"NazwImie", T::String},
                      {"PESEL", T::String}});
    Pola(m_sumyDietRazem, {{"Dieta", T::String}, {"NazwaDiety", T::String}, {"Ilosc", T::Float}});
    m_skladnikiDruk = new TKvnClientDataSet(this);
    TdmLaboratorium::UtworzSkladnikiDruku(*m_skladnikiDruk);
    // The lists go by the patient's name, which is calculated: it is kept in the rows so that
    // they can be ordered by it.
    const auto porzadek = [](KvnDataSet* d, const QString& pole, const QString& indeks) {
        if (!pole.isEmpty())
            d->FieldByName(pole).SetFieldKind(KvnFieldKind::InternalCalc);
        d->SetIndexFieldNames(indeks);
    };
    porzadek(FdmZlecenia->Zlecenia(), QStringLiteral("NazwImie"), QStringLiteral("DATA;NazwImie"));
    porzadek(FdmZlecenia->WykazZlecen(), QString(), QStringLiteral("NAZWISKO;IMIE"));
    porzadek(FdmHistoria->Historia(), QStringLiteral("NazwImie"), QStringLiteral("NazwImie;DATA"));

    // The nursing page memo record of the observation the report stands on, laid out by the
    // ward's nursing pages.
    UtworzMemo(m_pielegnacja, QStringLiteral("PielegnacjaMemo"));
    m_pielegnacja.Podlacz(FdmHistoria->Historia());

    const auto zrodlo = [this](const char* nazwa, KvnDataSet* d) {
        DodajZrodlo(QString::fromLatin1(nazwa), d);
    };
    zrodlo("BiezacyZaklad", nullptr);
    zrodlo("Zlecenia", FdmZlecenia->Zlecenia());
    zrodlo("SkladnikiZlecLabor", m_skladnikiDruk);
    zrodlo("ZlecLekarskie", FdmZlecenia->WykazZlecLekow());
    zrodlo("SumyLekow", &m_sumyLekow);
    zrodlo("WykazZlecen", FdmZlecenia->WykazZlecen());
    zrodlo("SumyDiet", &m_sumyDiet);
    zrodlo("SumyDietRazem", &m_sumyDietRazem);
    zrodlo("ObserwacjePielegniarki", FdmHistoria->Historia());
    zrodlo("PielegnacjaMemoStandard", FdmHistoria->HistoriaMemo());
    zrodlo("PielegnacjaMemo", m_pielegnacja.dane);

    BudujWarunki();
    for (const auto& r : kRaporty)
        Dodaj(QString::fromLatin1(r.kod), QString::fromLatin1(r.glowne), r.ogolne ? tsOgolne : tsStandardowe);

    // Each order row of the laboratory list brings its components.
    m_srcZlecenia = new KvnDataSource(this);
    m_srcZlecenia->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            ZmianaZlecenia();
    };
    m_srcZlecenia->SetDataSet(FdmZlecenia->Zlecenia());
}

TprnZleceniaSzpitalne::~TprnZleceniaSzpitalne() {
    m_srcZlecenia->SetDataSet(nullptr);
    OdlaczMemo();
}

TKvnReport* TprnZleceniaSzpitalne::Dodaj(const QString& ATyp, const QString& AGlowne, QWidget* AWarunki) {
    TKvnReport* report =
        DodajRaport(ATyp, QStringLiteral(":/orders/printouts/ZLS_%1.xml").arg(ATyp), AGlowne, AWarunki);
    report->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) {
        KlikniecieWRaporcie(item.tag);
    };
    report->SetStandardVisible(true);
    report->SetSqlVisible(true);
    report->SetOpenDataObject(m_warunki.get());
    report->OnBegin = [this](TKvnReport* r) { Poczatek(r); };
    report->OnSelect = [this](TKvnReport* r) { WybranoRaport(r->ReportType()); };
    return report;
}

void TprnZleceniaSzpitalne::BudujWarunki() {
    tsOgolne = new QWidget(this);
    tsOgolne->setObjectName(QStringLiteral("Warunki ogólne"));
    auto* o = new QGridLayout(tsOgolne);
    const auto wiersz = [](QGridLayout* l, int r, int k, QLabel* etykieta, QWidget* w) {
        l->addWidget(etykieta, r, k);
        l->addWidget(w, r, k + 1);
    };
    const auto lista = [](QWidget* rodzic, const QStringList& pozycje) {
        auto* c = new QComboBox(rodzic);
        c->addItems(pozycje);
        return c;
    };
    cbRodzaj = lista(tsOgolne, {QStringLiteral("Wszystko"), QStringLiteral("Na badanie lekarskie"),
                                QStringLiteral("Do laboratorium"), QStringLiteral("Na badanie diagnostyczne"),
                                QStringLiteral("Na zabieg"), QStringLiteral("Skierowanie inne"),
                                QStringLiteral("Dla pielęgniarki")});
    wiersz(o, 0, 0, new QLabel(QStringLiteral("Rodzaj zlecenia"), tsOgolne), cbRodzaj);
    cbZlecenia = lista(tsOgolne, {QStringLiteral("Bieżący pacjenci"), QStringLiteral("Wystawione w okresie"),
                                  QStringLiteral("Na dzisiaj")});
    wiersz(o, 1, 0, new QLabel(QStringLiteral("Zlecenia"), tsOgolne), cbZlecenia);
    lOd = new QLabel(QStringLiteral("Od dnia"), tsOgolne);
    lDo = new QLabel(QStringLiteral("Do dnia"), tsOgolne);
    eOd = new QDateEdit(tsOgolne);
    eDo = new QDateEdit(tsOgolne);
    wiersz(o, 2, 0, lOd, eOd);
    wiersz(o, 3, 0, lDo, eDo);
    cbWaznosc =
        lista(tsOgolne, {QStringLiteral("Wszystko"), QStringLiteral("Jednorazowe"), QStringLiteral("Stałe")});
    wiersz(o, 4, 0, new QLabel(QStringLiteral("Ważność"), tsOgolne), cbWaznosc);
    cbStan = lista(tsOgolne,
                   {QStringLiteral("Wszystko"), QStringLiteral("Do realizacji"),
                    QStringLiteral("Obsługiwane"), QStringLiteral("Wykonane"), QStringLiteral("Rezygnacja")});
    wiersz(o, 5, 0, new QLabel(QStringLiteral("Stan zlecenia"), tsOgolne), cbStan);
    lGdzie = new QLabel(QStringLiteral("Gdzie"), tsOgolne);
    eGdzie = Wybieralne(tsOgolne, QStringLiteral("Gdzie"));
    wiersz(o, 6, 0, lGdzie, eGdzie);
    lPracownie = new QLabel(QStringLiteral("Pracownie laboratorium"), tsOgolne);
    lbPracownie = new TListaPracowni(tsOgolne);
    lbPracownie->setObjectName(QStringLiteral("PracownieLab"));
    o->addWidget(lPracownie, 0, 2);
    o->addWidget(lbPracownie, 1, 2, 6, 1);
    ConditionPageControl->addTab(tsOgolne, QStringLiteral("Warunki ogólne"));

    tsStandardowe = new QWidget(this);
    tsStandardowe->setObjectName(QStringLiteral("Warunki"));
    auto* s = new QGridLayout(tsStandardowe);
    lNaKiedy = new QLabel(QStringLiteral("Na kiedy"), tsStandardowe);
    eNaKiedy = new QDateEdit(tsStandardowe);
    lDoDnia = new QLabel(QStringLiteral("Do dnia"), tsStandardowe);
    eDoDnia = new QDateEdit(tsStandardowe);
    for (QDateEdit* e : {eOd, eDo, eNaKiedy, eDoDnia}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    wiersz(s, 0, 0, lNaKiedy, eNaKiedy);
    wiersz(s, 1, 0, lDoDnia, eDoDnia);
    lPacjent = new QLabel(QStringLiteral("Pacjent"), tsStandardowe);
    ePacjent = Wybieralne(tsStandardowe, QStringLiteral("Pacjent"));
    wiersz(s, 2, 0, lPacjent, ePacjent);
    lLekarz = new QLabel(QStringLiteral("Lekarz"), tsStandardowe);
    eLekarz = Wybieralne(tsStandardowe, QStringLiteral("Lekarz"));
    wiersz(s, 3, 0, lLekarz, eLekarz);
    lGrupa = new QLabel(QStringLiteral("Grupa leków"), tsStandardowe);
    cbGrupaLekow = new TKvnComboBox(tsStandardowe);
    cbGrupaLekow->setObjectName(QStringLiteral("GrupaLekow"));
    cbGrupaLekow->SetDictionary(QStringLiteral("GrupyLeku"));
    wiersz(s, 4, 0, lGrupa, cbGrupaLekow);
    lProdukt = new QLabel(QStringLiteral("Produkt"), tsStandardowe);
    eProdukt = Wybieralne(tsStandardowe, QStringLiteral("Produkt"));
    wiersz(s, 5, 0, lProdukt, eProdukt);
    lPora = new QLabel(QStringLiteral("Pora podania"), tsStandardowe);
    clPora = new TKvnCheckListBox(tsStandardowe);
    clPora->setObjectName(QStringLiteral("PoraPodania"));
    clPora->SetDictionary(QStringLiteral("PoraPodaniaLeku"));
    lGodziny = new QLabel(QStringLiteral("Godziny podania"), tsStandardowe);
    clGodziny = new TKvnCheckListBox(tsStandardowe);
    clGodziny->setObjectName(QStringLiteral("GodzinyPodania"));
    clGodziny->SetDictionary(QStringLiteral("GodzPodaniaLekow"));
    s->addWidget(lPora, 0, 2);
    s->addWidget(clPora, 1, 2, 5, 1);
    s->addWidget(lGodziny, 0, 3);
    s->addWidget(clGodziny, 1, 3, 5, 1);
    ConditionPageControl->addTab(tsStandardowe, QStringLiteral("Warunki"));

    connect(cbRodzaj, &QComboBox::currentIndexChanged, this,
            [this](int i) { UstawWarunek("RodzajZlecenGabinetu", i); });
    connect(cbZlecenia, &QComboBox::currentIndexChanged, this, [this](int i) {
        UstawWarunek("WarunkiZlecenGabinetu", i);
        KvnTestForm();
    });
    connect(cbWaznosc, &QComboBox::currentIndexChanged, this,
            [this](int i) { UstawWarunek("WaznoscZlecenia", i); });
    connect(cbStan, &QComboBox::currentIndexChanged, this,
            [this](int i) { UstawWarunek("StanRealizacjiZlecenia", i); });
    connect(eOd, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { UstawWarunek("DataOdZlecenGabinetu", QDateTime(d, QTime(0, 0))); });
    connect(eDo, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { UstawWarunek("DataDoZlecenGabinetu", QDateTime(d, QTime(0, 0))); });
    connect(eNaKiedy, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { UstawWarunek("ZlecLekowNaKiedy", QDateTime(d, QTime(0, 0))); });
    connect(cbGrupaLekow, &QComboBox::currentIndexChanged, this,
            [this](int) { UstawWarunek("ZlecLekowGrupaLekow", cbGrupaLekow->Value()); });
    connect(clPora, &QListWidget::itemChanged, this,
            [this](QListWidgetItem*) { UstawWarunek("ZlecLekowPoraPodania", clPora->Value()); });
    connect(clGodziny, &QListWidget::itemChanged, this,
            [this](QListWidgetItem*) { UstawWarunek("ZlecLekowGodzPodania", clGodziny->Value()); });

    connect(ePacjent->LeftButton(), &QAction::triggered, this, [this] { WybierzPacjenta(); });
    connect(ePacjent->RightButton(), &QAction::triggered, this, [this] { UstawPacjenta(0, {}); });
    connect(eLekarz->LeftButton(), &QAction::triggered, this, [this] { WybierzLekarza(); });
    connect(eLekarz->RightButton(), &QAction::triggered, this, [this] { UstawLekarza(0, {}); });
    connect(eProdukt->LeftButton(), &QAction::triggered, this, [this] { WybierzProdukt(); });
    connect(eProdukt->RightButton(), &QAction::triggered, this, [this] { UstawProdukt(0, {}); });
    connect(eGdzie->LeftButton(), &QAction::triggered, this, [this] { WybierzGdzie(); });
    connect(eGdzie->RightButton(), &QAction::triggered, this, [this] { UstawGdzie(0, {}); });
}

void TprnZleceniaSzpitalne::UstawWarunek(const char* APole, const QVariant& AWartosc) {
    if (!m_ustawianie)
        m_warunki->FieldByName(QString::fromLatin1(APole))->SetAsVariant(AWartosc);
}

int TprnZleceniaSzpitalne::Oddzial() const {
    return Kontekst<TKontekstDrukuPobytu>().Zaklad;
}

QString TprnZleceniaSzpitalne::NazwaOddzialu() const {
    return Kontekst<TKontekstDrukuPobytu>().NazwaZakladu;
}

bool TprnZleceniaSzpitalne::Opl() const {
    return GetReportType() == u"OPL";
}

// --- Look-ups of the conditions ------------------------------------------------------------------

void TprnZleceniaSzpitalne::UstawPacjenta(int AKlucz, const QString& ATekst) {
    ePacjent->SetKeyValue(AKlucz);
    ePacjent->setText(AKlucz > 0 ? ATekst : QString());
    UstawWarunek("ZlecLekowPacjent", AKlucz);
    KvnTestForm();
}

void TprnZleceniaSzpitalne::UstawLekarza(int AKlucz, const QString& ATekst) {
    eLekarz->SetKeyValue(AKlucz);
    eLekarz->setText(AKlucz > 0 ? ATekst : QString());
    // The observations take the nurse, the orders the physician.
    m_pielegniarka = Opl();
    if (m_pielegniarka)
        m_warunkiObserwacji->FieldByName(QStringLiteral("RiririvozeduOddzialu"))->SetAsInteger(AKlucz);
    else
        UstawWarunek("ZlecLekowLekarz", AKlucz);
    KvnTestForm();
}

void TprnZleceniaSzpitalne::UstawProdukt(int AKlucz, const QString& ATekst) {
    eProdukt->SetKeyValue(AKlucz);
    eProdukt->setText(AKlucz > 0 ? ATekst : QString());
    // The list takes a product only when the text is not empty.
    UstawWarunek("ZlecLekowProdukt", AKlucz > 0 ? QString::number(AKlucz) : QString());
    KvnTestForm();
}

void TprnZleceniaSzpitalne::UstawGdzie(int AKlucz, const QString& ATekst) {
    eGdzie->SetKeyValue(AKlucz);
    eGdzie->setText(AKlucz > 0 ? ATekst : QString());
    UstawWarunek("ZleceniaWyk_zaklad", AKlucz);
    KvnTestForm();
}

void TprnZleceniaSzpitalne::WybierzPacjenta() {
    Wybor<TskPobytyOddzialu>(this, FobjSzpitala, {Oddzial(), 0}, [this](KvnDataSet& w) {
        UstawPacjenta(LiczbaJesliJest(w, "PACJENT"), TekstJesliJest(w, "NazwImie"));
    });
}

void TprnZleceniaSzpitalne::WybierzLekarza() {
    const QChar grupa = Opl() ? QChar(u'P') : QChar(u'L');
    const int osoba = TskOsoby::WybierzOsobeZakladu(this, grupa, Oddzial(), NazwaOddzialu());
    if (osoba > 0)
        UstawLekarza(osoba, OpisObiektu(QStringLiteral("P"), osoba));
}

void TprnZleceniaSzpitalne::WybierzProdukt() {
    Wybor<TskProdukty>(this, nullptr, {QChar(u'L'), Oddzial(), NazwaOddzialu()}, [this](KvnDataSet& w) {
        UstawProdukt(LiczbaJesliJest(w, "KLUCZ"), TekstJesliJest(w, "NAZWA_HANDLOWA"));
    });
}

void TprnZleceniaSzpitalne::WybierzGdzie() {
    Wybor<TskZaklady>(this, nullptr, {QString()}, [this](KvnDataSet& w) {
        UstawGdzie(LiczbaJesliJest(w, "KLUCZ"), TekstJesliJest(w, "NAZWA"));
    });
}

// --- Installation --------------------------------------------------------------------------------

void TprnZleceniaSzpitalne::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstDrukuPobytu>().Szpital;
        const int oddzial = Oddzial();
        const QDate dzis = KvnClock::Instance().Now().date();
        m_ustawianie = true;
        for (QDateEdit* e : {eOd, eDo, eNaKiedy, eDoDnia})
            e->setDate(dzis);
        eOd->setDate(dzis.addDays(-7));
        cbZlecenia->setCurrentIndex(2);
        m_ustawianie = false;
        const auto ustaw = [this](const char* pole, const QVariant& v) {
            m_warunki->FieldByName(QString::fromLatin1(pole))->SetAsVariant(v);
        };
        ustaw("WarunkiZlecenGabinetu", 2);
        ustaw("RodzajZlecenGabinetu", 0);
        ustaw("WaznoscZlecenia", 0);
        ustaw("StanRealizacjiZlecenia", 0);
        ustaw("ZleceniaWyk_zaklad", 0);
        ustaw("DataOdZlecenGabinetu", QDateTime(dzis.addDays(-7), QTime(0, 0)));
        ustaw("DataDoZlecenGabinetu", QDateTime(dzis, QTime(0, 0)));
        ustaw("TylkoZleceniaBiezacegoGabinetu", true);
        // The orders module reads the unit from OddzialSzpitala in every program; the admission
        // room is named besides.
        ustaw("OddzialSzpitala", oddzial);
        if (FobjSzpitala && FobjSzpitala->State() == u"WROTNIA")
            ustaw("Wrotnia", oddzial);
        ustaw("ZlecLekowZaklad", oddzial);
        ustaw("ZlecLekowOstatnieZDnia", true);
        ustaw("ZlecLekowNaKiedy", QDateTime(dzis, QTime(0, 0)));
        ustaw("ZlecLekowPacjent", 0);
        ustaw("ZlecLekowLekarz", 0);
        ustaw("ZlecLekowProdukt", QString());
        ustaw("ZlecLekowGrupaLekow", QString());
        ustaw("ZlecLekowPoraPodania", QString());
        ustaw("ZlecLekowGodzPodania", QString());
        TKvnOpenDataObject& w = *m_warunkiObserwacji;
        w.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(oddzial);
        w.FieldByName(QStringLiteral("RiririvozeduOddzialu"))->SetAsInteger(0);

        QString zestaw;
        if (FobjSzpitala) {
            KvnDataSet* zaklad = FobjSzpitala->dmZaklady()->Zaklady();
            Zrodlo(QStringLiteral("BiezacyZaklad"))->SetDataSet(zaklad);
            if (MaWiersz(*zaklad) && LiczbaJesliJest(*zaklad, "KLUCZ") == oddzial)
                zestaw = TekstJesliJest(*zaklad, "ZESTAWPIEL");
            if (TdmLaboratorium* lab = FobjSzpitala->dmLaboratorium())
                lbPracownie->Wypelnij(*lab);
        }
        m_pielegnacja.edytor->SetZestaw(zestaw);
    }
    TkvnPrintoutForm::Install();
}

void TprnZleceniaSzpitalne::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                          const QString& ARodzaj, const QString& ATypDotyczy, int ADotyczy,
                                          const QString& APrefix, const QString& ADomyslne) {
    const int oddzial = Oddzial();
    TobjSzpitala* o = Kontekst<TKontekstDrukuPobytu>().Szpital;
    if (oddzial <= 0 || !o) {
        TkvnPrintoutForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix,
                                        ADomyslne);
        return;
    }
    KvnDataSet& z = *o->dmZaklady()->Zaklady();
    const QString grupa =
        MaWiersz(z) ? z.FieldByName(QStringLiteral("GRUPA")).AsString().trimmed() : QString();
    const bool izba = grupa == u"I";
    TkvnPrintoutForm::SetUserRights(izba ? QStringLiteral("WROTNII") : QStringLiteral("ODDZIALY"),
                                    izba ? QStringLiteral("ZESTIZBA") : QStringLiteral("ZESTODDZIAL"),
                                    QStringLiteral("R"), grupa, oddzial, APrefix, ADomyslne);
}

void TprnZleceniaSzpitalne::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Installed())
        return;
    const QString typ = GetReportType();
    const bool okres = cbZlecenia->currentIndex() == 1;
    for (QWidget* w : {static_cast<QWidget*>(lOd), static_cast<QWidget*>(lDo), static_cast<QWidget*>(eOd),
                       static_cast<QWidget*>(eDo)})
        w->setVisible(okres);
    const bool wzl = typ == u"WZL";
    const bool wlb = typ == u"WLB";
    lGdzie->setVisible(wzl);
    eGdzie->setVisible(wzl);
    m_warunki->SetFieldVisible(QStringLiteral("ZleceniaWyk_zaklad"), wzl);
    lPracownie->setVisible(wlb);
    lbPracownie->setVisible(wlb);

    const bool okresDni = typ == u"SDT" || typ == u"OPL";
    const bool leki = typ == u"ZLK" || typ == u"SLK";
    lNaKiedy->setText(okresDni ? QStringLiteral("Od dnia") : QStringLiteral("Na kiedy"));
    lDoDnia->setVisible(okresDni);
    eDoDnia->setVisible(okresDni);
    const bool pacjent = leki || typ == u"DTY";
    lPacjent->setVisible(pacjent);
    ePacjent->setVisible(pacjent);
    lLekarz->setText(typ == u"OPL" ? QStringLiteral("Pielęgniarka") : QStringLiteral("Lekarz"));
    for (QWidget* w :
         {static_cast<QWidget*>(lGrupa), static_cast<QWidget*>(cbGrupaLekow), static_cast<QWidget*>(lProdukt),
          static_cast<QWidget*>(eProdukt), static_cast<QWidget*>(lPora), static_cast<QWidget*>(clPora),
          static_cast<QWidget*>(lGodziny), static_cast<QWidget*>(clGodziny)})
        w->setVisible(leki);
    for (TKvnButtonedEdit* e : {ePacjent, eLekarz, eProdukt, eGdzie})
        e->RightButton()->setVisible(e->KeyValue() > 0);
}

void TprnZleceniaSzpitalne::WybranoRaport(const QString& ATyp) {
    const bool laboratorium = ATyp == u"WLB";
    cbRodzaj->setEnabled(!laboratorium);
    if (laboratorium) {
        cbRodzaj->setCurrentIndex(2);
        cbZlecenia->setCurrentIndex(2);
    }
    // The person chosen is a physician for the orders and a nurse for the observations: another
    // kind of list starts without one.
    const bool opl = ATyp == u"OPL";
    if (opl != m_pielegniarka && eLekarz->KeyValue() > 0) {
        eLekarz->SetKeyValue(0);
        eLekarz->clear();
        UstawWarunek("ZlecLekowLekarz", 0);
        m_warunkiObserwacji->FieldByName(QStringLiteral("RiririvozeduOddzialu"))->SetAsInteger(0);
    }
    lLekarz->setText(opl ? QStringLiteral("Pielęgniarka") : QStringLiteral("Lekarz"));
}

// --- Runs ----------------------------------------------------------------------------------------

void TprnZleceniaSzpitalne::TekstyWarunkow(const QString& ATyp) {
    QStringList zakres;
    const auto dodaj = [&zakres](const QString& tekst) {
        if (!tekst.isEmpty())
            zakres << tekst;
    };
    if (ATyp == u"WZL" || ATyp == u"WLB") {
        WarunekOkresu = cbZlecenia->currentText();
        if (cbZlecenia->currentIndex() == 1)
            WarunekOkresu += u' ' + DataTekst(eOd->date()) + QStringLiteral("  -  ") + DataTekst(eDo->date());
        if (ATyp == u"WZL" && eGdzie->KeyValue() > 0)
            dodaj(eGdzie->text());
        for (QComboBox* c : {cbRodzaj, cbWaznosc, cbStan})
            if (c->currentIndex() > 0)
                dodaj(c->currentText());
    } else if (ATyp == u"ZLK" || ATyp == u"SLK") {
        WarunekOkresu = QStringLiteral("Na ") + DataTekst(eNaKiedy->date());
        if (ePacjent->KeyValue() > 0)
            dodaj(QStringLiteral("Pacjent : ") + ePacjent->text());
        if (eLekarz->KeyValue() > 0)
            dodaj(QStringLiteral("Lekarz : ") + eLekarz->text());
        if (!cbGrupaLekow->Value().isEmpty())
            dodaj(cbGrupaLekow->currentText());
        if (eProdukt->KeyValue() > 0)
            dodaj(eProdukt->text());
        dodaj(clPora->Name());
        dodaj(clGodziny->Name());
    } else if (ATyp == u"OPL" || ATyp == u"SDT") {
        WarunekOkresu = QStringLiteral("Za okres ") + DataTekst(eNaKiedy->date()) + QStringLiteral("  -  ") +
                        DataTekst(eDoDnia->date());
        if (eLekarz->KeyValue() > 0)
            dodaj((ATyp == u"OPL" ? QStringLiteral("Pielęgniarka : ") : QStringLiteral("Lekarz : ")) +
                  eLekarz->text());
    } else if (ATyp == u"DTY") {
        WarunekOkresu = QStringLiteral("Na dzień ") + DataTekst(eNaKiedy->date());
        if (ePacjent->KeyValue() > 0)
            dodaj(QStringLiteral("Pacjent : ") + ePacjent->text());
        if (eLekarz->KeyValue() > 0)
            dodaj(QStringLiteral("Lekarz : ") + eLekarz->text());
    }
    WarunekZakresu = zakres.join(QStringLiteral(", "));
}

void TprnZleceniaSzpitalne::Poczatek(TKvnReport* AReport) {
    const QString typ = AReport->ReportType();
    TKvnOpenDataObject& o = *m_warunki;
    TekstyWarunkow(typ);
    m_ostatnieZlecenie = -1;
    if (typ != u"WLB")
        m_skladnikiDruk->Close();
    if (typ != u"SLK")
        WarunekInny.clear();
    if (typ == u"WZL" || typ == u"WLB") {
        // The executing unit chosen limits the general list only.
        o.SetFieldVisible(QStringLiteral("ZleceniaWyk_zaklad"), typ == u"WZL");
        o.FieldByName(QStringLiteral("ZleceniaDiety"))->SetAsBoolean(false);
        FdmZlecenia->ZleceniaOtworz(o, true, QString(), QString());
        if (typ == u"WLB")
            SkladnikiLaboratorium();
    } else if (typ == u"ZLK" || typ == u"SLK") {
        FdmZlecenia->WykazZlecLekowOtworz(o);
        if (typ == u"SLK")
            SumujLeki();
    } else if (typ == u"DTY") {
        o.FieldByName(QStringLiteral("ZleceniaDiety"))->SetAsBoolean(true);
        FdmZlecenia->WykazZlecenOtworz(o);
    } else if (typ == u"SDT") {
        SumujDiety();
    } else if (typ == u"OPL") {
        TKvnOpenDataObject& w = *m_warunkiObserwacji;
        w.FieldByName(QStringLiteral("DataOdPielegniarkiOddzialu"))
            ->SetAsDateTime(QDateTime(eNaKiedy->date(), QTime(0, 0)));
        w.FieldByName(QStringLiteral("DataDoPielegniarkiOddzialu"))
            ->SetAsDateTime(QDateTime(eDoDnia->date(), QTime(0, 0)));
        FdmHistoria->PielegniarkeOtworz(w);
    }
}

void TprnZleceniaSzpitalne::ZmianaZlecenia() {
    if (GetReportType() != u"WLB" || (!InOpening() && !InProgress()))
        return;
    KvnDataSet* z = FdmZlecenia->Zlecenia();
    const int klucz = MaWiersz(*z) ? LiczbaJesliJest(*z, "KLUCZ") : 0;
    if (klucz == m_ostatnieZlecenie)
        return;
    SkladnikiLaboratorium();
}

void TprnZleceniaSzpitalne::SkladnikiLaboratorium() {
    if (!m_skladnikiDruk->Active())
        m_skladnikiDruk->Open();
    m_skladnikiDruk->EmptyDataSet();
    KvnDataSet* z = FdmZlecenia->Zlecenia();
    m_ostatnieZlecenie = MaWiersz(*z) ? LiczbaJesliJest(*z, "KLUCZ") : 0;
    TdmLaboratorium* lab = FobjSzpitala ? FobjSzpitala->dmLaboratorium() : nullptr;
    if (!lab || m_ostatnieZlecenie == 0)
        return;
    lab->OdczytZleceniaLab(LiczbaJesliJest(*z, "WYK_ZAKLAD"),
                           z->FieldByName(QStringLiteral("DANE")).AsString());
    lab->SkladnikiDoDruku(*m_skladnikiDruk, lbPracownie->Zaznaczone(), lbPracownie->Wszystkie());
}

void TprnZleceniaSzpitalne::SumujLeki() {
    TKvnOpenDataObject& o = *m_warunki;
    const bool dzien =
        Tekst(o, "ZlecLekowPoraPodania").isEmpty() && Tekst(o, "ZlecLekowGodzPodania").isEmpty();
    WarunekInny = dzien ? QStringLiteral("Wyliczono dla całego dnia")
                        : QStringLiteral("Wyliczono dla jednorazowego podania");
    m_sumyLekow.EmptyDataSet();
    const int zaklad = Liczba(o, "ZlecLekowZaklad");
    const QDate naKiedy = Data(o, "ZlecLekowNaKiedy").date();
    KvnDataSet& pozycje = *FdmZlecenia->WykazZlecLekow();
    if (!pozycje.Active())
        return;
    // The stock of every listed product is read at once, not once a product.
    QList<int> produkty;
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next())
        if (const int p = LiczbaJesliJest(pozycje, "PRODUKT"); p >= 1 && !produkty.contains(p))
            produkty << p;
    const auto stany = TdmZlecenia::StanyProduktow(zaklad, produkty, naKiedy);
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        const int produkt = LiczbaJesliJest(pozycje, "PRODUKT");
        if (produkt < 1)
            continue;
        KvnDataSet& s = m_sumyLekow;
        if (!s.Locate(QStringLiteral("PRODUKT"), produkt)) {
            s.Append();
            for (const char* pole : {"PRODUKT", "NAZWAIOPIS", "MATERIAL", "JM", "JM_ZUZYCIA", "GRUPA",
                                     "ILOSC_J_MIARY", "OpisGrupy"})
                if (const KvnField* f = pozycje.FindField(QString::fromLatin1(pole)))
                    s.FieldByName(QString::fromLatin1(pole)).SetAsVariant(f->AsVariant());
            const auto stan = stany.find(produkt);
            s.FieldByName(QStringLiteral("Stan")).SetAsFloat(stan == stany.end() ? 0 : stan->second.stan);
            s.FieldByName(QStringLiteral("Minimum"))
                .SetAsFloat(stan == stany.end() ? 0 : stan->second.minimum);
            for (const char* pole : {"SIlosc", "SZuzycie", "SWartosc"})
                s.FieldByName(QString::fromLatin1(pole)).SetAsFloat(0);
            s.Post();
        }
        const double ilosc = LiczbaRzeczywistaJesliJest(pozycje, "ILOSC");
        const double dawka = LiczbaRzeczywistaJesliJest(pozycje, "Dawka");
        const double zuzycie = dawka != 0 ? RoundValue(ilosc / dawka, 4) : 0;
        int podania = 1;
        if (dzien) {
            QString godziny = TekstJesliJest(pozycje, "GODZ_PODANIA");
            if (godziny.startsWith(u';'))
                godziny.remove(0, 1);
            podania = 0;
            for (const QString& g : godziny.split(u';')) {
                if (g.trimmed().isEmpty())
                    break;
                ++podania;
            }
            if (podania == 0) {
                const QString pora = TekstJesliJest(pozycje, "PORA_PODANIA");
                podania = pora.isEmpty()                          ? 0
                          : QStringLiteral("RPW1").contains(pora) ? 1
                          : QStringLiteral("O2").contains(pora)   ? 2
                          : pora == u"3"                          ? 3
                          : pora == u"4"                          ? 4
                                                                  : 0;
            }
        }
        s.Edit();
        const auto dodaj = [&s](const char* pole, double wartosc, int miejsca) {
            KvnField& f = s.FieldByName(QString::fromLatin1(pole));
            f.SetAsFloat(RoundValue(f.AsFloat() + wartosc, miejsca));
        };
        dodaj("SIlosc", ilosc * podania, 4);
        dodaj("SZuzycie", podania * zuzycie, 4);
        dodaj("SWartosc", podania * LiczbaRzeczywistaJesliJest(pozycje, "PozWartosc"), 2);
        s.Post();
    }
    // What is left of the stock after the day.
    KvnDataSet& s = m_sumyLekow;
    for (s.First(); !s.Eof(); s.Next()) {
        double zostanie =
            RoundValue(LiczbaRzeczywistaJesliJest(s, "Stan") - LiczbaRzeczywistaJesliJest(s, "SZuzycie"), 4);
        const double minimum = LiczbaRzeczywistaJesliJest(s, "Minimum");
        QString brak;
        if (zostanie < 0) {
            zostanie = 0;
            brak = QStringLiteral("BRAK NA STANIE");
        } else if (zostanie == 0) {
            brak = QStringLiteral("KONIEC ZAPASU");
        } else if (minimum > 0 && zostanie <= minimum) {
            brak = QStringLiteral("PONIŻEJ MINIMUM");
        }
        s.Edit();
        s.FieldByName(QStringLiteral("Zostanie")).SetAsFloat(zostanie);
        s.FieldByName(QStringLiteral("Brak")).SetAsString(brak);
        s.Post();
    }
    s.First();
}

void TprnZleceniaSzpitalne::SumujDiety() {
    m_sumyDiet.EmptyDataSet();
    m_sumyDietRazem.EmptyDataSet();
    TKvnOpenDataObject warunki;
    warunki.Copy(*m_warunki);
    warunki.FieldByName(QStringLiteral("ZlecLekowPacjent"))->SetAsInteger(0);
    warunki.FieldByName(QStringLiteral("ZleceniaDiety"))->SetAsBoolean(true);
    warunki.FieldByName(QStringLiteral("ZleceniaPusteDiety"))->SetAsBoolean(true);
    const TKvnParamList& params = TKvnProgram::Current()->Params;
    for (QDate d = eNaKiedy->date(); d <= eDoDnia->date(); d = d.addDays(1)) {
        if (StatusPanel1)
            StatusPanel1->setText(DataTekst(d));
        warunki.FieldByName(QStringLiteral("ZlecLekowNaKiedy"))->SetAsDateTime(QDateTime(d, QTime(0, 0)));
        FdmZlecenia->WykazZlecenOtworz(warunki);
        KvnDataSet& w = *FdmZlecenia->WykazZlecen();
        for (w.First(); !w.Eof(); w.Next()) {
            const QString dieta = TekstJesliJest(w, "DIETA");
            const QString nazwaDiety =
                dieta.isEmpty() ? QString() : params.ReadAsString(QStringLiteral("RodzajeDiet"), dieta);
            const QString opis = nazwaDiety.isEmpty() ? QStringLiteral("Brak danych") : nazwaDiety;
            const int pacjent = LiczbaJesliJest(w, "PACJENT");
            if (!m_sumyDiet.Locate(QStringLiteral("Pacjent;Dieta"), QVariantList{pacjent, dieta})) {
                m_sumyDiet.Append();
                m_sumyDiet.FieldByName(QStringLiteral("Pacjent")).SetAsInteger(pacjent);
                m_sumyDiet.FieldByName(QStringLiteral("Dieta")).SetAsString(dieta);
                m_sumyDiet.FieldByName(QStringLiteral("NazwaDiety")).SetAsString(opis);
                m_sumyDiet.FieldByName(QStringLiteral("NazwImie"))
                    .SetAsString(TekstJesliJest(w, "NAZWISKO") + u' ' + TekstJesliJest(w, "IMIE"));
                m_sumyDiet.FieldByName(QStringLiteral("PESEL")).SetAsString(TekstJesliJest(w, "PESEL"));
                m_sumyDiet.FieldByName(QStringLiteral("Ilosc")).SetAsFloat(0);
                m_sumyDiet.Post();
            }
            m_sumyDiet.Edit();
            m_sumyDiet.FieldByName(QStringLiteral("Ilosc"))
                .SetAsFloat(LiczbaRzeczywistaJesliJest(m_sumyDiet, "Ilosc") + 1);
            m_sumyDiet.Post();
            if (!m_sumyDietRazem.Locate(QStringLiteral("Dieta"), dieta)) {
                m_sumyDietRazem.Append();
                m_sumyDietRazem.FieldByName(QStringLiteral("Dieta")).SetAsString(dieta);
                m_sumyDietRazem.FieldByName(QStringLiteral("NazwaDiety")).SetAsString(opis);
                m_sumyDietRazem.FieldByName(QStringLiteral("Ilosc")).SetAsFloat(0);
                m_sumyDietRazem.Post();
            }
            m_sumyDietRazem.Edit();
            m_sumyDietRazem.FieldByName(QStringLiteral("Ilosc"))
                .SetAsFloat(LiczbaRzeczywistaJesliJest(m_sumyDietRazem, "Ilosc") + 1);
            m_sumyDietRazem.Post();
        }
    }
    m_sumyDiet.First();
    m_sumyDietRazem.First();
}

// --- Values the templates ask for ----------------------------------------------------------------

QString TprnZleceniaSzpitalne::OpisLozka(int APobyt) {
    const int lozko = TdmRuchSzpitalny::LozkoOtwartegoRuchu(APobyt);
    return lozko > 0 ? ::OpisLozka(nullptr, lozko) : QString();
}

void TprnZleceniaSzpitalne::AddReportFunctions(TKvnReport* report) {
    TkvnPrintoutForm::AddReportFunctions(report);
    RptReport* engine = report ? report->Report() : nullptr;
    if (engine && !engine->HasFunction(QStringLiteral("OpisLozka")))
        engine->AddFunction(QStringLiteral("function OpisLozka(APobyt:integer) : string"),
                            QStringLiteral("Szpitalne"));
}

void TprnZleceniaSzpitalne::ReportUserFunction(const QString& name, const QVariantList& args,
                                               QVariant& result) {
    if (name.compare(QStringLiteral("OpisLozka"), Qt::CaseInsensitive) == 0) {
        result = OpisLozka(args.value(0).toInt());
        return;
    }
    TkvnPrintoutForm::ReportUserFunction(name, args, result);
}

void TprnZleceniaSzpitalne::KlikniecieWRaporcie(const QString& tag) {
    const QStringList czesci = tag.split(u';');
    if (czesci.size() < 3)
        return;
    const int pacjent = czesci.at(0).toInt();
    const int pobyt = czesci.at(1).toInt();
    const int wizyta = czesci.at(2).toInt();
    if (pacjent <= 0 || pobyt <= 0)
        return;
    if (!OnPobytWybrany) {
        ShowMsg(QStringLiteral("Pobranie wizyty z raportu tylko\ntylko z programu dla oddziału"));
        return;
    }
    OnPobytWybrany(pacjent, pobyt, wizyta);
}
