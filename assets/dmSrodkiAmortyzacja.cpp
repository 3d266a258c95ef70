#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dmWyrazenia.h"
#include "accounting/oAutomaty.h"
#include "assets/dmSrodki.h"
#include "assets/dmSrodkiLinie.h"
#include "assets/dmSrodkiPola.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/expressions/Wyrazenia.h"
#include "platform/core/KvnCurrency.h"
#include "platform/firebird/FbStatement.h"

#include <QDate>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <limits>

using namespace srodki;

namespace {

const QString kPlany[2] = {QString(), QStringLiteral("1")};

QString Pole(const char* base, const QString& s) {
    return QString::fromLatin1(base) + s;
}

// The names of an asset's sums and of the columns they start from, per plan: built once, since
// every asset of a document works its sums out again.
enum TPoleSumy {
    KWART_BIEZACA,
    KWART_BO,
    KAMORT_BIEZACA,
    KAMORT_BO,
    KWart_ogolem,
    KAmort_ogolem,
    KWart_netto,
    KWart_ogolem_BO,
    KAmort_ogolem_BO,
    KWart_netto_BO,
    KAmort_roku,
    Kwart_bm,
    Kamort_bm,
    KWPrzychod,
    KWRozchod,
    KAPrzychod,
    KARozchod,
    KWObrRoku,
    KAObrRoku,
    KWart_przych_rozch,
    KWart_korekty,
    KAmort_umorzenia,
    KAmort_korekty,
    Kmc_ost_naliczenia,
    KIloscPolSumy
};

const std::array<QString, KIloscPolSumy>& PolaSumy(int plan) {
    static const auto pola = [] {
        static const char* const nazwy[KIloscPolSumy] = {
            "WART_BIEZACA", "WART_BO",         "AMORT_BIEZACA",  "AMORT_BO",         "Wart_ogolem",
            "Amort_ogolem", "Wart_netto",      "Wart_ogolem_BO", "Amort_ogolem_BO",  "Wart_netto_BO",
            "Amort_roku",   "wart_bm",         "amort_bm",       "WPrzychod",        "WRozchod",
            "APrzychod",    "ARozchod",        "WObrRoku",       "AObrRoku",         "Wart_przych_rozch",
            "Wart_korekty", "Amort_umorzenia", "Amort_korekty",  "mc_ost_naliczenia"};
        std::array<std::array<QString, KIloscPolSumy>, 2> wynik;
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < KIloscPolSumy; ++i)
                wynik[p][i] = Pole(nazwy[i], kPlany[p]);
        return wynik;
    }();
    return pola[plan];
}

double Kolumna(const KvnRecordFields& r, const QString& name) {
    return LiczbaRzeczywistaKolumny(r, name);
}

// The accumulators of one plan while an asset's lines are read.
struct TPlan {
    double wpLater = 0, wrLater = 0, apLater = 0, arLater = 0;
    double wpY = 0, wrY = 0, apY = 0, arY = 0, wkY = 0, akY = 0;
    double wpYP = 0;
    double wpPo = 0, wrPo = 0, apPo = 0, arPo = 0;
    double wbm = 0, abm = 0;
    int mcOst = 0;
    std::array<double, 13> u{};
};

void Dodaj(double& suma, double wartosc) {
    suma = R2(suma + wartosc);
}

} // namespace

// --- Lines as the sums read them ----------------------------------------------------------------------

namespace srodki {

namespace {

std::atomic<std::uint64_t> g_zmianyRejestru = 0;

const char* const kKolumnyKwot[2][TLiniaSrodka::Kwot] = {
    {"WPRZYCHOD", "WROZCHOD", "APRZYCHOD", "AROZCHOD", "WKOREKTA", "AKOREKTA"},
    {"WPRZYCHOD1", "WROZCHOD1", "APRZYCHOD1", "AROZCHOD1", "WKOREKTA1", "AKOREKTA1"}};

// The kind of a line without its padding; a one-letter text is read without making a string.
char16_t Rodzaj(const QString& tekst) {
    const QString t = tekst.trimmed();
    return t.isEmpty() ? char16_t(0) : t.front().unicode();
}

char16_t Rodzaj(QByteArrayView utf8) {
    if (utf8.size() == 1 && uchar(utf8.front()) < 0x80)
        return utf8.front() == ' ' ? char16_t(0) : char16_t(utf8.front());
    return Rodzaj(QString::fromUtf8(utf8));
}

} // namespace

void CzytajWiersze(TKvnSqlQuery& q, const QStringList& sql, const QVariantList& params,
                   const std::function<void(const FbStatement&)>& wiersz) {
    q.Close();
    q.SQL = sql;
    q.Params = params;
    FbStatement& st = q.PreparedStatement();
    st.Execute(q.OpenTransaction());
    while (st.Fetch())
        wiersz(st);
}

std::uint64_t ZmianyRejestru() {
    return g_zmianyRejestru.load();
}

std::uint64_t NowaZmianaRejestru() {
    return ++g_zmianyRejestru;
}

QString LinieKolumny() {
    return QStringLiteral(
        "D.Rok AS D_ROK, D.Miesiac AS D_MIESIAC, D.Data_wyst AS D_DATA, P.Dokument AS D_KLUCZ, "
        "P.Typ_naliczenia, P.Ilosc, P.SrodekWEwidencji, P.SrodekPrzeniesiony, P.WPrzychod, P.WRozchod, "
        "P.APrzychod, P.ARozchod, P.WKorekta, P.AKorekta, P.WPrzychod1, P.WRozchod1, P.APrzychod1, "
        "P.ARozchod1, P.WKorekta1, P.AKorekta1, D.Typ_naliczenia AS D_TYP");
}

QString KolumnyPozycji() {
    return QStringLiteral(
        "P.Dokument, P.Typ_naliczenia, P.Ilosc, P.SrodekWEwidencji, P.SrodekPrzeniesiony, P.WPrzychod, "
        "P.WRozchod, P.APrzychod, P.ARozchod, P.WKorekta, P.AKorekta, P.WPrzychod1, P.WRozchod1, "
        "P.APrzychod1, P.ARozchod1, P.WKorekta1, P.AKorekta1");
}

TLiniaSrodka TLiniaSrodka::ZWiersza(const KvnRecordFields& r) {
    TLiniaSrodka l;
    l.rok = LiczbaKolumny(r, QStringLiteral("D_ROK"));
    l.miesiac = LiczbaKolumny(r, QStringLiteral("D_MIESIAC"));
    if (const QDateTime data = WartoscKolumny(r, QStringLiteral("D_DATA")).toDateTime(); data.isValid()) {
        l.dzien = data.date().toJulianDay();
        l.milisekundy = data.time().msecsSinceStartOfDay();
    }
    l.dokument = LiczbaKolumny(r, QStringLiteral("D_KLUCZ"));
    l.typ = Rodzaj(TekstKolumny(r, QStringLiteral("TYP_NALICZENIA")));
    l.ilosc = LiczbaKolumny(r, QStringLiteral("ILOSC"));
    l.wEwidencji = LiczbaKolumny(r, QStringLiteral("SRODEKWEWIDENCJI"));
    l.przeniesiony = LiczbaKolumny(r, QStringLiteral("SRODEKPRZENIESIONY"));
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < Kwot; ++k)
            l.kwoty[p][k] = Kolumna(r, QString::fromLatin1(kKolumnyKwot[p][k]));
    l.typDokumentu = Rodzaj(TekstKolumny(r, QStringLiteral("D_TYP")));
    return l;
}

