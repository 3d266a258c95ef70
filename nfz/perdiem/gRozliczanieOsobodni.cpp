#include "nfz/perdiem/gRozliczanieOsobodni.h"

#include "clinic/dmSwiadczenia.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "clinic/sSwiadczenia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "nfz/perdiem/dRozliczanieOsobodni.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnPanel.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSpinBox>
#include <algorithm>
#include <map>
#include <vector>

namespace {

const QString kDoRozliczenia = QStringLiteral("Do rozliczenia ->");

// "### ##0.##": thousands apart, at most two decimals.
QString Punkty(double value) {
    QLocale pl(QLocale::Polish, QLocale::Poland);
    QString t = pl.toString(value, 'f', 2);
    const QChar przecinek = pl.decimalPoint().at(0);
    if (t.contains(przecinek)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(przecinek))
            t.chop(1);
    }
    return t;
}

QDateTime Chwila(const QDate& d) {
    return d.isValid() ? d.startOfDay() : QDateTime();
}

bool Osobodniowe(const QString& schemat) {
    return schemat == u"OB" || schemat == u"OZ";
}

} // namespace

// One settlement period while the month is being cut.
struct TdlgRozliczanieOsobodni::Okres {
    QDate Poczatek, Koniec;
    bool Przepustka = false;
    bool Zakonczona = false;
    int Status = 0;
    int Swiadczenie = 0;
    QString Nazwa;
    QDateTime PoczatekSw, KoniecSw;
    int DniSw = 0;
    double Punkty = 0;
    double PunktySw = 0;
    bool Rozliczone = false;
    QString Blad;
    int Klucz = 0;
};

