#include "sickleave/dZwolnieniaUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFields.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"

#include <QDateTime>
#include <algorithm>

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaZwolnien[] = {
    {"UbPesel", S, 11},
    {"UbImie", S, 20},
    {"UbNazwisko", S, 50},
    {"UbNazwiskoImie", S, 70},
    {"UbTypDowodu", S, 1},
    {"UbDowod", S, 13},
    {"UbDataUr", DT, 0},
    {"UbKodPoczt", S, 6},
    {"UbMiejscowosc", S, 40},
    {"UbUlica", S, 50},
    {"UbDom", S, 10},
    {"UbLokal", S, 5},
    {"OpDataUr", DT, 0},
    {"LekImie", S, 20},
    {"LekNazwisko", S, 50},
    {"LekSymbol", S, 50},
    {"LekOpis", S, 70},
    {"NazwaZakladu", S, 80},
    {"Dni", I, 0},
    {"DniOgolem", I, 0},
    {"Kontynuacja", B, 0},
    {"OpisKontynuacji", S, 60},
    {"SaDaneWysylki", B, 0},
    {"WyslanoDoZus", B, 0},
    {"SaDoWyslania", B, 0},
    {"SaBledy", B, 0},
    {"BrakNumeracji", B, 0},
    {"BrakPodpisu", B, 0},
    {"FirmyBezPUE", B, 0},
    {"OpisZmianZUS", S, 150},
    {"InformacjaDlaLekarza", S, 100},
    {"UbDataUrS", S, 10},
    {"OpDataUrS", S, 10},
    {"OdDniaS", S, 10},
    {"DoDniaS", S, 10},
    {"DataS", S, 10},
    {"SzpitalOdS", S, 10},
    {"SzpitalDoS", S, 10},
};

const KvnFieldSpec kPolaPlatnikow[] = {
    {"OpisPlatnika", S, 80}, {"IdPlatnika", S, 20}, {"RodzajIdentyfikatora", S, 1}, {"EOpis", S, 100},
    {"OpisAktualny", S, 15}, {"OpisPUE", S, 3},     {"OpisPowiadamianie", S, 3},
};

const KvnFieldSpec kPolaWysylek[] = {
    {"OpisPrzypadku", S, 100},
    {"OstatniaWysylka", B, 0},
};

const KvnFieldSpec kPolaDokumentow[] = {
    {"OpisStatusu", S, 20},
};

// A calculated field the record carries and may compute now.
TKvnField* Pole(TKvnFields& f, const char* name) {
    const QString pole = QString::fromLatin1(name);
    TKvnField* field = f.FindField(pole);
    return field && f.CanCalculate(pole) ? field : nullptr;
}

void Wpisz(TKvnFields& f, const char* name, const QVariant& value) {
    if (TKvnField* field = Pole(f, name))
        field->FValue = value;
}

QDateTime Moment(const TKvnFields& f, const char* name) {
    const TKvnField* field = f.FindField(QString::fromLatin1(name));
    return field && !field->IsNull() ? field->AsDateTime() : QDateTime();
}

QDate Dzien(const TKvnFields& f, const char* name) {
    return Moment(f, name).date();
}

// The whole days from the first to the last, both counted.
int DniOkresu(const QDate& od, const QDate& doDnia) {
    return od.isValid() && doDnia.isValid() ? int(od.daysTo(doDnia)) + 1 : 0;
}

QString DataTekst(const QDateTime& d) {
    return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.toString(QStringLiteral("dd.MM.yyyy"))
                                                         : QString();
}

bool CzytajWiersz(TKvnSqlQuery& q, const QVariantList& params) {
    q.Params = params;
    q.Open();
    return !q.IsEmpty();
}

// The row of a look-up by one key, read once per opening of the list; null when there is none.
const QVariantList* Wiersz(TZapytaniaZwolnien& z, TKvnSqlQuery& q, int klucz) {
    const auto klucze = std::pair<const void*, int>(&q, klucz);
    auto it = z.pamiec.find(klucze);
    if (it == z.pamiec.end()) {
        QVariantList wiersz;
        if (CzytajWiersz(q, {klucz}))
            for (int i = 0; i < q.FieldCount(); ++i)
                wiersz << q.Fields(i).Value();
        q.Close();
        it = z.pamiec.emplace(klucze, wiersz).first;
    }
    return it->second.isEmpty() ? nullptr : &it->second;
}