QDateTime TLiniaSrodka::Data() const {
    return dzien == 0 ? QDateTime()
                      : QDateTime(QDate::fromJulianDay(dzien), QTime::fromMSecsSinceStartOfDay(milisekundy));
}

TLiniaSrodka TLiniaSrodka::ZPozycji(const FbStatement& st, int od) {
    TLiniaSrodka l;
    const auto liczba = [&st](int i) { return st.IsNull(i) ? 0 : int(st.AsInteger(i)); };
    l.dokument = liczba(od);
    if (!st.IsNull(od + 1))
        l.typ = Rodzaj(st.AsUtf8(od + 1));
    l.ilosc = liczba(od + 2);
    l.wEwidencji = liczba(od + 3);
    l.przeniesiony = liczba(od + 4);
    int i = od + 5;
    for (auto& plan : l.kwoty)
        for (double& kwota : plan) {
            kwota = st.IsNull(i) ? 0.0 : st.AsDouble(i);
            ++i;
        }
    return l;
}

TLiniaSrodka TLiniaSrodka::ZWyniku(const FbStatement& st, int od) {
    TLiniaSrodka l = ZPozycji(st, od + 3);
    const auto liczba = [&st](int i) { return st.IsNull(i) ? 0 : int(st.AsInteger(i)); };
    l.rok = liczba(od);
    l.miesiac = liczba(od + 1);
    if (!st.IsNull(od + 2)) {
        l.dzien = st.AsJulianDay(od + 2);
        l.milisekundy = st.AsMilliseconds(od + 2);
    }
    const int typ = od + 3 + 5 + 2 * Kwot;
    if (!st.IsNull(typ))
        l.typDokumentu = Rodzaj(st.AsUtf8(typ));
    return l;
}

} // namespace srodki

namespace {

// --- Movements of one line ----------------------------------------------------------------------

TWartosciPozycji WartosciLinii(const TLiniaSrodka& l, int sr, int p) {
    TWartosciPozycji w;
    const char16_t k = l.typ;
    const double* kw = l.kwoty[p];
    const double wp = kw[TLiniaSrodka::WPrzychod], wr = kw[TLiniaSrodka::WRozchod];
    const double ap = kw[TLiniaSrodka::APrzychod], ar = kw[TLiniaSrodka::ARozchod];
    const double wk = kw[TLiniaSrodka::WKorekta], ak = kw[TLiniaSrodka::AKorekta];
    if (k == u'-') {
        if (sr == l.wEwidencji && l.przeniesiony > 0) {
            w.irozch = l.ilosc;
            w.wrozch = wr;
            w.arozch = ar;
        } else if (sr == l.przeniesiony) {
            w.iprzych = l.ilosc;
            w.wprzych = wp;
            w.aprzych = ap;
        }
    } else {
        if (k == u'P')
            w.iprzych = l.ilosc;
        if (k == u'U')
            w.irozch = l.ilosc;
        w.wprzych = wp + (wk > 0 ? wk : 0);
        w.wrozch = wr - (wk < 0 ? wk : 0);
        w.aprzych = ap + (ak > 0 ? ak : 0);
        w.arozch = ar - (ak < 0 ? ak : 0);
    }
    if (k == u'K' || k == u'U') {
        w.wkor = wp - wr;
        w.akor = ap - ar;
    }
    w.wkor += wk;
    w.akor += ak;
    return w;
}

} // namespace

TWartosciPozycji TdmSrodki::WartosciPozycji(const KvnRecordFields& d, int sr, const QString& s) const {
    return WartosciLinii(TLiniaSrodka::ZWiersza(d), sr, s == u"1" ? 1 : 0);
}

// --- The document's assets read at once ------------------------------------------------------------

std::vector<TLiniaSrodka> TdmSrodki::LinieSrodka(int klucz) const {
    std::vector<TLiniaSrodka> linie;
    // The asset's lines by its index, then their documents by key.
    CzytajWiersze(
        Zapytanie(m_qPozycje),
        {QStringLiteral("SELECT ") + LinieKolumny(),
         QStringLiteral("FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0"),
         QStringLiteral("WHERE P.SrodekWEwidencji = :s1"), QStringLiteral("UNION ALL"),
         QStringLiteral("SELECT ") + LinieKolumny(),
         QStringLiteral("FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0"),
         QStringLiteral("WHERE P.SrodekPrzeniesiony = :s2 AND P.SrodekWEwidencji <> :s3")},
        {klucz, klucz, klucz},
        [&linie](const FbStatement& st) { linie.push_back(TLiniaSrodka::ZWyniku(st, 0)); });
    return linie;
}

