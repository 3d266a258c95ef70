#include "invoicing/pSprzedazZakupy.h"

#include "accounting/oFinanse.h"
#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "invoicing/dSprzedazZakupy.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/sPacjenci.h"
#include "registers/units/sZaklady.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <set>

namespace {

const QString kStan = QStringLiteral("ZESTAWIENIASPRZEDAZYZAKUPU");

struct TPoziom {
    const char* klucz;
    const char* nazwa;
};

const TPoziom kPoziomyDokumentow[] = {{"Firma", "Firmy"},
                                      {"FR_Grupa", "Grupa firm"},
                                      {"Pacjent", "Osoba fizyczna"},
                                      {"Definicja", "Rejestr dokumentów"},
                                      {"Zaklad_1", "Jednostka organizacyjna"},
                                      {"Rok;Miesiac", "Rok i miesiąc"},
                                      {"VATRok;VATMiesiac", "Rok i miesiąc VAT"},
                                      {"Cennik", "Cennik"},
                                      {"PozycjaCennika", "Pozycja cennika"},
                                      {"VATTyp", "Rozliczenie VAT"},
                                      {"TypPlatnosci", "Sposób płatności"}};

const TPoziom kPoziomyProduktow[] = {{"OpisFirmy", "Firmy"},
                                     {"Pakiet", "Pakiety"},
                                     {"NazwiskoImiePacjenta", "Pacjenta"},
                                     {"OpisCeny", "Opis produktu medycznego"}};

void Poziomy(QComboBox* c, const TPoziom* p, size_t n) {
    c->addItem(QString(), QString());
    for (size_t i = 0; i < n; ++i)
        c->addItem(QString::fromUtf8(p[i].nazwa), QString::fromLatin1(p[i].klucz));
}

void UstawKlucz(QComboBox* c, const QString& klucz) {
    const int i = c->findData(klucz);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

void Slownik(QComboBox* c, const QString& tekst, bool pusty = true) {
    c->blockSignals(true);
    c->clear();
    if (pusty)
        c->addItem(QString(), 0);
    for (const QString& linia :
         tekst.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (linia.contains(u'='))
            c->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
    c->blockSignals(false);
}

QString Opis(QString tekst) {
    tekst = tekst.trimmed();
    return tekst.isEmpty() ? QStringLiteral("...") : tekst;
}

QString Okres(const QDate& od, const QDate& doKiedy) {
    QString format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    return KvnFormat::FormatDateTime(format, od.startOfDay()) + QStringLiteral("  -  ") +
           KvnFormat::FormatDateTime(format, doKiedy.startOfDay());
}

} // namespace

TprnSprzedazZakupy::TprnSprzedazZakupy(QWidget* parent)
    : TkvnPrintoutForm(parent), FdmSprzedazZakupy(std::make_unique<TdmSprzedazZakupy>()),
      FdmRozliczaniePacjenta(std::make_unique<TdmRozliczaniePacjenta>()) {
    setWindowTitle(QStringLiteral("Zestawienia sprzedaży i zakupów"));
    ActionList()->Info = QStringLiteral("ZSZ");
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=RAPORTYFIN\nPRAWO=ZESTFAKTZAK\nRODZAJ=R\nDOMYSLNIE=SEEK\n"));
    FOpenDataObject.SetState(kStan);
    FPMOpenDataObject.SetState(kStan);
    FdmSprzedazZakupy->WykazDokumentow()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("CALCULATE"), QStringLiteral("SPRZEDAZZAKUPY"), true);

    FSumyDokumentow = new TKvnDataSumDataSet(this);
    FSumyDokumentow->setObjectName(QStringLiteral("SumyDokumentow"));
    constexpr KvnFieldType S = KvnFieldType::String;
    constexpr KvnFieldType I = KvnFieldType::Integer;
    constexpr KvnFieldType F = KvnFieldType::Float;
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {{"Poziom1", S, 100},
                {"Poziom2", S, 100},
                {"Poziom3", S, 100},
                {"FIRMA", I, 0},
                {"FR_NAZWA", S, 60},
                {"FR_GRUPA", S, 1},
                {"FR_NIP", S, 13},
                {"FR_UE_KRAJ", S, 2},
                {"FR_UE_NIP", S, 13},
                {"FR_Centrala", I, 0},
                {"PACJENT", I, 0},
                {"NAZWISKO", S, 50},
                {"IMIE", S, 20},
                {"PESEL", S, 11},
                {"ADRMIEJSCOWOSC", S, 40},
                {"ADRULICA", S, 50},
                {"ADRDOM", S, 10},
                {"ADRLOKAL", S, 5},
                {"DEFINICJA", I, 0},
                {"DF_NAZWA", S, 40},
                {"ZAKLAD", I, 0},
                {"ZK_IDENT", S, 15},
                {"ZK_NAZWA", S, 100},
                {"ZAKLAD_1", I, 0},
                {"OpisZakladu", S, 80},
                {"ROK", I, 0},
                {"MIESIAC", I, 0},
                {"VATROK", I, 0},
                {"VATMIESIAC", I, 0},
                {"CENNIK", I, 0},
                {"NAZWACENNIKA", S, 30},
                {"POZYCJACENNIKA", I, 0},
                {"NazwaPozCennika", S, 60},
                {"VATTYP", S, 1},
                {"VATTYP_1", S, 1},
                {"NETTO", F, 0},
                {"VAT", F, 0},
                {"RAZEM", F, 0},
                {"ILOSC", F, 0},
                {"NETTO_1", F, 0},
                {"VAT_1", F, 0},
                {"VAT_KOSZTY", F, 0},
                {"BRUTTO", F, 0},
                {"SP_ilosc", F, 0},
                {"SP_netto", F, 0},
                {"SP_vat", F, 0},
                {"SP_vat_koszty", F, 0},
                {"SP_brutto", F, 0},
                {"IloscPozycji", I, 0},
                {"TypPlatnosci", S, 1}};
    for (const auto& p : pola)
        FSumyDokumentow->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
    FSumyDokumentow->KvnSourceDataSet = FdmSprzedazZakupy->WykazDokumentow();
    FSumyDokumentow->OnKvnAppend = [this](TKvnDataSumDataSet& s) {
        for (int i = 1; i <= 3; ++i) {
            const QString klucz = i == 1 ? FPoziom1 : i == 2 ? FPoziom2 : FPoziom3;
            s.FieldByName(QStringLiteral("Poziom%1").arg(i))
                .SetAsString(klucz.isEmpty() ? QString() : OpisPoziomu(klucz).left(100));
        }
    };
    FSumyDokumentow->OnKvnRecordRead = [this](TKvnDataSumDataSet& s) { Postep(s); };

    FSumyProcMed = new TKvnDataSumDataSet(this);
    FSumyProcMed->setObjectName(QStringLiteral("SumyProcMed"));
    for (const char* nazwa : {"Poziom1", "Poziom2", "Poziom3"})
        FSumyProcMed->AddField(QString::fromLatin1(nazwa), S, 100);
    for (const char* nazwa : {"OpisFirmy", "Pakiet", "NazwiskoImiePacjenta", "OpisCeny"})
        FSumyProcMed->AddField(QString::fromLatin1(nazwa), S, 200);
    FSumyProcMed->AddField(QStringLiteral("Wartosc"), F);
    FSumyProcMed->AddField(QStringLiteral("Ilosc"), I);
    FSumyProcMed->KvnSourceDataSet = FdmRozliczaniePacjenta->WykonaniaProdMed();
    FSumyProcMed->OnKvnAppend = [this](TKvnDataSumDataSet& s) {
        KvnDataSet& z = *FdmRozliczaniePacjenta->WykonaniaProdMed();
        QComboBox* const poziomy[3] = {SPPoziom1, SPPoziom2, SPPoziom3};
        for (int i = 0; i < 3; ++i) {
            const QString klucz = poziomy[i]->currentData().toString();
            s.FieldByName(QStringLiteral("Poziom%1").arg(i + 1))
                .SetAsString(
                    klucz.isEmpty()
                        ? QString()
                        : Opis(z.FindField(klucz) ? z.FindField(klucz)->AsString() : QString()).left(100));
        }
    };
    FSumyProcMed->OnKvnRecordRead = [this](TKvnDataSumDataSet& s) { Postep(s); };

    BudujWarunki();

    DodajZrodlo(QStringLiteral("WykazDokumentow"), FdmSprzedazZakupy->WykazDokumentow());
    DodajZrodlo(QStringLiteral("SumyDokumentow"), FSumyDokumentow);
    DodajZrodlo(QStringLiteral("WykonaniaProdMed"), FdmRozliczaniePacjenta->WykonaniaProdMed());
    DodajZrodlo(QStringLiteral("SumyProcMed"), FSumyProcMed);
    const struct {
        const char* typ;
        const char* glowny;
        QWidget* strona;
        const char* sql;
    } raporty[] = {{"WDK", "WykazDokumentow", tsStandard, "WDK"},
                   {"SDK", "SumyDokumentow", tsPodsumowanie, "WDK"},
                   {"PRM", "WykonaniaProdMed", tsOgolne, "PRM"},
                   {"SPM", "SumyProcMed", tsOgolne, "PRM"}};
    for (const auto& r : raporty) {
        const QString typ = QString::fromLatin1(r.typ);
        TKvnReport* raport = DodajRaport(typ, QStringLiteral(":/invoicing/printouts/ZSZ_%1.xml").arg(typ),
                                         QString::fromLatin1(r.glowny), r.strona);
        raport->SetSqlVisible(true);
        raport->SetSqlType(QString::fromLatin1(r.sql));
        const bool produkty = typ == u"PRM" || typ == u"SPM";
        raport->SetOpenDataObject(produkty ? &FPMOpenDataObject : &FOpenDataObject);
        if (typ == u"WDK")
            raport->OnBegin = [this](TKvnReport*) { kvnWykazDokumentowBegin(); };
        else if (typ == u"SDK")
            raport->OnBegin = [this](TKvnReport*) { kvnSumyDokumentowBegin(); };
        else if (typ == u"PRM")
            raport->OnBegin = [this](TKvnReport*) { kvnProcMedBegin(); };
        else
            raport->OnBegin = [this](TKvnReport*) { kvnSumySumyProcMedBegin(); };
        if (typ == u"WDK")
            raport->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) {
                KlikniecieWRaporcie(item.tag);
            };
    }
}

