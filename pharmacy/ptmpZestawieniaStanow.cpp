#include "pharmacy/ptmpZestawieniaStanow.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/RozchodyWgJednostek.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/units/sZaklady.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "stores/MagFunc.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

const QStringList kTrzyStany = {QStringLiteral("Wszystko"), QStringLiteral("Niezerowe"),
                                QStringLiteral("Zerowe")};
const QStringList kInwentaryzacja = {QStringLiteral("Wszystko"), QStringLiteral("Jest inwentaryzacja"),
                                     QStringLiteral("Są różnice"), QStringLiteral("Bez inwentaryzacji")};
// The turnover conditions the stock module applies, code and name.
const char* const kWarunkiObrotow[][2] = {
    {"+0", "Brak przychodów"},
    {"-0", "Brak rozchodów"},
    {">>", "Zapasy rosnace"},
    {">10", "Zapasy rosnace (do 10%)"},
    {">25", "Zapasy rosnace (10% - 25%)"},
    {">50", "Zapasy rosnace (25% - 50%)"},
    {">50+", "Zapasy rosnace (pow 50%)"},
    {"<<", "Zapasy malejące"},
    {"<10", "Zapasy malejące (do 10%)"},
    {"<25", "Zapasy malejące (10% - 25%)"},
    {"<50", "Zapasy malejące (25% - 50%)"},
    {"<50+", "Zapasy malejące (pow 50%)"},
};
const char* const kRaporty[] = {"BSM", "SND", "OBO", "OBD", "RWJ", "INW"};

bool Jeden(const QString& AKod, std::initializer_list<const char*> AKody) {
    for (const char* k : AKody)
        if (AKod == QLatin1String(k))
            return true;
    return false;
}

// The sums of one document type in the withdrawals summary: quantity, packages, value.
const char* const kTypyRozchodow[] = {"RW", "ZW", "MMP", "MMM"};

} // namespace

