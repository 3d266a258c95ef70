#include "pharmacy/dNaprawaDanych.h"

#include "framework/dataset/KvnMoneyRead.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "stores/MagFunc.h"

namespace {

QString Tekst(const TKvnSqlQuery& q, int AIndeks) {
    const auto f = q.Fields(AIndeks);
    return f.IsNull() ? QString() : f.AsString();
}

double Liczba(const TKvnSqlQuery& q, int AIndeks) {
    const auto f = q.Fields(AIndeks);
    return f.IsNull() ? 0.0 : f.AsFloat();
}

// The columns that describe a stock record W, and the joins they need.
const QString kOpisRekordu = QStringLiteral("I.Symbol, PR.Nazwa_handlowa, W.Seria");
const QString kZlaczeniaOpisu = QStringLiteral(
    "LEFT JOIN Indeks I ON I.Klucz = W.Material LEFT JOIN Produkty PR ON PR.Klucz = W.Produkt");
const QString kPorzadekOpisu = QStringLiteral("I.Symbol, PR.Nazwa_handlowa");

const QString kBezRozchodu =
    QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM PozycjaObrotu P WHERE P.Klucz = L.Rozchod)");
const QString kObrotyZRekordem =
    QStringLiteral("FROM ObrotyMiesieczne M JOIN WMagazynie W ON W.Klucz = M.WMagazynie WHERE W.Zaklad = ");
const QString kOkresDokumentow =
    QStringLiteral("O.Zaklad = :zaklad AND O.Rok = :rok AND O.Miesiac = :miesiac");

} // namespace

TdmNaprawaDanych::TdmNaprawaDanych(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session) {}

TdmNaprawaDanych::~TdmNaprawaDanych() = default;

TdmDataBase& TdmNaprawaDanych::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

namespace {

std::unique_ptr<TKvnSqlQuery> Zapytanie(TdmDataBase& ASesja, const QStringList& ASql,
                                        const QVariantList& AParams = {}) {
    auto q = ASesja.NewQuery();
    q->SQL = ASql;
    q->Params = AParams;
    q->Open();
    return q;
}

void Wykonaj(TdmDataBase& ASesja, const QStringList& ASql, const QVariantList& AParams) {
    auto q = ASesja.NewQuery();
    q->SQL = ASql;
    q->Params = AParams;
    q->ExecSQL();
}

TdmNaprawaDanych::TOpisRekordu OpisZWiersza(const TKvnSqlQuery& q, int APierwsza) {
    return {Tekst(q, APierwsza), Tekst(q, APierwsza + 1), Tekst(q, APierwsza + 2)};
}

} // namespace

std::optional<TdmNaprawaDanych::TOpisRekordu> TdmNaprawaDanych::OpisRekordu(int AWMagazynie) {
    auto q = Zapytanie(Session(),
                       {QStringLiteral("SELECT ") + kOpisRekordu + QStringLiteral(" FROM WMagazynie W"),
                        kZlaczeniaOpisu, QStringLiteral("WHERE W.Klucz = :klucz")},
                       {AWMagazynie});
    if (q->IsEmpty())
        return std::nullopt;
    return OpisZWiersza(*q, 0);
}

// --- Links of issues that no longer exist -----------------------------------------------------------

int TdmNaprawaDanych::WiszaceRozchodyIlosc() {
    auto q = Zapytanie(Session(),
                       {QStringLiteral("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu L"), kBezRozchodu});
    return q->Fields(0).AsInteger();
}

void TdmNaprawaDanych::WiszaceRozchodyUsun() {
    Wykonaj(Session(), {QStringLiteral("DELETE FROM ListaPrzychodowDlaRozchodu L"), kBezRozchodu}, {});
}

// --- Links and receipt batches ----------------------------------------------------------------------

std::vector<TdmNaprawaDanych::TPowiazanie> TdmNaprawaDanych::PowiazaniaRoznychRekordow() {
    auto q =
        Zapytanie(Session(), {QStringLiteral("SELECT L.Przychod, L.Rozchod, PP.WMagazynie, PR.WMagazynie"),
                              QStringLiteral("FROM ListaPrzychodowDlaRozchodu L"),
                              QStringLiteral("JOIN PozycjaObrotu PP ON PP.Klucz = L.Przychod"),
                              QStringLiteral("JOIN PozycjaObrotu PR ON PR.Klucz = L.Rozchod"),
                              QStringLiteral("WHERE PP.WMagazynie <> PR.WMagazynie"),
                              QStringLiteral("ORDER BY L.Przychod, L.Rozchod")});
    std::vector<TPowiazanie> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger(),
                         q->Fields(3).AsInteger()});
    return wynik;
}

