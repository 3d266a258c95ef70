#include "clinic/gERozliczenia.h"

#include "clinic/dERozliczenia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "portal/dTeleSerwer.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcEPlatnosci, "kvn.portal.platnosci")

// The journal's states: sent and not answered, recorded, refused.
const QString kWyslane = QStringLiteral("W");
const QString kZapisane = QStringLiteral("Z");
const QString kOdrzucone = QStringLiteral("O");
// A portal's answer is never taken in whole beyond this: the payments of one basket.
constexpr int kNajwiecejPlatnosci = 500;
constexpr qsizetype kNajdluzszaOdpowiedz = 1 << 20;

double Kwota(double v) {
    return RoundValue(v, 2);
}

QString Zl(double v) {
    return QLocale(QLocale::Polish).toString(v, 'f', 2);
}

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

// A reply's value as a text, or as a number: a missing text reads empty, a missing number 0.
QString TekstZ(const QJsonObject& o, const char* name, int most) {
    const QJsonValue v = o.value(QString::fromLatin1(name));
    const QString t = v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
    return t.left(most);
}

double LiczbaZ(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QString::fromLatin1(name));
    if (v.isDouble())
        return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? d : 0;
}

const struct {
    const char* pole;
    KvnFieldType typ;
    int rozmiar;
} kPolaPozycji[] = {
    {"Lp", KvnFieldType::Integer, 0},
    {"KLUCZPACJENTA", KvnFieldType::Integer, 0},
    {"KLUCZFIRMY", KvnFieldType::Integer, 0},
    {"IdentPacjenta", KvnFieldType::String, 15},
    {"Umowa", KvnFieldType::Integer, 0},
    {"Wersja", KvnFieldType::Integer, 0},
    {"LpUmowy", KvnFieldType::Integer, 0},
    {"NAZWA", KvnFieldType::String, 60},
    {"KLUCZZAKLADU", KvnFieldType::Integer, 0},
    {"Z_NAZWA", KvnFieldType::String, 100},
    {"KLUCZOSOBY", KvnFieldType::Integer, 0},
    {"NAZWISKO", KvnFieldType::String, 50},
    {"IMIE", KvnFieldType::String, 20},
    {"SYMBOL", KvnFieldType::String, 15},
    {"KluczRezerwacji", KvnFieldType::Integer, 0},
    {"POCZATEK", KvnFieldType::DateTime, 0},
    {"STATUS", KvnFieldType::String, 1},
    {"ROZLICZENIE", KvnFieldType::String, 1},
    {"DZIALANIE", KvnFieldType::String, 10},
    {"WAbonamencie", KvnFieldType::String, 1},
    {"CENA", KvnFieldType::Float, 0},
    {"OPIS", KvnFieldType::String, 60},
    {"Id_cennik", KvnFieldType::String, 15},
    {"Id_cena", KvnFieldType::String, 15},
    {"Nazwa_ceny", KvnFieldType::String, 60},
    {"KluczNaliczenia", KvnFieldType::Integer, 0},
};

} // namespace