TprnSprzedazZakupy::~TprnSprzedazZakupy() {
    ReleaseForm(FskFirmy);
    ReleaseForm(FskPacjenci);
    ReleaseForm(FskZaklady);
    for (const char* nazwa : {"WykazDokumentow", "SumyDokumentow", "WykonaniaProdMed", "SumyProcMed"})
        if (RptDataSource* z = Zrodlo(QString::fromLatin1(nazwa)))
            z->SetDataSet(nullptr);
}

TOpenFormParams TprnSprzedazZakupy::Parametry(TobjFinanse& AFinanse, int ARejestr, bool ABlokadaRodzaju,
                                              const TKvnNotifyEvent& AWybrany) {
    TOpenFormParams p;
    p.Args = {QString(), 0, QString(), ARejestr, ABlokadaRodzaju};
    p.ParamObject = &AFinanse;
    p.OnNotModalOK = AWybrany;
    return p;
}

void TprnSprzedazZakupy::BudujWarunki() {
    const auto data = [](QWidget* w) {
        auto* e = new QDateEdit(w);
        e->setCalendarPopup(true);
        return e;
    };

    tsStandard = new QWidget;
    auto* f = new QFormLayout(tsStandard);
    Data_pocz = data(tsStandard);
    Data_kon = data(tsStandard);
    f->addRow(QStringLiteral("Data od"), Data_pocz);
    f->addRow(QStringLiteral("do"), Data_kon);
    Rodzaj = new QComboBox(tsStandard);
    Rodzaj->addItems(
        {QStringLiteral("Faktury"), QStringLiteral("Zakupy"), QStringLiteral("Rejestry ogólne")});
    f->addRow(QStringLiteral("Rodzaj dokumentów"), Rodzaj);
    lstRejestry = new QListWidget(tsStandard);
    f->addRow(QStringLiteral("Rejestry"), lstRejestry);
    Paragony = new QComboBox(tsStandard);
    Paragony->addItems(
        {QStringLiteral("Wszystko"), QStringLiteral("Paragony"), QStringLiteral("Bez paragonów")});
    f->addRow(QStringLiteral("Faktury"), Paragony);
    Firma = PoleWyboru(tsStandard, f, QStringLiteral("Firma"), btnFirma, btnBezFirmy);
    Pacjent = PoleWyboru(tsStandard, f, QStringLiteral("Osoba"), btnPacjent, btnBezPacjenta);
    Jednostka = PoleWyboru(tsStandard, f, QStringLiteral("Jednostka"), btnJednostka, btnBezJednostki);
    Cenniki = new QComboBox(tsStandard);
    f->addRow(QStringLiteral("Cennik"), Cenniki);
    PozycjaCennika = new QComboBox(tsStandard);
    f->addRow(QStringLiteral("Pozycja cennika"), PozycjaCennika);
    TypPlatnosci = new QComboBox(tsStandard);
    f->addRow(QStringLiteral("Sposób płatności"), TypPlatnosci);
    ConditionPageControl->addTab(tsStandard, QStringLiteral("Warunki"));

    tsPodsumowanie = new QWidget;
    auto* p = new QFormLayout(tsPodsumowanie);
    Poziom1 = new QComboBox(tsPodsumowanie);
    Poziom2 = new QComboBox(tsPodsumowanie);
    Poziom3 = new QComboBox(tsPodsumowanie);
    for (QComboBox* c : {Poziom1, Poziom2, Poziom3})
        Poziomy(c, kPoziomyDokumentow, std::size(kPoziomyDokumentow));
    p->addRow(QStringLiteral("Nagłówek główny"), Poziom1);
    p->addRow(QStringLiteral("Nagłówek dodatkowy"), Poziom2);
    p->addRow(QStringLiteral("Dane podstawowe"), Poziom3);
    UstawKlucz(Poziom3, QStringLiteral("Firma"));
    ConditionPageControl->addTab(tsPodsumowanie, QStringLiteral("Podsumowanie"));

    tsOgolne = new QWidget;
    auto* g = new QFormLayout(tsOgolne);
    PMData_pocz = data(tsOgolne);
    PMData_kon = data(tsOgolne);
    g->addRow(QStringLiteral("Data od"), PMData_pocz);
    g->addRow(QStringLiteral("do"), PMData_kon);
    QToolButton* btnPMFirma = nullptr;
    QToolButton* btnPMJednostka = nullptr;
    PMFirma = PoleWyboru(tsOgolne, g, QStringLiteral("Firma"), btnPMFirma);
    PMJednostka = PoleWyboru(tsOgolne, g, QStringLiteral("Jednostka"), btnPMJednostka);
    PMCenniki = new QComboBox(tsOgolne);
    g->addRow(QStringLiteral("Cennik"), PMCenniki);
    PMPozycjaCennika = new QComboBox(tsOgolne);
    g->addRow(QStringLiteral("Pozycja cennika"), PMPozycjaCennika);
    PMKorekty = new QComboBox(tsOgolne);
    PMKorekty->addItems(
        {QStringLiteral("Wszystko"), QStringLiteral("Bez korekt"), QStringLiteral("Tylko korekty")});
    g->addRow(QStringLiteral("Korekty"), PMKorekty);
    ConditionPageControl->addTab(tsOgolne, QStringLiteral("Warunki ogólne"));

    tsPodsumowanieProduktow = new QWidget;
    auto* sp = new QFormLayout(tsPodsumowanieProduktow);
    SPPoziom1 = new QComboBox(tsPodsumowanieProduktow);
    SPPoziom2 = new QComboBox(tsPodsumowanieProduktow);
    SPPoziom3 = new QComboBox(tsPodsumowanieProduktow);
    for (QComboBox* c : {SPPoziom1, SPPoziom2, SPPoziom3})
        Poziomy(c, kPoziomyProduktow, std::size(kPoziomyProduktow));
    sp->addRow(QStringLiteral("Nagłówek główny"), SPPoziom1);
    sp->addRow(QStringLiteral("Nagłówek dodatkowy"), SPPoziom2);
    sp->addRow(QStringLiteral("Dane podstawowe"), SPPoziom3);
    UstawKlucz(SPPoziom3, QStringLiteral("OpisCeny"));
    ConditionPageControl->addTab(tsPodsumowanieProduktow, QStringLiteral("Podsumowanie"));

    const QDate dzis = KvnClock::Instance().Now().date();
    const QDate wczoraj = dzis.addDays(-1);
    for (QDateEdit* e : {Data_pocz, PMData_pocz})
        e->setDate(QDate(wczoraj.year(), wczoraj.month(), 1));
    for (QDateEdit* e : {Data_kon, PMData_kon})
        e->setDate(dzis);

    const auto rejestry = [this] {
        if (Installed())
            RunReported([this] { WypelnijRejestry(); });
    };
    for (QDateEdit* e : {Data_pocz, Data_kon, PMData_pocz, PMData_kon})
        connect(e, &QDateEdit::dateChanged, this, rejestry);
    connect(Rodzaj, &QComboBox::currentIndexChanged, this, [this, rejestry] {
        rejestry();
        KvnTestForm();
    });
    connect(Paragony, &QComboBox::currentIndexChanged, this, rejestry);
    connect(Cenniki, &QComboBox::currentIndexChanged, this,
            [this] { WypelnijCeny(Cenniki, PozycjaCennika); });
    connect(PMCenniki, &QComboBox::currentIndexChanged, this,
            [this] { WypelnijCeny(PMCenniki, PMPozycjaCennika); });
    connect(btnFirma, &QToolButton::clicked, this, [this] {
        FWyborProduktow = false;
        RunReported([this] { Wybierz(0); });
    });
    connect(btnPMFirma, &QToolButton::clicked, this, [this] {
        FWyborProduktow = true;
        RunReported([this] { Wybierz(0); });
    });
    connect(btnPacjent, &QToolButton::clicked, this, [this] { RunReported([this] { Wybierz(1); }); });
    connect(btnJednostka, &QToolButton::clicked, this, [this] {
        FWyborProduktow = false;
        RunReported([this] { Wybierz(2); });
    });
    connect(btnPMJednostka, &QToolButton::clicked, this, [this] {
        FWyborProduktow = true;
        RunReported([this] { Wybierz(2); });
    });
    connect(btnBezFirmy, &QToolButton::clicked, this, [this] { UstawFirme(0, {}); });
    connect(btnBezPacjenta, &QToolButton::clicked, this, [this] { UstawPacjenta(0, {}); });
    connect(btnBezJednostki, &QToolButton::clicked, this, [this] { UstawJednostke(0, {}); });
}

