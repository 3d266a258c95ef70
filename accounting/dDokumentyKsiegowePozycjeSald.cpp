#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <functional>
#include <utility>
#include <vector>

// The items of the balances as at a date: each item with its document and party, and what its
// balance comes to by then, computed once per balance (the items of one balance follow each
// other).

namespace {

using ksiegi::JestData;
using ksiegi::TPolaWiersza;

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType K = KvnFieldType::Currency;
constexpr KvnFieldType D = KvnFieldType::DateTime;

const QString kPorzadekDomyslny =
    QStringLiteral("PS.Dotyczy, PS.TypDotyczy, PS.Data_wyst, PS.Symbol, PS.Saldo");

const QStringList kPozycjeSald = {
    QStringLiteral(
        "SELECT PS.*, S.Nota, S.Symbol AS SymbolSalda, S.Rozliczone, S.Wlt_rozliczone, S.Odsetki,"),
    QStringLiteral("  D.Definicja, D.Zaklad, D.Oryginal, D.Typ, D.Typ_dokum, D.Nr_dokum, D.Rok AS Dok_rok,"),
    QStringLiteral("  D.Miesiac AS Dok_miesiac, D.Data_rej AS Dok_data_rej, D.Opis, D.Dane,")};

// The columns of each kind of party: a patient's, a person's, a firm's.
struct TKolumnyStrony {
    const char* typ;
    std::vector<std::pair<const char*, const char*>> kolumny;
};
const TKolumnyStrony kKolumnyStron[] = {{"C",
                                         {{"P.Nazwisko", "Nazwisko"},
                                          {"P.Imie", "Imie"},
                                          {"P.Pesel", "Pesel"},
                                          {"P.AdrKodPocztowy", "AdrKodPocztowy"},
                                          {"P.AdrMiejscowosc", "AdrMiejscowosc"},
                                          {"P.AdrUlica", "AdrUlica"},
                                          {"P.AdrDom", "AdrDom"},
                                          {"P.AdrLokal", "AdrLokal"}}},
                                        {"P",
                                         {{"O.Nazwisko", "OsobyNazwisko"},
                                          {"O.Imie", "OsobyImie"},
                                          {"O.Pesel", "OsobyPesel"},
                                          {"O.Symbol", "OsobySymbol"}}},
                                        {"K",
                                         {{"F.Nazwa", "Fr_nazwa"},
                                          {"F.Grupa", "Fr_grupa"},
                                          {"F.Nip", "Fr_nip"},
                                          {"F.Ue_kraj", "Fr_ue_kraj"},
                                          {"F.Ue_nip", "Fr_ue_nip"},
                                          {"F.AdrKodPocztowy", "Fr_AdrKodPocztowy"},
                                          {"F.AdrMiejscowosc", "Fr_AdrMiejscowosc"},
                                          {"F.AdrUlica", "Fr_AdrUlica"},
                                          {"F.AdrDom", "Fr_AdrDom"},
                                          {"F.AdrLokal", "Fr_AdrLokal"}}}};

// A kind's columns, or empty ones of the same names where the list holds no party of that kind:
// its table is then not joined, and the rows the engine sorts stay narrow.
QString KolumnyStrony(const TKolumnyStrony& strona, bool puste) {
    QStringList kolumny;
    for (const auto& [wyrazenie, nazwa] : strona.kolumny)
        kolumny << (puste ? QStringLiteral("CAST(NULL AS VARCHAR(1))") : QString::fromLatin1(wyrazenie)) +
                       QStringLiteral(" AS ") + QString::fromLatin1(nazwa);
    return QStringLiteral("  ") + kolumny.join(QStringLiteral(", "));
}

// Postcode and town, then the street with the house and flat, from the row's columns named in
// that order (a column the row lacks reads as empty).
QString AdresWiersza(const std::function<QString(const char*)>& t, const char* const (&kolumny)[5]) {
    QString adres = t(kolumny[0]);
    AddText(adres, QStringLiteral(" "), t(kolumny[1]));
    adres = adres.trimmed();
    QString ulica = t(kolumny[2]);
    AddText(ulica, QStringLiteral(" "), t(kolumny[3]));
    AddText(ulica, QStringLiteral(" m. "), t(kolumny[4]));
    AddText(adres, QStringLiteral(", "), ulica);
    return adres;
}

const char* const kAdresFirmy[5] = {"FR_ADRKODPOCZTOWY", "FR_ADRMIEJSCOWOSC", "FR_ADRULICA", "FR_ADRDOM",
                                    "FR_ADRLOKAL"};
const char* const kAdresPacjenta[5] = {"ADRKODPOCZTOWY", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL"};

} // namespace

void TdmDokumentyKsiegowe::UtworzPolaPozycjiSald() {
    TKvnClientDataSet& w = *FWykazPozycjiSald;
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {
        {"OWINIEN", K, 0},      {"OMA", K, 0},           {"OWLT_WINIEN", K, 0},    {"OWLT_MA", K, 0},
        {"SWINIEN", K, 0},      {"SMA", K, 0},           {"SWLT_WINIEN", K, 0},    {"SWLT_MA", K, 0},
        {"Nazwa", S, 100},      {"Adres", S, 100},       {"Identyfikator", S, 15}, {"OpisDokumentu", S, 40},
        {"SymbolKonta", S, 40}, {"Przelew", K, 0},       {"TypPlatnosci", S, 1},   {"SData_plat", D, 0},
        {"Zalegle", I, 0},      {"OpisPozycji", S, 200}, {"Nal_zob", S, 1}};
    for (const auto& p : pola)
        w.AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, KvnFieldKind::Calculated);
    w.OnCalcFields = [this](KvnDataSet& d) { PozycjaSaldaObliczenia(d); };
    // A refresh reads the rows anew, and with them every item of their balances.
    w.BeforeRefresh = [this](KvnDataSet&) {
        const QDate stanNa = FStanSalda.StanNa;
        FStanSalda = TStanSalda{};
        FStanSalda.StanNa = stanNa;
        FNumeryWykazu.Wyczysc();
        FDokumentyBz.clear();
        WOdczycie([&] { CzytajPozycjeSald(FPozycjeSaldSql, FPozycjeSaldParams); });
    };
}