const TSrodekDokumentu* TdmSrodki::SrodekDokumentu(int klucz, int zaklad) {
    if (klucz <= 0)
        return nullptr;
    // A depreciation document has a line of every asset in use of its unit: it is them it reads.
    const bool amortyzacja =
        MaWiersz(*m_dokumenty) && TekstJesliJest(*m_dokumenty, QStringLiteral("TYP_NALICZENIA")) == u"A";
    const int dokument = amortyzacja ? LiczbaJesliJest(*m_dokumenty, QStringLiteral("KLUCZ")) : 0;
    const int zakladDokumentu = amortyzacja ? LiczbaJesliJest(*m_dokumenty, QStringLiteral("ZAKLAD")) : 0;
    TSrodkiDokumentu* c = m_srodkiDokumentu.get();
    if (c && (c->dokument != dokument || c->zaklad != zakladDokumentu || c->rok != m_rok ||
              c->zmiany != ZmianyRejestru())) {
        m_srodkiDokumentu.reset();
        c = nullptr;
    }
    if (!c) {
        if (zakladDokumentu <= 0 || zaklad != zakladDokumentu || WCzasieImportu)
            return nullptr;
        auto nowy = std::make_unique<TSrodkiDokumentu>();
        nowy->dokument = dokument;
        nowy->zaklad = zakladDokumentu;
        nowy->rok = m_rok;
        nowy->zmiany = ZmianyRejestru();
        auto& srodki = nowy->srodki;
        TKvnSqlQuery& q = Zapytanie("srodkiDokumentu");
        CzytajWiersze(
            q,
            {QStringLiteral("SELECT S.Klucz, S.Srodek, S.Nr_inwent, S.Ksiegowosc, I.Nazwa, K.Dane,"),
             QStringLiteral(
                 "  (SELECT FIRST 1 1 FROM SrodkiTrwale Z WHERE Z.Zestaw = S.Klucz) AS CZLONKOWIE,"),
             QStringLiteral("  I.Grupa, I.SWW"),
             QStringLiteral("FROM SrodkiTrwale S LEFT JOIN Indeks I ON I.Klucz = S.Srodek"),
             QStringLiteral("  LEFT JOIN SrodkiKoncaRoku K ON K.Klucz = S.Klucz AND K.Rok = :r"),
             QStringLiteral("WHERE S.Zaklad = :z AND S.Stan = 'C'")},
            {m_rok, zakladDokumentu}, [&srodki](const FbStatement& st) {
                const auto tekst = [&st](int i) {
                    return st.IsNull(i) ? QString() : TranslatePolish(st.AsText(i), false).trimmed();
                };
                TSrodekDokumentu& e = srodki[int(st.AsInteger(0))];
                e.srodek = st.IsNull(1) ? 0 : int(st.AsInteger(1));
                e.nrInwent = tekst(2);
                e.ksiegowosc = tekst(3);
                e.nazwa = tekst(4);
                e.koniecRoku = st.IsNull(5) ? QString() : st.AsText(5);
                e.czlonkowie = !st.IsNull(6);
                e.grupa = tekst(7);
                e.sww = tekst(8);
            });
        // The unit's assets' own lines. Of a unit holding most of the register, every line, and
        // every document apart, the few lines of other assets passed over here (matching them in
        // the engine costs more than reading them); of a unit holding more than a quarter, every line in
        // one pass matched to the unit's assets by a hash of their keys (walking the lines' index
        // asset by asset would visit nearly every page once per line); of a smaller unit, by that
        // index. Then the lines that brought an asset in, few, by the index of transfer targets:
        // in a statement of their own, as a union would have the engine scan every line again.
        TKvnSqlQuery& qw = Zapytanie("srodkiRejestru");
        TdmDataBase::GlobalRequired().QuickExecSQL(
            qw, {QStringLiteral("SELECT COUNT(*) AS ILE FROM SrodkiTrwale")}, {});
        const qsizetype rejestr = qw.Eof() ? 0 : LiczbaKolumny(qw, QStringLiteral("ILE"));
        const qsizetype jednostki = qsizetype(srodki.size());
        const bool wiekszosc = 2 * jednostki > rejestr;
        const bool wiele = wiekszosc || 4 * jednostki > rejestr;
        const QStringList wlasne =
            wiekszosc ? QStringList{QStringLiteral("SELECT P.SrodekWEwidencji, ") + KolumnyPozycji(),
                                    QStringLiteral("FROM PozycjeDokSrodkow P")}
            : wiele
                ? QStringList{QStringLiteral("SELECT S.Klucz, ") + LinieKolumny(),
                              QStringLiteral(
                                  "FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = P.Dokument"),
                              QStringLiteral("  JOIN SrodkiTrwale S ON S.Klucz + 0 = P.SrodekWEwidencji + 0"),
                              QStringLiteral("WHERE S.Zaklad = :z AND S.Stan = 'C'")}
                : QStringList{
                      QStringLiteral("SELECT S.Klucz, ") + LinieKolumny(),
                      QStringLiteral(
                          "FROM SrodkiTrwale S JOIN PozycjeDokSrodkow P ON P.SrodekWEwidencji = S.Klucz"),
                      QStringLiteral("  JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0"),
                      QStringLiteral("WHERE S.Zaklad = :z AND S.Stan = 'C'")};
        // Only the unit's assets in use have entries: a line of another asset, or of one that came
        // into the unit between the statements, is passed over. The keys of a unit's assets lie
        // mostly close together: their lists are then found by the key's offset, not hashed for
        // each of the register's lines.
        int najmniejszy = std::numeric_limits<int>::max(), najwiekszy = std::numeric_limits<int>::min();
        for (const auto& [k, e] : srodki) {
            najmniejszy = std::min(najmniejszy, k);
            najwiekszy = std::max(najwiekszy, k);
        }
        std::vector<std::vector<TLiniaSrodka>*> wgKlucza;
        if (!srodki.empty() && qint64(najwiekszy) - najmniejszy < 4 * qint64(srodki.size()) + 1024) {
            wgKlucza.assign(size_t(qint64(najwiekszy) - najmniejszy + 1), nullptr);
            for (auto& [k, e] : srodki)
                wgKlucza[size_t(k - najmniejszy)] = &e.linie;
        }
        // Of every line, its document is found among the documents read before them (a line of
        // none is passed over, as the join of the other statements passes it over): the engine
        // would look each of them up.
        struct TDokumentLinii {
            int rok = 0;
            int miesiac = 0;
            qint64 dzien = 0;
            int milisekundy = 0;
            char16_t typ = 0;
        };
        std::unordered_map<int, TDokumentLinii> dokumenty;
        if (wiekszosc)
            CzytajWiersze(Zapytanie("dokumentyRejestru"),
                          {QStringLiteral("SELECT D.Klucz, D.Rok, D.Miesiac, D.Data_wyst, D.Typ_naliczenia"),
                           QStringLiteral("FROM DokumentySrodkow D")},
                          {}, [&dokumenty](const FbStatement& st) {
                              TDokumentLinii& d = dokumenty[int(st.AsInteger(0))];
                              d.rok = st.IsNull(1) ? 0 : int(st.AsInteger(1));
                              d.miesiac = st.IsNull(2) ? 0 : int(st.AsInteger(2));
                              if (!st.IsNull(3)) {
                                  d.dzien = st.AsJulianDay(3);
                                  d.milisekundy = st.AsMilliseconds(3);
                              }
                              if (!st.IsNull(4))
                                  d.typ = Rodzaj(st.AsUtf8(4));
                          });
        const auto liniaSrodka = [&srodki, &wgKlucza,
                                  najmniejszy](const FbStatement& st) -> std::vector<TLiniaSrodka>* {
            const qint64 klucz = st.AsInteger(0);
            std::vector<TLiniaSrodka>* lista = nullptr;
            if (!wgKlucza.empty()) {
                if (klucz < najmniejszy || klucz - najmniejszy >= qint64(wgKlucza.size()))
                    return nullptr;
                lista = wgKlucza[size_t(klucz - najmniejszy)];
            } else if (const auto it = srodki.find(int(klucz)); it != srodki.end()) {
                lista = &it->second.linie;
            }
            // An asset in use has a line a month: room for more than a year at once spares the
            // first few growths of every asset's list.
            if (lista && lista->capacity() == 0)
                lista->reserve(16);
            return lista;
        };
        const auto linia = [&liniaSrodka](const FbStatement& st) {
            if (std::vector<TLiniaSrodka>* lista = liniaSrodka(st))
                lista->push_back(TLiniaSrodka::ZWyniku(st, 1));
        };
        const auto liniaRejestru = [&liniaSrodka, &dokumenty](const FbStatement& st) {
            const auto d = dokumenty.find(st.IsNull(1) ? 0 : int(st.AsInteger(1)));
            if (d == dokumenty.end())
                return;
            std::vector<TLiniaSrodka>* lista = liniaSrodka(st);
            if (!lista)
                return;
            TLiniaSrodka& l = lista->emplace_back(TLiniaSrodka::ZPozycji(st, 1));
            l.rok = d->second.rok;
            l.miesiac = d->second.miesiac;
            l.dzien = d->second.dzien;
            l.milisekundy = d->second.milisekundy;
            l.typDokumentu = d->second.typ;
        };
        if (wiekszosc)
            CzytajWiersze(Zapytanie("linieDokumentuRejestru"), wlasne, {}, liniaRejestru);
        else
            CzytajWiersze(Zapytanie(wiele ? "linieDokumentuWszystkie" : "linieDokumentu"), wlasne,
                          {zakladDokumentu}, linia);
        CzytajWiersze(
            Zapytanie("linieDokumentuPrzeniesione"),
            {QStringLiteral("SELECT S.Klucz, ") + LinieKolumny(),
             QStringLiteral("FROM PozycjeDokSrodkow P JOIN SrodkiTrwale S ON S.Klucz = P.SrodekPrzeniesiony"),
             QStringLiteral("  JOIN DokumentySrodkow D ON D.Klucz = P.Dokument + 0"),
             QStringLiteral("WHERE P.SrodekPrzeniesiony > 0 AND S.Zaklad = :z AND S.Stan = 'C' AND"),
             QStringLiteral("  P.SrodekWEwidencji <> S.Klucz")},
            {zakladDokumentu}, linia);
        m_srodkiDokumentu = std::move(nowy);
        c = m_srodkiDokumentu.get();
    }
    const auto it = c->srodki.find(klucz);
    return it == c->srodki.end() ? nullptr : &it->second;
}