void TdmNaprawaDanych::PowiazanieUsun(int APrzychod, int ARozchod) {
    Wykonaj(Session(),
            {QStringLiteral("DELETE FROM ListaPrzychodowDlaRozchodu"),
             QStringLiteral("WHERE Przychod = :przychod AND Rozchod = :rozchod")},
            {APrzychod, ARozchod});
}

void TdmNaprawaDanych::PrzeliczPartie(int APrzychod) {
    auto q = Zapytanie(
        Session(),
        {QStringLiteral("SELECT P.Ilosc, S.Ilosc, S.Wartosc FROM PozycjaObrotu P"),
         QStringLiteral("LEFT JOIN (SELECT Przychod, SUM(Ilosc) AS Ilosc, SUM(Wartosc) AS Wartosc"),
         QStringLiteral("  FROM ListaPrzychodowDlaRozchodu WHERE Przychod = :p1 GROUP BY Przychod) S"),
         QStringLiteral("  ON S.Przychod = P.Klucz"), QStringLiteral("WHERE P.Klucz = :p2")},
        {APrzychod, APrzychod});
    if (q->IsEmpty())
        return;
    // Without links the batch has given nothing: its figures stay empty.
    const bool sa = !q->Fields(1).IsNull();
    const double zdjeto = sa ? RoundValue(q->Fields(1).AsFloat(), 4) : 0.0;
    const QVariant ilosc = sa ? QVariant(zdjeto) : QVariant();
    const QVariant wartosc =
        sa && !q->Fields(2).IsNull() ? QVariant(RoundValue(q->Fields(2).AsFloat(), 4)) : QVariant();
    const bool zero = RoundValue(Liczba(*q, 0) - zdjeto, 4) <= 0;
    Wykonaj(
        Session(),
        {QStringLiteral("UPDATE PozycjaObrotu SET Zdjeto_ilosci = :i, Zdjeto_wartosci = :w, Jest_zero = :z"),
         QStringLiteral("WHERE Klucz = :k")},
        {ilosc, wartosc, zero ? QStringLiteral("T") : QStringLiteral("N"), APrzychod});
}

std::vector<TdmNaprawaDanych::TPartia> TdmNaprawaDanych::PartieNiezgodneZRozchodami() {
    auto q = Zapytanie(
        Session(),
        {QStringLiteral("SELECT P.Klucz, P.ObrotyMagazynu, P.WMagazynie FROM PozycjaObrotu P"),
         QStringLiteral("JOIN (SELECT Przychod, SUM(Ilosc) AS Ilosc, SUM(Wartosc) AS Wartosc"),
         QStringLiteral("  FROM ListaPrzychodowDlaRozchodu GROUP BY Przychod) S ON S.Przychod = P.Klucz"),
         QStringLiteral("WHERE P.Przych_rozch = '+' AND ("),
         QStringLiteral("  S.Ilosc NOT BETWEEN P.Zdjeto_ilosci - 0.00001 AND P.Zdjeto_ilosci + 0.00001 OR"),
         QStringLiteral(
             "  S.Wartosc NOT BETWEEN P.Zdjeto_wartosci - 0.00001 AND P.Zdjeto_wartosci + 0.00001)"),
         QStringLiteral("ORDER BY P.Klucz")});
    std::vector<TPartia> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger()});
    return wynik;
}

// --- Stores and stock records -----------------------------------------------------------------------

std::vector<TdmNaprawaDanych::TMagazyn> TdmNaprawaDanych::Magazyny(const QString& AWarunek) {
    auto q = Zapytanie(Session(), {QStringLiteral("SELECT Z.Klucz, Z.Nazwa, Z.Ident FROM Zaklady Z"),
                                   QStringLiteral("WHERE EXISTS (") + AWarunek + u')',
                                   QStringLiteral("ORDER BY Z.Nazwa, Z.Klucz")});
    std::vector<TMagazyn> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.push_back({q->Fields(0).AsInteger(), Tekst(*q, 1)});
    return wynik;
}