TprnZestawieniaStanowTemplate::TprnZestawieniaStanowTemplate(QWidget* parent)
    : TprnZestawieniaMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Zestawienia stanów i obrotów"));
    ActionList()->Info = QStringLiteral("ZSM");
    FOpenDataObObrotow.SetState(QStringLiteral("STANYPRODUKTYMAGAZYNU"));

    tsStandard = new QWidget;
    auto* f = new QFormLayout(tsStandard);
    Grupa = new QComboBox(tsStandard);
    Grupa->setObjectName(QStringLiteral("Grupa"));
    f->addRow(QStringLiteral("Rodzaj"), Grupa);
    Symbol = new QLineEdit(tsStandard);
    Symbol->setObjectName(QStringLiteral("Symbol"));
    Symbol->setToolTip(QStringLiteral("Znaki '?' i '_' oznaczają dowolny inny znak, '%' oznacza dowolną "
                                      "ilość, także 0, innych znaków"));
    f->addRow(QStringLiteral("Szablon indeksu"), Symbol);
    Stany = new TKvnRadioGroup(QStringLiteral("Stany"), tsStandard);
    Wartosci = new TKvnRadioGroup(QStringLiteral("Wartości"), tsStandard);
    for (TKvnRadioGroup* g : {Stany, Wartosci}) {
        g->SetItems(kTrzyStany);
        g->SetColumns(3);
        f->addRow(g);
    }
    Stany->SetItemIndex(1);
    Wartosci->SetItemIndex(0);
    TestWaznosci = new QCheckBox(QStringLiteral("Ważność do dnia"), tsStandard);
    TestWaznosci->setObjectName(QStringLiteral("TestWaznosci"));
    DataWaznosci = new QDateEdit(tsStandard);
    f->addRow(TestWaznosci, DataWaznosci);
    lDataNaDzien = new QLabel(QStringLiteral("Stan na dzień"), tsStandard);
    DataNaDzien = new QDateEdit(tsStandard);
    f->addRow(lDataNaDzien, DataNaDzien);
    lDataNaKoniec = new QLabel(QStringLiteral("do dnia"), tsStandard);
    DataNaKoniec = new QDateEdit(tsStandard);
    f->addRow(lDataNaKoniec, DataNaKoniec);
    for (QDateEdit* e : {DataWaznosci, DataNaDzien, DataNaKoniec}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    Dostawca = PoleWyboru(tsStandard, f, QStringLiteral("Dostawca"), btnDostawca, btnBezDostawcy);
    lDostawca = OstatniaEtykieta(f);
    Odchylenia = new QCheckBox(QStringLiteral("Są odchylenia od ceny ewidencyjnej"), tsStandard);
    Odchylenia->setObjectName(QStringLiteral("Odchylenia"));
    f->addRow(Odchylenia);
    lWarunekObrotow = new QLabel(QStringLiteral("Warunek obrotów"), tsStandard);
    WarunekObrotow = new QComboBox(tsStandard);
    WarunekObrotow->setObjectName(QStringLiteral("WarunekObrotow"));
    WarunekObrotow->addItem(QString(), QString());
    for (const auto& w : kWarunkiObrotow)
        WarunekObrotow->addItem(QString::fromUtf8(w[1]), QString::fromLatin1(w[0]));
    f->addRow(lWarunekObrotow, WarunekObrotow);
    Inwentaryzacja = new TKvnRadioGroup(QStringLiteral("Inwentaryzacja"), tsStandard);
    Inwentaryzacja->SetItems(kInwentaryzacja);
    Inwentaryzacja->SetColumns(4);
    Inwentaryzacja->SetItemIndex(0);
    f->addRow(Inwentaryzacja);
    ZakladPrzyj =
        PoleWyboru(tsStandard, f, QStringLiteral("Dla zakładu"), btnZakladPrzyj, btnBezZakladuPrzyj);
    lZakladPrzyj = OstatniaEtykieta(f);
    ConditionPageControl->addTab(tsStandard, QStringLiteral("Warunki"));

    connect(TestWaznosci, &QCheckBox::toggled, this, [this] { KvnTestForm(); });
    PolaczWyborFirmy(btnDostawca, btnBezDostawcy, [this](int k, const QString& n) { UstawDostawce(k, n); });
    PolaczWyborZakladu(btnZakladPrzyj, btnBezZakladuPrzyj,
                       [this](int k, const QString& n) { UstawZakladPrzyj(k, n); });

    FRozchodyWgJednostek = new TKvnDataSumDataSet(this);
    FRozchodyWgJednostek->setObjectName(QStringLiteral("RozchodyWgJednostek"));
    const KvnFieldType S = KvnFieldType::String;
    const KvnFieldType I = KvnFieldType::Integer;
    const KvnFieldType F = KvnFieldType::Float;
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {{"Material", I, 0},         {"Produkt", I, 0},
                {"ZAKLAD_PRZYJ", I, 0},     {"NAZWA", S, 120},
                {"POSTAC", S, 40},          {"GRUPA", S, 3},
                {"OpisGrupy", S, 30},       {"SYMBOL", S, 40},
                {"JM_ewid", S, 3},          {"NAZWA_MNAR", S, 60},
                {"NAZWA_HANDLOWA", S, 120}, {"PRODUCENT", S, 120},
                {"OPIS_1", S, 84},          {"NAZWAZAKLADU_PRZYJ", S, 100},
                {"PelnyOpis", S, 200}};
    for (const auto& pole : pola)
        FRozchodyWgJednostek->AddField(QString::fromLatin1(pole.nazwa), pole.typ, pole.rozmiar);
    for (const char* typ : kTypyRozchodow)
        for (const char* miara : {"Il_", "IlOpak_", "Wartosc_"})
            FRozchodyWgJednostek->AddField(QString::fromLatin1(miara) + QString::fromLatin1(typ), F, 0);
    FRozchodyWgJednostek->KvnRecordLeapCount = 50;
    FRozchodyWgJednostek->OnKvnAppend = [this](TKvnDataSumDataSet& s) {
        const QString typ = FobjMagazynu ? QString(FobjMagazynu->CTypMaterialu()) : QStringLiteral("M");
        s.FieldByName(QStringLiteral("OpisGrupy"))
            .SetAsString(NazwaGrupyMaterialu(Tekst(s, "GRUPA"), typ).left(30));
        QStringList opis{Tekst(s, "NAZWA_HANDLOWA"), Tekst(s, "OPIS_1"), Tekst(s, "POSTAC")};
        opis.removeAll(QString());
        s.FieldByName(QStringLiteral("PelnyOpis")).SetAsString(opis.join(QStringLiteral(", ")).left(200));
        for (const char* typRozchodu : kTypyRozchodow)
            for (const char* miara : {"Il_", "IlOpak_", "Wartosc_"})
                s.FieldByName(QString::fromLatin1(miara) + QString::fromLatin1(typRozchodu)).SetAsFloat(0);
    };
    FRozchodyWgJednostek->OnKvnSumCalculate = [](TKvnDataSumDataSet& s) {
        KvnDataSet& linia = *s.KvnSourceDataSet;
        const auto Rzeczywista = [](KvnDataSet& d, const char* pole) {
            const KvnField* f = d.FindField(QString::fromLatin1(pole));
            return f && !f->IsNull() ? f->AsFloat() : 0.0;
        };
        const RozchodyWgJednostek::TRodzaj rodzaj =
            RozchodyWgJednostek::RodzajLinii(Tekst(linia, "TYP_DOKUM"));
        if (rodzaj == RozchodyWgJednostek::rwInny)
            return;
        const RozchodyWgJednostek::TLinia l{0,
                                            0,
                                            Tekst(linia, "TYP_DOKUM"),
                                            Rzeczywista(linia, "ILOSC"),
                                            Rzeczywista(linia, "ORYGILOSC"),
                                            Rzeczywista(linia, "ILOSC_W_OPAK"),
                                            Rzeczywista(linia, "WARTOSC"),
                                            Rzeczywista(linia, "ORYGWARTOSC")};
        const QString typ = QString::fromLatin1(kTypyRozchodow[rodzaj]);
        KvnField& il = s.FieldByName(QStringLiteral("Il_") + typ);
        KvnField& opak = s.FieldByName(QStringLiteral("IlOpak_") + typ);
        KvnField& wartosc = s.FieldByName(QStringLiteral("Wartosc_") + typ);
        RozchodyWgJednostek::TSuma suma{il.AsFloat(), opak.AsFloat(), wartosc.AsFloat()};
        RozchodyWgJednostek::Dolicz(suma, RozchodyWgJednostek::Udzial(l));
        il.SetAsFloat(suma.Ilosc);
        opak.SetAsFloat(suma.Opakowania);
        wartosc.SetAsFloat(suma.Wartosc);
    };
    FRozchodyWgJednostek->OnKvnRecordRead = [this](TKvnDataSumDataSet& s) {
        // An interrupted run stops without a word; what was summed is not printed.
        if (Przerwano())
            throw EKvnAbort();
        StatusPanel2->setText(QStringLiteral("Odczytano : ") + QString::number(s.KvnRecordCount()));
        QApplication::processEvents();
        if (Przerwano())
            throw EKvnAbort();
    };
}

