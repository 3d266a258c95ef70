#include "orders/prescriptions/dReceptyUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFunc.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"

#include <QDateTime>
#include <array>
#include <optional>

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaNumerow[] = {
    {"OSOBYNAZWISKO", S, 50}, {"OSOBYIMIE", S, 20},   {"OSOBYPESEL", S, 11}, {"OSOBYSYMBOL", S, 15},
    {"OsobyNazwImie", S, 70}, {"PulaZajeta", B, 0},   {"Pula", F, 0},        {"Zajete", F, 0},
    {"Wolne", F, 0},          {"Wykorzystano", I, 0}, {"OpisTypu", S, 3},    {"NazwaZakladu", S, 60},
};

const KvnFieldSpec kPolaNaglowka[] = {
    {"OSOBYNAZWISKO", S, 50},
    {"OSOBYIMIE", S, 20},
    {"OSOBYPESEL", S, 11},
    {"OSOBYSYMBOL", S, 15},
    {"OsobyNazwImie", S, 70},
    {"NazwaZakladu", S, 100},
    {"OpisWydrukowania", S, 25},
    {"OpisAnulowania", S, 20},
    {"OpisAnulowania1", S, 1},
    {"OpisDatyRealizacji", S, 15},
    {"KodWystawcy", S, 30},
    {"OpisSpecjalnosci", S, 100},
    {"DokumentZKodem", S, 30},
    {"Choroba", S, 6},
    {"KodWystawcyKrotki", S, 30},
    {"KodLekarza", S, 30},
    {"OpisTypu", S, 3},
    {"OpisP1", S, 100},
    {"Senior", S, 1},
    {"Ciaza", S, 1},
    {"OpisTypuDokumentu", S, 20},
    {"P1_PIN", S, 4},
    {"Opis_cwu_rec", S, 50},
};

const KvnFieldSpec kPolaRecept[] = {
    {"DATAWYSTAWIENIA", DT, 0}, {"LP", I, 0},        {"OpisLp", S, 10},         {"OpisAnulowania1", S, 1},
    {"OpisStatusu", S, 50},     {"P1_numer", S, 22}, {"OpisReceptury", S, 500}, {"RealizacjaDo", S, 30},
};

const KvnFieldSpec kPolaPustych[] = {
    {"DokumentZKodem", S, 30}, {"KodWystawcy", S, 30},      {"KodWystawcyKrotki", S, 30},
    {"KodLekarza", S, 30},     {"OsobyNazwImie", S, 70},    {"OpisSpecjalnosci", S, 100},
    {"OSOBYNAZWISKO", S, 50},  {"OSOBYIMIE", S, 20},        {"OSOBYPESEL", S, 11},
    {"OSOBYSYMBOL", S, 15},    {"OpisWydrukowania", S, 25}, {"OpisTypu", S, 3},
};

// A field the record has (calculated names may clash with data columns of a query).
void UstawPole(TKvnField& field, const QVariant& value) {
    const int size = field.Field ? field.Field->Size() : 0;
    if (value.typeId() == QMetaType::QString && size > 0)
        field.FValue = value.toString().left(size);
    else
        field.FValue = value;
}

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    if (TKvnField* field = f.FindField(QString::fromLatin1(name)))
        UstawPole(*field, value);
}

QDateTime Czas(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? field->AsDateTime() : QDateTime();
}

bool Moze(const TKvnFields& f, const char* name) {
    return f.CanCalculate(QString::fromLatin1(name));
}

bool Stan(const TKvnFields& f, const char* section, const char* key) {
    return f.KvnDataSetCustomState && f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(section),
                                                                             QString::fromLatin1(key), false);
}

std::unique_ptr<TKvnSqlQuery> Zapytanie() {
    return TdmDataBase::GlobalRequired().NewQuery();
}

bool Wiersz(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
    return TdmDataBase::GlobalRequired().IsRecord(query, sql, params);
}

QString Kolumna(const TKvnSqlQuery& q, const char* name) {
    return TranslatePolish(q.FieldByName(QString::fromLatin1(name)).AsString().trimmed(), false);
}