void TprnSprzedazZakupy::Wybierz(int ARodzaj) {
    TOpenFormParams p;
    p.Modal = true;
    p.OnSetResult = [this, ARodzaj](QObject*, KvnDataSet* d) {
        if (!d || !d->Active() || d->IsEmpty())
            return;
        const int klucz = Liczba(*d, "KLUCZ");
        if (ARodzaj == 1) {
            UstawPacjenta(klucz, Tekst(*d, "NazwImieAdres"));
        } else if (FWyborProduktow) {
            QLineEdit* pole = ARodzaj == 0 ? PMFirma : PMJednostka;
            (ARodzaj == 0 ? FPMFirma : FPMJednostka) = klucz;
            pole->setText(Tekst(*d, "NAZWA"));
        } else if (ARodzaj == 0) {
            UstawFirme(klucz, Tekst(*d, "NAZWA"));
        } else {
            UstawJednostke(klucz, Tekst(*d, "NAZWA"));
        }
    };
    if (ARodzaj == 0)
        OpenForm(FskFirmy, p);
    else if (ARodzaj == 1)
        OpenForm(FskPacjenci, p);
    else
        OpenForm(FskZaklady, p);
}

void TprnSprzedazZakupy::UstawFirme(int AKlucz, const QString& AOpis) {
    FFirma = AKlucz;
    Firma->setText(AKlucz > 0 ? AOpis : QString());
    if (AKlucz > 0)
        UstawPacjenta(0, {});
    KvnTestForm();
}

