// The nurse's drug list against opening the positions it is built from, in one run:
// building the list of a stay's 50 drug positions (groups, every-N-days reminders with the last
// administration, the patient's stock in the ward store, the product data and codes) against
// opening those orders and positions (aim: at most 3 times); beside them the bare Firebird
// object API reading the same positions.
// The store holds stock of 2,000 products, the stay 5,000 drug administrations with their stock
// movements. The database is made once beside the program.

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
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    connection.Create(options);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    QRandomGenerator random(20261219);
    const QDateTime teraz = QDateTime::currentDateTime();
    FbTransaction t(connection);
    t.Start();
    const auto exec = [&](FbStatement& s, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            s.SetParam(i, values.at(i));
        s.Execute(&t);
    };
    FbStatement(connection,
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Pacjent', 'Jan')"))
        .Execute(&t);
    FbStatement(connection,
                QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA) "
                               "VALUES (1, 1, 1, CURRENT_TIMESTAMP - 20)"))
        .Execute(&t);
    FbStatement produkt(connection,
                        QStringLiteral("INSERT INTO Produkty (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK, "
                                       "JM_OPAK) VALUES (?, 250, 250, 20, 'op')"));
    FbStatement kod(
        connection,
        QStringLiteral("INSERT INTO Kody_produktow (KLUCZ, PRODUKT, TYP, KOD) VALUES (?, ?, ?, ?)"));
    FbStatement indeks(connection, QStringLiteral("INSERT INTO Indeks (KLUCZ, GRUPA) VALUES (?, ?)"));
    FbStatement stan(
        connection, QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, PACJENT, "
                                   "DATA_WAZNOSCI) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int klucz = 0;
    for (int p = 1; p <= kProdukty; ++p) {
        exec(produkt, {p});
        exec(kod, {++klucz, p, QStringLiteral("PHI"), QStringLiteral("PHI%1").arg(p)});
        exec(kod, {++klucz, p, QStringLiteral("EAN"), QStringLiteral("590%1").arg(p)});
        exec(indeks, {p, QString(QChar(u'A' + p % 5))});
        for (int s = 0; s < kStanyNaProdukt; ++s)
            exec(stan, {p * 100 + s, s % 3 ? kMagazyn : kOddzial, p, 1 + random.bounded(50),
                        10 + random.bounded(100), s % 2 ? QVariant(kPacjent) : QVariant(),
                        s % 4 ? QVariant()
                              : QVariant(QDateTime::currentDateTime().addDays(random.bounded(200) - 100))});
    }
    FbStatement zlecenie(
        connection, QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, STAN, "
                                   "DATA) VALUES (?, 1, 1, ?, 'F', 'S', 'D', ?)"));
    FbStatement pozycja(
        connection,
        QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, POBYT, ZLECENIE, POZYCJA, MATERIAL, PRODUKT, "
                       "NAZWAIOPIS, ILOSC, ZUZYCIE, DROGA_PODANIA, PORA_PODANIA, GODZ_PODANIA, DATA_OD, "
                       "CO_DNI) VALUES (?, 1, ?, ?, ?, ?, ?, 500, 2, 'U', ?, ?, ?, ?)"));
    for (int z = 1; z <= kZlecenia; ++z) {
        exec(zlecenie, {z, kOddzial, teraz.addDays(z - kZlecenia - 1)});
        for (int n = 1; n <= kPozycjiNaZlecenie; ++n) {
            const int p = 1 + random.bounded(kProdukty);
            exec(pozycja,
                 {z * 100 + n, z, n, p, p, QStringLiteral("Lek %1").arg(p),
                  n % 2 ? QStringLiteral("O") : QString(), n % 2 ? QString() : QStringLiteral(";8;12;20"),
                  teraz.addDays(z - kZlecenia - 1), n % 3 ? QVariant() : QVariant(2 + n % 2)});
        }
    }
    FbStatement historia(connection,
                         QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, RODZAJ, DATA) "
                                        "VALUES (?, 1, 1, 'L', ?)"));
    FbStatement ruch(
        connection,
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, HISTORIA, WMAGAZYNIE) VALUES (?, ?, ?)"));
    for (int h = 1; h <= kPodania; ++h) {
        exec(historia, {h, teraz.addSecs(-60 * random.bounded(20 * 24 * 60))});
        exec(ruch, {h, h, (1 + random.bounded(kProdukty)) * 100 + random.bounded(kStanyNaProdukt)});
    }
    t.Commit();
}

// The bare statement through the Firebird object API, all rows fetched; the time in ms.
double Bare(const FbConnectOptions& options) {
    FbConnection connection;
    connection.Open(options);
    FbStatement statement(connection, QStringLiteral("SELECT * FROM Poz_zlec_lekow PZL WHERE PZL.Pobyt = ? "
                                                     "ORDER BY PZL.Data_od, PZL.Zlecenie, PZL.Pozycja"));
    FbTransaction transaction(connection);
    transaction.Start();
    QElapsedTimer timer;
    timer.start();
    statement.SetParam(0, kPobyt);
    statement.Execute(&transaction);
    while (statement.Fetch()) {
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    transaction.Commit();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Run([&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("NurseListBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        bench::Session session(path, &program);
        if (!session.LoggedIn())
            return 1;

        TdmZlecenia dm;
        int wiersze = 0;
        const double open = bench::Best(kRuns, nullptr, [&] {
            dm.ZleceniaLekarskieOtworz(kPacjent, kPobyt, 0, false, false, QString());
        });
        const double list = bench::Best(
            kRuns, [&] { dm.Poz_zlec_lekow()->First(); },
            [&] {
                dm.Poz_zlec_lekow_DoWykazu(kPacjent, kMagazyn, QDateTime::currentDateTime(), QString());
                wiersze = dm.WykazPoz_zlec_lekow()->RecordCount();
            });
        double bare = 1e300;
        for (int i = 0; i < kRuns; ++i)
            bare = std::min(bare, Bare(options));
        if (wiersze != kZlecenia * kPozycjiNaZlecenie)
            std::fprintf(stderr, "Wykaz: %d wierszy\n", wiersze);
        std::printf(
            "NurseListBench: %d pozycji, %d produktów w magazynie, %d podań; najlepszy z %d przebiegów\n",
            kZlecenia * kPozycjiNaZlecenie, kProdukty, kPodania, kRuns);
        std::printf(
            "  wykaz pielęgniarki: %.2f ms, otwarcie pozycji %.2f ms, stosunek %.2f (cel <= 3); samo API "
            "Firebirda %.2f ms\n",
            list, open, list / open, bare);
        return 0;
    });
}