QString Kolumna(const QVariantList& w, int i) {
    return w.value(i).toString().trimmed();
}

QVariant Moment(const QVariantList& w, int i) {
    return w.value(i).isNull() ? QVariant() : QVariant(w.value(i).toDateTime());
}

std::unique_ptr<TKvnSqlQuery> Zapytanie(const QStringList& sql) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = sql;
    return q;
}

void Osoba(TKvnFields& f, TZapytaniaZwolnien& z) {
    const int pacjent = Liczba(f, "PACJENT");
    const int dlaKogo = Liczba(f, "DLAKOGO");
    const int osoba = dlaKogo > 0 ? dlaKogo : pacjent;
    if (!Pole(f, "UbPesel") || osoba <= 0)
        return;
    const QVariantList* wiersz = Wiersz(z, *z.pacjent, osoba);
    if (!wiersz)
        return;
    const QVariantList& q = *wiersz;
    const QString pesel = Kolumna(q, 0), nazwisko = Kolumna(q, 1), imie = Kolumna(q, 2), nip = Kolumna(q, 3);
    Wpisz(f, "UbPesel", pesel);
    Wpisz(f, "UbImie", imie);
    Wpisz(f, "UbNazwisko", nazwisko);
    Wpisz(f, "UbNazwiskoImie", nazwisko + u' ' + imie);
    Wpisz(f, "UbMiejscowosc", Kolumna(q, 7));
    Wpisz(f, "UbKodPoczt", Kolumna(q, 8));
    Wpisz(f, "UbUlica", Kolumna(q, 9));
    Wpisz(f, "UbDom", Kolumna(q, 10));
    Wpisz(f, "UbLokal", Kolumna(q, 11));
    Wpisz(f, "UbDataUr", Moment(q, 6));
    QString typ, dowod;
    if (pesel.isEmpty()) {
        if (!nip.isEmpty()) {
            typ = QStringLiteral("1");
            dowod = nip;
        } else if (Kolumna(q, 4) == u"2") {
            typ = QStringLiteral("2");
            dowod = Kolumna(q, 5);
        }
    }
    Wpisz(f, "UbTypDowodu", typ);
    Wpisz(f, "UbDowod", dowod);
    QVariant urodzony;
    if (osoba != pacjent && pacjent > 0)
        if (const QVariantList* w = Wiersz(z, *z.urodzony, pacjent))
            urodzony = Moment(*w, 0);
    Wpisz(f, "OpDataUr", urodzony);
}

void Lekarz(TKvnFields& f, TZapytaniaZwolnien& z) {
    const int lekarz = Liczba(f, "LEKARZ");
    const QVariantList* w = Pole(f, "LekOpis") && lekarz > 0 ? Wiersz(z, *z.lekarz, lekarz) : nullptr;
    if (!w)
        return;
    const QString imie = Kolumna(*w, 0), nazwisko = Kolumna(*w, 1);
    Wpisz(f, "LekImie", imie);
    Wpisz(f, "LekNazwisko", nazwisko);
    Wpisz(f, "LekSymbol", Kolumna(*w, 2));
    Wpisz(f, "LekOpis", nazwisko + u' ' + imie);
}

// The patient's certificates as they stand now.
void CzytajZbior(TZapytaniaZwolnien& z, int pacjent) {
    z.okresy.clear();
    z.zPlatnikami.clear();
    z.pacjentZbioru = pacjent;
    TKvnSqlQuery& q = *z.zwolnieniaPacjenta;
    q.Params = {pacjent};
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const auto moment = [&](int i) {
            return q.Fields(i).IsNull() ? QDateTime() : q.Fields(i).AsDateTime();
        };
        const QDateTime doDnia = moment(1);
        if (doDnia.isValid())
            z.okresy[q.Fields(2).AsString().trimmed()].push_back({moment(0), doDnia});
        if (q.Fields(4).AsInteger() > 0)
            z.zPlatnikami.insert(q.Fields(3).AsInteger());
    }
    q.Close();
    for (auto& [choroba, okresy] : z.okresy)
        std::stable_sort(okresy.begin(), okresy.end(),
                         [](const auto& a, const auto& b) { return a.doDnia < b.doDnia; });
}

