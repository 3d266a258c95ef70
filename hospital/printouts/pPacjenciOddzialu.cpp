#include "hospital/printouts/pPacjenciOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/catalogue/sProcedury.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptReport.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTekstyZakresu[] = {QStringLiteral("Bieżący pacjenci"), QStringLiteral("Przyjęci w okresie"),
                                  QStringLiteral("Wypisani w okresie")};
const QString kTekstyAnulowania[] = {QStringLiteral("Wszystko"), QStringLiteral("Bez anulowanych"),
                                     QStringLiteral("Anulowane")};

const QString kTekstyZakresu1[] = {QStringLiteral("Bieżący pacjenci"), QStringLiteral("Przyjęci w okresie"),
                                   QStringLiteral("Wypisani w okresie"), QStringLiteral("W okresie")};
const QString kTekstyStatusow[] = {QStringLiteral("Wszystko"),
                                   QStringLiteral("Do wysłania"),
                                   QStringLiteral("Błędy do poprawy (portal + komunikaty)"),
                                   QStringLiteral("Bez rozliczenia / potwierdzenia"),
                                   QStringLiteral("Błędy portalu NFZ"),
                                   QStringLiteral("Błędy z komunikatów NFZ")};
const QString kTekstyZestawow[] = {QStringLiteral("Wszystkie"), QStringLiteral("Ze świadczeniami"),
                                   QStringLiteral("Bez świadczeń")};
const QString kTekstyPorzadku[] = {QStringLiteral("Chronologicznie"), QStringLiteral("Wg pacjentów"),
                                   QStringLiteral("Wg operatora")};

// The summary levels every summary offers: key=description, in the order offered.
const char* const kPoziomy[] = {"Pacjent=Pacjent",
                                "Plec=Płeć",
                                "RokUrodzenia=Rok urodzenia",
                                "Lekarz=Lekarz Prowadzący",
                                "ChorobaZas1=Choroba zasadnicza",
                                "ChorobaZas2=Kod V-y",
                                "ChorobaZas3=Kod dodatkowy",
                                "ChorobaWsp1=Choroba współistniejąca 1",
                                "ChorobaWsp2=Choroba współistniejąca 2",
                                "ChorobaWsp3=Choroba współistniejąca 3",
                                "PrzZgonu1=Przyczyna zgonu 1",
                                "PrzZgonu2=Przyczyna zgonu 2",
                                "PrzZgonu3=Przyczyna zgonu 3",
                                "Wyp_tryb=Tryb wypisu",
                                "KodSwiadczMZ=Kod świadczenia MZ",
                                "KodSwiadczMZ3=Kod świadczenia MZ 3",
                                "Gl_swiadczenie=Świadczenie NFZ",
                                "Wyp_swiadcz=Świadczenie",
                                "Dok_ubezp_typ_instytucji=Rodzaj płatnika",
                                "DOK_UBEZP_ODDZIAL_NFZ=Oddział NFZ",
                                "skr_firma=Firma kierująca",
                                "Dok_ubezp_typ_instytucji;DOK_UBEZP_ODDZIAL_NFZ;skr_firma=Płatnik"};
// The levels of one kind of summary only.
const char* const kPoziomyPacjentow[] = {"JGP=Grupa JGP"};
const char* const kPoziomyProcedur[] = {
    "ProceduraHistorii=Procedura", "JGP=Grupa JGP", "ZakladHistorii=Jednostka wykonująca",
    "OsobaHistorii=Osoba wykonująca", "ZO_Zniecz_rodz=Rodzaj znieczulenia"};
const char* const kPoziomySwiadczen[] = {"OsobaGHistorii=Osoba wykonująca procedurę główną",
                                         "Swiadczenie=Rozliczane świadczenie NFZ"};
const char* const kPoziomyLekow[] = {"Doravizi=Doravizi", "Procedura=Procedura dla operacji",
                                     "Produkt=Środek farmaceutyczny", "Grupa=Grupa leków",
                                     "ZO_Zniecz_rodz=Rodzaj znieczulenia"};

// The lists whose stays the cancellation choice narrows.
bool ZAnulowaniem(const QString& kod) {
    return kod == u"WPO" || kod == u"KPO" || kod == u"SPO" || kod == u"WPR" || kod == u"SPR" || kod == u"SSW";
}

struct TPoleSumy {
    const char* nazwa;
    KvnFieldType typ;
    int rozmiar;
};

// The fields every summary has.
const TPoleSumy kPolaSum[] = {{"Poziom1", KvnFieldType::String, 100},
                              {"Poziom2", KvnFieldType::String, 100},
                              {"Poziom3", KvnFieldType::String, 100},
                              {"Pacjent", KvnFieldType::Integer, 0},
                              {"Plec", KvnFieldType::String, 10},
                              {"RokUrodzenia", KvnFieldType::String, 10},
                              {"NAZWAZAKLADU", KvnFieldType::String, 100},
                              {"OSOBYNAZWISKO", KvnFieldType::String, 50},
                              {"OSOBYIMIE", KvnFieldType::String, 20},
                              {"OsobyNazwImie", KvnFieldType::String, 50},
                              {"CHOROBAZAS1", KvnFieldType::String, 8},
                              {"CHOROBAZAS2", KvnFieldType::String, 8},
                              {"CHOROBAZAS3", KvnFieldType::String, 8},
                              {"CHOROBAWSP1", KvnFieldType::String, 8},
                              {"CHOROBAWSP2", KvnFieldType::String, 8},
                              {"CHOROBAWSP3", KvnFieldType::String, 8},
                              {"PRZZGONU1", KvnFieldType::String, 6},
                              {"PRZZGONU2", KvnFieldType::String, 6},
                              {"PRZZGONU3", KvnFieldType::String, 6},
                              {"KODSWIADCZMZ", KvnFieldType::String, 10},
                              // The level "KodSwiadczMZ3" is offered, so its value is kept as well.
                              {"KODSWIADCZMZ3", KvnFieldType::String, 10},
                              {"WYP_SWIADCZ", KvnFieldType::String, 3},
                              {"WYP_TRYB", KvnFieldType::String, 1},
                              {"GL_SWIADCZENIE", KvnFieldType::String, 5},
                              {"Lekarz", KvnFieldType::Integer, 0},
                              {"DOK_UBEZP_TYP_INSTYTUCJI", KvnFieldType::String, 1},
                              {"DOK_UBEZP_ODDZIAL_NFZ", KvnFieldType::String, 3},
                              {"SKR_FIRMA", KvnFieldType::Integer, 0},
                              {"PlatnikFirma", KvnFieldType::String, 10}};

TKvnDataSumDataSet* NowaSuma(QObject* owner, const QString& nazwa,
                             std::initializer_list<TPoleSumy> dodatkowe) {
    auto* d = new TKvnDataSumDataSet(owner);
    d->setObjectName(nazwa);
    for (const auto& p : kPolaSum)
        d->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
    for (const auto& p : dodatkowe)
        d->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
    return d;
}

void WypelnijPoziomy(QComboBox* c, const char* const* wlasne, size_t ile) {
    c->addItem(QString(), QString());
    const auto dodaj = [c](const char* linia) {
        const QString l = QString::fromUtf8(linia);
        c->addItem(l.section(u'=', 1), l.section(u'=', 0, 0));
    };
    for (const char* linia : kPoziomy)
        dodaj(linia);
    for (size_t i = 0; i < ile; ++i)
        dodaj(wlasne[i]);
}

