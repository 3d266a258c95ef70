#include "accounting/PolaZbioru.h"
#include "accounting/dDokumentyKsiegowe.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnMoneyRead.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncAccounting.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"

#include <QRegularExpression>

// The balances list: one row per balance to settle with the sums of its items, the dates and
// number of the document that opened it and what transfers already carry of it.

namespace {

using ksiegi::TPolaWiersza;

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType K = KvnFieldType::Currency;
constexpr KvnFieldType D = KvnFieldType::DateTime;

const QString kStan = QStringLiteral("CALCULATE");
const QString kGrupowe = QStringLiteral("GRUPOWEPODMIOTY");

// The balances with their sums, grouped as the calling code's condition on the sums expects.
// Two more sums find the balance's first document's items: the smallest and the largest item
// key of the smallest document, each folded behind the document key so that one pass finds them.
const QStringList kWykazSald = {
    QStringLiteral(
        "SELECT S.Podmiot_finansowy, S.Klucz AS Saldo, S.Rozliczone, S.Klucze, S.TypDotyczy, S.Dotyczy,"),
    QStringLiteral("  S.Symbol, S.Wlt_kraj AS WKraj,"),
    QStringLiteral("  CAST(COALESCE(SUM(P.Winien), 0) AS NUMERIC(18,4)) AS SWinien,"),
    QStringLiteral("  CAST(COALESCE(SUM(P.Ma), 0) AS NUMERIC(18,4)) AS SMa,"),
    QStringLiteral("  CAST(COALESCE(SUM(P.Wlt_winien), 0) AS NUMERIC(18,4)) AS WWinien,"),
    QStringLiteral("  CAST(COALESCE(SUM(P.Wlt_ma), 0) AS NUMERIC(18,4)) AS WMa,"),
    QStringLiteral("  MIN(P.Dokument) AS MKlucz, MIN(P.Miesiac) AS MinMies,"),
    QStringLiteral("  MIN(CAST(P.Dokument AS BIGINT) * 2147483648 + P.Klucz) AS PierwszaPozycja,"),
    QStringLiteral(
        "  MAX((2147483647 - CAST(P.Dokument AS BIGINT)) * 2147483648 + P.Klucz) AS OstatniaPozycja"),
    QStringLiteral("FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz")};

const QString kGrupowanie = QStringLiteral("GROUP BY S.Podmiot_finansowy, S.Klucz, S.Rozliczone, S.Klucze, "
                                           "S.TypDotyczy, S.Dotyczy, S.Symbol, S.Wlt_kraj");

// Around the grouped balances: the first document and, where it holds the balance's only item of
// that document, the item's dates. Other balances read their items apart (PrzeczytajPozycjeWykazuSald).
const QString kWykazSaldKolumny = QStringLiteral(
    "SELECT L.Podmiot_finansowy, L.Saldo, L.Rozliczone, L.Klucze, L.TypDotyczy, L.Dotyczy, L.Symbol, "
    "L.WKraj, L.SWinien, L.SMa, L.WWinien, L.WMa, L.MKlucz, L.MinMies, D.Klucz AS DK_KLUCZ, "
    "D.Zaklad AS DK_ZAKLAD, D.Definicja AS DK_DEFINICJA, D.Rok AS DK_ROK, D.Miesiac AS DK_MIESIAC, "
    "D.Oryginal AS DK_ORYGINAL, D.Typ AS DK_TYP, D.Typ_dokum AS DK_TYP_DOKUM, D.Nr_dokum AS DK_NR_DOKUM, "
    "D.VatKorekta AS DK_VATKOREKTA, D.Data_rej AS DK_DATA_REJ, D.Zbiorczo AS DK_ZBIORCZO, D.Dane AS DK_DANE, "
    "CAST(D.Vat AS NUMERIC(18,4)) AS DK_VAT, X.Klucz AS PS_KLUCZ, X.Data_wyst AS PS_DATA_WYST, "
    "X.Data_otrz AS PS_DATA_OTRZ, X.Data_plat AS PS_DATA_PLAT FROM (");
const QString kWykazSaldZlaczenia = QStringLiteral(
    ") L LEFT JOIN DokumentyKsiegowe D ON D.Klucz = L.MKlucz LEFT JOIN Pozycje_sald X ON X.Klucz = "
    "MOD(L.PierwszaPozycja, 2147483648) AND MOD(L.PierwszaPozycja, 2147483648) = MOD(L.OstatniaPozycja, "
    "2147483648)");

// Whether a condition of the calling code on the groups needs them: one naming an aggregate or
// a column of the items. Any other names only the balance's own columns, by which the list is
// grouped, so in WHERE it selects the same balances, and the engine starts from it instead of
// summing the items of every balance of the year first.
bool WarunekNaSumach(const QString& war) {
    static const QRegularExpression sumy(QStringLiteral("\\b(SUM|MIN|MAX|COUNT|AVG|LIST)\\s*\\(|\\bP\\s*\\."),
                                         QRegularExpression::CaseInsensitiveOption);
    return war.contains(sumy);
}

KvnCurrency Bezwzgledna(KvnCurrency k) {
    return k < KvnCurrency() ? -k : k;
}

} // namespace

