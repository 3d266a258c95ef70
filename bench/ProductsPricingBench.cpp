// The sales report's performed medical products: 2,000 bundles of 10 procedure components each,
// opened by the report's conditions and priced (every product's value walks its components),
// against the client library alone fetching the same products and, per product, its item, its
// patient, its correction and its components with their procedures and list prices (each
// statement prepared once a run). Prints the medians and the median of the pairs' ratios (aim: at
// most 3).
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kProdukty = bench::Size(2000, 40);
constexpr int kSkladniki = 10;

void Seed(FbConnection& c) {
    const QStringList sql = {
        QStringLiteral("INSERT INTO CennikiSprzedazy (KLUCZ, NAZWA, TYPCENY) VALUES (1, 'Cennik', 'N')"),
        QStringLiteral(
            "INSERT INTO CenySprzedazy (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA) "
            "VALUES (1, 1, 'Pakiet', 'W', 'S', 'Z', 0)"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10) DO BEGIN "
            "INSERT INTO Procedury (KLUCZ, SYMBOL, NAZWA, PUNKTY, CENA) VALUES (:I, 'P' || :I, "
            "'Procedura', 2, 15); "
            "INSERT INTO CenySprzedazy (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA) "
            "VALUES (100 + :I, 1, 'Skladnik', 'R', 'S', 'Z', 10 + :I); I = I + 1; END END"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (10000 + :I, 'N' || :I, 'Jan', "
            "'8001010' || LPAD(:I, 4, '0')); "
            "INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, POBYT, DATA, ETAP, CENASPRZEDAZY) VALUES "
            "(20000 + :I, 10000 + :I, 1, DATEADD(MOD(:I, 28) DAY TO TIMESTAMP '2025-03-01'), 'Z', 1); "
            "J = 1; WHILE (J <= %2) DO BEGIN "
            "INSERT INTO Historia (KLUCZ, PACJENT, PROCEDURA, ILOSC, DATA) VALUES (:I * 100 + :J, 10000 + "
            ":I, :J, "
            "1, TIMESTAMP '2025-03-01'); "
            "INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, TYP, SKLADNIK, POBYT, WIZYTA, ZAKLAD, "
            "CENASPRZEDAZY) "
            "VALUES (20000 + :I, 'R', :I * 100 + :J, 1, 1, 1, 100 + :J); J = J + 1; END "
            "I = I + 1; END END")
            .arg(kProdukty)
            .arg(kSkladniki),
    };
    bench::ExecAll(c, sql);
    bench::UpdateIndexStatistics(c);
}

int Bare(bench::BareAttachment& c) {
    Firebird::ITransaction* t = c.Start();
    int n = 0;
    {
        bench::BareStatement produkty(
            c.Handle(), t,
            "SELECT WP.* FROM Wykonania_prod_med WP WHERE WP.Data >= ? AND WP.Data < ? "
            "ORDER BY WP.Data");
        bench::BareStatement pozycja(
            c.Handle(), t,
            "SELECT C.Nazwa, C.Rodzaj, C.Rozliczenie, C.Punkty_zl, C.Min_dni, C.Max_dni, "
            "C.Cennik, L.TypCeny FROM CenySprzedazy C LEFT JOIN CennikiSprzedazy L ON "
            "L.Klucz = C.Cennik WHERE C.Klucz = ?");
        bench::BareStatement pacjent(
            c.Handle(), t, "SELECT Nazwisko, Imie, DrugieImie, Pesel FROM Pacjenci WHERE Klucz = ?");
        bench::BareStatement korekta(
            c.Handle(), t,
            "SELECT FIRST 1 Klucz FROM Wykonania_prod_med WHERE Oryginal = ? ORDER BY "
            "Klucz");
        bench::BareStatement skladniki(c.Handle(), t,
                                       "SELECT S.Typ, S.CenaSprzedazy, P.Punkty, P.Cena, H.Ilosc FROM "
                                       "Skl_wyk_prod_med S LEFT JOIN Historia H ON S.Typ = 'R' AND H.Klucz = "
                                       "S.Skladnik LEFT JOIN Procedury P ON P.Klucz = H.Procedura WHERE "
                                       "S.Wyk_prod_med = ?");
        bench::BareStatement cena(c.Handle(), t, "SELECT Cena, Rodzaj FROM CenySprzedazy WHERE Klucz = ?");
        produkty.SetParams({QDateTime(QDate(2025, 3, 1), QTime()), QDateTime(QDate(2025, 4, 1), QTime())});
        produkty.Execute(t);
        const unsigned klucz = produkty.Column("KLUCZ");
        const unsigned pozycjaKol = produkty.Column("CENASPRZEDAZY");
        const unsigned pacjentKol = produkty.Column("PACJENT");
        while (produkty.Fetch()) {
            ++n;
            const qint64 k = produkty.Int(klucz);
            pozycja.SetParams({produkty.Int(pozycjaKol)});
            pozycja.Execute(t);
            pozycja.FetchAll();
            pacjent.SetParams({produkty.Int(pacjentKol)});
            pacjent.Execute(t);
            pacjent.FetchAll();
            korekta.SetParams({k});
            korekta.Execute(t);
            korekta.FetchAll();
            skladniki.SetParams({k});
            skladniki.Execute(t);
            std::vector<qint64> ceny;
            while (skladniki.Fetch())
                ceny.push_back(skladniki.Int(1));
            for (const qint64 c2 : ceny) {
                cena.SetParams({c2});
                cena.Execute(t);
                cena.FetchAll();
            }
        }
    }
    bench::BareAttachment::Commit(t);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        bench::Seeded bed(Seed, QStringLiteral("RODUROZ"));
        {
            TdmRozliczaniePacjenta dm;
            TKvnOpenDataObject o;
            o.SetState(QStringLiteral("ZESTAWIENIASPRZEDAZYZAKUPU"));
            o.FieldByName(QStringLiteral("WykonaniaProdMedDataPocz"))
                ->SetAsDateTime(QDateTime(QDate(2025, 3, 1), QTime()));
            o.FieldByName(QStringLiteral("WykonaniaProdMedDataKon"))
                ->SetAsDateTime(QDateTime(QDate(2025, 3, 31), QTime()));
            double suma = 0;
            int ours = 0;
            const auto nasze = [&] {
                dm.WykonaniaProdMedOtworz(o);
                TKvnClientDataSet& d = *dm.WykonaniaProdMed();
                suma = 0;
                ours = 0;
                for (d.First(); !d.Eof(); d.Next()) {
                    suma += d.FieldByName(QStringLiteral("Wartosc")).AsFloat();
                    ++ours;
                }
            };
            int wiersze = 0;
            std::printf("ProductsPricingBench: %d produktów po %d składników; mediana z kilku par\n",
                        kProdukty, kSkladniki);
            const bench::Alternated figura = bench::Alternate(
                3, [&] { wiersze = Bare(bed.Bare()); }, nasze);
            std::printf("  %d produktów (nasze %d), wartość %.2f\n", wiersze, ours, suma);
            bench::PrintCounts("  one more run through our layer", nasze);
            bench::PrintRatio("priced products / bare products with per-row reads", figura, 3);
        }
        bed.Session().Logout();
        return 0;
    });
}