QString Slownik(const QString& sekcja, const QString& wartosc) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(sekcja, wartosc) : QString();
}

QString OpisFirmy(int firma) {
    return firma > 0 ? OpisObiektu(QStringLiteral("K"), firma) : QString();
}

} // namespace

TprnPacjenciOddzialu::TprnPacjenciOddzialu(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Pacjenci oddziału szpitalnego"));
    ActionList()->Info = QStringLiteral("POD");
    m_pobyty = std::make_unique<TdmPobyty>();
    m_pobyty->Pobyty()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                               QStringLiteral("PACJENCIODDZIALU"), true);
    m_ruch = std::make_unique<TdmRuchSzpitalny>();
    m_ruch->WykazRuchuOddzialowego()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("STATE"), QStringLiteral("PACJENCIODDZIALU"), true);
    FWarunki.SetState(QStringLiteral("PACJENCIODDZIALU"));

    m_dziennik = new TKvnClientDataSet(this);
    m_dziennik->setObjectName(QStringLiteral("Dziennik"));
    TdmRuchSzpitalny::UtworzDziennik(*m_dziennik);
    m_ruchDzienny = new TKvnClientDataSet(this);
    m_ruchDzienny->setObjectName(QStringLiteral("RuchDziennyNazwiska"));
    TdmRuchSzpitalny::UtworzRuchDziennyNazwiska(*m_ruchDzienny);
    // The daily statement lists the patients of the day the journal stands on.
    m_srcDziennik = new KvnDataSource(this);
    m_srcDziennik->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (pole || m_liczenieDziennika || GetReportType() != u"ZDZ" || !m_dziennik->Active() ||
            m_dziennik->IsEmpty())
            return;
        TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(
            *m_ruchDzienny, Oddzial(), m_dziennik->FieldByName(QStringLiteral("Dzien")).AsDateTime());
    };
    m_srcDziennik->SetDataSet(m_dziennik);

    m_sumyPacjentow = NowaSuma(this, QStringLiteral("SumyPacjentow"),
                               {{"Ilosc", KvnFieldType::Integer, 0}, {"JGP", KvnFieldType::String, 5}});
    m_sumyProcedur = NowaSuma(this, QStringLiteral("SumyProcedur"),
                              {{"Ilosc", KvnFieldType::Integer, 0},
                               {"ProceduraHistorii", KvnFieldType::Integer, 0},
                               {"ZakladHistorii", KvnFieldType::Integer, 0},
                               {"OsobaHistorii", KvnFieldType::Integer, 0},
                               {"JGP", KvnFieldType::String, 5},
                               {"Godz_oper", KvnFieldType::Float, 0},
                               {"Godz_zniecz", KvnFieldType::Float, 0},
                               {"ZO_ZNIECZ_RODZ", KvnFieldType::String, 3}});
    m_sumySwiadczen = NowaSuma(this, QStringLiteral("SumySwiadczen"),
                               {{"SumaIlosci", KvnFieldType::Integer, 0},
                                {"SumaIlosc_rozl", KvnFieldType::Float, 0},
                                {"SumyPunktow", KvnFieldType::Float, 0},
                                {"SumyPunktow_rozl", KvnFieldType::Float, 0},
                                {"Swiadczenie", KvnFieldType::Integer, 0},
                                {"OsobaGHistorii", KvnFieldType::Integer, 0}});
    m_sumyLekow = NowaSuma(this, QStringLiteral("SumyLekow"),
                           {{"Doravizi", KvnFieldType::Integer, 0},
                            {"Produkt", KvnFieldType::Integer, 0},
                            {"Ilosc", KvnFieldType::Float, 0},
                            {"Ilosc_dawek", KvnFieldType::Float, 0},
                            {"Podano", KvnFieldType::Float, 0},
                            {"Zuzycie", KvnFieldType::Float, 0},
                            {"Wartosc", KvnFieldType::Float, 0},
                            {"JM", KvnFieldType::String, 10},
                            {"JM_ewid", KvnFieldType::String, 10},
                            {"Grupa", KvnFieldType::String, 3},
                            {"H_Zaklad", KvnFieldType::Integer, 0},
                            {"ZAKLAD", KvnFieldType::Integer, 0},
                            {"Procedura", KvnFieldType::Integer, 0},
                            {"ZO_ZNIECZ_RODZ", KvnFieldType::String, 3}});
    m_sumyProcedur->KvnSourceDataSet = m_ruch->ProceduryOddzialu();
    m_sumySwiadczen->KvnSourceDataSet = m_ruch->SwiadczeniaOddzialu();
    m_sumyLekow->KvnSourceDataSet = m_ruch->LekiOddzialu();
    for (TKvnDataSumDataSet* suma : {m_sumyProcedur, m_sumySwiadczen, m_sumyLekow})
        DodajZrodlo(suma->objectName(), suma);
    DodajZrodlo(QStringLiteral("WykazProcedur"), m_ruch->ProceduryOddzialu());
    m_sumyPacjentow->KvnSourceDataSet = m_ruch->WykazRuchuOddzialowego();
    DodajZrodlo(QStringLiteral("SumyPacjentow"), m_sumyPacjentow);
    DodajZrodlo(QStringLiteral("RuchOddzialowy"), m_ruch->WykazRuchuOddzialowego());
    DodajZrodlo(QStringLiteral("Pobyty"), m_pobyty->Pobyty());
    DodajZrodlo(QStringLiteral("PobytyMemo"), m_pobyty->PobytyMemo());
    DodajZrodlo(QStringLiteral("Dziennik"), m_dziennik);
    DodajZrodlo(QStringLiteral("RuchDzienny"), m_ruchDzienny);

    BudujStrony();
    TKvnReport* wpo = Dodaj(QStringLiteral("WPO"), QStringLiteral("RuchOddzialowy"), tsWarunki);
    TKvnReport* kpo = Dodaj(QStringLiteral("KPO"), QStringLiteral("RuchOddzialowy"), tsWarunki);
    TKvnReport* spo = Dodaj(QStringLiteral("SPO"), QStringLiteral("SumyPacjentow"), tsWarunki);
    TKvnReport* wpr = Dodaj(QStringLiteral("WPR"), QStringLiteral("WykazProcedur"), tsWarunki);
    TKvnReport* spr = Dodaj(QStringLiteral("SPR"), QStringLiteral("SumyProcedur"), tsWarunki);
    TKvnReport* ssw = Dodaj(QStringLiteral("SSW"), QStringLiteral("SumySwiadczen"), tsWarunki);
    TKvnReport* slk = Dodaj(QStringLiteral("SLK"), QStringLiteral("SumyLekow"), tsWarunki);
    Dodaj(QStringLiteral("DZN"), QStringLiteral("Dziennik"), tsWarunki);
    Dodaj(QStringLiteral("ZDZ"), QStringLiteral("Dziennik"), tsWarunki);
    // The stays' lists share their typed conditions: the book and the sums with the list of
    // patients, the list of procedures with their sums.
    const std::pair<TKvnReport*, const char*> sql[] = {{wpo, "WPO"}, {kpo, "WPO"}, {spo, "WPO"}, {wpr, "SPR"},
                                                       {spr, "SPR"}, {ssw, "SSW"}, {slk, "SLK"}};
    for (const auto& [r, typ] : sql) {
        r->SetSqlVisible(true);
        r->SetSqlType(QString::fromLatin1(typ));
        r->SetOpenDataObject(&FWarunki);
    }
    for (TKvnReport* r : {wpo, wpr})
        r->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) {
            KlikniecieWRaporcie(item.tag);
        };
    // Each register row of the stay book brings its stay, for the stay's own columns.
    m_ruch->WykazRuchuOddzialowego()->AfterScroll = [this](KvnDataSet& d) {
        if (GetReportType() != u"KPO" || (!InOpening() && !InProgress()) || d.IsEmpty())
            return;
        const int pobyt = d.FieldByName(QStringLiteral("POBYT")).AsInteger();
        if (pobyt > 0 && m_pobyty->KluczPobytu() != pobyt)
            m_pobyty->PobytyOtworz(pobyt);
    };
}