void TdmSrodki::ZapomnijSrodki(std::initializer_list<int> klucze) {
    const bool aktualne = m_srodkiDokumentu && m_srodkiDokumentu->zmiany == ZmianyRejestru();
    const std::uint64_t zmiana = NowaZmianaRejestru();
    if (!aktualne) {
        m_srodkiDokumentu.reset();
        return;
    }
    m_srodkiDokumentu->zmiany = zmiana;
    for (const int k : klucze)
        if (k > 0)
            m_srodkiDokumentu->srodki.erase(k);
}

void TdmSrodki::ZapomnijSrodkiDokumentu() {
    NowaZmianaRejestru();
    m_srodkiDokumentu.reset();
}

// --- Sums of an asset -------------------------------------------------------------------------------

TSumySrodka TdmSrodki::SumySrodka(const KvnDataSet& ds, TTabelaSrodka* dsAmo) {
    TSumySrodka wynik;
    const int klucz = LiczbaJesliJest(ds, QStringLiteral("KLUCZ"));
    const int Y = m_rok;
    const int M = m_miesiac;
    TPlan plany[2];
    int ipDoY = 0, irDoY = 0, ipLater = 0, irLater = 0, ipPo = 0, irPo = 0;
    std::vector<TLiniaSrodka> czytane;
    const std::vector<TLiniaSrodka>* linie = nullptr;
    // A list read the lines of all its assets when it opened: the asset's own are taken from there.
    if (const std::vector<TLiniaSrodka>* wykaz = LinieWykazu(klucz))
        linie = wykaz;
    else if (const TSrodekDokumentu* e =
                 SrodekDokumentu(klucz, &ds == m_srodki ? LiczbaJesliJest(ds, QStringLiteral("ZAKLAD")) : 0))
        linie = &e->linie;
    else
        linie = &(czytane = LinieSrodka(klucz));
    for (const TLiniaSrodka& l : *linie) {
        const int rok = l.rok;
        const int mc = l.miesiac;
        const char16_t k = l.typ;
        if (k == u'P' || k == u'U') {
            const QDateTime data = l.Data();
            if (k == u'P' && data.isValid() && (!wynik.DataDostawy.isValid() || wynik.DataDostawy > data))
                wynik.DataDostawy = data;
            if (k == u'U' && data.isValid())
                wynik.DataLikwidacji = data;
        }
        ++wynik.IloscLinii;
        wynik.OstatniDokument = std::max(wynik.OstatniDokument, l.dokument);
        if (k == u'A') {
            wynik.SaAmo = true;
            wynik.SaAmoWRoku = wynik.SaAmoWRoku || rok == Y;
        }
        const bool biezacyMiesiac =
            (rok == Y && mc == M) || (M == 13 && Y == m_rokOryg && mc == m_miesiacOryg && rok == Y);
        for (int p = 0; p < 2; ++p) {
            const TWartosciPozycji w = WartosciLinii(l, klucz, p);
            TPlan& a = plany[p];
            if (p == 0 && rok <= Y) {
                ipDoY += w.iprzych;
                irDoY += w.irozch;
            }
            if (rok > Y) {
                Dodaj(a.wpLater, w.wprzych);
                Dodaj(a.wrLater, w.wrozch);
                Dodaj(a.apLater, w.aprzych);
                Dodaj(a.arLater, w.arozch);
                if (p == 0) {
                    ipLater += w.iprzych;
                    irLater += w.irozch;
                }
                continue;
            }
            if (rok != Y)
                continue;
            Dodaj(a.wpY, w.wprzych);
            Dodaj(a.wrY, w.wrozch);
            Dodaj(a.apY, w.aprzych);
            Dodaj(a.arY, w.arozch);
            Dodaj(a.wkY, w.wkor);
            Dodaj(a.akY, w.akor);
            if (k == u'P')
                a.wpYP += l.kwoty[p][TLiniaSrodka::WPrzychod];
            if (dsAmo && mc >= 1 && mc <= 12 && mc <= M && (k == u'A' || k == u'P'))
                a.u[mc] += w.aprzych - w.arozch;
            if (k == u'A' || k == u'P' || w.aprzych != 0 || w.arozch != 0)
                a.mcOst = std::max(a.mcOst, mc);
            if (mc > M) {
                Dodaj(a.wpPo, w.wprzych);
                Dodaj(a.wrPo, w.wrozch);
                Dodaj(a.apPo, w.aprzych);
                Dodaj(a.arPo, w.arozch);
                if (p == 0) {
                    ipPo += w.iprzych;
                    irPo += w.irozch;
                }
            }
            if (biezacyMiesiac) {
                if (k != u'P')
                    a.wbm += w.wprzych - w.wrozch;
                a.abm += w.aprzych - w.arozch;
            }
        }
    }
    const QDateTime zakup = PoleZbioru(ds, QStringLiteral("DATA_ZAK")).AsDateTime();
    const bool sprzedRoku = zakup.isValid() && QDate(Y, 1, 1).startOfDay() > zakup;
    auto& v = wynik.Wartosci;
    for (int p = 0; p < 2; ++p) {
        TPlan& a = plany[p];
        const std::array<QString, KIloscPolSumy>& k = PolaSumy(p);
        if (sprzedRoku)
            a.wpY = R2(a.wpY - a.wpYP);
        const double wartosc =
            LiczbaRzeczywistaJesliJest(ds, k[KWART_BIEZACA]) + LiczbaRzeczywistaJesliJest(ds, k[KWART_BO]);
        const double amort =
            LiczbaRzeczywistaJesliJest(ds, k[KAMORT_BIEZACA]) + LiczbaRzeczywistaJesliJest(ds, k[KAMORT_BO]);
        const double wOg = R2(wartosc - (a.wpPo - a.wrPo) - (a.wpLater - a.wrLater));
        const double aOg = R2(amort - (a.apPo - a.arPo) - (a.apLater - a.arLater));
        const double wBO = R2(wartosc - (a.wpY - a.wrY) - (a.wpLater - a.wrLater));
        const double aBO = R2(amort - (a.apY - a.arY) - (a.apLater - a.arLater));
        v[k[KWart_ogolem]] = wOg;
        v[k[KAmort_ogolem]] = aOg;
        v[k[KWart_netto]] = R2(wOg - aOg);
        v[k[KWart_ogolem_BO]] = wBO;
        v[k[KAmort_ogolem_BO]] = aBO;
        v[k[KWart_netto_BO]] = R2(wBO - aBO);
        v[k[KAmort_roku]] = R2((a.apY - a.arY) - (a.apPo - a.arPo));
        v[k[Kwart_bm]] = R2(a.wbm);
        v[k[Kamort_bm]] = R2(a.abm);
        const double wp = R2(a.wpY - a.wpPo), wr = R2(a.wrY - a.wrPo);
        const double ap = R2(a.apY - a.apPo), ar = R2(a.arY - a.arPo);
        v[k[KWPrzychod]] = wp;
        v[k[KWRozchod]] = wr;
        v[k[KAPrzychod]] = ap;
        v[k[KARozchod]] = ar;
        v[k[KWObrRoku]] = R2(wp - wr);
        v[k[KAObrRoku]] = R2(ap - ar);
        v[k[KWart_przych_rozch]] = R2(wp - wr - a.wkY);
        v[k[KWart_korekty]] = a.wkY;
        v[k[KAmort_umorzenia]] = R2(ap - ar - a.akY);
        v[k[KAmort_korekty]] = a.akY;
        v[k[Kmc_ost_naliczenia]] = a.mcOst;
        if (dsAmo)
            for (int m = 1; m <= 12; ++m)
                dsAmo->Pola[(p == 0 ? QStringLiteral("U") : QStringLiteral("U1_")) + QString::number(m)] =
                    R2(a.u[m]);
    }
    v[QStringLiteral("IPrzychod")] = ipDoY - ipPo;
    v[QStringLiteral("IRozchod")] = irDoY - irPo;
    v[QStringLiteral("IStan")] =
        LiczbaJesliJest(ds, QStringLiteral("ILOSC")) + irPo + irLater - ipPo - ipLater;
    return wynik;
}