TprnZestawieniaStanowTemplate::~TprnZestawieniaStanowTemplate() = default;

TdmStanyMagazynowe* TprnZestawieniaStanowTemplate::dmStany() const {
    return FobjMagazynu ? FobjMagazynu->dmStanyMagazynowe() : nullptr;
}

TdmDokumentyMagazynowe* TprnZestawieniaStanowTemplate::dmDokumenty() const {
    return FobjMagazynu ? FobjMagazynu->dmDokumentyMagazynowe() : nullptr;
}

QString TprnZestawieniaStanowTemplate::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/pharmacy/printouts/ZSM_%1.xml").arg(AKod);
}

void TprnZestawieniaStanowTemplate::Install() {
    if (!Installed()) {
        UtworzMagazyn(QStringLiteral("Brak kontekstu finansowego dla zestawień stanów"));
        DodajZrodlo(QStringLiteral("WykazStanow"), dmStany()->WykazStanow());
        DodajZrodlo(QStringLiteral("WykazObrotow"), dmDokumenty()->WykazObrotow());
        DodajZrodlo(QStringLiteral("RozchodyWgJednostek"), FRozchodyWgJednostek);
        FRozchodyWgJednostek->KvnSourceDataSet = dmDokumenty()->WykazObrotow();
        WypelnijGrupy(Grupa);
        const QDate dzis = KvnClock::Instance().Now().date();
        DataWaznosci->setDate(dzis);
        DataNaDzien->setDate(QDate(dzis.year(), dzis.month(), 1));
        DataNaKoniec->setDate(QDate(dzis.year(), dzis.month(), dzis.daysInMonth()));
        for (const char* k : kRaporty) {
            const QString kod = QString::fromLatin1(k);
            const bool rwj = kod == u"RWJ";
            // The stock reports share the conditions saved for the current stock; the withdrawals
            // summary reads no stock list and has none.
            DodajRaportMagazynu(
                kod, WzorzecRaportu(kod),
                rwj ? QStringLiteral("RozchodyWgJednostek") : QStringLiteral("WykazStanow"), tsStandard, !rwj,
                QStringLiteral("BSM"), [this, kod] { PrzedRaportem(kod); }, !rwj);
        }
    }
    TkvnPrintoutForm::Install();
}