void TprnSprzedazZakupy::UstawPacjenta(int AKlucz, const QString& AOpis) {
    FPacjent = AKlucz;
    Pacjent->setText(AKlucz > 0 ? AOpis : QString());
    if (AKlucz > 0)
        UstawFirme(0, {});
    KvnTestForm();
}

void TprnSprzedazZakupy::UstawJednostke(int AKlucz, const QString& AOpis) {
    FJednostka = AKlucz;
    Jednostka->setText(AKlucz > 0 ? AOpis : QString());
    KvnTestForm();
}

void TprnSprzedazZakupy::UstawPoziom(int ANumer, const QString& AKlucz) {
    UstawKlucz(ANumer == 1 ? Poziom1 : ANumer == 2 ? Poziom2 : Poziom3, AKlucz);
}

void TprnSprzedazZakupy::UstawPoziomProduktow(int ANumer, const QString& AKlucz) {
    UstawKlucz(ANumer == 1 ? SPPoziom1 : ANumer == 2 ? SPPoziom2 : SPPoziom3, AKlucz);
}

void TprnSprzedazZakupy::WypelnijCeny(QComboBox* ACennik, QComboBox* ACeny) {
    const int cennik = ACennik->currentData().toInt();
    if (cennik == 0 || !TdmDataBase::Global() || !TdmDataBase::Global()->Connected())
        Slownik(ACeny, {});
    else
        Slownik(ACeny, SlownikCenCennika(cennik));
}

