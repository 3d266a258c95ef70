// The asset list and the lists of asset documents and their lines: read-only datasets opened
// from the named values of a look-up window or a printout.
#include "assets/dmSrodki.h"
#include "assets/dmSrodkiLinie.h"
#include "assets/dmSrodkiPola.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlLista.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnCurrency.h"
#include "platform/firebird/FbStatement.h"

#include <QDate>
#include <QScopeGuard>
#include <QVariant>
#include <optional>

using namespace srodki;

namespace {

const QString kCalculate = QStringLiteral("CALCULATE");

// The columns a caller may sort the asset list by.
const QStringList kKolumnySrodkow = {
    QStringLiteral("I.Nazwa"),    QStringLiteral("I.Grupa"),      QStringLiteral("I.Symbol"),
    QStringLiteral("I.Sww"),      QStringLiteral("I.Producent"),  QStringLiteral("S.Nr_inwent"),
    QStringLiteral("S.Klucz"),    QStringLiteral("S.Zaklad"),     QStringLiteral("S.Stan"),
    QStringLiteral("S.Data_zak"), QStringLiteral("S.Ksiegowosc"), QStringLiteral("S.Polozenie"),
    QStringLiteral("S.Podzial"),  QStringLiteral("S.Zestaw"),     QStringLiteral("S.Data_p_uzytk"),
    QStringLiteral("Z.Nazwa"),    QStringLiteral("F.Nazwa"),      QStringLiteral("O.Nazwisko"),
    QStringLiteral("O.Imie"),     QStringLiteral("Z_Nazwa"),      QStringLiteral("F_Nazwa")};

// The columns a caller may sort the document lists by.
const QStringList kKolumnyDokumentow = {
    QStringLiteral("D.Data_wyst"), QStringLiteral("D.Klucz"),     QStringLiteral("D.Nr_dokum"),
    QStringLiteral("D.Rok"),       QStringLiteral("D.Miesiac"),   QStringLiteral("D.Typ_naliczenia"),
    QStringLiteral("D.Typ_dokum"), QStringLiteral("D.Zaklad"),    QStringLiteral("D.Firma"),
    QStringLiteral("P.Pozycja"),   QStringLiteral("S.Nr_inwent"), QStringLiteral("I.Nazwa"),
    QStringLiteral("ZK.Nazwa"),    QStringLiteral("ZS.Nazwa"),    QStringLiteral("F.Nazwa"),
    QStringLiteral("ZK_Nazwa"),    QStringLiteral("ZS_Nazwa"),    QStringLiteral("F_Nazwa")};

// The fields of the asset record the list leaves out.
bool BezWWykazie(const char* name) {
    for (const char* pole :
         {"SaDokumenty", "SaDokumentyAmo", "SaDokumentyAmoWRoku", "IloscDokumentow", "OstatniDokument"})
        if (qstrcmp(pole, name) == 0)
            return true;
    return false;
}

void DodajPolaSrodka(KvnDataSet& d, std::initializer_list<KvnFieldSpec> wlasne) {
    std::vector<KvnFieldSpec> pola(wlasne);
    for (const KvnFieldSpec& p : PolaSrodka())
        if (!BezWWykazie(p.name))
            pola.push_back(p);
    AddFields(d, KvnFieldTable(pola.data(), pola.size()), KvnFieldKind::Calculated, KvnAddFields::Missing);
}

// The asset list's tables, for a set or one asset.
QStringList ZrodloWykazu(const QString& warunek) {
    return {QStringLiteral("FROM Indeks I JOIN SrodkiTrwale S ON S.Srodek = I.Klucz"),
            QStringLiteral("LEFT JOIN Zaklady Z ON Z.Klucz = S.Zaklad"),
            QStringLiteral("LEFT JOIN Firmy F ON F.Klucz = S.Dostawca"),
            QStringLiteral("LEFT JOIN Osoby O ON O.Klucz = S.Odpowiedzialny"),
            QStringLiteral("WHERE ") + warunek};
}

// The caller's own condition with its parameter lines.
void DodajSql(const TKvnOpenDataObject& o, QStringList& warunki, QVariantList& par) {
    const QString sql = Tekst(o, "Sql");
    if (sql.isEmpty())
        return;
    warunki << u'(' + sql + u')';
    for (const QString& linia : Tekst(o, "SqlParams").split(u'\n', Qt::SkipEmptyParts))
        par << linia.trimmed();
}

} // namespace

// --- Events
// --------------------------------------------------------------------------------------------------