TdlgERozliczenia::TdlgERozliczenia(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Płatności internetowe"));
    m_teleSerwer = std::make_unique<TdmTeleSerwer>();
    const auto zbior = [this](const char* nazwa, bool koszyk) {
        auto* d = new TKvnClientDataSet(this);
        d->setObjectName(QString::fromLatin1(nazwa));
        for (const auto& p : kPolaPozycji)
            d->AddField(QString::fromLatin1(p.pole), p.typ, p.rozmiar);
        if (koszyk) {
            for (const char* p : {"RokP", "MiesP", "RokK", "MiesK", "Ilosc"})
                d->AddField(QString::fromLatin1(p), KvnFieldType::Integer, 0);
            d->AddField(QStringLiteral("Wartosc"), KvnFieldType::Float, 0);
        }
        d->AddField(QStringLiteral("OpisRozliczenia"), KvnFieldType::String, 200, KvnFieldKind::Calculated);
        d->AddField(QStringLiteral("OpisCeny"), KvnFieldType::String, 25, KvnFieldKind::Calculated);
        d->CreateDataSet();
        d->SetLogChanges(false);
        d->OnCalcFields = [koszyk](KvnDataSet& r) {
            const auto t = [&r](const char* n) {
                return r.FieldByName(QString::fromLatin1(n)).AsString().trimmed();
            };
            QStringList czesci;
            QString osoba = (t("NAZWISKO") + u' ' + t("IMIE")).trimmed();
            QString opis = t("Z_NAZWA");
            if (!osoba.isEmpty())
                opis = opis.isEmpty() ? osoba : opis + QStringLiteral(", ") + osoba;
            if (!t("OPIS").isEmpty())
                opis = opis.isEmpty() ? t("OPIS") : opis + QStringLiteral(" -> ") + t("OPIS");
            const QString dzialanie = t("DZIALANIE");
            if (dzialanie == u"CF_PWT" && !r.FieldByName(QStringLiteral("POCZATEK")).IsNull())
                opis += u' ' + r.FieldByName(QStringLiteral("POCZATEK"))
                                   .AsDateTime()
                                   .toString(QStringLiteral("dd-MM-yyyy HH:mm"));
            if (koszyk && (dzialanie == u"CF_FRM" || dzialanie == u"CF_FRR")) {
                const auto miesiac = [&r](const char* rok, const char* mies) {
                    return QStringLiteral("%1.%2")
                        .arg(r.FieldByName(QString::fromLatin1(mies)).AsInteger(), 2, 10, QChar(u'0'))
                        .arg(r.FieldByName(QString::fromLatin1(rok)).AsInteger());
                };
                const QString od = miesiac("RokP", "MiesP"), doM = miesiac("RokK", "MiesK");
                opis += QStringLiteral(" za ") + (od == doM ? od : od + QStringLiteral(" - ") + doM);
            } else if (!koszyk && dzialanie == u"CF_CZT") {
                if (t("WAbonamencie") == u"T")
                    opis += QStringLiteral(" (w abonamencie)");
                else if (t("WAbonamencie") == u"N")
                    opis += QStringLiteral(" (bez abonamentu)");
            }
            if (const int inny = t("IdentPacjenta").toInt(); inny > 0) {
                if (const std::optional<QString> nazwa = TdmERozliczenia::NazwiskoImie(inny))
                    opis += QStringLiteral(" (") + *nazwa + u')';
            }
            r.FieldByName(QStringLiteral("OpisRozliczenia")).SetAsString(opis.left(200));
            r.FieldByName(QStringLiteral("OpisCeny"))
                .SetAsString(Zl(r.FieldByName(QString::fromLatin1(koszyk ? "Wartosc" : "CENA")).AsFloat()));
        };
        return d;
    };
    m_cenniki = zbior("Cenniki", false);
    m_koszyk = zbior("Koszyk", true);
    Buduj();
}

TdlgERozliczenia::~TdlgERozliczenia() = default;