QString DataDMY(const QDateTime& value) {
    return value.isValid() ? value.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString OpisTypuRecepty(const QString& typ) {
    return typ == u"9" ? QStringLiteral("Rpw") : QStringLiteral("Rp");
}

QString OpisTypu(const TKvnFields& f) {
    return OpisTypuRecepty(Tekst(f, "TYPRECEPTY"));
}

// The doctor's columns; with the specialty for headers and blank prescriptions. A query kept by
// the caller stays prepared from one row to the next.
bool Lekarz(TKvnFields& f, bool zeSpecjalnoscia, std::unique_ptr<TKvnSqlQuery>* zachowane = nullptr) {
    const int lekarz = Liczba(f, "LEKARZ");
    if (lekarz <= 0 || !Moze(f, "OsobyNazwImie"))
        return false;
    QStringList sql = {QStringLiteral("SELECT "),
                       QStringLiteral("  Nazwisko AS OsobyNazwisko, Imie AS OsobyImie,"),
                       QStringLiteral("  Pesel AS OsobyPesel, Symbol AS OsobySymbol")};
    if (zeSpecjalnoscia) {
        sql.last() += u',';
        sql << QStringLiteral("  specjalnosc, grupaSpec");
    }
    sql << QStringLiteral("FROM Osoby") << QStringLiteral("WHERE klucz = :klucz");
    std::unique_ptr<TKvnSqlQuery> wlasne;
    std::unique_ptr<TKvnSqlQuery>& q = zachowane ? *zachowane : wlasne;
    if (!q)
        q = Zapytanie();
    if (!Wiersz(*q, sql, {lekarz}))
        return false;
    PolaZapytaniaDoRekordu(*q, f);
    Ustaw(f, "OsobyNazwImie", Kolumna(*q, "OSOBYNAZWISKO") + u' ' + Kolumna(*q, "OSOBYIMIE"));
    if (zeSpecjalnoscia) {
        QString opis = Kolumna(*q, "SPECJALNOSC");
        const QString grupa = Kolumna(*q, "GRUPASPEC");
        if (!grupa.isEmpty())
            AddText(opis, QStringLiteral(", "),
                    PodmiotParams(0).ReadAsString(QStringLiteral("WykazSpecjalnosci"), grupa));
        Ustaw(f, "OpisSpecjalnosci", opis);
    }
    return true;
}

// The columns a pool's doctor gives the register's row.
const char* const kPolaLekarzaPuli[] = {"OSOBYNAZWISKO", "OSOBYIMIE", "OSOBYPESEL", "OSOBYSYMBOL",
                                        "OsobyNazwImie"};

// A register lists many pools of each doctor: the doctor is read once an opening and the columns
// read are given to the doctor's other pools.
void LekarzPuli(TKvnFields& f, ZapytaniaPul& zapytania, int lekarz,
                const std::array<TKvnField*, std::size(kPolaLekarzaPuli)>& pola) {
    if (lekarz <= 0 || !Moze(f, "OsobyNazwImie"))
        return;
    const auto znany = zapytania.lekarze.constFind(lekarz);
    if (znany == zapytania.lekarze.constEnd()) {
        QVariantList wartosci;
        if (Lekarz(f, false, &zapytania.lekarz))
            for (const TKvnField* pole : pola)
                wartosci << (pole ? pole->AsVariant() : QVariant());
        zapytania.lekarze.insert(lekarz, wartosci);
        return;
    }
    // A doctor not found gave the row nothing.
    if (znany->isEmpty())
        return;
    for (size_t i = 0; i < pola.size(); ++i)
        if (pola[i])
            pola[i]->SetAsVariant(znany->at(qsizetype(i)));
}

QString RegonFirmy(int firma) {
    if (firma <= 0)
        return {};
    auto q = Zapytanie();
    if (!Wiersz(*q, {QStringLiteral("SELECT regon FROM Firmy WHERE klucz = :klucz")}, {firma}))
        return {};
    return Kolumna(*q, "REGON");
}

void Kody(TKvnFields& f, int firma, const QDateTime& data) {
    if (!Moze(f, "KodWystawcy"))
        return;
    const KodyWystawcy kody = KodyWystawcyRecepty(RegonFirmy(firma), Tekst(f, "OSOBYSYMBOL"), data);
    Ustaw(f, "KodWystawcy", kody.KodWystawcy);
    Ustaw(f, "KodWystawcyKrotki", kody.KodWystawcyKrotki);
    Ustaw(f, "KodLekarza", kody.KodLekarza);
}

int FirmaZaKlucz() {
    return FirmKey();
}

// The main diagnosis of the visit, or of the ward movement when the stay has no such visit.
QString Choroba(int pobyt, int zaklad, int wizyta) {
    auto q = Zapytanie();
    for (const char* tabela : {"RuchPrzychodni", "RuchOddzialowy"}) {
        if (Wiersz(*q,
                   {QStringLiteral("SELECT ChorobaZas1 FROM %1").arg(QLatin1String(tabela)),
                    QStringLiteral("WHERE pobyt = :pob AND zaklad = :zak AND wizyta = :wiz")},
                   {pobyt, zaklad, wizyta}))
            return Kolumna(*q, "CHOROBAZAS1");
    }
    return {};
}

bool MaPozycje(int recepta, const char* kolumna, const char* wartosc) {
    auto q = Zapytanie();
    TdmDataBase::GlobalRequired().QuickExecSQL(*q,
                                               {QStringLiteral("SELECT COUNT(Recepta) FROM Recepty"),
                                                QStringLiteral("WHERE Recepta = :recepta AND %1 = '%2' ")
                                                    .arg(QLatin1String(kolumna), QLatin1String(wartosc))},
                                               {recepta});
    return !q->IsEmpty() && q->Fields(0).AsInteger() > 0;
}

QString StatusEWUS(int pacjent, const QDateTime& data) {
    auto q = Zapytanie();
    const QDateTime dzien(data.date(), QTime(0, 0));
    if (Wiersz(*q,
               {QStringLiteral("SELECT TEST_CWU FROM ODPOWIEDZI_EWUS"),
                QStringLiteral("WHERE pacjent = :pacjent AND Data_cwu >= :pocz AND Data_cwu < :kon"),
                QStringLiteral("ORDER BY Data_cwu DESC")},
               {pacjent, dzien, dzien.addDays(1)}))
        return DataDMY(data) + u' ' + OpisStatusuEWUS(Kolumna(*q, "TEST_CWU"), QString());
    return DataDMY(data) + QStringLiteral(" BRAK DANYCH UBEZPIECZENIA");
}

QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

QString Dopelnij(const QString& digits, int width) {
    return digits.size() > width ? digits.right(width) : PadLeft(digits, width, u'0');
}

// "Skladniki" lines "p1=p2=p3" as dashes, the package, then the summary and the notes.
QString OpisReceptury(const QString& receptura) {
    const TKvnParamList lista(receptura);
    QStringList linie = {QStringLiteral("Opakowanie ") +
                         lista.ReadAsString(QStringLiteral("Dane"), QStringLiteral("WielkoscOpakowania")) +
                         u' ' + lista.ReadAsString(QStringLiteral("Dane"), QStringLiteral("JednostkaMiary"))};
    for (const QString& linia : lista.ReadAsMemo(QStringLiteral("Skladniki")).split(u'\n')) {
        const QString l = linia.trimmed();
        if (l.isEmpty())
            continue;
        const QStringList czesci = l.split(u'=');
        linie << QStringLiteral("- ") + czesci.value(0) + QStringLiteral(" : ") + czesci.value(1) + u' ' +
                     czesci.value(2);
    }
    for (const char* sekcja : {"Podsumowanie", "Info"})
        for (const QString& linia : lista.SectionText(QString::fromLatin1(sekcja)).split(u'\n'))
            if (!linia.trimmed().isEmpty())
                linie << linia.trimmed().mid(1);
    return linie.join(u'\n');
}

} // namespace

