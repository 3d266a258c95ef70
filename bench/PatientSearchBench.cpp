// The patient search of the register on 1,000,000 patients: the look-up's surname, surname and
// first name, PESEL prefix and phone searches, each timed from the call to an open dataset, with
// the search indexes active and inactive (the same statements, columns and rows on bare table
// scans). The two sides take turns in rounds, the indexes switched between them, so that the rest
// of the machine falls on both alike; a round's figure with the indexes is the median of its runs,
// and the ratio given is the median of the rounds' ratios. The database is made once beside the
// program and kept.

#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/Pesel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int kPatients = bench::Size(1000000, 2000);
const int kSurnames = bench::Size(5000, 100);

const QStringList kSearchIndexes = {
    QStringLiteral("PACJENCI_NAZWISKO"),
    QStringLiteral("PACJENCI_NAZWISKO_UP"),
    QStringLiteral("PACJENCI_IMIE"),
    QStringLiteral("PACJENCI_IMIE_UP"),
    QStringLiteral("PACJENCI_PESEL"),
    QStringLiteral("PACJENCI_PESEL_UP"),
    QStringLiteral("PACJENCI_NUMER_UP"),
    QStringLiteral("PACJENCI_DOWOD_UP"),
    QStringLiteral("PACJENCI_ADRMIEJSCOWOSC_UP"),
    QStringLiteral("PACJENCI_ADRULICA_UP"),
    QStringLiteral("TELEFONY_DOTYCZY"),
    QStringLiteral("TELEFONY_FRAGMENTY_FRAGMENT"),
};

QString Pesel(const QDate& born, int serial, bool male) {
    return KvnTestPesel::Pesel(born, (serial % 1000) * 10 + (serial % 5) * 2 + (male ? 1 : 0));
}

// 5,000 surnames of Polish syllables, Polish letters among them.
QStringList Surnames() {
    const QStringList heads = {
        QStringLiteral("Łuk"), QStringLiteral("Kow"), QStringLiteral("Now"), QStringLiteral("Wiś"),
        QStringLiteral("Wój"), QStringLiteral("Kam"), QStringLiteral("Lew"), QStringLiteral("Zie"),
        QStringLiteral("Szy"), QStringLiteral("Woź"), QStringLiteral("Dąb"), QStringLiteral("Koz"),
        QStringLiteral("Jan"), QStringLiteral("Maz"), QStringLiteral("Kwi"), QStringLiteral("Kac"),
        QStringLiteral("Pio"), QStringLiteral("Gra"), QStringLiteral("Paw"), QStringLiteral("Mic"),
        QStringLiteral("Kró"), QStringLiteral("Wie"), QStringLiteral("Jab"), QStringLiteral("Maj"),
        QStringLiteral("Ols"), QStringLiteral("Jaw"), QStringLiteral("Mal"), QStringLiteral("Wit"),
        QStringLiteral("Str"), QStringLiteral("Żak"), QStringLiteral("Źre"), QStringLiteral("Ślu"),
        QStringLiteral("Ćwi"), QStringLiteral("Bąk"), QStringLiteral("Gór"), QStringLiteral("Sęk"),
        QStringLiteral("Róż"), QStringLiteral("Pęk"), QStringLiteral("Chm"), QStringLiteral("Brz"),
    };
    const QStringList middles = {QStringLiteral("a"), QStringLiteral("e"), QStringLiteral("o"),
                                 QStringLiteral("i"), QStringLiteral("y"), QStringLiteral("ą"),
                                 QStringLiteral("ę"), QStringLiteral("ó"), QStringLiteral("u"),
                                 QStringLiteral("ał")};
    const QStringList tails = {QStringLiteral("ski"),   QStringLiteral("ska"),   QStringLiteral("wicz"),
                               QStringLiteral("czyk"),  QStringLiteral("ak"),    QStringLiteral("ek"),
                               QStringLiteral("ik"),    QStringLiteral("ński"),  QStringLiteral("cka"),
                               QStringLiteral("owski"), QStringLiteral("owska"), QStringLiteral("ewicz"),
                               QStringLiteral("iak")};
    QStringList names;
    for (const QString& head : heads)
        for (const QString& middle : middles)
            for (const QString& tail : tails)
                if (names.size() < kSurnames)
                    names << head + middle + tail;
    return names;
}

