#include "waitinglists/pKolejkiOczekujacych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/os/KvnClock.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "reports/KvnReport.h"
#include "ui/controls/KvnComboBox.h"
#include "waitinglists/dKolejkiOczekujacych.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QStringList kTypyGabinetu = {QStringLiteral("Lekarz / pielęgniarka"), QStringLiteral("Diagnostyczny"),
                                   QStringLiteral("Zabiegowy")};
const QStringList kKolejkiNFZ = {QStringLiteral("Wszystko"), QStringLiteral("Kolejki NFZ"),
                                 QStringLiteral("AP-KOLCE"), QStringLiteral("Bez kolejek")};

void Ustaw(TKvnOpenDataObject& o, const char* nazwa, const QVariant& v) {
    o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(v);
}

} // namespace

TprnKolejkiOczekujacych::TprnKolejkiOczekujacych(QWidget* parent)
    : TkvnPrintoutForm(parent), FdmKolejkiOczekujacych(std::make_unique<TdmKolejkiOczekujacych>()),
      FdmZlecenia(std::make_unique<TdmZlecenia>()), FdmZaklady(std::make_unique<TdmZaklady>()) {
    setWindowTitle(QStringLiteral("Zestawienia kolejek oczekujących"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=NFZ\nPRAWO=PRNKOLEJKI\nRODZAJ=R\nDOMYSLNIE=SEEK\n"));
    FOpenDataKolejek.SetState(QStringLiteral("KOLEJKIOCZEKUJACYCH"));
    FdmZlecenia->WykazZlecen()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("PACJENT"),
                                                                       QStringLiteral("PELNEDANE"), true);
    TdmKomunikacjaNFZ& rejestr = *FdmKolejkiOczekujacych->dmKomunikacjaNFZ();
    DodajZrodlo(QStringLiteral("KomunikatyNFZ"), &rejestr.WykazKomunikatowNFZ());
    DodajZrodlo(QStringLiteral("Kolejki"), FdmKolejkiOczekujacych->Kolejki());
    DodajZrodlo(QStringLiteral("WykazOsob"), FdmKolejkiOczekujacych->KolejkiWykazOsob());
    DodajZrodlo(QStringLiteral("WolneTerminy"), FdmKolejkiOczekujacych->KolejkiWolneTerminy());
    DodajZrodlo(QStringLiteral("KolejkiOczekujacych"), FdmZlecenia->WykazZlecen());
    DodajZrodlo(QStringLiteral("JednostkaWykonujaca"), FdmZaklady->Zaklady());

    BudujOkres();
    BudujWarunki();
    const auto dodaj = [this](const char* kod, const char* glowny, QWidget* strona) {
        return DodajRaport(QString::fromLatin1(kod),
                           QStringLiteral(":/waitinglists/printouts/KOL_%1.xml").arg(QLatin1String(kod)),
                           QString::fromLatin1(glowny), strona);
    };
    TKvnReport* szp = dodaj("SZP", "KolejkiOczekujacych", tsWarunki);
    TKvnReport* prz = dodaj("PRZ", "KolejkiOczekujacych", tsWarunki);
    for (TKvnReport* r : {szp, prz}) {
        r->SetStandardVisible(false);
        r->SetSqlVisible(true);
        r->SetSqlType(QStringLiteral("SZP"));
        r->SetOpenDataObject(&FOpenDataKolejek);
        r->OnSelect = [this](TKvnReport*) { UstawJednostke(0, QString()); };
    }
    szp->OnBegin = [this](TKvnReport*) { KolejkiBegin(true); };
    prz->OnBegin = [this](TKvnReport*) { KolejkiBegin(false); };
    for (const char* kod : {"PTW", "PTO", "PTT"}) {
        TKvnReport* r = dodaj(kod, "KomunikatyNFZ", tsOkres);
        r->SetOpenDataObject(&FOpenDataObject);
        const QString k = QString::fromLatin1(kod);
        r->OnBegin = [this, k](TKvnReport*) { KomunikatyBegin(k); };
    }

    // Each message the report reaches is read with its confirmation; each list shows its persons.
    rejestr.WykazKomunikatowNFZ().AfterScroll = [this](KvnDataSet&) {
        if (Installed())
            KomunikatZmieniony();
    };
    FdmKolejkiOczekujacych->Kolejki()->AfterScroll = [this](KvnDataSet&) {
        if (Installed())
            ListaZmieniona();
    };
    FdmKolejkiOczekujacych->KolejkiWykazOsob()->OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
        const KvnDataSet& k = *FdmKolejkiOczekujacych->Kolejki();
        accept = MaWiersz(k) && Tekst(d, "KOD_ODDZ_NFZ") == Tekst(k, "KOD_ODDZ_NFZ") &&
                 Tekst(d, "KODPROCEDURY") == Tekst(k, "KODPROCEDURY") &&
                 Tekst(d, "KATEGORIA") == Tekst(k, "KATEGORIA");
    };
    FdmZlecenia->WykazZlecen()->AfterScroll = [this](KvnDataSet&) {
        if (Installed())
            ZlecenieZmienione();
    };
}

