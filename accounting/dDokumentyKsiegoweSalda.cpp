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

// The balances list: one row per balance to settle with the sums of its items, the dates and
// number of the document that opened it and what transfers already carry of it.

namespace {

using ksiegi::Kwota;

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType K = KvnFieldType::Currency;
constexpr KvnFieldType D = KvnFieldType::DateTime;

const QString kStan = QStringLiteral("CALCULATE");
const QString kGrupowe = QStringLiteral("GRUPOWEPODMIOTY");

const QStringList kWykazSald = {
    QStringLiteral(
        "SELECT S.Podmiot_finansowy, S.Klucz AS Saldo, S.Rozliczone, S.Klucze, S.TypDotyczy, S.Dotyczy,"),
    QStringLiteral("  S.Symbol, S.Wlt_kraj AS WKraj,"),
    QStringLiteral("  CAST(SUM(COALESCE(P.Winien, 0)) AS NUMERIC(18,4)) AS SWinien,"),
    QStringLiteral("  CAST(SUM(COALESCE(P.Ma, 0)) AS NUMERIC(18,4)) AS SMa,"),
    QStringLiteral("  CAST(SUM(COALESCE(P.Wlt_winien, 0)) AS NUMERIC(18,4)) AS WWinien,"),
    QStringLiteral("  CAST(SUM(COALESCE(P.Wlt_ma, 0)) AS NUMERIC(18,4)) AS WMa,"),
    QStringLiteral("  MIN(P.Dokument) AS MKlucz, MIN(P.Miesiac) AS MinMies"),
    QStringLiteral("FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz")};

const QString kGrupowanie = QStringLiteral("GROUP BY S.Podmiot_finansowy, S.Klucz, S.Rozliczone, S.Klucze, "
                                           "S.TypDotyczy, S.Dotyczy, S.Symbol, S.Wlt_kraj");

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
    w.OnCalcFields = [this](KvnDataSet& d) { WOdczycie([&] { WykazSaldObliczenia(d); }); };
}

