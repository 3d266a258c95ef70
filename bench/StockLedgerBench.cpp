// Issue lines of a ward pharmacy saved through the stock-document module against the client
// library alone doing the same writes, in one run: 500 stock records of 100 one-unit receipt
// batches each (50,000 batches), then 10,000 issue lines of 1 to 3 units (so 1 to 3 batches each)
// saved by PozycjaObrotuZapisz (aim: at most 3 times, the stock-record reservation and the checks
// included) against, per line in one transaction, the open batches' select, each batch's update
// and link's insert, the line's insert, the stock record's, the document's and the month's update.
// The issues go and the batches are put back between runs. The database is made once beside the
// program.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kMagazyn = 10;
constexpr int kRozchod = 2;
const int kStany = bench::Size(500, 20);
const int kPartie = bench::Size(100, 20);
const int kLinie = bench::Size(10000, 100);
constexpr int kRuns = 5;
const int kWielePartii = bench::Size(500, 50);
const int kPowiazane = bench::Size(1000, 100);

int Ilosc(int linia) {
    return 1 + linia % 3;
}
int Stan(int linia) {
    return 1 + linia % kStany;
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    for (const char* sql :
         {"INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Apteczka', 'O')",
          "INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA) VALUES (1, 'Lek')",
          "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
          "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, KOREKTA) VALUES (1, 10, 2026, 3, '+', 'PZ', "
          "'XXX', 'L', '1', '2026-03-01', 'N')",
          "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
          "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, KOREKTA, PRZYCHOD, ROZCHOD) VALUES (2, 10, "
          "2026, 3, '-', 'RW', 'XXX', 'L', '1', '2026-03-20', 'N', 0, 0)"})
        FbStatement(db.Connection(), QString::fromUtf8(sql)).Execute(&db.Transaction());
    FbStatement stan(db.Connection(),
                     QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, "
                                    "WARTOSC, CENA) VALUES (?, 10, 1, 1, ?, ?, 2.5)"));
    FbStatement partia(
        db.Connection(),
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                       "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, "
                       "ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (?, 1, ?, '+', 1, ?, 1, ?, ?, 1, ?, 0, 0)"));
    int klucz = 1000000;
    for (int s = 1; s <= kStany; ++s) {
        double wartosc = 0;
        for (int p = 0; p < kPartie; ++p) {
            const double w = 2 + (p % 5) * 0.25;
            wartosc += w;
            ++klucz;
            for (const auto& [i, v] : std::initializer_list<std::pair<int, QVariant>>{
                     {0, klucz}, {1, klucz}, {2, s}, {3, w}, {4, klucz}, {5, w}})
                partia.SetParam(i, v);
            partia.Execute(&db.Transaction());
        }
        for (const auto& [i, v] :
             std::initializer_list<std::pair<int, QVariant>>{{0, s}, {1, kPartie}, {2, wartosc}})
            stan.SetParam(i, v);
        stan.Execute(&db.Transaction());
    }
    // A record of 500 open batches, and one of two batches of 1,000 units.
    const auto rekord = [&](int s, int partie, int ilosc) {
        for (int p = 0; p < partie; ++p) {
            ++klucz;
            for (const auto& [i, v] : std::initializer_list<std::pair<int, QVariant>>{
                     {0, klucz}, {1, klucz}, {2, s}, {3, 2.5 * ilosc}, {4, klucz}, {5, 2.5 * ilosc}})
                partia.SetParam(i, v);
            partia.Execute(&db.Transaction());
        }
        FbStatement(db.Connection(),
                    QStringLiteral("UPDATE PozycjaObrotu SET ILOSC = %1, PARTIILOSC = %1 WHERE "
                                   "WMAGAZYNIE = %2")
                        .arg(ilosc)
                        .arg(s))
            .Execute(&db.Transaction());
        for (const auto& [i, v] : std::initializer_list<std::pair<int, QVariant>>{
                 {0, s}, {1, partie * ilosc}, {2, 2.5 * partie * ilosc}})
            stan.SetParam(i, v);
        stan.Execute(&db.Transaction());
    };
    rekord(kStany + 1, kWielePartii, 1);
    rekord(kStany + 2, 2, kPowiazane);
    db.Commit();
    bench::UpdateIndexStatistics(db.Connection());
}

