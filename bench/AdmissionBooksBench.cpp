// The admission room's books over a month of 3,000 admissions: the book of hospital stays (KPS),
// whose every row loads its stay's movement data, latest book number and ward rows, against the
// client library alone fetching the same admissions and running the same three reads a row
// (each prepared once a run); then the list of the room's patients (WPI) of the month against
// its list query alone. Reports are prepared, not printed. Prints the medians and the median of
// the pairs' ratios (aim for KPS: at most 3).

#include "admission/pPacjenciWrotnii.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <cstdio>

namespace {

constexpr int kIzba = 50;
constexpr int kOddzial = 51;
const int kPobyty = bench::Size(3000, 60);
constexpr int kOsoby = 30;

void Seed(FbConnection& c) {
    const QStringList sql = {
        QStringLiteral(
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (%1, 'Izba', 'I', "
            "'T', 'T')")
            .arg(kIzba),
        QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (%1, 'Oddział', 'O')").arg(kOddzial),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL) VALUES (:I, 'Lekarz' || :I, 'Jan', "
            "'L', '10' || :I); I = I + 1; END END")
            .arg(kOsoby),
        // Every admission of March 2025 a patient of its own, admitted to the ward with its book
        // numbers of two years and one or two ward rows.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D TIMESTAMP; BEGIN WHILE (I <= %1) DO BEGIN "
            "D = DATEADD(MOD(I * 13, 30 * 24 * 60) MINUTE TO TIMESTAMP '2025-03-01 00:00'); "
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC) VALUES (10000 + :I, 'N' || "
            ":I, "
            "'Jan', '8001010' || LPAD(:I, 4, '0'), 'Miasto'); "
            "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_NUMER, ZGL_ZAKLAD, "
            "ZGL_OSOBA, "
            "CHOROBAZAS1) VALUES (20000 + :I, 10000 + :I, 'S', :D, 2025, :I, %2, MOD(:I, %4) + 1, 'I20'); "
            "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA, WYP_OSOBA, "
            "CHOROBAZAS1) VALUES (30000 + :I, 20000 + :I, 10000 + :I, 'Z', :D, DATEADD(3 DAY TO :D), "
            "MOD(:I, %4) + 1, 'I21'); "
            "INSERT INTO NumeryRuchuSzpitalnego (KLUCZ, KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES "
            "(40000 + :I, 30000 + :I, 2024, %3, :I, 0); "
            "INSERT INTO NumeryRuchuSzpitalnego (KLUCZ, KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES "
            "(50000 + :I, 30000 + :I, 2025, %3, :I, 0); "
            "INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, WIZYTA, STAN, PRZ_DATA, "
            "PRZ_TRYB, LEKARZ) VALUES (2025, %3, :I, 0, 20000 + :I, 10000 + :I, 1, 'Z', :D, 'I', MOD(:I, %4) "
            "+ 1); "
            "IF (MOD(I, 3) = 0) THEN INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, "
            "WIZYTA, STAN, PRZ_DATA, PRZ_TRYB) VALUES (2025, %3, 100000 + :I, 0, 20000 + :I, 10000 + :I, 2, "
            "'Z', "
            "DATEADD(1 DAY TO :D), 'P'); "
            "I = I + 1; END END")
            .arg(kPobyty)
            .arg(kIzba)
            .arg(kOddzial)
            .arg(kOsoby),
    };
    bench::ExecAll(c, sql);
    bench::UpdateIndexStatistics(c);
}

// The admissions as the book lists them.
const char* const kWykaz =
    "SELECT P.Nazwisko, P.Imie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal, "
    "P.DataUrodzenia, "
    "Z.Nazwa AS NazwaZakladu, O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Symbol AS OsobySymbol, "
    "F.Nazwa AS Skr_firma_opis, PB.* FROM Pobyty PB JOIN Pacjenci P ON P.Klucz = PB.Pacjent "
    "JOIN Zaklady Z ON Z.Klucz = PB.Zgl_Zaklad LEFT JOIN Osoby O ON O.Klucz = PB.Zgl_Osoba "
    "LEFT JOIN Firmy F ON F.Klucz = PB.Skr_firma WHERE PB.Rodzaj = ? AND PB.Zgl_zaklad = ? AND "
    "PB.Zgl_data >= ? AND PB.Zgl_data < ? ORDER BY PB.Zgl_data, P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie";

