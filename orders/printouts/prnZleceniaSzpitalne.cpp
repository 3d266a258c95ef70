#include "orders/printouts/prnZleceniaSzpitalne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/RejestrDane.h"
#include "registers/dmHistoria.h"
#include "reports/engine/RptReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <map>

namespace {

QString Pole(const KvnDataSet& d, const char* name) {
    const KvnField* f = d.FindField(QString::fromLatin1(name));
    return f ? f->AsString().trimmed() : QString();
}

double Liczba_(const KvnDataSet& d, const char* name) {
    const KvnField* f = d.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

int Calkowita(const KvnDataSet& d, const char* name) {
    const KvnField* f = d.FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

// A list report of the source: one line per row with the fields given, the period and range above.
QString Szablon(const QString& ATytul, const QString& AZrodlo, const QStringList& APola) {
    QString pola;
    int lewo = 0;
    for (const QString& p : APola) {
        pola += QStringLiteral("   <text name=\"T%1\" left=\"%2\" width=\"45\" height=\"5\">[%3.%4]</text>\n")
                    .arg(lewo / 45)
                    .arg(lewo)
                    .arg(AZrodlo, p);
        lewo += 45;
    }
    return QStringLiteral(
               "<report name=\"%1\">\n <page name=\"P\">\n  <band kind=\"title\" name=\"RT\" "
               "height=\"15\">\n   <text name=\"TY\" width=\"180\" height=\"5\">%1</text>\n   <text "
               "name=\"WO\" top=\"5\" width=\"180\" height=\"5\">[WarunekOkresu]</text>\n   <text "
               "name=\"WZ\" top=\"10\" width=\"180\" height=\"5\">[WarunekZakresu]</text>\n  </band>\n  "
               "<band kind=\"masterdata\" name=\"MD\" height=\"5\" source=\"%2\">\n%3  </band>\n "
               "</page>\n</report>")
        .arg(ATytul.toHtmlEscaped(), AZrodlo, pola);
}

void Pola(KvnDataSet& d, std::initializer_list<std::pair<const char*, KvnFieldType>> pola) {
    for (const auto& [nazwa, typ] : pola)
        d.AddField(QString::fromLatin1(nazwa), typ, typ == KvnFieldType::String ? 120 : 0);
    d.CreateDataSet();
}

} // namespace

TprnZleceniaSzpitalne::TprnZleceniaSzpitalne(QWidget* parent)
    : TkvnReportForm(parent), FdmZlecenia(std::make_unique<TdmZlecenia>()),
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
    BudujWarunki();
    const auto zrodlo = [this](const char* nazwa, KvnDataSet* d) {
        m_zrodla.push_back(std::make_unique<RptDataSource>(QString::fromLatin1(nazwa), d));
        return m_zrodla.back().get();
    };
    RptDataSource* zlecenia = zrodlo("Zlecenia", FdmZlecenia->Zlecenia());
    RptDataSource* leki = zrodlo("ZlecLekarskie", FdmZlecenia->WykazZlecLekow());
    RptDataSource* sumy = zrodlo("SumyLekow", &m_sumyLekow);
    RptDataSource* wykaz = zrodlo("WykazZlecen", FdmZlecenia->WykazZlecen());
    RptDataSource* diety = zrodlo("SumyDiet", &m_sumyDiet);
    zrodlo("SumyDietRazem", &m_sumyDietRazem);
    RptDataSource* obserwacje = zrodlo("ObserwacjePielegniarki", FdmHistoria->Historia());
    Dodaj(QStringLiteral("WZL"), QStringLiteral("Wykaz zleceń na badanie, zabieg, ..."),
          Szablon(QStringLiteral("Wykaz zleceń na badanie, zabieg, ..."), QStringLiteral("Zlecenia"),
                  {QStringLiteral("DATA"), QStringLiteral("NazwImie"), QStringLiteral("OpisZlecenia"),
                   QStringLiteral("wyk_NazwaZakladu")}),
          zlecenia, tsOgolne);
    Dodaj(QStringLiteral("WLB"), QStringLiteral("Wykaz zleceń do laboratorium"),
          Szablon(QStringLiteral("Wykaz zleceń do laboratorium"), QStringLiteral("Zlecenia"),
                  {QStringLiteral("DATA"), QStringLiteral("NazwImie"), QStringLiteral("wyk_NazwaZakladu")}),
          zlecenia, tsOgolne);
    Dodaj(QStringLiteral("ZLK"), QStringLiteral("Zlecenia farmakoterapii"),
          Szablon(QStringLiteral("Zlecenia farmakoterapii"), QStringLiteral("ZlecLekarskie"),
                  {QStringLiteral("NAZWAIOPIS"), QStringLiteral("ILOSC"), QStringLiteral("JM"),
                   QStringLiteral("PoraPodaniaLeku")}),
          leki, tsStandardowe);
    Dodaj(QStringLiteral("SLK"), QStringLiteral("Podsumowanie zleceń farmakoterapii"),
          Szablon(QStringLiteral("Podsumowanie zleceń farmakoterapii"), QStringLiteral("SumyLekow"),
                  {QStringLiteral("NAZWAIOPIS"), QStringLiteral("SIlosc"), QStringLiteral("Stan"),
                   QStringLiteral("Brak")}),
          sumy, tsStandardowe);
    Dodaj(QStringLiteral("DTY"), QStringLiteral("Zlecenia diety"),
          Szablon(QStringLiteral("Zlecenia diety"), QStringLiteral("WykazZlecen"),
                  {QStringLiteral("NazwImie"), QStringLiteral("DIETA"), QStringLiteral("OPISDIETY")}),
          wykaz, tsStandardowe);
    Dodaj(QStringLiteral("SDT"), QStringLiteral("Podsumowanie diet"),
          Szablon(QStringLiteral("Podsumowanie diet"), QStringLiteral("SumyDiet"),
                  {QStringLiteral("NazwImie"), QStringLiteral("NazwaDiety"), QStringLiteral("Ilosc")}),
          diety, tsStandardowe);
    Dodaj(QStringLiteral("OPL"), QStringLiteral("Obserwacje i działania pielęgniarskie"),
          Szablon(QStringLiteral("Obserwacje i działania pielęgniarskie"),
                  QStringLiteral("ObserwacjePielegniarki"),
                  {QStringLiteral("DATA"), QStringLiteral("NazwImie"), QStringLiteral("OPIS")}),
          obserwacje, tsStandardowe);
}

TprnZleceniaSzpitalne::~TprnZleceniaSzpitalne() = default;

TKvnReport* TprnZleceniaSzpitalne::Dodaj(const QString& ATyp, const QString& ATytul, const QString& AZrodlo,
                                         RptDataSource* AGlowne, QWidget* AWarunki) {
    Q_UNUSED(ATytul);
    auto* engine = new RptReport(this);
    for (const auto& z : m_zrodla)
        engine->AddDataSource(z.get());
    engine->LoadFromText(AZrodlo);
    auto* report = new TKvnReport(this);
    report->SetReport(engine);
    report->SetReportType(ATyp);
    report->SetMainDataSet(AGlowne);
    report->SetStandardVisible(true);
    report->SetSqlVisible(true);
    report->SetConditionTab(AWarunki);
    report->SetOpenDataObject(m_warunki.get());
    report->OnBegin = [this](TKvnReport* r) { Poczatek(r); };
    report->OnSelect = [this](TKvnReport* r) { WybranoRaport(r->ReportType()); };
    return report;
}

void TprnZleceniaSzpitalne::BudujWarunki() {
    tsOgolne = new QWidget(this);
    tsOgolne->setObjectName(QStringLiteral("Warunki ogólne"));
    auto* o = new QFormLayout(tsOgolne);
    cbRodzaj = new QComboBox(tsOgolne);
    cbRodzaj->addItems({QStringLiteral("Wszystko"), QStringLiteral("Na badanie lekarskie"),
                        QStringLiteral("Do laboratorium"), QStringLiteral("Na badanie diagnostyczne"),
                        QStringLiteral("Na zabieg"), QStringLiteral("Skierowanie inne"),
                        QStringLiteral("Dla pielęgniarki")});
    o->addRow(QStringLiteral("Rodzaj zlecenia"), cbRodzaj);
    cbZlecenia = new QComboBox(tsOgolne);
    cbZlecenia->addItems({QStringLiteral("Bieżący pacjenci"), QStringLiteral("Wystawione w okresie"),
                          QStringLiteral("Na dzisiaj")});
    o->addRow(QStringLiteral("Zlecenia"), cbZlecenia);
    eOd = new QDateEdit(tsOgolne);
    eDo = new QDateEdit(tsOgolne);
    o->addRow(QStringLiteral("Od dnia"), eOd);
    o->addRow(QStringLiteral("Do dnia"), eDo);
    tsStandardowe = new QWidget(this);
    tsStandardowe->setObjectName(QStringLiteral("Warunki"));
    auto* s = new QFormLayout(tsStandardowe);
    eNaKiedy = new QDateEdit(tsStandardowe);
    eDoDnia = new QDateEdit(tsStandardowe);
    s->addRow(QStringLiteral("Na kiedy"), eNaKiedy);
    s->addRow(QStringLiteral("Do dnia"), eDoDnia);
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this,
            [this](int i) { UstawWarunek("RodzajZlecenGabinetu", i); });
    connect(cbZlecenia, &QComboBox::currentIndexChanged, this, [this](int i) {
        UstawWarunek("WarunkiZlecenGabinetu", i);
        eOd->setVisible(i == 1);
        eDo->setVisible(i == 1);
    });
    connect(eOd, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { UstawWarunek("DataOdZlecenGabinetu", QDateTime(d, QTime(0, 0))); });
    connect(eDo, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { UstawWarunek("DataDoZlecenGabinetu", QDateTime(d, QTime(0, 0))); });
    connect(eNaKiedy, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { UstawWarunek("ZlecLekowNaKiedy", QDateTime(d, QTime(0, 0))); });
}