void TdmDokumentyKsiegowe::WykazPozycjiSaldOtworz(TKvnOpenDataObject& o) {
    TKvnClientDataSet& w = *FWykazPozycjiSald;
    w.Close();
    const QDateTime stanNa = Data(o, "WykazPozycjiSaldStanNa");
    const QDate dzien = JestData(stanNa) ? stanNa.date() : KvnClock::Instance().Now().date();
    FStanSalda = TStanSalda{};
    FStanSalda.StanNa = dzien;
    FNumeryWykazu.Wyczysc();
    FDokumentyBz.clear();
    w.KvnDataSetCustomState().WriteAsString(QStringLiteral("CALCULATE"), QStringLiteral("STAN_NA"),
                                            dzien.toString(Qt::ISODate));
    const QDateTime poDniu = dzien.addDays(1).startOfDay();

    QStringList joiny;
    QStringList warunki{WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("PS"))};
    QVariantList params;
    const auto dodaj = [&](const QString& warunek, const QVariantList& wartosci = {}) {
        warunki << warunek;
        params << wartosci;
    };
    // The same limits on the balances themselves (an item carries its balance's entity, object,
    // key path and year): while the list has no other condition but the date, every item of the
    // balances they select is read at once, which costs far less than finding the list's
    // balances first. Any other condition (a group, a payment type, a caller's SQL) may leave
    // few balances of many, and the list's own balances are read.
    QStringList warunkiSald{WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("S"))};
    QVariantList paramsSald;
    bool tylkoSalda = true;
    const auto dodajSaldo = [&](const QString& warunek, const QString& warunekSalda,
                                const QVariant& wartosc) {
        dodaj(warunek, {wartosc});
        warunkiSald << warunekSalda;
        paramsSald << wartosc;
    };
    const auto dodajInny = [&](const QString& warunek, const QVariantList& wartosci = {}) {
        dodaj(warunek, wartosci);
        tylkoSalda = false;
    };
    QString porzadek = Tekst(o, "OrderPozycjiSald");
    if (porzadek.isEmpty())
        porzadek = kPorzadekDomyslny;
    if (!ksiegi::PorzadekKolumn(porzadek))
        throw EKvnError(QStringLiteral("Niepoprawny porządek wykazu pozycji sald: %1").arg(porzadek));

    const int rok = Liczba(o, "WykazPozycjiSaldRok");
    if (rok > 0)
        dodajSaldo(QStringLiteral("S.Rok = ?"), QStringLiteral("S.Rok = ?"), rok);
    dodaj(QStringLiteral("D.Data_rej < ?"), {poDniu});
    const QString typ = Tekst(o, "WykazPozycjiSaldTypDotyczy");
    const QString lewy = QStringLiteral("  LEFT JOIN ");
    QString firmy = lewy, pacjenci = lewy, osoby = lewy;
    if (!typ.isEmpty()) {
        dodajSaldo(QStringLiteral("PS.TypDotyczy = ?"), QStringLiteral("S.TypDotyczy = ?"), typ);
        if (typ == u"K") {
            firmy = QStringLiteral("  JOIN ");
            porzadek = QStringLiteral("Fr_nazwa, PS.Dotyczy, PS.Symbol, PS.Saldo, PS.Data_wyst");
            const QString grupa = Tekst(o, "WykazPozycjiSaldGrupaFirm");
            if (!grupa.isEmpty())
                dodajInny(QStringLiteral("F.Grupa = ?"), {grupa});
        } else if (typ == u"C") {
            pacjenci = QStringLiteral("  JOIN ");
            porzadek = QStringLiteral("P.Nazwisko, P.Imie, PS.Dotyczy, PS.Symbol, PS.Saldo, PS.Data_wyst");
        } else if (typ == u"P") {
            osoby = QStringLiteral("  JOIN ");
            porzadek =
                QStringLiteral("OsobyNazwisko, OsobyImie, PS.Dotyczy, PS.Symbol, PS.Saldo, PS.Data_wyst");
        }
    }
    const int dotyczy = Liczba(o, "WykazPozycjiSaldDotyczy");
    if (dotyczy > 0)
        dodajSaldo(QStringLiteral("PS.Dotyczy = ?"), QStringLiteral("S.Dotyczy = ?"), dotyczy);
    const QString klucze = Tekst(o, "WykazPozycjiSaldKlucze");
    if (!klucze.isEmpty())
        dodajSaldo(QStringLiteral("PS.Klucze STARTING WITH ?"), QStringLiteral("S.Klucze STARTING WITH ?"),
                   klucze);
    const QString platnosc = Tekst(o, "WykazPozycjiSaldPlatnosc");
    if (!platnosc.isEmpty())
        dodajInny(QStringLiteral("POSITION(('TypPlatnosci=' || CAST(? AS VARCHAR(20))) IN D.Dane) > 0"),
                  {platnosc});
    const QString sumaSalda = QStringLiteral(
        "ABS(COALESCE((SELECT SUM(COALESCE(X.Winien, 0) - COALESCE(X.Ma, 0)) FROM Pozycje_sald X "
        "JOIN DokumentyKsiegowe XD ON XD.Klucz = X.Dokument WHERE X.Saldo = PS.Saldo AND XD.Data_rej < ?), "
        "0))");
    const int rozliczenie = Liczba(o, "WykazPozycjiSaldRozliczenie");
    if (rozliczenie == 1 || Liczba(o, "WykazPozycjiSaldPotwierdzenia") == 1)
        dodajInny(sumaSalda + QStringLiteral(" > 0.001"), {poDniu});
    else if (rozliczenie == 2)
        dodajInny(sumaSalda + QStringLiteral(" < 0.001"), {poDniu});
    if (Logiczne(o, "WykazPozycjiSaldZatwierdzone"))
        dodajInny(QStringLiteral("D.Zatwierdzil > 0"));
    const int rejestr = Tekst(o, "WykazPozycjiSaldDotyczyRejestru").toInt();
    if (rejestr > 0)
        dodajInny(QStringLiteral(
                      "EXISTS(SELECT 1 FROM Pozycje_sald X LEFT JOIN DokumentyKsiegowe XD ON XD.Klucz = "
                      "X.Dokument WHERE X.Saldo = PS.Saldo AND (XD.Definicja = ? OR X.Bz_definicja = ?))"),
                  {rejestr, rejestr});
    for (const auto& [od, doDnia, kolumna] :
         {std::tuple{"WykazPozycjiSaldWystawioneOd", "WykazPozycjiSaldWystawioneDo", "Data_wyst"},
          std::tuple{"WykazPozycjiSaldUtworzoneOd", "WykazPozycjiSaldUtworzoneDo", "Utworzono"}}) {
        const QString najwczesniejsza =
            QStringLiteral("(SELECT MIN(X.%1) FROM Pozycje_sald X WHERE X.Saldo = PS.Saldo)")
                .arg(QString::fromLatin1(kolumna));
        const QDateTime a = Data(o, od);
        if (JestData(a))
            dodajInny(najwczesniejsza + QStringLiteral(" >= ?"), {a.date().startOfDay()});
        const QDateTime b = Data(o, doDnia);
        if (JestData(b))
            dodajInny(najwczesniejsza + QStringLiteral(" < ?"), {b.date().addDays(1).startOfDay()});
    }
    const QString przeciwne = Tekst(o, "WykazPozycjiSaldPrzeciwstawneKlucze");
    if (!przeciwne.isEmpty())
        dodajInny(QStringLiteral(
                      "EXISTS(SELECT 1 FROM Pozycje_sald X JOIN PozDokumentowKsiegowych PK ON PK.Dokument = "
                      "X.Dokument WHERE X.Saldo = PS.Saldo AND PK.Klucze STARTING WITH ?)"),
                  {przeciwne});
    const int zaklad = Liczba(o, "WykazPozycjiSaldZaklad");
    if (zaklad > 0)
        dodajInny(
            QStringLiteral(
                "EXISTS(SELECT 1 FROM Pozycje_sald X JOIN DokumentyKsiegowe XD ON XD.Klucz = X.Dokument "
                "WHERE X.Saldo = PS.Saldo AND XD.Zaklad = ?)"),
            {zaklad});
    // A condition of the calling code, never typed text.
    const QString sql = Tekst(o, "Sql");
    if (!sql.isEmpty()) {
        warunki << u'(' + sql + u')';
        params << ksiegi::ParametrySql(o);
        tylkoSalda = false;
    }

    // A list of one kind of party joins that kind's table only, unless the calling code's
    // condition may name the others.
    QStringList tekst = kPozycjeSald;
    QStringList kolumnyStron;
    const QString zlaczenia[] = {
        pacjenci + QStringLiteral("Pacjenci P ON PS.TypDotyczy = 'C' AND P.Klucz = PS.Dotyczy"),
        osoby + QStringLiteral("Osoby O ON PS.TypDotyczy = 'P' AND O.Klucz = PS.Dotyczy"),
        firmy + QStringLiteral("Firmy F ON PS.TypDotyczy = 'K' AND F.Klucz = PS.Dotyczy")};
    const bool jednejStrony = (typ == u"K" || typ == u"C" || typ == u"P") && sql.isEmpty();
    const auto pominieta = [&](const TKolumnyStrony& strona) {
        return jednejStrony && typ != QLatin1String(strona.typ);
    };
    // The firms' join first, as the engine has always been given it.
    for (const size_t i : {size_t(2), size_t(0), size_t(1)})
        if (!pominieta(kKolumnyStron[i]))
            joiny << zlaczenia[i];
    for (const TKolumnyStrony& strona : kKolumnyStron)
        kolumnyStron << KolumnyStrony(strona, pominieta(strona));
    tekst << kolumnyStron.join(QStringLiteral(",")) << QStringLiteral("FROM Pozycje_sald PS")
          << QStringLiteral("  JOIN Salda S ON S.Klucz = PS.Saldo")
          << QStringLiteral("  JOIN DokumentyKsiegowe D ON D.Klucz = PS.Dokument");
    tekst << joiny << QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND "));
    // Every item of the balances listed, and the transfers of the entity, read once.
    FPozycjeSaldWszystkie = !tylkoSalda;
    if (tylkoSalda) {
        const QString salda = QStringLiteral("SELECT S.Klucz AS Saldo FROM Salda S WHERE ") +
                              warunkiSald.join(QStringLiteral(" AND "));
        WOdczycie([&] { CzytajPozycjeSald(salda, paramsSald); });
    } else {
        QStringList zbalansow{QStringLiteral("SELECT DISTINCT PS.Saldo")};
        zbalansow << tekst.mid(tekst.indexOf(QStringLiteral("FROM Pozycje_sald PS")));
        WOdczycie([&] { CzytajPozycjeSald(zbalansow.join(u' '), params); });
    }
    tekst << QStringLiteral("ORDER BY ") + porzadek;
    w.QuickExecSQL(tekst, params);
}