TprnKolejkiOczekujacych::~TprnKolejkiOczekujacych() {
    FdmKolejkiOczekujacych->dmKomunikacjaNFZ()->WykazKomunikatowNFZ().AfterScroll = nullptr;
    FdmKolejkiOczekujacych->Kolejki()->AfterScroll = nullptr;
    FdmKolejkiOczekujacych->KolejkiWykazOsob()->OnFilterRecord = nullptr;
    FdmZlecenia->WykazZlecen()->AfterScroll = nullptr;
}

void TprnKolejkiOczekujacych::BudujOkres() {
    tsOkres = new QWidget;
    auto* f = new QFormLayout(tsOkres);
    auto* okres = new QHBoxLayout;
    Rok = new QSpinBox(tsOkres);
    Rok->setObjectName(QStringLiteral("Rok"));
    Rok->setRange(2000, 2999);
    Miesiac = new TKvnComboBox(tsOkres);
    Miesiac->setObjectName(QStringLiteral("Miesiac"));
    Miesiac->SetDictionary(QStringLiteral("Miesiace"));
    Miesiac->setMaxVisibleItems(12);
    okres->addWidget(Rok);
    okres->addWidget(Miesiac, 1);
    f->addRow(QStringLiteral("Okres"), okres);
    cbxOstatniaWersja = new QCheckBox(QStringLiteral("Tylko ostatnia wersja komunikatu"), tsOkres);
    f->addRow(cbxOstatniaWersja);
    f->addRow(
        new QLabel(QStringLiteral("Uwaga: Dla kolejek oczekujących generowanych przed XI.2015  opcja ta "
                                  "nie będzie działać poprawnie"),
                   tsOkres));
    ConditionPageControl->addTab(tsOkres, QStringLiteral("Okres"));
}