// --- Depreciation of one month ---------------------------------------------------------------------

double TdmSrodki::AmortyzacjaSrodka(int s, int rok, int miesiac, double biezaca, const QString& ABilans,
                                    bool nastRok, double pWart_og, double pWart_p_roku) {
    if (!MaWiersz(*m_srodki) || LiczbaJesliJest(*m_srodki, QStringLiteral("KLUCZ")) != s)
        SrodkiOtworz(s);
    const KvnDataSet& d = *m_srodki;
    const QString& b = ABilans;
    const QDate F = PeriodFirstDay(rok, miesiac);
    const QDate L = PeriodLastDay(rok, miesiac);
    const bool liczenie =
        UstawienieDefinicji(QStringLiteral("Amortyzacja"), QStringLiteral("Liczenie") + b) == u"T";
    QDateTime start = PoleZbioru(d, QStringLiteral("DATA_ZAK")).AsDateTime();
    if (b == u"1") {
        const QDateTime uzytek = PoleZbioru(d, QStringLiteral("DATA_P_UZYTK")).AsDateTime();
        if (uzytek.isValid() && uzytek.date().year() > 1900)
            start = uzytek;
    }
    // The plan of a set member is its set's.
    QString bilansowy = TekstJesliJest(d, Pole("BILANSOWY", b)),
            metoda = TekstJesliJest(d, Pole("AMORTYZACJA", b));
    QString sezonowy = TekstJesliJest(d, Pole("SEZONOWY", b));
    int pocz = LiczbaJesliJest(d, Pole("POCZ_SEZONU", b)),
        dlugosc = LiczbaJesliJest(d, Pole("DLUGOSC_SEZONU", b));
    double stawka = LiczbaRzeczywistaJesliJest(d, Pole("STAWKA", b)),
           przysp = LiczbaRzeczywistaJesliJest(d, Pole("PRZYSPIESZENIE", b));
    if (const int zestaw = LiczbaJesliJest(d, QStringLiteral("ZESTAW")); zestaw != 0) {
        TKvnSqlQuery& q = Zapytanie("zestaw");
        if (TdmDataBase::GlobalRequired().IsRecord(
                q, {QStringLiteral("SELECT * FROM SrodkiTrwale WHERE Klucz = :k")}, {zestaw})) {
            bilansowy = TekstKolumny(q, Pole("BILANSOWY", b)).trimmed();
            metoda = TekstKolumny(q, Pole("AMORTYZACJA", b)).trimmed();
            sezonowy = TekstKolumny(q, Pole("SEZONOWY", b)).trimmed();
            pocz = LiczbaKolumny(q, Pole("POCZ_SEZONU", b));
            dlugosc = LiczbaKolumny(q, Pole("DLUGOSC_SEZONU", b));
            stawka = LiczbaRzeczywistaKolumny(q, Pole("STAWKA", b));
            przysp = LiczbaRzeczywistaKolumny(q, Pole("PRZYSPIESZENIE", b));
        }
    }
    if (sezonowy.isEmpty())
        sezonowy = QStringLiteral("C");
    const QString rodzaj = TekstJesliJest(d, QStringLiteral("KSIEGOWOSC"));
    if (TekstJesliJest(d, QStringLiteral("STAN")) != u"C")
        return 0;
    if (bilansowy != u"T" && rodzaj != u"3")
        return 0;
    if (metoda != u"L" && metoda != u"D" && metoda != u"P" && metoda != u"S")
        return 0;
    if (!start.isValid() || (start.date() >= F && !(liczenie && start.date() < L.addDays(1))))
        return 0;
    if (sezonowy == u"S") {
        if (miesiac < pocz || miesiac > pocz + dlugosc - 1)
            return 0;
    } else if (sezonowy != u"C") {
        return 0;
    }
    const double H = sezonowy == u"C" ? 12.0 : std::max(1, dlugosc);
    double R = stawka / H;
    if (rodzaj == u"3" && dlugosc > 0 && stawka == 0)
        R = 100.0 / dlugosc;
    const double Mr = R * przysp;
    const double wartBiezaca = LiczbaRzeczywistaJesliJest(d, Pole("WART_BIEZACA", b));
    const double amortBiezaca = LiczbaRzeczywistaJesliJest(d, Pole("AMORT_BIEZACA", b));
    double A = 0;
    bool korekta = false;
    double wartBm = 0;
    if (metoda != u"D") {
        double B = LiczbaRzeczywistaJesliJest(d, Pole("WART_BO", b)) + wartBiezaca;
        if (!liczenie && rok == m_rokOryg && miesiac == m_miesiacOryg) {
            // This month's increase is not depreciated in the month it came.
            const bool liczone = m_srodki->KvnDataSetCustomState().ReadAsBoolean(
                QStringLiteral("CALCULATE"), QStringLiteral("SUMY"), false);
            double amortOg = 0;
            if (liczone) {
                wartBm = LiczbaRzeczywistaJesliJest(d, Pole("wart_bm", b));
                amortOg = LiczbaRzeczywistaJesliJest(d, Pole("Amort_ogolem", b));
            } else {
                const TSumySrodka sumy = SumySrodka(d);
                wartBm = sumy[Pole("wart_bm", b)];
                amortOg = sumy[Pole("Amort_ogolem", b)];
            }
            B -= wartBm;
            if (wartBm > 0 && R2(amortOg - B) >= 0)
                B = 0;
            korekta = true;
        }
        if (const double podstawa = R2(LiczbaRzeczywistaJesliJest(d, Pole("PODSTAWA_AMORT", b)));
            podstawa > 0)
            B = podstawa;
        A = Mr * B / 100;
    } else {
        if (!nastRok) {
            pWart_og = LiczbaRzeczywistaJesliJest(d, Pole("WART_BO", b)) +
                       LiczbaRzeczywistaJesliJest(d, Pole("WART_POCZ_ROKU", b));
            pWart_p_roku = LiczbaRzeczywistaJesliJest(d, Pole("WART_POCZ_ROKU", b));
        }
        const double a1 = Mr * pWart_p_roku / 100;
        const double a2 = R * pWart_og / 100;
        A = a2 > a1 ? a2 : a1;
    }
    if (stawka == 100)
        return R2(wartBiezaca - (amortBiezaca - biezaca));
    const double V = wartBiezaca - (korekta ? wartBm : 0) - (amortBiezaca - biezaca);
    const double wynik = std::min(V, A);
    return wynik < 0 ? 0 : R2(wynik);
}