const QStringList kFirstNames = {
    QStringLiteral("Jan"),       QStringLiteral("Anna"),       QStringLiteral("Piotr"),
    QStringLiteral("Maria"),     QStringLiteral("Paweł"),      QStringLiteral("Katarzyna"),
    QStringLiteral("Tomasz"),    QStringLiteral("Małgorzata"), QStringLiteral("Łukasz"),
    QStringLiteral("Agnieszka"), QStringLiteral("Michał"),     QStringLiteral("Barbara"),
    QStringLiteral("Marcin"),    QStringLiteral("Ewa"),        QStringLiteral("Jakub"),
    QStringLiteral("Zofia"),     QStringLiteral("Adam"),       QStringLiteral("Joanna"),
    QStringLiteral("Jerzy"),     QStringLiteral("Żaneta"),
};

// A skewed pick: a few surnames are very common, most are rare.
int Skewed(QRandomGenerator& random, int count) {
    const double u = random.generateDouble();
    return std::min(count - 1, int(std::floor(std::pow(u, 3.0) * count)));
}

// Only the indexes not yet in the wanted state: making an active index active builds it anew.
void SetIndexes(FbConnection& connection, bool active) {
    for (const QString& index : kSearchIndexes) {
        FbStatement state(connection,
                          QStringLiteral("SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES "
                                         "WHERE RDB$INDEX_NAME = :n"));
        state.SetParam(0, index);
        state.Execute();
        const bool inactive = state.Fetch() && state.Value(0).toInt() != 0;
        state.Close();
        if (inactive == active)
            connection.ExecuteImmediate(
                QStringLiteral("ALTER INDEX %1 %2")
                    .arg(index, active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
    }
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options, QString(), bench::NewDatabase::kLater);
    SetIndexes(db.Connection(), false);
    db.Connection().ExecuteImmediate(QStringLiteral("ALTER INDEX PACJENCI_NUMER INACTIVE"));

    const QStringList surnames = Surnames();
    QRandomGenerator random(20261218);
    db.Begin();
    FbStatement patient(
        db.Connection(),
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NUMER, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, "
                       "ADRMIEJSCOWOSC, ADRULICA, AKTYWNY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'T')"));
    FbStatement phone(
        db.Connection(),
        QStringLiteral("INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON, SMSY) VALUES (?, 'C', ?, 'T')"));
    const QDate first(1930, 1, 1);
    for (int key = 1; key <= kPatients; ++key) {
        QString surname = surnames.at(Skewed(random, int(surnames.size())));
        if (random.bounded(5) == 0)
            surname = surname.toUpper();
        const QString firstName = kFirstNames.at(random.bounded(int(kFirstNames.size())));
        const bool male = !firstName.endsWith(u'a');
        const QDate born = first.addDays(random.bounded(33000));
        const QVariantList values = {key,
                                     QString::number(key),
                                     surname,
                                     firstName,
                                     Pesel(born, key, male),
                                     male ? QStringLiteral("M") : QStringLiteral("K"),
                                     QDateTime(born, QTime()),
                                     QStringLiteral("Kraków"),
                                     QStringLiteral("Ulica %1").arg(random.bounded(400))};
        for (int i = 0; i < values.size(); ++i)
            patient.SetParam(i, values.at(i));
        patient.Execute(&db.Transaction());
        for (int n = random.bounded(10) < 2 ? 2 : 1; n > 0; --n) {
            phone.SetParam(0, key);
            phone.SetParam(1, QString::number(500000000 + random.bounded(300000000)));
            phone.Execute(&db.Transaction());
        }
        if (key % 50000 == 0) {
            db.Transaction().CommitRetaining();
            std::fprintf(stderr, "  %d pacjentów\n", key);
        }
    }
    patient.Close();
    phone.Close();
    db.Commit();
    std::fprintf(stderr, "Budowa indeksów ...\n");
    db.Connection().ExecuteImmediate(QStringLiteral("ALTER INDEX PACJENCI_NUMER ACTIVE"));
    SetIndexes(db.Connection(), true);
    db.Connection().ExecuteImmediate(
        QStringLiteral("INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES ('PACJENCI.NUMER', %1)")
            .arg(kPatients));
}

struct Query {
    const char* name;
    QString words;
    QString kind;
    QString value;
};

