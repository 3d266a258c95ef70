// The ward list of the hospital-movement module in three uses: the current patients of a ward
// (80 rows), the look-up's "Wypisani w okresie" over a year with the book texts held in the list
// (about 3,000 rows), and one patient's history with the calculated parts of that state (200
// rows); each against the same list's statement run by the client library alone, the two in turn
// (aim for the two lists: at most 2 times). Prints the medians, their ratios and the look-up's cost per row.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QRegularExpression>
#include <cstdio>
#include <functional>

namespace {

constexpr int kZaklad = 30;
constexpr int kBiezacy = 80;
const int kWypisani = bench::Size(3000, 50);
constexpr int kHistoria = 200;
constexpr int kPacjentHistorii = 9999;

void Seed(FbConnection& c) {
    const QStringList sql = {
        "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Oddział', 'O')",
        "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (50, 'Lekarz', 'Adam')",
        "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (9999, 'Historyczny', 'Jan', 'M')",
        // Stays 1..80 now on the ward, 81..3080 discharged during 2025, 3081..3280 one patient's.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P INTEGER; DECLARE D TIMESTAMP; "
            "DECLARE W TIMESTAMP; DECLARE S VARCHAR(1); BEGIN WHILE (I <= %1) DO BEGIN "
            "P = IIF(I > %2, 9999, I); "
            "IF (I <= %3) THEN BEGIN D = DATEADD(-MOD(I, 20) DAY TO TIMESTAMP '2026-03-20 10:00'); W = NULL; "
            "S = 'O'; END "
            "ELSE BEGIN D = DATEADD(MOD(I, 360) DAY TO TIMESTAMP '2025-01-01 10:00'); W = DATEADD(3 DAY TO "
            "D); S = 'Z'; END "
            "IF (P <> 9999) THEN INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, ADRMIEJSCOWOSC, "
            "ADRULICA, ADRDOM) "
            "VALUES (:P, 'Nazwisko' || :I, 'Imię', 'M', 'Kraków', 'Długa', :I); "
            "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (:I, :P, 'S', 30, :D); "
            "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, STAN, PRZ_DATA, WYP_DATA) "
            "VALUES (100000 + :I, :P, :I, :S, :D, :W); "
            "INSERT INTO NumeryRuchuSzpitalnego (ROK, ZAKLAD, NUMER, NOWORODEK, KLUCZDANYCH) "
            "VALUES (EXTRACT(YEAR FROM :D), 0, :I, 0, 100000 + :I); "
            "INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, WIZYTA, STAN, PRZ_DATA, "
            "WYP_DATA, LEKARZ) VALUES (EXTRACT(YEAR FROM :D), 30, :I, 0, :I, :P, 1, :S, :D, :W, 50); "
            "I = I + 1; END END")
            .arg(kBiezacy + kWypisani + kHistoria)
            .arg(kBiezacy + kWypisani)
            .arg(kBiezacy),
    };
    bench::ExecAll(c, sql);
}

// The list's own statement with nothing between the program and the engine.
int Bare(bench::BareAttachment& bare, const TZapytanieListy& z) {
    QString sql = z.sql.join(u'\n');
    sql.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")), QStringLiteral("?"));
    return bench::BareRows(bare, sql, z.params);
}

struct Wynik {
    bench::Alternated czas;
    int wiersze = 0;
    int surowe = 0;
};

// The list opened (and, where given, every row's calculated fields read) against its bare statement.
Wynik Zmierz(bench::BareAttachment& bare, TdmRuchSzpitalny& dm, TKvnOpenDataObject& o, int pairs,
             const std::function<void()>& poOtwarciu = nullptr) {
    Wynik w;
    // The statement as the module runs it: where the state reads the book texts, with their join.
    const TZapytanieListy z =
        TdmRuchSzpitalny::ZapytanieWykazuRuchuOddzialowego(o, QDate(2026, 3, 20), dm.KsiegiWykazu());
    w.czas = bench::Alternate(
        pairs, [&] { w.surowe = Bare(bare, z); },
        [&] {
            dm.WykazRuchuOddzialowegoOtworz(o);
            w.wiersze = dm.WykazRuchuOddzialowego()->RecordCount();
            if (poOtwarciu)
                poOtwarciu();
        });
    return w;
}