TprnPacjenciOddzialu::~TprnPacjenciOddzialu() {
    m_srcDziennik->SetDataSet(nullptr);
    m_ruch->WykazRuchuOddzialowego()->AfterScroll = nullptr;
}

void TprnPacjenciOddzialu::BudujStrony() {
    tsWarunki = new QWidget;
    auto* f = new QFormLayout(tsWarunki);
    m_formularz = f;
    Roduroz = new QComboBox(tsWarunki);
    Roduroz->setObjectName(QStringLiteral("Roduroz"));
    f->addRow(QStringLiteral("Oddział szpitala"), Roduroz);
    PobytOd = new QDateEdit(tsWarunki);
    PobytDo = new QDateEdit(tsWarunki);
    for (QDateEdit* e : {PobytOd, PobytDo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    f->addRow(QStringLiteral("Za okres od"), PobytOd);
    f->addRow(QStringLiteral("do"), PobytDo);
    DobaSzpitalna = new QTimeEdit(tsWarunki);
    DobaSzpitalna->setDisplayFormat(QStringLiteral("HH:mm"));
    f->addRow(QStringLiteral("Doba szpitalna od"), DobaSzpitalna);
    ZakresPobytow = new TKvnRadioGroup(QStringLiteral("Zakres"), tsWarunki);
    ZakresPobytow->SetItems({std::begin(kTekstyZakresu), std::end(kTekstyZakresu)});
    ZakresPobytow->SetItemIndex(0);
    f->addRow(ZakresPobytow);
    // Shown in the same place for the lists that also know stays "W okresie".
    ZakresPobytow1 = new TKvnRadioGroup(QStringLiteral("Zakres"), tsWarunki);
    ZakresPobytow1->SetItems({std::begin(kTekstyZakresu1), std::end(kTekstyZakresu1)});
    ZakresPobytow1->SetItemIndex(0);
    f->addRow(ZakresPobytow1);
    TypPobytu = new QComboBox(tsWarunki);
    TypPobytu->setObjectName(QStringLiteral("TypPobytu"));
    f->addRow(QStringLiteral("Typ pobytu"), TypPobytu);
    Anulowanie = new TKvnRadioGroup(QStringLiteral("Anulowanie"), tsWarunki);
    Anulowanie->SetItems({std::begin(kTekstyAnulowania), std::end(kTekstyAnulowania)});
    Anulowanie->SetItemIndex(1);
    f->addRow(Anulowanie);
    BudujWarunkiNFZ(f);
    BudujWarunkiProcedur(f);
    ConditionPageControl->addTab(tsWarunki, QStringLiteral("Warunki"));

    tsBledyNFZ = new QWidget;
    auto* b = new QVBoxLayout(tsBledyNFZ);
    ListaBledowNFZ = new TKvnCheckListBox(tsBledyNFZ);
    ListaBledowNFZ->setObjectName(QStringLiteral("ListaBledowNFZ"));
    ListaBledowNFZ->SetLocalDictionary(ListaTestowNFZ(QString(), QStringLiteral("SZ")).split(u'\n'));
    b->addWidget(ListaBledowNFZ, 1);
    auto* przyciski = new QHBoxLayout;
    btnPlus = new QToolButton(tsBledyNFZ);
    btnPlus->setText(QStringLiteral("+"));
    btnMinus = new QToolButton(tsBledyNFZ);
    btnMinus->setText(QStringLiteral("-"));
    connect(btnPlus, &QToolButton::clicked, this, [this] { PlusClick(); });
    connect(btnMinus, &QToolButton::clicked, this, [this] { MinusClick(); });
    przyciski->addWidget(btnPlus);
    przyciski->addWidget(btnMinus);
    przyciski->addStretch(1);
    b->addLayout(przyciski);
    ConditionPageControl->addTab(tsBledyNFZ, QStringLiteral("Błędy w danych dla NFZ"));

    // One set of level boxes a summary; the page shows the set of the current report.
    tsPodsumowanie = new QWidget;
    auto* strona = new QVBoxLayout(tsPodsumowanie);
    const struct {
        QComboBox** boxy[3];
        const char* const* wlasne;
        size_t ile;
        const char* domyslny;
        const char* nazwa;
    } zestawy[] = {
        {{&Poziom1, &Poziom2, &Poziom3}, kPoziomyPacjentow, std::size(kPoziomyPacjentow), "Pacjent", "SPO"},
        {{&PPoziom1, &PPoziom2, &PPoziom3},
         kPoziomyProcedur,
         std::size(kPoziomyProcedur),
         "ProceduraHistorii",
         "SPR"},
        {{&SPoziom1, &SPoziom2, &SPoziom3},
         kPoziomySwiadczen,
         std::size(kPoziomySwiadczen),
         "Swiadczenie",
         "SSW"},
        {{&LPoziom1, &LPoziom2, &LPoziom3}, kPoziomyLekow, std::size(kPoziomyLekow), "Produkt", "SLK"}};
    for (const auto& z : zestawy) {
        auto* zestaw = new QWidget(tsPodsumowanie);
        zestaw->setObjectName(QStringLiteral("Poziomy") + QString::fromLatin1(z.nazwa));
        auto* p = new QFormLayout(zestaw);
        const QString etykiety[] = {QStringLiteral("Nagłówek główny"), QStringLiteral("Nagłówek dodatkowy"),
                                    QStringLiteral("Dane podstawowe")};
        for (int i = 0; i < 3; ++i) {
            auto* c = new QComboBox(zestaw);
            WypelnijPoziomy(c, z.wlasne, z.ile);
            *z.boxy[i] = c;
            p->addRow(etykiety[i], c);
        }
        (*z.boxy[2])->setCurrentIndex((*z.boxy[2])->findData(QString::fromLatin1(z.domyslny)));
        strona->addWidget(zestaw);
    }
    strona->addStretch(1);
    ConditionPageControl->addTab(tsPodsumowanie, QStringLiteral("Podsumowanie"));
}

TprnPacjenciOddzialu::TWybor TprnPacjenciOddzialu::BudujWybor(QWidget* AParent, const QString& ANazwa) {
    TWybor w;
    w.opis = new QLineEdit(AParent);
    w.opis->setObjectName(ANazwa);
    w.opis->setReadOnly(true);
    w.wybierz = new QToolButton(AParent);
    w.wybierz->setText(QStringLiteral("..."));
    w.wyczysc = new QToolButton(AParent);
    w.wyczysc->setText(QStringLiteral("X"));
    return w;
}

void TprnPacjenciOddzialu::BudujWarunkiNFZ(QFormLayout* f) {
    UwzgledniacNFZ = new QCheckBox(QStringLiteral("NFZ"), tsWarunki);
    UwzgledniacNFZ->setObjectName(QStringLiteral("UwzgledniacNFZ"));
    f->addRow(UwzgledniacNFZ);
    RokNFZ = new TKvnComboBox(tsWarunki);
    RokNFZ->setObjectName(QStringLiteral("RokNFZ"));
    RokNFZ->SetDictionary(QStringLiteral("Lata"));
    RokNFZ->OnChange = [this](QObject*) { RokNFZChange(); };
    f->addRow(QStringLiteral("Rok"), RokNFZ);
    UmowyNFZ = new TKvnComboBox(tsWarunki);
    UmowyNFZ->setObjectName(QStringLiteral("UmowyNFZ"));
    f->addRow(QStringLiteral("Umowa z NFZ"), UmowyNFZ);
    StatusyWizyt = new TKvnRadioGroup(QStringLiteral("Statusy wizyt dla NFZ"), tsWarunki);
    StatusyWizyt->SetItems({std::begin(kTekstyStatusow), std::end(kTekstyStatusow)});
    StatusyWizyt->SetItemIndex(0);
    f->addRow(StatusyWizyt);
    ID_NFZ = new QLineEdit(tsWarunki);
    ID_NFZ->setObjectName(QStringLiteral("ID_NFZ"));
    ID_NFZ->setToolTip(QStringLiteral("Wykaz identyfikatorów oddzielonych przecinkami"));
    f->addRow(QStringLiteral("Ident.zestawu NFZ"), ID_NFZ);
    RodzajZestawow = new TKvnRadioGroup(QStringLiteral("Pobyty"), tsWarunki);
    RodzajZestawow->SetItems({std::begin(kTekstyZestawow), std::end(kTekstyZestawow)});
    RodzajZestawow->SetItemIndex(1);
    f->addRow(RodzajZestawow);
}

void TprnPacjenciOddzialu::BudujWarunkiProcedur(QFormLayout* f) {
    GrupaProcedur = new TKvnComboBox(tsWarunki);
    GrupaProcedur->setObjectName(QStringLiteral("GrupaProcedur"));
    GrupaProcedur->SetDictionary(QStringLiteral("TypyProcedur"));
    f->addRow(QStringLiteral("Grupa procedur"), GrupaProcedur);
    const auto wiersz = [this, f](TWybor& w, const QString& nazwa, const QString& etykieta) {
        w = BudujWybor(tsWarunki, nazwa);
        auto* h = new QHBoxLayout;
        w.wiersz = h;
        h->addWidget(w.opis, 1);
        h->addWidget(w.wybierz);
        h->addWidget(w.wyczysc);
        f->addRow(etykieta, h);
        connect(w.wyczysc, &QToolButton::clicked, this, [this, &w] { UstawWybor(w, 0, QString()); });
    };
    wiersz(Procedura, QStringLiteral("Procedura"), QStringLiteral("Procedura"));
    wiersz(Wykonawca, QStringLiteral("Wykonawca"), QStringLiteral("Wykonawca"));
    wiersz(AsystaOper, QStringLiteral("AsystaOper"), QStringLiteral("Asysta operacji"));
    connect(Procedura.wybierz, &QToolButton::clicked, this, [this] { WybierzProcedure(); });
    connect(Wykonawca.wybierz, &QToolButton::clicked, this, [this] { WybierzOsobe(Wykonawca); });
    connect(AsystaOper.wybierz, &QToolButton::clicked, this, [this] { WybierzOsobe(AsystaOper); });
    PorzadekProcedur = new TKvnRadioGroup(QStringLiteral("Porządek"), tsWarunki);
    PorzadekProcedur->SetItems({std::begin(kTekstyPorzadku), std::end(kTekstyPorzadku)});
    PorzadekProcedur->SetItemIndex(0);
    f->addRow(PorzadekProcedur);
}

void TprnPacjenciOddzialu::UstawWybor(TWybor& AWybor, int AKlucz, const QString& AOpis) {
    AWybor.klucz = AKlucz > 0 ? AKlucz : 0;
    AWybor.opis->setText(AWybor.klucz > 0 ? AOpis : QString());
}

void TprnPacjenciOddzialu::WybierzProcedure() {
    const int oddzial = Oddzial();
    const int klucz = TskProcedury::Wybierz(this, {oddzial, Roduroz->currentText(), false});
    if (klucz > 0)
        UstawWybor(Procedura, klucz, OpisProcedury(klucz));
}

void TprnPacjenciOddzialu::WybierzOsobe(TWybor& AWybor) {
    const int klucz = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), Oddzial(), Roduroz->currentText());
    if (klucz > 0)
        UstawWybor(AWybor, klucz, OpisObiektu(QStringLiteral("P"), klucz));
}