// --- Install ------------------------------------------------------------------------------------

TKontekstZestawienSprzedazy TKontekstZestawienSprzedazy::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TobjFinanse*>(AParam), AArgs.ArgsAsInteger(3), AArgs.ArgsAsBoolean(4)};
}

void TprnSprzedazZakupy::Install() {
    const TKontekstZestawienSprzedazy& kontekst = Kontekst<TKontekstZestawienSprzedazy>();
    if (FPierwszaInstalacja) {
        FobjFinanse = kontekst.Finanse;
        if (!FobjFinanse)
            throw EKvnError(QStringLiteral("Brak obiektu finansowego dla zestawień sprzedaży"));
        FdmSprzedazZakupy->Podmiot = FobjFinanse->Podmiot();
        Slownik(Cenniki, SlownikCennikow(QStringLiteral("O;D"), FobjFinanse->Podmiot()));
        Slownik(PMCenniki, SlownikCennikow(QStringLiteral("D"), FobjFinanse->Podmiot()));
        WypelnijCeny(Cenniki, PozycjaCennika);
        WypelnijCeny(PMCenniki, PMPozycjaCennika);
        TypPlatnosci->clear();
        TypPlatnosci->addItem(QString(), QString());
        const QString typy = PodmiotParams(0).SectionText(QStringLiteral("TypyPlatnosci"));
        for (const QString& linia :
             typy.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
            if (linia.contains(u'='))
                TypPlatnosci->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
    }
    TkvnPrintoutForm::Install();
    if (FPierwszaInstalacja) {
        FPierwszaInstalacja = false;
        PodlaczDane();
    }
    FRejestrDrukowania = kontekst.Rejestr;
    lstRejestry->setEnabled(FRejestrDrukowania <= 0);
    Rodzaj->setEnabled(!kontekst.StalyRodzaj && FRejestrDrukowania <= 0);
    LRodzaj = -1;
    WypelnijRejestry();
    KvnTestForm();
}

void TprnSprzedazZakupy::SetUserRights(const QString& AZakladka, const QString& APrawo,
                                       const QString& ARodzaj, const QString& ATypDotyczy, int ADotyczy,
                                       const QString& APrefix, const QString& ADomyslne) {
    TkvnPrintoutForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
    // A listing of the caller's register is only looked at.
    if (Kontekst<TKontekstZestawienSprzedazy>().Rejestr > 0) {
        SetUserState(QStringLiteral("SEEK"), true);
        SetUserState(QStringLiteral("EDIT"), false);
        SetUserState(QStringLiteral("NEW"), false);
        SetUserState(QStringLiteral("DELETE"), false);
    }
}

void TprnSprzedazZakupy::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Paragony)
        return;
    const int rodzaj = Rodzaj->currentIndex();
    Paragony->setVisible(rodzaj == 0);
    Cenniki->setVisible(rodzaj == 0 || rodzaj == 1);
    PozycjaCennika->setVisible(rodzaj == 0 || rodzaj == 1);
    btnBezFirmy->setVisible(FFirma > 0);
    btnBezPacjenta->setVisible(FPacjent > 0);
    btnBezJednostki->setVisible(FJednostka > 0);
}

void TprnSprzedazZakupy::AfterChangeReport() {
    // The product summary's levels come with it.
    if (ConditionPageControl && tsPodsumowanieProduktow) {
        const int i = ConditionPageControl->indexOf(tsPodsumowanieProduktow);
        if (i >= 0)
            ConditionPageControl->setTabVisible(i, GetReportType() == u"SPM");
    }
}

