// The monthly depreciation document of 5,000 fixed assets, each with 60 earlier depreciation lines
// (five years of months): one line per asset appended, its depreciation computed by
// AmortyzacjaPozycji over the asset's sums, applied to the asset and the header by
// PozycjeDokSrodkowTestujIPrzelicz and saved with the asset, all in one transaction rolled back so
// that every run starts alike. The baseline is the client library alone reading the 300,000 lines
// with their documents and storing the 5,000 new lines through one prepared statement. The two in
// turn, five pairs (both sides of a pair are slowed alike by a busy machine, but three pairs left the
// median at the mercy of one bad pair); the medians and the median of the pairs' ratios.

#include "assets/dmSrodki.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnStatementCount.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

const int kSrodki = bench::Size(5000, 100);
constexpr int kMiesiace = 60;
constexpr int kZaklad = 30;
constexpr int kRok = 2026;
constexpr int kMiesiac = 1;

void Seed(FbConnection& c) {
    const QStringList sql = {
        QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (%1, 'Szpital', 'O')").arg(kZaklad),
        // Assets bought in 2020, linear 12 % a year of 1,200 in both plans: 12 a month.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA) VALUES (:I, 'S', 'Środek ' || :I, '4'); "
            "INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, ZAKLAD, NR_INWENT, STAN, KSIEGOWOSC, AMORTYZACJA, "
            "BILANSOWY, SEZONOWY, STAWKA, PRZYSPIESZENIE, WART_BO, WART_BIEZACA, AMORT_BO, AMORT_BIEZACA, "
            "ILOSC, "
            "DATA_ZAK, ZESTAW, AMORTYZACJA1, BILANSOWY1, SEZONOWY1, STAWKA1, PRZYSPIESZENIE1, WART_BO1, "
            "WART_BIEZACA1, AMORT_BO1, AMORT_BIEZACA1, DANE) VALUES (:I, :I, %2, 'NR/' || :I, 'C', '0', 'L', "
            "'T', "
            "'C', 12, 1, 0, 1200, 0, %3, 1, '2020-06-10', 0, 'L', 'T', 'C', 12, 1, 0, 1200, 0, %3, "
            "'[Wartosc]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'KUP=800' || ASCII_CHAR(13) || "
            "ASCII_CHAR(10) || "
            "'NKUP=400' || ASCII_CHAR(13) || ASCII_CHAR(10)); "
            "I = I + 1; END END")
            .arg(kSrodki)
            .arg(kZaklad)
            .arg(12 * kMiesiace),
        // One depreciation document a month from 2021 to 2025, a line of each asset on each.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE M INTEGER = 1; DECLARE I INTEGER; BEGIN WHILE (M <= %1) DO BEGIN "
            "INSERT INTO DokumentySrodkow (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM, "
            "DATA_WYST, WPRZYCHOD, WROZCHOD, APRZYCHOD, AROZCHOD) VALUES (:M, %2, 2021 + (:M - 1) / 12, "
            "MOD(:M - 1, 12) + 1, 'A', 'XXX', LPAD('1', 15), "
            "DATEADD(MOD(:M - 1, 12) MONTH TO CAST((2021 + (:M - 1) / 12) || '-01-28' AS DATE)), 0, 0, %3, "
            "0); "
            "I = 1; WHILE (I <= %4) DO BEGIN "
            "INSERT INTO PozycjeDokSrodkow (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
            "ILOSC, "
            "WPRZYCHOD, WROZCHOD, APRZYCHOD, AROZCHOD, APRZYCHOD1, AKUP, ANKUP) VALUES (:M, :I, 'A', :I, :I, "
            "0, "
            "0, 0, 12, 0, 12, 8, 4); I = I + 1; END "
            "M = M + 1; END END")
            .arg(kMiesiace)
            .arg(kZaklad)
            .arg(12 * kSrodki)
            .arg(kSrodki),
        // The keys of new rows go on above the seeded ones.
        QStringLiteral("ALTER SEQUENCE DAJ_DOKUMENTYSRODKOW_GEN RESTART WITH 100000"),
        QStringLiteral("ALTER SEQUENCE DAJ_SRODKITRWALE_GEN RESTART WITH 100000"),
    };
    bench::ExecAll(c, sql);
    bench::UpdateIndexStatistics(c);
}