// The admissions and, for each, its movement data, latest book number and ward rows.
int Bare(bench::BareAttachment& c, const char* rodzaj, bool wiersze) {
    Firebird::ITransaction* t = c.Start();
    int n = 0;
    {
        bench::BareStatement wykaz(c.Handle(), t, kWykaz);
        bench::BareStatement dane(c.Handle(), t,
                                  "SELECT D.Klucz, D.Prz_data, D.Wyp_data, D.ChorobaZas1, D.ChorobaWsp1, "
                                  "O.Nazwisko, O.Imie FROM DaneRuchuSzpitalnego D LEFT JOIN Osoby O ON "
                                  "O.Klucz = D.Wyp_osoba WHERE D.Pobyt = ?");
        bench::BareStatement ksiega(c.Handle(), t,
                                    "SELECT FIRST 1 N.Numer, N.Rok FROM NumeryRuchuSzpitalnego N WHERE "
                                    "N.KluczDanych = ? AND N.Rok = (SELECT MAX(N2.Rok) FROM "
                                    "NumeryRuchuSzpitalnego N2 WHERE N2.KluczDanych = ?)");
        bench::BareStatement oddzialy(c.Handle(), t,
                                      "SELECT Z.Nazwa, R.Prz_data, R.Wyp_data, R.ChorobaZas1, R.ChorobaWsp1, "
                                      "L.Nazwisko, L.Imie FROM RuchOddzialowy R JOIN Zaklady Z ON Z.Klucz = "
                                      "R.Zaklad LEFT JOIN Osoby L ON L.Klucz = R.Lekarz WHERE R.Pobyt = ? "
                                      "ORDER BY R.Wizyta");
        wykaz.SetParams({QString::fromLatin1(rodzaj), kIzba, QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                         QDateTime(QDate(2025, 4, 1), QTime(0, 0))});
        wykaz.Execute(t);
        const unsigned klucz = wykaz.Column("KLUCZ");
        while (wykaz.Fetch()) {
            ++n;
            if (!wiersze)
                continue;
            const qint64 pobyt = wykaz.Int(klucz);
            dane.SetParams({pobyt});
            dane.Execute(t);
            while (dane.Fetch()) {
                const qint64 k = dane.Int(0);
                ksiega.SetParams({k, k});
                ksiega.Execute(t);
                ksiega.FetchAll();
            }
            oddzialy.SetParams({pobyt});
            oddzialy.Execute(t);
            oddzialy.FetchAll();
        }
    }
    bench::BareAttachment::Commit(t);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        bench::Seeded bed(Seed, QStringLiteral("WROTNIA"));
        {
            QPointer<TprnPacjenciWrotnii> okno;
            if (!OpenForm(okno, {.Args = {QString(), kIzba, QStringLiteral("Izba")}}))
                throw EKvnError(QStringLiteral("Okno pacjentów izby przyjęć się nie otworzyło"));
            okno->DataOd->setDate(QDate(2025, 3, 1));
            okno->DataDo->setDate(QDate(2025, 3, 31));
            std::printf("AdmissionBooksBench: %d przyjęć w miesiącu; mediana z kilku par\n", kPobyty);
            const struct {
                const char* kod;
                const char* rodzaj;
                bool wiersze;
                double cel;
            } ksiegi[] = {{"KPS", "S", true, 3}, {"WPI", "S", false, 0}};
            for (const auto& k : ksiegi) {
                if (!okno->FindReport(QString::fromLatin1(k.kod)))
                    throw EKvnError(QStringLiteral("Brak raportu ") + QString::fromLatin1(k.kod));
                okno->ChangeReport();
                okno->LoadReport(okno->KvnReport());
                int wiersze = 0;
                const bench::Alternated figura = bench::Alternate(
                    3, [&] { wiersze = Bare(bed.Bare(), k.rodzaj, k.wiersze); }, [&] { okno->RunReport(0); });
                std::printf("  %s: %d przyjęć\n", k.kod, wiersze);
                bench::PrintCounts("  one more run through our layer", [&] { okno->RunReport(0); });
                bench::PrintRatio(k.wiersze ? "KPS / bare admissions with per-row reads"
                                            : "WPI / bare admissions query",
                                  figura, k.cel);
            }
            delete okno.data();
        }
        bed.Session().Logout();
        return 0;
    });
}