void TdmDokumentyKsiegowe::UtworzPolaWykazuSald() {
    TKvnClientDataSet& w = *FWykazSald;
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {
        {"Data_wyst", D, 0},     {"Data_otrz", D, 0},      {"Data_plat", D, 0},    {"Data_rej", D, 0},
        {"Przelew", K, 0},       {"OpisDokumentu", S, 40}, {"SymbolKonta", S, 40}, {"WOpis", S, 25},
        {"TypPlatnosci", S, 1},  {"OpisPlatnosci", S, 20}, {"SSaldo", K, 0},       {"OpisPodmiotu", S, 100},
        {"OpisDotyczy", S, 100}, {"SMAVAT", K, 0},         {"PrzelewVat", K, 0},   {"Zbiorczo", S, 40}};
    for (const auto& p : pola)
        w.AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, KvnFieldKind::Calculated);
    // A row reads the database only for the entity's and the object's addresses of a group, each
    // once per opening.
    w.OnCalcFields = [this](KvnDataSet& d) { WykazSaldObliczenia(d); };
    // A refresh reads the rows anew, and with them what the rows take from other tables.
    w.BeforeRefresh = [this](KvnDataSet&) {
        FOpisyObiektowWykazu.clear();
        FNumeryWykazu.Wyczysc();
        WOdczycie([&] { CzytajDaneWykazuSald(FDaneWykazuSaldWarunek, FDaneWykazuSaldParams); });
    };
}

QString TdmDokumentyKsiegowe::OpisObiektuWykazu(const QString& typ, int dotyczy) {
    const std::pair<QString, int> klucz{typ, dotyczy};
    auto opis = FOpisyObiektowWykazu.find(klucz);
    if (opis == FOpisyObiektowWykazu.end()) {
        QString tekst;
        WOdczycie(
            [&] { tekst = typ == u"F" ? OpisFirmyZAdresem(dotyczy) : OpisObiektuZAdresem(typ, dotyczy); });
        opis = FOpisyObiektowWykazu.emplace(klucz, tekst).first;
    }
    return opis->second;
}

