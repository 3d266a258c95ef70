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
    const int saldo = Liczba(d, "SALDO");
    const QString typ = Tekst(d, "TYPDOTYCZY");
    const int dotyczy = Liczba(d, "DOTYCZY");
    const QString klucze = Tekst(d, "KLUCZE");
    const int mklucz = Liczba(d, "MKLUCZ");
    const TDaneWykazuSald& dane = FDaneWykazuSald;

    // The dates of the document that opened the balance: of the carried closing for an opening
    // balance, otherwise of the balance's first document.
    if (const auto pozycje = dane.Pozycje.find(saldo); pozycje != dane.Pozycje.end()) {
        int bz = -1;
        if (Liczba(d, "MINMIES") == 0)
            for (const TPozycjaWykazuSald& p : pozycje->second)
                if (p.Miesiac == 0 && p.BzDokument >= 0 && (bz < 0 || p.BzDokument < bz))
                    bz = p.BzDokument;
        QDateTime daty[3];
        for (const TPozycjaWykazuSald& p : pozycje->second) {
            if (bz > 0 ? p.BzDokument != bz : p.Dokument != mklucz)
                continue;
            for (int i = 0; i < 3; ++i)
                if (p.Daty[i].isValid() && (!daty[i].isValid() || p.Daty[i] > daty[i]))
                    daty[i] = p.Daty[i];
        }
        const char* pola[] = {"Data_wyst", "Data_otrz", "Data_plat"};
        for (int i = 0; i < 3; ++i)
            if (daty[i].isValid())
                d.FieldByName(QString::fromLatin1(pola[i])).SetAsDateTime(daty[i]);
    }

    // What transfers still carry of the balance.
    const int podmiot = Liczba(d, "PODMIOT_FINANSOWY");
    if (const auto przelew =
            dane.Przelewy.find({podmiot > 0 ? podmiot : 0, typ, dotyczy, klucze, Tekst(d, "SYMBOL")});
        przelew != dane.Przelewy.end()) {
        d.FieldByName(QStringLiteral("Przelew")).SetAsCurrency(przelew->second.first);
        d.FieldByName(QStringLiteral("PrzelewVat")).SetAsCurrency(przelew->second.second);
    }

    // The balance's first document: its number, registration, payment type and VAT still due.
    if (const auto dokument = dane.Dokumenty.find(mklucz); mklucz > 0 && dokument != dane.Dokumenty.end()) {
        const TDokumentWykazuSald& dk = dokument->second;
        d.FieldByName(QStringLiteral("OpisDokumentu")).SetAsString(dk.Opis);
        if (dk.DataRej.isValid())
            d.FieldByName(QStringLiteral("Data_rej")).SetAsDateTime(dk.DataRej);
        d.FieldByName(QStringLiteral("Zbiorczo")).SetAsString(dk.Zbiorczo);
        const QString platnosc =
            TKvnParamList(dk.Dane).ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("TypPlatnosci"));
        d.FieldByName(QStringLiteral("TypPlatnosci")).SetAsString(platnosc);
        if (const TKvnProgram* program = TKvnProgram::Current(); program && !platnosc.isEmpty())
            d.FieldByName(QStringLiteral("OpisPlatnosci"))
                .SetAsString(
                    program->Params.ReadAsString(QStringLiteral("TypyPlatnosci"), platnosc).left(20));
        if (dk.Typ == u"Z" || dk.Typ == u"F" || dk.Typ == u"R") {
            const auto zaplacone = dane.ZaplaconyVat.find(saldo);
            d.FieldByName(QStringLiteral("SMAVAT"))
                .SetAsCurrency(
                    (dk.Vat - (zaplacone != dane.ZaplaconyVat.end() ? zaplacone->second : KvnCurrency()))
                        .Rounded());
        }
    }

    if (FWykazSald->KvnDataSetCustomState().ReadAsString(kStan, kGrupowe) == u"1") {
        d.FieldByName(QStringLiteral("OpisPodmiotu"))
            .SetAsString(OpisObiektuWykazu(QStringLiteral("F"), podmiot).left(100));
        d.FieldByName(QStringLiteral("OpisDotyczy")).SetAsString(OpisObiektuWykazu(typ, dotyczy).left(100));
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

// What the rows of the list compute from other tables, read once per opening for every balance
// the list's conditions select: the items' dates, the transfers, the first documents and the VAT
// cash entries paid.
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
    const QString salda =
        QStringLiteral(" FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz WHERE ") + warunek;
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
    // Each balance's first document with its items, in one statement: the dates come from them
    // unless the balance has an opening item (month 0), whose balances read all their items.
    const auto pozycja = [&q](int i) {
        TPozycjaWykazuSald p;
        p.Miesiac = q->Fields(i).AsInteger();
        p.BzDokument = q->Fields(i + 1).IsNull() ? -1 : q->Fields(i + 1).AsInteger();
        p.Dokument = q->Fields(i + 2).AsInteger();
        for (int j = 0; j < 3; ++j)
            if (!q->Fields(i + 3 + j).IsNull())
                p.Daty[j] = q->Fields(i + 3 + j).AsDateTime();
        return p;
    };
    otworz(QStringLiteral(
               "SELECT M.Saldo, M.MinMies, X.Miesiac, X.Bz_dokument, X.Dokument, X.Data_wyst, X.Data_otrz, "
               "X.Data_plat, D.Klucz, D.Zaklad, D.Definicja, D.Rok, D.Miesiac, D.Oryginal, D.Typ, "
               "D.Typ_dokum, D.Nr_dokum, D.VatKorekta, D.Data_rej, D.Zbiorczo, D.Dane, "
               "CAST(D.Vat AS NUMERIC(18,4)) FROM (SELECT S.Klucz AS Saldo, MIN(P.Dokument) AS Klucz, "
               "MIN(P.Miesiac) AS MinMies") +
           salda +
           QStringLiteral(" GROUP BY S.Klucz) M JOIN Pozycje_sald X ON X.Saldo = M.Saldo AND X.Dokument = "
                          "M.Klucz LEFT JOIN DokumentyKsiegowe D ON D.Klucz = M.Klucz"));
    bool otwarcia = false;
    for (; !q->Eof(); q->Next()) {
        otwarcia = otwarcia || q->Fields(1).AsInteger() == 0;
        dane.Pozycje[q->Fields(0).AsInteger()].push_back(pozycja(2));
        if (q->Fields(8).IsNull() || dane.Dokumenty.count(q->Fields(8).AsInteger()))
            continue;
        TDokumentWykazuSald dk;
        const auto tekst = [&q](int i) { return q->Fields(i).AsString().trimmed(); };
        dk.Zaklad = q->Fields(9).AsInteger();
        dk.Definicja = q->Fields(10).AsInteger();
        dk.Rok = q->Fields(11).AsInteger();
        dk.Miesiac = q->Fields(12).AsInteger();
        dk.Oryginal = q->Fields(13).AsInteger();
        dk.Typ = tekst(14);
        dk.TypDokum = tekst(15);
        dk.NrDokum = tekst(16);
        dk.VatKorekta = tekst(17);
        if (!q->Fields(18).IsNull())
            dk.DataRej = q->Fields(18).AsDateTime();
        dk.Zbiorczo = tekst(19);
        dk.Dane = q->Fields(20).AsString();
        dk.Vat = AsCurrency(q->Fields(21));
        dk.Opis = FNumeryWykazu.Numer(dk.Zaklad, dk.Definicja, dk.Rok, dk.Miesiac, dk.Oryginal, dk.Typ,
                                      dk.TypDokum, dk.NrDokum);
        if (!dk.VatKorekta.isEmpty())
            dk.Opis += QStringLiteral("/K");
        dk.Opis = dk.Opis.left(40);
        dane.Dokumenty.emplace(q->Fields(8).AsInteger(), dk);
    }
    if (otwarcia) {
        otworz(QStringLiteral("SELECT P.Saldo, P.Miesiac, P.Bz_dokument, P.Dokument, P.Data_wyst, "
                              "P.Data_otrz, P.Data_plat") +
               salda +
               QStringLiteral(" AND EXISTS(SELECT 1 FROM Pozycje_sald Y WHERE Y.Saldo = S.Klucz AND "
                              "Y.Miesiac = 0)"));
        std::map<int, std::vector<TPozycjaWykazuSald>> wszystkie;
        for (; !q->Eof(); q->Next())
            wszystkie[q->Fields(0).AsInteger()].push_back(pozycja(1));
        for (auto& [saldo, pozycje] : wszystkie)
            dane.Pozycje[saldo] = std::move(pozycje);
    }
    otworz(QStringLiteral(
               "SELECT P.Saldo, CAST(SUM(KB.Vat) AS NUMERIC(18,4)) FROM Salda S JOIN Pozycje_sald P ON "
               "P.Saldo = S.Klucz JOIN DokumentyKasyBanku KB ON KB.Dokument = P.Dokument AND KB.Lp = "
               "P.KasaBank WHERE KB.Vat IS NOT NULL AND ") +
           warunek + QStringLiteral(" GROUP BY P.Saldo"));
    for (; !q->Eof(); q->Next())
        dane.ZaplaconyVat[q->Fields(0).AsInteger()] = AsCurrency(q->Fields(1));
}

void TdmDokumentyKsiegowe::OtworzWykazSald(const QStringList& warunki, const QVariantList& params,
                                           const QString& AWar, bool AGrupowo, bool ADoRozliczenia) {
    TKvnClientDataSet& w = *FWykazSald;
    w.Close();
    w.KvnDataSetCustomState().WriteAsString(kStan, kGrupowe,
                                            AGrupowo ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList sql = kWykazSald;
    const QString warunek = warunki.join(QStringLiteral(" AND "));
    FOpisyObiektowWykazu.clear();
    FNumeryWykazu.Wyczysc();
    WOdczycie([&] { CzytajDaneWykazuSald(warunek, params); });
    sql << QStringLiteral("WHERE ") + warunek << kGrupowanie;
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