void TprnPacjenciOddzialu::RokNFZChange() {
    UmowyNFZ->SetGroup(RokNFZ->Value());
    UmowyNFZ->SetDictionary(QStringLiteral("OstatnieUmowyNFZ_SZP"));
}

void TprnPacjenciOddzialu::PlusClick() {
    ListaBledowNFZ->AllCheck();
}

void TprnPacjenciOddzialu::MinusClick() {
    ListaBledowNFZ->ClearChecked();
}

TKvnReport* TprnPacjenciOddzialu::Dodaj(const QString& kod, const QString& glowny, QWidget* strona) {
    TKvnReport* raport =
        DodajRaport(kod, QStringLiteral(":/hospital/printouts/POD_%1.xml").arg(kod), glowny, strona);
    raport->OnBegin = [this, kod](TKvnReport*) {
        if (kod == u"WPO")
            WPO();
        else if (kod == u"KPO")
            KPO();
        else if (kod == u"SPO")
            SPO();
        else if (kod == u"WPR")
            WPR();
        else if (kod == u"SPR" || kod == u"SSW" || kod == u"SLK")
            Suma(kod);
        else
            Dziennik_();
    };
    return raport;
}

KvnDataSet* TprnPacjenciOddzialu::Dziennik() const {
    return m_dziennik;
}

KvnDataSet* TprnPacjenciOddzialu::RuchDzienny() const {
    return m_ruchDzienny;
}

TKontekstPacjentowOddzialu TKontekstPacjentowOddzialu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam), AArgs.ArgsAsInteger(1), AArgs.ArgsAsString(2)};
}