void TprnKolejkiOczekujacych::BudujWarunki() {
    tsWarunki = new QWidget;
    auto* g = new QGridLayout(tsWarunki);
    int r = 0;
    const auto wiersz = [&](QWidget* etykieta, QWidget* w1, QWidget* w2 = nullptr) {
        g->addWidget(etykieta, r, 0);
        if (w1)
            g->addWidget(w1, r, 1);
        if (w2)
            g->addWidget(w2, r, 2);
        ++r;
    };
    StanKolejki = new TKvnComboBox(tsWarunki);
    StanKolejki->setObjectName(QStringLiteral("StanKolejki"));
    StanKolejki->SetDictionary(QStringLiteral("StanZlecenia"));
    connect(StanKolejki, &QComboBox::currentIndexChanged, this, [this] { KvnTestForm(); });
    wiersz(new QLabel(QStringLiteral("Stan zlecenia"), tsWarunki), StanKolejki);
    const auto okres = [&](const QString& tytul, const char* nazwa, QCheckBox*& c, QDateEdit*& od,
                           QDateEdit*& do_) {
        c = new QCheckBox(tytul, tsWarunki);
        c->setObjectName(QString::fromLatin1(nazwa));
        od = new QDateEdit(tsWarunki);
        do_ = new QDateEdit(tsWarunki);
        for (QDateEdit* e : {od, do_}) {
            e->setCalendarPopup(true);
            e->setDisplayFormat(KvnDateDisplay::EditFormat());
        }
        wiersz(c, od, do_);
    };
    okres(QStringLiteral("Wystawione w okresie"), "WystawioneWOkresie", WystawioneWOkresie, WystawioneOd,
          WystawioneDo);
    okres(QStringLiteral("Do realizacji w okresie"), "RealizacjaWOkresie", RealizacjaWOkresie, RealizacjaOd,
          RealizacjaDo);
    okres(QStringLiteral("Rozliczone w okresie"), "RozliczenieWOkresie", RozliczenieWOkresie, RozliczenieOd,
          RozliczenieDo);
    okres(QStringLiteral("Aktualne w okresie"), "AktualneWOkresie", AktualneWOkresie, AktualneOd, AktualneDo);
    AktualneWOkresie->setChecked(true);
    Przypadek = new TKvnComboBox(tsWarunki);
    Przypadek->setObjectName(QStringLiteral("Przypadek"));
    Przypadek->SetLocalDictionary({QStringLiteral("1=Stabilny"), QStringLiteral("2=Pilny")});
    wiersz(new QLabel(QStringLiteral("Przypadek"), tsWarunki), Przypadek);
    WCzasieUrlopuChoroby = new QCheckBox(QStringLiteral("Realizacja w czasie urlopu / choroby"), tsWarunki);
    wiersz(WCzasieUrlopuChoroby, nullptr);
    TypGabinetu = new QComboBox(tsWarunki);
    TypGabinetu->setObjectName(QStringLiteral("TypGabinetu"));
    TypGabinetu->addItems(kTypyGabinetu);
    connect(TypGabinetu, &QComboBox::activated, this, [this] { UstawJednostke(0, QString()); });
    wiersz(new QLabel(QStringLiteral("Typ gabinetu"), tsWarunki), TypGabinetu);
    KolejkiNFZ = new QComboBox(tsWarunki);
    KolejkiNFZ->setObjectName(QStringLiteral("KolejkiNFZ"));
    KolejkiNFZ->addItems(kKolejkiNFZ);
    connect(KolejkiNFZ, &QComboBox::currentIndexChanged, this, [this] { KvnTestForm(); });
    wiersz(new QLabel(QStringLiteral("Kolejki NFZ"), tsWarunki), KolejkiNFZ);
    auto* jednostka = new QWidget(tsWarunki);
    auto* h = new QHBoxLayout(jednostka);
    h->setContentsMargins(0, 0, 0, 0);
    btnJednostka = new QToolButton(jednostka);
    btnJednostka->setObjectName(QStringLiteral("btnJednostka"));
    btnJednostka->setText(QStringLiteral("..."));
    Jednostka = new QLineEdit(jednostka);
    Jednostka->setReadOnly(true);
    btnWyczyscJednostke = new QToolButton(jednostka);
    btnWyczyscJednostke->setObjectName(QStringLiteral("btnWyczyscJednostke"));
    btnWyczyscJednostke->setText(QStringLiteral("X"));
    h->addWidget(btnJednostka);
    h->addWidget(Jednostka, 1);
    h->addWidget(btnWyczyscJednostke);
    connect(btnWyczyscJednostke, &QToolButton::clicked, this, [this] { UstawJednostke(0, QString()); });
    connect(btnJednostka, &QToolButton::clicked, this, [this] {
        RunReported([this] {
            // The kind of unit the report lists: wards for the hospital, else the kind of room.
            QChar rodzaj(u' ');
            if (GetReportType() == u"SZP")
                rodzaj = u'O';
            else if (const int t = TypGabinetu->currentIndex(); t >= 0 && t < 3)
                rodzaj = QStringLiteral("PDZ").at(t);
            QPointer<TskZaklady> sk;
            const auto zwolnij = qScopeGuard([&sk] { ReleaseForm(sk); });
            OpenForm(sk, {.Args = {rodzaj},
                          .Modal = true,
                          .MasterForm = this,
                          .OnSetResult = [this](QObject*, KvnDataSet* w) {
                              if (MaWiersz(w))
                                  UstawJednostke(Liczba(*w, "KLUCZ"), Tekst(*w, "NAZWA"));
                          }});
        });
    });
    wiersz(new QLabel(QStringLiteral("Jednostka"), tsWarunki), jednostka);
    BrakSkierowania = new QCheckBox(QStringLiteral("Brak wymaganego skierowania "), tsWarunki);
    BrakSkierowania->setToolTip(QStringLiteral("Dotyczy gabinetów w których skierowanie jest wymagalne"));
    wiersz(BrakSkierowania, nullptr);
    PacjenciOnkologiczni = new QCheckBox(QStringLiteral("Pacjenci z kartą onkologiczną"), tsWarunki);
    wiersz(PacjenciOnkologiczni, nullptr);
    Kolejnosc = new QComboBox(tsWarunki);
    Kolejnosc->setObjectName(QStringLiteral("Kolejnosc"));
    Kolejnosc->addItems({QStringLiteral("Na kiedy"), QStringLiteral("Wystawienia"),
                         QStringLiteral("Nr kolejki NFZ"), QStringLiteral("Pacjenta")});
    wiersz(new QLabel(QStringLiteral("Kolejność wg"), tsWarunki), Kolejnosc);
    WielokrotneZapisy = new QCheckBox(QStringLiteral("Wielokrotne zapisy do kolejki NFZ"), tsWarunki);
    WielokrotneZapisy->setObjectName(QStringLiteral("WielokrotneZapisy"));
    WielokrotneZapisy->setToolTip(QStringLiteral("Uwzględniane są warunki na okresy"));
    wiersz(WielokrotneZapisy, nullptr);
    g->setRowStretch(r, 1);
    ConditionPageControl->addTab(tsWarunki, QStringLiteral("Warunki ogólne"));
}