// The month's document through the asset module; its time in ms, the work rolled back.
double Dokument(TdmDataBase& baza, double& suma, qint64& zapytan) {
    TdmSrodki dm;
    dm.Typ_naliczenia = QStringLiteral("A");
    dm.Typ_dokum = QStringLiteral("XXX");
    dm.SetLiczenieSum(true);
    dm.WCzasieImportu = false;
    QElapsedTimer timer;
    timer.start();
    const qint64 przed = KvnStatementCount();
    baza.StartTransaction();
    dm.DokumentySrodkowAppend(kZaklad, false);
    dm.DokumentySrodkowZapisz();
    TKvnClientDataSet& naglowek = *dm.DokumentySrodkow();
    const int dokument = naglowek.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    dm.PozycjeDokSrodkowOtwarcie(dokument);
    TKvnClientDataSet& linie = *dm.PozycjeDokSrodkow();
    for (int s = 1; s <= kSrodki; ++s) {
        dm.SrodkiOtworz(s);
        dm.PozycjeDokSrodkowAppend(dokument, false, s);
        linie.FieldByName(QStringLiteral("SRODEK")).SetAsInteger(s);
        linie.FieldByName(QStringLiteral("SRODEKWEWIDENCJI")).SetAsInteger(s);
        dm.AmortyzacjaPozycji();
        dm.PozycjeDokSrodkowTestujIPrzelicz(naglowek);
        dm.PozycjeDokSrodkowZapisz();
        dm.SrodkiZapisz();
    }
    dm.DokumentySrodkowZapisz();
    suma = naglowek.FieldByName(QStringLiteral("APRZYCHOD")).AsFloat();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    zapytan = KvnStatementCount() - przed;
    baza.RollbackTransaction();
    return ms;
}

// The lines read and the new ones stored by the client library alone; the time in ms.
double Bare(bench::BareAttachment& bare) {
    QElapsedTimer timer;
    timer.start();
    double suma = 0;
    bench::BareRows(
        bare,
        QStringLiteral("SELECT D.ROK, D.MIESIAC, D.DATA_WYST, P.TYP_NALICZENIA, P.ILOSC, "
                       "P.SRODEKWEWIDENCJI, P.SRODEKPRZENIESIONY, P.WPRZYCHOD, P.WROZCHOD, P.APRZYCHOD, "
                       "P.AROZCHOD, P.WKOREKTA, P.AKOREKTA, P.WPRZYCHOD1, P.WROZCHOD1, P.APRZYCHOD1, "
                       "P.AROZCHOD1, P.WKOREKTA1, P.AKOREKTA1 FROM PozycjeDokSrodkow P JOIN "
                       "DokumentySrodkow D ON D.KLUCZ = P.DOKUMENT"),
        {}, [&](bench::BareStatement& st) { suma += st.IsNull(9) ? 0 : 1; });
    Firebird::ITransaction* transaction = bare.Start();
    {
        bench::BareStatement insert(
            bare.Handle(), transaction,
            "INSERT INTO PozycjeDokSrodkow (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, "
            "SRODEKWEWIDENCJI, ILOSC, WPRZYCHOD, WROZCHOD, APRZYCHOD, AROZCHOD, APRZYCHOD1, "
            "AKUP, ANKUP) VALUES (?, ?, 'A', ?, ?, 0, 0, 0, ?, 0, ?, ?, ?)");
        for (int s = 1; s <= kSrodki; ++s) {
            insert.SetInt(0, 1000000);
            insert.SetInt(1, s);
            insert.SetInt(2, s);
            insert.SetInt(3, s);
            insert.SetDouble(4, 12);
            insert.SetDouble(5, 12);
            insert.SetDouble(6, 8);
            insert.SetDouble(7, 4);
            insert.Execute(transaction);
        }
    }
    bench::BareStatus status;
    transaction->rollback(&status);
    return double(timer.nsecsElapsed()) / 1e6 + (suma < 0 ? 1 : 0);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        bench::Seeded bed(Seed, QStringLiteral("ODDZIAL"),
                          [](TKvnProgram& program) { bench::AssetsPeriod(program, kRok, kMiesiac); });
        double suma = 0;
        qint64 zapytan = 0;
        std::printf("DepreciationBench: dokument amortyzacji %d środków, po %d wcześniejszych pozycji\n",
                    kSrodki, kMiesiace);
        const bench::Alternated czas = bench::AlternateTimed(
            5, [&] { return Bare(bed.Bare()); },
            [&] { return Dokument(bed.Session().Module(), suma, zapytan); });
        std::printf("  amortyzacja miesiąca: %.2f (oczekiwane %.2f), zapytań na środek: %.1f\n", suma,
                    12.0 * kSrodki, double(zapytan) / kSrodki);
        bench::PrintRatio("depreciation document / bare read and inserts", czas, 3);
        bed.Session().Logout();
        return suma == 12.0 * kSrodki ? 0 : 1;
    });
}
