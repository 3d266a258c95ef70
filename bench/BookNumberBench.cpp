// Book numbers on 1,000,000 stays over 10 units and 5 years: 1,000 numbers of the waiting-list
// book (kind 'O') drawn through NowyNumer with the caller's dataset (the book's highest number
// read from the descending index, then the counter), against 1,000 numbers of a counter-only
// series and against the bare work underneath (the FIRST 1 probe down the descending index and the
// counter's update through FbStatement, each prepared once), in the same run. Each number is stored
// as a stay, as the stays module does, and all runs are rolled back, so the database made once
// beside the program stays as it was.

#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/records/dmNumeryKsiag.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

namespace {

const int kStays = bench::Size(1000000, 2000);
constexpr int kUnits = 10;
constexpr int kFirstYear = 2022;
constexpr int kYears = 5;
const int kDraws = bench::Size(1000, 20);
constexpr int kUnit = 5; // the unit whose book is drawn from
constexpr int kYear = kFirstYear + kYears - 1;

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    connection.Create(options);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    for (const char* index : {"POBYTY_KSIEGA", "POBYTY_KSIEGA_MAX", "POBYTY_NUMER_NFZ",
                              "POBYTY_NUMER_NFZ_MAX", "POBYTY_PACJENT", "POBYTY_ZGL_DATA"})
        connection.ExecuteImmediate(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(QLatin1String(index)));
    QRandomGenerator random(20261218);
    FbTransaction transaction(connection);
    transaction.Start();
    for (int unit = 1; unit <= kUnits; ++unit) {
        FbStatement zaklad(connection,
                           QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'I')"));
        zaklad.SetParam(0, unit);
        zaklad.SetParam(1, QStringLiteral("Izba %1").arg(unit));
        zaklad.Execute(&transaction);
    }
    FbStatement stay(
        connection,
        QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, "
                       "ZGL_NUMER) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    std::map<std::pair<int, int>, int> books;
    static const char* kinds[] = {"I", "S", "O", "D", "O"};
    for (int key = 1; key <= kStays; ++key) {
        const int year = kFirstYear + random.bounded(kYears);
        const int unit = 1 + random.bounded(kUnits);
        const QString kind = QString::fromLatin1(kinds[random.bounded(5)]);
        QVariant number;
        if (kind == u"O")
            number = ++books[{year, unit}];
        const QVariantList values = {
            key,   1 + random.bounded(200000),
            kind,  QDateTime(QDate(year, 1, 1).addDays(random.bounded(365)), QTime(10, 0)),
            year,  unit,
            number};
        for (int i = 0; i < values.size(); ++i)
            stay.SetParam(i, values.at(i));
        stay.Execute(&transaction);
        if (key % 100000 == 0) {
            transaction.CommitRetaining();
            std::fprintf(stderr, "  %d pobytów\n", key);
        }
    }
    stay.Close();
    FbStatement counter(
        connection,
        QStringLiteral("INSERT INTO NumeryKsiag (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (?, ?, 'O', ?)"));
    for (const auto& [book, last] : books) {
        counter.SetParam(0, book.first);
        counter.SetParam(1, book.second);
        counter.SetParam(2, last);
        counter.Execute(&transaction);
    }
    counter.Close();
    transaction.Commit();
    std::fprintf(stderr, "Budowa indeksów ...\n");
    for (const char* index : {"POBYTY_KSIEGA", "POBYTY_KSIEGA_MAX", "POBYTY_NUMER_NFZ",
                              "POBYTY_NUMER_NFZ_MAX", "POBYTY_PACJENT", "POBYTY_ZGL_DATA"})
        connection.ExecuteImmediate(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(QLatin1String(index)));
    connection.ExecuteImmediate(QStringLiteral("SET STATISTICS INDEX POBYTY_KSIEGA_MAX"));
}

// Draws kDraws numbers and stores a stay for each; the time of the whole run in ms.
double Draw(TdmDataBase& module, bool zKsiega) {
    TdmNumeryKsiag dm;
    TKvnDataSetProvider* provider = nullptr;
    QObject owner;
    TKvnClientDataSet* ds = NowyZbiorRejestru(&owner, QStringLiteral("Nowy"), provider);
    ds->QuickExecSQL({QStringLiteral("SELECT * FROM Pobyty WHERE klucz = 0")});
    ds->Append();
    ds->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(kStays + 1);
    module.StartTransaction();
    auto insert = module.NewQuery();
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kDraws; ++i) {
        const int number = zKsiega ? dm.NowyNumer(kYear, kUnit, QStringLiteral("O"), 0, ds)
                                   : dm.NowyNumer(kYear, kUnit, QStringLiteral("X"), 0, nullptr);
        module.QuickExecSQL(
            *insert,
            {QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, "
                            "ZGL_NUMER) VALUES (:k, 1, :r, :y, :u, :n)")},
            {kStays + 1 + i, zKsiega ? QStringLiteral("O") : QStringLiteral("I"), kYear, kUnit,
             zKsiega ? QVariant(number) : QVariant()});
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    module.RollbackTransaction();
    return ms;
}