void TdmSrodki::AmortyzacjaPozycji() {
    KvnDataSet& l = *m_pozycje;
    const BezPrzeliczania bezLinii(l);
    const int srodek = LiczbaJesliJest(l, QStringLiteral("SRODEKWEWIDENCJI"));
    const int rok = LiczbaJesliJest(*m_dokumenty, QStringLiteral("ROK"));
    const int mc = LiczbaJesliJest(*m_dokumenty, QStringLiteral("MIESIAC"));
    const double a = AmortyzacjaSrodka(srodek, rok, mc,
                                       LiczbaRzeczywistaJesliJest(l, QStringLiteral("APRZYCHOD")), QString());
    PoleZbioru(l, QStringLiteral("APRZYCHOD")).SetAsFloat(a);
    const double a1 = AmortyzacjaSrodka(
        srodek, rok, mc, LiczbaRzeczywistaJesliJest(l, QStringLiteral("APRZYCHOD1")), QStringLiteral("1"));
    PoleZbioru(l, QStringLiteral("APRZYCHOD1")).SetAsFloat(a1);
    const KvnDataSet& s = *m_srodki;
    double kup = R2(LiczbaRzeczywistaJesliJest(s, QStringLiteral("Proc_kup")) * a / 100);
    double nkup = R2(LiczbaRzeczywistaJesliJest(s, QStringLiteral("Proc_nkup")) * a / 100);
    double nkup8 = R2(LiczbaRzeczywistaJesliJest(s, QStringLiteral("Proc_nkup8")) * a / 100);
    const double T = R2(kup + nkup + nkup8);
    const double D = R2(a - T);
    if (T > 0 && D != 0) {
        if (kup > 0)
            kup = R2(kup + D);
        else if (nkup > 0)
            nkup = R2(nkup + D);
        else
            nkup8 = R2(nkup8 + D);
    }
    PoleZbioru(l, QStringLiteral("AKUP")).SetAsFloat(kup);
    PoleZbioru(l, QStringLiteral("ANKUP")).SetAsFloat(nkup);
    PoleZbioru(l, QStringLiteral("ANKUP8")).SetAsFloat(nkup8);
}

// --- A line's changes into its asset ---------------------------------------------------------------------

void TdmSrodki::OtworzPrzeniesiony(int AKlucz) {
    m_srodekPrzeniesiony->Close();
    m_srodekPrzeniesiony->QuickExecSQL({QStringLiteral("SELECT * FROM SrodkiTrwale WHERE Klucz = :k")},
                                       {AKlucz});
}

bool TdmSrodki::SrodekPrzeniesionyUzywany(int AKlucz, int APomijanyDokument) const {
    TKvnSqlQuery& q = Zapytanie("przeniesionyUzywany");
    return TdmDataBase::GlobalRequired().IsRecord(
        q,
        {QStringLiteral("SELECT FIRST 1 1 FROM PozycjeDokSrodkow P WHERE P.Dokument <> :d AND"),
         QStringLiteral("  (P.SrodekWEwidencji = :s1 OR P.SrodekPrzeniesiony = :s2 OR P.SrodekWEwidencji IN"),
         QStringLiteral("   (SELECT Z.Klucz FROM SrodkiTrwale Z WHERE Z.Zestaw = :s3))")},
        {APomijanyDokument, AKlucz, AKlucz, AKlucz});
}