void TdlgERozliczenia::Buduj() {
    TKvnActionList* list = ActionList();
    const auto akcja = [this, list](const QString& caption, const char* nazwa,
                                    void (TdlgERozliczenia::*wykonaj)()) {
        auto* a = new TKvnAction(list, caption);
        a->setObjectName(QString::fromLatin1(nazwa));
        a->SetActionStates(QStringLiteral("[FORM]\n") + QString::fromLatin1(nazwa).mid(3).toUpper() +
                           QStringLiteral("\n"));
        a->OnExecute = [this, wykonaj](QObject*) { (this->*wykonaj)(); };
        return a;
    };
    actDoKoszyka = akcja(QStringLiteral("Do koszyka"), "actDoKoszyka", &TdlgERozliczenia::DoKoszyka);
    actZKoszyka = akcja(QStringLiteral("Z koszyka"), "actZKoszyka", &TdlgERozliczenia::ZKoszyka);
    actRejestruj = akcja(QStringLiteral("Rejestruj zapłatę"), "actRejestruj", &TdlgERozliczenia::Rejestruj);
    actAnuluj = akcja(QStringLiteral("Anuluj zapłatę"), "actAnuluj", &TdlgERozliczenia::Anuluj);
    actDokoncz = akcja(QStringLiteral("Zapisz operacje przyjęte w portalu"), "actDokoncz",
                       &TdlgERozliczenia::DokonczWszystkie);

    QVBoxLayout* l = DataLayout();
    lblNiedokonczone = new QLabel(this);
    lblNiedokonczone->setWordWrap(true);
    lblNiedokonczone->hide();
    l->addWidget(lblNiedokonczone);
    auto* niedokonczone = new QHBoxLayout();
    l->addLayout(niedokonczone);
    auto* dokoncz = new TKvnBitBtn(actDokoncz->text(), this);
    dokoncz->SetKvnAction(actDokoncz);
    niedokonczone->addWidget(dokoncz);
    niedokonczone->addStretch(1);
    Strony = new QTabWidget(this);
    l->addWidget(Strony, 1);
    const auto przycisk = [](QWidget* w, QLayout* gdzie, TKvnAction* a) {
        auto* b = new TKvnBitBtn(a->text(), w);
        b->SetKvnAction(a);
        gdzie->addWidget(b);
    };

    auto* wykaz = new QWidget(Strony);
    auto* lw = new QVBoxLayout(wykaz);
    m_srcPlatnosci = new KvnDataSource(this);
    grdERozliczenia = new TKvnDBGrid(wykaz);
    grdERozliczenia->setObjectName(QStringLiteral("grdERozliczenia"));
    grdERozliczenia->SetDataSource(m_srcPlatnosci);
    const char* const kolumny[][2] = {
        {"SPOSOB", ""},          {"Anulowano", ""},  {"CZAS", "Czas"},   {"Opis", "Tytuł płatności"},
        {"WINIEN", "Należność"}, {"MA", "Wpłacono"}, {"RABAT", "Rabat"}, {"Faktura", "Faktura"}};
    for (const auto& k : kolumny)
        grdERozliczenia->AddColumn(QString::fromLatin1(k[0]), QString::fromUtf8(k[1]));
    lw->addWidget(grdERozliczenia, 1);
    auto* anuluj = new QHBoxLayout();
    anuluj->setObjectName(QStringLiteral("pnlAnuluj"));
    lw->addLayout(anuluj);
    przycisk(wykaz, anuluj, actAnuluj);
    Strony->addTab(wykaz, QStringLiteral("Wykaz zarejestrowanych płatności"));

    auto* rozliczenia = new QWidget(Strony);
    rozliczenia->setObjectName(QStringLiteral("tsRozliczenia"));
    auto* lr = new QVBoxLayout(rozliczenia);
    auto* filtry = new QFormLayout();
    lr->addLayout(filtry);
    Filie = new QComboBox(rozliczenia);
    filtry->addRow(QStringLiteral("Filie"), Filie);
    OkresOd = new QComboBox(rozliczenia);
    OkresDo = new QComboBox(rozliczenia);
    filtry->addRow(QStringLiteral("Okres od"), OkresOd);
    filtry->addRow(QStringLiteral("do"), OkresDo);
    m_srcCenniki = new KvnDataSource(this);
    m_srcCenniki->SetDataSet(m_cenniki);
    m_srcKoszyk = new KvnDataSource(this);
    m_srcKoszyk->SetDataSet(m_koszyk);
    for (auto [zrodlo, tytul] : {std::pair{m_srcCenniki, "Cennik"}, std::pair{m_srcKoszyk, "Koszyk"}}) {
        lr->addWidget(new QLabel(QString::fromLatin1(tytul), rozliczenia));
        auto* grid = new TKvnDBGrid(rozliczenia);
        grid->SetDataSource(zrodlo);
        grid->AddColumn(QStringLiteral("OpisRozliczenia"), QStringLiteral("Pozycja"));
        grid->AddColumn(QStringLiteral("OpisCeny"), QStringLiteral("Kwota"));
        lr->addWidget(grid, 1);
    }
    auto* dol = new QHBoxLayout();
    lr->addLayout(dol);
    for (TKvnAction* a : {actDoKoszyka, actZKoszyka})
        przycisk(rozliczenia, dol, a);
    lblSuma = new QLabel(rozliczenia);
    lblRabat = new QLabel(rozliczenia);
    dol->addWidget(new QLabel(QStringLiteral("Suma"), rozliczenia));
    dol->addWidget(lblSuma);
    dol->addWidget(new QLabel(QStringLiteral("Rabat"), rozliczenia));
    dol->addWidget(lblRabat);
    przycisk(rozliczenia, dol, actRejestruj);
    Strony->addTab(rozliczenia, QStringLiteral("Rozliczenia pacjenta"));

    connect(Filie, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed)
            PoZmianieFilii();
    });
    m_cenniki->AfterScroll = [this](KvnDataSet&) {
        const bool miesieczna = MaWiersz(*m_cenniki) && MiesiecznaOplata(Tekst(*m_cenniki, "DZIALANIE"));
        OkresOd->setVisible(miesieczna);
        OkresDo->setVisible(miesieczna);
    };
    // A column title opens the column's dialog.
    grdERozliczenia->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    // In choice mode a double click picks the payment.
    connect(grdERozliczenia, &QAbstractItemView::doubleClicked, this, [this] {
        KvnTestForm();
        if (FWybor && acnOK()->isEnabled())
            acnOK()->Execute();
    });
}

int TdlgERozliczenia::Pacjent() const {
    return FdmPacjenci ? FdmPacjenci->KluczPacjenta() : 0;
}

bool TdlgERozliczenia::MiesiecznaOplata(const QString& ADzialanie) const {
    return ADzialanie == u"CF_FRM" || ADzialanie == u"CF_FRR";
}

