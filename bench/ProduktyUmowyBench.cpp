// The settlement state of a contract's products: 100 products × 12 months over 200,000 services of
// a year (every second one settled) and the simplified settlements of every month. Our module opens
// the monthly products of every product with the state on and reads every row's figures; the
// client library alone runs one grouped SELECT of the same sums for the whole contract. Prints the
// medians, the median of the pairs' ratios (aim: at most 3) and the statements of one pass.
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnStatementCount.h"
#include "nfz/contracts/dProduktyUmowy.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kUmowa = 1;
constexpr int kRok = 2026;
const int kProdukty = bench::Size(100, 4);
const int kUslugi = bench::Size(200000, 2000);

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    bench::CreateWithMainSchema(connection, options);
    const QStringList sql = {
        QStringLiteral(
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, SYMBOL) VALUES (1, 'Oddział', 'O', 'OW01')"),
        QStringLiteral("INSERT INTO Umowy_nfz (KLUCZ, ANEKS, NUMER, ROK) VALUES (1, 0, '01/OW/2026', 2026)"),
        // The products with their months, each carried out by the ward, and the simplified
        // settlements of every month (with a bill from March on).
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE M INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO Produkty_kontraktu (KLUCZ, KOD_PROD, NAZWA_PROD, ROK, WYROZNIK) VALUES (1000 + :I, "
            "'03.4000.' || LPAD(:I, 3, '0'), 'Produkt ' || :I, 2026, 1); M = 1; WHILE (M <= 12) DO BEGIN "
            "INSERT INTO Produkty_umowy (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, ILOSC, CENA, WYROZNIK, "
            "ID_PAKIETU) VALUES (100000 + :I * 100 + :M, 1, 0, 1000 + :I, :M, 10, 100, 1, 1); "
            "INSERT INTO Komorki_produktu (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (100000 + :I * 100 + :M, 1, "
            "10); "
            "INSERT INTO Rozliczenia_SIMP (UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, "
            "PUNKTY_ROZL, ILOSC_ROZL) VALUES (1, 1000 + :I, 1, :M, IIF(:M >= 3, 1, NULL), 5, 1); "
            "M = M + 1; END I = I + 1; END END")
            .arg(kProdukty),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D TIMESTAMP; BEGIN WHILE (I < %1) DO BEGIN "
            "D = DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2026-01-01 08:00'); "
            "INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, ZAKLAD, PRODUKT, UMOWA_NFZ, DOKASY, "
            "ANULOWANO, ILOSC, ILOSC_ROZL, PUNKTY, DATA_OD, DATA_DO) VALUES (1000000 + :I, 1, 1, 1, "
            "1000 + MOD(:I, %2), 1, 'T', 'N', 1, 1, MOD(:I, 7) + 1, :D, :D); "
            "IF (MOD(:I, 2) = 0) THEN INSERT INTO Rozliczenia_swiadczen (KLUCZ, SWIADCZENIE_PACJENTA, "
            "UMOWA_NFZ, SZABLON_RACHUNKU, PUNKTY_ROZL, ILOSC_ROZL, MIESIAC) VALUES (1000000 + :I, "
            "1000000 + :I, 1, 1, MOD(:I, 7) + 1, 1, EXTRACT(MONTH FROM :D)); "
            "I = I + 1; END END")
            .arg(kUslugi)
            .arg(kProdukty),
    };
    bench::ExecAll(connection, sql);
    bench::UpdateIndexStatistics(connection);
}