TdlgRozliczanieOsobodni::TdlgRozliczanieOsobodni(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Rozliczanie osobodni"));
    m_okresy = std::make_unique<TKvnClientDataSet>();
    TKvnClientDataSet& o = *m_okresy;
    o.setObjectName(QStringLiteral("Okresy"));
    const struct {
        const char* pole;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {{"Poczatek", KvnFieldType::DateTime, 0},
                {"Koniec", KvnFieldType::DateTime, 0},
                {"DniPoprzednie", KvnFieldType::Integer, 0},
                {"Dni", KvnFieldType::Integer, 0},
                {"Przepustka", KvnFieldType::Boolean, 0},
                {"Zakonczona", KvnFieldType::Boolean, 0},
                {"Status", KvnFieldType::Integer, 0},
                {"OpisStatusu", KvnFieldType::String, 250},
                {"Swiadczenie", KvnFieldType::Integer, 0},
                {"NazwaSwiadczenia", KvnFieldType::String, 250},
                {"PunktySwiadczenia", KvnFieldType::Float, 0},
                {"PoczatekSwiadczenia", KvnFieldType::DateTime, 0},
                {"KoniecSwiadczenia", KvnFieldType::DateTime, 0},
                {"DniSwiadczenia", KvnFieldType::Integer, 0},
                {"Punkty", KvnFieldType::Float, 0},
                {"DoZapisu", KvnFieldType::Boolean, 0},
                {"Rozliczone", KvnFieldType::Boolean, 0},
                {"Blad", KvnFieldType::String, 1},
                {"Wskaznik", KvnFieldType::String, 25},
                {"Klucz", KvnFieldType::Integer, 0},
                {"KLUCZPRODUKTU", KvnFieldType::Integer, 0},
                {"SCHEM_KROTN", KvnFieldType::String, 3},
                {"WYROZNIK", KvnFieldType::Integer, 0},
                {"UMOWA", KvnFieldType::Integer, 0},
                {"DlugiPobyt", KvnFieldType::Boolean, 0}};
    for (const auto& p : pola)
        o.AddField(QString::fromLatin1(p.pole), p.typ, p.rozmiar);
    // New rows come only from the reading; a settled period stays as the database has it.
    o.BeforeInsert = [this](KvnDataSet&) {
        if (!FPodczasOdczytu)
            throw EKvnAbort();
    };
    o.OnNewRecord = [this](KvnDataSet& d) { PoleZbioru(d, "Klucz").SetAsInteger(++FKluczOkresu); };
    o.BeforeEdit = [this](KvnDataSet& d) {
        if (!FPodczasOdczytu && PoleZbioru(d, "Rozliczone").AsBoolean())
            throw EKvnAbort();
    };
    o.BeforePost = [this](KvnDataSet& d) { PoWpisie(d); };
    o.CreateDataSet();
    o.SetLogChanges(false);
    o.SetIndexFieldNames(QStringLiteral("Poczatek;Koniec"));
    dsOkresy = new KvnDataSource(this);
    dsOkresy->SetDataSet(&o);
    dsOkresy->SetAutoEdit(false);

    auto* okres = new QHBoxLayout;
    okres->addWidget(new QLabel(QStringLiteral("Rozliczanie za okres"), this));
    m_rok = new QSpinBox(this);
    m_rok->setObjectName(QStringLiteral("Rok"));
    m_rok->setRange(1990, 2200);
    okres->addWidget(m_rok);
    m_miesiac = new QComboBox(this);
    m_miesiac->setObjectName(QStringLiteral("Miesiac"));
    QLocale pl(QLocale::Polish, QLocale::Poland);
    for (int m = 1; m <= 12; ++m)
        m_miesiac->addItem(pl.standaloneMonthName(m), m);
    okres->addWidget(m_miesiac);
    okres->addStretch(1);
    m_pobytOpis = new QLabel(this);
    m_pobytOpis->setObjectName(QStringLiteral("lblPobyt"));
    okres->addWidget(m_pobytOpis);
    DataLayout()->addLayout(okres);

    auto* sumy = new QFormLayout;
    m_rozliczone = new QLineEdit(this);
    m_rozliczone->setObjectName(QStringLiteral("PunktyRozliczone"));
    m_rozliczone->setReadOnly(true);
    sumy->addRow(QStringLiteral("Punkty rozliczone"), m_rozliczone);
    m_doRozliczenia = new QLineEdit(this);
    m_doRozliczenia->setObjectName(QStringLiteral("PunktyDoRozliczenia"));
    m_doRozliczenia->setReadOnly(true);
    sumy->addRow(QStringLiteral("Punkty do rozliczenia"), m_doRozliczenia);
    DataLayout()->addLayout(sumy);

    m_doZapisu = new TKvnCheckBox(QStringLiteral("Do zapisu"), this);
    m_doZapisu->setObjectName(QStringLiteral("DoZapisu"));
    m_doZapisu->OnClick = [this](QWidget*) {
        if (!m_ustawianie)
            DoZapisuClick(m_doZapisu->isChecked());
    };
    DataLayout()->addWidget(m_doZapisu);

    m_siatka = new TKvnDBGrid(this);
    m_siatka->setObjectName(QStringLiteral("Okresy"));
    m_siatka->SetDataSource(dsOkresy);
    m_siatka->SetReadOnly(true);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"DoZapisu", "Zapis"},
                   {"Poczatek", "Od"},
                   {"Koniec", "Do"},
                   {"Dni", "dni"},
                   {"OpisStatusu", "Status"},
                   {"Blad", "!"},
                   {"Wskaznik", ""},
                   {"NazwaSwiadczenia", "Świadczenie"},
                   {"PoczatekSwiadczenia", "Od"},
                   {"KoniecSwiadczenia", "Do"},
                   {"DniSwiadczenia", "dni"},
                   {"Punkty", "Punkty"}};
    for (const auto& k : kolumny)
        m_siatka->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataLayout()->addWidget(m_siatka, 1);
    dsOkresy->OnDataChange = [this](KvnDataSource&, KvnField*) { UstawDoZapisu(); };

    TKvnActionList* list = ActionList();
    acnZapisz = new TKvnDBAction(list, QStringLiteral("Zapisz"));
    acnZapisz->setObjectName(QStringLiteral("acnZapisz"));
    acnZapisz->SetActionStates(QStringLiteral("[FORM]\nSAPUNKTY\n"));
    acnZapisz->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy zapamiętać rozliczenie ?")))
            throw EKvnAbort();
    };
    acnZapisz->InsideTransaction = [this](QObject*) { ZapiszSwiadczenia(); };
    acnZapisz->AfterCommit = [this](QObject*) {
        if (FZapisano > 0)
            accept();
        else
            ShowMsg(QStringLiteral("Brak danych do zapisu"));
    };
    acnZapisz->AfterRollback = [this](QObject*) {
        // The rows written before the failure went with the rollback.
        if (FdmSwiadczeniaPacjenta && FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()->Active())
            FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()->Refresh();
    };
    btnOK()->setText(QStringLiteral("Zapisz"));
    btnOK()->SetKvnAction(acnZapisz);
    acnWypelnij = new TKvnAction(list, QStringLiteral("Wypełnij"));
    acnWypelnij->setObjectName(QStringLiteral("acnWypelnij"));
    acnWypelnij->SetActionStates(QStringLiteral("[FORM]\nSAOKRESY\n"));
    acnWypelnij->OnExecute = [this](QObject*) { Wypelnij(); };
    auto* wypelnij = new TKvnBitBtn(QStringLiteral("Wypełnij"), pnlButtons());
    wypelnij->setObjectName(QStringLiteral("btnWypelnij"));
    wypelnij->SetKvnAction(acnWypelnij);
    wypelnij->setDefault(true);
    if (auto* uklad = qobject_cast<QBoxLayout*>(pnlButtons()->layout()))
        uklad->insertWidget(0, wypelnij);
    list->OnKvnTestForm = [this] { TestujStany(); };

    connect(m_rok, &QSpinBox::valueChanged, this, [this] { ZmianaOkresu(); });
    connect(m_miesiac, &QComboBox::currentIndexChanged, this, [this] { ZmianaOkresu(); });
    resize(900, 420);
}