void TprnSprzedazZakupy::WypelnijRejestry() {
    const int rodzaj = Rodzaj->currentIndex();
    const int rokPocz = Data_pocz->date().year();
    const int rokKon = Data_kon->date().year();
    if (rodzaj == LRodzaj && rokPocz == LRokPocz && rokKon == LRokKon)
        return;
    LRodzaj = rodzaj;
    LRokPocz = rokPocz;
    LRokKon = rokKon;
    const QString typ = rodzaj == 0   ? QStringLiteral("F")
                        : rodzaj == 1 ? QStringLiteral("Z")
                                      : QStringLiteral("R");
    lstRejestry->clear();
    for (const auto& r :
         TdmSprzedazZakupy::RejestryTypu(typ, std::min(rokPocz, rokKon), std::max(rokPocz, rokKon))) {
        auto* w = new QListWidgetItem(TranslatePolish(r.Nazwa, false), lstRejestry);
        w->setData(Qt::UserRole, r.Klucz);
        w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
        w->setCheckState(Qt::Unchecked);
    }
    if (FRejestrDrukowania > 0) {
        QListWidgetItem* dany = nullptr;
        for (int i = 0; i < lstRejestry->count(); ++i)
            if (lstRejestry->item(i)->data(Qt::UserRole).toInt() == FRejestrDrukowania)
                dany = lstRejestry->item(i);
        if (!dany) {
            dany = new QListWidgetItem(QStringLiteral("???"), lstRejestry);
            dany->setData(Qt::UserRole, FRejestrDrukowania);
            dany->setFlags(dany->flags() | Qt::ItemIsUserCheckable);
        }
        dany->setCheckState(Qt::Checked);
        lstRejestry->setCurrentItem(dany);
    }
}

QStringList TprnSprzedazZakupy::Rejestry() const {
    QStringList lista;
    for (int i = 0; i < lstRejestry->count(); ++i)
        lista << QString::number(lstRejestry->item(i)->data(Qt::UserRole).toInt()) + u'=' +
                     lstRejestry->item(i)->text();
    return lista;
}

// --- Conditions -----------------------------------------------------------------------------------

void TprnSprzedazZakupy::UstawWarunkiDokumentow() {
    TKvnOpenDataObject& o = FOpenDataObject;
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychDataPocz"))
        ->SetAsDateTime(Data_pocz->date().startOfDay());
    o.FieldByName(QStringLiteral("WykazDokumentowKsiegowychDataKon"))
        ->SetAsDateTime(Data_kon->date().startOfDay());
    o.FieldByName(QStringLiteral("RodzajSprzedazyZakupu"))->SetAsInteger(Rodzaj->currentIndex());
    QStringList rejestry;
    if (FRejestrDrukowania > 0)
        rejestry << QString::number(FRejestrDrukowania);
    else
        for (int i = 0; i < lstRejestry->count(); ++i)
            if (lstRejestry->item(i)->checkState() == Qt::Checked)
                rejestry << QString::number(lstRejestry->item(i)->data(Qt::UserRole).toInt());
    o.FieldByName(QStringLiteral("RejestrySprzedazyZakupu"))->SetAsString(rejestry.join(u';'));
    o.FieldByName(QStringLiteral("RodzajSprzedazyParagony"))->SetAsInteger(Paragony->currentIndex());
    o.FieldByName(QStringLiteral("FirmaSprzedazyZakupu"))->SetAsInteger(FFirma);
    o.FieldByName(QStringLiteral("PacjentSprzedazyZakupu"))->SetAsInteger(FPacjent);
    o.FieldByName(QStringLiteral("ZakladSprzedazyZakupu"))->SetAsInteger(FJednostka);
    o.FieldByName(QStringLiteral("CennikSprzedazyZakupu"))->SetAsInteger(Cenniki->currentData().toInt());
    o.FieldByName(QStringLiteral("CenaSprzedazyZakupu"))->SetAsInteger(PozycjaCennika->currentData().toInt());
    o.FieldByName(QStringLiteral("TypPlatnosciSprzedazyZakupu"))
        ->SetAsString(TypPlatnosci->currentData().toString());
}

void TprnSprzedazZakupy::UstawWarunkiProduktow() {
    TKvnOpenDataObject& o = FPMOpenDataObject;
    o.FieldByName(QStringLiteral("WykonaniaProdMedDataPocz"))
        ->SetAsDateTime(PMData_pocz->date().startOfDay());
    o.FieldByName(QStringLiteral("WykonaniaProdMedDataKon"))->SetAsDateTime(PMData_kon->date().startOfDay());
    o.FieldByName(QStringLiteral("WykonaniaProdMedFirma"))->SetAsInteger(FPMFirma);
    o.FieldByName(QStringLiteral("WykonaniaProdMedZaklad"))->SetAsInteger(FPMJednostka);
    o.FieldByName(QStringLiteral("WykonaniaProdMedCennik"))->SetAsInteger(PMCenniki->currentData().toInt());
    o.FieldByName(QStringLiteral("WykonaniaProdMedCenaSprzedazy"))
        ->SetAsInteger(PMPozycjaCennika->currentData().toInt());
    o.FieldByName(QStringLiteral("WykonaniaProdMedKorekty"))->SetAsInteger(PMKorekty->currentIndex());
}