TKontekstERozliczen TKontekstERozliczen::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TdmPacjenci*>(AParam), AArgs.ArgsAsBoolean(0)};
}

void TdlgERozliczenia::Install() {
    if (!Installed) {
        const auto& k = Kontekst<TKontekstERozliczen>();
        FdmPacjenci = k.Pacjenci;
        if (!FdmPacjenci)
            throw EKvnError(QStringLiteral("Brak danych pacjenta"));
        FWybor = k.Wybor;
        m_srcPlatnosci->SetDataSet(FdmPacjenci->ERozliczenia());
        const TKvnProgram* program = TKvnProgram::Current();
        FErozliczanie = !FWybor && program && program->WPortalu &&
                        HasUserRight(QStringLiteral("MEDYCYNA"), QStringLiteral("EROZLICZANIE"), 0,
                                     QStringLiteral("YES"), false, false);
        acnOK()->setText(FWybor ? QStringLiteral("Pobierz") : QStringLiteral("OK"));
        btnCancel()->setVisible(FWybor);
        Strony->setTabVisible(1, FErozliczanie);
        actAnuluj->setVisible(FErozliczanie);
        OtworzPlatnosci();
        PokazNiedokonczone();
        if (FErozliczanie) {
            WypelnijFilie();
            WypelnijMiesiace();
            WczytajCenniki();
        }
        PokazSumy();
    }
    TdlgDialogs::Install();
    KvnTestForm();
}

void TdlgERozliczenia::OtworzPlatnosci(int AKlucz) {
    TKvnClientDataSet& d = *FdmPacjenci->ERozliczenia();
    TdmERozliczenia::PlatnosciOtworz(d, Pacjent());
    if (AKlucz <= 0 || !d.Locate(QStringLiteral("KLUCZ"), AKlucz))
        d.Last();
}

void TdlgERozliczenia::WypelnijFilie() {
    Filie->blockSignals(true);
    Filie->clear();
    for (const auto& [klucz, nazwa] : FilieFirmyDlaPortalu())
        Filie->addItem(nazwa, klucz);
    Filie->setCurrentIndex(0);
    Filie->blockSignals(false);
}

void TdlgERozliczenia::WypelnijMiesiace() {
    QDate m(Dzis().year(), Dzis().month(), 1);
    for (QComboBox* c : {OkresOd, OkresDo}) {
        c->clear();
        QDate d = m;
        for (int i = 0; i < 12; ++i, d = d.addMonths(1))
            c->addItem(QStringLiteral("%1 %2").arg(d.year()).arg(PeriodMonthName(d.month())),
                       d.year() * 100 + d.month());
        c->setCurrentIndex(0);
    }
}

void TdlgERozliczenia::WczytajCenniki() {
    QJsonArray pozycje;
    m_teleSerwer->CennikiPacjentaDlaFirmy(Pacjent(), Filie->currentData().toInt(), pozycje);
    m_cenniki->DisableControls();
    m_cenniki->EmptyDataSet();
    int lp = 0;
    for (const QJsonValue& v : pozycje) {
        if (!v.isObject() || lp >= kNajwiecejPlatnosci)
            continue;
        m_cenniki->Append();
        JSONToRecord(*m_cenniki, v.toObject(), QString());
        m_cenniki->FieldByName(QStringLiteral("Lp")).SetAsInteger(++lp);
        m_cenniki->Post();
    }
    m_cenniki->First();
    m_cenniki->EnableControls();
    if (m_cenniki->AfterScroll)
        m_cenniki->AfterScroll(*m_cenniki);
}

void TdlgERozliczenia::PoZmianieFilii() {
    // Another branch has other prices: the basket starts again, as after a registration.
    m_koszyk->EmptyDataSet();
    FSuma = FRabat = 0;
    WczytajCenniki();
    PokazSumy();
    KvnTestForm();
}

void TdlgERozliczenia::Przenies(TKvnClientDataSet& AZ, TKvnClientDataSet& ADo) {
    ADo.Append();
    for (int i = 0; i < AZ.FieldCount(); ++i) {
        const KvnField* z = AZ.Field(i);
        if (z->FieldKind() != KvnFieldKind::Data)
            continue;
        if (KvnField* cel = ADo.FindField(z->FieldName()); cel && cel->FieldKind() == KvnFieldKind::Data)
            cel->SetAsVariant(z->Value());
    }
}