void TprnZestawieniaStanowTemplate::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    const QString kod = GetReportType();
    const bool bsm = kod == u"BSM";
    TestWaznosci->setVisible(bsm);
    DataWaznosci->setVisible(bsm && TestWaznosci->isChecked());
    Pokaz({lDataNaDzien, DataNaDzien}, Jeden(kod, {"SND", "OBO", "OBD", "RWJ", "INW"}));
    Pokaz({lDataNaKoniec, DataNaKoniec}, Jeden(kod, {"OBO", "OBD", "RWJ"}));
    Pokaz({Stany, Wartosci, Odchylenia}, bsm);
    Pokaz({lWarunekObrotow, WarunekObrotow}, Jeden(kod, {"OBO", "OBD"}));
    const bool dostawca = Jeden(kod, {"BSM", "SND", "OBO", "OBD", "INW"});
    Pokaz({lDostawca, Dostawca, btnDostawca}, dostawca);
    btnBezDostawcy->setVisible(dostawca && FDostawca > 0);
    const bool rwj = kod == u"RWJ";
    Pokaz({lZakladPrzyj, ZakladPrzyj, btnZakladPrzyj}, rwj);
    btnBezZakladuPrzyj->setVisible(rwj && FZakladPrzyj > 0);
    Inwentaryzacja->setVisible(kod == u"INW");
    if (Jeden(kod, {"SND", "INW"}))
        lDataNaDzien->setText(QStringLiteral("Stan na dzień"));
    else if (Jeden(kod, {"OBO", "OBD", "RWJ"}))
        lDataNaDzien->setText(QStringLiteral("Za okres od dnia"));
}

// --- Picks -------------------------------------------------------------------------------------

void TprnZestawieniaStanowTemplate::UstawDostawce(int AKlucz, const QString& ANazwa) {
    UstawWybor(FDostawca, Dostawca, AKlucz, ANazwa);
}

void TprnZestawieniaStanowTemplate::UstawZakladPrzyj(int AKlucz, const QString& ANazwa) {
    UstawWybor(FZakladPrzyj, ZakladPrzyj, AKlucz, ANazwa);
}

// --- Runs --------------------------------------------------------------------------------------