// The first page the grid paints: the calculated texts of its rows.
double PierwszaStrona(TdmRuchSzpitalny& dm, int rows) {
    return bench::Best(3, nullptr, [&] {
        KvnDataSet& d = *dm.WykazRuchuOddzialowego();
        int n = 0;
        for (d.First(); !d.Eof() && n < rows; d.Next(), ++n)
            (void)d.FieldByName(QStringLiteral("NazwImie")).AsString();
    });
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        KvnClockScope zegar(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
        bench::Seeded bed(Seed, QStringLiteral("ODDZIAL"), nullptr, false);
        {
            bench::BareAttachment bare(bed.Database().Options());
            constexpr int kPairs = 5;
            TdmRuchSzpitalny biezacy;
            TKvnOpenDataObject o;
            o.FieldByName(QStringLiteral("RuchOddzialuZaklad"))->SetAsInteger(kZaklad);
            const Wynik b = Zmierz(bare, biezacy, o, kPairs);

            TdmRuchSzpitalny szukanie;
            szukanie.SzukanieOddzialowe();
            TKvnOpenDataObject s;
            s.FieldByName(QStringLiteral("RuchOddzialuZaklad"))->SetAsInteger(kZaklad);
            s.FieldByName(QStringLiteral("RuchOddzialuZakres"))->SetAsInteger(2);
            s.FieldByName(QStringLiteral("RuchOddzialuPoczatek"))
                ->SetAsDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
            s.FieldByName(QStringLiteral("RuchOddzialuKoniec"))
                ->SetAsDateTime(QDateTime(QDate(2025, 12, 31), QTime()));
            const Wynik l = Zmierz(bare, szukanie, s, kPairs);
            const double strona = PierwszaStrona(szukanie, 40);

            TdmRuchSzpitalny historia;
            historia.WykazRuchuOddzialowego()->KvnDataSetCustomState().WriteAsBoolean(
                QStringLiteral("STATE"), QStringLiteral("HISTORIAPACJENTA"), true);
            TKvnOpenDataObject h;
            h.FieldByName(QStringLiteral("RuchOddzialuZakres"))->SetAsInteger(3);
            h.FieldByName(QStringLiteral("RuchOddzialuPacjentArchiwalny"))->SetAsInteger(kPacjentHistorii);
            const Wynik hw = Zmierz(bare, historia, h, kPairs, [&] {
                KvnDataSet& d = *historia.WykazRuchuOddzialowego();
                for (d.First(); !d.Eof(); d.Next())
                    (void)d.FieldByName(QStringLiteral("KsiegaSzpitala")).AsString();
            });

            std::printf("WardListBench: lista ruchu oddziałowego, mediana z %d par\n", kPairs);
            std::printf(
                "  bieżący oddział %d wierszy (SQL %d), wypisani w roku %d (%d), historia pacjenta %d (%d)\n",
                b.wiersze, b.surowe, l.wiersze, l.surowe, hw.wiersze, hw.surowe);
            bench::PrintRatio("current ward", b.czas, 2);
            bench::PrintRatio("discharged in a year", l.czas, 2);
            std::printf(
                "  %.3f ms/wiersz ponad bazę; pierwsza strona %.2f ms (40 wierszy po otwarciu), krotność "
                "otwarcia z malowaniem %.2f\n",
                l.wiersze > 0 ? (l.czas.oursMs - l.czas.baselineMs) / l.wiersze : 0.0, strona,
                (l.czas.oursMs + strona) / l.czas.baselineMs);
            bench::PrintRatio("patient's history, calculated fields read", hw.czas);
        }
        bed.Session().Logout();
        return 0;
    });
}
