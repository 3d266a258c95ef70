// The asset list of 5,000 fixed assets, each with 60 earlier depreciation lines (five years of
// months), opened with its sums and depreciation table two years after the processed year, every
// row calculated; then the inventory settlement of the same register for one month, every row
// calculated. The baseline of each is the client library alone reading the 300,000 lines with
// their documents in the order of their assets, summing each asset's depreciation. The two in
// turn; the medians and the median of the pairs' ratios.

#include "assets/dmSrodki.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataObject.h"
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
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (:I, 'S', 'Środek ' || :I, '4', "
            "'491'); "
            "INSERT INTO SrodkiTrwale (KLUCZ, SRODEK, ZAKLAD, NR_INWENT, STAN, KSIEGOWOSC, AMORTYZACJA, "
            "BILANSOWY, "
            "SEZONOWY, STAWKA, PRZYSPIESZENIE, WART_BO, WART_BIEZACA, AMORT_BO, AMORT_BIEZACA, ILOSC, "
            "DATA_ZAK, "
            "ZESTAW, AMORTYZACJA1, BILANSOWY1, SEZONOWY1, STAWKA1, PRZYSPIESZENIE1, WART_BO1, WART_BIEZACA1, "
            "AMORT_BO1, AMORT_BIEZACA1) VALUES (:I, :I, %2, 'NR/' || :I, 'C', '0', 'L', 'T', 'C', 12, 1, 0, "
            "1200, 0, %3, 1, '2020-06-10', 0, 'L', 'T', 'C', 12, 1, 0, 1200, 0, %3); "
            "I = I + 1; END END")
            .arg(kSrodki)
            .arg(kZaklad)
            .arg(12 * kMiesiace),
        QStringLiteral(
            "INSERT INTO KlasyfikacjaSrodkow (GRUPA, KST, NAZWA) VALUES ('4', '491', 'Komputery')"),
        // One depreciation document a month from 2021 to 2025, a line of each asset on each.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE M INTEGER = 1; DECLARE I INTEGER; BEGIN WHILE (M <= %1) DO BEGIN "
            "INSERT INTO DokumentySrodkow (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM, "
            "DATA_WYST) VALUES (:M, %2, 2021 + (:M - 1) / 12, MOD(:M - 1, 12) + 1, 'A', 'XXX', LPAD('1', "
            "15), "
            "DATEADD(MOD(:M - 1, 12) MONTH TO CAST((2021 + (:M - 1) / 12) || '-01-28' AS DATE))); "
            "I = 1; WHILE (I <= %3) DO BEGIN "
            "INSERT INTO PozycjeDokSrodkow (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
            "ILOSC, "
            "WPRZYCHOD, WROZCHOD, APRZYCHOD, AROZCHOD, APRZYCHOD1) VALUES (:M, :I, 'A', :I, :I, 0, 0, 0, 12, "
            "0, "
            "12); I = I + 1; END "
            "M = M + 1; END END")
            .arg(kMiesiace)
            .arg(kZaklad)
            .arg(kSrodki),
        // This month's inventory counts every asset.
        QStringLiteral(
            "INSERT INTO InwentaryzacjaSrodkow (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, TYPSRODKOW) "
            "VALUES (1, %1, %2, %3, LPAD('1', 15), 'S')")
            .arg(kZaklad)
            .arg(kRok)
            .arg(kMiesiac),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO PozycjeInwSrodkow (DOKUMENT, POZYCJA, SRODEKWEWIDENCJI, ILOSC, WARTOSC, "
                       "AMORTYZACJA, EWIDENCJA, NR_INWENT) VALUES (1, :I, :I, 1, 480, 720, 1, 'NR/' || :I); "
                       "I = I + 1; END END")
            .arg(kSrodki),
    };
    bench::ExecAll(c, sql);
    bench::UpdateIndexStatistics(c);
}

// Every row of the dataset calculated: the sum of a field over the rows.
double Przejdz(TKvnClientDataSet& d, const char* pole) {
    double suma = 0;
    for (d.First(); !d.Eof(); d.Next())
        suma += d.FieldByName(QString::fromLatin1(pole)).AsFloat();
    return suma;
}