void TprnZleceniaSzpitalne::UstawWarunek(const char* APole, const QVariant& AWartosc) {
    if (!m_ustawianie)
        m_warunki->FieldByName(QString::fromLatin1(APole))->SetAsVariant(AWartosc);
}

void TprnZleceniaSzpitalne::Install() {
    if (!Installed()) {
        const int oddzial = ArgsAsInteger(1);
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
        ustaw("DataOdZlecenGabinetu", QDateTime(dzis.addDays(-7), QTime(0, 0)));
        ustaw("DataDoZlecenGabinetu", QDateTime(dzis, QTime(0, 0)));
        ustaw("TylkoZleceniaBiezacegoGabinetu", true);
        ustaw("OddzialSzpitala", oddzial);
        ustaw("ZlecLekowZaklad", oddzial);
        ustaw("ZlecLekowOstatnieZDnia", true);
        ustaw("ZlecLekowNaKiedy", QDateTime(dzis, QTime(0, 0)));
        m_warunkiObserwacji->FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(oddzial);
    }
    TkvnReportForm::Install();
}

void TprnZleceniaSzpitalne::WybranoRaport(const QString& ATyp) {
    const bool laboratorium = ATyp == u"WLB";
    cbRodzaj->setEnabled(!laboratorium);
    if (laboratorium) {
        cbRodzaj->setCurrentIndex(2);
        cbZlecenia->setCurrentIndex(2);
    }
}

