// The prescriptions window's list of one patient under "Wszystko": 500 headers of 4 positions
// (2,000), opened by ReceptyPacjentaOtworz with their calculated columns and painted in the two
// grids the window shows, against the client library alone selecting the same headers and
// positions, in the same run. Printed: both times and their ratio (aim: at most 3 times, and at
// most 1 s). The runs alternate; the database is made once beside the program.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/data/KvnDataSource.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr int kPacjent = 4711;
const int kNaglowki = bench::Size(500, 20);
constexpr int kPozycje = 4;

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    FbStatement lekarz(db.Connection(),
                       QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL) "
                                      "VALUES (501, 'Kowalski', 'Jan', 'L', '1234567')"));
    lekarz.Execute(&db.Transaction());
    FbStatement zaklad(db.Connection(),
                       QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (10, 'Oddział')"));
    zaklad.Execute(&db.Transaction());
    FbStatement pacjent(db.Connection(),
                        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL) "
                                       "VALUES (?, 'Pacjentowska', 'Barbara', 'K', '85061512345')"));
    db.Put(pacjent, {kPacjent});
    FbStatement naglowek(
        db.Connection(),
        QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, ZAKLAD, LEKARZ, LP, TYPRECEPTY, "
                       "DATAWYSTAWIENIA, KASACHORYCH) VALUES (?, ?, 10, 501, ?, '8', ?, '07')"));
    FbStatement pozycja(
        db.Connection(),
        QStringLiteral("INSERT INTO Recepty (KLUCZ, RECEPTA, POZYCJA, NAZWAIOPIS, ILOSC, JM, "
                       "ODPLATNOSC, KOD_KRESKOWY, DAWKOWANIE) VALUES (?, ?, ?, ?, '1', 'Opk', "
                       "'100', '5909990733828', '1 x dziennie')"));
    for (int n = 1; n <= kNaglowki; ++n) {
        db.Put(naglowek, {n, kPacjent, n, QDateTime(QDate(2020, 1, 1).addDays(n), QTime(9, 0))});
        for (int p = 1; p <= kPozycje; ++p)
            db.Put(pozycja,
                   {n * 10 + p, n, p, QStringLiteral("Polopiryna S 500 mg, opak. 20 tabl. (%1)").arg(p)});
    }
    db.Commit();
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("PrescriptionListBench.fdb"), Generate);
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        bench::BareAttachment bare(options);

        TKvnOpenDataObject kontekst;
        kontekst.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
        kontekst.FieldByName(QStringLiteral("Zaklad"))->SetAsInteger(10);
        kontekst.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(1);
        TdmRecepty dm;
        KvnDataSource naglowki, pozycje;
        TKvnDBGrid wykazRecept, wykazPozycji;
        for (auto [grid, zrodlo] : {std::pair{&wykazRecept, &naglowki}, std::pair{&wykazPozycji, &pozycje}}) {
            grid->resize(600, 400);
            grid->SetDataSource(zrodlo);
            grid->show();
        }
        for (const char* pole : {"OpisAnulowania1", "DATAWYSTAWIENIA", "LP", "Choroba", "OsobyNazwImie",
                                 "NazwaZakladu", "NUMER"})
            wykazRecept.AddColumn(QString::fromLatin1(pole));
        for (const char* pole : {"OpisAnulowania1", "OpisLp", "NAZWAIOPIS", "ILOSC", "JM", "ODPLATNOSC", "NZ",
                                 "Senior", "KOD_KRESKOWY"})
            wykazPozycji.AddColumn(QString::fromLatin1(pole));
        int wiersze = 0;
        const auto nasze = [&] {
            dm.ReceptyPacjentaOtworz(kontekst, true, QStringLiteral("N"), true, false, false);
            naglowki.SetDataSet(dm.NaglowekRecepty());
            pozycje.SetDataSet(dm.Recepty());
            wykazRecept.viewport()->repaint();
            wykazPozycji.viewport()->repaint();
            wiersze = dm.NaglowekRecepty()->RecordCount() + dm.Recepty()->RecordCount();
        };
        const auto gole = [&] {
            bench::BareRows(
                bare,
                QStringLiteral("SELECT NR.* FROM NaglowekRecepty NR WHERE NR.Pacjent = ? ORDER BY "
                               "NR.DataWystawienia, NR.Klucz"),
                {kPacjent});
            bench::BareRows(
                bare,
                QStringLiteral("SELECT RC.* FROM Recepty RC, NaglowekRecepty NR WHERE RC.Recepta = "
                               "NR.Klucz AND NR.Pacjent = ? ORDER BY RC.Recepta, RC.Pozycja"),
                {kPacjent});
        };
        nasze();
        const bench::Alternated wynik = bench::Alternate(bench::Small() ? 1 : 5, gole, nasze);
        std::printf("PrescriptionListBench: %d headers and positions of one patient\n", wiersze);
        bench::PrintRatio("patient's prescriptions opened and painted / library's select", wynik, 3);
        if (wynik.oursMs > 1000.0)
            std::printf("ours above the 1 s aim\n");
        return wiersze == kNaglowki * (kPozycje + 1) ? 0 : 2;
    });
}