void TprnZestawieniaStanowTemplate::UstawWarunkiRaportu() {
    const QString kod = GetReportType();
    WarunekInny = NazwaJednostkiKontekstu();
    QStringList zakres;
    if (!Grupa->currentData().toString().isEmpty())
        zakres << Grupa->currentText();
    if (const QString szablon = Symbol->text().trimmed(); !szablon.isEmpty())
        zakres << QStringLiteral("szablon : \"") + szablon + u'"';
    if (kod == u"BSM") {
        if (Stany->ItemIndex() > 0)
            zakres << QStringLiteral("Stany : ") + kTrzyStany.value(Stany->ItemIndex());
        if (Wartosci->ItemIndex() > 0)
            zakres << QStringLiteral("Wartości : ") + kTrzyStany.value(Wartosci->ItemIndex());
        if (TestWaznosci->isChecked())
            zakres << QStringLiteral("ważność do ") + DataWyswietlana(DataWaznosci->date());
        if (Odchylenia->isChecked())
            zakres << QStringLiteral("są odchylenia od ceny ewidencyjnej");
    }
    if (Jeden(kod, {"SND", "INW"})) {
        WarunekOkresu = DataWyswietlana(DataNaDzien->date());
        if (kod == u"INW" && Inwentaryzacja->ItemIndex() > 0)
            zakres << kInwentaryzacja.value(Inwentaryzacja->ItemIndex());
    } else if (Jeden(kod, {"OBO", "OBD", "RWJ"})) {
        WarunekOkresu = DataWyswietlana(DataNaDzien->date()) + QStringLiteral("  -  ") +
                        DataWyswietlana(DataNaKoniec->date());
        if (kod != u"RWJ" && !WarunekObrotow->currentData().toString().isEmpty())
            zakres << WarunekObrotow->currentText();
    }
    if (!Dostawca->isHidden() && FDostawca > 0)
        zakres << QStringLiteral("dostawca : ") + Dostawca->text();
    if (!ZakladPrzyj->isHidden() && FZakladPrzyj > 0)
        zakres << QStringLiteral("dla zakładu : ") + ZakladPrzyj->text();
    zakres.removeAll(QString());
    WarunekZakresu = zakres.join(QStringLiteral(", "));
}

void TprnZestawieniaStanowTemplate::OtworzWykazStanow() {
    // The list may carry the user's own condition: it is read where nothing is written.
    TdmDataBase::GlobalRequired().RunReadOnly([this] { dmStany()->WykazStanowOtworz(FWarunki); });
}

