// Stock of a store's records on a day: StanWMagazynieNaDzien for each of 3,000 records (lines of
// 2,000 documents over three months, an opening balance among them) against the library alone
// running one grouped query that gives every record's sums by direction. The stock list of
// Stores 2 joins this benchmark with its turnover list.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbConnection.h"
#include "stores/MagFunc.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kRecords = bench::Size(3000, 300);
const int kDocuments = bench::Size(2000, 200);
constexpr int kLinesPerRecord = 8;
const QDate kDay(2026, 3, 20);

// Document 1 is the opening balance (month 0); the others fall on days of January to March, a
// receipt, an issue or a revaluation each; every record has its lines spread over them.
QString FillStock() {
    return QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE d INTEGER = 1;
  DECLARE r INTEGER;
  DECLARE l INTEGER;
  DECLARE k INTEGER = 1;
  DECLARE doc INTEGER;
BEGIN
  WHILE (d <= %2) DO BEGIN
    INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, TYP_DOKUM, PODTYP_DOKUM, DATA_WYST)
      VALUES (:d, 1, 2026, IIF(:d = 1, 0, 1 + MOD(:d, 3)), 'L', 'PZ', 'XXX',
              DATEADD(MOD(:d, 89) DAY TO TIMESTAMP '2026-01-01 10:00'));
    d = d + 1;
  END
  r = 1;
  WHILE (r <= %1) DO BEGIN
    l = 0;
    WHILE (l < %3) DO BEGIN
      doc = IIF(l = 0, 1, 2 + MOD(:r * 7 + :l * 13, %2 - 1));
      INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC, ORYGILOSC,
                                 ORYGWARTOSC)
        VALUES (:k, :doc, :r, IIF(MOD(:l, 4) = 3, '/', IIF(MOD(:l, 2) = 0, '+', '-')),
                IIF(MOD(:l, 4) = 3, 0, 1 + MOD(:k, 5)), (1 + MOD(:k, 5)) * 1.37, IIF(MOD(:k, 9) = 0, 1, 0),
                IIF(MOD(:k, 9) = 0, 1.37, 0));
      k = k + 1;
      l = l + 1;
    END
    r = r + 1;
  END
END
)")
        .arg(kRecords)
        .arg(kDocuments)
        .arg(kLinesPerRecord);
}

const char* const kBareGrouped =
    "SELECT P.WMagazynie, P.Przych_rozch, SUM(P.Ilosc), SUM(P.Wartosc), SUM(P.OrygIlosc), SUM(P.OrygWartosc) "
    "FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu "
    "WHERE O.Miesiac > 0 AND O.Data_wyst < ? GROUP BY P.WMagazynie, P.Przych_rozch";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Run([&] {
        FbTestDatabase database;
        database.Connection().ExecuteImmediate(FillStock());
        bench::UpdateIndexStatistics(database.Connection());
        bench::Session session(database.Database());
        if (!session.LoggedIn())
            return 1;
        bench::BareAttachment bare(database.Options());

        double check = 0;
        const auto ours = [&] {
            for (int r = 1; r <= kRecords; ++r) {
                double ilosc = 0;
                double wartosc = 0;
                StanWMagazynieNaDzien(r, ilosc, wartosc, kDay);
                check += ilosc + wartosc;
            }
        };
        qint64 bareCheck = 0;
        const auto baseline = [&] {
            bench::BareRows(bare, QString::fromLatin1(kBareGrouped), {QDateTime(kDay, QTime(0, 0))},
                            [&](bench::BareStatement& s) { bareCheck += s.Int(0) + s.Int(3); });
        };
        // A list over many records asks them in the caller's one transaction.
        const auto oursInOne = [&] {
            session.Module().StartTransaction();
            ours();
            session.Module().RollbackTransaction();
        };
        const bench::Alternated figure = bench::Alternate(5, baseline, ours);
        const bench::Alternated inOne = bench::Alternate(5, baseline, oursInOne);
        std::printf("Stan %d rekordów magazynu na dzień (%d linii, %d dokumentów)\n", kRecords,
                    kRecords * kLinesPerRecord, kDocuments);
        bench::PrintRatio("StanWMagazynieNaDzien per record", figure);
        bench::PrintRatio("the same in the caller's transaction", inOne);
        bench::PrintCounts("StanWMagazynieNaDzien per record", ours);
        bench::PrintCounts("the same in the caller's transaction", oursInOne);
        std::printf("(sumy kontrolne %.2f, %lld)\n", check, static_cast<long long>(bareCheck));
        return check > 0 && bareCheck > 0 ? 0 : 1;
    });
}
