// A chart of 30,000 components loaded from an embedded database, then 100,000 key paths
// resolved to symbols and to names: the load time and both resolving times.

#include "bench/BenchSupport.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/PlanKont.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSynthetic = 100;
constexpr int kSecond = 10;
constexpr int kThird = 29;

// 1 root, 100 synthetic accounts, 1,000 analytic accounts below them and 29,000 below those.
const char* kFillChart = R"(
EXECUTE BLOCK AS
  DECLARE s INTEGER = 0;
  DECLARE j INTEGER;
  DECLARE k INTEGER;
BEGIN
  INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, NAZWA, SYMBOL) VALUES (1, 2024, 'P', 'S', 0, 'Plan', '');
  WHILE (s < 100) DO BEGIN
    INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, NAZWA, SYMBOL, BILANS)
      VALUES (10 + :s, 2024, 'K', 'S', 1, 'Konto syntetyczne ' || :s, 100 + :s, 'A');
    j = 0;
    WHILE (j < 10) DO BEGIN
      INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, NAZWA, SYMBOL)
        VALUES (1000 + :s * 10 + :j, 2024, 'K', 'A', 10 + :s, 'Analityka ' || :j, LPAD(:j, 2, '0'));
      k = 0;
      WHILE (k < 29) DO BEGIN
        INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, NAZWA, SYMBOL)
          VALUES (100000 + (:s * 10 + :j) * 29 + :k, 2024, 'K', 'A', 1000 + :s * 10 + :j, 'Pozycja ' || :k,
                  LPAD(:k, 2, '0'));
        k = k + 1;
      END
      j = j + 1;
    END
    s = s + 1;
  END
END
)";

QString Path(int s, int j, int k) {
    const int second = s * kSecond + j;
    return QLatin1Char(';') + KluczNaTekst(10 + s) + QLatin1Char(';') + KluczNaTekst(1000 + second) +
           QLatin1Char(';') + KluczNaTekst(100000 + second * kThird + k);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbTestDatabase database;
        database.Connection().ExecuteImmediate(QString::fromLatin1(kFillChart));
        bench::RequiredSession session(database.Database());

        QElapsedTimer timer;
        timer.start();
        TPlanKont plan(0, 2024);
        const double loadMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

        std::vector<QString> paths;
        paths.reserve(100000);
        QRandomGenerator random(2024);
        for (int i = 0; i < 100000; ++i)
            paths.push_back(
                Path(random.bounded(kSynthetic), random.bounded(kSecond), random.bounded(kThird)));

        qsizetype check = 0;
        timer.start();
        for (const QString& path : paths)
            check += plan.SymbolKontaZKluczy(path, QString(), 0).size();
        const double symbolsMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.start();
        for (const QString& path : paths)
            check += plan.NazwaKontaZKluczy(path, QString(), 0).size();
        const double namesMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

        std::printf("Plan kont: %d składników wczytane w %.1f ms\n",
                    1 + kSynthetic * (1 + kSecond * (1 + kThird)), loadMs);
        std::printf("100000 ścieżek kluczy na symbole: %.1f ms\n", symbolsMs);
        std::printf("100000 ścieżek kluczy na nazwy: %.1f ms\n", namesMs);
        std::printf("(suma kontrolna %lld)\n", static_cast<long long>(check));
        return check > 0 ? 0 : 1;
    });
}