TdlgRozliczanieOsobodni::~TdlgRozliczanieOsobodni() {
    dsOkresy->OnDataChange = nullptr;
    dsOkresy->SetDataSet(nullptr);
}

void TdlgRozliczanieOsobodni::TestujStany() {
    SetFormState(QStringLiteral("SAPUNKTY"), FDoRozliczenia > 0);
    SetFormState(QStringLiteral("SAOKRESY"), MaWiersz(m_okresy.get()));
}

void TdlgRozliczanieOsobodni::Install() {
    if (!m_przygotowany) {
        FobjSzpitala = Kontekst<TKontekstRozliczeniaOsobodni>().Szpital;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        FdmRuchSzpitalny = FobjSzpitala->dmRuchSzpitalny();
        FdmSwiadczeniaPacjenta = FobjSzpitala->dmSwiadczeniaPacjenta();
        const KvnDataSet* ruch = FdmRuchSzpitalny->RuchOddzialowy();
        if (!MaWiersz(ruch))
            throw EKvnError(QStringLiteral("Brak ruchu oddziałowego pacjenta"));
        FPacjent = Liczba(*ruch, "PACJENT");
        FPobyt = Liczba(*ruch, "POBYT");
        FZaklad = Liczba(*ruch, "ZAKLAD");
        FWizyta = Liczba(*ruch, "WIZYTA");
        FNazwaZakladu = OpisObiektu(QStringLiteral("M"), FZaklad);
        FDataPrzyjecia = Data(*ruch, "PRZ_DATA").date();
        FDataStandard = FDataPrzyjecia.addDays(FDniStandardowe - 1);
        const QDateTime wypis = Data(*ruch, "WYP_DATA");
        FDataWypisu = wypis.isValid() ? wypis.date() : QDate();
        const QString format =
            DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat();
        QString pobyt = QStringLiteral("Pobyt od   ") + KvnDateDisplay::Text(format, FDataPrzyjecia);
        if (FDataWypisu.isValid())
            pobyt += QStringLiteral("   do   ") + KvnDateDisplay::Text(format, FDataWypisu);
        m_pobytOpis->setText(pobyt);
        const QDate poprzedni = KvnClock::Instance().Now().date();
        const QDate dzien = QDate(poprzedni.year(), poprzedni.month(), 1).addDays(-1);
        m_ustawianie = true;
        m_rok->setValue(dzien.year());
        m_miesiac->setCurrentIndex(dzien.month() - 1);
        m_ustawianie = false;
        setWindowTitle(QStringLiteral("Rozliczanie osobodni - ") +
                       TdmRozliczanieOsobodni::NazwiskoImie(FPacjent));
        TdlgDialogs::Install();
        m_przygotowany = true;
        ZmianaOkresu();
    } else {
        TdlgDialogs::Install();
    }
    ActionList()->UpdateFormState(true, true);
}