void TdlgERozliczenia::DoKoszyka() {
    if (!MaWiersz(*m_cenniki))
        return;
    const QString dzialanie = Tekst(*m_cenniki, "DZIALANIE");
    int rokP = 0, miesP = 0, rokK = 0, miesK = 0, ilosc = 1;
    if (MiesiecznaOplata(dzialanie)) {
        const int od = OkresOd->currentData().toInt(), doM = OkresDo->currentData().toInt();
        if (doM < od)
            throw EKvnError(QStringLiteral("Początek okresu późniejszy od końca"));
        rokP = od / 100, miesP = od % 100, rokK = doM / 100, miesK = doM % 100;
        ilosc = (rokK - rokP) * 12 + miesK - miesP + 1;
        if (TdmERozliczenia::OkresOplacony(Pacjent(), dzialanie, rokP, miesP, ilosc))
            throw EKvnError(QStringLiteral("Okres obejmuje miesiące opłacone"));
    }
    Przenies(*m_cenniki, *m_koszyk);
    if (MiesiecznaOplata(dzialanie)) {
        m_koszyk->FieldByName(QStringLiteral("RokP")).SetAsInteger(rokP);
        m_koszyk->FieldByName(QStringLiteral("MiesP")).SetAsInteger(miesP);
        m_koszyk->FieldByName(QStringLiteral("RokK")).SetAsInteger(rokK);
        m_koszyk->FieldByName(QStringLiteral("MiesK")).SetAsInteger(miesK);
    }
    m_koszyk->FieldByName(QStringLiteral("Ilosc")).SetAsInteger(ilosc);
    const double wartosc = Kwota(ilosc * m_cenniki->FieldByName(QStringLiteral("CENA")).AsFloat());
    m_koszyk->FieldByName(QStringLiteral("Wartosc")).SetAsFloat(wartosc);
    m_koszyk->Post();
    m_cenniki->Delete();
    FSuma = Kwota(FSuma + wartosc);
    PrzeliczRabat();
}

void TdlgERozliczenia::ZKoszyka() {
    if (!MaWiersz(*m_koszyk))
        return;
    FSuma = Kwota(FSuma - m_koszyk->FieldByName(QStringLiteral("Wartosc")).AsFloat());
    Przenies(*m_koszyk, *m_cenniki);
    m_cenniki->Post();
    m_koszyk->Delete();
    PrzeliczRabat();
}

void TdlgERozliczenia::PrzeliczRabat() {
    FRabat = 0;
    if (FSuma > 0) {
        QJsonObject zaplata = ObiektZaplaty();
        m_teleSerwer->RabatPacjentaDlaFirmy(Pacjent(), zaplata, FRabat);
        FRabat = Kwota(FRabat);
    }
    PokazSumy();
    KvnTestForm();
}

void TdlgERozliczenia::PokazSumy() {
    lblSuma->setText(Zl(FSuma));
    lblRabat->setText(Zl(FRabat));
    const double doZaplaty = Kwota(FSuma - FRabat);
    actRejestruj->setText(doZaplaty > 0 ? QStringLiteral("Rejestruj zapłatę : ") + Zl(doZaplaty)
                                        : QStringLiteral("Rejestruj zapłatę"));
}

QJsonObject TdlgERozliczenia::ObiektZaplaty() const {
    QJsonArray pozycje;
    const QDate dzis = Dzis();
    TKvnClientDataSet& k = *m_koszyk;
    const auto tekst = [&k](const char* pole) {
        return k.FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
    };
    for (k.First(); !k.Eof(); k.Next()) {
        QJsonObject wspolne{{QStringLiteral("kluczpacjenta"), tekst("KLUCZPACJENTA")},
                            {QStringLiteral("kluczfirmy"), tekst("KLUCZFIRMY")},
                            {QStringLiteral("kluczzakladu"), tekst("KLUCZZAKLADU")},
                            {QStringLiteral("kluczosoby"), tekst("KLUCZOSOBY")},
                            {QStringLiteral("umowa"), tekst("Umowa")},
                            {QStringLiteral("wersja"), tekst("Wersja")},
                            {QStringLiteral("lpumowy"), tekst("LpUmowy")},
                            {QStringLiteral("dzialanie"), tekst("DZIALANIE")},
                            {QStringLiteral("ilosc"), QStringLiteral("1")},
                            {QStringLiteral("cena"), k.FieldByName(QStringLiteral("CENA")).AsFloat()}};
        const QString dzialanie = tekst("DZIALANIE");
        if (dzialanie == u"CF_FRM" || dzialanie == u"CF_FRR") {
            int rok = k.FieldByName(QStringLiteral("RokP")).AsInteger();
            int mies = k.FieldByName(QStringLiteral("MiesP")).AsInteger();
            for (int i = 0, n = k.FieldByName(QStringLiteral("Ilosc")).AsInteger(); i < n; ++i) {
                QJsonObject p = wspolne;
                p.insert(QStringLiteral("rok"), QString::number(rok));
                p.insert(QStringLiteral("miesiac"), QString::number(mies));
                pozycje.append(p);
                IncYearMonth(rok, mies, 1);
            }
            continue;
        }
        QJsonObject p = wspolne;
        if (dzialanie == u"CF_PWT") {
            p.insert(QStringLiteral("kluczrezerwacji"), tekst("KluczRezerwacji"));
        }
        p.insert(QStringLiteral("rok"), QString::number(dzis.year()));
        p.insert(QStringLiteral("miesiac"), QString::number(dzis.month()));
        if (dzialanie != u"CF_PWT") {
            p.insert(QStringLiteral("id_cennik"), tekst("Id_cennik"));
            p.insert(QStringLiteral("id_cena"), tekst("Id_cena"));
            p.insert(QStringLiteral("nazwa_ceny"), tekst("Nazwa_ceny"));
            if (dzialanie == u"CF_IND")
                p.insert(QStringLiteral("klucznaliczenia"), tekst("KluczNaliczenia"));
        }
        pozycje.append(p);
    }
    return {{QStringLiteral("sposob"), QStringLiteral("FIRMA")},
            {QStringLiteral("suma"), FSuma},
            {QStringLiteral("pozycje_zaplaty"), pozycje}};
}