void TprnKolejkiOczekujacych::Install() {
    if (!Installed()) {
        const QDate dzis = KvnClock::Instance().Now().date();
        Rok->setValue(dzis.year());
        Miesiac->SetIValue(dzis.month());
        // The month before today's for every period.
        const QDate od = QDate(dzis.year(), dzis.month(), 1).addMonths(-1);
        const QDate do_ = od.addMonths(1).addDays(-1);
        for (QDateEdit* e : {WystawioneOd, RealizacjaOd, RozliczenieOd, AktualneOd})
            e->setDate(od);
        for (QDateEdit* e : {WystawioneDo, RealizacjaDo, RozliczenieDo, AktualneDo})
            e->setDate(do_);
    }
    TkvnPrintoutForm::Install();
}

void TprnKolejkiOczekujacych::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Installed())
        return;
    TypGabinetu->setVisible(GetReportType() == u"PRZ");
    btnWyczyscJednostke->setVisible(FJednostka > 0);
    WielokrotneZapisy->setVisible(StanKolejki->Value() == u"D" && KolejkiNFZ->currentIndex() == 1);
}

void TprnKolejkiOczekujacych::UstawJednostke(int AKlucz, const QString& ANazwa) {
    FJednostka = AKlucz;
    Jednostka->setText(AKlucz > 0 ? ANazwa.trimmed() : QString());
    KvnTestForm();
}

void TprnKolejkiOczekujacych::WarunkiDoObiektu() {
    TKvnOpenDataObject& o = FOpenDataKolejek;
    Ustaw(o, "StanKolejki", StanKolejki->Value());
    Ustaw(o, "Opis stanu", StanKolejki->Value().isEmpty() ? QString() : StanKolejki->currentText());
    const auto okres = [&o](const char* flaga, QCheckBox* c, const char* od, QDateEdit* eOd, const char* do_,
                            QDateEdit* eDo) {
        Ustaw(o, flaga, c->isChecked());
        Ustaw(o, od, QDateTime(eOd->date(), QTime(0, 0)));
        Ustaw(o, do_, QDateTime(eDo->date(), QTime(0, 0)));
    };
    okres("WystawioneWOkresie", WystawioneWOkresie, "WystawioneOd", WystawioneOd, "WystawioneDo",
          WystawioneDo);
    okres("RealizacjaWOkresie", RealizacjaWOkresie, "RealizacjaOd", RealizacjaOd, "RealizacjaDo",
          RealizacjaDo);
    okres("RozliczenieWOkresie", RozliczenieWOkresie, "RozliczenieOd", RozliczenieOd, "RozliczenieDo",
          RozliczenieDo);
    okres("AktualneWOkresie", AktualneWOkresie, "AktualneOd", AktualneOd, "AktualneDo", AktualneDo);
    Ustaw(o, "Przypadek", Przypadek->Value());
    Ustaw(o, "Opis przypadku", Przypadek->Value().isEmpty() ? QString() : Przypadek->currentText());
    Ustaw(o, "WCzasieUrlopuChoroby", WCzasieUrlopuChoroby->isChecked());
    Ustaw(o, "KolejkiNFZ", KolejkiNFZ->currentIndex());
    Ustaw(o, "Opis NFZ", KolejkiNFZ->currentText());
    Ustaw(o, "JednostkaWykonujaca", FJednostka);
    Ustaw(o, "NazwaJednostki", Jednostka->text());
    Ustaw(o, "BrakWymaganegoSkierowania", BrakSkierowania->isChecked());
    Ustaw(o, "PacjenciOnkologiczni", PacjenciOnkologiczni->isChecked());
    Ustaw(o, "WielokrotneZapisy",
          WielokrotneZapisy->isVisibleTo(tsWarunki) && WielokrotneZapisy->isChecked());
}