// The same numbers through the Firebird object API alone: the book's highest number read by one
// probe down the descending index, the counter row raised past it, the stay stored; the time in ms.
double DrawBare(const FbConnectOptions& options) {
    FbConnection connection;
    connection.Open(options);
    FbStatement probe(
        connection,
        QStringLiteral("SELECT FIRST 1 ZGL_NUMER FROM Pobyty WHERE ZGL_ROK = ? AND ZGL_ZAKLAD = ? "
                       "AND RODZAJ = 'O' AND ZGL_NUMER IS NOT NULL "
                       "ORDER BY ZGL_ROK DESC, ZGL_ZAKLAD DESC, RODZAJ DESC, ZGL_NUMER DESC"));
    FbStatement counter(connection, QStringLiteral("UPDATE NumeryKsiag SET NUMER = MAXVALUE(NUMER, ?) + 1 "
                                                   "WHERE ROK = ? AND ZAKLAD = ? AND RODZAJ = 'O'"));
    FbStatement insert(connection,
                       QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, "
                                      "ZGL_NUMER) VALUES (?, 1, 'O', ?, ?, ?)"));
    FbTransaction transaction(connection);
    transaction.Start();
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= kDraws; ++i) {
        probe.SetParam(0, kYear);
        probe.SetParam(1, kUnit);
        probe.Execute(&transaction);
        const qint64 highest = probe.Fetch() ? probe.AsInteger(0) : 0;
        probe.Close();
        counter.SetParam(0, highest);
        counter.SetParam(1, kYear);
        counter.SetParam(2, kUnit);
        counter.Execute(&transaction);
        insert.SetParam(0, kStays + 1 + i);
        insert.SetParam(1, kYear);
        insert.SetParam(2, kUnit);
        insert.SetParam(3, highest + 1);
        insert.Execute(&transaction);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    transaction.Rollback();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Run([&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("BookNumberBench.fdb"), Generate);
        const QString path = options.database;
        bench::Session session(path);
        if (!session.LoggedIn())
            return 1;
        TdmDataBase& module = session.Module();
        constexpr int kRuns = 5;
        double ksiega = 1e300;
        double licznik = 1e300;
        double surowe = 1e300;
        options.database = path;
        // Alternated, so that all meet the same state of the cache.
        for (int run = 0; run < kRuns; ++run) {
            ksiega = std::min(ksiega, Draw(module, true));
            licznik = std::min(licznik, Draw(module, false));
            surowe = std::min(surowe, DrawBare(options));
        }
        std::printf(
            "BookNumberBench: %d pobytów, %d jednostek, %d lat; %d numerów, najlepszy z %d przebiegów\n",
            kStays, kUnits, kYears, kDraws, kRuns);
        std::printf("  księga 'O' (maksimum księgi + licznik) %9.1f ms  %7.3f ms/numer\n", ksiega,
                    ksiega / kDraws);
        std::printf("  sam licznik                            %9.1f ms  %7.3f ms/numer\n", licznik,
                    licznik / kDraws);
        std::printf("  Firebird wprost (FIRST 1 + licznik)    %9.1f ms  %7.3f ms/numer\n", surowe,
                    surowe / kDraws);
        std::printf("  krotność księga / sam licznik          %9.2f\n", ksiega / licznik);
        std::printf("  krotność księga / Firebird wprost      %9.2f\n", ksiega / surowe);
        session.Logout();
        return 0;
    });
}
