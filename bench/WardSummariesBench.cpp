// The ward register's summaries over their lists: the drugs given (SLK) over 200,000 drug lines
// and the procedures done (SPR) over 30,000 procedures, each against the statement of its source
// list run by the client library alone (every row fetched, nothing summed), the two in turn.
// Prints the medians and the median of the pairs' ratios (aim: at most 2).

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/printouts/pPacjenciOddzialu.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <cstdio>

namespace {

constexpr int kZaklad = 40;
const int kPobyty = bench::Size(5000, 100);
const int kProcedury = bench::Size(30000, 300);
const int kPodania = bench::Size(40000, 400);
constexpr int kLiniiNaPodanie = 5;
constexpr int kProdukty = 400;
constexpr int kKatalog = 200;
constexpr int kOsoby = 40;

void Seed(FbConnection& c) {
    const QStringList sql = {
        QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (%1, 'Oddział', 'O')").arg(kZaklad),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:I, 'Lekarz' || :I, 'Jan'); "
                       "I = I + 1; END END")
            .arg(kOsoby),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, TYP) VALUES (1000 + :I, 'Procedura ' || :I, "
            "'P' || :I, IIF(MOD(:I, 5) = 0, 'O', 'B')); I = I + 1; END END")
            .arg(kKatalog),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, OPIS, POSTAC) VALUES (2000 + :I, "
            "'Lek ' || :I, '10 mg', 'tabl.'); "
            "INSERT INTO Indeks (KLUCZ, JM, GRUPA) VALUES (3000 + :I, 'tabl', 'G' || MOD(:I, 20)); "
            "INSERT INTO WMagazynie (KLUCZ, PRODUKT, MATERIAL) VALUES (4000 + :I, 2000 + :I, "
            "3000 + :I); I = I + 1; END END")
            .arg(kProdukty),
        // A stay a patient, each with its hospital movement and one ward row in 2025.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D TIMESTAMP; BEGIN WHILE (I <= %1) DO "
            "BEGIN D = DATEADD(MOD(I * 13, 360 * 24) HOUR TO TIMESTAMP '2025-01-01 00:00'); "
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (10000 + :I, 'N' || :I, 'I', "
            "IIF(MOD(:I, 2) = 0, 'M', 'K')); "
            "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (20000 + :I, 10000 + :I, 'S'); "
            "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) VALUES "
            "(20000 + :I, 20000 + :I, 10000 + :I, 'O', :D); "
            "INSERT INTO RuchOddzialowy (ROK, ZAKLAD, NUMER, POWROT, POBYT, PACJENT, WIZYTA, STAN, "
            "PRZ_DATA, PRZ_TRYB) VALUES (2025, %2, :I, 0, 20000 + :I, 10000 + :I, 1, 'O', :D, 'I'); "
            "I = I + 1; END END")
            .arg(kPobyty)
            .arg(kZaklad),
        // The procedures: six a stay, of the catalogue in turn, by the ward's doctors.
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S INTEGER; BEGIN WHILE (I <= %1) DO "
                       "BEGIN S = MOD(I, %2) + 1; "
                       "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, TYP, RODZAJ, "
                       "DATA, DATA_DO, OSOBA) VALUES (100000 + :I, 10000 + :S, 20000 + :S, 1, %3, 1000 + "
                       "MOD(:I, %4) + 1, 'B', 'B', DATEADD(MOD(:I * 7, 360 * 24) HOUR TO TIMESTAMP "
                       "'2025-01-01 00:00'), DATEADD(MOD(:I * 7, 360 * 24) + 1 HOUR TO TIMESTAMP "
                       "'2025-01-01 00:00'), MOD(:I, %5) + 1); I = I + 1; END END")
            .arg(kProcedury)
            .arg(kPobyty)
            .arg(kZaklad)
            .arg(kKatalog)
            .arg(kOsoby),
        // The administrations, with five drug lines each.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S INTEGER; DECLARE K INTEGER; BEGIN "
            "WHILE (I <= %1) DO BEGIN S = MOD(I, %2) + 1; "
            "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, DATA) VALUES "
            "(200000 + :I, 10000 + :S, 20000 + :S, 1, %3, 'F', 'F', DATEADD(MOD(:I * 11, 360 * 24) "
            "HOUR TO TIMESTAMP '2025-01-01 00:00')); K = 0; WHILE (K < %4) DO BEGIN "
            "INSERT INTO PozycjaObrotu (KLUCZ, HISTORIA, WMAGAZYNIE, ILOSC, ILOSC_DAWEK, DAWKA, "
            "ZUZYCIE, WARTOSC) VALUES (:I * %4 + :K, 200000 + :I, 4000 + MOD(:I * 3 + :K, %5) + 1, "
            "1, 1, 1, 1, 0.5); K = K + 1; END I = I + 1; END END")
            .arg(kPodania)
            .arg(kPobyty)
            .arg(kZaklad)
            .arg(kLiniiNaPodanie)
            .arg(kProdukty),
    };
    bench::ExecAll(c, sql);
    // The indexes were made on empty tables: the plans are to be those a ward's database gets.
    bench::UpdateIndexStatistics(c);
}