void TdmDokumentyKsiegowe::CzytajPozycjeSalda(TKvnSqlQuery& q, const QString& salda,
                                              const QVariantList& params) {
    q.Close();
    q.SQL = {
        QStringLiteral("SELECT X.Saldo, CAST(X.Winien AS NUMERIC(18,4)), CAST(X.Ma AS NUMERIC(18,4)), "
                       "X.Wlt_winien, X.Wlt_ma, X.Dokument, X.Miesiac, X.TypPozycji, XD.Typ, XD.Data_rej, "
                       "X.Data_plat FROM (") +
        salda +
        QStringLiteral(
            ") M JOIN Pozycje_sald X ON X.Saldo = M.Saldo LEFT JOIN DokumentyKsiegowe XD ON XD.Klucz "
            "= X.Dokument ORDER BY X.Saldo, X.Data_wyst, X.Klucz")};
    q.Params = params;
    q.Open();
    for (; !q.Eof(); q.Next()) {
        TPozycjaSalda p;
        p.Winien = AsCurrency(q.Fields(1));
        p.Ma = AsCurrency(q.Fields(2));
        p.WltWinien = AsCurrency(q.Fields(3));
        p.WltMa = AsCurrency(q.Fields(4));
        p.Dokument = q.Fields(5).AsInteger();
        p.Miesiac = q.Fields(6).AsInteger();
        p.TypPozycji = q.Fields(7).AsString().trimmed();
        p.TypDokumentu = q.Fields(8).AsString().trimmed();
        if (!q.Fields(9).IsNull())
            p.DataRej = q.Fields(9).AsDateTime();
        if (!q.Fields(10).IsNull())
            p.DataPlat = q.Fields(10).AsDateTime();
        FPozycjeSald[q.Fields(0).AsInteger()].push_back(p);
    }
    q.Close();
}

