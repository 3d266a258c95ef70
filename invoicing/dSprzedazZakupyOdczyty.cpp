#include "invoicing/dSprzedazZakupy.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"

#include <cmath>
#include <set>

namespace {

// An amount of a sum read rounded to the grosz; a null sum is zero.
KvnCurrency KwotaZaokraglona(const TKvnSqlQuery& q, const char* pole) {
    const QVariant v = q.FieldValue(QString::fromLatin1(pole));
    return v.isNull() ? KvnCurrency() : KvnCurrency::FromDouble(RoundValue(v.toDouble(), 2));
}

// The stored name of the row of a key (trimmed), empty for none or for key 0.
QString NazwaZTabeli(const QString& ASql, int AKlucz) {
    if (AKlucz == 0)
        return {};
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {ASql};
    q->Params = {AKlucz};
    q->Open();
    return q->Eof() ? QString() : q->Fields(0).AsString().trimmed();
}

std::vector<TdmSprzedazZakupy::TRejestr> Rejestry(TKvnSqlQuery& q) {
    q.Open();
    std::vector<TdmSprzedazZakupy::TRejestr> wynik;
    std::set<int> klucze;
    for (; !q.Eof(); q.Next()) {
        const int klucz = q.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        if (klucze.insert(klucz).second)
            wynik.push_back({klucz, q.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed()});
    }
    return wynik;
}

} // namespace

// The look-ups of the invoice windows: a unit's name, a firm's payment data, the document a
// correction corrects, the lines the spreading of costs and the taking of a stock document read,
// the party's advances and the receipt's lines and buyer.

std::optional<QString> TdmSprzedazZakupy::NazwaZakladu(int AZaklad) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q, {QStringLiteral("SELECT nazwa FROM zaklady WHERE klucz = :k")}, {AZaklad}))
        return std::nullopt;
    return q->Fields(0).AsString();
}

std::optional<TdmSprzedazZakupy::TDaneFirmy> TdmSprzedazZakupy::DaneFirmy(int AFirma) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q, {QStringLiteral("SELECT DANE, SPLITPAYMENT FROM Firmy WHERE KLUCZ = :k")}, {AFirma}))
        return std::nullopt;
    return TDaneFirmy{q->FieldByName(QStringLiteral("DANE")).AsString(),
                      q->FieldByName(QStringLiteral("SPLITPAYMENT")).AsString()};
}

std::optional<QString> TdmSprzedazZakupy::NumerKorektyDokumentu(int AKlucz, int ABiezacy) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q,
                     {QStringLiteral("SELECT FIRST 1 ZAKLAD, DEFINICJA, ROK, MIESIAC, ORYGINAL, TYP, "
                                     "TYP_DOKUM, NR_DOKUM FROM DokumentyKsiegowe"),
                      QStringLiteral("WHERE VatOrygKlucz = :k AND Klucz <> :b")},
                     {AKlucz, ABiezacy}))
        return std::nullopt;
    return NumerDokumentuZRekordu(*q, true);
}

std::optional<TdmSprzedazZakupy::TDokumentKorygowany> TdmSprzedazZakupy::DokumentKorygowany(int AKlucz) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    if (!db.IsRecord(*q, {QStringLiteral("SELECT * FROM DokumentyKsiegowe WHERE Klucz = :k")}, {AKlucz}))
        return std::nullopt;
    const auto pole = [&q](const char* nazwa) { return q->FieldByName(QString::fromLatin1(nazwa)).Value(); };
    return TDokumentKorygowany{q->FieldByName(QStringLiteral("SYMBOL")).AsString(),
                               NumerDokumentuZRekordu(*q, true),
                               pole("DATA_WYST"),
                               q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger(),
                               q->FieldByName(QStringLiteral("DANE")).AsString(),
                               pole("FRASPLITPAYMENT"),
                               pole("ODDZIAL_NFZ"),
                               pole("UMOWA_NFZ"),
                               pole("TYP_RACH_NFZ"),
                               pole("KAPITACJA"),
                               pole("ROK_ROZL_NFZ"),
                               pole("MIESIAC_ROZL_NFZ")};
}