void TprnPacjenciOddzialu::Install() {
    if (!Installed()) {
        const TKontekstPacjentowOddzialu& kontekst = Kontekst<TKontekstPacjentowOddzialu>();
        FobjSzpitala = kontekst.Szpital;
        FOddzial = kontekst.Oddzial;
        FNazwaOddzialu = kontekst.NazwaOddzialu;
        Roduroz->clear();
        if (FOddzial > 0) {
            Roduroz->addItem(FNazwaOddzialu, FOddzial);
        } else {
            Roduroz->addItem(QString(), 0);
            for (const QString& linia : TdmRuchSzpitalny::OddzialyProgramu())
                Roduroz->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0).toInt());
        }
        Roduroz->setEnabled(FOddzial <= 0);
        TypPobytu->clear();
        TypPobytu->addItem(QString(), QString());
        for (const QString& linia : SlownikTypowPobytow().split(u'\n', Qt::SkipEmptyParts))
            TypPobytu->addItem(linia.section(u'=', 1).trimmed(), linia.section(u'=', 0, 0).trimmed());
        const QDate dzis = KvnClock::Instance().Now().date();
        PobytOd->setDate(QDate(dzis.year(), dzis.month(), 1));
        PobytDo->setDate(dzis);
        const double doba = TdmRuchSzpitalny::DobaSzpitalna();
        DobaSzpitalna->setTime(doba > 0 ? QTime(0, 0).addSecs(qRound(doba * 86400)) : QTime(0, 0));
        RokNFZ->SetValue(QString::number(dzis.year()));
        RokNFZChange();
    }
    TkvnPrintoutForm::Install();
}

void TprnPacjenciOddzialu::SetUserRights(const QString&, const QString&, const QString&, const QString&, int,
                                         const QString& APrefix, const QString&) {
    const TKontekstPacjentowOddzialu& kontekst = Kontekst<TKontekstPacjentowOddzialu>();
    const int oddzial = kontekst.Oddzial;
    TobjSzpitala* o = kontekst.Szpital;
    QString grupa;
    if (oddzial > 0 && o) {
        KvnDataSet& z = *o->dmZaklady()->Zaklady();
        grupa = MaWiersz(z) ? z.FieldByName(QStringLiteral("GRUPA")).AsString().trimmed() : QString();
    }
    const QString zakladka = grupa == u"O" ? QStringLiteral("ODDZIALY") : QStringLiteral("MEDYCYNA");
    TkvnPrintoutForm::SetUserRights(zakladka, QStringLiteral("ZESTODDZIAL"), QStringLiteral("R"), grupa,
                                    grupa.isEmpty() ? 0 : oddzial, APrefix, QStringLiteral("SEEK"));
}

void TprnPacjenciOddzialu::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Installed())
        return;
    const QString kod = GetReportType();
    const bool dziennik = kod == u"DZN" || kod == u"ZDZ";
    const bool pacjenci = kod == u"WPO" || kod == u"KPO" || kod == u"SPO";
    const bool procedury = kod == u"WPR" || kod == u"SPR";
    Pokaz(DobaSzpitalna, dziennik);
    Pokaz(ZakresPobytow, pacjenci);
    Pokaz(ZakresPobytow1, Rozszerzony());
    Pokaz(TypPobytu, !dziennik);
    Pokaz(Anulowanie, ZAnulowaniem(kod));
    const TKvnRadioGroup* zakres = Rozszerzony() ? ZakresPobytow1 : ZakresPobytow;
    const bool okres = dziennik || ((pacjenci || Rozszerzony()) && zakres->ItemIndex() > 0);
    PobytOd->setEnabled(okres);
    PobytDo->setEnabled(okres);
    Pokaz(UwzgledniacNFZ, pacjenci);
    const bool nfz = NfzWidoczne();
    for (QWidget* w : std::initializer_list<QWidget*>{RokNFZ, UmowyNFZ, StatusyWizyt, ID_NFZ, RodzajZestawow})
        Pokaz(w, nfz);
    for (TWybor* w : {&Procedura, &Wykonawca, &AsystaOper}) {
        m_formularz->setRowVisible(w->wiersz, procedury);
        w->wyczysc->setVisible(procedury && w->klucz > 0);
    }
    Pokaz(GrupaProcedur, procedury);
    Pokaz(PorzadekProcedur, kod == u"WPR");
}

void TprnPacjenciOddzialu::Pokaz(QWidget* AKontrolka, bool AWidoczna) {
    int wiersz = -1;
    QFormLayout::ItemRole rola{};
    m_formularz->getWidgetPosition(AKontrolka, &wiersz, &rola);
    if (wiersz >= 0)
        m_formularz->setRowVisible(wiersz, AWidoczna);
    else
        AKontrolka->setVisible(AWidoczna);
}

bool TprnPacjenciOddzialu::Rozszerzony() const {
    const QString kod = GetReportType();
    return kod == u"WPR" || kod == u"SPR" || kod == u"SSW" || kod == u"SLK";
}

bool TprnPacjenciOddzialu::NfzWidoczne() const {
    const QString kod = GetReportType();
    return (kod == u"WPO" || kod == u"KPO" || kod == u"SPO") && UwzgledniacNFZ->isChecked();
}

void TprnPacjenciOddzialu::AfterChangeReport() {
    const QString kod = GetReportType();
    const bool bledy = kod == u"WPO" || kod == u"KPO";
    const bool suma = kod == u"SPO" || kod == u"SPR" || kod == u"SSW" || kod == u"SLK";
    ConditionPageControl->setTabVisible(ConditionPageControl->indexOf(tsBledyNFZ), bledy);
    ConditionPageControl->setTabVisible(ConditionPageControl->indexOf(tsPodsumowanie), suma);
    for (const char* k : {"SPO", "SPR", "SSW", "SLK"})
        if (auto* zestaw = tsPodsumowanie->findChild<QWidget*>(QStringLiteral("Poziomy") + QLatin1String(k)))
            zestaw->setVisible(kod == QLatin1String(k));
}

void TprnPacjenciOddzialu::AddReportFunctions(TKvnReport* report) {
    TkvnPrintoutForm::AddReportFunctions(report);
    if (RptReport* engine = report ? report->Report() : nullptr)
        if (!engine->HasFunction(QStringLiteral("OpisLozka")))
            engine->AddFunction(QStringLiteral("function OpisLozka(APobyt:integer) : string"),
                                QStringLiteral("Szpitalne"));
}

void TprnPacjenciOddzialu::ReportUserFunction(const QString& name, const QVariantList& args,
                                              QVariant& result) {
    if (name.toUpper() == u"OPISLOZKA") {
        const int pobyt = args.value(0).toInt();
        result = pobyt > 0 ? TdmRuchSzpitalny::OpisLozkaPobytu(pobyt) : QString();
        return;
    }
    TkvnPrintoutForm::ReportUserFunction(name, args, result);
}

void TprnPacjenciOddzialu::KlikniecieWRaporcie(const QString& tag) {
    const QStringList czesci = tag.split(u';');
    if (czesci.size() < 3)
        return;
    const int pacjent = czesci.at(0).toInt();
    const int pobyt = czesci.at(1).toInt();
    const int wizyta = czesci.at(2).toInt();
    if (pacjent <= 0 || pobyt <= 0 || wizyta <= 0)
        return;
    if (!OnPobytWybrany) {
        ShowMsg(QStringLiteral("Pobranie pobytu z raportu\ntylko z programu dla oddziału szpitalnego"));
        return;
    }
    OnPobytWybrany(pacjent, pobyt, wizyta);
}

// --- Runs ----------------------------------------------------------------------------------------

int TprnPacjenciOddzialu::Oddzial() const {
    return Roduroz->currentData().toInt();
}

QDateTime TprnPacjenciOddzialu::Poczatek() const {
    return QDateTime(PobytOd->date(), DobaSzpitalna->time());
}

QDateTime TprnPacjenciOddzialu::Koniec() const {
    return QDateTime(PobytDo->date(), DobaSzpitalna->time());
}