void TdmDokumentyKsiegowe::WykazSaldObliczenia(KvnDataSet& d) {
    thread_local TPolaWiersza pola;
    const auto pole = [&d](const char* nazwa) -> KvnField& { return pola(d, nazwa); };
    const int saldo = pole("SALDO").AsInteger();
    const QString typ = Tekst(pole("TYPDOTYCZY"));
    const int dotyczy = pole("DOTYCZY").AsInteger();
    const int mklucz = pole("MKLUCZ").AsInteger();
    const TDaneWykazuSald& dane = FDaneWykazuSald;

    // The dates of the document that opened the balance: of the carried closing for an opening
    // balance, otherwise of the balance's first document; its only item came with the row.
    const char* daty[] = {"Data_wyst", "Data_otrz", "Data_plat"};
    if (pole("MINMIES").AsInteger() != 0 && !pole("PS_KLUCZ").IsNull()) {
        const char* pozycji[] = {"PS_DATA_WYST", "PS_DATA_OTRZ", "PS_DATA_PLAT"};
        for (int i = 0; i < 3; ++i)
            if (const KvnField& data = pole(pozycji[i]); !data.IsNull())
                pole(daty[i]).AssignValue(data);
    } else if (mklucz > 0 || pole("MINMIES").AsInteger() == 0) {
        if (!dane.PozycjeWczytane)
            WOdczycie([&] { PrzeczytajPozycjeWykazuSald(); });
        if (const auto pozycje = dane.Pozycje.find(saldo); pozycje != dane.Pozycje.end()) {
            int bz = -1;
            if (pole("MINMIES").AsInteger() == 0)
                for (const TPozycjaWykazuSald& p : pozycje->second)
                    if (p.Miesiac == 0 && p.BzDokument >= 0 && (bz < 0 || p.BzDokument < bz))
                        bz = p.BzDokument;
            QDateTime najpozniejsze[3];
            for (const TPozycjaWykazuSald& p : pozycje->second) {
                if (bz > 0 ? p.BzDokument != bz : p.Dokument != mklucz)
                    continue;
                for (int i = 0; i < 3; ++i)
                    if (p.Daty[i].isValid() && (!najpozniejsze[i].isValid() || p.Daty[i] > najpozniejsze[i]))
                        najpozniejsze[i] = p.Daty[i];
            }
            for (int i = 0; i < 3; ++i)
                if (najpozniejsze[i].isValid())
                    pole(daty[i]).SetAsDateTime(najpozniejsze[i]);
        }
    }

    // What transfers still carry of the balance (its texts read only when some transfer does).
    const int podmiot = pole("PODMIOT_FINANSOWY").AsInteger();
    const QString klucze = dane.Przelewy.empty() && FWykazSaldGrupowo ? QString() : Tekst(pole("KLUCZE"));
    if (const auto przelew = dane.Przelewy.empty()
                                 ? dane.Przelewy.end()
                                 : dane.Przelewy.find({podmiot > 0 ? podmiot : 0, typ, dotyczy, klucze,
                                                       Tekst(pole("SYMBOL"))});
        przelew != dane.Przelewy.end()) {
        pole("Przelew").SetAsCurrency(przelew->second.first);
        pole("PrzelewVat").SetAsCurrency(przelew->second.second);
    }

    // The balance's first document: its number, registration, payment type and VAT still due.
    if (mklucz > 0 && !pole("DK_KLUCZ").IsNull()) {
        const QString typ = Tekst(pole("DK_TYP"));
        QString opis = FNumeryWykazu.Numer(pole("DK_ZAKLAD").AsInteger(), pole("DK_DEFINICJA").AsInteger(),
                                           pole("DK_ROK").AsInteger(), pole("DK_MIESIAC").AsInteger(),
                                           pole("DK_ORYGINAL").AsInteger(), typ, Tekst(pole("DK_TYP_DOKUM")),
                                           Tekst(pole("DK_NR_DOKUM")));
        if (!pole("DK_VATKOREKTA").Code().isNull())
            opis += QStringLiteral("/K");
        pole("OpisDokumentu").SetAsString(opis.left(40));
        if (const KvnField& rej = pole("DK_DATA_REJ"); !rej.IsNull())
            pole("Data_rej").AssignValue(rej);
        pole("Zbiorczo").SetAsString(Tekst(pole("DK_ZBIORCZO")));
        const QString daneDokumentu = pole("DK_DANE").AsString();
        const QString platnosc = daneDokumentu.isEmpty() ? QString()
                                                         : TKvnParamList(daneDokumentu)
                                                               .ReadAsString(QStringLiteral("Ogolne"),
                                                                             QStringLiteral("TypPlatnosci"));
        pole("TypPlatnosci").SetAsString(platnosc);
        if (const TKvnProgram* program = TKvnProgram::Current(); program && !platnosc.isEmpty())
            pole("OpisPlatnosci")
                .SetAsString(
                    program->Params.ReadAsString(QStringLiteral("TypyPlatnosci"), platnosc).left(20));
        if (typ == u"Z" || typ == u"F" || typ == u"R") {
            const auto zaplacone = dane.ZaplaconyVat.find(saldo);
            pole("SMAVAT").SetAsCurrency(
                (pole("DK_VAT").AsCurrency() -
                 (zaplacone != dane.ZaplaconyVat.end() ? zaplacone->second : KvnCurrency()))
                    .Rounded());
        }
    }

    if (FWykazSaldGrupowo) {
        pole("OpisPodmiotu").SetAsString(OpisObiektuWykazu(QStringLiteral("F"), podmiot).left(100));
        pole("OpisDotyczy").SetAsString(OpisObiektuWykazu(typ, dotyczy).left(100));
    } else if (TPlanKont* plan = PlanKont(); plan && !klucze.isEmpty()) {
        QString symbol, nazwa, anazwa, bilans;
        bool ewidencja = false;
        plan->SymbolNazwaKonta(klucze, typ, dotyczy, symbol, nazwa, anazwa, bilans, ewidencja, true, false);
        pole("SymbolKonta").SetAsString(symbol);
    }

    const KvnCurrency waluta = pole("WWINIEN").AsCurrency() - pole("WMA").AsCurrency();
    if (const QString kraj = waluta != KvnCurrency() ? Tekst(pole("WKRAJ")) : QString(); !kraj.isEmpty())
        pole("WOpis").SetAsString(Bezwzgledna(waluta).ToFixed(2) + u' ' + kraj);
    else
        pole("WOpis").SetAsString(QString());
    pole("SSaldo").SetAsCurrency((pole("SWINIEN").AsCurrency() - pole("SMA").AsCurrency()).Rounded());
}