KodyWystawcy KodyWystawcyRecepty(const QString& regon, const QString& symbol, const QDateTime& data) {
    const QString r = regon.trimmed();
    if (r.isEmpty() || symbol.trimmed().isEmpty() || r.size() != 9)
        return {};
    const QString r14 = r + QStringLiteral("000");
    const QString cyfry = DigitsOf(symbol);
    KodyWystawcy kody;
    QString kod = u'5' + r14 + Dopelnij(cyfry, 8) +
                  (data.isValid() ? data.date().toString(QStringLiteral("yyyyMMdd")) : QString());
    kody.KodWystawcy = kod.size() == 29 ? kod + CyfraKontrolna(kod) : QString();
    kod = u'2' + r14;
    kody.KodWystawcyKrotki = kod.size() == 13 ? kod + CyfraKontrolna(kod) : kod;
    kod = QStringLiteral("30") + Dopelnij(cyfry, 7);
    kody.KodLekarza = kod + CyfraKontrolna(kod);
    return kody;
}

void DodajPolaNumerowRecept(KvnDataSet& d) {
    AddFields(d, kPolaNumerow, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

QStringList ZaleznosciNumerowRecept() {
    return {QStringLiteral("OpisOsoby=Lekarz")};
}

void DodajPolaNaglowkaRecepty(KvnDataSet& d) {
    AddFields(d, kPolaNaglowka, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

QStringList ZaleznosciNaglowkaRecepty() {
    return {QStringLiteral("NazwaZakladu=ZAKLAD"), QStringLiteral("OsobyNazwImie=LEKARZ"),
            QStringLiteral("KodWystawcy=LEKARZ"), QStringLiteral("Choroba=Pobyt;zaklad;wizyta")};
}

void DodajPolaRecept(KvnDataSet& d) {
    AddFields(d, kPolaRecept, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

QStringList ZaleznosciRecept() {
    return {QStringLiteral("DataWystawienia=RECEPTA")};
}

void DodajPolaPustychRecept(KvnDataSet& d) {
    AddFields(d, kPolaPustych, KvnFieldKind::Calculated, KvnAddFields::Missing);
}

const char* const kKolumnaWykorzystania = "WYKORZYSTANO_ZAPISANE";

// A register's opening calculates every pool with the same fields and the same state: found by
// name once, not for each row.
struct PolaPuli {
    explicit PolaPuli(const TKvnFields& f)
        : obliczac(Stan(f, "CALCULATE", "NUMERYRECEPT")), typ(Pole(f, "TYPRECEPTY")),
          opisTypu(Pole(f, "OpisTypu")), lekarz(Pole(f, "LEKARZ")), start(Pole(f, "NR_START")),
          koniec(Pole(f, "NR_END")), wolny(Pole(f, "NR_WOLNY")), pula(Pole(f, "Pula")),
          zajete(Pole(f, "Zajete")), wolne(Pole(f, "Wolne")), zajeta(Pole(f, "PulaZajeta")),
          lp(Pole(f, "LP")), zapisane(Pole(f, kKolumnaWykorzystania)), wykorzystano(Pole(f, "Wykorzystano")),
          zaklad(Pole(f, "ZAKLAD")) {
        for (size_t i = 0; i < std::size(kPolaLekarzaPuli); ++i)
            polaLekarza[i] = Pole(f, kPolaLekarzaPuli[i]);
    }
    static TKvnField* Pole(const TKvnFields& f, const char* name) {
        return f.FindField(QString::fromLatin1(name));
    }
    static double Ile(const TKvnField* p) { return p && !p->IsNull() ? p->AsFloat() : 0; }
    static int Liczba(const TKvnField* p) { return p ? p->AsInteger() : 0; }
    static void Ustaw(TKvnField* p, const QVariant& value) {
        if (p)
            UstawPole(*p, value);
    }

    bool obliczac;
    TKvnField *typ, *opisTypu, *lekarz, *start, *koniec, *wolny, *pula, *zajete, *wolne, *zajeta, *lp,
        *zapisane, *wykorzystano, *zaklad;
    std::array<TKvnField*, std::size(kPolaLekarzaPuli)> polaLekarza{};
};

ZapytaniaPul::ZapytaniaPul() = default;
ZapytaniaPul::~ZapytaniaPul() = default;

void ZapytaniaPul::Otwarcie(bool trwa) {
    wOtwarciu = trwa;
    pola.reset();
}

void NumeryReceptOblicz(TKvnFields& f, ZapytaniaPul& zapytania) {
    if (zapytania.wOtwarciu && !zapytania.pola && f.Count() > 0)
        zapytania.pola = std::make_unique<PolaPuli>(f);
    std::optional<PolaPuli> wlasne;
    if (!zapytania.wOtwarciu || !zapytania.pola)
        wlasne.emplace(f);
    const PolaPuli& p = wlasne ? *wlasne : *zapytania.pola;
    if (!p.obliczac)
        return;
    p.Ustaw(p.opisTypu, OpisTypuRecepty(p.typ ? p.typ->AsString().trimmed() : QString()));
    LekarzPuli(f, zapytania, p.Liczba(p.lekarz), p.polaLekarza);
    const double start = p.Ile(p.start);
    const double koniec = p.Ile(p.koniec);
    const double wolny = p.Ile(p.wolny);
    const double pula = koniec - start + 1;
    const double zajete = wolny - start;
    p.Ustaw(p.pula, pula);
    p.Ustaw(p.zajete, zajete);
    p.Ustaw(p.wolne, pula - zajete);
    p.Ustaw(p.zajeta, wolny > koniec);
    // The headers of a stored pool's range are counted by the triggers of the headers as numbers
    // are given and taken back: reading the count is one row, however many prescriptions the pool
    // holds, and the register's opening reads them with the pools. A pool not stored yet, or whose
    // range is being changed, is counted over its range.
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    const int lp = p.Liczba(p.lp);
    std::optional<int> wykorzystano;
    if (zapytania.wOtwarciu) {
        if (p.zapisane && !p.zapisane->IsNull())
            wykorzystano = p.zapisane->AsInteger();
    } else {
        if (!zapytania.liczba)
            zapytania.liczba = Zapytanie();
        TKvnSqlQuery& liczba = *zapytania.liczba;
        baza.QuickExecSQL(liczba,
                          {QStringLiteral("SELECT Wykorzystano FROM NumeryRecept_Wykorzystanie"),
                           QStringLiteral("WHERE Lp = :lp AND Nr_start = :od AND Nr_end = :do")},
                          {lp, start, koniec});
        if (!liczba.IsEmpty())
            wykorzystano = liczba.Fields(0).AsInteger();
    }
    if (!wykorzystano) {
        if (!zapytania.zakres)
            zapytania.zakres = Zapytanie();
        baza.QuickExecSQL(
            *zapytania.zakres,
            {QStringLiteral("SELECT COUNT(*) FROM NaglowekRecepty WHERE Nr_NFZ BETWEEN :od AND :do")},
            {start, koniec});
        wykorzystano = zapytania.zakres->IsEmpty() ? 0 : zapytania.zakres->Fields(0).AsInteger();
    }
    p.Ustaw(p.wykorzystano, *wykorzystano);
    const int zaklad = p.Liczba(p.zaklad);
    if (zaklad > 0 && Moze(f, "NazwaZakladu"))
        Ustaw(f, "NazwaZakladu", OpisObiektuZapytaniem(*Zapytanie(), QStringLiteral("M"), zaklad));
}

void NaglowekReceptyOblicz(TKvnFields& f) {
    Ustaw(f, "OpisTypu", OpisTypu(f));
    const QString koordynacja = Tekst(f, "KOORDYNACJA");
    Ustaw(f, "OpisTypuDokumentu",
          !koordynacja.isEmpty() && koordynacja != u"P"
              ? PodmiotParams(0).ReadAsString(QStringLiteral("TypDowodu"), koordynacja)
              : QStringLiteral("Pesel"));
    const int zaklad = Liczba(f, "ZAKLAD");
    int firma = 0;
    if (zaklad > 0) {
        auto q = Zapytanie();
        if (Wiersz(
                *q,
                {QStringLiteral("SELECT nazwa, firma FROM Zaklady"), QStringLiteral("WHERE klucz = :klucz")},
                {zaklad})) {
            if (Moze(f, "NazwaZakladu"))
                Ustaw(f, "NazwaZakladu", Kolumna(*q, "NAZWA"));
            firma = q->FieldByName(QStringLiteral("FIRMA")).AsInteger();
        }
    }
    if (firma <= 0)
        firma = FirmaZaKlucz();
    Lekarz(f, true);
    if (!Stan(f, "CALCULATE", "MOBILE")) {
        const QString dokument = Tekst(f, "DOKUMENT");
        if (!dokument.isEmpty())
            Ustaw(f, "DokumentZKodem", dokument + CyfraKontrolna(dokument));
        Kody(f, firma, Czas(f, "DATAWYSTAWIENIA"));
        const int pobyt = Liczba(f, "POBYT");
        const int wizyta = Liczba(f, "WIZYTA");
        if (zaklad > 0 && pobyt > 0 && wizyta > 0 && Moze(f, "Choroba"))
            Ustaw(f, "Choroba", Choroba(pobyt, zaklad, wizyta));
        const int klucz = Liczba(f, "KLUCZ");
        if (klucz > 0) {
            if (MaPozycje(klucz, "Senior", "S"))
                Ustaw(f, "Senior", QStringLiteral("S"));
            if (MaPozycje(klucz, "Ciaza", "C"))
                Ustaw(f, "Ciaza", QStringLiteral("C"));
        }
        const int pacjent = Liczba(f, "PACJENT");
        const QDateTime wystawiona = Czas(f, "DATAWYSTAWIENIA");
        if (pacjent > 0 && wystawiona.isValid())
            Ustaw(f, "Opis_cwu_rec", StatusEWUS(pacjent, wystawiona));
    }
    const QDateTime realizacja = Czas(f, "DATAREALIZACJI");
    if (realizacja.isValid()) {
        QString format = DisplayDateFormat();
        if (format.isEmpty())
            format = QStringLiteral("yyyy-mm-dd");
        Ustaw(f, "OpisDatyRealizacji", KvnFormat::FormatDateTime(format, realizacja));
    } else {
        Ustaw(f, "OpisDatyRealizacji", QStringLiteral("X"));
    }
    const QString wydrukowana = Tekst(f, "WYDRUKOWANA");
    if (wydrukowana == u"T") {
        Ustaw(f, "OpisWydrukowania", QStringLiteral("WYDRUKOWANA"));
    } else if (wydrukowana == u"A") {
        Ustaw(f, "OpisWydrukowania", QStringLiteral("ANULOWANA"));
        Ustaw(f, "OpisAnulowania", QStringLiteral("ANULOWANA"));
        Ustaw(f, "OpisAnulowania1", QStringLiteral("A"));
    }
    QString opisP1;
    if (!Tekst(f, "P1_ID_ZADANIA").isEmpty())
        opisP1 = QStringLiteral("Recepta jest przetwarzana w P1, należy pobrać jej dane z P1");
    else if (!Tekst(f, "P1_KLUCZ").isEmpty())
        opisP1 = QStringLiteral("Recepta została wysłana i zaakceptowana w P1");
    else if (Czas(f, "P1_WYSLANO").isValid())
        opisP1 = QStringLiteral("Wystąpiły błędy wysyłki, trzeba ją ponownie wysłać do P1");
    Ustaw(f, "OpisP1", opisP1);
    Ustaw(f, "P1_PIN", Tekst(f, "P1_KOD_DOSTEPU").left(4));
}

void ReceptyOblicz(TKvnFields& f) {
    const int recepta = Liczba(f, "RECEPTA");
    const int pozycja = Liczba(f, "POZYCJA");
    auto q = Zapytanie();
    int wersja = 0;
    if (Stan(f, "CALCULATE", "MOBILE")) {
        if (recepta > 0 &&
            Wiersz(*q,
                   {QStringLiteral("SELECT DataWystawienia, lp, wydrukowana FROM NaglowekRecepty"),
                    QStringLiteral("WHERE klucz = :klucz")},
                   {recepta})) {
            const int lp = q->FieldByName(QStringLiteral("LP")).AsInteger();
            Ustaw(f, "LP", lp);
            Ustaw(f, "OpisLp", QStringLiteral("%1:%2").arg(lp).arg(pozycja));
            if (Kolumna(*q, "WYDRUKOWANA") == u"A")
                Ustaw(f, "OpisAnulowania1", QStringLiteral("A"));
        }
        return;
    }
    if (recepta > 0) {
        TdmDataBase::GlobalRequired().QuickExecSQL(
            *q,
            {QStringLiteral("SELECT MIN(Pozycja) FROM Recepty"), QStringLiteral("WHERE recepta = :recepta")},
            {recepta});
        const bool pierwsza = !q->IsEmpty() && !q->Fields(0).IsNull() && q->Fields(0).AsInteger() == pozycja;
        if (Wiersz(*q,
                   {QStringLiteral("SELECT DataWystawienia, DataRealizacji, lp, wydrukowana, P1_wersja FROM "
                                   "NaglowekRecepty"),
                    QStringLiteral("WHERE klucz = :klucz")},
                   {recepta})) {
            const int lp = q->FieldByName(QStringLiteral("LP")).AsInteger();
            wersja = q->FieldByName(QStringLiteral("P1_WERSJA")).AsInteger();
            const TKvnRecordField wystawienie = q->FieldByName(QStringLiteral("DATAWYSTAWIENIA"));
            const QDateTime wystawiona = wystawienie.IsNull() ? QDateTime() : wystawienie.AsDateTime();
            Ustaw(f, "LP", lp);
            if (pierwsza && wystawiona.isValid())
                Ustaw(f, "DATAWYSTAWIENIA", wystawiona);
            Ustaw(f, "OpisLp", QStringLiteral("%1:%2").arg(lp).arg(pozycja));
            if (Kolumna(*q, "WYDRUKOWANA") == u"A")
                Ustaw(f, "OpisAnulowania1", QStringLiteral("A"));
            if (Tekst(f, "R365") == u"T") {
                const TKvnRecordField realizacja = q->FieldByName(QStringLiteral("DATAREALIZACJI"));
                QDateTime od = wystawiona;
                if (!realizacja.IsNull() && (!od.isValid() || realizacja.AsDateTime() > od))
                    od = realizacja.AsDateTime();
                if (od.isValid())
                    Ustaw(f, "RealizacjaDo", QStringLiteral("Realizacja do ") + DataDMY(od.addDays(365)));
            }
        }
    }
    const QString receptura = Tekst(f, "RECEPTURA");
    if (!receptura.isEmpty())
        Ustaw(f, "OpisReceptury", OpisReceptury(receptura));
    const QString status = Tekst(f, "P1_STATUS");
    if (!status.isEmpty())
        Ustaw(f, "OpisStatusu", QStringLiteral("Status w P1 : ") + status);
    Ustaw(f, "P1_numer", NumerP1Recepty(pozycja, wersja, recepta));
}

QString NumerP1Recepty(int APozycja, int AWersja, int ARecepta) {
    return PadLeft(QStringLiteral("P%1W%2R%3").arg(APozycja).arg(AWersja).arg(ARecepta), 22, u'0');
}

void PusteReceptyOblicz(TKvnFields& f) {
    Ustaw(f, "OpisTypu", OpisTypu(f));
    Lekarz(f, true);
    int firma = 0;
    if (const TKvnProgram* program = TKvnProgram::Current(); program && program->OrgUnitKey() > 0) {
        auto q = Zapytanie();
        if (Wiersz(*q, {QStringLiteral("SELECT firma FROM Zaklady WHERE klucz = :klucz")},
                   {program->OrgUnitKey()}))
            firma = q->Fields(0).AsInteger();
    }
    if (firma <= 0)
        firma = FirmaZaKlucz();
    Kody(f, firma, Czas(f, "DATAWYSTAWIENIA"));
    if (Tekst(f, "WYDRUKOWANA") == u"T")
        Ustaw(f, "OpisWydrukowania", QStringLiteral("WYDRUKOWANA"));
}