void TprnPacjenciOddzialu::WypelnijWarunki() {
    TKvnOpenDataObject& o = FWarunki;
    const auto tekst = [&o](const char* pole, const QString& wartosc) {
        o.FieldByName(QString::fromLatin1(pole))->SetAsString(wartosc);
    };
    const auto liczba = [&o](const char* pole, int wartosc) {
        o.FieldByName(QString::fromLatin1(pole))->SetAsInteger(wartosc);
    };
    liczba("RuchOddzialuZaklad", Oddzial());
    tekst("OpisZakladu", Roduroz->currentText());
    o.FieldByName(QStringLiteral("RuchOddzialuPoczatek"))->SetAsDateTime(PobytOd->date().startOfDay());
    o.FieldByName(QStringLiteral("RuchOddzialuKoniec"))->SetAsDateTime(PobytDo->date().startOfDay());
    const int zakres = qMax(0, ZakresPobytow->ItemIndex());
    liczba("RuchOddzialuZakres", zakres);
    tekst("OpisZakresu", kTekstyZakresu[zakres]);
    const bool rozszerzony = Rozszerzony();
    const int zakres1 = qMax(0, ZakresPobytow1->ItemIndex());
    o.FieldByName(QStringLiteral("ZakresRozszerzony"))->SetAsBoolean(rozszerzony);
    liczba("RuchOddzialuZakresRozszerzony", zakres1);
    tekst("OpisZakresuRozszerzony", kTekstyZakresu1[zakres1]);
    tekst("TypPobytuSzpitalnego", TypPobytu->currentData().toString());
    tekst("OpisTypuPobytu", TypPobytu->currentText());
    const int anulowanie = ZAnulowaniem(GetReportType()) ? qMax(0, Anulowanie->ItemIndex()) : 0;
    liczba("WskaznikAnulowania", anulowanie);
    tekst("opisAnulowania", kTekstyAnulowania[anulowanie]);

    const bool nfz = NfzWidoczne();
    o.FieldByName(QStringLiteral("UwzgledniacNFZ"))->SetAsBoolean(nfz);
    tekst("UmowaNFZ", nfz ? UmowyNFZ->Value() : QString());
    tekst("OpisUmowy", nfz ? UmowyNFZ->Name() : QString());
    const int status = nfz ? qMax(0, StatusyWizyt->ItemIndex()) : 0;
    liczba("NumerStatusuWizyty", status);
    tekst("NazwaStatusuWizyty", kTekstyStatusow[status]);
    tekst("IdentyfikatoryZestawuNFZ", nfz ? ID_NFZ->text().trimmed() : QString());
    liczba("RodzajZestawu", nfz ? qMax(0, RodzajZestawow->ItemIndex()) : 0);
    const QString kod = GetReportType();
    const bool bledy = kod == u"WPO" || kod == u"KPO";
    tekst("ListaBledowNFz", bledy ? ListaBledowNFZ->Value() : QString());
    tekst("OpisListyBledowNFz", bledy ? ListaBledowNFZ->Name() : QString());

    const bool procedury = kod == u"WPR" || kod == u"SPR";
    tekst("TypProcedury", procedury ? GrupaProcedur->Value() : QString());
    tekst("OpisGrupy", procedury ? GrupaProcedur->Name() : QString());
    liczba("Procedura", procedury ? Procedura.klucz : 0);
    tekst("OpisProcedury", procedury ? Procedura.opis->text() : QString());
    liczba("Wykonawca", procedury ? Wykonawca.klucz : 0);
    tekst("OpisWykonawcy", procedury ? Wykonawca.opis->text() : QString());
    liczba("AsystaOperacji", procedury ? AsystaOper.klucz : 0);
    tekst("OpisAsysty", procedury ? AsystaOper.opis->text() : QString());
}

void TprnPacjenciOddzialu::WarunkiTekstu() {
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("dd/mm/yyyy") : DisplayDateFormat();
    const bool rozszerzony = Rozszerzony();
    const int zakres = qMax(0, (rozszerzony ? ZakresPobytow1 : ZakresPobytow)->ItemIndex());
    QStringList czesci = {Roduroz->currentText(), TypPobytu->currentText()};
    WarunekOkresu = rozszerzony ? kTekstyZakresu1[zakres] : kTekstyZakresu[zakres];
    if (zakres > 0)
        WarunekOkresu += u' ' + KvnFormat::FormatDateTime(format, PobytOd->date().startOfDay()) +
                         QStringLiteral(" : ") +
                         KvnFormat::FormatDateTime(format, PobytDo->date().startOfDay());
    const QString kod = GetReportType();
    if (NfzWidoczne()) {
        if (!UmowyNFZ->Value().isEmpty())
            czesci << QStringLiteral("Umowa : ") + UmowyNFZ->Name();
        czesci << QStringLiteral("Status NFZ : ") + kTekstyStatusow[qMax(0, StatusyWizyt->ItemIndex())];
        if (const QString id = ID_NFZ->text().trimmed(); !id.isEmpty())
            czesci << QStringLiteral("Identyfikatory NFZ : (") + id + u')';
        if (const int rodzaj = RodzajZestawow->ItemIndex(); rodzaj > 0)
            czesci << kTekstyZestawow[rodzaj];
    }
    WarunekInny.clear();
    if (kod == u"WPO" || kod == u"KPO") {
        const QString kody = ListaBledowNFZ->Value();
        WarunekInny = kody.isEmpty() ? QString() : QStringLiteral("Dla błędów : ") + kody;
    }
    if (kod == u"WPR" || kod == u"SPR") {
        czesci << GrupaProcedur->Name() << Procedura.opis->text();
        if (Wykonawca.klucz > 0)
            czesci << QStringLiteral("Wykonawca : ") + Wykonawca.opis->text();
        if (AsystaOper.klucz > 0)
            czesci << QStringLiteral("Asysta operacji : ") + AsystaOper.opis->text();
    }
    if (ZAnulowaniem(kod))
        if (const int anulowanie = qMax(0, Anulowanie->ItemIndex()); anulowanie > 0)
            czesci << kTekstyAnulowania[anulowanie];
    czesci.removeAll(QString());
    WarunekZakresu = czesci.join(QStringLiteral(", "));
    SetReportVariable(QStringLiteral("StatusPobytu"), zakres);
}

void TprnPacjenciOddzialu::Rejestr(const QString& porzadek) {
    WarunkiTekstu();
    WypelnijWarunki();
    FWarunki.FieldByName(QStringLiteral("UwzgledniajBledyNFZ"))->SetAsBoolean(true);
    FWarunki.FieldByName(QStringLiteral("RuchOddzialuOrder"))->SetAsString(porzadek);
    m_ruch->WykazRuchuOddzialowego()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                             QStringLiteral("JGP"), false);
    m_ruch->WykazRuchuOddzialowegoOtworz(FWarunki);
}

void TprnPacjenciOddzialu::WPO() {
    Rejestr(QStringLiteral("O.Prz_data, O.Numer, P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie"));
}

void TprnPacjenciOddzialu::KPO() {
    Rejestr(QStringLiteral("O.Rok, O.Numer"));
}

