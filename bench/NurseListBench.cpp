// The nurse's drug list against opening the positions it is built from, in one run:
// building the list of a stay's 50 drug positions (groups, every-N-days reminders with the last
// administration, the patient's stock in the ward store, the product data and codes) against
// opening those orders and positions (aim: at most 3 times); beside them the client library alone
// reading the same positions. Each pair runs in turn.
// The store holds stock of 2,000 products, the stay 5,000 drug administrations with their stock
// movements. The database is made once beside the program.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

constexpr int kPacjent = 1;
constexpr int kPobyt = 1;
constexpr int kOddzial = 10;
constexpr int kMagazyn = 11;
constexpr int kZlecenia = 10;
constexpr int kPozycjiNaZlecenie = 5;
const int kProdukty = bench::Size(2000, 50);
constexpr int kStanyNaProdukt = 10;
const int kPodania = bench::Size(5000, 50);
constexpr int kRuns = 7;

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    QRandomGenerator random(20261219);
    const QDateTime teraz = QDateTime::currentDateTime();
    FbStatement(db.Connection(),
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Pacjent', 'Jan')"))
        .Execute(&db.Transaction());
    FbStatement(db.Connection(),
                QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA) "
                               "VALUES (1, 1, 1, CURRENT_TIMESTAMP - 20)"))
        .Execute(&db.Transaction());
    FbStatement produkt(db.Connection(),
                        QStringLiteral("INSERT INTO Produkty (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK, "
                                       "JM_OPAK) VALUES (?, 250, 250, 20, 'op')"));
    FbStatement kod(
        db.Connection(),
        QStringLiteral("INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES (?, ?, ?, ?)"));
    FbStatement indeks(db.Connection(), QStringLiteral("INSERT INTO Indeks (KLUCZ, GRUPA) VALUES (?, ?)"));
    FbStatement stan(
        db.Connection(),
        QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, PACJENT, "
                       "DATA_WAZNOSCI) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int klucz = 0;
    for (int p = 1; p <= kProdukty; ++p) {
        db.Put(produkt, {p});
        db.Put(kod, {++klucz, p, QStringLiteral("PHI"), QStringLiteral("PHI%1").arg(p)});
        db.Put(kod, {++klucz, p, QStringLiteral("EAN"), QStringLiteral("590%1").arg(p)});
        db.Put(indeks, {p, QString(QChar(u'A' + p % 5))});
        for (int s = 0; s < kStanyNaProdukt; ++s)
            db.Put(stan, {p * 100 + s, s % 3 ? kMagazyn : kOddzial, p, 1 + random.bounded(50),
                          10 + random.bounded(100), s % 2 ? QVariant(kPacjent) : QVariant(),
                          s % 4 ? QVariant()
                                : QVariant(QDateTime::currentDateTime().addDays(random.bounded(200) - 100))});
    }
    FbStatement zlecenie(
        db.Connection(),
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, STAN, "
                       "DATA) VALUES (?, 1, 1, ?, 'F', 'S', 'D', ?)"));
    FbStatement pozycja(
        db.Connection(),
        QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, POBYT, ZLECENIE, POZYCJA, MATERIAL, PRODUKT, "
                       "NAZWAIOPIS, ILOSC, ZUZYCIE, DROGA_PODANIA, PORA_PODANIA, GODZ_PODANIA, DATA_OD, "
                       "CO_DNI) VALUES (?, 1, ?, ?, ?, ?, ?, 500, 2, 'U', ?, ?, ?, ?)"));
    for (int z = 1; z <= kZlecenia; ++z) {
        db.Put(zlecenie, {z, kOddzial, teraz.addDays(z - kZlecenia - 1)});
        for (int n = 1; n <= kPozycjiNaZlecenie; ++n) {
            const int p = 1 + random.bounded(kProdukty);
            db.Put(pozycja,
                   {z * 100 + n, z, n, p, p, QStringLiteral("Lek %1").arg(p),
                    n % 2 ? QStringLiteral("O") : QString(), n % 2 ? QString() : QStringLiteral(";8;12;20"),
                    teraz.addDays(z - kZlecenia - 1), n % 3 ? QVariant() : QVariant(2 + n % 2)});
        }
    }
    FbStatement historia(db.Connection(),
                         QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, RODZAJ, DATA) "
                                        "VALUES (?, 1, 1, 'L', ?)"));
    FbStatement ruch(
        db.Connection(),
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, HISTORIA, WMAGAZYNIE) VALUES (?, ?, ?)"));
    for (int h = 1; h <= kPodania; ++h) {
        db.Put(historia, {h, teraz.addSecs(-60 * random.bounded(20 * 24 * 60))});
        db.Put(ruch, {h, h, (1 + random.bounded(kProdukty)) * 100 + random.bounded(kStanyNaProdukt)});
    }
    db.Commit();
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("NurseListBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        bench::RequiredSession session(path, &program);

        bench::BareAttachment bare(options);
        TdmZlecenia dm;
        int wiersze = 0;
        const auto open = [&] { dm.ZleceniaLekarskieOtworz(kPacjent, kPobyt, 0, false, false, QString()); };
        const auto list = [&] {
            dm.Poz_zlec_lekow_DoWykazu(kPacjent, kMagazyn, QDateTime::currentDateTime(), QString());
            wiersze = dm.WykazPoz_zlec_lekow()->RecordCount();
        };
        const auto first = [&] {
            if (dm.Poz_zlec_lekow()->Active())
                dm.Poz_zlec_lekow()->First();
        };
        const bench::Alternated listFigure = bench::Alternate(kRuns, open, list, first);
        const bench::Alternated bareFigure = bench::Alternate(
            kRuns,
            [&] {
                bench::BareRows(bare,
                                QStringLiteral("SELECT * FROM Poz_zlec_lekow PZL WHERE PZL.Pobyt = ? "
                                               "ORDER BY PZL.Data_od, PZL.Zlecenie, PZL.Pozycja"),
                                {kPobyt});
            },
            open);
        if (wiersze != kZlecenia * kPozycjiNaZlecenie)
            std::fprintf(stderr, "Wykaz: %d wierszy\n", wiersze);
        std::printf("NurseListBench: %d pozycji, %d produktów w magazynie, %d podań; mediana z %d par\n",
                    kZlecenia * kPozycjiNaZlecenie, kProdukty, kPodania, kRuns);
        bench::PrintRatio("nurse's list / opening its positions", listFigure, 3);
        bench::PrintRatio("opening the positions / library's select", bareFigure);
        return 0;
    });
}