void TprnSprzedazZakupy::UstawWarunkiZestawienia() {
    const QString typ = GetReportType();
    QString zakres;
    if (typ == u"WDK" || typ == u"SDK") {
        WarunekOkresu = Okres(Data_pocz->date(), Data_kon->date());
        const int rodzaj = Rodzaj->currentIndex();
        AddText(zakres, QStringLiteral(", "), Rodzaj->currentText());
        if (rodzaj == 0 && Paragony->currentIndex() > 0)
            AddText(zakres, QStringLiteral(", "), Paragony->currentText());
        for (int i = 0; i < lstRejestry->count(); ++i)
            if (lstRejestry->item(i)->checkState() == Qt::Checked)
                AddText(zakres, QStringLiteral(", "), lstRejestry->item(i)->text());
        AddText(zakres, QStringLiteral(", "), Firma->text());
        AddText(zakres, QStringLiteral(", "), Pacjent->text());
        AddText(zakres, QStringLiteral(", "), Jednostka->text());
        AddText(zakres, QStringLiteral(", "), TypPlatnosci->currentText());
        if (rodzaj == 0 || rodzaj == 1) {
            AddText(zakres, QStringLiteral(", "), Cenniki->currentText());
            AddText(zakres, QStringLiteral(", "), PozycjaCennika->currentText());
        }
    } else {
        WarunekOkresu = Okres(PMData_pocz->date(), PMData_kon->date());
        AddText(zakres, QStringLiteral(", "), PMFirma->text());
        AddText(zakres, QStringLiteral(", "), PMJednostka->text());
        AddText(zakres, QStringLiteral(", "), PMCenniki->currentText());
        AddText(zakres, QStringLiteral(", "), PMPozycjaCennika->currentText());
        if (PMKorekty->currentIndex() > 0)
            AddText(zakres, QStringLiteral(", "), PMKorekty->currentText());
    }
    WarunekZakresu = zakres;
}

QString TprnSprzedazZakupy::OpisPoziomu(const QString& AKlucz) const {
    const KvnDataSet& d = *FdmSprzedazZakupy->WykazDokumentow();
    const auto parametr = [](const char* sekcja, const QString& klucz) {
        return klucz.isEmpty() ? QString()
                               : PodmiotParams(0).ReadAsString(QString::fromLatin1(sekcja), klucz);
    };
    const auto pole = [&d](const char* nazwa) {
        const KvnField* f = d.FindField(QString::fromLatin1(nazwa));
        return f ? f->AsString().trimmed() : QString();
    };
    const auto miesiac = [&](const char* rok, const char* m) {
        return pole(rok) + u' ' + pole(m).rightJustified(2, u'0');
    };
    QString opis;
    if (AKlucz == u"Firma")
        opis = pole("FR_NAZWA");
    else if (AKlucz == u"FR_Grupa")
        opis = parametr("GrupyFirm", pole("FR_GRUPA"));
    else if (AKlucz == u"Pacjent") {
        if (pole("PACJENT").toInt() > 0)
            opis = pole("NAZWISKO") + u' ' + pole("IMIE") + QStringLiteral(" (Pesel ") + pole("PESEL") + u')';
    } else if (AKlucz == u"Definicja")
        opis = pole("DF_NAZWA");
    else if (AKlucz == u"Zaklad_1") {
        opis = pole("OpisZakladu");
        if (opis.isEmpty() && pole("ZAKLAD").toInt() > 0)
            opis = pole("ZK_NAZWA");
    } else if (AKlucz == u"Rok;Miesiac")
        opis = QStringLiteral("Miesiąc rejestracji : ") + miesiac("ROK", "MIESIAC");
    else if (AKlucz == u"VATRok;VATMiesiac")
        opis = QStringLiteral("VAT za miesiąc : ") + miesiac("VATROK", "VATMIESIAC");
    else if (AKlucz == u"Cennik")
        opis = TranslatePolish(TdmSprzedazZakupy::NazwaCennika(pole("CENNIK").toInt()), false);
    else if (AKlucz == u"PozycjaCennika")
        opis = TranslatePolish(TdmSprzedazZakupy::NazwaPozycjiCennika(pole("POZYCJACENNIKA").toInt()), false);
    else if (AKlucz == u"VATTyp")
        opis = parametr("RozliczenieVAT", pole("VATTYP"));
    else if (AKlucz == u"TypPlatnosci")
        opis = parametr("TypyPlatnosci", pole("TypPlatnosci"));
    return Opis(opis);
}

// --- Runs -----------------------------------------------------------------------------------------

void TprnSprzedazZakupy::Postep(TKvnDataSumDataSet& ASumy) {
    StatusPanel2->setText(QStringLiteral("Odczytano : ") + QString::number(ASumy.KvnRecordCount()));
    QApplication::processEvents();
    if (Przerwano())
        throw EKvnAbort();
}

void TprnSprzedazZakupy::kvnWykazDokumentowBegin() {
    FDaneTypRaportu = GetReportType();
    UstawWarunkiZestawienia();
    UstawWarunkiDokumentow();
    FdmSprzedazZakupy->WykazDokumentowOtworz(FOpenDataObject);
}