// The days of the earlier certificates of the same patient and disease code that this one
// continues: each ends at most 60 days before the next begins; of several, the one ending last.
int DniPoprzednich(TKvnFields& f, TZapytaniaZwolnien& z) {
    const int pacjent = Liczba(f, "PACJENT");
    QDate poczatek = Dzien(f, "ODDNIA");
    if (pacjent <= 0 || !poczatek.isValid())
        return 0;
    if (z.pacjentZbioru != pacjent)
        CzytajZbior(z, pacjent);
    const auto kod = z.okresy.find(Tekst(f, "CHOROBA"));
    if (kod == z.okresy.end())
        return 0;
    const std::vector<TZapytaniaZwolnien::Okres>& okresy = kod->second;
    int suma = 0;
    // A chain never goes past as many links as the patient has certificates; the bound only
    // guards against a row whose first day follows its last.
    for (size_t krok = 0; krok <= okresy.size(); ++krok) {
        const QDateTime doNajpozniej(poczatek.addDays(-1), QTime(0, 0));
        // The one ending last on or before the day before the start, if within 60 days of it.
        const auto za = std::upper_bound(okresy.begin(), okresy.end(), doNajpozniej,
                                         [](const QDateTime& d, const auto& o) { return d < o.doDnia; });
        if (za == okresy.begin() || std::prev(za)->doDnia < QDateTime(poczatek.addDays(-61), QTime(0, 0)))
            break;
        const TZapytaniaZwolnien::Okres& poprzedni = *std::prev(za);
        const QDate od = poprzedni.od.date();
        suma += DniOkresu(od, poprzedni.doDnia.date());
        if (!od.isValid() || od >= poczatek)
            break;
        poczatek = od;
    }
    return suma;
}

void StanZus(TKvnFields& f, TZapytaniaZwolnien& z) {
    const int numer = Liczba(f, "NUMER");
    bool wyslanoDoZus = false, saDane = false, doWyslania = false, bledy = false, brakNumeracji = false,
         brakPodpisu = false, bezPue = false;
    QDateTime ostatnia;
    const int pacjent = Liczba(f, "PACJENT");
    if (pacjent > 0 && z.pacjentZbioru != pacjent)
        CzytajZbior(z, pacjent);
    // A certificate of this opening without payers has nothing at ZUS: no statement for it.
    const bool mozeMiecDane = pacjent <= 0 || z.zPlatnikami.contains(numer);
    if (numer > 0 && mozeMiecDane && CzytajWiersz(*z.stanZus, {numer})) {
        const TKvnSqlQuery& q = *z.stanZus;
        saDane = q.Fields(0).AsInteger() > 0;
        if (!q.Fields(1).IsNull())
            ostatnia = q.Fields(1).AsDateTime();
        wyslanoDoZus = q.Fields(2).AsInteger() > 0;
        doWyslania = q.Fields(3).AsInteger() > 0;
        bledy = q.Fields(4).AsInteger() > 0;
        brakNumeracji = q.Fields(5).AsInteger() > 0;
        brakPodpisu = q.Fields(6).AsInteger() > 0;
        bezPue = q.Fields(7).AsInteger() > 0;
    }
    Wpisz(f, "SaDaneWysylki", saDane);
    Wpisz(f, "WyslanoDoZus", wyslanoDoZus);
    Wpisz(f, "SaDoWyslania", doWyslania);
    Wpisz(f, "SaBledy", bledy);
    Wpisz(f, "BrakNumeracji", brakNumeracji);
    Wpisz(f, "BrakPodpisu", brakPodpisu);
    Wpisz(f, "FirmyBezPUE", bezPue);
    QString zmiany;
    const QDateTime zmieniano = Moment(f, "ZMIENIANO");
    if (numer > 0 && mozeMiecDane && zmieniano.isValid()) {
        QDateTime dokumenty = ostatnia;
        if (CzytajWiersz(*z.zmianyDokumentow, {numer}) && !z.zmianyDokumentow->Fields(0).IsNull()) {
            const QDateTime d = z.zmianyDokumentow->Fields(0).AsDateTime();
            if (!dokumenty.isValid() || d > dokumenty)
                dokumenty = d;
        }
        if (ostatnia.isValid() && ostatnia < zmieniano)
            zmiany = QStringLiteral("Zwolnienie zmieniano po wysyłce do ZUS");
        if (dokumenty.isValid() && dokumenty < zmieniano) {
            if (!zmiany.isEmpty())
                zmiany += QStringLiteral(", ");
            zmiany += QStringLiteral("Dane w dokumentach dla ZUS mogą być niezgodne ze zwolnieniem");
        }
    }
    Wpisz(f, "OpisZmianZUS", zmiany);
    const int przypadek = Liczba(f, "PRZYPADEK");
    QString informacja;
    if (QList<int>{2, 3, 5, 6, 7, 8, 9}.contains(przypadek) && !doWyslania && Tekst(f, "MAPROFILPUE") != u"T")
        informacja = QStringLiteral("Pacjenta należy powiadomić o anulowaniu zwolnienia");
    else if (bezPue)
        informacja = QStringLiteral("Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE");
    Wpisz(f, "InformacjaDlaLekarza", informacja);
}

} // namespace