void TdlgRozliczanieOsobodni::ZmianaOkresu() {
    if (!m_przygotowany || m_ustawianie)
        return;
    // An error of the reading is shown; the dialog stays with no periods.
    try {
        OdczytajOkresy();
    } catch (const EKvnAbort&) {
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()));
    }
}

void TdlgRozliczanieOsobodni::PoWpisie(KvnDataSet& d) {
    const QDate pocz = PoleZbioru(d, "Poczatek").AsDateTime().date();
    const QDate kon = PoleZbioru(d, "Koniec").AsDateTime().date();
    const int poprzednie = int(FDataPrzyjecia.daysTo(pocz)) + 1;
    PoleZbioru(d, "DniPoprzednie").SetAsInteger(poprzednie);
    PoleZbioru(d, "Dni").SetAsInteger(int(pocz.daysTo(kon)));
    const int status = PoleZbioru(d, "Status").AsInteger();
    QString opis;
    if (status == 1 || status == 2)
        opis = PoleZbioru(d, "Zakonczona").AsBoolean() ? QStringLiteral("Przepustka zakończona")
                                                       : QStringLiteral("W czasie przepustki");
    else
        opis = QStringLiteral("Pobyt w szpitalu");
    const bool dlugi = poprzednie >= FDniStandardowe;
    if (dlugi)
        opis += QStringLiteral(" > ") + QString::number(FDniStandardowe) + QStringLiteral(" dni");
    PoleZbioru(d, "OpisStatusu").SetAsString(opis);
    PoleZbioru(d, "DlugiPobyt").SetAsBoolean(dlugi);
    PoleZbioru(d, "Wskaznik")
        .SetAsString(PoleZbioru(d, "Rozliczone").AsBoolean() ? QString() : kDoRozliczenia);
}

void TdlgRozliczanieOsobodni::OdczytajOkresy() {
    if (!m_przygotowany)
        return;
    TKvnClientDataSet& o = *m_okresy;
    if (o.State() == KvnDataSetState::Edit || o.State() == KvnDataSetState::Insert)
        o.Cancel();
    FPodczasOdczytu = true;
    auto koniec = qScopeGuard([this] {
        FPodczasOdczytu = false;
        PokazDoRozliczenia();
        m_rozliczone->setText(Punkty(FRozliczone));
        UstawDoZapisu();
        ActionList()->UpdateFormState(true, true);
    });
    o.EmptyDataSet();
    FSaBledy = false;
    FKluczOkresu = 0;
    FRozliczone = 0;
    FDoRozliczenia = 0;
    const int rok = m_rok->value();
    const int miesiac = m_miesiac->currentIndex() + 1;
    QDate start = PeriodFirstDay(rok, miesiac);
    if (FDataPrzyjecia > start)
        start = FDataPrzyjecia;
    QDate end = PeriodLastDay(rok, miesiac);
    if (FDataWypisu.isValid() && FDataWypisu < end)
        end = FDataWypisu;
    FKoniecOkresu = end;
    if (start > end)
        throw EKvnError(QStringLiteral("Okres rozliczenia nie pokrywa się z czasem pobytu"));
    BudujOkresy();
    o.First();
    if (FSaBledy)
        ShowMsgLines({QStringLiteral("UWAGA"), QStringLiteral("Okresy świadczeń nie pokrywają się"),
                      QStringLiteral("z okresami pobytów / przepustek")});
}