void TprnZestawieniaStanowTemplate::OtworzLinieOkresu(bool ARozchodyJednostek, int AZakladPrzyj) {
    TKvnOpenDataObject& o = FOpenDataObObrotow;
    o.FieldByName(QStringLiteral("WykazObrotowRodzajDanych"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("WykazObrotowPocz"))->SetAsDateTime(DataNaDzien->date().startOfDay());
    o.FieldByName(QStringLiteral("WykazObrotowKon"))->SetAsDateTime(DataNaKoniec->date().startOfDay());
    o.FieldByName(QStringLiteral("WykazObrotowWMagazynie"))->SetAsInteger(0);
    if (ARozchodyJednostek) {
        o.FieldByName(QStringLiteral("WykazObrotowMagazyn"))->SetAsInteger(FMagazyn);
        o.FieldByName(QStringLiteral("Sql"))->SetAsString(QString());
    } else {
        // The lines of the store's records, whichever document carries them, as the list of one
        // record gives them.
        o.FieldByName(QStringLiteral("WykazObrotowMagazyn"))->SetAsInteger(0);
        o.FieldByName(QStringLiteral("Sql"))->SetAsString(QStringLiteral("W.ZAKLAD = ?"));
        o.FieldByName(QStringLiteral("SqlParams"))->SetAsString(QString::number(FMagazyn));
    }
    o.FieldByName(QStringLiteral("WykazObrotowRozchodyJednostek"))->SetAsBoolean(ARozchodyJednostek);
    o.FieldByName(QStringLiteral("WykazObrotowZaklad_przyj"))->SetAsInteger(AZakladPrzyj);
    o.FieldByName(QStringLiteral("WykazObrotowGrupa"))->SetAsString(Grupa->currentData().toString());
    o.FieldByName(QStringLiteral("WykazObrotowSymbol"))->SetAsString(Symbol->text().trimmed());
    // The report links each stock record to its own lines by the record's key: the list's index
    // keeps each record's lines together, by date, document and position.
    o.FieldByName(QStringLiteral("WykazObrotowWgRekordow"))->SetAsBoolean(!ARozchodyJednostek);
    o.FieldByName(QStringLiteral("WykazObrotowOrder"))
        ->SetAsString(ARozchodyJednostek ? QStringLiteral("P.WMagazynie, O.Data_Wyst, O.Klucz, P.Pozycja")
                                         : QString());
    dmDokumenty()->WykazObrotow()->SetAutoCalcFields(!ARozchodyJednostek);
    dmDokumenty()->WykazObrotowOtworz(o);
}

void TprnZestawieniaStanowTemplate::PodajObrotyZLinii() {
    // The lines are every line of the store's records in the period, unless a group or a template
    // chose them by their own index entry: only then are they the records' whole turnover.
    KvnDataSet& linie = *dmDokumenty()->WykazObrotow();
    if (!linie.Active() || !Grupa->currentData().toString().isEmpty() || !Symbol->text().trimmed().isEmpty())
        return;
    TObrotyZLinii obroty;
    const KvnField& rekord = linie.FieldByName(QStringLiteral("WMAGAZYNIE"));
    const KvnField& kierunek = linie.FieldByName(QStringLiteral("PRZYCH_ROZCH"));
    const KvnField& ilosc = linie.FieldByName(QStringLiteral("ILOSC"));
    const KvnField& orygIlosc = linie.FieldByName(QStringLiteral("ORYGILOSC"));
    const KvnField& wartosc = linie.FieldByName(QStringLiteral("WARTOSC"));
    const KvnField& orygWartosc = linie.FieldByName(QStringLiteral("ORYGWARTOSC"));
    const auto liczba = [](const KvnField& f) { return f.IsNull() ? 0.0 : f.AsFloat(); };
    const auto kwota = [](const KvnField& f) { return f.IsNull() ? KvnCurrency() : f.AsCurrency(); };
    linie.DisableControls();
    const auto wlacz = qScopeGuard([&linie] { linie.EnableControls(); });
    for (linie.First(); !linie.Eof(); linie.Next())
        obroty.Dodaj(rekord.AsInteger(), kierunek.AsString(), liczba(ilosc), liczba(orygIlosc),
                     kwota(wartosc), kwota(orygWartosc));
    linie.First();
    std::map<int, std::array<double, 4>> wynik = obroty.Wynik();
    // The list takes a line with its record's product: a record whose product row is gone has its
    // turnover read on its own.
    const QDate od = DataNaDzien->date();
    const QDate doDnia = DataNaKoniec->date();
    for (const int rekord : TdmStanyMagazynowe::RekordyBezProduktu(FMagazyn)) {
        std::array<double, 4>& o = wynik[rekord];
        ObrotyWMagazynieWOkresie(rekord, o[0], o[1], od, doDnia, o[2], o[3]);
    }
    dmStany()->WykazStanowObrotyOkresu(FMagazyn, od, doDnia, std::move(wynik));
}

void TprnZestawieniaStanowTemplate::PrzedRaportem(const QString& AKod) {
    UstawWarunkiRaportu();
    TKvnOpenDataObject& o = FWarunki;
    const QString typ = FobjMagazynu->CTypMaterialu();
    const QString grupa = Grupa->currentData().toString();
    const QString symbol = Symbol->text().trimmed();
    if (AKod == u"RWJ") {
        UstawWarunkiWykazu();
        OtworzLinieOkresu(true, FZakladPrzyj);
        WypelnijRozchody();
        return;
    }
    o.FieldByName(QStringLiteral("TypWykazuStanow"))->SetAsString(typ);
    o.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(FMagazyn);
    o.FieldByName(QStringLiteral("GrupaWykazuStanow"))->SetAsString(grupa);
    o.FieldByName(QStringLiteral("SymbolWykazuStanow"))->SetAsString(symbol);
    o.FieldByName(QStringLiteral("StanIlosciowyWykazuStanow"))->SetAsInteger(Stany->ItemIndex());
    o.FieldByName(QStringLiteral("StanWartosciowyWykazuStanow"))->SetAsInteger(Wartosci->ItemIndex());
    o.FieldByName(QStringLiteral("TestWaznosciWykazuStanow"))->SetAsBoolean(TestWaznosci->isChecked());
    o.FieldByName(QStringLiteral("DataWaznosciWykazuStanow"))
        ->SetAsDateTime(DataWaznosci->date().startOfDay());
    o.FieldByName(QStringLiteral("DataNaDzienWykazuStanow"))->SetAsDateTime(DataNaDzien->date().startOfDay());
    o.FieldByName(QStringLiteral("DataNaKoniecWykazuStanow"))
        ->SetAsDateTime(DataNaKoniec->date().startOfDay());
    o.FieldByName(QStringLiteral("DostawcaWykazuStanow"))->SetAsInteger(FDostawca);
    o.FieldByName(QStringLiteral("OdchyleniaWykazuStanow"))->SetAsBoolean(Odchylenia->isChecked());
    o.FieldByName(QStringLiteral("WarunkiZmianyStanuWykazuStanow"))
        ->SetAsString(Jeden(AKod, {"OBO", "OBD"}) ? WarunekObrotow->currentData().toString() : QString());
    o.FieldByName(QStringLiteral("WarunekInwentaryzacji"))->SetAsInteger(Inwentaryzacja->ItemIndex());
    o.FieldByName(QStringLiteral("PorzadekWykazuStanow"))
        ->SetAsString(QStringLiteral("I.Grupa, PR.Nazwa_handlowa, WM.Data_waznosci"));
    const bool naDzien = AKod == u"SND";
    const bool zaOkres = Jeden(AKod, {"OBO", "OBD"});
    o.FieldByName(QStringLiteral("TestNaDzienWykazuStanow"))->SetAsBoolean(naDzien);
    o.FieldByName(QStringLiteral("TestZaOkresWykazuStanow"))->SetAsBoolean(zaOkres);
    o.FieldByName(QStringLiteral("InwentaryzacjaWykazuStanow"))->SetAsBoolean(AKod == u"INW");
    UstawWarunkiWykazu();
    if (AKod == u"OBD")
        // The period's lines are read once; the report prints each record's own under it, where
        // reopening the list for every record read the whole period's documents again each time.
        TdmDataBase::GlobalRequired().RunReadOnly([this] {
            OtworzLinieOkresu(false, 0);
            PodajObrotyZLinii();
        });
    OtworzWykazStanow();
}

void TprnZestawieniaStanowTemplate::WypelnijRozchody() {
    FRozchodyWgJednostek->Close();
    if (!dmDokumenty()->WykazObrotow()->Active())
        return;
    FRozchodyWgJednostek->KvnCalculateSum(true, false, QStringLiteral("Produkt;Zaklad_przyj"), QString(),
                                          QString());
    FRozchodyWgJednostek->SetIndexFieldNames(QStringLiteral("NAZWAZAKLADU_PRZYJ;OpisGrupy;NAZWA_HANDLOWA"));
    FRozchodyWgJednostek->First();
}

void TprnZestawieniaStanowTemplate::KlikniecieWRaporcie(const QString& ATag) {
    bool ok = false;
    const int klucz = ATag.section(u';', 0, 0).trimmed().toInt(&ok);
    if (!ok || klucz <= 0)
        return;
    FWMagazynie = klucz;
    if (OnNotModalOK())
        OnNotModalOK()(this);
}