void DodajPolaZwolnien(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaZwolnien);
}

QStringList ZaleznosciZwolnien() {
    QStringList linie;
    for (const char* pole :
         {"UbPesel", "UbImie", "UbNazwisko", "UbNazwiskoImie", "UbTypDowodu", "UbDowod", "UbDataUr",
          "UbKodPoczt", "UbMiejscowosc", "UbUlica", "UbDom", "UbLokal", "OpDataUr"})
        linie << QString::fromLatin1(pole) + QStringLiteral("=PACJENT;DLAKOGO");
    for (const char* pole : {"LekImie", "LekNazwisko", "LekSymbol", "LekOpis"})
        linie << QString::fromLatin1(pole) + QStringLiteral("=LEKARZ");
    linie << QStringLiteral("NazwaZakladu=ZAKLAD");
    return linie;
}

TZapytaniaZwolnien::TZapytaniaZwolnien()
    : pacjent(Zapytanie({QStringLiteral("SELECT"),
                         QStringLiteral("  Pesel, Nazwisko, Imie, Nip, TypDowodu, Dowod, DataUrodzenia, "),
                         QStringLiteral("  AdrMiejscowosc, AdrKodPocztowy, AdrUlica, AdrDom, AdrLokal"),
                         QStringLiteral("FROM Pacjenci"), QStringLiteral("WHERE klucz = :klucz")})),
      urodzony(Zapytanie({QStringLiteral("SELECT DataUrodzenia FROM Pacjenci WHERE klucz = :klucz")})),
      lekarz(Zapytanie({QStringLiteral("SELECT Imie, Nazwisko, Symbol FROM Osoby WHERE klucz = :lekarz")})),
      zaklad(Zapytanie({QStringLiteral("SELECT nazwa FROM zaklady WHERE klucz = :klucz")})),
      // The state of the exchange with ZUS in one round trip: only the payers still current
      // count, but what ZUS accepted counts for every payer.
      stanZus(Zapytanie(
          {QStringLiteral("SELECT"),
           QStringLiteral("  (SELECT COUNT(*) FROM Wysylka_zwolnienia W JOIN Platnicy_zwolnienia P"),
           QStringLiteral("     ON P.Numer = W.Numer AND P.Lp = W.Platnik"),
           QStringLiteral("     WHERE W.Numer = N.Numer AND COALESCE(P.Aktualny, 'T') IN ('', 'T')),"),
           QStringLiteral("  (SELECT MAX(W.Wyslano) FROM Wysylka_zwolnienia W JOIN Platnicy_zwolnienia P"),
           QStringLiteral("     ON P.Numer = W.Numer AND P.Lp = W.Platnik"),
           QStringLiteral("     WHERE W.Numer = N.Numer AND COALESCE(P.Aktualny, 'T') IN ('', 'T')),"),
           QStringLiteral("  (SELECT COUNT(W.Wysylka) FROM Wysylka_zwolnienia W"),
           QStringLiteral("     WHERE W.Numer = N.Numer AND W.Status = 'P'),"),
           QStringLiteral("  (SELECT COUNT(*) FROM Wysylka_zwolnienia W JOIN Platnicy_zwolnienia P"),
           QStringLiteral("     ON P.Numer = W.Numer AND P.Lp = W.Platnik"),
           QStringLiteral("     WHERE W.Numer = N.Numer AND COALESCE(P.Aktualny, 'T') IN ('', 'T')"),
           QStringLiteral("       AND W.Status IS DISTINCT FROM 'P'),"),
           QStringLiteral("  (SELECT COUNT(*) FROM Wysylka_zwolnienia W JOIN Platnicy_zwolnienia P"),
           QStringLiteral("     ON P.Numer = W.Numer AND P.Lp = W.Platnik"),
           QStringLiteral("     WHERE W.Numer = N.Numer AND COALESCE(P.Aktualny, 'T') IN ('', 'T')"),
           QStringLiteral("       AND W.Status IN ('O', 'B')),"),
           QStringLiteral("  (SELECT COUNT(*) FROM Dokumenty_zwolnienia D JOIN Platnicy_zwolnienia P"),
           QStringLiteral("     ON P.Numer = D.Numer AND P.Lp = D.Platnik"),
           QStringLiteral("     WHERE D.Numer = N.Numer AND COALESCE(P.Aktualny, 'T') IN ('', 'T')"),
           QStringLiteral("       AND D.Status IS DISTINCT FROM 'P'"),
           QStringLiteral("       AND (COALESCE(D.Seriadok, '') = '' OR COALESCE(D.Numerdok, '') = '')),"),
           QStringLiteral("  (SELECT COUNT(*) FROM Dokumenty_zwolnienia D JOIN Platnicy_zwolnienia P"),
           QStringLiteral("     ON P.Numer = D.Numer AND P.Lp = D.Platnik"),
           QStringLiteral("     WHERE D.Numer = N.Numer AND COALESCE(P.Aktualny, 'T') IN ('', 'T')"),
           QStringLiteral("       AND D.Status IS DISTINCT FROM 'P' AND D.Poryginal IS NULL),"),
           QStringLiteral("  (SELECT COUNT(*) FROM Platnicy_zwolnienia P"),
           QStringLiteral(
               "     WHERE P.Numer = N.Numer AND COALESCE(P.Aktualny, 'T') IN ('', 'T') AND P.Pue = 'N')"),
           QStringLiteral("FROM (SELECT CAST(:numer AS INTEGER) AS Numer FROM RDB$DATABASE) N")})),
      zmianyDokumentow(Zapytanie(
          {QStringLiteral("SELECT MAX(zmieniano) FROM Dokumenty_zwolnienia WHERE numer = :numer")})),
      pozniejszeWysylki(
          Zapytanie({QStringLiteral("SELECT COUNT(Wysylka) FROM Wysylka_zwolnienia WHERE numer = "
                                    ":numer AND platnik = :platnik AND wysylka > :wysylka")})),
      zwolnieniaPacjenta(
          Zapytanie({QStringLiteral("SELECT Z.OdDnia, Z.DoDnia, Z.Choroba, Z.Numer,"),
                     QStringLiteral("  (SELECT COUNT(*) FROM Platnicy_zwolnienia P WHERE P.Numer = Z.Numer)"),
                     QStringLiteral("FROM Zwolnienia Z WHERE Z.Pacjent = :pacjent")})) {}