// --- The journal and the outside calls ----------------------------------------------------------------

int TdlgERozliczenia::ZamiarWJournalu(const QString& ARodzaj, const QString& ADane) {
    int klucz = 0;
    WTransakcji(this, [&] {
        const TKvnProgram* program = TKvnProgram::Current();
        klucz = TdmERozliczenia::ZapiszZamiar(Pacjent(), program ? program->UserKey : 0, ARodzaj, ADane,
                                              kWyslane);
    });
    return klucz;
}

void TdlgERozliczenia::StanJournalu(int AZlecenie, const QString& AStan, const QString& AOdpowiedz,
                                    const QString& ABlad) {
    WTransakcji(this, [&] { TdmERozliczenia::StanZlecenia(AZlecenie, AStan, AOdpowiedz, ABlad); });
}

void TdlgERozliczenia::ZapiszOdpowiedz(int AZlecenie, const QJsonObject& AOdpowiedz) {
    TKvnClientDataSet& d = *FdmPacjenci->ERozliczenia();
    int ostatni = 0;
    try {
        WTransakcji(this, [&] {
            const QDateTime teraz = KvnClock::Instance().Now();
            const int zaklad = TKvnProgram::Current() ? TKvnProgram::Current()->OrgUnitKey() : 0;
            for (auto it = AOdpowiedz.constBegin(); it != AOdpowiedz.constEnd(); ++it) {
                bool liczba = false;
                const int klucz = it.key().toInt(&liczba);
                if (!liczba || klucz <= 0 || !it.value().isObject())
                    throw EKvnError(QStringLiteral("Błędna odpowiedź portalu : klucz płatności ") +
                                    it.key().left(20));
                // The portal's key names the payment: a repeated write finds it and adds nothing.
                if (TdmERozliczenia::JestPlatnosc(klucz))
                    continue;
                const QJsonObject p = it.value().toObject();
                const QString dzialanie = TekstZ(p, "dzialanie", 10);
                int kto = 0;
                if (const QString symbol = TekstZ(p, "symbol", 20); !symbol.isEmpty())
                    kto = TdmERozliczenia::OsobaPoSymbolu(symbol);
                const double winien = Kwota(LiczbaZ(p, "cena"));
                const double rabat = Kwota(LiczbaZ(p, "rabat"));
                const bool miesieczna = dzialanie == u"CF_FRM" || dzialanie == u"CF_FRR";
                TPlatnoscPortalu platnosc;
                platnosc.Klucz = klucz;
                platnosc.Pacjent = Pacjent();
                platnosc.Czas = teraz;
                platnosc.Dzialanie = dzialanie;
                platnosc.Osoba = kto;
                platnosc.Zaklad = int(LiczbaZ(p, "z_ident")) > 0 ? int(LiczbaZ(p, "z_ident")) : zaklad;
                platnosc.Winien = winien;
                platnosc.Rabat = rabat;
                platnosc.Ma = Kwota(winien - rabat);
                platnosc.Rok = int(LiczbaZ(p, "rok"));
                platnosc.Miesiac = int(LiczbaZ(p, "miesiac"));
                platnosc.Typ = miesieczna ? QStringLiteral("M") : QStringLiteral("J");
                if (!miesieczna) {
                    platnosc.IdCennik = int(LiczbaZ(p, "id_cennik"));
                    platnosc.IdCena = int(LiczbaZ(p, "id_cena"));
                    platnosc.NazwaCeny = TekstZ(p, "nazwa_ceny", 60);
                }
                TdmERozliczenia::DopiszPlatnosc(platnosc);
                ostatni = klucz;
            }
            TdmERozliczenia::ZlecenieZakonczone(AZlecenie, kZapisane);
        });
    } catch (...) {
        OtworzPlatnosci();
        throw;
    }
    OtworzPlatnosci(ostatni);
    Q_UNUSED(d);
}