// What the rows of the list compute from other tables, read once per opening for every balance
// the list's conditions select: the transfers and the VAT cash entries paid. The first document
// comes with the row.
void TdmDokumentyKsiegowe::CzytajDaneWykazuSald(const QString& warunek, const QVariantList& params) {
    TDaneWykazuSald& dane = FDaneWykazuSald;
    dane = TDaneWykazuSald{};
    FDaneWykazuSaldWarunek = warunek;
    FDaneWykazuSaldParams = params;
    auto q = NewQuery();
    const auto otworz = [&](const QString& sql) {
        q->Close();
        q->SQL = {sql};
        q->Params = params;
        q->Open();
    };
    otworz(QStringLiteral("SELECT COALESCE(PP.Podmiot_finansowy, 0), PP.TypDotyczy, PP.Dotyczy, PP.Klucze, "
                          "PP.Symbol, CAST(SUM(PP.Kwota - COALESCE(PP.Wyplacono, 0)) AS NUMERIC(18,4)), "
                          "CAST(SUM(COALESCE(PP.Vat, 0) - COALESCE(PP.WyplaconoVat, 0)) AS NUMERIC(18,4)) "
                          "FROM PozycjePrzelewow PP WHERE EXISTS(SELECT 1 FROM Salda S WHERE ") +
           warunek +
           QStringLiteral(
               " AND S.TypDotyczy = PP.TypDotyczy AND S.Dotyczy = PP.Dotyczy AND S.Klucze = PP.Klucze AND "
               "S.Symbol = PP.Symbol) GROUP BY 1, 2, 3, 4, 5"));
    for (; !q->Eof(); q->Next()) {
        const int podmiot = q->Fields(0).AsInteger();
        dane.Przelewy[{podmiot > 0 ? podmiot : 0, q->Fields(1).AsString().trimmed(), q->Fields(2).AsInteger(),
                       q->Fields(3).AsString().trimmed(), q->Fields(4).AsString().trimmed()}] = {
            AsCurrency(q->Fields(5)), AsCurrency(q->Fields(6))};
    }
    otworz(QStringLiteral(
               "SELECT P.Saldo, CAST(SUM(KB.Vat) AS NUMERIC(18,4)) FROM Salda S JOIN Pozycje_sald P ON "
               "P.Saldo = S.Klucz JOIN DokumentyKasyBanku KB ON KB.Dokument = P.Dokument AND KB.Lp = "
               "P.KasaBank WHERE KB.Vat IS NOT NULL AND ") +
           warunek + QStringLiteral(" GROUP BY P.Saldo"));
    for (; !q->Eof(); q->Next())
        dane.ZaplaconyVat[q->Fields(0).AsInteger()] = AsCurrency(q->Fields(1));
    // A group's rows describe their firms: all of them in one statement, not one at each row.
    if (FWykazSaldGrupowo) {
        otworz(QStringLiteral("SELECT F.* FROM (SELECT DISTINCT S.Dotyczy FROM Salda S WHERE ") + warunek +
               QStringLiteral(" AND S.TypDotyczy = 'K') X JOIN Firmy F ON F.Klucz = X.Dotyczy"));
        const int klucz = q->FieldIndex(QStringLiteral("KLUCZ"));
        for (; !q->Eof(); q->Next())
            FOpisyObiektowWykazu.emplace(std::pair{QStringLiteral("K"), q->Fields(klucz).AsInteger()},
                                         OpisFirmyZAdresemWiersza(*q));
    }
}