void TdmSrodki::DoSrodka(const TZmianaSrodka& z, const QString& b) {
    FSrodekPrzeniesionyDoUsuniecia = false;
    const BezPrzeliczania bezSrodka(*m_srodki);
    const BezPrzeliczania bezPrzeniesionego(*m_srodekPrzeniesiony);
    KvnDataSet& s = *m_srodki;
    KvnDataSet& l = *m_pozycje;
    KvnDataSet& dok = *m_dokumenty;
    const QString k = TekstJesliJest(l, QStringLiteral("TYP_NALICZENIA"));
    const bool podatkowy = b.isEmpty();
    const auto dodaj = [&s, &b](const char* pole, double w) {
        KvnField& f = PoleZbioru(s, Pole(pole, b));
        f.SetAsFloat(f.AsFloat() + w);
    };
    const auto dodajIlosc = [](KvnDataSet& d, int ile) {
        KvnField& f = PoleZbioru(d, QStringLiteral("ILOSC"));
        f.SetAsInteger(f.AsInteger() + ile);
    };
    const auto kwotaDodaj = [](KvnDataSet& d, const char* pole, double w) {
        KvnField& f = PoleZbioru(d, QString::fromLatin1(pole));
        f.SetAsFloat(KvnCurrency::FromDouble(R2(f.AsFloat() + w)).ToDouble());
    };
    const auto stan = [](KvnDataSet& d) {
        if (LiczbaJesliJest(d, QStringLiteral("ILOSC")) == 0)
            PoleZbioru(d, QStringLiteral("STAN")).SetAsString(QStringLiteral("L"));
        else if (TekstJesliJest(d, QStringLiteral("STAN")) == u"L")
            PoleZbioru(d, QStringLiteral("STAN")).SetAsString(QStringLiteral("C"));
    };
    const bool wyposazenie = TekstJesliJest(s, QStringLiteral("KSIEGOWOSC")) == u"2";
    if (k == u"P") {
        double T = z.wp;
        if (podatkowy && UstawienieDefinicji(QStringLiteral("PrzyjecieDoEwidencji"),
                                             QStringLiteral("WartoscSrodka")) == u"B")
            T += z.vt;
        dodaj("WART_POCZ", T + z.wbo);
        dodaj("WART_POCZ_ROKU", T);
        dodaj("WART_BO", z.wbo);
        dodaj("AMORT_BO", z.abo);
        dodaj("WART_BIEZACA", T + z.wkr);
        dodaj("AMORT_BIEZACA", z.ap + z.akr);
        if (podatkowy)
            dodajIlosc(s, z.ilosc);
    } else if (k == u"U") {
        dodaj("WART_BIEZACA", -z.wr);
        dodaj("AMORT_BIEZACA", -z.ar);
        if (podatkowy)
            dodajIlosc(s, -z.ilosc);
        if (z.kasowanie)
            PoleZbioru(s, QStringLiteral("STAN")).SetAsString(QStringLiteral("C"));
        else if (LiczbaJesliJest(s, QStringLiteral("ILOSC")) == 0)
            PoleZbioru(s, QStringLiteral("STAN")).SetAsString(QStringLiteral("L"));
    } else if (k == u"-" && wyposazenie && podatkowy && !z.kasowanie) {
        KvnDataSet& t = *m_srodekPrzeniesiony;
        const int cel = LiczbaJesliJest(l, QStringLiteral("SRODEKPRZENIESIONY"));
        const QString polozenie = TekstJesliJest(l, QStringLiteral("POLOZENIE"));
        if (cel > 0) {
            OtworzPrzeniesiony(cel);
        } else {
            QStringList sql = {QStringLiteral(
                "SELECT * FROM SrodkiTrwale WHERE Srodek = :s AND Zaklad = :z AND Klucz <> :k")};
            QVariantList par = {LiczbaJesliJest(s, QStringLiteral("SRODEK")),
                                LiczbaJesliJest(dok, QStringLiteral("ZAKLAD")),
                                LiczbaJesliJest(s, QStringLiteral("KLUCZ"))};
            if (!polozenie.isEmpty()) {
                sql << QStringLiteral("  AND Polozenie = :p");
                par << polozenie;
            }
            m_srodekPrzeniesiony->Close();
            m_srodekPrzeniesiony->QuickExecSQL(sql, par);
        }
        const bool jest = MaWiersz(t) && !t.Eof();
        if (LiczbaJesliJest(s, QStringLiteral("ILOSC")) == z.ilosc && !jest) {
            PoleZbioru(s, QStringLiteral("ZAKLAD"))
                .SetAsInteger(LiczbaJesliJest(dok, QStringLiteral("ZAKLAD")));
            PoleZbioru(s, QStringLiteral("POLOZENIE")).SetAsString(polozenie);
        } else {
            if (jest) {
                t.Edit();
            } else {
                const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_SRODKITRWALE"));
                if (!t.Active())
                    OtworzPrzeniesiony(klucz);
                t.Append();
                PoleZbioru(t, QStringLiteral("KLUCZ")).SetAsInteger(klucz);
                PoleZbioru(t, QStringLiteral("SRODEK"))
                    .SetAsInteger(LiczbaJesliJest(s, QStringLiteral("SRODEK")));
                PoleZbioru(t, QStringLiteral("ZAKLAD"))
                    .SetAsInteger(LiczbaJesliJest(dok, QStringLiteral("ZAKLAD")));
                for (const char* pole : {"NR_INWENT", "NR_FABRYCZNY", "ROK_PRODUKCJI", "PODZIAL",
                                         "KSIEGOWOSC", "POLOZENIE", "STAN", "AMORTYZACJA", "BILANSOWY",
                                         "CENNOSC", "SEZONOWY", "POCZ_SEZONU", "DLUGOSC_SEZONU", "DATA_ZAK"})
                    PoleZbioru(t, QString::fromLatin1(pole))
                        .SetAsVariant(PoleZbioru(s, QString::fromLatin1(pole)).AsVariant());
                if (const int dostawca = LiczbaJesliJest(s, QStringLiteral("DOSTAWCA")); dostawca > 0)
                    PoleZbioru(t, QStringLiteral("DOSTAWCA")).SetAsInteger(dostawca);
                for (const char* pole : {"WART_BIEZACA", "AMORT_BIEZACA", "ILOSC"})
                    PoleZbioru(t, QString::fromLatin1(pole)).SetAsInteger(0);
            }
            kwotaDodaj(s, "WART_BIEZACA", -z.wr);
            kwotaDodaj(s, "AMORT_BIEZACA", -z.ar);
            dodajIlosc(s, -z.ilosc);
            kwotaDodaj(t, "WART_BIEZACA", z.wr);
            kwotaDodaj(t, "AMORT_BIEZACA", z.ar);
            dodajIlosc(t, z.ilosc);
            PoleZbioru(t, QStringLiteral("POLOZENIE")).SetAsString(polozenie);
            stan(t);
            ZapomnijSrodki({LiczbaJesliJest(t, QStringLiteral("KLUCZ"))});
            KvnRegisterDataSet(this, *m_srodekPrzeniesiony).Save();
            PoleZbioru(l, QStringLiteral("SRODEKPRZENIESIONY"))
                .SetAsInteger(LiczbaJesliJest(t, QStringLiteral("KLUCZ")));
        }
        m_srodekPrzeniesiony->Close();
        stan(s);
    } else if (k == u"-" && wyposazenie && podatkowy && z.kasowanie) {
        KvnDataSet& t = *m_srodekPrzeniesiony;
        PoleZbioru(s, QStringLiteral("ZAKLAD"))
            .SetAsInteger(LiczbaJesliJest(dok, QStringLiteral("ZAKLAD_POCH")));
        PoleZbioru(s, QStringLiteral("POLOZENIE"))
            .SetAsString(TekstJesliJest(l, QStringLiteral("STAREPOLOZENIE")));
        const int cel = LiczbaJesliJest(l, QStringLiteral("SRODEKPRZENIESIONY"));
        bool zostaje = false;
        if (cel > 0) {
            OtworzPrzeniesiony(cel);
            if (MaWiersz(t)) {
                kwotaDodaj(s, "WART_BIEZACA", -z.wr);
                kwotaDodaj(s, "AMORT_BIEZACA", -z.ar);
                dodajIlosc(s, -z.ilosc);
                t.Edit();
                kwotaDodaj(t, "WART_BIEZACA", z.wr);
                kwotaDodaj(t, "AMORT_BIEZACA", z.ar);
                dodajIlosc(t, z.ilosc);
                if (LiczbaJesliJest(t, QStringLiteral("ILOSC")) == 0)
                    PoleZbioru(t, QStringLiteral("STAN")).SetAsString(QStringLiteral("L"));
                ZapomnijSrodki({cel});
                KvnRegisterDataSet(this, *m_srodekPrzeniesiony).Save();
                if (LiczbaJesliJest(t, QStringLiteral("ILOSC")) == 0 &&
                    !SrodekPrzeniesionyUzywany(cel, LiczbaJesliJest(dok, QStringLiteral("KLUCZ")))) {
                    FSrodekPrzeniesionyDoUsuniecia = true;
                    zostaje = true;
                }
            }
        }
        if (!zostaje)
            m_srodekPrzeniesiony->Close();
        stan(s);
    } else if (QStringLiteral("AK").contains(k) && !k.isEmpty()) {
        dodaj("WART_BIEZACA", z.wp - z.wr);
        dodaj("AMORT_BIEZACA", z.ap - z.ar);
    }
    if (!podatkowy)
        return;
    TKvnParamList dane;
    dane.SetParamText(PoleZbioru(s, QStringLiteral("DANE")).AsString());
    const struct {
        const char* sekcja;
        const char* klucz;
        double w;
    } podzial[] = {{"Wartosc", "KUP", z.kup}, {"Wartosc", "NKUP", z.nkup}, {"Wartosc", "NKUP8", z.nkup8},
                   {"Amort", "KUP", z.akup},  {"Amort", "NKUP", z.ankup},  {"Amort", "NKUP8", z.ankup8}};
    bool zmiana = false;
    for (const auto& c : podzial) {
        if (c.w == 0)
            continue;
        const QString sek = QString::fromLatin1(c.sekcja), kl = QString::fromLatin1(c.klucz);
        dane.WriteAsFloat(sek, kl, R2(dane.ReadAsFloat(sek, kl, 0) + c.w));
        zmiana = true;
    }
    if (zmiana)
        PoleZbioru(s, QStringLiteral("DANE")).SetAsString(dane.ParamText());
}

// --- The depreciation table -----------------------------------------------------------------------------

void TdmSrodki::TabelaDlaSrodkaOtwarcie() {
    m_tabela = TTabelaSrodka();
}