void TdmDokumentyKsiegowe::CzytajPozycjeSald(const QString& salda, const QVariantList& params) {
    FPozycjeSald.clear();
    FPrzelewyPozycji.clear();
    FPozycjeSaldSql = salda;
    FPozycjeSaldParams = params;
    auto q = NewQuery();
    CzytajPozycjeSalda(*q, salda, params);
    q->SQL = {QStringLiteral("SELECT X.TypDotyczy, X.Dotyczy, X.Klucze, X.Symbol, CAST(SUM(X.Kwota - "
                             "COALESCE(X.Wyplacono, 0)) AS NUMERIC(18,4)) FROM PozycjePrzelewow X WHERE ") +
              WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("X")) +
              QStringLiteral(" GROUP BY 1, 2, 3, 4")};
    q->Params = {};
    q->Open();
    for (; !q->Eof(); q->Next())
        FPrzelewyPozycji[{q->Fields(0).AsString().trimmed(), q->Fields(1).AsInteger(),
                          q->Fields(2).AsString().trimmed(), q->Fields(3).AsString().trimmed()}] =
            AsCurrency(q->Fields(4));
}

void TdmDokumentyKsiegowe::ObliczSaldoPozycji(const KvnDataSet& d) {
    TStanSalda& st = FStanSalda;
    st.Saldo = Liczba(d, "SALDO");
    const QDateTime poDniu = st.StanNa.addDays(1).startOfDay();
    const auto przelew = FPrzelewyPozycji.find(
        {Tekst(d, "TYPDOTYCZY"), Liczba(d, "DOTYCZY"), Tekst(d, "KLUCZE"), Tekst(d, "SYMBOLSALDA")});
    st.Przelew = przelew != FPrzelewyPozycji.end() ? przelew->second : KvnCurrency();

    // The balance's items in the order of issue.
    static const std::vector<TPozycjaSalda> brak;
    auto znalezione = FPozycjeSald.find(st.Saldo);
    // A balance the opening did not read (an item whose balance's limits differ from its own):
    // its items alone.
    if (znalezione == FPozycjeSald.end() && !FPozycjeSaldWszystkie && st.Saldo > 0) {
        WOdczycie([&] {
            auto q = NewQuery();
            CzytajPozycjeSalda(*q, QStringLiteral("SELECT CAST(? AS INTEGER) AS Saldo FROM RDB$DATABASE"),
                               {st.Saldo});
        });
        znalezione = FPozycjeSald.find(st.Saldo);
    }
    const std::vector<TPozycjaSalda>& pozycje = znalezione != FPozycjeSald.end() ? znalezione->second : brak;
    bool pierwszaW = false;
    QString pierwszyTyp;
    KvnCurrency pierwszyWinien;
    int najmniejszyDokument = 0;
    int najmniejszyMiesiac = 13;
    bool saN = false, saZ = false;
    st.OWn = st.OMa = st.OWWn = st.OWMa = {};
    for (size_t i = 0; i < pozycje.size(); ++i) {
        const TPozycjaSalda& p = pozycje[i];
        if (i == 0) {
            pierwszaW = p.Winien - p.Ma > KvnCurrency();
            pierwszyTyp = p.TypDokumentu;
            pierwszyWinien = p.Winien;
        }
        if (najmniejszyDokument == 0 || p.Dokument < najmniejszyDokument)
            najmniejszyDokument = p.Dokument;
        najmniejszyMiesiac = std::min(najmniejszyMiesiac, p.Miesiac);
        saN = saN || p.TypPozycji == u"N";
        saZ = saZ || p.TypPozycji == u"Z";
        if (p.DataRej.isValid() && p.DataRej < poDniu) {
            st.OWn = (st.OWn + p.Winien).Rounded();
            st.OMa = (st.OMa + p.Ma).Rounded();
            st.OWWn = (st.OWWn + p.WltWinien).Rounded();
            st.OWMa = (st.OWMa + p.WltMa).Rounded();
        }
    }
    if (saN && !saZ)
        st.NalZob = QStringLiteral("N");
    else if (saZ && !saN)
        st.NalZob = QStringLiteral("Z");
    else if (pierwszyTyp == u"K" || pierwszyTyp == u"B")
        st.NalZob = pierwszaW ? QStringLiteral("Z") : QStringLiteral("N");
    else
        st.NalZob = pierwszyWinien > KvnCurrency() ? QStringLiteral("N") : QStringLiteral("Z");
    const auto netto = [](KvnCurrency wn, KvnCurrency ma, KvnCurrency& swn, KvnCurrency& sma) {
        swn = wn > ma ? (wn - ma).Rounded() : KvnCurrency();
        sma = wn > ma ? KvnCurrency() : (ma - wn).Rounded();
    };
    netto(st.OWn, st.OMa, st.SWn, st.SMa);
    netto(st.OWWn, st.OWMa, st.SWWn, st.SWMa);

    // The due date of the document that opened the balance: for an opening balance, the first
    // document of its month-0 items.
    int dokument = najmniejszyDokument;
    if (najmniejszyMiesiac == 0) {
        dokument = 0;
        for (const TPozycjaSalda& p : pozycje)
            if (p.Miesiac == 0 && (dokument == 0 || p.Dokument < dokument))
                dokument = p.Dokument;
    }
    st.DataPlat = {};
    for (const TPozycjaSalda& p : pozycje)
        if (dokument > 0 && p.Dokument == dokument && p.DataPlat.isValid() &&
            (!st.DataPlat.isValid() || p.DataPlat > st.DataPlat))
            st.DataPlat = p.DataPlat;
}