void TdlgRozliczanieOsobodni::BudujOkresy() {
    const QDate end = FKoniecOkresu;
    const int rok = m_rok->value();
    const int miesiac = m_miesiac->currentIndex() + 1;
    QDate start = std::max(PeriodFirstDay(rok, miesiac), FDataPrzyjecia);
    const QDate low = std::max(FDataPrzyjecia, start.addDays(-1));
    std::vector<Okres> okresy;
    int numer = 0;
    const auto uporzadkuj = [&okresy] {
        std::stable_sort(okresy.begin(), okresy.end(), [](const Okres& a, const Okres& b) {
            return a.Poczatek != b.Poczatek ? a.Poczatek < b.Poczatek : a.Koniec < b.Koniec;
        });
    };
    // A range is cut at the long-stay boundary only when the boundary lies inside it: one that
    // starts on the boundary is one period counted from the 181st day on.
    const auto czesci = [this](const QDate& a, const QDate& b) {
        std::vector<std::pair<QDate, QDate>> wynik;
        if (a < FDataStandard && FDataStandard < b) {
            wynik.emplace_back(a, FDataStandard);
            wynik.emplace_back(FDataStandard, b);
        } else {
            wynik.emplace_back(a, b);
        }
        return wynik;
    };
    const auto dodajPrzepustke = [&](bool zakonczona, const QDate& ps, const QDate& pe) {
        for (const auto& [a, b] : czesci(ps, pe)) {
            if (a > end || b < start)
                continue;
            Okres k;
            k.Poczatek = std::max(a, low);
            k.Koniec = std::min(b, end);
            if (k.Koniec < k.Poczatek)
                continue;
            if (k.Koniec == k.Poczatek)
                k.Koniec = k.Poczatek.addDays(1);
            k.Przepustka = true;
            k.Zakonczona = zakonczona;
            k.Status = 1;
            k.Klucz = ++numer;
            okresy.push_back(k);
        }
        uporzadkuj();
    };

    // Passes.
    FdmRuchSzpitalny->PrzepustkiOddzialuOtwarcie(FPobyt, FZaklad, FWizyta, false);
    TKvnClientDataSet& przepustki = *FdmRuchSzpitalny->PrzepustkiOddzialu();
    for (przepustki.First(); !przepustki.Eof(); przepustki.Next()) {
        const QDate ps = Data(przepustki, "DATA_OD").date();
        const QDateTime doDnia = Data(przepustki, "DATA_DO");
        const bool zakonczona = doDnia.isValid();
        if (!ps.isValid())
            continue;
        dodajPrzepustke(zakonczona, ps, zakonczona ? doDnia.date() : end);
    }

    // Registered per-diem services.
    for (const TSwiadczenieOsobodni& sw :
         TdmRozliczanieOsobodni::Swiadczenia(FPacjent, FPobyt, FZaklad, FWizyta, start, end)) {
        const QDateTime od = sw.Od;
        const QDateTime doDnia = sw.Do;
        const QDate s = od.date();
        const QDate e = doDnia.date();
        const auto wez = [&](Okres& k, int status) {
            k.Status = status;
            k.Swiadczenie = sw.Swiadczenie;
            k.Nazwa = sw.Nazwa;
            k.PoczatekSw = od;
            k.KoniecSw = doDnia;
            k.DniSw = int(sw.Ilosc);
            k.Punkty = sw.Punkty * sw.IloscRozl;
            k.Rozliczone = true;
            FRozliczone += k.Punkty;
        };
        const auto nowy = [&](const QString& blad) {
            Okres k;
            k.Poczatek = s;
            k.Koniec = e;
            k.Blad = blad;
            k.Klucz = ++numer;
            wez(k, 3);
            okresy.push_back(k);
            uporzadkuj();
        };
        bool zastosowano = false;
        for (size_t i = 0; i < okresy.size(); ++i) {
            Okres& k = okresy[i];
            if (k.Poczatek >= e) {
                nowy({});
            } else if (k.Poczatek == s && k.Koniec > e && k.Status == 1) {
                // The rest of the pass starts on the service's last day, the boundary both share.
                const QDate reszta = k.Koniec;
                const bool zakonczona = k.Zakonczona;
                k.Koniec = e;
                wez(k, 2);
                dodajPrzepustke(zakonczona, e, reszta);
            } else if (k.Poczatek == s && k.Koniec == e && k.Status == 1) {
                wez(k, 2);
            } else if (k.Koniec >= s.addDays(1) && k.Poczatek.addDays(1) <= e) {
                k.Blad = QStringLiteral("?");
                k.Rozliczone = true;
                FSaBledy = true;
                nowy(QStringLiteral("?"));
            } else {
                continue;
            }
            zastosowano = true;
            break;
        }
        if (!zastosowano)
            nowy({});
    }

    // Days in hospital: the gaps between the periods.
    std::vector<std::pair<QDate, QDate>> luki;
    QDate p = std::max(start.addDays(-1), FDataPrzyjecia);
    for (const Okres& k : okresy) {
        if (k.Poczatek > p)
            luki.emplace_back(p, k.Poczatek);
        p = std::max(p, k.Koniec);
    }
    if (p < end)
        luki.emplace_back(p, end);
    for (const auto& [od, doDnia] : luki)
        for (const auto& [a, b] : czesci(od, doDnia)) {
            Okres k;
            k.Poczatek = std::max(a, low);
            k.Koniec = std::min(b, end);
            if (k.Koniec <= k.Poczatek)
                continue;
            k.Klucz = ++numer;
            okresy.push_back(k);
        }
    uporzadkuj();

    // Into the dataset, numbered in order of creation.
    std::vector<const Okres*> wgNumeru;
    for (const Okres& k : okresy)
        wgNumeru.push_back(&k);
    std::sort(wgNumeru.begin(), wgNumeru.end(),
              [](const Okres* a, const Okres* b) { return a->Klucz < b->Klucz; });
    TKvnClientDataSet& o = *m_okresy;
    for (const Okres* k : wgNumeru) {
        o.Append();
        PoleZbioru(o, "Poczatek").SetAsDateTime(Chwila(k->Poczatek));
        PoleZbioru(o, "Koniec").SetAsDateTime(Chwila(k->Koniec));
        PoleZbioru(o, "Przepustka").SetAsBoolean(k->Przepustka);
        PoleZbioru(o, "Zakonczona").SetAsBoolean(k->Zakonczona);
        PoleZbioru(o, "Status").SetAsInteger(k->Status);
        PoleZbioru(o, "Rozliczone").SetAsBoolean(k->Rozliczone);
        PoleZbioru(o, "DoZapisu").SetAsBoolean(false);
        if (!k->Blad.isEmpty())
            PoleZbioru(o, "Blad").SetAsString(k->Blad);
        if (k->Swiadczenie > 0) {
            PoleZbioru(o, "Swiadczenie").SetAsInteger(k->Swiadczenie);
            PoleZbioru(o, "NazwaSwiadczenia").SetAsString(k->Nazwa);
            PoleZbioru(o, "PoczatekSwiadczenia").SetAsDateTime(k->PoczatekSw);
            PoleZbioru(o, "KoniecSwiadczenia").SetAsDateTime(k->KoniecSw);
            PoleZbioru(o, "DniSwiadczenia").SetAsInteger(k->DniSw);
            PoleZbioru(o, "Punkty").SetAsFloat(k->Punkty);
        }
        o.Post();
    }
}