std::vector<TdmSprzedazZakupy::TPozycjaNarzutow> TdmSprzedazZakupy::PozycjeNarzutow(int ADokument) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = {QStringLiteral("SELECT lp, netto, brutto, vat_koszty, WMagazynie, ZdjetoZeStanu"),
              QStringLiteral("FROM SpecyfikacjaFaktury WHERE Dokument = :d AND LpOryginalu IS NULL"),
              QStringLiteral("ORDER BY lp")};
    q->Params = {ADokument};
    q->Open();
    std::vector<TPozycjaNarzutow> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->FieldByName(QStringLiteral("LP")).AsInteger(),
                         AsCurrency(q->FieldByName(QStringLiteral("NETTO"))),
                         AsCurrency(q->FieldByName(QStringLiteral("BRUTTO"))),
                         AsCurrency(q->FieldByName(QStringLiteral("VAT_KOSZTY"))),
                         q->FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger(),
                         q->FieldByName(QStringLiteral("ZDJETOZESTANU")).AsString()});
    return wynik;
}

std::unique_ptr<TKvnSqlQuery> TdmSprzedazZakupy::PozycjeObrotuDoFaktury(int ADokument) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral(
            "SELECT S.Klucz, S.Produkt, P.jm_ewid, P.Ilosc_w_opak, P.Jm_opak, P.Ilosc_j_miary, P.SWW,"),
        QStringLiteral("  P.Vat, O.Klucz AS Obrot, O.Cena, O.Ilosc, O.OrygIlosc, O.CenaOpak, O.IloscOpak,"),
        QStringLiteral(
            "  O.Wartosc, M.JM, P.nazwa_handlowa, P.Producent, P.CENA_HURT, P.CENA_DET, P.CENA_URZ,"),
        QStringLiteral("  P.CENA_SPEC"),
        QStringLiteral("FROM PozycjaObrotu O JOIN WMagazynie S ON S.Klucz = O.WMagazynie"),
        QStringLiteral("  JOIN Produkty P ON P.Klucz = S.Produkt JOIN Indeks M ON M.Klucz = S.Material"),
        QStringLiteral("WHERE O.ObrotyMagazynu = :d AND NOT EXISTS (SELECT 1 FROM SpecyfikacjaFaktury F"),
        QStringLiteral("  WHERE F.PozycjaObrotu = O.Klucz)"),
        QStringLiteral("ORDER BY O.Pozycja")};
    q->Params = {ADokument};
    q->Open();
    return q;
}

bool TdmSprzedazZakupy::NierozliczoneZaliczki(int APacjent, int AFirma) {
    if (APacjent <= 0 && AFirma <= 0)
        return false;
    const QString strona =
        APacjent > 0 ? QStringLiteral("D.Pacjent = :strona") : QStringLiteral("D.Firma = :strona");
    const QString zaliczki =
        QStringLiteral("FROM SpecyfikacjaFaktury Z JOIN DokumentyKsiegowe D ON D.Klucz = Z.Dokument "
                       "JOIN DefinicjeDokKsiegowych DD ON DD.Klucz = D.Definicja AND DD.Rok = D.Rok "
                       "WHERE DD.PodRodzaj = 'ZAL' AND Z.Cennik = -1 AND ") +
        strona;
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    // Own lines count, mirror lines (a correction's "was" lines) count back; rounded at each step.
    const auto suma = [&q](const QString& sql, int strona, double znak) {
        q->SQL = {sql};
        q->Params = {strona};
        q->Open();
        double s = 0;
        for (; !q->Eof(); q->Next()) {
            const double b = q->FieldByName(QStringLiteral("BRUTTO")).AsFloat();
            const bool lustro = !q->FieldValue(QStringLiteral("LPORYGINALU")).isNull();
            s = RoundValue(s + (lustro ? -znak : znak) * b, 2);
        }
        return s;
    };
    const int klucz = APacjent > 0 ? APacjent : AFirma;
    const double a = suma(QStringLiteral("SELECT Z.Brutto, Z.LpOryginalu ") + zaliczki +
                              QStringLiteral(" ORDER BY Z.Dokument, Z.Lp"),
                          klucz, 1);
    const double s =
        suma(QStringLiteral("SELECT R.Brutto, R.LpOryginalu FROM SpecyfikacjaFaktury R WHERE EXISTS "
                            "(SELECT 1 ") +
                 zaliczki +
                 QStringLiteral(" AND R.Fra_zal = Z.Dokument AND R.Lp_zal = Z.Lp) ORDER BY R.Dokument, "
                                "R.Lp"),
             klucz, -1);
    return RoundValue(s - a, 2) != 0;
}