void TdlgERozliczenia::ZapiszAnulowanie(int AZlecenie, int AKlucz) {
    try {
        WTransakcji(this, [&] {
            TdmERozliczenia::AnulujPlatnosc(AKlucz);
            TdmERozliczenia::ZlecenieZakonczone(AZlecenie, kZapisane);
        });
    } catch (...) {
        OtworzPlatnosci(AKlucz);
        throw;
    }
    OtworzPlatnosci(AKlucz);
}

void TdlgERozliczenia::ZapisPoOdpowiedzi(int AZlecenie, const std::function<void()>& AZapis) {
    for (;;) {
        try {
            AZapis();
            return;
        } catch (const EKvnAbort&) {
            throw;
        } catch (const EKvnError& e) {
            qCWarning(lcEPlatnosci) << "the portal's answer of journal row" << AZlecenie
                                    << "is not recorded:" << e.Message();
            try {
                StanJournalu(AZlecenie, kWyslane, QString(), e.Message());
            } catch (const EKvnError&) {
            }
            PokazNiedokonczone();
            if (!QuestionLines(
                    {QStringLiteral("Portal przyjął operację, ale nie udało się jej zapisać w systemie :"),
                     e.Message(), QStringLiteral("Czy zapisać ją ponownie ?")}))
                throw EKvnError(
                    QStringLiteral("Operacja przyjęta w portalu nie jest zapisana w systemie - można ją "
                                   "dokończyć po ponownym otwarciu płatności pacjenta"));
        }
    }
}

void TdlgERozliczenia::Rejestruj() {
    if (!MaWiersz(*m_koszyk) || Kwota(FSuma - FRabat) <= 0)
        return;
    if (!Question(QStringLiteral("Czy rejestrować zapłatę")))
        return;
    QJsonObject zaplata = ObiektZaplaty();
    zaplata.insert(QStringLiteral("rabat"), FRabat);
    const int zlecenie = ZamiarWJournalu(
        QStringLiteral("R"), QString::fromUtf8(QJsonDocument(zaplata).toJson(QJsonDocument::Compact)));
    QJsonObject odpowiedz;
    try {
        m_teleSerwer->ZlecenieZaplatyPacjentaDlaFirmy(Pacjent(), zaplata, odpowiedz);
    } catch (const EKvnError& e) {
        // The portal refused or did not answer as a whole: nothing was taken.
        StanJournalu(zlecenie, kOdrzucone, QString(), e.Message());
        throw;
    }
    const QByteArray tekst = QJsonDocument(odpowiedz).toJson(QJsonDocument::Compact);
    if (odpowiedz.size() > kNajwiecejPlatnosci || tekst.size() > kNajdluzszaOdpowiedz) {
        StanJournalu(zlecenie, kWyslane, QString::fromUtf8(tekst.left(kNajdluzszaOdpowiedz)),
                     QStringLiteral("Odpowiedź portalu przekracza dopuszczalny rozmiar"));
        throw EKvnError(QStringLiteral("Odpowiedź portalu przekracza dopuszczalny rozmiar"));
    }
    StanJournalu(zlecenie, kWyslane, QString::fromUtf8(tekst), QString());
    ZapisPoOdpowiedzi(zlecenie, [&] { ZapiszOdpowiedz(zlecenie, odpowiedz); });
    m_koszyk->EmptyDataSet();
    FSuma = FRabat = 0;
    PokazSumy();
    PokazNiedokonczone();
    WczytajCenniki();
    KvnTestForm();
    ShowMsg(QStringLiteral("Zapłata zarejestrowana"));
}

