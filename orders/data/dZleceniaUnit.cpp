#include "orders/data/dZleceniaUnit.h"

#include "clinic/dRuchPrzychodniUnit.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"

#include <QDateTime>

namespace {

using namespace KvnFieldTypes;

const KvnFieldSpec kPolaZlecen[] = {
    {"NazwImie", S, 50},
    {"NAZWISKO", S, 50},
    {"IMIE", S, 20},
    {"PESEL", S, 11},
    {"ADRMIEJSCOWOSC", S, 40},
    {"ADRULICA", S, 50},
    {"ADRDOM", S, 10},
    {"ADRLOKAL", S, 5},
    {"Adres", S, 100},
    {"NazwImieAdres", S, 150},
    {"NazwaZakladu", S, 100},
    {"zlc_NazwaZakladu", S, 100},
    {"zlc_IdentZakladu", S, 15},
    {"wyk_NazwaZakladu", S, 100},
    {"wyk_GrupaZakladu", S, 1},
    {"Zlc_OsobyNazwisko", S, 50},
    {"Zlc_OsobyImie", S, 20},
    {"Zlc_OsobyNazwImie", S, 50},
    {"Zlc_OsobyPesel", S, 11},
    {"Zlc_OsobySymbol", S, 15},
    {"Zlc_OsobySpecjalnosci", S, 100},
    {"zlc_Zaklad_osoba", S, 150},
    {"wyk_OsobyNazwisko", S, 50},
    {"wyk_OsobyImie", S, 20},
    {"wyk_OsobyNazwImie", S, 50},
    {"wyk_OsobyPesel", S, 11},
    {"wyk_OsobySymbol", S, 15},
    {"Do_OsobyNazwisko", S, 50},
    {"Do_OsobyImie", S, 20},
    {"Do_OsobyNazwImie", S, 50},
    {"Do_OsobyPesel", S, 11},
    {"Do_OsobySymbol", S, 15},
    {"Do_OsobyIProcedura", S, 150},
    {"OpisStanu", S, 60},
    {"Skr_firma_opis", S, 150},
    {"Skr_firma_regon", S, 15},
    {"Skr_osoba_opis", S, 60},
    {"Skr_osoba_pesel", S, 11},
    {"Skr_osoba_prawo", S, 15},
    {"skr_osoba_typ_personelu", S, 3},
    {"Skr_zaklad_opis", S, 80},
    {"OpisChoroby", S, 200},
    {"OpisProcedury", S, 250},
    {"MKPM", S, 15},
    {"Symbol", S, 15},
    {"KodBadaniaNFZ", S, 15},
    {"OpisSkierowania", S, 150},
    {"OpisSerii", S, 1},
    {"OPIS_DOK_UBEZP_GMINA", S, 80},
    {"OpisTypu", S, 25},
    {"Mat_lab_pobral_opis", S, 50},
    {"OpisTypuWizyty", S, 30},
    {"OpisPlatnika", S, 30},
    {"OpisRodzaju", S, 25},
    {"SaPochodne", B, 0},
    {"SaProcedury", B, 0},
    {"OpisZlecenia", S, 80},
    {"blk_NazwaZakladu", S, 100},
    {"blk_OsobyNazwisko", S, 50},
    {"blk_OsobyImie", S, 20},
    {"blk_OsobyNazwImie", S, 50},
    {"blk_OsobyPesel", S, 11},
    {"blk_OsobySymbol", S, 15},
    {"blk_GrupaZakladu", S, 1},
    {"DataZlecenia", DT, 0},
    {"OpisZleceniaLekarskiego", S, 100},
    {"JestPodpis", B, 0},
    {"OpisPodpisu", S, 10},
    {"ZmianyPoPodpisie", B, 0},
    {"OpisDlaPielegniarki", S, 150},
    {"OpisNa_kiedy", S, 20},
    {"OpisPrzypadku", S, 10},
    {"ZNL_NazwImie", S, 80},
    {"ZNL_NazwImieTel", S, 100},
    {"OpisP1", S, 80},
    {"OpisStatusuP1", S, 30},
    {"OpisRodzajuP1", S, 60},
    {"DaneDostepuP1", S, 60},
    {"P1_PIN", S, 4},
    {"P1_numer", S, 22},
    {"ID_KOLCE_DILO", S, 15},
    {"P1", S, 1},
};

const KvnFieldSpec kPolaWykazu[] = {
    {"NazwImie", S, 50},
    {"Adres", S, 100},
    {"NazwImieAdres", S, 150},
    {"Do_osobyNazwImie", S, 50},
    {"OpisStanuSlownik", S, 60},
    {"OpisStanu", S, 60},
    {"OpisPilnosci", S, 30},
    {"OpisRodzajuIStanu", S, 60},
    {"Zlc_OsobaZaklad", S, 150},
    {"OpisTypuWizyty", S, 30},
    {"OpisPlatnika", S, 30},
    {"Zlc_osobyNazwiskoImie", S, 50},
    {"Na_kiedy_data", DT, 0},
    {"Dni_oczek_plan", I, 0},
    {"Dni_oczek_realizacja", I, 0},
    {"TelefonyZWykazu", S, 100},
    {"Na_kiedy_zaok", DT, 0},
    {"DOK_UBEZP_TYP_INSTYTUCJIUMOWY", S, 1},
    {"OpisChoroby", S, 200},
    {"OpisProcedury", S, 250},
    {"MKPM", S, 15},
    {"Symbol", S, 15},
    {"OpisProceduryIUwagi", S, 250},
    {"blk_NazwaZakladu", S, 100},
    {"blk_GrupaZakladu", S, 1},
    {"blk_OsobyNazwisko", S, 50},
    {"blk_OsobyImie", S, 20},
    {"blk_OsobyNazwImie", S, 50},
    {"blk_OsobyPesel", S, 11},
    {"blk_OsobySymbol", S, 15},
    {"SaUwagi", S, 1},
};

const KvnFieldSpec kPolaProcedur[] = {
    {"OpisProcedury", S, 250},    {"MKPM", S, 15}, {"Symbol", S, 15}, {"MKPMLubSymbol", S, 15},
    {"wyk_OsobyNazwImie", S, 50},
};

TKvnField* Cel(TKvnFields& f, const char* name) {
    return f.FindField(QString::fromLatin1(name));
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

QString Data(const QDateTime& value, QString format = {}) {
    if (!value.isValid())
        return {};
    if (format.isEmpty())
        format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    return KvnFormat::FormatDateTime(format, value);
}

QString Slownik(const char* section, const QString& key) {
    return key.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QString::fromLatin1(section), key);
}

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

std::unique_ptr<TKvnSqlQuery> Zapytanie() {
    return TdmDataBase::GlobalRequired().NewQuery();
}

bool Wiersz(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
    return TdmDataBase::GlobalRequired().IsRecord(query, sql, params);
}

int Licz(const QStringList& sql, const QVariantList& params) {
    auto query = Zapytanie();
    TdmDataBase::GlobalRequired().QuickExecSQL(*query, sql, params);
    return query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
}

QString Kolumna(const TKvnSqlQuery& q, const char* name) {
    return TranslatePolish(q.FieldByName(QString::fromLatin1(name)).AsString().trimmed(), false);
}

// The unit's name (and group or identifier) into the fields given.
void Zaklad(TKvnFields& f, int zaklad, const char* nazwa, const char* grupa, const char* ident = nullptr) {
    if (zaklad <= 0)
        return;
    auto q = Zapytanie();
    if (!Wiersz(*q, {QStringLiteral("SELECT * FROM Zaklady"), QStringLiteral("WHERE klucz = :klucz")},
                {zaklad}))
        return;
    UstawPoleZestawu(f, nazwa, Kolumna(*q, "NAZWA"));
    if (grupa)
        UstawPoleZestawu(f, grupa, Kolumna(*q, "GRUPA"));
    if (ident)
        UstawPoleZestawu(f, ident, Kolumna(*q, "IDENT"));
}

// The five person fields of a prefix (surname, first name, both, PESEL, symbol); the query stays on
// the person's row for more.
bool Osoba(TKvnFields& f, int osoba, const QString& prefix, TKvnSqlQuery& q) {
    if (osoba <= 0 ||
        !Wiersz(q, {QStringLiteral("SELECT * FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")}, {osoba}))
        return false;
    const QString nazwisko = Kolumna(q, "NAZWISKO");
    const QString imie = Kolumna(q, "IMIE");
    const auto ustaw = [&](const char* suffix, const QString& value) {
        UstawPoleZestawu(f, (prefix + QLatin1String(suffix)).toLatin1().constData(), value);
    };
    ustaw("Nazwisko", nazwisko);
    ustaw("Imie", imie);
    ustaw("NazwImie", nazwisko + u' ' + imie);
    ustaw("Pesel", Kolumna(q, "PESEL"));
    ustaw("Symbol", Kolumna(q, "SYMBOL"));
    return true;
}

void Osoba(TKvnFields& f, int osoba, const QString& prefix) {
    auto q = Zapytanie();
    Osoba(f, osoba, prefix, *q);
}

QString Specjalnosci(const TKvnSqlQuery& q) {
    QString tekst;
    const auto dodaj = [&](const QString& value) { AddText(tekst, QStringLiteral(", "), value); };
    const auto kolumna = [&](const char* name) {
        return q.FindField(QString::fromLatin1(name)) ? Kolumna(q, name) : QString();
    };
    dodaj(Slownik("SpecjalnosciLekarskie", kolumna("SPEC1")));
    dodaj(Slownik("SpecjalnosciLekarskie", kolumna("SPEC2")));
    dodaj(Slownik("WykazSpecjalnosci", kolumna("GRUPASPEC")));
    dodaj(kolumna("SPECJALNOSC"));
    return tekst.isEmpty() ? QString() : QStringLiteral("Specjalizacja ") + tekst;
}

// The patient's names and address from the record's own columns.
void NazwyPacjenta(TKvnFields& f) {
    const TKvnFieldsRecord rekord(f);
    UstawPoleZestawu(f, "NazwImie", NazwiskoImieRekordu(rekord));
    UstawPoleZestawu(f, "Adres", AdresRekordu(rekord));
    UstawPoleZestawu(f, "NazwImieAdres", NazwiskoImieAdresRekordu(rekord));
}

void Pacjent(TKvnFields& f) {
    const int pacjent = Liczba(f, "PACJENT");
    if (pacjent > 0) {
        auto q = Zapytanie();
        if (!Wiersz(*q, {QStringLiteral("SELECT * FROM Pacjenci"), QStringLiteral("WHERE klucz = :klucz")},
                    {pacjent}))
            return;
        PolaZapytaniaDoRekordu(*q, f);
    }
    NazwyPacjenta(f);
}

QString OpisStanu(const TKvnFields& f, bool zObslugiwanymi) {
    const QString stan = Tekst(f, "STAN");
    const QDateTime naKiedy = Czas(f, "NA_KIEDY");
    if (stan == u"D" && Tekst(f, "ANULOWANO") == u"T")
        return QStringLiteral("Anulowano");
    if (zObslugiwanymi && stan == u"O")
        return QStringLiteral("Obsługiwane");
    if (stan == u"D" && naKiedy.isValid() && naKiedy.date() < Dzis())
        return QStringLiteral("Nie zrealizowane");
    if (stan == u"D" && Tekst(f, "GOTOWOSC") == u"T")
        return QStringLiteral("Gotowy do wizyty");
    return Slownik("StanZlecenia", stan);
}

QString OpisTypuWizyty(const TKvnFields& f) {
    if (Liczba(f, "UTWORZYL") < 0)
        return Liczba(f, "PODTYP") == 1 ? QStringLiteral("wideo konsultacja")
                                        : QStringLiteral("e-rezerwacja");
    return Slownik("TypWizytyWGabinecie", Tekst(f, "TYPWIZYTY"));
}

QString OpisRodzajuP1(const QString& rodzaj) {
    static const QHash<QString, QString> opisy = {
        {QStringLiteral("SPC"), QStringLiteral("P1 - skier. do specjalisty")},
        {QStringLiteral("DGN"), QStringLiteral("P1 - skier. na bad. diagn.")},
        {QStringLiteral("ZBG"), QStringLiteral("P1 - skier. na zabieg")},
        {QStringLiteral("SZP"), QStringLiteral("P1 - skier. do szpitala")},
        {QStringLiteral("P1_RL"), QStringLiteral("P1 - pobrane do realizacji")},
        {QStringLiteral("P1_OD"), QStringLiteral("P1 - odmowa realizacji")},
    };
    return opisy.value(rodzaj);
}

// The signature state of a physician's drug order: the order's last item in the stay's signed
// document, or the latest change of the order and its drug positions.
void Podpis(TKvnFields& f) {
    const int klucz = Liczba(f, "KLUCZ");
    auto q = Zapytanie();
    QDateTime podpisano;
    QDateTime zmiana;
    if (klucz > 0 &&
        Wiersz(*q,
               {QStringLiteral("SELECT P.Utworzono, P.Ostatnia_zmiana"),
                QStringLiteral("FROM HistoriaXML H, PozycjeHistoriXML P"), QStringLiteral("WHERE"),
                QStringLiteral("  H.Pacjent = :pacjent AND H.Pobyt = :pobyt AND"),
                QStringLiteral("  H.Wizyta = 0 AND (H.Status_PE = 'T' OR H.Ostatni_lp_pe IS NOT NULL AND "
                               "H.Ostatni_lp_pe > 0) AND"),
                QStringLiteral("  P.HistoriaXML = H.Klucz AND P.Lp = "),
                QStringLiteral("    (SELECT MAX(P1.Lp) FROM PozycjeHistoriXML P1"),
                QStringLiteral("     WHERE"),
                QStringLiteral("       P1.HistoriaXML = H.Klucz AND P1.Rodzaj = 'PE' AND"),
                QStringLiteral("       P1.Typ_danych = 'SZL' AND"),
                QStringLiteral("       P1.Klucz_danych = :zlecenie)")},
               {Liczba(f, "PACJENT"), Liczba(f, "POBYT"), klucz})) {
        podpisano = q->FieldByName(QStringLiteral("UTWORZONO")).AsDateTime();
        zmiana = q->FieldByName(QStringLiteral("OSTATNIA_ZMIANA")).AsDateTime();
    } else {
        const auto pozniej = [&](const QDateTime& value) {
            if (value.isValid() && (!zmiana.isValid() || value > zmiana))
                zmiana = value;
        };
        pozniej(Czas(f, "UTWORZONO"));
        pozniej(Czas(f, "ZMIENIANO"));
        if (klucz > 0 &&
            Wiersz(*q,
                   {QStringLiteral("SELECT MAX(utworzono) AS U, MAX(zmieniano) AS Z FROM Poz_zlec_lekow"),
                    QStringLiteral("WHERE zlecenie = :zlecenie")},
                   {klucz})) {
            if (!q->FieldByName(QStringLiteral("U")).IsNull())
                pozniej(q->FieldByName(QStringLiteral("U")).AsDateTime());
            if (!q->FieldByName(QStringLiteral("Z")).IsNull())
                pozniej(q->FieldByName(QStringLiteral("Z")).AsDateTime());
        }
    }
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd HH:nn")
                                                         : DisplayDateFormat() + QStringLiteral(" HH:nn");
    QString tekst;
    if (podpisano.isValid()) {
        UstawPoleZestawu(f, "JestPodpis", true);
        UstawPoleZestawu(f, "OpisPodpisu", QStringLiteral("PODPISANE"));
        tekst = QStringLiteral("Podpisano ") + Data(podpisano, format);
        if (zmiana.isValid() && zmiana > podpisano) {
            UstawPoleZestawu(f, "ZmianyPoPodpisie", true);
            tekst += QStringLiteral(", zmieniano : ") + Data(zmiana, format);
        }
    } else {
        tekst = QStringLiteral("Ostatnie zmiany ") + Data(zmiana, format);
    }
    UstawPoleZestawu(f, "OpisZleceniaLekarskiego", tekst);
}

QString OpisPrzypadku(const TKvnFields& f) {
    const QString przypadek = Tekst(f, "PRZYPADEK");
    return przypadek == u"1"   ? QStringLiteral("Stabilny")
           : przypadek == u"2" ? QStringLiteral("Pilny")
                               : QStringLiteral(" ");
}

} // namespace