std::vector<TdmNaprawaDanych::TMagazyn> TdmNaprawaDanych::MagazynyZRekordami() {
    return Magazyny(QStringLiteral("SELECT 1 FROM WMagazynie W WHERE W.Zaklad = Z.Klucz"));
}

std::vector<TdmNaprawaDanych::TMagazyn> TdmNaprawaDanych::MagazynyZObrotamiMiesiecznymi() {
    return Magazyny(QStringLiteral("SELECT 1 ") + kObrotyZRekordem + QStringLiteral("Z.Klucz"));
}

std::vector<TdmNaprawaDanych::TMagazyn> TdmNaprawaDanych::MagazynyZDokumentami() {
    return Magazyny(QStringLiteral("SELECT 1 FROM ObrotyMagazynu O WHERE O.Zaklad = Z.Klucz"));
}

std::vector<TdmNaprawaDanych::TRekordStanu> TdmNaprawaDanych::RekordyZakladu(int AZaklad) {
    auto q = Zapytanie(
        Session(),
        {QStringLiteral("SELECT W.Klucz, W.Ilosc, W.Wartosc, ") + kOpisRekordu,
         QStringLiteral("FROM WMagazynie W ") + kZlaczeniaOpisu,
         QStringLiteral("WHERE W.Zaklad = :zaklad ORDER BY ") + kPorzadekOpisu + QStringLiteral(", W.Klucz")},
        {AZaklad});
    std::vector<TRekordStanu> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.push_back({q->Fields(0).AsInteger(), Liczba(*q, 1), Liczba(*q, 2), OpisZWiersza(*q, 3)});
    return wynik;
}

void TdmNaprawaDanych::StanRekorduUstaw(int AWMagazynie, double AIlosc, double AWartosc, double ACena) {
    Wykonaj(Session(),
            {QStringLiteral("UPDATE WMagazynie SET Ilosc = :i, Wartosc = :w, Cena = :c"),
             QStringLiteral("WHERE Klucz = :k")},
            {AIlosc, AWartosc, ACena, AWMagazynie});
}

std::map<int, int> TdmNaprawaDanych::PorzadekRekordow(int AZaklad) {
    auto q = Zapytanie(
        Session(),
        {QStringLiteral("SELECT W.Klucz FROM WMagazynie W ") + kZlaczeniaOpisu,
         QStringLiteral("WHERE W.Zaklad = :zaklad ORDER BY ") + kPorzadekOpisu + QStringLiteral(", W.Klucz")},
        {AZaklad});
    std::map<int, int> wynik;
    int i = 0;
    for (q->First(); !q->Eof(); q->Next())
        wynik.emplace(q->Fields(0).AsInteger(), i++);
    return wynik;
}

// --- Periods: monthly turnover and documents --------------------------------------------------------

std::vector<std::pair<int, int>> TdmNaprawaDanych::Okresy(const QStringList& ASql, int AZaklad) {
    auto q = Zapytanie(Session(), ASql, {AZaklad});
    std::vector<std::pair<int, int>> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.emplace_back(q->Fields(0).AsInteger(), q->Fields(1).AsInteger());
    return wynik;
}

std::vector<std::pair<int, int>> TdmNaprawaDanych::OkresyObrotowMiesiecznych(int AZaklad) {
    return Okresy(
        {QStringLiteral("SELECT DISTINCT M.Rok, M.Miesiac ") + kObrotyZRekordem + QStringLiteral(":zaklad"),
         QStringLiteral("ORDER BY 1, 2")},
        AZaklad);
}

std::vector<TdmNaprawaDanych::TObrotMiesieczny> TdmNaprawaDanych::ObrotyMiesieczne(int AZaklad, int ARok,
                                                                                   int AMiesiac) {
    auto q =
        Zapytanie(Session(),
                  {QStringLiteral("SELECT M.WMagazynie, M.Przychod, M.WPrzychod, M.Rozchod, M.WRozchod ") +
                   kObrotyZRekordem + QStringLiteral(":zaklad AND M.Rok = :rok AND M.Miesiac = :miesiac")},
                  {AZaklad, ARok, AMiesiac});
    std::vector<TObrotMiesieczny> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.push_back(
            {q->Fields(0).AsInteger(), {Liczba(*q, 1), Liczba(*q, 2), Liczba(*q, 3), Liczba(*q, 4)}});
    return wynik;
}