TZapytaniaZwolnien::~TZapytaniaZwolnien() = default;

void PolaZwolnienia(TKvnFields& f, TZapytaniaZwolnien& z) {
    Osoba(f, z);
    Lekarz(f, z);
    const int zaklad = Liczba(f, "ZAKLAD");
    if (Pole(f, "NazwaZakladu") && zaklad > 0)
        if (const QVariantList* w = Wiersz(z, *z.zaklad, zaklad))
            Wpisz(f, "NazwaZakladu", Kolumna(*w, 0));
    const int dni = DniOkresu(Dzien(f, "ODDNIA"), Dzien(f, "DODNIA"));
    const int poprzednie = DniPoprzednich(f, z);
    Wpisz(f, "DniOgolem", dni + poprzednie);
    Wpisz(f, "Kontynuacja", poprzednie > 0);
    Wpisz(f, "OpisKontynuacji",
          poprzednie > 0 ? QStringLiteral("Razem %1 dni").arg(dni + poprzednie) : QString());
    StanZus(f, z);
    Wpisz(f, "Dni", dni);
    const std::pair<const char*, const char*> daty[] = {
        {"UbDataUrS", "UbDataUr"},  {"OpDataUrS", "OpDataUr"}, {"OdDniaS", "ODDNIA"},
        {"DoDniaS", "DODNIA"},      {"DataS", "DATA"},         {"SzpitalOdS", "SZPITALOD"},
        {"SzpitalDoS", "SZPITALDO"}};
    for (const auto& [tekst, data] : daty)
        Wpisz(f, tekst, DataTekst(Moment(f, data)));
}