// The items of the balances whose row cannot tell its dates alone, read at the first such row:
// those with an opening item (month 0), whose dates are of the carried closing, and those whose
// first document holds more than one of their items, whose latest dates count.
void TdmDokumentyKsiegowe::PrzeczytajPozycjeWykazuSald() {
    TDaneWykazuSald& dane = FDaneWykazuSald;
    dane.PozycjeWczytane = true;
    auto q = NewQuery();
    q->SQL = {
        QStringLiteral("SELECT P.Saldo, P.Miesiac, P.Bz_dokument, P.Dokument, P.Data_wyst, P.Data_otrz, "
                       "P.Data_plat FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz WHERE ") +
        FDaneWykazuSaldWarunek +
        QStringLiteral(" AND (EXISTS(SELECT 1 FROM Pozycje_sald Y WHERE Y.Saldo = S.Klucz AND Y.Miesiac = "
                       "0) OR EXISTS(SELECT 1 FROM Pozycje_sald Y WHERE Y.Dokument = P.Dokument AND "
                       "Y.Saldo = P.Saldo AND Y.Klucz <> P.Klucz))")};
    q->Params = FDaneWykazuSaldParams;
    q->Open();
    for (; !q->Eof(); q->Next()) {
        TPozycjaWykazuSald p;
        p.Miesiac = q->Fields(1).AsInteger();
        p.BzDokument = q->Fields(2).IsNull() ? -1 : q->Fields(2).AsInteger();
        p.Dokument = q->Fields(3).AsInteger();
        for (int j = 0; j < 3; ++j)
            if (!q->Fields(4 + j).IsNull())
                p.Daty[j] = q->Fields(4 + j).AsDateTime();
        dane.Pozycje[q->Fields(0).AsInteger()].push_back(p);
    }
}