int TdmSprzedazZakupy::PozycjeParagonu(int ADokument) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    const auto ile = db.QuickExecSQL(
        *q,
        {QStringLiteral(
            "SELECT COUNT(*) AS ILE FROM SpecyfikacjaFaktury WHERE Dokument = :d AND Brutto <> 0")},
        {ADokument}, QStringLiteral("ILE"));
    return ile ? ile->AsInteger() : 0;
}

QString TdmSprzedazZakupy::NipNabywcy(int AFirma, int APacjent) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (AFirma >= 1)
        return Czytaj(*q, QStringLiteral("SELECT Nip FROM Firmy WHERE Klucz = :k"), AFirma)
                   ? Tekst(*q, "NIP").trimmed()
                   : QString();
    if (APacjent > 0)
        return Czytaj(*q, QStringLiteral("SELECT Nip FROM Pacjenci WHERE Klucz = :k"), APacjent)
                   ? Tekst(*q, "NIP").trimmed()
                   : QString();
    return {};
}

std::vector<TdmSprzedazZakupy::TLiniaZaliczki> TdmSprzedazZakupy::NierozliczoneLinieZaliczki(int AZaliczka) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral(
        "SELECT Z.Lp, Z.Netto, Z.Vat, Z.Brutto, Z.SWW, Z.TypVat, Z.TypCeny, "
        "  (SELECT COUNT(*) FROM SpecyfikacjaFaktury R WHERE R.Fra_zal = Z.Dokument AND R.Lp_zal = Z.Lp) "
        "    AS ILE, "
        "  (SELECT SUM(R.Brutto) FROM SpecyfikacjaFaktury R WHERE R.Fra_zal = Z.Dokument AND R.Lp_zal = "
        "Z.Lp) "
        "    AS ROZLICZONO "
        "FROM SpecyfikacjaFaktury Z WHERE Z.Dokument = :d AND Z.Cennik = -1 ORDER BY Z.Lp")};
    q->Params = {AZaliczka};
    q->Open();
    std::vector<TLiniaZaliczki> wynik;
    for (; !q->Eof(); q->Next()) {
        TLiniaZaliczki l;
        l.Lp = q->FieldByName(QStringLiteral("LP")).AsInteger();
        l.Netto = KwotaZaokraglona(*q, "NETTO");
        l.Vat = KwotaZaokraglona(*q, "VAT");
        l.Brutto = KwotaZaokraglona(*q, "BRUTTO");
        l.SWW = q->FieldByName(QStringLiteral("SWW")).AsString();
        l.TypVat = q->FieldByName(QStringLiteral("TYPVAT")).AsString();
        l.TypCeny = q->FieldByName(QStringLiteral("TYPCENY")).AsString();
        // The settling lines are negative: the line is done once their gross covers its own.
        const bool odwolania = q->FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
        const double rozliczono = std::abs(q->FieldValue(QStringLiteral("ROZLICZONO")).toDouble());
        if (!odwolania || l.Brutto.ToDouble() - 0.0001 > rozliczono)
            wynik.push_back(l);
    }
    return wynik;
}

TdmSprzedazZakupy::TRozliczenieZaliczki TdmSprzedazZakupy::RozliczonoZLiniiZaliczki(int AZaliczka, int ALp) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT SUM(Netto) AS NETTO, SUM(Vat) AS VAT, SUM(Brutto) AS BRUTTO FROM "
                             "SpecyfikacjaFaktury WHERE Fra_zal = :d AND Lp_zal = :lp")};
    q->Params = {AZaliczka, ALp};
    q->Open();
    return {KwotaZaokraglona(*q, "NETTO"), KwotaZaokraglona(*q, "VAT"), KwotaZaokraglona(*q, "BRUTTO")};
}

std::optional<TdmSprzedazZakupy::TPozycjaCennika>
TdmSprzedazZakupy::PozycjaCennikaDzialania(const QString& ADzialanie) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q,
                QStringLiteral("SELECT FIRST 1 Cennik, Klucz FROM CenySprzedazy WHERE TeleDzialanie = :d "
                               "ORDER BY Klucz"),
                ADzialanie))
        return std::nullopt;
    return TPozycjaCennika{q->FieldByName(QStringLiteral("CENNIK")).AsInteger(),
                           q->FieldByName(QStringLiteral("KLUCZ")).AsInteger()};
}

