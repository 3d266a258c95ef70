// The register of prescription-number pools over 1,000,000 prescription headers: the pools with
// their calculated columns (each pool's used numbers as its headers' triggers keep them, the
// doctor's name read) against the same pools without their calculated columns, in one run (aim: at
// most 3 times). Beside them, the client library alone reading the pools with their kept counts in
// one statement, and the same counts taken over each pool's range: what counting costs by itself.
// The runs alternate; the database is made once beside the program.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

constexpr int kDoctors = 50;
const int kPools = bench::Size(2000, 20);
const int kPoolSize = bench::Size(500, 20);
const int kHeaders = kPools * kPoolSize;

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    FbStatement doctor(db.Connection(),
                       QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL, AKTYWNA) "
                                      "VALUES (?, ?, 'Jan', 'L', '1234567', 'T')"));
    for (int d = 1; d <= kDoctors; ++d)
        db.Put(doctor, {1000 + d, QStringLiteral("Lekarz%1").arg(d)});
    FbStatement pool(
        db.Connection(),
        QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, "
                       "DATA, TYPRECEPTY, POCZATEK) VALUES (?, '05', ?, ?, ?, ?, ?, '8', '02')"));
    for (int p = 0; p < kPools; ++p) {
        const double start = 1000000.0 + double(p) * kPoolSize;
        db.Put(pool, {p + 1, 1001 + p % kDoctors, start, start + kPoolSize - 1, start + kPoolSize,
                      QDateTime(QDate(2020, 1, 1).addDays(p), QTime())});
    }
    FbStatement header(db.Connection(),
                       QStringLiteral("INSERT INTO NaglowekRecepty (KLUCZ, PACJENT, LEKARZ, LP, NR_NFZ, "
                                      "DATAWYSTAWIENIA) VALUES (?, ?, ?, 1, ?, ?)"));
    for (int h = 0; h < kHeaders; ++h) {
        const int p = h / kPoolSize;
        db.Put(header, {h + 1, 1 + h % 20000, 1001 + p % kDoctors, 1000000.0 + h,
                        QDateTime(QDate(2020, 1, 1).addDays(h / 300), QTime())});
        if (h % 100000 == 99999) {
            db.Transaction().CommitRetaining();
            std::fprintf(stderr, "  %d nagłówków\n", h + 1);
        }
    }
    db.Commit();
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("PrescriptionPoolsBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        bench::RequiredSession session(path, &program);
        constexpr int kPairs = 5;
        bench::BareAttachment bare(options);

        int rows = 0;
        qint64 used = 0;
        const auto withColumns = [&] {
            TdmRecepty dm;
            dm.NumeryReceptDoEdycji();
            dm.NumeryReceptOtworz(0, 0);
            KvnDataSet& pools = *dm.NumeryRecept();
            rows = pools.RecordCount();
            used = 0;
            for (pools.First(); !pools.Eof(); pools.Next())
                used += pools.FieldByName(QStringLiteral("Wykorzystano")).AsInteger();
        };
        const auto plain = [&] {
            TdmRecepty dm;
            dm.NumeryReceptOtworz(0, 0);
            KvnDataSet& pools = *dm.NumeryRecept();
            for (pools.First(); !pools.Eof(); pools.Next()) {
            }
        };
        const auto grouped = [&] {
            bench::BareRows(bare, QStringLiteral("SELECT P.*, (SELECT COUNT(*) FROM NaglowekRecepty N WHERE "
                                                 "N.Nr_NFZ BETWEEN P.Nr_start AND P.Nr_end) AS Wykorzystano "
                                                 "FROM NumeryRecept P ORDER BY P.Nr_start"));
        };
        const auto kept = [&] {
            bench::BareRows(
                bare, QStringLiteral("SELECT P.*, W.Wykorzystano FROM NumeryRecept P LEFT JOIN "
                                     "NumeryRecept_Wykorzystanie W ON W.Lp = P.Lp ORDER BY P.Nr_start"));
        };
        const bench::Alternated columns = bench::Alternate(kPairs, plain, withColumns);
        const bench::Alternated joined = bench::Alternate(kPairs, kept, withColumns);
        const bench::Alternated counting = bench::Alternate(kPairs, grouped, withColumns);

        std::printf("PrescriptionPoolsBench: %d pul, %d nagłówków (%lld wykorzystanych), mediana z %d par\n",
                    rows, kHeaders, static_cast<long long>(used), kPairs);
        bench::PrintRatio("pools with counts / without", columns, 3);
        bench::PrintRatio("pools with counts / library's join of kept counts", joined);
        bench::PrintRatio("pools with counts / library's counting query", counting);
        bench::PrintCounts("pools with counts, one more run", withColumns);
        if (used != kHeaders)
            return 2;
        return 0;
    });
}