void TdmSrodki::TabelaDlaSrodkaBiezace(const TSumySrodka& ds) {
    for (const char* pole : {"Wart_ogolem", "Amort_ogolem", "Wart_ogolem_BO", "Amort_ogolem_BO", "WPrzychod",
                             "WRozchod", "APrzychod", "ARozchod"})
        for (const QString& s : kPlany)
            m_tabela.Pola[Pole(pole, s)] = ds[Pole(pole, s)];
}

void TdmSrodki::TabelaDlaSrodkaSymulacja(int ASrodek, double& APrzychod, double& APrzychod1, int AOstMiesiac,
                                         int AOstMiesiac1) {
    double suma[2] = {0, 0};
    double przeniesione[2] = {0, 0};
    const int O = m_rokOryg, Y = m_rok, M = std::min(m_miesiac, 12);
    auto& t = m_tabela.Pola;
    const auto umorzony = [&](int p) {
        const QString& s = kPlany[p];
        return !(t[Pole("Wart_ogolem", s)] > t[Pole("Amort_ogolem", s)] + suma[p] + przeniesione[p]);
    };
    const auto pole = [](int p, int m) {
        return (p == 0 ? QStringLiteral("U") : QStringLiteral("U1_")) + QString::number(m);
    };
    if (Y == O) {
        const int ost[2] = {AOstMiesiac, AOstMiesiac1};
        for (int p = 0; p < 2; ++p)
            for (int m = ost[p] + 1; m <= M; ++m) {
                const double a = umorzony(p) ? 0 : AmortyzacjaSrodka(ASrodek, Y, m, -suma[p], kPlany[p]);
                suma[p] = R2(suma[p] + a);
                t[pole(p, m)] = a;
            }
    } else if (Y > O) {
        const auto przenies = [&] {
            for (int p = 0; p < 2; ++p) {
                const QString& s = kPlany[p];
                t[Pole("Amort_ogolem_BO", s)] += suma[p];
                t[Pole("ABZ", s)] += suma[p];
                przeniesione[p] += suma[p];
                suma[p] = 0;
            }
        };
        const bool obaUmorzone = t[QStringLiteral("Amort_ogolem")] >= t[QStringLiteral("Wart_ogolem")] &&
                                 t[QStringLiteral("Amort_ogolem1")] >= t[QStringLiteral("Wart_ogolem1")];
        if (!obaUmorzone) {
            // The last month of the processed year its depreciation documents reached: from the
            // lines a list read at its opening, else by a query.
            int ostatni = 0;
            if (const std::vector<TLiniaSrodka>* linie = LinieWykazu(ASrodek)) {
                for (const TLiniaSrodka& l : *linie)
                    if (l.wEwidencji == ASrodek && l.rok == O && l.typDokumentu == u'A')
                        ostatni = std::max(ostatni, l.miesiac);
            } else {
                TKvnSqlQuery& q = Zapytanie(m_qPomocnicze);
                TdmDataBase::GlobalRequired().QuickExecSQL(
                    q,
                    {QStringLiteral(
                         "SELECT MAX(D.Miesiac) AS MC FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D"),
                     QStringLiteral(
                         "  ON D.Klucz = P.Dokument + 0 WHERE P.SrodekWEwidencji = :s AND D.Rok = :r AND"),
                     QStringLiteral("  D.Typ_naliczenia = 'A'")},
                    {ASrodek, O});
                if (!q.Eof())
                    ostatni = LiczbaKolumny(q, QStringLiteral("MC"));
            }
            for (int m = ostatni + 1; m <= 12; ++m)
                for (int p = 0; p < 2; ++p)
                    if (!umorzony(p))
                        suma[p] = R2(suma[p] + AmortyzacjaSrodka(ASrodek, O, m, -(suma[p] + przeniesione[p]),
                                                                 kPlany[p]));
        }
        przenies();
        for (int rok = O + 1; rok <= Y; ++rok) {
            const int doMc = rok == Y ? M : 12;
            for (int m = 1; m <= doMc; ++m)
                for (int p = 0; p < 2; ++p) {
                    const QString& s = kPlany[p];
                    double a = 0;
                    if (!umorzony(p)) {
                        const double wBO = t[Pole("Wart_ogolem_BO", s)];
                        a = AmortyzacjaSrodka(ASrodek, rok, m, -(suma[p] + przeniesione[p]), s, true, wBO,
                                              wBO - t[Pole("Amort_ogolem_BO", s)]);
                    }
                    suma[p] = R2(suma[p] + a);
                    if (rok == Y)
                        t[pole(p, m)] = a;
                }
            if (rok < Y)
                przenies();
        }
    }
    APrzychod += suma[0];
    APrzychod1 += suma[1];
}

void TdmSrodki::TabelaDlaSrodkaZapis(double APrzychod, double APrzychod1) {
    auto& t = m_tabela.Pola;
    const double symulowane[2] = {APrzychod, APrzychod1};
    for (int p = 0; p < 2; ++p) {
        const QString& s = kPlany[p];
        double& ap = t[Pole("APrzychod", s)];
        ap = R2(ap + symulowane[p]);
        t[Pole("WBZ", s)] =
            R2(t[Pole("WPrzychod", s)] + t[Pole("Wart_ogolem_BO", s)] - t[Pole("WRozchod", s)]);
        t[Pole("ABZ", s)] = R2(ap + t[Pole("Amort_ogolem_BO", s)] - t[Pole("ARozchod", s)]);
        double rok = 0;
        for (int m = 1; m <= 12; ++m)
            rok += t[(p == 0 ? QStringLiteral("U") : QStringLiteral("U1_")) + QString::number(m)];
        t[Pole("ARok", s)] = R2(rok);
        ap = R2(ap - t[Pole("ARok", s)]);
    }
}

void TdmSrodki::WyliczRemontyModernizacje(int ASrodek) {
    m_remonty = TRemontySrodka();
    if (m_wyrazenieNapraw.isEmpty() && m_wyrazenieModernizacji.isEmpty())
        return;
    auto* wyrazenia = dynamic_cast<TdmWyrazenia*>(dmWyrazenia());
    if (!wyrazenia)
        return;
    const int napraw =
        m_wyrazenieNapraw.isEmpty() ? 0 : wyrazenia->WyszukajKluczWyrazenia(m_wyrazenieNapraw, {});
    const int modern = m_wyrazenieModernizacji.isEmpty()
                           ? 0
                           : wyrazenia->WyszukajKluczWyrazenia(m_wyrazenieModernizacji, {});
    const auto wartosc = [&](int klucz, int doMiesiaca, const QDate& kon) {
        return klucz > 0 ? wyrazenia->WartoscWyrazenia(klucz, QDate(m_rok, 1, 1), kon, 0, doMiesiaca,
                                                       QStringLiteral("R"), ASrodek, 0)
                         : 0.0;
    };
    wyrazenia->NoweObliczenia();
    const QDate koniecRoku = QDate(m_rok, 12, 31).addDays(1);
    m_remonty.RemontyOgolem = wartosc(napraw, 12, koniecRoku);
    m_remonty.ModernizacjeOgolem = wartosc(modern, 12, koniecRoku);
    wyrazenia->NoweObliczenia();
    const QDate koniecStycznia = QDate(m_rok, 1, 31).addDays(1);
    m_remonty.RemontyBRok = R2(m_remonty.RemontyOgolem - wartosc(napraw, 0, koniecStycznia));
    m_remonty.ModernizacjeBRok = R2(m_remonty.ModernizacjeOgolem - wartosc(modern, 0, koniecStycznia));
}