void TprnPacjenciOddzialu::Dziennik_() {
    const QString format =
        (DisplayDateFormat().isEmpty() ? QStringLiteral("dd/mm/yyyy") : DisplayDateFormat()) +
        QStringLiteral(" hh:nn");
    WarunekZakresu = Roduroz->currentText();
    WarunekOkresu = KvnFormat::FormatDateTime(format, Poczatek()) + QStringLiteral("  :  ") +
                    KvnFormat::FormatDateTime(format, Koniec().addDays(1));
    m_liczenieDziennika = true;
    const auto koniec = qScopeGuard([this] { m_liczenieDziennika = false; });
    TdmRuchSzpitalny::DziennikOddzialu(*m_dziennik, Oddzial(), Poczatek(), Koniec());
    m_liczenieDziennika = false;
    m_dziennik->First();
    if (GetReportType() == u"ZDZ" && !m_dziennik->IsEmpty())
        TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(
            *m_ruchDzienny, Oddzial(), m_dziennik->FieldByName(QStringLiteral("Dzien")).AsDateTime());
}

// --- The summaries ------------------------------------------------------------------------------

QString TprnPacjenciOddzialu::BladPoziomow(const QString& poziom1, const QString& poziom2,
                                           const QString& poziom3) {
    if (poziom3.isEmpty())
        return QStringLiteral("Brak opisu danych podstawowych");
    if (poziom3 == poziom1 || poziom3 == poziom2 || (!poziom1.isEmpty() && poziom1 == poziom2))
        return QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać");
    return {};
}

QString TprnPacjenciOddzialu::BladPoziomow(const QString& kod, const QString& poziom1, const QString& poziom2,
                                           const QString& poziom3) {
    if (QString blad = BladPoziomow(poziom1, poziom2, poziom3); !blad.isEmpty())
        return blad;
    const struct {
        const char* kod;
        const char* poziom;
        const char* blad;
    } wymagane[] = {
        {"SPR", "ProceduraHistorii", "Jeden z poziomów sumowania musi dotyczyć wykonanej procedury"},
        {"SSW", "Swiadczenie", "Jeden z poziomów sumowania musi dotyczyć świadczenia NFZ"},
        {"SLK", "Produkt", "Jeden z poziomów sumowania musi dotyczyć lekarstwa"}};
    for (const auto& w : wymagane) {
        if (kod != QLatin1String(w.kod))
            continue;
        const QString poziom = QString::fromLatin1(w.poziom);
        if (poziom1 != poziom && poziom2 != poziom && poziom3 != poziom)
            return QString::fromUtf8(w.blad);
    }
    return {};
}