namespace {

QString Slownik(const char* slownik, const QString& klucz) {
    return klucz.isEmpty() ? QString()
                           : PodmiotParams(0).ReadAsString(QString::fromLatin1(slownik), klucz).trimmed();
}

QString OpisPrzypadku(int przypadek) {
    return przypadek != 0 ? Slownik("ZwolnieniaPrzypadki", QString::number(przypadek)) : QString();
}

QString OpisStatusu(const TKvnFields& f) {
    return Slownik("StatusWysylkiZwolnienia", Tekst(f, "STATUS"));
}

QString TakNie(const TKvnFields& f, const char* pole) {
    return Tekst(f, pole) == u"T" ? QStringLiteral("Tak") : QStringLiteral("Nie");
}

} // namespace

void DodajPolaPlatnikowZwolnienia(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaPlatnikow);
}

void PolaPlatnika(TKvnFields& f) {
    QString opis = Tekst(f, "NAZWA");
    if (opis.isEmpty())
        opis = Tekst(f, "WRAZLIWY") == u"T" ? QStringLiteral("Płatnik wrażliwy")
                                            : (Tekst(f, "NAZWISKO") + u' ' + Tekst(f, "IMIE")).trimmed();
    Wpisz(f, "OpisPlatnika", opis);
    const QString nip = Tekst(f, "NIP"), pesel = Tekst(f, "PESEL");
    Wpisz(f, "IdPlatnika", !nip.isEmpty() ? nip : !pesel.isEmpty() ? pesel : Tekst(f, "PASZPORT"));
    Wpisz(f, "RodzajIdentyfikatora",
          !nip.isEmpty()     ? QStringLiteral("1")
          : !pesel.isEmpty() ? QStringLiteral("2")
                             : QStringLiteral("3"));
    const int przypadek = Liczba(f, "PRZYPADEK");
    const QString status = Tekst(f, "STATUS");
    QString e;
    if (przypadek != 0) {
        e = OpisPrzypadku(przypadek);
        AddText(e, QStringLiteral(", "), OpisStatusu(f));
    } else {
        e = QStringLiteral("Nie wysyłano do ZUS");
        if (!status.isEmpty() && status != u"D")
            AddText(e, QStringLiteral(", "), OpisStatusu(f));
    }
    Wpisz(f, "EOpis", e);
    Wpisz(f, "OpisAktualny",
          Tekst(f, "AKTUALNY") == u"N" ? QStringLiteral("Nieaktualny") : QStringLiteral("Aktualny"));
    Wpisz(f, "OpisPUE", TakNie(f, "PUE"));
    Wpisz(f, "OpisPowiadamianie", TakNie(f, "POWIADAMIANIE"));
}

void DodajPolaWysylekZwolnienia(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaWysylek);
}

void PolaWysylki(TKvnFields& f, TZapytaniaZwolnien& z) {
    QString opis = OpisPrzypadku(Liczba(f, "PRZYPADEK"));
    AddText(opis, QStringLiteral(", "), OpisStatusu(f));
    Wpisz(f, "OpisPrzypadku", opis);
    if (Pole(f, "OstatniaWysylka"))
        Wpisz(f, "OstatniaWysylka",
              CzytajWiersz(*z.pozniejszeWysylki,
                           {Liczba(f, "NUMER"), Liczba(f, "PLATNIK"), Liczba(f, "WYSYLKA")}) &&
                  z.pozniejszeWysylki->Fields(0).AsInteger() == 0);
}

void DodajPolaDokumentowZwolnienia(KvnDataSet& dataSet) {
    AddFields(dataSet, kPolaDokumentow);
}

void PolaDokumentu(TKvnFields& f) {
    Wpisz(f, "OpisStatusu", OpisStatusu(f));
}