void TprnKolejkiOczekujacych::UstawWarunkiRaportu() {
    const QString kod = GetReportType();
    if (kod != u"SZP" && kod != u"PRZ")
        return;
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat();
    const auto okres = [&](QCheckBox* c, const QString& tekst, QDateEdit* od, QDateEdit* do_) {
        if (c->isChecked())
            AddText(WarunekOkresu, QStringLiteral(", "),
                    tekst + QStringLiteral(" od ") + KvnDateDisplay::Text(format, od->date()) +
                        QStringLiteral(" do ") + KvnDateDisplay::Text(format, do_->date()));
    };
    okres(WystawioneWOkresie, QStringLiteral("Wystawione w okresie"), WystawioneOd, WystawioneDo);
    okres(RealizacjaWOkresie, QStringLiteral("Do realizacji w okresie"), RealizacjaOd, RealizacjaDo);
    okres(RozliczenieWOkresie, QStringLiteral("Rozliczone w okresie"), RozliczenieOd, RozliczenieDo);
    okres(AktualneWOkresie, QStringLiteral("Aktualne w okresie"), AktualneOd, AktualneDo);
    const QString przecinek = QStringLiteral(", ");
    if (kod == u"PRZ")
        AddText(WarunekZakresu, przecinek, TypGabinetu->currentText());
    if (!StanKolejki->Value().isEmpty())
        AddText(WarunekZakresu, przecinek, StanKolejki->currentText());
    if (!Przypadek->Value().isEmpty())
        AddText(WarunekZakresu, przecinek, Przypadek->currentText());
    if (WCzasieUrlopuChoroby->isChecked())
        AddText(WarunekZakresu, przecinek, QStringLiteral("W czasie urlopu / choroby"));
    if (KolejkiNFZ->currentIndex() > 0)
        AddText(WarunekZakresu, przecinek, KolejkiNFZ->currentText());
    for (QCheckBox* c : {BrakSkierowania, PacjenciOnkologiczni})
        if (c->isChecked())
            AddText(WarunekZakresu, przecinek, c->text());
    if (WielokrotneZapisy->isVisibleTo(tsWarunki) && WielokrotneZapisy->isChecked())
        AddText(WarunekZakresu, przecinek, WielokrotneZapisy->text());
}

void TprnKolejkiOczekujacych::KolejkiBegin(bool ASzpital) {
    WarunekOkresu.clear();
    WarunekZakresu.clear();
    UstawWarunkiRaportu();
    WarunkiDoObiektu();
    TKvnOpenDataObject& o = FOpenDataKolejek;
    const int typ = TypGabinetu->currentIndex();
    Ustaw(o, "TypKolejki",
          ASzpital ? QStringLiteral("C") : QString(QStringLiteral("BGA").at(typ >= 0 && typ < 3 ? typ : 0)));
    const QString jednostka = ASzpital ? QStringLiteral("ZL.zlc_zaklad") : QStringLiteral("ZL.wyk_zaklad");
    static const QStringList porzadki = {
        QStringLiteral("%1, ZL.na_kiedy, ZL.rok, ZL.nr_kolejki"),
        QStringLiteral("%1, ZL.data, ZL.rok, ZL.nr_kolejki"),
        QStringLiteral("%1, ZL.rok, ZL.nr_kolejki, ZL.na_kiedy"),
        QStringLiteral("%1, P.nazwisko, P.imie, ZL.na_kiedy, ZL.rok, ZL.nr_kolejki"),
    };
    Ustaw(o, "Order", porzadki.value(qMax(0, Kolejnosc->currentIndex())).arg(jednostka));
    FdmZlecenia->WykazZlecenOtworz(o);
}