// The same writes by the library alone, one transaction a line, the statements prepared once.
void BareLines(bench::BareAttachment& c) {
    Firebird::ITransaction* przygotowanie = c.Start();
    bench::BareStatement partie(
        c.Handle(), przygotowanie,
        "SELECT FIRST 3 KLUCZ, PARTIWARTOSC FROM PozycjaObrotu WHERE WMAGAZYNIE = ? AND "
        "PRZYCH_ROZCH = '+' AND PARTIA = KLUCZ AND (JEST_ZERO IS NULL OR JEST_ZERO <> 'T') "
        "ORDER BY KLUCZ");
    bench::BareStatement zdejmij(
        c.Handle(), przygotowanie,
        "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 1, ZDJETO_WARTOSCI = PARTIWARTOSC, "
        "JEST_ZERO = 'T' WHERE KLUCZ = ?");
    bench::BareStatement link(
        c.Handle(), przygotowanie,
        "INSERT INTO ListaPrzychodowDlaRozchodu (PRZYCHOD, ROZCHOD, KOLEJNOSC, ILOSC, WARTOSC, "
        "KOREKTAWARTOSCI) VALUES (?, ?, ?, 1, ?, 0)");
    bench::BareStatement linia(
        c.Handle(), przygotowanie,
        "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
        "WMAGAZYNIE, ILOSC, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, "
        "ZDJETO_WARTOSCI) VALUES (?, 2, ?, '-', 1, ?, ?, ?, ?, ?, ?, 0, 0)");
    bench::BareStatement stan(
        c.Handle(), przygotowanie,
        "UPDATE WMagazynie SET ILOSC = ILOSC - ?, WARTOSC = WARTOSC - ?, CENA = CASE WHEN "
        "ILOSC - ? > 0 THEN (WARTOSC - ?) / (ILOSC - ?) ELSE 0 END WHERE KLUCZ = ?");
    bench::BareStatement naglowek(c.Handle(), przygotowanie,
                                  "UPDATE ObrotyMagazynu SET ROZCHOD = ROZCHOD + ? WHERE KLUCZ = 2");
    bench::BareStatement miesiac(c.Handle(), przygotowanie,
                                 "UPDATE OR INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, ROZCHOD, "
                                 "WROZCHOD) VALUES (?, 2026, 3, "
                                 "COALESCE((SELECT ROZCHOD FROM ObrotyMiesieczne WHERE WMAGAZYNIE = ? AND "
                                 "ROK = 2026 AND MIESIAC = 3), 0) + ?, "
                                 "COALESCE((SELECT WROZCHOD FROM ObrotyMiesieczne WHERE WMAGAZYNIE = ? AND "
                                 "ROK = 2026 AND MIESIAC = 3), 0) "
                                 "+ ?) MATCHING (WMAGAZYNIE, ROK, MIESIAC)");
    bench::BareAttachment::Commit(przygotowanie);
    std::vector<std::pair<qint64, double>> wziete;
    for (int n = 0; n < kLinie; ++n) {
        Firebird::ITransaction* t = c.Start();
        const int s = Stan(n);
        const double ile = Ilosc(n);
        const qint64 klucz = 2000000 + n;
        partie.SetParams({s});
        partie.Execute(t);
        wziete.clear();
        while (partie.Fetch())
            if (static_cast<double>(wziete.size()) < ile)
                wziete.push_back({partie.Int(0), partie.Int(1) / 10000.0});
        double wartosc = 0;
        int kolejnosc = 0;
        for (const auto& [p, w] : wziete) {
            zdejmij.SetParams({p});
            zdejmij.Execute(t);
            link.SetParams({p, klucz, ++kolejnosc, w});
            link.Execute(t);
            wartosc += w;
        }
        linia.SetParams({klucz, n + 1, s, ile, wartosc, klucz, ile, wartosc});
        linia.Execute(t);
        stan.SetParams({ile, wartosc, ile, wartosc, ile, s});
        stan.Execute(t);
        naglowek.SetParams({wartosc});
        naglowek.Execute(t);
        miesiac.SetParams({s, s, ile, s, wartosc});
        miesiac.Execute(t);
        bench::BareAttachment::Commit(t);
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("StockLedgerBench.fdb"), Generate);
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        bench::BareAttachment bare(options);
        // The issues go and the batches, the records and the totals are as received.
        const auto przywroc = [&] {
            bare.ExecuteImmediate("DELETE FROM ListaPrzychodowDlaRozchodu");
            bare.ExecuteImmediate("DELETE FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'");
            bare.ExecuteImmediate("DELETE FROM ObrotyMiesieczne");
            bare.ExecuteImmediate(
                "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 0, ZDJETO_WARTOSCI = 0, JEST_ZERO = NULL "
                "WHERE JEST_ZERO = 'T'");
            bare.ExecuteImmediate("UPDATE ObrotyMagazynu SET ROZCHOD = 0 WHERE KLUCZ = 2");
            bare.ExecuteImmediate(
                "UPDATE WMagazynie W SET ILOSC = (SELECT SUM(PARTIILOSC) FROM PozycjaObrotu P WHERE "
                "P.WMAGAZYNIE = W.KLUCZ), WARTOSC = (SELECT SUM(PARTIWARTOSC) FROM PozycjaObrotu P "
                "WHERE P.WMAGAZYNIE = W.KLUCZ), CENA = 2.5");
        };
        TdmDokumentyMagazynowe dm(&session.Module());
        dm.Magazyn = kMagazyn;
        dm.Rok = 2026;
        dm.Miesiac = 3;
        dm.TypMaterialu = QStringLiteral("L");
        const auto nasze = [&] {
            for (int n = 0; n < kLinie; ++n) {
                TLiniaObrotu l;
                l.Obrot = kRozchod;
                l.Przych_rozch = QStringLiteral("-");
                l.WMagazynie = Stan(n);
                l.Ilosc = Ilosc(n);
                dm.PozycjaObrotuZapisz(l);
            }
        };
        const bench::Alternated figure = bench::Alternate(
            kRuns, [&] { BareLines(bare); }, nasze, przywroc);
        przywroc();
        // One issue taking all 500 batches of a record.
        TLiniaObrotu calosc;
        calosc.Obrot = kRozchod;
        calosc.Przych_rozch = QStringLiteral("-");
        calosc.WMagazynie = kStany + 1;
        calosc.Ilosc = kWielePartii;
        const double wszystkie = bench::Timed([&] { dm.PozycjaObrotuZapisz(calosc); });
        // A receipt halved under its 1,000 one-unit issues: half of them move to the other batch.
        for (int n = 0; n < kPowiazane; ++n) {
            TLiniaObrotu l;
            l.Obrot = kRozchod;
            l.Przych_rozch = QStringLiteral("-");
            l.WMagazynie = kStany + 2;
            l.Ilosc = 1;
            dm.PozycjaObrotuZapisz(l);
        }
        TLiniaObrotu przyjecie;
        {
            auto q = session.Module().NewQuery();
            q->SQL = {QStringLiteral("SELECT MIN(KLUCZ) AS K FROM PozycjaObrotu WHERE WMAGAZYNIE = :w AND "
                                     "PRZYCH_ROZCH = '+'")};
            q->Params = {kStany + 2};
            q->Open();
            przyjecie = dm.PozycjaObrotuPobierz(q->FieldByName(QStringLiteral("K")).AsInteger());
        }
        przyjecie.Ilosc = kPowiazane / 2;
        przyjecie.Wartosc = KvnCurrency::FromDouble(2.5 * kPowiazane / 2);
        const double polowa = bench::Timed([&] { dm.PozycjaObrotuZapisz(przyjecie); });
        std::printf(
            "StockLedgerBench: %d stanów po %d partii, %d linii rozchodu po 1-3 partie; mediana z %d par\n",
            kStany, kPartie, kLinie, kRuns);
        std::printf("  na linię: nasze %.3f ms, biblioteka %.3f ms\n", figure.oursMs / kLinie,
                    figure.baselineMs / kLinie);
        bench::PrintRatio("PozycjaObrotuZapisz / library's lines", figure, 3);
        std::printf("  rozchód całego stanu z %d partii: %.1f ms (cel < 200 ms)\n", kWielePartii, wszystkie);
        std::printf("  przyjęcie z %d rozchodami zmniejszone o połowę: %.1f ms (cel < 200 ms)\n", kPowiazane,
                    polowa);
        return 0;
    });
}