void TprnSprzedazZakupy::Sumuj(TKvnDataSumDataSet& ASumy, QComboBox* const APoziomy[3], KvnDataSet& AZrodlo,
                               const QString& APola, const QString& ALicznik) {
    (void)AZrodlo;
    QStringList klucze;
    for (int i = 0; i < 3; ++i)
        if (const QString k = APoziomy[i]->currentData().toString(); !k.isEmpty())
            klucze << k;
    ASumy.Close();
    ASumy.KvnCalculateSum(true, false, klucze.join(u';'), ALicznik, APola);
    ASumy.SetIndexFieldNames(QStringLiteral("Poziom1;Poziom2;Poziom3"));
    ASumy.First();
}

void TprnSprzedazZakupy::kvnSumyDokumentowBegin() {
    FPoziom1 = Poziom1->currentData().toString();
    FPoziom2 = Poziom2->currentData().toString();
    FPoziom3 = Poziom3->currentData().toString();
    if (FPoziom3.isEmpty())
        throw EKvnError(QStringLiteral("Brak opisu danych podstawowych"));
    if (FPoziom3 == FPoziom1 || FPoziom3 == FPoziom2 || (!FPoziom1.isEmpty() && FPoziom1 == FPoziom2))
        throw EKvnError(QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać"));
    SetReportVariable(QStringLiteral("Naglowek1"), FPoziom1.isEmpty() ? QString() : Poziom1->currentText());
    SetReportVariable(QStringLiteral("Naglowek2"), FPoziom2.isEmpty() ? QString() : Poziom2->currentText());
    SetReportVariable(QStringLiteral("Naglowek3"), Poziom3->currentText());
    UstawWarunkiZestawienia();
    UstawWarunkiDokumentow();
    FdmSprzedazZakupy->WykazDokumentowOtworz(FOpenDataObject);
    if (!FdmSprzedazZakupy->WykazDokumentow()->Active()) {
        FSumyDokumentow->Close();
        return;
    }
    QComboBox* const poziomy[3] = {Poziom1, Poziom2, Poziom3};
    Sumuj(*FSumyDokumentow, poziomy, *FdmSprzedazZakupy->WykazDokumentow(),
          QStringLiteral("Netto=Netto;VAT=VAT;Razem=Razem;SP_Ilosc=SP_Ilosc;Ilosc=Ilosc;Netto_1=Netto_1;"
                         "VAT_1=VAT_1;VAT_KOSZTY=VAT_KOSZTY;Brutto=Brutto;SP_netto=SP_netto;SP_vat=SP_vat;"
                         "SP_brutto=SP_brutto;SP_vat_koszty=SP_vat_koszty;"),
          QStringLiteral("iloscPozycji"));
}

void TprnSprzedazZakupy::kvnProcMedBegin() {
    UstawWarunkiZestawienia();
    UstawWarunkiProduktow();
    FdmRozliczaniePacjenta->WykonaniaProdMedOtworz(FPMOpenDataObject);
}

void TprnSprzedazZakupy::kvnSumySumyProcMedBegin() {
    const QString p1 = SPPoziom1->currentData().toString();
    const QString p2 = SPPoziom2->currentData().toString();
    const QString p3 = SPPoziom3->currentData().toString();
    if (p3.isEmpty())
        throw EKvnError(QStringLiteral("Brak opisu danych podstawowych"));
    if (p3 == p1 || p3 == p2 || (!p1.isEmpty() && p1 == p2))
        throw EKvnError(QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać"));
    SetReportVariable(QStringLiteral("Naglowek1"), p1.isEmpty() ? QString() : SPPoziom1->currentText());
    SetReportVariable(QStringLiteral("Naglowek2"), p2.isEmpty() ? QString() : SPPoziom2->currentText());
    SetReportVariable(QStringLiteral("Naglowek3"), SPPoziom3->currentText());
    kvnProcMedBegin();
    if (!FdmRozliczaniePacjenta->WykonaniaProdMed()->Active()) {
        FSumyProcMed->Close();
        return;
    }
    QComboBox* const poziomy[3] = {SPPoziom1, SPPoziom2, SPPoziom3};
    Sumuj(*FSumyProcMed, poziomy, *FdmRozliczaniePacjenta->WykonaniaProdMed(),
          QStringLiteral("Wartosc=Wartosc;"), QStringLiteral("Ilosc"));
}

void TprnSprzedazZakupy::KlikniecieWRaporcie(const QString& ATag) {
    const QStringList czesci = ATag.split(u';');
    if (czesci.size() < 5)
        return;
    FDaneDokument = czesci.at(0).trimmed().toInt();
    FDaneDefinicja = czesci.at(1).trimmed().toInt();
    FDaneTyp = czesci.at(2).trimmed();
    FDaneRok = czesci.at(3).trimmed().toInt();
    FDaneMiesiac = czesci.at(4).trimmed().toInt();
    if (FDaneDokument > 0 && FDaneDefinicja > 0 && OnNotModalOK())
        OnNotModalOK()(this);
}