// The list's own statement, every row fetched.
int Zrodlo(bench::BareAttachment& c, const TZapytanieListy& z) {
    const auto [sql, params] = bench::Positional(z.sql.join(u'\n'), z.params);
    return bench::BareRows(c, sql, params);
}

void Poziomy(QComboBox* p1, QComboBox* p3, const char* k1, const char* k3) {
    p1->setCurrentIndex(p1->findData(QString::fromLatin1(k1)));
    p3->setCurrentIndex(p3->findData(QString::fromLatin1(k3)));
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        bench::Seeded bed(Seed, QStringLiteral("ODDZIAL"));
        {
            QPointer<TprnPacjenciOddzialu> okno;
            if (!OpenForm(okno, {.Args = {QString(), kZaklad, QStringLiteral("Oddział")}}))
                throw EKvnError(QStringLiteral("Okno pacjentów oddziału się nie otworzyło"));
            okno->PobytOd->setDate(QDate(2025, 1, 1));
            okno->PobytDo->setDate(QDate(2025, 12, 31));
            // "W okresie": by the day of the procedure or of the administration.
            okno->ZakresPobytow1->SetItemIndex(3);
            Poziomy(okno->LPoziom1, okno->LPoziom3, "Grupa", "Produkt");
            Poziomy(okno->PPoziom1, okno->PPoziom3, "OsobaHistorii", "ProceduraHistorii");
            const struct {
                const char* kod;
                char lista;
                TKvnDataSumDataSet* suma;
                int przebiegi;
            } sumy[] = {{"SLK", 'L', okno->SumyLekow(), 3}, {"SPR", 'P', okno->SumyProcedur(), 3}};
            std::printf("WardSummariesBench: %d linii leków, %d procedur, %d pobytów; mediana z kilku par\n",
                        kPodania * kLiniiNaPodanie, kProcedury, kPobyty);
            for (const auto& s : sumy) {
                if (!okno->FindReport(QString::fromLatin1(s.kod)))
                    throw EKvnError(QStringLiteral("Brak raportu ") + QString::fromLatin1(s.kod));
                okno->ChangeReport();
                okno->LoadReport(okno->KvnReport());
                int wiersze = 0;
                const TZapytanieListy z = TdmRuchSzpitalny::ZapytanieListyOddzialu(okno->Warunki(), s.lista);
                const bench::Alternated raport = bench::Alternate(
                    s.przebiegi, [&] { wiersze = Zrodlo(bed.Bare(), z); }, [&] { okno->RunReport(0); });
                // The list alone, as the window opens it, shows what the summing adds.
                TdmRuchSzpitalny ruch;
                const bench::Alternated lista = bench::Alternate(
                    s.przebiegi, [&] { wiersze = Zrodlo(bed.Bare(), z); },
                    [&] {
                        if (s.lista == 'L')
                            ruch.LekiOddzialuOtworz(okno->Warunki());
                        else
                            ruch.ProceduryOddzialuOtworz(okno->Warunki());
                    });
                std::printf("  %s: %d wierszy sum, %d wierszy listy\n", s.kod, s.suma->RecordCount(),
                            wiersze);
                bench::PrintRatio("summaries / source query", raport, 2);
                bench::PrintRatio("the list alone / source query", lista);
            }
            delete okno.data();
        }
        bed.Session().Logout();
        return 0;
    });
}