void TdmDokumentyKsiegowe::OtworzWykazSald(const QStringList& warunki, const QVariantList& params,
                                           const QString& AWar, bool AGrupowo, bool ADoRozliczenia) {
    TKvnClientDataSet& w = *FWykazSald;
    w.Close();
    w.KvnDataSetCustomState().WriteAsString(kStan, kGrupowe,
                                            AGrupowo ? QStringLiteral("1") : QStringLiteral("0"));
    FWykazSaldGrupowo = AGrupowo;
    QStringList sql = kWykazSald;
    const bool naGrupach = !AWar.trimmed().isEmpty() && WarunekNaSumach(AWar);
    QStringList wszystkie = warunki;
    if (!AWar.trimmed().isEmpty() && !naGrupach)
        wszystkie << QStringLiteral("(") + AWar + QStringLiteral(")");
    const QString warunek = wszystkie.join(QStringLiteral(" AND "));
    FOpisyObiektowWykazu.clear();
    FNumeryWykazu.Wyczysc();
    WOdczycie([&] { CzytajDaneWykazuSald(warunek, params); });
    sql.prepend(kWykazSaldKolumny);
    sql << QStringLiteral("WHERE ") + warunek << kGrupowanie;
    // A condition of the calling code on the sums, never typed text.
    if (naGrupach)
        sql << QStringLiteral("HAVING ") + AWar;
    sql << kWykazSaldZlaczenia;
    w.QuickExecSQL(sql, params);
    if (ADoRozliczenia)
        SaldaDoRozliczeniaWypelnij(w);
}

void TdmDokumentyKsiegowe::WykazSaldOtworz(const QString& AKlucze, const QString& ATypDotyczy, int ADotyczy,
                                           const QString& AWar, bool ADoRozliczenia) {
    OtworzWykazSald({QStringLiteral("S.Rok = :rok"), QStringLiteral("S.Klucze LIKE :klucze"),
                     QStringLiteral("S.TypDotyczy = :typ"), QStringLiteral("S.Dotyczy = :dotyczy"),
                     QStringLiteral("S.Rozliczone = 'N'"),
                     WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("S"))},
                    {FRok, AKlucze.isEmpty() ? QStringLiteral("%") : AKlucze, ATypDotyczy, ADotyczy}, AWar,
                    false, ADoRozliczenia);
}

void TdmDokumentyKsiegowe::WykazSaldOtworz(bool AGrupowoPodmioty, int ARok, int APodmiot, int AFirma,
                                           const QString& AWar, bool ADoRozliczenia) {
    QStringList warunki{QStringLiteral("S.TypDotyczy = 'K'"), QStringLiteral("S.Rok = :rok"),
                        QStringLiteral("S.Rozliczone = 'N'")};
    QVariantList params{ARok};
    if (AFirma > 0) {
        warunki << QStringLiteral("S.Dotyczy = :firma");
        params << AFirma;
    }
    const QString podmiot = WarunekPodmiotowGrupy(AGrupowoPodmioty, APodmiot, QStringLiteral("S"));
    if (!podmiot.trimmed().isEmpty())
        warunki << podmiot;
    OtworzWykazSald(warunki, params, AWar, true, ADoRozliczenia);
}

void TdmDokumentyKsiegowe::WykazSaldOtworz(const QString& AKlucze, const QString& ATypDotyczy, int ADotyczy,
                                           bool ANierozliczone) {
    QStringList warunki{QStringLiteral("S.Rok = :rok"), QStringLiteral("S.Klucze LIKE :klucze"),
                        QStringLiteral("S.TypDotyczy = :typ"), QStringLiteral("S.Dotyczy = :dotyczy"),
                        WarunekPodmiotuFinansowego(FPodmiot, QStringLiteral("S"))};
    if (ANierozliczone)
        warunki << QStringLiteral("S.Rozliczone = 'N'");
    OtworzWykazSald(warunki, {FRok, AKlucze.isEmpty() ? QStringLiteral("%") : AKlucze, ATypDotyczy, ADotyczy},
                    {}, false, false);
}