void TprnZleceniaSzpitalne::Poczatek(TKvnReport* AReport) {
    const QString typ = AReport->ReportType();
    const QString format = QStringLiteral("yyyy-MM-dd");
    TKvnOpenDataObject& o = *m_warunki;
    if (typ == u"WZL" || typ == u"WLB") {
        WarunekOkresu = cbZlecenia->currentText();
        if (cbZlecenia->currentIndex() == 1)
            WarunekOkresu +=
                u' ' + eOd->date().toString(format) + QStringLiteral("  -  ") + eDo->date().toString(format);
        WarunekZakresu = cbRodzaj->currentIndex() > 0 ? cbRodzaj->currentText() : QString();
        o.FieldByName(QStringLiteral("ZleceniaDiety"))->SetAsBoolean(false);
        FdmZlecenia->ZleceniaOtworz(o, true, QString(), QString());
    } else if (typ == u"ZLK" || typ == u"SLK") {
        WarunekOkresu = QStringLiteral("Na ") + eNaKiedy->date().toString(format);
        WarunekZakresu.clear();
        FdmZlecenia->WykazZlecLekowOtworz(o);
        if (typ == u"SLK")
            SumujLeki();
    } else if (typ == u"DTY") {
        WarunekOkresu = QStringLiteral("Na dzień ") + eNaKiedy->date().toString(format);
        o.FieldByName(QStringLiteral("ZleceniaDiety"))->SetAsBoolean(true);
        FdmZlecenia->WykazZlecenOtworz(o);
    } else if (typ == u"SDT") {
        WarunekOkresu = QStringLiteral("Za okres ") + eNaKiedy->date().toString(format) +
                        QStringLiteral("  -  ") + eDoDnia->date().toString(format);
        SumujDiety();
    } else if (typ == u"OPL") {
        WarunekOkresu = QStringLiteral("Za okres ") + eNaKiedy->date().toString(format) +
                        QStringLiteral("  -  ") + eDoDnia->date().toString(format);
        TKvnOpenDataObject& w = *m_warunkiObserwacji;
        w.FieldByName(QStringLiteral("DataOdPielegniarkiOddzialu"))
            ->SetAsDateTime(QDateTime(eNaKiedy->date(), QTime(0, 0)));
        w.FieldByName(QStringLiteral("DataDoPielegniarkiOddzialu"))
            ->SetAsDateTime(QDateTime(eDoDnia->date(), QTime(0, 0)));
        FdmHistoria->PielegniarkeOtworz(w);
    }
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
        if (const int p = Calkowita(pozycje, "PRODUKT"); p >= 1 && !produkty.contains(p))
            produkty << p;
    const auto stany = TdmZlecenia::StanyProduktow(zaklad, produkty, naKiedy);
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        const int produkt = Calkowita(pozycje, "PRODUKT");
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
        const double ilosc = Liczba_(pozycje, "ILOSC");
        const double dawka = Liczba_(pozycje, "Dawka");
        const double zuzycie = dawka != 0 ? RoundValue(ilosc / dawka, 4) : 0;
        int podania = 1;
        if (dzien) {
            QString godziny = Pole(pozycje, "GODZ_PODANIA");
            if (godziny.startsWith(u';'))
                godziny.remove(0, 1);
            podania = 0;
            for (const QString& g : godziny.split(u';')) {
                if (g.trimmed().isEmpty())
                    break;
                ++podania;
            }
            if (podania == 0) {
                const QString pora = Pole(pozycje, "PORA_PODANIA");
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
        dodaj("SWartosc", podania * Liczba_(pozycje, "PozWartosc"), 2);
        s.Post();
    }
    // What is left of the stock after the day.
    KvnDataSet& s = m_sumyLekow;
    for (s.First(); !s.Eof(); s.Next()) {
        double zostanie = RoundValue(Liczba_(s, "Stan") - Liczba_(s, "SZuzycie"), 4);
        const double minimum = Liczba_(s, "Minimum");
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
        warunki.FieldByName(QStringLiteral("ZlecLekowNaKiedy"))->SetAsDateTime(QDateTime(d, QTime(0, 0)));
        FdmZlecenia->WykazZlecenOtworz(warunki);
        KvnDataSet& w = *FdmZlecenia->WykazZlecen();
        for (w.First(); !w.Eof(); w.Next()) {
            const QString dieta = Pole(w, "DIETA");
            const QString nazwaDiety =
                dieta.isEmpty() ? QString() : params.ReadAsString(QStringLiteral("RodzajeDiet"), dieta);
            const QString opis = nazwaDiety.isEmpty() ? QStringLiteral("Brak danych") : nazwaDiety;
            const int pacjent = Calkowita(w, "PACJENT");
            if (!m_sumyDiet.Locate(QStringLiteral("Pacjent;Dieta"), QVariantList{pacjent, dieta})) {
                m_sumyDiet.Append();
                m_sumyDiet.FieldByName(QStringLiteral("Pacjent")).SetAsInteger(pacjent);
                m_sumyDiet.FieldByName(QStringLiteral("Dieta")).SetAsString(dieta);
                m_sumyDiet.FieldByName(QStringLiteral("NazwaDiety")).SetAsString(opis);
                m_sumyDiet.FieldByName(QStringLiteral("NazwImie"))
                    .SetAsString(Pole(w, "NAZWISKO") + u' ' + Pole(w, "IMIE"));
                m_sumyDiet.FieldByName(QStringLiteral("PESEL")).SetAsString(Pole(w, "PESEL"));
                m_sumyDiet.FieldByName(QStringLiteral("Ilosc")).SetAsFloat(0);
                m_sumyDiet.Post();
            }
            m_sumyDiet.Edit();
            m_sumyDiet.FieldByName(QStringLiteral("Ilosc")).SetAsFloat(Liczba_(m_sumyDiet, "Ilosc") + 1);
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
                .SetAsFloat(Liczba_(m_sumyDietRazem, "Ilosc") + 1);
            m_sumyDietRazem.Post();
        }
    }
    m_sumyDiet.First();
}

QString TprnZleceniaSzpitalne::OpisLozka(int APobyt) {
    const int lozko = TdmRuchSzpitalny::LozkoOtwartegoRuchu(APobyt);
    return lozko > 0 ? ::OpisLozka(nullptr, lozko) : QString();
}

void TprnZleceniaSzpitalne::AddReportFunctions(TKvnReport* report) {
    TkvnReportForm::AddReportFunctions(report);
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
    TkvnReportForm::ReportUserFunction(name, args, result);
}