// The same sums of the whole contract per product and month, in one statement.
double Bare(bench::BareAttachment& c) {
    double suma = 0;
    bench::BareRows(
        c,
        QStringLiteral(
            "SELECT 1, SP.Produkt, EXTRACT(MONTH FROM SP.Data_do), SUM(SP.Ilosc_rozl * SP.Punkty), "
            "SUM(SP.Ilosc_rozl) FROM Swiadczenia_pacjenta SP WHERE (SP.Umowa_nfz = ? OR SP.Umowa_nfz IS "
            "NULL) AND SP.DoKasy = 'T' AND COALESCE(SP.Anulowano, 'N') IN ('N', '') AND "
            "COALESCE(SP.Blokadanfz, 'N') IN ('N', '') AND SP.Data_do >= ? AND SP.Data_do < ? "
            "GROUP BY 2, 3 "
            "UNION ALL SELECT CASE WHEN R.Szablon_rachunku IS NULL THEN 2 ELSE 3 END, R.Produkt, R.Miesiac, "
            "SUM(R.Punkty_rozl), SUM(R.Ilosc_rozl) FROM Rozliczenia_SIMP R WHERE R.Umowa_nfz = ? GROUP BY 1, "
            "2, 3 "
            "UNION ALL SELECT 4, SP.Produkt, R.Miesiac, SUM(R.Punkty_rozl), SUM(R.Ilosc_rozl) FROM "
            "Rozliczenia_swiadczen R JOIN Swiadczenia_pacjenta SP ON SP.Klucz = R.Swiadczenie_pacjenta WHERE "
            "R.Umowa_nfz = ? AND R.Szablon_rachunku IS NOT NULL GROUP BY 2, 3 "
            "UNION ALL SELECT 5, PU.Produkt, PU.Miesiac, 0, SUM(KP.Ilosc) FROM Komorki_produktu KP JOIN "
            "Produkty_umowy PU ON PU.Klucz = KP.Produkt_umowy WHERE PU.Umowa = ? GROUP BY 2, 3"),
        {kUmowa, QDate(kRok, 1, 1).startOfDay(), QDate(kRok + 1, 1, 1).startOfDay(), kUmowa, kUmowa, kUmowa},
        [&](bench::BareStatement& s) { suma += double(s.Int(0)); });
    return suma;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("ProduktyUmowyBench-%1.fdb").arg(kUslugi), Generate);
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program, QStringLiteral("RODUROZ"));
        bench::BareAttachment bare(options);
        TdmProduktyUmowy dm;
        TdmProduktyUmowy::UstawStanRozliczenia(*dm.ProduktyUmowy(), true);
        dm.WyliczNarastajaco = true;
        double wykonano = 0, rozliczono = 0;
        int wiersze = 0;
        const auto nasze = [&] {
            wykonano = rozliczono = 0;
            wiersze = 0;
            for (int i = 0; i < kProdukty; ++i) {
                dm.ProduktyUmowyOtworz(kUmowa, 0, 1000 + i, 1);
                TKvnClientDataSet& d = *dm.ProduktyUmowy();
                for (d.First(); !d.Eof(); d.Next()) {
                    ++wiersze;
                    wykonano += d.FieldByName(QStringLiteral("WykonaniePunkty")).AsFloat();
                    rozliczono += d.FieldByName(QStringLiteral("RozliczonoPunkty")).AsFloat();
                    d.FieldByName(QStringLiteral("WykonaniePunktyNarastajaco")).AsFloat();
                    d.FieldByName(QStringLiteral("RozliczonoPunktyNarastajaco")).AsFloat();
                    d.FieldByName(QStringLiteral("IloscNarastajaco")).AsFloat();
                }
            }
        };
        std::printf("ProduktyUmowyBench: %d produktów × 12 miesięcy, %d świadczeń; mediana z kilku par\n",
                    kProdukty, kUslugi);
        const bench::Alternated figura = bench::Alternate(
            5, [&] { Bare(bare); }, nasze);
        const qint64 przed = KvnStatementCount();
        nasze();
        std::printf("  %d wierszy miesięcznych, wykonano %.0f pkt, rozliczono %.0f pkt, %lld poleceń\n",
                    wiersze, wykonano, rozliczono, static_cast<long long>(KvnStatementCount() - przed));
        bench::PrintCounts("  one more pass through our layer", nasze);
        bench::PrintRatio("monthly products with their state / one grouped SELECT", figura, 3);
        session.Logout();
        return 0;
    });
}