void TdmDokumentyKsiegowe::PozycjaSaldaObliczenia(KvnDataSet& d) {
    thread_local TPolaWiersza pola;
    const auto pole = [&d](const char* nazwa) -> KvnField& { return pola(d, nazwa); };
    const auto ustaw = [&](const char* nazwa, const QString& wartosc) { pole(nazwa).SetAsString(wartosc); };
    const auto kwota = [&](const char* nazwa, KvnCurrency wartosc) { pole(nazwa).SetAsCurrency(wartosc); };
    const auto tekstJesliJest = [&d](const char* nazwa) {
        const KvnField* p = pola.Znajdz(d, nazwa);
        return p ? Tekst(*p) : QString();
    };
    const QString typ = Tekst(pole("TYPDOTYCZY"));
    const int dotyczy = pole("DOTYCZY").AsInteger();
    const QString klucze = Tekst(pole("KLUCZE"));
    if (typ == u"K") {
        ustaw("Nazwa", Tekst(pole("FR_NAZWA")).left(100));
        ustaw("Adres", AdresWiersza(tekstJesliJest, kAdresFirmy).left(100));
        ustaw("Identyfikator", Tekst(pole("FR_NIP")).left(15));
    } else if (typ == u"C") {
        ustaw("Nazwa", (Tekst(pole("NAZWISKO")) + u' ' + Tekst(pole("IMIE"))).left(100));
        ustaw("Adres", AdresWiersza(tekstJesliJest, kAdresPacjenta).left(100));
        ustaw("Identyfikator", Tekst(pole("PESEL")));
    } else if (typ == u"P") {
        ustaw("Nazwa", (Tekst(pole("OSOBYNAZWISKO")) + u' ' + Tekst(pole("OSOBYIMIE"))).left(100));
        ustaw("Identyfikator", Tekst(pole("OSOBYPESEL")));
    }
    QString opis = Tekst(pole("OPIS"));
    AddText(opis, QStringLiteral(", "), Tekst(pole("OPISPK")));
    ustaw("OpisPozycji", opis.left(200));

    QString dane;
    const int bz = pole("BZ_DOKUMENT").AsInteger();
    if (bz < 1) {
        ustaw("OpisDokumentu", FNumeryWykazu
                                   .Numer(pole("ZAKLAD").AsInteger(), pole("DEFINICJA").AsInteger(),
                                          pole("DOK_ROK").AsInteger(), pole("DOK_MIESIAC").AsInteger(),
                                          pole("ORYGINAL").AsInteger(), Tekst(pole("TYP")),
                                          Tekst(pole("TYP_DOKUM")), Tekst(pole("NR_DOKUM")))
                                   .left(40));
        dane = pole("DANE").AsString();
    } else {
        // The closing document of the year before, which the items of many balances carry.
        auto dokument = FDokumentyBz.find(bz);
        if (dokument == FDokumentyBz.end()) {
            TDokumentBz odczytany;
            WOdczycie([&] {
                auto q = NewQuery();
                if (Czytaj(*q, QStringLiteral("SELECT * FROM DokumentyKsiegowe WHERE Klucz = :k"), bz)) {
                    odczytany.Jest = true;
                    odczytany.Dane = q->FieldByName(QStringLiteral("DANE")).AsString();
                    odczytany.Opis = NumerDokumentuZRekordu(*q, true).left(40);
                }
            });
            dokument = FDokumentyBz.emplace(bz, odczytany).first;
        }
        if (dokument->second.Jest) {
            dane = dokument->second.Dane;
            ustaw("OpisDokumentu", dokument->second.Opis);
        }
    }
    ustaw("TypPlatnosci", dane.isEmpty() ? QString()
                                         : TKvnParamList(dane).ReadAsString(QStringLiteral("Ogolne"),
                                                                            QStringLiteral("TypPlatnosci")));

    if (pole("SALDO").AsInteger() != FStanSalda.Saldo)
        ObliczSaldoPozycji(d);
    const TStanSalda& st = FStanSalda;
    kwota("Przelew", st.Przelew);
    ustaw("Nal_zob", st.NalZob);
    if (st.DataPlat.isValid())
        pole("SData_plat").SetAsDateTime(st.DataPlat);
    kwota("OWINIEN", st.OWn);
    kwota("OMA", st.OMa);
    kwota("OWLT_WINIEN", st.OWWn);
    kwota("OWLT_MA", st.OWMa);
    kwota("SWINIEN", st.SWn);
    kwota("SMA", st.SMa);
    kwota("SWLT_WINIEN", st.SWWn);
    kwota("SWLT_MA", st.SWMa);
    // Without a due date there is nothing to be overdue.
    const bool otwarte = st.SWn != KvnCurrency() || st.SMa != KvnCurrency();
    if (st.DataPlat.isValid() && otwarte && st.StanNa > st.DataPlat.date())
        pole("Zalegle").SetAsInteger(int(st.DataPlat.date().daysTo(st.StanNa)));

    if (klucze != FStanSalda.Klucze || typ != FStanSalda.TypDotyczy || dotyczy != FStanSalda.Dotyczy) {
        FStanSalda.Klucze = klucze;
        FStanSalda.TypDotyczy = typ;
        FStanSalda.Dotyczy = dotyczy;
        FStanSalda.SymbolKonta.clear();
        if (TPlanKont* plan = PlanKont(); plan && !klucze.isEmpty()) {
            QString nazwa, anazwa, bilans;
            bool ewidencja = false;
            plan->SymbolNazwaKonta(klucze, typ, dotyczy, FStanSalda.SymbolKonta, nazwa, anazwa, bilans,
                                   ewidencja, true, false);
        }
    }
    ustaw("SymbolKonta", FStanSalda.SymbolKonta);
}