std::optional<TdmSprzedazZakupy::TDaneCeny> TdmSprzedazZakupy::DaneCeny(int ACena) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q, QStringLiteral("SELECT Vat, SWW, JM FROM CenySprzedazy WHERE Klucz = :k"), ACena))
        return std::nullopt;
    return TDaneCeny{q->FieldByName(QStringLiteral("VAT")).AsString().trimmed(),
                     q->FieldByName(QStringLiteral("SWW")).AsString().trimmed(),
                     q->FieldByName(QStringLiteral("JM")).AsString().trimmed()};
}

std::optional<int> TdmSprzedazZakupy::ZakladWykonujacyCene(int ACena) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q, QStringLiteral("SELECT FIRST 1 Zaklad FROM JednostkiWykonujace WHERE CenaSprzedazy = :k"),
                ACena))
        return std::nullopt;
    return q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
}

std::optional<int> TdmSprzedazZakupy::JedynyZakladWykonujacyCene(int ACena) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT Zaklad FROM JednostkiWykonujace WHERE CenaSprzedazy = :c")};
    q->Params = {ACena};
    q->Open();
    if (q->RecordCount() != 1)
        return std::nullopt;
    return q->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
}

std::optional<TdmSprzedazZakupy::TDaneZakladu> TdmSprzedazZakupy::DaneZakladu(int AZaklad) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q, QStringLiteral("SELECT Nazwa, Grupa, TypOddzialu FROM Zaklady WHERE Klucz = :k"),
                AZaklad))
        return std::nullopt;
    return TDaneZakladu{Tekst(*q, "NAZWA"), Tekst(*q, "GRUPA"), Tekst(*q, "TYPODDZIALU")};
}

std::optional<TdmSprzedazZakupy::TProcedura> TdmSprzedazZakupy::Procedura(int AProcedura) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*q, QStringLiteral("SELECT Klucz, Nazwa, Cena FROM Procedury WHERE Klucz = :k"), AProcedura))
        return std::nullopt;
    return TProcedura{Tekst(*q, "NAZWA"), q->FieldByName(QStringLiteral("CENA")).AsFloat()};
}

std::vector<TdmSprzedazZakupy::TRejestr> TdmSprzedazZakupy::RejestryTypu(const QString& ATyp, int ARokOd,
                                                                         int ARokDo) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT Klucz, Nazwa FROM DefinicjeDokKsiegowych"),
              QStringLiteral("WHERE Typ = :typ AND Rok >= :od AND Rok <= :do"),
              QStringLiteral("ORDER BY Nazwa, Rok DESC")};
    q->Params = {ATyp, ARokOd, ARokDo};
    return Rejestry(*q);
}

std::vector<TdmSprzedazZakupy::TRejestr> TdmSprzedazZakupy::RejestryFaktur(int ARok, int APodmiot) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT D.Klucz, D.Nazwa FROM DefinicjeDokKsiegowych D"),
              QStringLiteral("WHERE D.Typ = 'F' AND D.Rok = :rok AND ") +
                  WarunekPodmiotuFinansowego(APodmiot, QStringLiteral("D")),
              QStringLiteral("ORDER BY D.Nazwa")};
    q->Params = {ARok};
    return Rejestry(*q);
}

QString TdmSprzedazZakupy::NazwaCennika(int ACennik) {
    return NazwaZTabeli(QStringLiteral("SELECT Nazwa FROM CennikiSprzedazy WHERE Klucz = :k"), ACennik);
}

QString TdmSprzedazZakupy::NazwaPozycjiCennika(int ACena) {
    return NazwaZTabeli(QStringLiteral("SELECT Nazwa FROM CenySprzedazy WHERE Klucz = :k"), ACena);
}

std::optional<TdmSprzedazZakupy::TRodzajFaktury> TdmSprzedazZakupy::RodzajFaktury(int AKlucz) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT K.FIRMA, K.PACJENT, K.VATKOREKTA, D.PODRODZAJ FROM DokumentyKsiegowe K"),
              QStringLiteral("LEFT JOIN DefinicjeDokKsiegowych D ON D.KLUCZ = K.DEFINICJA AND D.ROK = K.ROK"),
              QStringLiteral("WHERE K.KLUCZ = :k")};
    q->Params = {AKlucz};
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return TRodzajFaktury{q->FieldByName(QStringLiteral("FIRMA")).AsInteger(),
                          q->FieldByName(QStringLiteral("PACJENT")).AsInteger(),
                          q->FieldByName(QStringLiteral("PODRODZAJ")).AsString().trimmed(),
                          q->FieldByName(QStringLiteral("VATKOREKTA")).AsString().trimmed()};
}