QString TprnPacjenciOddzialu::TekstPoziomu(const QString& klucz, const KvnDataSet& d) {
    if (klucz.isEmpty())
        return {};
    const QString k = klucz.toUpper();
    QString tekst = TekstJesliJest(d, klucz);
    const auto slownik = [&tekst](const char* sekcja) {
        tekst = Slownik(QString::fromLatin1(sekcja), tekst);
    };
    if (k == u"PACJENT") {
        tekst = TekstJesliJest(d, QStringLiteral("NAZWISKO")) + u' ' +
                TekstJesliJest(d, QStringLiteral("IMIE")) + QStringLiteral(" (Pesel ") +
                TekstJesliJest(d, QStringLiteral("PESEL")) + u')';
    } else if (k == u"PLEC") {
        slownik("Plec");
    } else if (k == u"ROKURODZENIA") {
        const KvnField* f = d.FindField(QStringLiteral("DATAURODZENIA"));
        tekst = f && !f->IsNull()
                    ? QStringLiteral("Rok urodzenia : ") + QString::number(f->AsDateTime().date().year())
                    : QString();
    } else if (k.startsWith(QStringLiteral("CHOROBA")) || k.startsWith(QStringLiteral("PRZZGONU"))) {
        const QString opis = tekst.isEmpty() ? QString() : OpisICD10(tekst);
        if (!opis.isEmpty())
            tekst += QStringLiteral(" : ") + opis;
    } else if (k == u"LEKARZ" || k == u"OSOBAHISTORII" || k == u"OSOBAGHISTORII") {
        const int osoba = tekst.toInt();
        tekst = osoba > 0 ? OpisObiektu(QStringLiteral("P"), osoba) : QString();
    } else if (k == u"ZAKLADHISTORII") {
        const int zaklad = tekst.toInt();
        tekst = zaklad > 0 ? OpisObiektu(QStringLiteral("M"), zaklad) : QString();
    } else if (k == u"DORAVIZI") {
        int zaklad = tekst.toInt();
        if (zaklad == 0)
            zaklad = TekstJesliJest(d, QStringLiteral("H_ZAKLAD")).toInt();
        tekst = zaklad > 0 ? OpisObiektu(QStringLiteral("M"), zaklad) : QString();
    } else if (k == u"SKR_FIRMA") {
        tekst = OpisFirmy(tekst.toInt());
    } else if (k == u"DOK_UBEZP_TYP_INSTYTUCJI;DOK_UBEZP_ODDZIAL_NFZ;SKR_FIRMA") {
        QStringList czesci = {Slownik(QStringLiteral("OddzialyNFZ_Min"),
                                      TekstJesliJest(d, QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")))};
        if (const int firma = TekstJesliJest(d, QStringLiteral("SKR_FIRMA")).toInt(); firma > 1)
            czesci << OpisFirmy(firma);
        czesci.removeAll(QString());
        tekst = czesci.join(QStringLiteral(", "));
    } else if (k == u"JGP") {
        tekst = (tekst + u' ' + TekstJesliJest(d, QStringLiteral("JGP_opis"))).trimmed();
    } else if (k == u"PROCEDURAHISTORII") {
        QString symbol = TekstJesliJest(d, QStringLiteral("MKPM"));
        if (symbol.isEmpty())
            symbol = TekstJesliJest(d, QStringLiteral("SYMBOLHISTORII"));
        tekst = symbol + QStringLiteral(" : ") + TekstJesliJest(d, QStringLiteral("NAZWAHISTORII"));
    } else if (k == u"SWIADCZENIE") {
        tekst = TekstJesliJest(d, QStringLiteral("SYMBOL")) + QStringLiteral("  ") +
                TekstJesliJest(d, QStringLiteral("NAZWASWIADCZENIA"));
    } else if (k == u"PROCEDURA") {
        const int procedura = tekst.toInt();
        tekst = procedura > 0 ? OpisProcedury(procedura) : QString();
    } else if (k == u"PRODUKT") {
        tekst = TekstJesliJest(d, QStringLiteral("NAZWA_HANDLOWA")) + QStringLiteral(", ") +
                TekstJesliJest(d, QStringLiteral("OPIS")) + QStringLiteral(", ") +
                TekstJesliJest(d, QStringLiteral("POSTAC"));
    } else {
        const struct {
            const char* klucz;
            const char* sekcja;
        } slowniki[] = {{"KODSWIADCZMZ", "KodSwiadczMZ"},
                        {"KODSWIADCZMZ3", "KodSwiadczMZ3"},
                        {"WYP_TRYB", "TrybWypisuMz2002Oddzial"},
                        {"WYP_SWIADCZ", "TypySwiadczen"},
                        {"GL_SWIADCZENIE", "TypyGlSwiadczenOddzialu"},
                        {"DOK_UBEZP_TYP_INSTYTUCJI", "DokUbezp_TypPlatnika"},
                        {"DOK_UBEZP_ODDZIAL_NFZ", "OddzialyNFZ_Min"},
                        {"ZO_ZNIECZ_RODZ", "RodzajeZnieczulen"},
                        {"GRUPA", "GrupyLeku"}};
        for (const auto& s : slowniki)
            if (k == QLatin1String(s.klucz))
                slownik(s.sekcja);
    }
    return tekst.trimmed().isEmpty() ? QStringLiteral("...") : tekst.trimmed();
}

void TprnPacjenciOddzialu::SPO() {
    Suma(QStringLiteral("SPO"));
}

void TprnPacjenciOddzialu::Suma(const QString& kod) {
    const struct {
        const char* kod;
        QComboBox* const* boxy[3];
        TKvnDataSumDataSet* suma;
        const char* licznik;
        const char* sumy;
        const char* opis;
    } rodzaje[] = {{"SPO", {&Poziom1, &Poziom2, &Poziom3}, m_sumyPacjentow, "Ilosc", "", "wykazie pacjentów"},
                   {"SPR",
                    {&PPoziom1, &PPoziom2, &PPoziom3},
                    m_sumyProcedur,
                    "Ilosc",
                    "Godz_oper=Godz_oper;Godz_zniecz=Godz_zniecz;",
                    "wykazie procedur"},
                   {"SSW",
                    {&SPoziom1, &SPoziom2, &SPoziom3},
                    m_sumySwiadczen,
                    "",
                    "SumaIlosci=Ilosc;SumaIlosc_rozl=Ilosc_rozl;SumyPunktow=SumaPunktow;SumyPunktow_rozl="
                    "SumaPunktow_rozl;",
                    "wykazie świadczeń"},
                   {"SLK",
                    {&LPoziom1, &LPoziom2, &LPoziom3},
                    m_sumyLekow,
                    "",
                    "Ilosc=Ilosc;Ilosc_dawek=Ilosc_dawek;Podano=Podano;Zuzycie=Zuzycie;Wartosc=Wartosc;",
                    "wykazie leków"}};
    const auto* r = std::find_if(std::begin(rodzaje), std::end(rodzaje),
                                 [&kod](const auto& x) { return kod == QLatin1String(x.kod); });
    if (r == std::end(rodzaje))
        return;
    QComboBox* boxy[3] = {*r->boxy[0], *r->boxy[1], *r->boxy[2]};
    const QString poziomy[3] = {boxy[0]->currentData().toString(), boxy[1]->currentData().toString(),
                                boxy[2]->currentData().toString()};
    if (const QString blad = BladPoziomow(kod, poziomy[0], poziomy[1], poziomy[2]); !blad.isEmpty())
        throw EKvnError(blad);
    QStringList klucze;
    bool jgp = false;
    for (int i = 0; i < 3; ++i) {
        SetReportVariable(QStringLiteral("Naglowek%1").arg(i + 1),
                          poziomy[i].isEmpty() ? QString() : boxy[i]->currentText());
        jgp = jgp || poziomy[i] == u"JGP";
        if (!poziomy[i].isEmpty())
            klucze << poziomy[i].split(u';');
    }
    WarunkiTekstu();
    WypelnijWarunki();
    TKvnClientDataSet* zrodlo = nullptr;
    if (kod == u"SPO") {
        FWarunki.FieldByName(QStringLiteral("UwzgledniajBledyNFZ"))->SetAsBoolean(false);
        FWarunki.FieldByName(QStringLiteral("RuchOddzialuOrder"))->SetAsString(QString());
        zrodlo = m_ruch->WykazRuchuOddzialowego();
        zrodlo->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("JGP"),
                                                       jgp);
        m_ruch->WykazRuchuOddzialowegoOtworz(FWarunki);
    } else if (kod == u"SPR") {
        zrodlo = m_ruch->ProceduryOddzialu();
        zrodlo->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("JGP"),
                                                       jgp);
        zrodlo->SetIndexFieldNames(QString());
        FWarunki.FieldByName(QStringLiteral("Order"))->SetAsString(QStringLiteral("H.Data, H.Pobyt"));
        m_ruch->ProceduryOddzialuOtworz(FWarunki);
    } else if (kod == u"SSW") {
        zrodlo = m_ruch->SwiadczeniaOddzialu();
        FWarunki.FieldByName(QStringLiteral("Order"))->SetAsString(QString());
        m_ruch->SwiadczeniaOddzialuOtworz(FWarunki);
    } else {
        zrodlo = m_ruch->LekiOddzialu();
        FWarunki.FieldByName(QStringLiteral("Order"))->SetAsString(QString());
        // The drugs' sums need none of the list's calculated fields.
        zrodlo->SetAutoCalcFields(false);
        m_ruch->LekiOddzialuOtworz(FWarunki);
    }
    const auto obliczane = qScopeGuard([zrodlo] { zrodlo->SetAutoCalcFields(true); });
    TKvnDataSumDataSet& suma = *r->suma;
    for (const QString& klucz : klucze)
        if (!zrodlo->FindField(klucz) || !suma.FindField(klucz))
            throw EKvnError(QStringLiteral("Poziomu sumowania \"%1\" nie ma w %2")
                                .arg(klucz, QString::fromUtf8(r->opis)));
    suma.SetIndexFieldNames(QString());
    suma.OnKvnAppend = [poziomy, zrodlo](TKvnDataSumDataSet& s) {
        for (int i = 0; i < 3; ++i)
            s.FieldByName(QStringLiteral("Poziom%1").arg(i + 1))
                .SetAsString(TekstPoziomu(poziomy[i], *zrodlo));
    };
    suma.OnKvnRecordRead = [this](TKvnDataSumDataSet& s) {
        StatusPanel1->setText(QStringLiteral("Odczytano : ") + QString::number(s.KvnRecordCount()));
        QApplication::processEvents();
        if (Przerwano())
            throw EKvnAbort();
    };
    suma.KvnCalculateSum(true, false, klucze.join(u';'), QString::fromLatin1(r->licznik),
                         QString::fromLatin1(r->sumy));
    suma.SetIndexFieldNames(QStringLiteral("Poziom1;Poziom2;Poziom3"));
    suma.First();
}

void TprnPacjenciOddzialu::WPR() {
    WarunkiTekstu();
    WypelnijWarunki();
    TKvnClientDataSet& lista = *m_ruch->ProceduryOddzialu();
    lista.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("JGP"), false);
    const struct {
        const char* porzadek;
        const char* indeks;
    } porzadki[] = {{"H.Data, H.Pobyt", "DATA;POBYT"},
                    {"P.Nazwisko, P.Imie", "NAZWISKO;IMIE;DATA;POBYT"},
                    {"O.Nazwisko, O.Imie", "OSOBYNAZWISKO;OSOBYIMIE;DATA;POBYT"}};
    const auto& p = porzadki[std::clamp(PorzadekProcedur->ItemIndex(), 0, 2)];
    lista.SetIndexFieldNames(QString());
    FWarunki.FieldByName(QStringLiteral("Order"))->SetAsString(QString::fromLatin1(p.porzadek));
    m_ruch->ProceduryOddzialuOtworz(FWarunki);
    lista.SetIndexFieldNames(QString::fromLatin1(p.indeks));
    lista.First();
}