void DodajPolaZlecen(KvnDataSet& d) {
    AddFields(d, kPolaZlecen);
}

QStringList ZaleznosciZlecen() {
    return {QStringLiteral("OpisPacjenta=PACJENT"),
            QStringLiteral("NazwaZakladu=ZAKLAD"),
            QStringLiteral("zlc_NazwaZakladu=ZLC_ZAKLAD"),
            QStringLiteral("wyk_NazwaZakladu=WYK_ZAKLAD"),
            QStringLiteral("zlc_OpisOsoby=ZLC_OSOBA"),
            QStringLiteral("Do_OpisOsoby=DO_KOGO"),
            QStringLiteral("Do_OsobyNazwImie=DO_KOGO"),
            QStringLiteral("wyk_OpisOsoby=WYK_OSOBA"),
            QStringLiteral("OpisSerii=KONTYNUACJA"),
            QStringLiteral("OpisStanu=stan;na_kiedy"),
            QStringLiteral("OpisTypu=Typ"),
            QStringLiteral("Mat_lab_pobral_opis=Mat_lab_pobral"),
            QStringLiteral("OpisTypuWizyty=TypWizyty"),
            QStringLiteral("OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI"),
            QStringLiteral("OpisRodzaju=RODZAJ;WYK_DATA"),
            QStringLiteral("SaPochodne=Klucz"),
            QStringLiteral("OpisZlecenia=STAN;RODZAJ;NA_KIEDY;P1_rodzaj;P1_status"),
            QStringLiteral("OpisProcedury=Procedura"),
            QStringLiteral("blk_OpisOsoby=BLOK_DO_KOGO"),
            QStringLiteral("blk_NazwaZakladu=BLOK")};
}