double Wykaz(double& suma, qint64& zapytan) {
    TdmSrodki dm;
    // Two years after the processed year: the depreciation table simulates the months between.
    dm.SetRokSrodkow(kRok + 2);
    dm.SetMiesiacSrodkow(kMiesiac);
    dm.LiczenieTabeli = true;
    dm.WykazSrodkow()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                              QStringLiteral("SUMY"), true);
    TKvnOpenDataObject o;
    QElapsedTimer timer;
    timer.start();
    const qint64 przed = KvnStatementCount();
    dm.WykazSrodkowOtworz(o);
    suma = Przejdz(*dm.WykazSrodkow(), "Amort_ogolem");
    zapytan = KvnStatementCount() - przed;
    return double(timer.nsecsElapsed()) / 1e6;
}

double Rozliczenie(double& suma, qint64& zapytan) {
    TdmSrodki dm;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("RokInwent"))->SetAsInteger(kRok);
    o.FieldByName(QStringLiteral("MiesiacInwent"))->SetAsInteger(kMiesiac);
    QElapsedTimer timer;
    timer.start();
    const qint64 przed = KvnStatementCount();
    dm.RozliczenieInwentOtwarcie(o);
    suma = Przejdz(*dm.RozliczenieInwent(), "Amort_ogolem");
    zapytan = KvnStatementCount() - przed;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The lines read by the client library alone, in the order of their assets, each asset's
// depreciation summed; the time in ms.
double Bare(bench::BareAttachment& bare, double& suma) {
    QElapsedTimer timer;
    timer.start();
    suma = 0;
    int srodek = 0;
    double amortyzacja = 0;
    bench::BareRows(
        bare,
        QStringLiteral("SELECT P.SRODEKWEWIDENCJI, D.ROK, D.MIESIAC, D.DATA_WYST, P.TYP_NALICZENIA, "
                       "P.ILOSC, P.SRODEKPRZENIESIONY, P.WPRZYCHOD, P.WROZCHOD, P.APRZYCHOD, "
                       "P.AROZCHOD, P.WKOREKTA, P.AKOREKTA, P.WPRZYCHOD1, P.WROZCHOD1, P.APRZYCHOD1, "
                       "P.AROZCHOD1, P.WKOREKTA1, P.AKOREKTA1 FROM PozycjeDokSrodkow P JOIN "
                       "DokumentySrodkow D ON D.KLUCZ = P.DOKUMENT ORDER BY P.SRODEKWEWIDENCJI"),
        {}, [&](bench::BareStatement& st) {
            const int s = st.Int(0);
            if (s != srodek) {
                suma += amortyzacja;
                amortyzacja = 0;
                srodek = s;
            }
            amortyzacja += st.IsNull(9) ? 0 : st.Double(9);
        });
    suma += amortyzacja;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        bench::Seeded bed(Seed, QStringLiteral("ODDZIAL"),
                          [](TKvnProgram& program) { bench::AssetsPeriod(program, kRok, kMiesiac); });
        double bareSuma = 0, wykaz = 0, rozliczenie = 0;
        qint64 zapytanWykazu = 0, zapytanRozliczenia = 0;
        std::printf("AssetListBench: %d środków, po %d pozycji dokumentów\n", kSrodki, kMiesiace);
        const bench::Alternated lista = bench::AlternateTimed(
            3, [&] { return Bare(bed.Bare(), bareSuma); }, [&] { return Wykaz(wykaz, zapytanWykazu); });
        std::printf("  wykaz: umorzenie %.2f (odczyt %.2f), zapytań: %lld\n", wykaz, bareSuma,
                    static_cast<long long>(zapytanWykazu));
        bench::PrintRatio("asset list with sums and table / bare read", lista, 3);
        const bench::Alternated inw = bench::AlternateTimed(
            3, [&] { return Bare(bed.Bare(), bareSuma); },
            [&] { return Rozliczenie(rozliczenie, zapytanRozliczenia); });
        std::printf("  rozliczenie: umorzenie %.2f, zapytań: %lld\n", rozliczenie,
                    static_cast<long long>(zapytanRozliczenia));
        bench::PrintRatio("inventory settlement / bare read", inw, 3);
        bed.Session().Logout();
        // Everything depreciated up to the processed year is in both.
        return wykaz == rozliczenie && wykaz > 0 ? 0 : 1;
    });
}