void TdmDokumentyKsiegowe::WykazSaldObliczenia(KvnDataSet& d) {
    const int saldo = Liczba(d, "SALDO");
    const QString typ = Tekst(d, "TYPDOTYCZY");
    const int dotyczy = Liczba(d, "DOTYCZY");
    const QString klucze = Tekst(d, "KLUCZE");
    const int mklucz = Liczba(d, "MKLUCZ");
    auto q = NewQuery();
    const auto otworz = [&q](const QString& sql, const QVariantList& params) {
        q->Close();
        q->SQL = {sql};
        q->Params = params;
        q->Open();
        return !q->Eof();
    };

    // The dates of the document that opened the balance: of the carried closing for an opening
    // balance, otherwise of the balance's first document.
    int bz = 0;
    if (Liczba(d, "MINMIES") == 0 &&
        otworz(QStringLiteral("SELECT MIN(Bz_dokument) FROM Pozycje_sald WHERE Saldo = :s AND Miesiac = 0"),
               {saldo}))
        bz = q->Fields(0).AsInteger();
    const bool zBz = bz > 0;
    if (otworz(zBz ? QStringLiteral("SELECT MAX(Data_wyst), MAX(Data_otrz), MAX(Data_plat) FROM Pozycje_sald "
                                    "WHERE Saldo = :s AND Bz_dokument = :d")
                   : QStringLiteral("SELECT MAX(Data_wyst), MAX(Data_otrz), MAX(Data_plat) FROM Pozycje_sald "
                                    "WHERE Saldo = :s AND Dokument = :d"),
               {saldo, zBz ? bz : mklucz})) {
        const char* daty[] = {"Data_wyst", "Data_otrz", "Data_plat"};
        for (int i = 0; i < 3; ++i)
            if (!q->Fields(i).IsNull())
                d.FieldByName(QString::fromLatin1(daty[i])).SetAsDateTime(q->Fields(i).AsDateTime());
    }

    // What transfers still carry of the balance.
    if (otworz(QStringLiteral("SELECT CAST(SUM(P.Kwota - COALESCE(P.Wyplacono, 0)) AS NUMERIC(18,4)), "
                              "CAST(SUM(COALESCE(P.Vat, 0) - COALESCE(P.WyplaconoVat, 0)) AS NUMERIC(18,4)) "
                              "FROM PozycjePrzelewow P WHERE ") +
                   WarunekPodmiotuFinansowego(Liczba(d, "PODMIOT_FINANSOWY"), QStringLiteral("P")) +
                   QStringLiteral(
                       " AND P.TypDotyczy = :t AND P.Dotyczy = :d AND P.Klucze = :k AND P.Symbol = :s"),
               {typ, dotyczy, klucze, Tekst(d, "SYMBOL")}) &&
        !q->Fields(0).IsNull()) {
        d.FieldByName(QStringLiteral("Przelew")).SetAsCurrency(AsCurrency(q->Fields(0)));
        d.FieldByName(QStringLiteral("PrzelewVat")).SetAsCurrency(AsCurrency(q->Fields(1)));
    }

    // The balance's first document: its number, registration, payment type and VAT still due.
    if (mklucz > 0 &&
        otworz(QStringLiteral("SELECT Zaklad, Definicja, Rok, Miesiac, Oryginal, Typ, Typ_dokum, Nr_dokum, "
                              "VatKorekta, Data_rej, Zbiorczo, Dane, CAST(Vat AS NUMERIC(18,4)) AS Vat "
                              "FROM DokumentyKsiegowe WHERE Klucz = :k"),
               {mklucz})) {
        const auto tekst = [&q](const char* kol) {
            return q->FieldByName(QString::fromLatin1(kol)).AsString().trimmed();
        };
        const auto liczba = [&q](const char* kol) {
            return q->FieldByName(QString::fromLatin1(kol)).AsInteger();
        };
        const QString typDokumentu = tekst("Typ");
        const KvnCurrency vat = AsCurrency(q->FieldByName(QStringLiteral("Vat")));
        QString opis = NumerDokumentuKsiegowego(nullptr, liczba("Zaklad"), liczba("Definicja"), liczba("Rok"),
                                                liczba("Miesiac"), liczba("Oryginal"), typDokumentu,
                                                tekst("Typ_dokum"), tekst("Nr_dokum"));
        if (!tekst("VatKorekta").isEmpty())
            opis += QStringLiteral("/K");
        d.FieldByName(QStringLiteral("OpisDokumentu")).SetAsString(opis.left(40));
        if (!q->FieldByName(QStringLiteral("Data_rej")).IsNull())
            d.FieldByName(QStringLiteral("Data_rej"))
                .SetAsDateTime(q->FieldByName(QStringLiteral("Data_rej")).AsDateTime());
        d.FieldByName(QStringLiteral("Zbiorczo")).SetAsString(tekst("Zbiorczo"));
        const QString platnosc = TKvnParamList(q->FieldByName(QStringLiteral("Dane")).AsString())
                                     .ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("TypPlatnosci"));
        d.FieldByName(QStringLiteral("TypPlatnosci")).SetAsString(platnosc);
        if (const TKvnProgram* program = TKvnProgram::Current(); program && !platnosc.isEmpty())
            d.FieldByName(QStringLiteral("OpisPlatnosci"))
                .SetAsString(
                    program->Params.ReadAsString(QStringLiteral("TypyPlatnosci"), platnosc).left(20));
        if (typDokumentu == u"Z" || typDokumentu == u"F" || typDokumentu == u"R") {
            KvnCurrency zaplacone;
            if (otworz(
                    QStringLiteral("SELECT CAST(SUM(KB.Vat) AS NUMERIC(18,4)) FROM DokumentyKasyBanku KB "
                                   "JOIN Pozycje_sald P ON KB.Dokument = P.Dokument AND KB.Lp = P.KasaBank "
                                   "WHERE P.Saldo = :s AND KB.Vat IS NOT NULL"),
                    {saldo}) &&
                !q->Fields(0).IsNull())
                zaplacone = AsCurrency(q->Fields(0));
            d.FieldByName(QStringLiteral("SMAVAT")).SetAsCurrency((vat - zaplacone).Rounded());
        }
    }

    if (FWykazSald->KvnDataSetCustomState().ReadAsString(kStan, kGrupowe) == u"1") {
        d.FieldByName(QStringLiteral("OpisPodmiotu"))
            .SetAsString(OpisFirmyZAdresem(Liczba(d, "PODMIOT_FINANSOWY")).left(100));
        d.FieldByName(QStringLiteral("OpisDotyczy")).SetAsString(OpisObiektuZAdresem(typ, dotyczy).left(100));
    } else if (TPlanKont* plan = PlanKont(); plan && !klucze.isEmpty()) {
        QString symbol, nazwa, anazwa, bilans;
        bool ewidencja = false;
        plan->SymbolNazwaKonta(klucze, typ, dotyczy, symbol, nazwa, anazwa, bilans, ewidencja, true, false);
        d.FieldByName(QStringLiteral("SymbolKonta")).SetAsString(symbol);
    }

    const KvnCurrency waluta = Kwota(d, "WWINIEN") - Kwota(d, "WMA");
    const QString kraj = Tekst(d, "WKRAJ");
    d.FieldByName(QStringLiteral("WOpis"))
        .SetAsString(waluta != KvnCurrency() && !kraj.isEmpty() ? Bezwzgledna(waluta).ToFixed(2) + u' ' + kraj
                                                                : QString());
    d.FieldByName(QStringLiteral("SSaldo")).SetAsCurrency((Kwota(d, "SWINIEN") - Kwota(d, "SMA")).Rounded());
}

void TdmDokumentyKsiegowe::OtworzWykazSald(const QStringList& warunki, const QVariantList& params,
                                           const QString& AWar, bool AGrupowo, bool ADoRozliczenia) {
    TKvnClientDataSet& w = *FWykazSald;
    w.Close();
    w.KvnDataSetCustomState().WriteAsString(kStan, kGrupowe,
                                            AGrupowo ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList sql = kWykazSald;
    sql << QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")) << kGrupowanie;
    // A condition of the calling code on the sums, never typed text.
    if (!AWar.trimmed().isEmpty())
        sql << QStringLiteral("HAVING ") + AWar;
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