void DodajPolaWykazuZlecen(KvnDataSet& d) {
    AddFields(d, kPolaWykazu);
}

QStringList ZaleznosciWykazuZlecen() {
    return {QStringLiteral("NazwImie=Nazwisko;Imie"),
            QStringLiteral("NazwImieAdres=Nazwisko;Imie;AdrMiejscowosc;AdrUlica"),
            QStringLiteral("OpisStanu=Stan"),
            QStringLiteral("Do_osobyNazwImie=Do_osobyNazwisko;Do_osobyImie"),
            QStringLiteral("TelefonyZWykazu=Pacjent"),
            QStringLiteral("OpisTypuWizyty=TypWizyty"),
            QStringLiteral("OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI")};
}

void DodajPolaProcedurZlecenia(KvnDataSet& d) {
    AddFields(d, kPolaProcedur);
}

QStringList ZaleznosciProcedurZlecenia() {
    return {QStringLiteral("OpisProcedury=Procedura"), QStringLiteral("wyk_OsobyNazwImie=wyk_osoba"),
            QStringLiteral("MKPM=Procedura"), QStringLiteral("Symbol=Procedura")};
}

void ZleceniaOblicz(TKvnFields& f) {
    const bool lekarskie = Stan(f, "CALCULATE", "ZLECENIALEKARSKIE");
    const QDateTime data = Czas(f, "DATA");
    UstawPoleZestawu(f, "DataZlecenia",
                     data.isValid() ? QVariant(QDateTime(data.date(), QTime(0, 0))) : QVariant());
    UstawPoleZestawu(f, "OpisPrzypadku", OpisPrzypadku(f));
    const int pacjent = Liczba(f, "PACJENT");
    if (!lekarskie && Moze(f, "OpisPacjenta") && pacjent != 0) {
        if (pacjent > 0) {
            Pacjent(f);
        } else if (pacjent == -1) {
            const QString osoba = Tekst(f, "ZNL_NAZWISKO") + u' ' + Tekst(f, "ZNL_IMIE");
            UstawPoleZestawu(f, "NazwImie", QStringLiteral("Znany Lekarz : ") + osoba);
            UstawPoleZestawu(f, "NazwImieAdres", QStringLiteral("Znany Lekarz : ") + osoba);
            UstawPoleZestawu(f, "ZNL_NazwImie", osoba);
            UstawPoleZestawu(f, "ZNL_NazwImieTel",
                             osoba + QStringLiteral(", tel. ") + Tekst(f, "ZNL_TELEFON"));
        }
    }
    if (Moze(f, "NazwaZakladu"))
        Zaklad(f, Liczba(f, "ZAKLAD"), "NazwaZakladu", nullptr, "zlc_IdentZakladu");
    if (!lekarskie) {
        if (Moze(f, "zlc_NazwaZakladu")) {
            const int zlcZaklad = Liczba(f, "ZLC_ZAKLAD");
            const int pobyt = Liczba(f, "POBYT");
            if (zlcZaklad > 0) {
                Zaklad(f, zlcZaklad, "zlc_NazwaZakladu", nullptr);
            } else if (pobyt > 0) {
                auto q = Zapytanie();
                if (Wiersz(
                        *q,
                        {QStringLiteral("SELECT rodzaj FROM Pobyty"), QStringLiteral("WHERE klucz = :klucz")},
                        {pobyt})) {
                    const QString rodzaj = Kolumna(*q, "RODZAJ");
                    if (rodzaj == u"T")
                        UstawPoleZestawu(f, "zlc_NazwaZakladu", QStringLiteral("Internet"));
                    else if (rodzaj == u"Z")
                        UstawPoleZestawu(f, "zlc_NazwaZakladu", QStringLiteral("Znany Lekarz"));
                }
            }
        }
        if (Moze(f, "wyk_NazwaZakladu"))
            Zaklad(f, Liczba(f, "WYK_ZAKLAD"), "wyk_NazwaZakladu", "wyk_GrupaZakladu");
        if (Moze(f, "blk_NazwaZakladu"))
            Zaklad(f, Liczba(f, "BLOK"), "blk_NazwaZakladu", "blk_GrupaZakladu");
    }
    if (Moze(f, "zlc_OpisOsoby")) {
        auto q = Zapytanie();
        if (Osoba(f, Liczba(f, "ZLC_OSOBA"), QStringLiteral("Zlc_Osoby"), *q))
            UstawPoleZestawu(f, "Zlc_OsobySpecjalnosci", Specjalnosci(*q));
    }
    QString zakladOsoba = Tekst(f, "Zlc_OsobyNazwImie");
    AddText(zakladOsoba, QStringLiteral(", "), Tekst(f, "zlc_NazwaZakladu"));
    UstawPoleZestawu(f, "zlc_Zaklad_osoba", zakladOsoba);

    const QString typ = Tekst(f, "TYP");
    const QString rodzaj = Tekst(f, "RODZAJ");
    const QString stan = Tekst(f, "STAN");
    const QDateTime naKiedy = Czas(f, "NA_KIEDY");
    const int klucz = Liczba(f, "KLUCZ");
    if (lekarskie) {
        Podpis(f);
        const QDateTime wykData = Czas(f, "WYK_DATA");
        const bool przed =
            data.isValid() && data.date() < Dzis() && (!wykData.isValid() || wykData.date() < Dzis());
        UstawPoleZestawu(f, "OpisStanu",
                         stan == u"D" ? QStringLiteral("BIEŻĄCE")
                         : przed      ? QStringLiteral("ZAMKNIĘTE")
                                      : QStringLiteral("DOSTĘPNE"));
    } else {
        const int procedura = Liczba(f, "PROCEDURA");
        if (Moze(f, "OpisProcedury") && procedura > 0) {
            auto q = Zapytanie();
            if (Wiersz(*q,
                       {QStringLiteral("SELECT MKPM, Symbol, Nazwa, KodBadaniaNFZ FROM Procedury"),
                        QStringLiteral("WHERE klucz = :klucz")},
                       {procedura})) {
                UstawPoleZestawu(f, "OpisProcedury", Kolumna(*q, "NAZWA"));
                UstawPoleZestawu(f, "MKPM", Kolumna(*q, "MKPM"));
                UstawPoleZestawu(f, "Symbol", Kolumna(*q, "SYMBOL"));
                UstawPoleZestawu(f, "KodBadaniaNFZ", Kolumna(*q, "KODBADANIANFZ"));
            }
        }
        if (Moze(f, "Do_OpisOsoby"))
            Osoba(f, Liczba(f, "DO_KOGO"), QStringLiteral("Do_Osoby"));
        if (typ != u"P") {
            UstawPoleZestawu(f, "Do_OsobyIProcedura", Tekst(f, "Do_OsobyNazwImie"));
            QString opis = Tekst(f, "wyk_NazwaZakladu");
            AddText(opis, QStringLiteral(", "), Tekst(f, "Do_OsobyNazwImie"));
            UstawPoleZestawu(f, "OpisDlaPielegniarki", opis);
        } else {
            QString opis = QStringLiteral("Dla pielęgniarki");
            AddText(opis, QStringLiteral(" - "), Tekst(f, "OpisProcedury"));
            UstawPoleZestawu(f, "Do_OsobyIProcedura", opis);
            UstawPoleZestawu(f, "OpisDlaPielegniarki", opis);
        }
        if (Moze(f, "wyk_OpisOsoby"))
            Osoba(f, Liczba(f, "WYK_OSOBA"), QStringLiteral("wyk_Osoby"));
        if (Moze(f, "blk_OpisOsoby"))
            Osoba(f, Liczba(f, "BLOK_DO_KOGO"), QStringLiteral("blk_Osoby"));
        if (Moze(f, "SaProcedury") && klucz > 0 && pacjent > 0 && typ == u"P" && rodzaj == u"S")
            UstawPoleZestawu(f, "SaProcedury",
                             Licz({QStringLiteral("SELECT COUNT(Klucz) FROM Historia"),
                                   QStringLiteral("WHERE pacjent = :pac AND zlecenie = :zlec")},
                                  {pacjent, klucz}) > 0);
        if (Moze(f, "SaPochodne") && klucz > 0 && pacjent > 0 && typ == u"L" && rodzaj == u"S")
            UstawPoleZestawu(
                f, "SaPochodne",
                Licz({QStringLiteral("SELECT COUNT(Klucz) FROM Zlecenia"),
                      QStringLiteral(
                          "WHERE typ = 'L' AND rodzaj = 'J' AND pacjent = :pac AND kontynuacja = :kon")},
                     {pacjent, klucz}) > 0);
        const int pobral = Liczba(f, "MAT_LAB_POBRAL");
        if (Moze(f, "Mat_lab_pobral_opis") && pobral > 0) {
            auto q = Zapytanie();
            if (Wiersz(*q,
                       {QStringLiteral("SELECT Nazwisko, Imie FROM Osoby"),
                        QStringLiteral("WHERE klucz = :klucz")},
                       {pobral}))
                UstawPoleZestawu(f, "Mat_lab_pobral_opis",
                                 Kolumna(*q, "NAZWISKO") + u' ' + Kolumna(*q, "IMIE"));
        }
        SkierowaniaOblicz(f);
        // The referral routine describes the case in its own words; an order keeps its own.
        UstawPoleZestawu(f, "OpisPrzypadku", OpisPrzypadku(f));

        if (Moze(f, "OpisTypuWizyty"))
            UstawPoleZestawu(f, "OpisTypuWizyty", OpisTypuWizyty(f));
        if (Moze(f, "OpisPlatnika"))
            UstawPoleZestawu(f, "OpisPlatnika",
                             Slownik("DokUbezp_TypPlatnika", Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI")));
        const QString p1Rodzaj = Tekst(f, "P1_RODZAJ");
        const QString opisP1 = OpisRodzajuP1(p1Rodzaj);
        if (!opisP1.isEmpty())
            UstawPoleZestawu(f, "OpisRodzajuP1", opisP1);
        UstawPoleZestawu(f, "P1_PIN", Tekst(f, "P1_KOD_DOSTEPU").left(4));
        UstawPoleZestawu(f, "P1_numer", QStringLiteral("S") + PadLeft(QString::number(klucz), 21, u'0'));
        UstawPoleZestawu(f, "OpisStanu", OpisStanu(f, true));
        UstawPoleZestawu(f, "OpisTypu", Slownik("TypZlecenia", typ));
        UstawPoleZestawu(f, "OpisSerii", Liczba(f, "KONTYNUACJA") > 0 ? QStringLiteral("S") : QString());
        if (Moze(f, "OpisRodzaju"))
            UstawPoleZestawu(f, "OpisRodzaju",
                             rodzaj != u"S" ? Slownik("PilnoscZlecenia", Tekst(f, "PILNOSC"))
                                            : QStringLiteral("Stałe do ") + Data(naKiedy));
        if (Moze(f, "OpisZlecenia")) {
            QString opis;
            if (stan == u"W" || rodzaj != u"S") {
                opis = Tekst(f, "OpisStanu");
                if (!p1Rodzaj.isEmpty())
                    opis = Tekst(f, "OpisRodzajuP1") + QStringLiteral(", ") + opis;
            } else if (Liczba(f, "CO_DNI") < 1) {
                opis = QStringLiteral("Stałe do ") + Data(naKiedy);
            } else {
                opis = QStringLiteral("Do ") + Data(naKiedy) + QStringLiteral(" co dni ") +
                       QString::number(Liczba(f, "CO_DNI"));
            }
            UstawPoleZestawu(f, "OpisZlecenia", opis);
        }
    }
    UstawPoleZestawu(f, "OpisNa_kiedy",
                     (rodzaj != u"S" ? QStringLiteral("Na ") : QStringLiteral("Stałe do ")) + Data(naKiedy));
    if (!Tekst(f, "P1_ID_ZADANIA").isEmpty())
        UstawPoleZestawu(f, "OpisP1",
                         QStringLiteral("Skierowanie zostało wysłane i oczekuje na akceptację w P1"));
    else if (!Tekst(f, "P1_KLUCZ").isEmpty())
        UstawPoleZestawu(f, "OpisP1", QStringLiteral("Skierowanie zostało wysłane i zaakceptowane w P1"));
    if (!Tekst(f, "P1_STATUS").isEmpty())
        UstawPoleZestawu(f, "OpisStatusuP1", QStringLiteral("Status w P1 : ") + Tekst(f, "P1_STATUS"));
    QString dostep;
    if (!Tekst(f, "P1_KOD_DOSTEPU").isEmpty())
        dostep = QStringLiteral("kod P1 : ") + Tekst(f, "P1_KOD_DOSTEPU");
    if (!Tekst(f, "P1_KLUCZ").isEmpty())
        AddText(dostep, QStringLiteral(", "), QStringLiteral("klucz P1 : ") + Tekst(f, "P1_KLUCZ"));
    UstawPoleZestawu(f, "DaneDostepuP1", dostep);
    if (!Tekst(f, "SKR_ROOT").isEmpty() && !Tekst(f, "SKR_EXTENSION").isEmpty())
        UstawPoleZestawu(f, "P1", QStringLiteral("E"));
    UstawPoleZestawu(f, "ID_KOLCE_DILO",
                     Tekst(f, "ID_KOLCE").isEmpty() ? Tekst(f, "ID_DILO") : Tekst(f, "ID_KOLCE"));
}

QDateTime ZaokraglijNaKiedy(const QDateTime& naKiedy, const QString& zaokraglenie, const QDateTime& dyzurOd,
                            const QDateTime& dyzurDo, int limitMinut, int jednorazowo) {
    if (dyzurDo.isValid() && naKiedy >= dyzurDo && jednorazowo >= 2)
        return dyzurDo.addSecs(-60LL * limitMinut);
    const QString krok = zaokraglenie.trimmed().isEmpty() ? QStringLiteral("15") : zaokraglenie.trimmed();
    const QTime czas = naKiedy.time();
    int minuty = czas.minute();
    if (krok == u"10" || krok == u"15" || krok == u"20" || krok == u"30")
        minuty -= minuty % krok.toInt();
    else if (krok == u"60")
        minuty = 0;
    QDateTime wynik(naKiedy.date(), QTime(czas.hour(), minuty));
    if (dyzurOd.isValid() && wynik < dyzurOd)
        wynik = dyzurOd;
    return wynik;
}

void WykazZlecenOblicz(TKvnFields& f) {
    const int pacjent = Liczba(f, "PACJENT");
    if (pacjent == -1) {
        const QString osoba =
            QStringLiteral("Znany Lekarz : ") + Tekst(f, "ZNL_NAZWISKO") + u' ' + Tekst(f, "ZNL_IMIE");
        UstawPoleZestawu(f, "NazwImie", osoba);
        UstawPoleZestawu(f, "NazwImieAdres", osoba);
    } else {
        NazwyPacjenta(f);
    }
    UstawPoleZestawu(f, "Do_osobyNazwImie", Tekst(f, "DO_OSOBYNAZWISKO") + u' ' + Tekst(f, "DO_OSOBYIMIE"));
    UstawPoleZestawu(f, "OpisStanuSlownik", Slownik("StanZlecenia", Tekst(f, "STAN")));
    if (Stan(f, "CALCULATE", "MOBILE"))
        return;
    const QString stan = Tekst(f, "STAN");
    const QString rodzaj = Tekst(f, "RODZAJ");
    const QDateTime data = Czas(f, "DATA");
    const QDateTime naKiedy = Czas(f, "NA_KIEDY");
    const QDateTime wykData = Czas(f, "WYK_DATA");
    const QString opisStanu = OpisStanu(f, false);
    UstawPoleZestawu(f, "OpisStanu", opisStanu);
    UstawPoleZestawu(f, "OpisPilnosci", Slownik("PilnoscZlecenia", Tekst(f, "PILNOSC")));
    if (TKvnField* rodzajIStan = Cel(f, "OpisRodzajuIStanu")) {
        const QString dzien = QStringLiteral("dd/mm/yyyy");
        QString opis;
        if (rodzaj != u"S") {
            opis = opisStanu;
            if (stan == u"D")
                opis += QStringLiteral(" na ") + Data(naKiedy, dzien);
            else if (stan == u"W")
                opis += u' ' + Data(wykData, dzien);
        } else {
            opis = QStringLiteral("Stałe do ") + Data(naKiedy, dzien);
        }
        rodzajIStan->FValue = opis;
    }
    QString osobaZaklad = Tekst(f, "ZLC_OSOBYNAZWISKO") + u' ' + Tekst(f, "ZLC_OSOBYIMIE");
    AddText(osobaZaklad, QStringLiteral(", "), Tekst(f, "ZLC_NAZWAZAKLADU"));
    UstawPoleZestawu(f, "Zlc_OsobaZaklad", osobaZaklad);
    if (Moze(f, "OpisTypuWizyty"))
        UstawPoleZestawu(f, "OpisTypuWizyty", OpisTypuWizyty(f));
    if (Moze(f, "OpisPlatnika"))
        UstawPoleZestawu(f, "OpisPlatnika",
                         Slownik("DokUbezp_TypPlatnika", Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI")));
    UstawPoleZestawu(f, "Zlc_osobyNazwiskoImie",
                     Tekst(f, "ZLC_OSOBYNAZWISKO") + u' ' + Tekst(f, "ZLC_OSOBYIMIE"));
    UstawPoleZestawu(f, "Na_kiedy_data",
                     naKiedy.isValid() ? QVariant(QDateTime(naKiedy.date(), QTime(0, 0))) : QVariant());
    const auto dni = [&](const QDateTime& koniec) {
        return data.isValid() && koniec.isValid() && data.date() < koniec.date()
                   ? int(data.date().daysTo(koniec.date()))
                   : 0;
    };
    UstawPoleZestawu(f, "Dni_oczek_plan", dni(naKiedy));
    UstawPoleZestawu(f, "Dni_oczek_realizacja", dni(wykData));
    if (Moze(f, "TelefonyZWykazu") && Stan(f, "PACJENT", "PELNEDANE") && pacjent > 0) {
        auto q = Zapytanie();
        TdmDataBase::GlobalRequired().QuickExecSQL(
            *q,
            {QStringLiteral("SELECT telefon FROM Telefony"), QStringLiteral("WHERE"),
             QStringLiteral("  typDotyczy = 'C' AND dotyczy = :dotyczy AND"),
             QStringLiteral("  (aktualny IS NULL OR aktualny <> 'N')")},
            {pacjent});
        QStringList telefony;
        for (; !q->Eof(); q->Next())
            telefony << Kolumna(*q, "TELEFON");
        UstawPoleZestawu(f, "TelefonyZWykazu", telefony.join(QStringLiteral(", ")));
    }
    const int dyzur = Liczba(f, "DYZUR");
    if (Moze(f, "Na_kiedy_zaok") && Stan(f, "CALCULATE", "NA_KIEDY_ZAOK") && dyzur > 0 && naKiedy.isValid()) {
        auto q = Zapytanie();
        if (Wiersz(*q,
                   {QStringLiteral(
                        "SELECT ZaokraglenieMinut, data_od, data_do, limit_w, jednorazowo FROM Dyzur"),
                    QStringLiteral("WHERE klucz = :klucz")},
                   {dyzur})) {
            const auto czas = [&](const char* name) {
                const TKvnRecordField pole = q->FieldByName(QString::fromLatin1(name));
                return pole.IsNull() ? QDateTime() : pole.AsDateTime();
            };
            UstawPoleZestawu(f, "Na_kiedy_zaok",
                             ZaokraglijNaKiedy(naKiedy, Kolumna(*q, "ZAOKRAGLENIEMINUT"), czas("DATA_OD"),
                                               czas("DATA_DO"),
                                               q->FieldByName(QStringLiteral("LIMIT_W")).AsInteger(),
                                               q->FieldByName(QStringLiteral("JEDNORAZOWO")).AsInteger()));
        }
    }
    const QString platnik = Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI");
    UstawPoleZestawu(f, "DOK_UBEZP_TYP_INSTYTUCJIUMOWY",
                     Liczba(f, "SKR_FIRMA") != 0 && platnik == u"P" ? QStringLiteral("U") : platnik);
    OpisICD10Rekordu(f, QStringLiteral("CHOROBA"), QStringLiteral("OpisChoroby"));
    const QString uwagi = JoinLines(Tekst(f, "UWAGI"), QStringLiteral(" "));
    const int procedura = Liczba(f, "PROCEDURA");
    if (procedura > 0) {
        auto q = Zapytanie();
        if (Wiersz(*q,
                   {QStringLiteral("SELECT MKPM, Symbol, Nazwa FROM Procedury"),
                    QStringLiteral("WHERE klucz = :klucz")},
                   {procedura})) {
            UstawPoleZestawu(f, "OpisProcedury", Kolumna(*q, "NAZWA"));
            UstawPoleZestawu(f, "MKPM", Kolumna(*q, "MKPM"));
            UstawPoleZestawu(f, "Symbol", Kolumna(*q, "SYMBOL"));
        }
        const QString opis = Tekst(f, "OpisProcedury");
        UstawPoleZestawu(f, "OpisProceduryIUwagi",
                         uwagi.isEmpty() ? opis : opis + QStringLiteral(" (") + uwagi + u')');
    } else {
        UstawPoleZestawu(f, "OpisProceduryIUwagi", uwagi);
    }
    Zaklad(f, Liczba(f, "BLOK"), "blk_NazwaZakladu", "blk_GrupaZakladu");
    Osoba(f, Liczba(f, "BLOK_DO_KOGO"), QStringLiteral("blk_Osoby"));
    UstawPoleZestawu(f, "SaUwagi", uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
}

void ProceduryZleceniaOblicz(TKvnFields& f) {
    const int procedura = Liczba(f, "PROCEDURA");
    if (Moze(f, "OpisProcedury") && procedura > 0) {
        auto q = Zapytanie();
        if (Wiersz(*q,
                   {QStringLiteral("SELECT MKPM, Symbol, Nazwa FROM Procedury"),
                    QStringLiteral("WHERE klucz = :klucz")},
                   {procedura})) {
            UstawPoleZestawu(f, "OpisProcedury", Kolumna(*q, "NAZWA"));
            UstawPoleZestawu(f, "MKPM", Kolumna(*q, "MKPM"));
            UstawPoleZestawu(f, "Symbol", Kolumna(*q, "SYMBOL"));
            UstawPoleZestawu(f, "MKPMLubSymbol",
                             Kolumna(*q, "MKPM").isEmpty() ? Kolumna(*q, "SYMBOL") : Kolumna(*q, "MKPM"));
        }
    }
    const int osoba = Liczba(f, "WYK_OSOBA");
    if (Moze(f, "wyk_OsobyNazwImie") && osoba > 0) {
        auto q = Zapytanie();
        if (Wiersz(
                *q,
                {QStringLiteral("SELECT Nazwisko, Imie FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
                {osoba}))
            UstawPoleZestawu(f, "wyk_OsobyNazwImie", Kolumna(*q, "NAZWISKO") + u' ' + Kolumna(*q, "IMIE"));
    }
}

void ZleceniaTestDanych(TKvnFields&, TKvnDataSetTestMode, QString&, TKvnDataSetTestResult&) {}