void TdmSrodki::UstawZdarzeniaWykazow() {
    using namespace KvnFieldTypes;
    TKvnClientDataSet& w = *m_wykazSrodkow;
    w.KvnCalcMode = kvncmOnDataSet;
    DodajPolaSrodka(w, {{"OpisStanu", S, 40},
                        {"Brutto", F, 0},
                        {"OpisSrodka", S, 80},
                        {"Brutto1", F, 0},
                        {"Poziom1", S, 100},
                        {"Poziom2", S, 100},
                        {"Amort_calkowite", F, 0},
                        {"Amort_calkowite1", F, 0}});
    w.OnCalcFields = [this](KvnDataSet& d) { WykazSrodkowOblicz(d); };
    w.OnFilterRecord = [this](KvnDataSet& d, bool& accept) { accept = WykazSrodkowFiltr(d); };

    m_wykazDok->KvnCalcMode = kvncmOnDataSet;
    AddFields(*m_wykazDok, {{"OpisDokumentu", S, 30}, {"Nr_inwent", S, 30}, {"NazwaSrodka", S, 100}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
    m_wykazDok->OnCalcFields = [this](KvnDataSet& d) { WykazDokSrodkowOblicz(d); };

    m_wykazPozDok->KvnCalcMode = kvncmOnDataSet;
    AddFields(*m_wykazPozDok,
              {{"OpisDokumentu", S, 30},
               {"OpisTypu", S, 30},
               {"OpisPodTypu", S, 60},
               {"ZmianyIlosci", I, 0},
               {"WartoscPozycji", F, 0},
               {"WartoscPozycji1", F, 0},
               {"AmortyzacjaPozycji", F, 0},
               {"AmortyzacjaPozycji1", F, 0},
               {"WPrzychodPozycji", F, 0},
               {"WRozchodPozycji", F, 0},
               {"APrzychodPozycji", F, 0},
               {"ARozchodPozycji", F, 0},
               {"WPrzychodPozycji1", F, 0},
               {"WRozchodPozycji1", F, 0},
               {"APrzychodPozycji1", F, 0},
               {"ARozchodPozycji1", F, 0},
               {"OpisRodzaju", S, 60},
               {"OpisKlasyfikacji", S, 100},
               {"Uwagi", S, 4000}},
              KvnFieldKind::Calculated, KvnAddFields::Missing);
    m_wykazPozDok->OnCalcFields = [this](KvnDataSet& d) { WykazPozDokSrodkowOblicz(d); };

    UstawZdarzeniaKlasyfikacji();
    UstawZdarzeniaInwentaryzacji();
}

void TdmSrodki::OtworzWykaz(TKvnClientDataSet& d, const QStringList& sql, const QVariantList& params,
                            bool uzytkownika) {
    d.Close();
    if (uzytkownika)
        // The caller's condition is its own text: it is read where nothing can be written.
        TdmDataBase::GlobalRequired().RunReadOnly([&] { d.QuickExecSQL(sql, params); });
    else
        d.QuickExecSQL(sql, params);
}

// --- Lines of a whole list ---------------------------------------------------------------------------------

void TdmSrodki::ZapomnijOpisyWykazu() {
    m_klasyfikacjeWczytane = false;
    m_koniecRokuWczytany = false;
    m_koniecRoku.clear();
}

const std::vector<TLiniaSrodka>* TdmSrodki::LinieWykazu(int ASrodek) const {
    if (!m_biezacyOdczyt)
        return nullptr;
    // The opening read the lines of every asset it selects: one without lines has none.
    static const std::vector<TLiniaSrodka> brak;
    const auto it = m_biezacyOdczyt->linie.find(ASrodek);
    return it == m_biezacyOdczyt->linie.end() ? &brak : &it->second;
}

std::unique_ptr<TdmSrodki::TOdczytWykazu>
TdmSrodki::CzytajLinieWykazu(const QString& AZrodlo, const QVariantList& AParams, bool AUzytkownika) {
    auto odczyt = std::make_unique<TOdczytWykazu>();
    const QString wykaz = QStringLiteral("(SELECT S.Klucz AS K_SRODEK ") + AZrodlo + QStringLiteral(") X");
    const auto linia = [&odczyt](const FbStatement& st) {
        const int srodek = int(st.AsInteger(0));
        const TLiniaSrodka& l = odczyt->linie[srodek].emplace_back(TLiniaSrodka::ZWyniku(st, 1));
        // The first acceptance (or the transfer that made the record) and the liquidation, which
        // the state filter reads.
        const bool przyjecie = l.typ == u'P' && l.wEwidencji == srodek;
        const bool przeniesienie = l.typ == u'-' && l.przeniesiony == srodek;
        const bool likwidacja = l.typ == u'U' && l.wEwidencji == srodek;
        if (l.dzien == 0 || !(przyjecie || przeniesienie || likwidacja))
            return;
        const QDateTime data = l.Data();
        auto& daty = odczyt->daty[srodek];
        const auto najwczesniejsza = [&data](QDateTime& d) {
            if (!d.isValid() || data < d)
                d = data;
        };
        if (przyjecie)
            najwczesniejsza(daty[0]);
        if (przeniesienie)
            najwczesniejsza(daty[1]);
        if (likwidacja)
            daty[2] = data;
    };
    const auto czytaj = [&] {
        // A list of most of the register reads every line in one pass, matched to its assets by a
        // hash of their keys (walking the lines' index asset by asset visits nearly every page once
        // per line); a smaller list goes by that index.
        TKvnSqlQuery& qr = Zapytanie("rozmiarWykazu");
        TdmDataBase::GlobalRequired().QuickExecSQL(
            qr,
            {QStringLiteral("SELECT COUNT(*) AS ILE, (SELECT COUNT(*) FROM SrodkiTrwale) AS WSZYSTKIE"),
             AZrodlo},
            AParams);
        const bool wiekszosc = !qr.Eof() && 2 * LiczbaKolumny(qr, QStringLiteral("ILE")) >
                                                LiczbaKolumny(qr, QStringLiteral("WSZYSTKIE"));
        qr.Close();
        const QString kolumny = QStringLiteral("SELECT X.K_SRODEK, ") + LinieKolumny();
        CzytajWiersze(
            Zapytanie(wiekszosc ? "linieWykazuWszystkie" : "linieWykazu"),
            wiekszosc
                ? QStringList{kolumny,
                              QStringLiteral(
                                  "FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = P.Dokument"),
                              QStringLiteral("JOIN ") + wykaz +
                                  QStringLiteral(" ON X.K_SRODEK + 0 = P.SrodekWEwidencji + 0")}
                : QStringList{kolumny, QStringLiteral("FROM ") + wykaz,
                              QStringLiteral("JOIN PozycjeDokSrodkow P ON P.SrodekWEwidencji = X.K_SRODEK"),
                              QStringLiteral("JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0")},
            AParams, linia);
        // For a record made by a transfer, the line that made it, few, by the index of transfer
        // targets: in a statement of its own, as a union would slow the read of the own lines.
        CzytajWiersze(Zapytanie("linieWykazuPrzeniesione"),
                      {kolumny, QStringLiteral("FROM ") + wykaz,
                       QStringLiteral("JOIN PozycjeDokSrodkow P ON P.SrodekPrzeniesiony = X.K_SRODEK"),
                       QStringLiteral("  AND P.SrodekWEwidencji <> X.K_SRODEK"),
                       QStringLiteral("JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0")},
                      AParams, linia);
    };
    if (AUzytkownika)
        TdmDataBase::GlobalRequired().RunReadOnly(czytaj);
    else
        czytaj();
    return odczyt;
}

// --- The state filter
// ----------------------------------------------------------------------------------------

bool TdmSrodki::StanPrzyjety(const KvnDataSet& d, const QString& filtr, const TOdczytWykazu* odczyt) const {
    const int klucz = LiczbaJesliJest(d, QStringLiteral("KLUCZ"));
    const QDate E = PeriodLastDay(m_rok, std::min(m_miesiac, 12));
    const QDate J(m_rok, 1, 1);
    QDate przyjecie, likwidacja;
    if (const auto it =
            odczyt ? odczyt->daty.find(klucz) : std::map<int, std::array<QDateTime, 3>>::const_iterator();
        odczyt && it != odczyt->daty.end()) {
        przyjecie = (it->second[0].isValid() ? it->second[0] : it->second[1]).date();
        likwidacja = it->second[2].date();
    }
    if (przyjecie.isValid() && przyjecie > E)
        return false;
    const QString stan = TekstJesliJest(d, QStringLiteral("STAN"));
    const QDate L = stan == u"L" ? likwidacja : QDate();
    const bool lWRoku = stan == u"L" && L.isValid() && L >= J;
    if (filtr.isEmpty())
        return stan == u"C" || lWRoku;
    if (filtr == u"CN")
        return stan == u"C" || stan == u"N" || lWRoku;
    if (filtr == u"N")
        return stan == u"N";
    if (filtr == u"C")
        return stan == u"C" || (L.isValid() && L > E);
    return stan == u"L" && L.isValid() && L <= E;
}

bool TdmSrodki::WykazSrodkowFiltr(KvnDataSet& d) {
    return StanPrzyjety(d, m_filtrStanu, m_odczytWykazu.get());
}

// --- The asset list
// ------------------------------------------------------------------------------------------

QString TdmSrodki::OpisRodzajuIKlasyfikacji(const KvnDataSet& d, QString& klasyfikacja) {
    const QString rodzaj = TekstJesliJest(d, QStringLiteral("KSIEGOWOSC"));
    TKvnParamList& parametry = ParametryPodmiotu();
    klasyfikacja.clear();
    if (rodzaj != u"0")
        return parametry.ReadAsString(QStringLiteral("PodzialSrodkowKsiegowy"), rodzaj);
    const QString grupa = TekstJesliJest(d, QStringLiteral("GRUPA"));
    const QString sww = TekstJesliJest(d, QStringLiteral("SWW"));
    if (!m_klasyfikacjeWczytane) {
        // The whole classification is small: read once for the opening, not once a row.
        m_klasyfikacje.clear();
        TKvnSqlQuery& q = Zapytanie("klasyfikacjeWykazu");
        TdmDataBase::GlobalRequired().QuickExecSQL(
            q, {QStringLiteral("SELECT Grupa, Kst, Nazwa FROM KlasyfikacjaSrodkow")}, {});
        for (; !q.Eof(); q.Next())
            m_klasyfikacje[{Tekst(q, "GRUPA"), Tekst(q, "KST")}] = Tekst(q, "NAZWA");
        m_klasyfikacjeWczytane = true;
    }
    if (sww.isEmpty()) {
        klasyfikacja = QStringLiteral("...");
    } else if (const auto it = m_klasyfikacje.find({grupa, sww}); it != m_klasyfikacje.end()) {
        klasyfikacja = it->second;
    } else {
        klasyfikacja = QStringLiteral("...");
    }
    return parametry.ReadAsString(QStringLiteral("GrupySrodkow"), grupa);
}

void TdmSrodki::WykazSrodkowOblicz(KvnDataSet& d) {
    TKvnParamList& parametry = ParametryPodmiotu();
    const TKvnParamList& stan = m_wykazSrodkow->KvnDataSetCustomState();
    UstawJesliJest(
        d, QStringLiteral("OpisStanu"),
        parametry.ReadAsString(QStringLiteral("StanSrodka"), TekstJesliJest(d, QStringLiteral("STAN"))));
    UstawKwote(d, QStringLiteral("Brutto"),
               LiczbaRzeczywistaJesliJest(d, QStringLiteral("WART_BO")) +
                   LiczbaRzeczywistaJesliJest(d, QStringLiteral("WART_BIEZACA")));
    UstawKwote(d, QStringLiteral("Brutto1"),
               LiczbaRzeczywistaJesliJest(d, QStringLiteral("WART_BO1")) +
                   LiczbaRzeczywistaJesliJest(d, QStringLiteral("WART_BIEZACA1")));
    UstawJesliJest(d, QStringLiteral("OpisSrodka"),
                   TekstJesliJest(d, QStringLiteral("NAZWA")) + QStringLiteral(", nr_inwent. ") +
                       TekstJesliJest(d, QStringLiteral("NR_INWENT")));
    if (LiczenieTabeli)
        TabelaDlaSrodkaOtwarcie();
    QString klasyfikacja;
    const QString opisRodzaju = OpisRodzajuIKlasyfikacji(d, klasyfikacja);
    UstawJesliJest(d, QStringLiteral("OpisRodzaju"), opisRodzaju);
    UstawJesliJest(d, QStringLiteral("OpisKlasyfikacji"), klasyfikacja);
    const int poziom = stan.ReadAsInteger(kCalculate, QStringLiteral("GRUPOWANIE"), 0);
    const QString grupa = TekstJesliJest(d, QStringLiteral("GRUPA")) + u' ' + opisRodzaju;
    const QString jednostka = TekstJesliJest(d, QStringLiteral("Z_NAZWA"));
    const QString klasa = TekstJesliJest(d, QStringLiteral("SWW")) + u' ' + klasyfikacja;
    const auto poziomy = [&d](const QString& p1, const QString& p2) {
        UstawJesliJest(d, QStringLiteral("Poziom1"), p1);
        UstawJesliJest(d, QStringLiteral("Poziom2"), p2);
    };
    if (poziom == 1)
        poziomy(jednostka, grupa);
    else if (poziom == 2)
        poziomy(grupa, jednostka);
    else if (poziom == 3)
        poziomy(grupa, klasa);
    if (!stan.ReadAsBoolean(kCalculate, QStringLiteral("SUMY"), false))
        return;
    TTabelaSrodka* tabela = LiczenieTabeli ? &m_tabela : nullptr;
    m_biezacyOdczyt = m_odczytWykazu.get();
    const auto bezOdczytu = qScopeGuard([this] { m_biezacyOdczyt = nullptr; });
    const TSumySrodka sumy = SumySrodka(d, tabela);
    for (const auto& [pole, wartosc] : sumy.Wartosci)
        UstawJesliJest(d, pole, wartosc);
    UstawJesliJest(d, QStringLiteral("DataDostawy"),
                   sumy.DataDostawy.isValid() ? QVariant(sumy.DataDostawy) : QVariant());
    UstawJesliJest(d, QStringLiteral("DataLikwidacji"),
                   sumy.DataLikwidacji.isValid() ? QVariant(sumy.DataLikwidacji) : QVariant());
    for (const QString& s : {QString(), QStringLiteral("1")}) {
        const double w = sumy[QStringLiteral("Wart_ogolem") + s];
        const double a = sumy[QStringLiteral("Amort_ogolem") + s];
        UstawJesliJest(d, QStringLiteral("Amort_calkowite") + s, R2(w - a) == 0 ? QVariant(w) : QVariant());
    }
    UstawProcenty(d, sumy, 8);
    if (!m_koniecRokuWczytany) {
        // The year-end rows of the working year, read once for the opening.
        m_koniecRoku.clear();
        TKvnSqlQuery& q = Zapytanie("koniecRokuWykazu");
        TdmDataBase::GlobalRequired().QuickExecSQL(
            q, {QStringLiteral("SELECT Klucz, Dane FROM SrodkiKoncaRoku WHERE Rok = :r")}, {m_rok});
        for (; !q.Eof(); q.Next())
            m_koniecRoku[LiczbaKolumny(q, QStringLiteral("KLUCZ"))] = TekstKolumny(q, QStringLiteral("DANE"));
        m_koniecRokuWczytany = true;
    }
    TKvnParamList koniecRoku;
    if (const auto it = m_koniecRoku.find(LiczbaJesliJest(d, QStringLiteral("KLUCZ")));
        it != m_koniecRoku.end())
        koniecRoku.SetParamText(it->second);
    for (const char* klucz : {"KUP", "NKUP", "NKUP8"}) {
        const QString k = QString::fromLatin1(klucz);
        UstawJesliJest(d, QStringLiteral("W") + k + QStringLiteral("_BO"),
                       koniecRoku.ReadAsFloat(QStringLiteral("Wartosc"), k, 0));
        UstawJesliJest(d, QStringLiteral("A") + k + QStringLiteral("_BO"),
                       koniecRoku.ReadAsFloat(QStringLiteral("Amort"), k, 0));
    }
    if (LiczenieTabeli) {
        TabelaDlaSrodkaBiezace(sumy);
        double przychod = 0, przychod1 = 0;
        {
            // The simulation opens each asset's record for its plan only: the record's own
            // descriptions and sums are not wanted there, and its lines are the list's.
            const BezPrzeliczania bezSrodka(*m_srodki);
            const int klucz = LiczbaJesliJest(d, QStringLiteral("KLUCZ"));
            if (const auto it = m_pozycjeSrodkow.find(klucz);
                it != m_pozycjeSrodkow.end() && m_srodki->Active() && it->second <= m_srodki->RecordCount()) {
                m_srodki->SetRecNo(it->second);
                // Opened anew meanwhile (an asset of its set): each is opened by itself from now on.
                if (LiczbaJesliJest(*m_srodki, QStringLiteral("KLUCZ")) != klucz)
                    m_pozycjeSrodkow.clear();
            }
            TabelaDlaSrodkaSymulacja(LiczbaJesliJest(d, QStringLiteral("KLUCZ")), przychod, przychod1,
                                     int(sumy[QStringLiteral("mc_ost_naliczenia")]),
                                     int(sumy[QStringLiteral("mc_ost_naliczenia1")]));
        }
        TabelaDlaSrodkaZapis(przychod, przychod1);
    }
}

void TdmSrodki::WykazSrodkowOtworz(const TKvnOpenDataObject& o) {
    const QString porzadek =
        PorzadekListy(Tekst(o, "SrodkiOrder"), QStringLiteral("I.Nazwa"), kKolumnySrodkow,
                      QStringLiteral("Niepoprawny porządek wykazu środków: "));
    QVariantList par;
    QStringList warunki;
    if (const QString w = WarunkiSrodkow(o, par); !w.isEmpty())
        warunki << w;
    if (const int zaklad = Liczba(o, "ZakladSrodka"); zaklad > 0) {
        warunki << QStringLiteral("S.Zaklad = :zaklad");
        par << zaklad;
    } else if (const QString symbol = Tekst(o, "SymbolZakladu"); !symbol.isEmpty()) {
        warunki << QStringLiteral("Z.Ident LIKE :symbol");
        par << u'%' + symbol + u'%';
    }
    if (Logiczne(o, "Amortyzowane"))
        warunki << QStringLiteral(
            "(S.Amortyzacja IN ('L', 'D', 'P', 'S') OR S.Amortyzacja1 IN ('L', 'D', 'P', 'S'))");
    DodajSql(o, warunki, par);
    const bool uzytkownika = !Tekst(o, "Sql").isEmpty();
    // An asset without a unit is still listed.
    QStringList zrodlo = {QStringLiteral("FROM Indeks I JOIN SrodkiTrwale S ON S.Srodek = I.Klucz")};
    if (Logiczne(o, "JednostkiNadrzedne"))
        zrodlo << QStringLiteral("LEFT JOIN ZAKLADY_NADRZEDNE(S.Zaklad) ZN ON 1 = 1")
               << QStringLiteral("LEFT JOIN Zaklady Z ON Z.Klucz = ZN.Klucz");
    else
        zrodlo << QStringLiteral("LEFT JOIN Zaklady Z ON Z.Klucz = S.Zaklad");
    zrodlo << QStringLiteral("LEFT JOIN Firmy F ON F.Klucz = S.Dostawca")
           << QStringLiteral("LEFT JOIN Osoby O ON O.Klucz = S.Odpowiedzialny");
    zrodlo << KlauzulaWhere(warunki, QStringLiteral("\n  AND "));
    OtworzWykazSrodkow(zrodlo, par, porzadek, uzytkownika);
    if (const QString indeks = Tekst(o, "IndexFieldNames"); !indeks.isEmpty())
        m_wykazSrodkow->SetIndexFieldNames(indeks);
}

void TdmSrodki::OtworzWykazSrodkow(const QStringList& zrodlo, const QVariantList& par,
                                   const QString& porzadek, bool uzytkownika) {
    TKvnClientDataSet& d = *m_wykazSrodkow;
    d.Close();
    const bool sumy = d.KvnDataSetCustomState().ReadAsBoolean(kCalculate, QStringLiteral("SUMY"), false);
    ZapomnijOpisyWykazu();
    m_odczytWykazu.reset();
    m_pozycjeSrodkow.clear();
    if (sumy || d.Filtered())
        m_odczytWykazu = CzytajLinieWykazu(zrodlo.join(u'\n'), par, uzytkownika);
    if (sumy && LiczenieTabeli) {
        const BezPrzeliczania bezSrodka(*m_srodki);
        QStringList sqlSrodkow = {QStringLiteral("SELECT S.*")};
        sqlSrodkow << zrodlo;
        OtworzWykaz(*m_srodki, sqlSrodkow, par, uzytkownika);
        for (m_srodki->First(); !m_srodki->Eof(); m_srodki->Next())
            m_pozycjeSrodkow[LiczbaJesliJest(*m_srodki, QStringLiteral("KLUCZ"))] = m_srodki->RecNo();
    }
    QStringList sql = {
        QStringLiteral("SELECT I.Klucz AS I_Klucz, I.Typ, I.Grupa, I.Symbol, I.Nazwa, I.Producent, "
                       "I.Opis, I.Vat, I.Sww, S.*,"),
        QStringLiteral("  Z.Nazwa AS Z_Nazwa, F.Nazwa AS F_Nazwa, O.Nazwisko, O.Imie")};
    sql << zrodlo;
    if (!porzadek.isEmpty())
        sql << QStringLiteral("ORDER BY ") + porzadek;
    OtworzWykaz(d, sql, par, uzytkownika);
}

void TdmSrodki::WykazSrodkowZestawu(int AZestaw) {
    OtworzWykazSrodkow(ZrodloWykazu(QStringLiteral("S.Zestaw = :z")), {AZestaw}, QStringLiteral("I.Nazwa"),
                       false);
}

void TdmSrodki::WykazSrodkowSrodekTrwaly(int AKlucz) {
    OtworzWykazSrodkow(ZrodloWykazu(QStringLiteral("S.Klucz = :k")), {AKlucz}, QString(), false);
}

void TdmSrodki::WykazSrodkowWgStanu(const QString& AStan, bool AFiltrujZawsze) {
    m_wykazSrodkow->Close();
    m_filtrStanu = AStan.trimmed();
    m_wykazSrodkow->SetFiltered(AFiltrujZawsze || !m_filtrStanu.isEmpty());
}

// --- Document lists
// -------------------------------------------------------------------------------------------

QString TdmSrodki::WarunkiDokSrodkow(const TKvnOpenDataObject& o, bool ATestSrodkowWyposazenia,
                                     QVariantList& par) const {
    QString w;
    const auto dodaj = [&w](const QString& warunek) { AddText(w, QStringLiteral(" AND "), warunek); };
    if (ATestSrodkowWyposazenia) {
        dodaj(QStringLiteral("D.TypSrodkow = :dwyp"));
        par << (Logiczne(o, "DokWyposazenie") ? QStringLiteral("W") : QStringLiteral("S"));
    }
    if (const QString typ = Tekst(o, "DokSrodkowTypNal"); !typ.isEmpty()) {
        dodaj(QStringLiteral("D.Typ_naliczenia = :dtyp"));
        par << typ;
    }
    if (const QString nr = Tekst(o, "DokSrodkowNrDokum"); !nr.isEmpty()) {
        dodaj(QStringLiteral("D.Nr_dokum LIKE :dnr"));
        par << u'%' + nr + u'%';
    }
    const auto rowne = [&](const char* nazwa, const char* kolumna) {
        if (const int v = Liczba(o, nazwa); v > 0) {
            dodaj(QString::fromLatin1(kolumna) + QStringLiteral(" = :") + QString::fromLatin1(nazwa));
            par << v;
        }
    };
    rowne("DokSrodkowDefinicja", "DK.Klucz");
    rowne("DokSrodkowRok", "D.Rok");
    rowne("DokSrodkowMiesiac", "D.Miesiac");
    const QDateTime od = Data(o, "DokSrodkowDataOd");
    const QDateTime doDnia = Data(o, "DokSrodkowDataDo");
    if (Logiczne(o, "OkresSrodkow") && od.isValid() && doDnia.isValid()) {
        dodaj(QStringLiteral("D.Data_wyst >= :dod AND D.Data_wyst < :ddo"));
        par << od.date().startOfDay() << doDnia.date().addDays(1).startOfDay();
    }
    return w;
}

void TdmSrodki::WykazDokSrodkowOtworz(const TKvnOpenDataObject& o) {
    const QString porzadek =
        PorzadekListy(Tekst(o, "DokSrodkowOrder"), QStringLiteral("D.Data_wyst, D.Klucz"), kKolumnyDokumentow,
                      QStringLiteral("Niepoprawny porządek wykazu dokumentów: "));
    QVariantList par;
    QStringList warunki;
    if (const QString w = WarunkiDokSrodkow(o, true, par); !w.isEmpty())
        warunki << w;
    if (const int zaklad = Liczba(o, "DokSrodkowZaklad"); zaklad > 0) {
        warunki << QStringLiteral("D.Zaklad = :dzaklad");
        par << zaklad;
    }
    DodajSql(o, warunki, par);
    QStringList sql = {
        QStringLiteral("SELECT DK.Klucz AS Definicja, D.*, ZK.Nazwa AS ZK_Nazwa, ZP.Nazwa AS ZP_Nazwa, "
                       "F.Nazwa AS F_Nazwa"),
        QStringLiteral("FROM DokumentySrodkow D"),
        QStringLiteral("JOIN DefinicjeDokKsiegowych DK ON DK.Rok = D.Rok AND DK.Typ = 'T' AND DK.Rodzaj = "
                       "D.Typ_naliczenia AND DK.PodRodzaj = D.Typ_dokum"),
        QStringLiteral("JOIN Zaklady ZK ON ZK.Klucz = D.Zaklad"),
        QStringLiteral("LEFT JOIN Zaklady ZP ON ZP.Klucz = D.Zaklad_poch"),
        QStringLiteral("LEFT JOIN Firmy F ON F.Klucz = D.Firma")};
    sql << KlauzulaWhere(warunki, QStringLiteral("\n  AND "));
    sql << QStringLiteral("ORDER BY ") + porzadek;
    OtworzWykaz(*m_wykazDok, sql, par, !Tekst(o, "Sql").isEmpty());
}

void TdmSrodki::WykazDokSrodkowOblicz(KvnDataSet& d) {
    UstawJesliJest(d, QStringLiteral("OpisDokumentu"), NumerDokumentuSrodkow(*m_wykazDok));
    TKvnSqlQuery& q = Zapytanie("pierwszaPozycjaWykazu");
    TdmDataBase::GlobalRequired().QuickExecSQL(
        q,
        {QStringLiteral("SELECT FIRST 2 S.Nr_inwent, I.Nazwa FROM PozycjeDokSrodkow P"),
         QStringLiteral("LEFT JOIN SrodkiTrwale S ON S.Klucz = P.SrodekWEwidencji"),
         QStringLiteral("LEFT JOIN Indeks I ON I.Klucz = S.Srodek"),
         QStringLiteral("WHERE P.Dokument = :d ORDER BY P.Pozycja")},
        {LiczbaJesliJest(d, QStringLiteral("KLUCZ"))});
    if (q.Eof())
        return;
    QString nr = Tekst(q, "NR_INWENT");
    QString nazwa = Tekst(q, "NAZWA");
    q.Next();
    if (!q.Eof()) {
        nr += QStringLiteral(", ...");
        nazwa += QStringLiteral(", ...");
    }
    UstawJesliJest(d, QStringLiteral("Nr_inwent"), nr);
    UstawJesliJest(d, QStringLiteral("NazwaSrodka"), nazwa);
}

void TdmSrodki::WykazPozDokSrodkowOtworz(const TKvnOpenDataObject& o) {
    const QString porzadek =
        PorzadekListy(Tekst(o, "DokSrodkowOrder"), QStringLiteral("D.Data_wyst, D.Klucz, P.Pozycja"),
                      kKolumnyDokumentow, QStringLiteral("Niepoprawny porządek wykazu dokumentów: "));
    QVariantList par;
    QStringList warunki;
    if (const QString w = WarunkiDokSrodkow(o, false, par); !w.isEmpty())
        warunki << w;
    if (const QString w = WarunkiSrodkow(o, par); !w.isEmpty())
        warunki << w;
    if (const int srodek = Liczba(o, "SrodekTrwaly"); srodek > 0) {
        warunki << QStringLiteral("S.Klucz = :srodek");
        par << srodek;
    }
    if (const int zaklad = Liczba(o, "DokSrodkowZaklad"); zaklad > 0) {
        warunki << QStringLiteral("D.Zaklad = :dzaklad");
        par << zaklad;
    }
    if (const int zaklad = Liczba(o, "ZakladSrodka"); zaklad > 0) {
        warunki << QStringLiteral("ZS.Klucz = :zaklad");
        par << zaklad;
    } else if (const QString symbol = Tekst(o, "SymbolZakladu"); !symbol.isEmpty()) {
        warunki << QStringLiteral("ZS.Ident LIKE :symbol");
        par << u'%' + symbol + u'%';
    }
    DodajSql(o, warunki, par);
    QStringList sql = {
        QStringLiteral(
            "SELECT P.*, D.*, S.*, I.*, DK.Klucz AS Definicja, ZS.Nazwa AS ZS_Nazwa, ZK.Nazwa AS ZK_Nazwa,"),
        QStringLiteral("  ZP.Nazwa AS ZP_Nazwa, F.Nazwa AS F_Nazwa"),
        QStringLiteral("FROM SrodkiTrwale S"),
        QStringLiteral("JOIN Indeks I ON I.Klucz = S.Srodek"),
        QStringLiteral(
            "JOIN PozycjeDokSrodkow P ON (P.SrodekWEwidencji = S.Klucz OR P.SrodekPrzeniesiony = S.Klucz)"),
        QStringLiteral("JOIN DokumentySrodkow D ON D.Klucz = P.Dokument"),
        QStringLiteral("JOIN DefinicjeDokKsiegowych DK ON DK.Rok = D.Rok AND DK.Typ = 'T' AND DK.Rodzaj = "
                       "D.Typ_naliczenia AND DK.PodRodzaj = D.Typ_dokum")};
    if (Logiczne(o, "JednostkiNadrzedne"))
        sql << QStringLiteral("LEFT JOIN ZAKLADY_NADRZEDNE(S.Zaklad) ZN ON 1 = 1")
            << QStringLiteral("LEFT JOIN Zaklady ZS ON ZS.Klucz = ZN.Klucz");
    else
        sql << QStringLiteral("LEFT JOIN Zaklady ZS ON ZS.Klucz = S.Zaklad");
    sql << QStringLiteral("JOIN Zaklady ZK ON ZK.Klucz = D.Zaklad")
        << QStringLiteral("LEFT JOIN Zaklady ZP ON ZP.Klucz = D.Zaklad_poch")
        << QStringLiteral("LEFT JOIN Firmy F ON F.Klucz = D.Firma");
    sql << KlauzulaWhere(warunki, QStringLiteral("\n  AND "));
    sql << QStringLiteral("ORDER BY ") + porzadek;
    OtworzWykaz(*m_wykazPozDok, sql, par, !Tekst(o, "Sql").isEmpty());
}

void TdmSrodki::WykazPozDokSrodkowOblicz(KvnDataSet& d) {
    TKvnParamList& parametry = ParametryPodmiotu();
    UstawJesliJest(d, QStringLiteral("OpisDokumentu"), NumerDokumentuSrodkow(*m_wykazPozDok));
    const QString rodzaj = TekstJesliJest(d, QStringLiteral("TYP_NALICZENIA"));
    UstawJesliJest(d, QStringLiteral("OpisTypu"),
                   parametry.ReadAsString(QStringLiteral("NaliczeniaSrodkow"), rodzaj));
    // A list walks few kinds of documents: each definition's name is read once.
    const auto klucz = std::make_pair(
        QStringLiteral("T") + rodzaj + u'|' + TekstJesliJest(d, QStringLiteral("TYP_DOKUM")), m_rok);
    auto opis = m_opisy.find(klucz);
    if (opis == m_opisy.end()) {
        TKvnSqlQuery& q = Zapytanie("podtypWykazu");
        const bool jest = TdmDataBase::GlobalRequired().IsRecord(
            q,
            {QStringLiteral(
                "SELECT Nazwa FROM DefinicjeDokKsiegowych WHERE Typ = 'T' AND Rok = :r AND Rodzaj = :k "
                "AND PodRodzaj = :p")},
            {m_rok, rodzaj, TekstJesliJest(d, QStringLiteral("TYP_DOKUM"))});
        opis = m_opisy.emplace(klucz, jest ? Tekst(q, "NAZWA") : QString()).first;
    }
    UstawJesliJest(d, QStringLiteral("OpisPodTypu"), opis->second);
    QString klasyfikacja;
    UstawJesliJest(d, QStringLiteral("OpisRodzaju"), OpisRodzajuIKlasyfikacji(d, klasyfikacja));
    UstawJesliJest(d, QStringLiteral("OpisKlasyfikacji"), klasyfikacja);
    TKvnParamList dane;
    dane.SetParamText(PoleZbioru(d, QStringLiteral("DANE")).AsString());
    UstawJesliJest(d, QStringLiteral("Uwagi"),
                   dane.ReadAsString(QStringLiteral("Uwagi"), QStringLiteral("Uwagi")));
    const int srodek = LiczbaJesliJest(d, QStringLiteral("KLUCZ_1"));
    const TKvnClientDataSet& r = *m_wykazPozDok;
    for (const QString& s : {QString(), QStringLiteral("1")}) {
        const TWartosciPozycji w = WartosciPozycji(r, srodek, s);
        const double wbo = LiczbaRzeczywistaJesliJest(d, QStringLiteral("WBO") + s);
        const double abo = LiczbaRzeczywistaJesliJest(d, QStringLiteral("ABO") + s);
        if (s.isEmpty())
            UstawJesliJest(d, QStringLiteral("ZmianyIlosci"), w.iprzych - w.irozch);
        UstawJesliJest(d, QStringLiteral("WartoscPozycji") + s, R2(wbo + w.wprzych - w.wrozch));
        UstawJesliJest(d, QStringLiteral("AmortyzacjaPozycji") + s, R2(abo + w.aprzych - w.arozch));
        UstawJesliJest(d, QStringLiteral("WPrzychodPozycji") + s, R2(wbo + w.wprzych));
        UstawJesliJest(d, QStringLiteral("WRozchodPozycji") + s, R2(w.wrozch));
        UstawJesliJest(d, QStringLiteral("APrzychodPozycji") + s, R2(abo + w.aprzych));
        UstawJesliJest(d, QStringLiteral("ARozchodPozycji") + s, R2(w.arozch));
    }
}