struct Result {
    double medianMs = 0;
    int rows = 0;
};

Result Measure(const QString& database, const Query& query, int runs) {
    TdmDataBase module;
    if (!bench::Login(module, database))
        std::exit(1);
    TdmDataBase::SetGlobal(&module);
    Result result;
    {
        TdmPacjenci dm;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            TKvnOpenDataObject o;
            o.SetState(QStringLiteral("SZUKANIE"));
            o.FieldByName(QStringLiteral("NazwiskoImie"))->SetAsString(query.words);
            o.FieldByName(QStringLiteral("Rodzaj"))->SetAsString(query.kind);
            o.FieldByName(QStringLiteral("Pozostale"))->SetAsString(query.value);
            dm.PacjenciWyczysc();
            QElapsedTimer timer;
            timer.start();
            dm.PacjenciOtworz(o);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            result.rows = dm.Pacjenci()->RecordCount();
        }
        std::sort(times.begin(), times.end());
        result.medianMs = times.at(times.size() / 2);
    }
    module.LogoutDataBase(module.ConnectionId(), module.UserKey(), false);
    TdmDataBase::SetGlobal(nullptr);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("PatientSearchBench.fdb"), Generate);
        const QString path = options.database;
        {
            // A database made by an older build gets the scripts it lacks; a run broken off while
            // the indexes were inactive leaves them so: switch them on.
            FbConnection connection;
            connection.Open(options);
            FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
            SetIndexes(connection, true);
        }
        const Query queries[] = {
            {"nazwisko, 3 litery", QStringLiteral("chm"), {}, {}},
            {"nazwisko i imię", QStringLiteral("kowa jan"), {}, {}},
            {"PESEL, 6 cyfr", {}, QStringLiteral("PESEL"), QStringLiteral("650412")},
            {"telefon, 4 cyfry", {}, QStringLiteral("TELEFON"), QStringLiteral("4321")},
        };
        constexpr size_t kQueries = std::size(queries);
        // The surname search is the look-up's everyday one; the others are printed beside it.
        constexpr double kAim = 20;
        const int rounds = bench::Size(5, 1);
        const int runsWith = bench::Size(5, 1);
        std::vector<double> with[kQueries];
        std::vector<double> without[kQueries];
        std::vector<double> ratios[kQueries];
        int rows[kQueries] = {};
        const auto indexes = [&](bool active) {
            FbConnection connection;
            connection.Open(options);
            SetIndexes(connection, active);
        };
        for (int round = 0; round < rounds; ++round) {
            indexes(true);
            Result withRound[kQueries];
            for (size_t i = 0; i < kQueries; ++i)
                withRound[i] = Measure(path, queries[i], runsWith);
            indexes(false);
            for (size_t i = 0; i < kQueries; ++i) {
                const Result bare = Measure(path, queries[i], 1);
                // Both sides must give the same answer, or the comparison says nothing.
                if (bare.rows != withRound[i].rows) {
                    indexes(true);
                    std::fprintf(stderr, "%s: %d wierszy z indeksami, %d bez nich\n", queries[i].name,
                                 withRound[i].rows, bare.rows);
                    return 1;
                }
                rows[i] = bare.rows;
                with[i].push_back(withRound[i].medianMs);
                without[i].push_back(bare.medianMs);
                ratios[i].push_back(bare.medianMs / withRound[i].medianMs);
            }
        }
        indexes(true);
        std::printf(
            "PatientSearchBench: %d pacjentów; %d rund na przemian, w rundzie mediana z %d przebiegów z "
            "indeksami i jeden bez nich\n",
            kPatients, rounds, runsWith);
        for (size_t i = 0; i < kQueries; ++i) {
            const double ratio = bench::Median(ratios[i]);
            std::printf("  %-20s %8d wierszy  %9.1f ms  bez indeksów %9.1f ms  krotność %6.1f",
                        queries[i].name, rows[i], bench::Median(with[i]), bench::Median(without[i]), ratio);
            if (i == 0)
                std::printf("  (cel >= %.0fx)%s", kAim, ratio >= kAim ? "" : "  MISSED");
            std::printf("  [");
            for (double r : ratios[i])
                std::printf(" %.1f", r);
            std::printf(" ]\n");
        }
        return 0;
    });
}