bool TdlgRozliczanieOsobodni::PobierzSwiadczenieOkresu(const TWybraneSwiadczenie& w) {
    if (!Osobodniowe(w.SchemKrotn))
        return false;
    KvnDataSet& d = *m_okresy;
    DoEdycji(d);
    const int dni = PoleZbioru(d, "Dni").AsInteger();
    PoleZbioru(d, "Swiadczenie").SetAsInteger(w.Swiadczenie);
    PoleZbioru(d, "NazwaSwiadczenia").SetAsString(w.Nazwa);
    PoleZbioru(d, "UMOWA").SetAsInteger(w.Umowa);
    PoleZbioru(d, "KLUCZPRODUKTU").SetAsInteger(w.Produkt);
    PoleZbioru(d, "WYROZNIK").SetAsInteger(w.Wyroznik);
    PoleZbioru(d, "SCHEM_KROTN").SetAsString(w.SchemKrotn);
    PoleZbioru(d, "PunktySwiadczenia").SetAsFloat(w.Punkty);
    PoleZbioru(d, "Punkty").SetAsFloat(w.Punkty * dni);
    PoleZbioru(d, "PoczatekSwiadczenia").SetAsDateTime(PoleZbioru(d, "Poczatek").AsDateTime());
    PoleZbioru(d, "KoniecSwiadczenia").SetAsDateTime(PoleZbioru(d, "Koniec").AsDateTime());
    PoleZbioru(d, "DniSwiadczenia").SetAsInteger(dni);
    return true;
}