void TprnKolejkiOczekujacych::KomunikatyBegin(const QString& AKod) {
    TKvnOpenDataObject& o = FOpenDataObject;
    Ustaw(o, "RokNFZ", Rok->value());
    Ustaw(o, "Rok", Rok->value());
    Ustaw(o, "Miesiac", Miesiac->Value().toInt());
    Ustaw(o, "MiesiacNFZ", Miesiac->currentText());
    Ustaw(o, "Typ", QStringLiteral("LIOCZ"));
    Ustaw(o, "OstatniaWersja", cbxOstatniaWersja->isChecked());
    Ustaw(o, "RodzajDanych", AKod == u"PTT" ? QStringLiteral("'T', 'A'") : QStringLiteral("'M', 'A'"));
    FdmKolejkiOczekujacych->dmKomunikacjaNFZ()->WykazKomunikatowNFZOtworz(o);
}

void TprnKolejkiOczekujacych::KomunikatZmieniony() {
    if (FWMianieKomunikatu)
        return;
    FWMianieKomunikatu = true;
    const auto koniec = qScopeGuard([this] { FWMianieKomunikatu = false; });
    TdmKomunikacjaNFZ& rejestr = *FdmKolejkiOczekujacych->dmKomunikacjaNFZ();
    const TKvnClientDataSet& wykaz = rejestr.WykazKomunikatowNFZ();
    FdmKolejkiOczekujacych->KolejkiZamknij();
    if (!MaWiersz(wykaz))
        return;
    const QString raport = rejestr.WykazKomunikatowNFZXML();
    // The confirmation of the report: by the report's number, else by its file name.
    rejestr.KomunikatNFZOtworz(QStringLiteral("P_LIO"), QFileInfo(Tekst(wykaz, "NAZWAPLIKU")).fileName(),
                               Tekst(wykaz, "NUMER"));
    QString potwierdzenie;
    const TKvnClientDataSet& k = rejestr.KomunikatNFZ();
    if (MaWiersz(k) && k.FindField(QStringLiteral("XML")))
        potwierdzenie = Tekst(k, "XML");
    if (raport.trimmed().isEmpty()) {
        // No statistics, but the confirmation is still read (it finds no rows).
        FdmKolejkiOczekujacych->SetWCzasieOdczytu(true);
        const auto wylacz = qScopeGuard([this] { FdmKolejkiOczekujacych->SetWCzasieOdczytu(false); });
        if (!potwierdzenie.trimmed().isEmpty())
            FdmKolejkiOczekujacych->PokazKomunikat(QStringLiteral("<komunikat/>"), potwierdzenie);
        return;
    }
    FdmKolejkiOczekujacych->PokazKomunikat(raport, potwierdzenie);
    FWMianieKomunikatu = false;
    FdmKolejkiOczekujacych->Kolejki()->First();
    ListaZmieniona();
}

void TprnKolejkiOczekujacych::ListaZmieniona() {
    // While a message is read its verdicts walk the lists: the persons follow once it is read.
    if (FWMianieKomunikatu)
        return;
    TKvnClientDataSet& osoby = *FdmKolejkiOczekujacych->KolejkiWykazOsob();
    osoby.SetFiltered(true);
    osoby.Refilter();
    osoby.First();
}

void TprnKolejkiOczekujacych::ZlecenieZmienione() {
    const QString kod = GetReportType();
    if (kod != u"SZP" && kod != u"PRZ")
        return;
    const KvnDataSet& z = *FdmZlecenia->WykazZlecen();
    if (!MaWiersz(z))
        return;
    const int jednostka = Tekst(z, "TYP") == u"C" ? Liczba(z, "ZLC_ZAKLAD") : Liczba(z, "WYK_ZAKLAD");
    if (jednostka == 0)
        FdmZaklady->ZakladyWyczysc();
    else if (jednostka != FdmZaklady->KluczZakladu())
        FdmZaklady->SetKluczZakladu(jednostka);
}