void TdlgERozliczenia::Anuluj() {
    TKvnClientDataSet& d = *FdmPacjenci->ERozliczenia();
    if (!MaWiersz(d) || Tekst(d, "SPOSOB") != u"F" || Data(d, "CZAS").date() != Dzis())
        return;
    if (!Question(QStringLiteral("Czy anulować dane o zapłacie")))
        return;
    const int klucz = Liczba(d, "KLUCZ");
    const int zlecenie = ZamiarWJournalu(QStringLiteral("A"), QString::number(klucz));
    try {
        m_teleSerwer->AnulowanieZaplatyPacjentaDlaFirmy(Pacjent(), klucz);
    } catch (const EKvnError& e) {
        StanJournalu(zlecenie, kOdrzucone, QString(), e.Message());
        throw;
    }
    StanJournalu(zlecenie, kWyslane, QStringLiteral("T"), QString());
    ZapisPoOdpowiedzi(zlecenie, [&] { ZapiszAnulowanie(zlecenie, klucz); });
    PokazNiedokonczone();
    if (FErozliczanie)
        WczytajCenniki();
    KvnTestForm();
    ShowMsg(QStringLiteral("Anulowanie zarejestrowane"));
}

void TdlgERozliczenia::Dokoncz(int AZlecenie) {
    const std::optional<TZlecenieZOdpowiedzia> z =
        TdmERozliczenia::ZlecenieZOdpowiedzia(AZlecenie, Pacjent(), kWyslane);
    if (!z)
        throw EKvnError(QStringLiteral("Brak odpowiedzi portalu do zapisania"));
    if (z->Rodzaj == u"A") {
        ZapiszAnulowanie(AZlecenie, z->Dane.toInt());
    } else {
        const QJsonObject odpowiedz = QJsonDocument::fromJson(z->Odpowiedz.toUtf8()).object();
        ZapiszOdpowiedz(AZlecenie, odpowiedz);
    }
    PokazNiedokonczone();
    KvnTestForm();
}

void TdlgERozliczenia::DokonczWszystkie() {
    const QList<int> klucze = TdmERozliczenia::ZleceniaZOdpowiedzia(Pacjent(), kWyslane);
    for (const int klucz : klucze)
        Dokoncz(klucz);
    ShowMsg(QStringLiteral("Operacje przyjęte w portalu zapisano"));
}

void TdlgERozliczenia::PokazNiedokonczone() {
    QStringList linie;
    bool zOdpowiedzia = false;
    for (const TZlecenieNiedokonczone& z : TdmERozliczenia::Niedokonczone(Pacjent(), kWyslane)) {
        const QString kiedy = z.Czas.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        zOdpowiedzia = zOdpowiedzia || z.ZOdpowiedzia;
        linie << QStringLiteral("%1 %2 (%3): %4")
                     .arg(kiedy, z.Rodzaj == u"A" ? QStringLiteral("anulowanie") : QStringLiteral("zapłata"),
                          QString::number(z.Klucz),
                          z.ZOdpowiedzia ? QStringLiteral("przyjęte w portalu, nie zapisane w systemie")
                                         : QStringLiteral("wysłane do portalu, bez odpowiedzi"));
    }
    lblNiedokonczone->setText(linie.isEmpty() ? QString()
                                              : QStringLiteral("Niedokończone operacje w portalu:\n") +
                                                    linie.join(u'\n'));
    lblNiedokonczone->setVisible(!linie.isEmpty());
    SetFormState(QStringLiteral("DOKONCZ"), zOdpowiedzia);
    actDokoncz->setVisible(zOdpowiedzia);
}

void TdlgERozliczenia::KvnTestForm() {
    const KvnDataSet* d = FdmPacjenci ? FdmPacjenci->ERozliczenia() : nullptr;
    const bool platnosc = d && MaWiersz(*d);
    SetFormState(QStringLiteral("OK"),
                 !FWybor || (platnosc && d->FieldByName(QStringLiteral("MA")).AsFloat() > 0 &&
                             d->FieldByName(QStringLiteral("Faktura")).AsString().trimmed().isEmpty()));
    acnOK()->SetActionStates(QStringLiteral("[FORM]\nOK\n"));
    SetFormState(QStringLiteral("DOKOSZYKA"), FErozliczanie && MaWiersz(*m_cenniki));
    SetFormState(QStringLiteral("ZKOSZYKA"), FErozliczanie && MaWiersz(*m_koszyk));
    SetFormState(QStringLiteral("REJESTRUJ"),
                 FErozliczanie && MaWiersz(*m_koszyk) && Kwota(FSuma - FRabat) > 0);
    // Only a payment taken at the desk today may be cancelled.
    SetFormState(QStringLiteral("ANULUJ"), FErozliczanie && platnosc && Tekst(*d, "SPOSOB") == u"F" &&
                                               Data(*d, "CZAS").date() == Dzis());
    ActionList()->UpdateFormState(false, false);
}

void TdlgERozliczenia::OkExecute() {
    KvnTestForm();
    if (FWybor && !GetFormState(QStringLiteral("OK")))
        return;
    TdlgDialogs::OkExecute();
}