void TdlgRozliczanieOsobodni::Wypelnij() {
    if (!Question(QStringLiteral("Czy pobrać świadczenia do poszczególnych okresów rozliczeniowych ?")))
        return;
    TdmSwiadczenia dm;
    TKvnOpenDataObject parametry;
    parametry.SetState(QStringLiteral("SZUKANIE"));
    parametry.FieldByName(QStringLiteral("Aktywne"))->SetAsString(QStringLiteral("T"));
    parametry.FieldByName(QStringLiteral("DlaZakladu"))->SetAsBoolean(true);
    parametry.FieldByName(QStringLiteral("TylkoPunkty"))->SetAsBoolean(true);
    parametry.FieldByName(QStringLiteral("TylkoProduktyKontraktu"))->SetAsBoolean(true);
    parametry.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(FZaklad);
    parametry.FieldByName(QStringLiteral("StanNa"))->SetAsDateTime(Chwila(FKoniecOkresu));
    parametry.FieldByName(QStringLiteral("TypJGP"))->SetAsInteger(0);
    dm.WykazSwiadczenOtworz(parametry);
    // The first row of each per-diem role.
    std::map<QString, TWybraneSwiadczenie> role;
    TKvnClientDataSet& wykaz = *dm.WykazSwiadczen();
    for (wykaz.First(); !wykaz.Eof(); wykaz.Next()) {
        const QString rola = Tekst(wykaz, "ROZL_OSOBODNI").trimmed();
        if (!rola.isEmpty() && !role.count(rola))
            role.emplace(rola, TskSwiadczenia::Wybrane(wykaz));
    }
    if (!role.count(QStringLiteral("1")))
        throw EKvnError(QStringLiteral("Brak rozszerzonego opisu świadczeń"));
    const bool dlugie = role.count(QStringLiteral("3")) > 0;
    TKvnClientDataSet& o = *m_okresy;
    int zaplanowane = 0;
    int pominiete = 0;
    for (o.First(); !o.Eof(); o.Next()) {
        if (PoleZbioru(o, "Rozliczone").AsBoolean() || PoleZbioru(o, "DoZapisu").AsBoolean())
            continue;
        int rola = PoleZbioru(o, "Status").AsInteger() == 0 ? 1 : 2;
        if (dlugie && PoleZbioru(o, "DlugiPobyt").AsBoolean())
            rola += 2;
        const auto wiersz = role.find(QString::number(rola));
        if (wiersz != role.end() && PobierzSwiadczenieOkresu(wiersz->second)) {
            PoleZbioru(o, "DoZapisu").SetAsBoolean(true);
            FDoRozliczenia += PoleZbioru(o, "Punkty").AsFloat();
            o.Post();
            ++zaplanowane;
            PokazDoRozliczenia();
        } else {
            ++pominiete;
        }
    }
    o.First();
    UstawDoZapisu();
    ActionList()->UpdateFormState(true, true);
    if (zaplanowane == 0)
        ShowMsg(QStringLiteral("Brak danych"));
    else if (pominiete > 0)
        ShowMsg(QStringLiteral("Dla części pozycji nie pobrano świadczenia"));
}