void TdmNaprawaDanych::ObrotMiesiecznyUstaw(int AWMagazynie, int ARok, int AMiesiac, const TObroty& AObroty) {
    Wykonaj(Session(),
            {QStringLiteral("UPDATE ObrotyMiesieczne SET Przychod = :p, WPrzychod = :wp, "
                            "Rozchod = :r, WRozchod = :wr"),
             QStringLiteral("WHERE WMagazynie = :k AND Rok = :rok AND Miesiac = :m")},
            {AObroty[0], AObroty[1], AObroty[2], AObroty[3], AWMagazynie, ARok, AMiesiac});
}

std::vector<std::pair<int, int>> TdmNaprawaDanych::OkresyDokumentow(int AZaklad) {
    return Okresy(
        {QStringLiteral("SELECT DISTINCT O.Rok, O.Miesiac FROM ObrotyMagazynu O WHERE O.Zaklad = :zaklad"),
         QStringLiteral("ORDER BY 1, 2")},
        AZaklad);
}

std::map<int, TdmNaprawaDanych::TSumyDokumentu> TdmNaprawaDanych::SumyPozycjiDokumentow(int AZaklad, int ARok,
                                                                                        int AMiesiac) {
    auto q = Zapytanie(
        Session(),
        {QStringLiteral("SELECT P.ObrotyMagazynu, P.Przych_rozch, P.Wartosc, P.OrygWartosc"),
         QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu"),
         QStringLiteral("WHERE ") + kOkresDokumentow + QStringLiteral(" ORDER BY P.ObrotyMagazynu, P.Klucz")},
        {AZaklad, ARok, AMiesiac});
    std::map<int, TSumyDokumentu> sumy;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString k = Tekst(*q, 1).trimmed();
        const KvnCurrency d = AsCurrency(q->Fields(2)) - AsCurrency(q->Fields(3));
        TSumyDokumentu& s = sumy[q->Fields(0).AsInteger()];
        if (k == u"+" || (k == u"/" && d > KvnCurrency()))
            s.Przychod = (s.Przychod + d).Rounded(2);
        else if (k == u"-")
            s.Rozchod = (s.Rozchod + d).Rounded(2);
        else if (k == u"/")
            s.Rozchod = (s.Rozchod - d).Rounded(2);
    }
    return sumy;
}

std::vector<TdmNaprawaDanych::TDokumentObrotu> TdmNaprawaDanych::DokumentyOkresu(int AZaklad, int ARok,
                                                                                 int AMiesiac) {
    auto q =
        Zapytanie(Session(),
                  {QStringLiteral("SELECT O.Klucz, O.Przychod, O.Rozchod, O.Typ, O.Nr_dokum, O.Typ_dokum, "
                                  "O.Podtyp_dokum, O.Miesiac, O.Rok, O.Korekta, Z.Ident"),
                   QStringLiteral("FROM ObrotyMagazynu O JOIN Zaklady Z ON Z.Klucz = O.Zaklad"),
                   QStringLiteral("WHERE ") + kOkresDokumentow + QStringLiteral(" ORDER BY O.Klucz")},
                  {AZaklad, ARok, AMiesiac});
    std::vector<TDokumentObrotu> wynik;
    for (q->First(); !q->Eof(); q->Next())
        wynik.push_back(
            {q->Fields(0).AsInteger(),
             {AsCurrency(q->Fields(1)), AsCurrency(q->Fields(2))},
             ZlozNumerDokumentuMagazynowego(Tekst(*q, 10), Tekst(*q, 3), Tekst(*q, 4), Tekst(*q, 5),
                                            Tekst(*q, 6), Tekst(*q, 7), Tekst(*q, 8), Tekst(*q, 9))});
    return wynik;
}

void TdmNaprawaDanych::SumyDokumentuUstaw(int AKlucz, const TSumyDokumentu& ASumy) {
    Wykonaj(Session(),
            {QStringLiteral("UPDATE ObrotyMagazynu SET Przychod = :p, Rozchod = :r WHERE Klucz = :k")},
            {ASumy.Przychod.ToDouble(), ASumy.Rozchod.ToDouble(), AKlucz});
}
