// The ward's movement journal of a month and of a year over 100,000 ward rows, each against one
// grouped statement per period that counts the same admissions, takeovers, transfers,
// discharges and deaths by day and category, run by the client library alone; the two in turn.
// Prints the medians and the median of the pairs' ratios.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr int kZaklad = 30;
const int kWiersze = bench::Size(100000, 1000);
const int kPacjenci = bench::Size(20000, 200);

void Seed(FbConnection& c) {
    const QStringList sql = {
        "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Oddział', 'O')",
        "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (31, 'Inny', 'O')",
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, DATAURODZENIA) VALUES (:I, 'N' || :I, "
            "'I', IIF(MOD(:I, 2) = 0, 'M', 'K'), DATEADD(-MOD(:I * 37, 30000) DAY TO DATE '2025-01-01')); "
            "I = I + 1; END END")
            .arg(kPacjenci),
        // Rows spread over 2024 to 2025; nine in ten on the ward; modes of admission and
        // discharge in turn, one in twenty a death; the hospital movement closed on discharge.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D TIMESTAMP; DECLARE W TIMESTAMP; "
            "DECLARE T VARCHAR(1); BEGIN WHILE (I <= %1) DO BEGIN "
            "D = DATEADD(MOD(I * 7, 730 * 24) HOUR TO TIMESTAMP '2024-01-01 00:00'); "
            "W = DATEADD(MOD(I, 240) HOUR TO D); "
            "T = IIF(MOD(I, 20) = 0, '9', IIF(MOD(I, 3) = 0, 'O', '2')); "
            "INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, WIZYTA, STAN, PRZ_DATA, "
            "PRZ_TRYB, WYP_DATA, WYP_TRYB) VALUES (2025, IIF(MOD(:I, 10) = 0, 31, 30), :I, 0, :I, "
            "MOD(:I, %2) + 1, 1, 'Z', :D, IIF(MOD(:I, 4) = 0, 'O', 'I'), :W, :T); "
            "IF (T <> 'O') THEN INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, "
            "WYP_DATA, WYP_TRYB) VALUES (:I, :I, MOD(:I, %2) + 1, 'Z', :D, :W, :T); "
            "I = I + 1; END END")
            .arg(kWiersze)
            .arg(kPacjenci),
    };
    bench::ExecAll(c, sql);
}

// One grouped statement for the whole period: the same figures by day and category.
int Zgrupowane(bench::BareAttachment& c, const QDateTime& od, const QDateTime& do_) {
    const QString kategoria = QStringLiteral(
        "CASE WHEN P.DataUrodzenia >= ? THEN 'D' WHEN P.Plec = 'M' THEN 'M' WHEN P.Plec = 'K' THEN 'K' ELSE "
        "'X' END");
    const QString szpital =
        QStringLiteral("EXISTS(SELECT 1 FROM DaneRuchuSzpitalnego S WHERE S.Pobyt = R.Pobyt "
                       "AND S.Stan = 'Z' AND S.Wyp_tryb = R.Wyp_tryb)");
    const QString sql =
        QStringLiteral(
            "SELECT CAST(X.T AS DATE), X.Kat, SUM(X.A), SUM(X.B), SUM(X.C), SUM(X.E), SUM(X.F) FROM ("
            "SELECT R.Prz_data AS T, %1 AS Kat, IIF(R.Prz_tryb = 'I', 1, 0) AS A, "
            "IIF(R.Prz_tryb = 'O', 1, 0) AS B, 0 AS C, 0 AS E, 0 AS F "
            "FROM RuchOddzialowy R LEFT JOIN Pacjenci P ON P.Klucz = R.Pacjent "
            "WHERE R.Zaklad = ? AND COALESCE(R.Anulowano, 'N') IN ('N', '') AND R.Prz_data >= ? AND "
            "R.Prz_data < ? "
            "UNION ALL SELECT R.Wyp_data, %1, 0, 0, IIF(R.Wyp_tryb = 'O', 1, 0), "
            "IIF(%2 AND R.Wyp_tryb NOT IN ('8', '9'), 1, 0), IIF(%2 AND R.Wyp_tryb IN ('8', '9'), 1, 0) "
            "FROM RuchOddzialowy R LEFT JOIN Pacjenci P ON P.Klucz = R.Pacjent "
            "WHERE R.Zaklad = ? AND COALESCE(R.Anulowano, 'N') IN ('N', '') AND R.Wyp_data >= ? AND "
            "R.Wyp_data < ?) X GROUP BY 1, 2")
            .arg(kategoria, szpital);
    const QDateTime koniec = do_.addDays(1);
    return bench::BareRows(c, sql,
                           {od.addDays(-6574), kZaklad, od, koniec, od.addDays(-6574), kZaklad, od, koniec});
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        bench::Seeded bed(Seed, QStringLiteral("ODDZIAL"));
        {
            TKvnClientDataSet dziennik;
            TdmRuchSzpitalny::UtworzDziennik(dziennik);
            const struct {
                const char* nazwa;
                QDateTime od;
                QDateTime do_;
                int przebiegi;
            } okresy[] = {
                {"miesiąc", QDateTime(QDate(2025, 3, 1), QTime(7, 0)),
                 QDateTime(QDate(2025, 3, 31), QTime(7, 0)), 5},
                {"rok    ", QDateTime(QDate(2025, 1, 1), QTime(7, 0)),
                 QDateTime(QDate(2025, 12, 31), QTime(7, 0)), 3},
            };
            std::printf("JournalBench: dziennik ruchu chorych nad %d wierszami ruchu, mediana z kilku par\n",
                        kWiersze);
            for (const auto& o : okresy) {
                int grupy = 0;
                const bench::Alternated czas = bench::Alternate(
                    o.przebiegi, [&] { grupy = Zgrupowane(bed.Bare(), o.od, o.do_); },
                    [&] { TdmRuchSzpitalny::DziennikOddzialu(dziennik, kZaklad, o.od, o.do_); });
                std::printf("  %s: %d dni, %d grup\n", o.nazwa, dziennik.RecordCount(), grupy);
                bench::PrintRatio("journal / one grouped query", czas);
            }
        }
        bed.Session().Logout();
        return 0;
    });
}