void TdlgRozliczanieOsobodni::DoZapisuClick(bool AZaznaczone) {
    TKvnClientDataSet& o = *m_okresy;
    if (!m_przygotowany || FPodczasOdczytu || !MaWiersz(&o) || PoleZbioru(o, "Rozliczone").AsBoolean()) {
        UstawDoZapisu();
        return;
    }
    const bool bylo = PoleZbioru(o, "DoZapisu").AsBoolean();
    if (AZaznaczone && !bylo) {
        const TVarRecsArray args = {QChar(u'O'),
                                    FZaklad,
                                    FNazwaZakladu,
                                    int(KvnDays::FromDate(PoleZbioru(o, "Koniec").AsDateTime().date())),
                                    QString(),
                                    false,
                                    Tekst(o, "OpisStatusu")};
        TWybraneSwiadczenie wybrane;
        const bool wybrano = WybierzSwiadczenie ? WybierzSwiadczenie(args, wybrane)
                                                : TskSwiadczenia::Wybierz(this, args, wybrane);
        if (wybrano) {
            if (PobierzSwiadczenieOkresu(wybrane)) {
                PoleZbioru(o, "DoZapisu").SetAsBoolean(true);
                FDoRozliczenia += PoleZbioru(o, "Punkty").AsFloat();
                o.Post();
            } else {
                ShowMsg(QStringLiteral("Wybrane świadczenie nie dotyczy osobodni"));
            }
        }
    } else if (!AZaznaczone && bylo) {
        DoEdycji(o);
        FDoRozliczenia -= PoleZbioru(o, "Punkty").AsFloat();
        for (const char* pole :
             {"Swiadczenie", "NazwaSwiadczenia", "PoczatekSwiadczenia", "KoniecSwiadczenia", "DniSwiadczenia",
              "UMOWA", "KLUCZPRODUKTU", "WYROZNIK", "SCHEM_KROTN", "Punkty", "PunktySwiadczenia"})
            PoleZbioru(o, pole).Clear();
        PoleZbioru(o, "DoZapisu").SetAsBoolean(false);
        o.Post();
    }
    PokazDoRozliczenia();
    UstawDoZapisu();
    ActionList()->UpdateFormState(true, true);
}

void TdlgRozliczanieOsobodni::PokazDoRozliczenia() {
    m_doRozliczenia->setText(Punkty(FDoRozliczenia));
}

void TdlgRozliczanieOsobodni::UstawDoZapisu() {
    m_ustawianie = true;
    const KvnDataSet* o = m_okresy.get();
    const bool jest = MaWiersz(o);
    m_doZapisu->setChecked(jest && PoleZbioru(*m_okresy, "DoZapisu").AsBoolean());
    m_doZapisu->setEnabled(jest && !PoleZbioru(*m_okresy, "Rozliczone").AsBoolean());
    m_ustawianie = false;
}

void TdlgRozliczanieOsobodni::ZapiszSwiadczenia() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FZapisano = 0;
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    TKvnClientDataSet& o = *m_okresy;
    try {
        for (o.First(); !o.Eof(); o.Next()) {
            if (!PoleZbioru(o, "DoZapisu").AsBoolean())
                continue;
            dm.SwiadczeniaPacjentaUtworz(
                *FobjSzpitala, PoleZbioru(o, "Swiadczenie").AsInteger(), PoleZbioru(o, "UMOWA").AsInteger(),
                PoleZbioru(o, "KLUCZPRODUKTU").AsInteger(), PoleZbioru(o, "WYROZNIK").AsInteger(),
                PoleZbioru(o, "PunktySwiadczenia").AsFloat(), QString(), Tekst(o, "SCHEM_KROTN"),
                PoleZbioru(o, "PoczatekSwiadczenia").AsDateTime(),
                PoleZbioru(o, "KoniecSwiadczenia").AsDateTime(), QString());
            dm.SwiadczeniaZapisz(true);
            ++FZapisano;
        }
    } catch (...) {
        dm.SwiadczeniaAnuluj();
        FZapisano = 0;
        throw;
    }
    if (FZapisano > 0)
        FobjSzpitala->Powiadom();
}

bool WykonajRozliczanieOsobodni(TobjSzpitala* AObjSzpitala) {
    QPointer<TdlgRozliczanieOsobodni> dialog;
    return ExecuteDialog(dialog, TKontekstRozliczeniaOsobodni{AObjSzpitala}, true);
}
