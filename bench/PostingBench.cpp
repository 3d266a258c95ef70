// Posting. A month of journal vouchers (arguments: the documents, default 50,000, and the
// documents of the year already in the register, default 100,000): each new document is numbered
// from its register's series and fed four records (three debits and the credit that balances
// them) that Dekretuj posts, one transaction per document, against the same work through the
// client library alone (the key, the series' counter stepped, the header with its number and
// totals, the four lines, commit). Then the median of one numbered save of a new header in the
// register of the year's documents. The posting runs' documents are deleted between runs, so the
// database made once beside the program stays as it was.
//
// The database runs without synchronous writes: with them every one of the runs' 300,000 commits
// waits for the disk (40-50 ms each on a busy virtual disk, the same on both sides), the run takes
// hours and the figure tells the disk, not the posting. KVN_BENCH_FORCED_WRITES=1 measures with
// them (give fewer documents).

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kRok = 2026, kMiesiac = 5;
// The register's documents of the year live in series of their own kind; the posted month in "PB".
constexpr int kDefinicja = 300, kDefinicjaRoku = 301;
constexpr int kPairs = 3;

int Argument(int index, int full, int small) {
    const QStringList args = QCoreApplication::arguments();
    return args.size() > index ? args.at(index).toInt() : bench::Size(full, small);
}

void Generate(const FbConnectOptions& options, int dokumentowRoku) {
    bench::NewDatabase db(options, QStringLiteral("schemat i %1 dokumentów roku").arg(dokumentowRoku));
    // 201-01, 201-02, 202-01 and the cash account 100.
    const char* konto =
        "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
        "BILANS) VALUES (?, ?, ?, ?, ?, 0, 'Konto', ?, ?)";
    const QVariantList konta[] = {{1, kRok, "P", "S", 0, "", ""},      {10, kRok, "K", "S", 1, "201", "A"},
                                  {11, kRok, "K", "A", 10, "01", ""},  {12, kRok, "K", "A", 10, "02", ""},
                                  {20, kRok, "K", "S", 1, "202", "A"}, {21, kRok, "K", "A", 20, "01", ""},
                                  {90, kRok, "K", "S", 1, "100", "A"}};
    for (const QVariantList& k : konta)
        db.Exec(QString::fromLatin1(konto), k);
    const char* def =
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (?, ?, 'P', ?, ?)";
    db.Exec(QString::fromLatin1(def), {kDefinicja, kRok, "PB", "Polecenia księgowania"});
    db.Exec(QString::fromLatin1(def), {kDefinicjaRoku, kRok, "PR", "Polecenia roku"});
    db.Exec(
        QStringLiteral("INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
                       "STRONA) VALUES (?, ?, 1, 'A', 'K', '100', 'W')"),
        {kDefinicja, kRok});
    FbStatement naglowek(
        db.Connection(),
        QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, "
                       "DEFINICJA, PODMIOT_FINANSOWY, NR_DOKUM, SERIA_NUMERU, DATA_REJ, WINIEN, MA) "
                       "VALUES (?, ?, ?, 'P', 'PR', ?, 0, ?, ?, ?, 0, 0)"));
    for (int i = 1; i <= dokumentowRoku; ++i) {
        const int miesiac = 1 + (i - 1) * 12 / dokumentowRoku;
        const QVariantList v = {i,
                                kRok,
                                miesiac,
                                kDefinicjaRoku,
                                QString::number(i).rightJustified(15, u' '),
                                QStringLiteral("0.%1.%2.-.P.PR").arg(kRok).arg(miesiac),
                                QDate(kRok, miesiac, 10).startOfDay()};
        for (int p = 0; p < v.size(); ++p)
            naglowek.SetParam(p, v.at(p));
        naglowek.Execute(&db.Transaction());
    }
    naglowek.Close();
    db.Commit();
    db.Connection().ExecuteImmediate(
        QStringLiteral("ALTER SEQUENCE DAJ_DOKUMENTYKSIEGOWE_GEN RESTART WITH %1").arg(dokumentowRoku + 1));
}

// The posted month's documents and their lines go, and their series starts again.
void Usun(const FbConnectOptions& options) {
    bench::BareAttachment a(options);
    a.ExecuteImmediate("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT IN (SELECT KLUCZ FROM "
                       "DokumentyKsiegowe WHERE TYP_DOKUM = 'PB')");
    a.ExecuteImmediate("DELETE FROM DokumentyKsiegowe WHERE TYP_DOKUM = 'PB'");
    a.ExecuteImmediate(
        "DELETE FROM NUMERY_SERII WHERE SERIA STARTING WITH 'DOKKS.' AND SERIA CONTAINING '.PB'");
}

KvnCurrency Grosze(int n) {
    return KvnCurrency::FromScaled(n, 2);
}

// The documents module of the year's data, in the posted month, on a register.
struct Modul {
    explicit Modul(int definicja) : dane(0, kRok) {
        modul.SetRoczneDaneFinansowe(&dane);
        modul.SetMiesiac(kMiesiac);
        modul.SetDefinicjaDokKsiegowego(definicja);
    }
    TRoczneDaneFinansowe dane;
    TdmDokumentyKsiegowe modul;
};

// Ours: each document through the module, as a feeding module posts it.
void Nasze(int dokumentow) {
    Modul m(kDefinicja);
    TdmDokumentyKsiegowe& modul = m.modul;
    TOpisDefDokksiegowego definicja(kDefinicja, kRok, QString());
    for (int i = 1; i <= dokumentow; ++i) {
        modul.SetKluczDokumentu(0);
        definicja.WyczyscKsiegowania(false);
        TDaneDoKsiegowania& a = definicja.DaneDoKsiegowania(*definicja.Skladniki.at(0));
        a.Operacja = QStringLiteral("Ksg");
        const KvnCurrency k1 = Grosze(100 + i % 97), k2 = Grosze(250 + i % 13), k3 = Grosze(75);
        a.PozycjaKsiegowania({}, 0, QStringLiteral(";000010;000011;"), 0, 0, 0, {}, k1, {}, {}, {}, {}, {},
                             QStringLiteral("W"));
        a.PozycjaKsiegowania({}, 0, QStringLiteral(";000010;000012;"), 0, 0, 0, {}, k2, {}, {}, {}, {}, {},
                             QStringLiteral("W"));
        a.PozycjaKsiegowania({}, 0, QStringLiteral(";000020;000021;"), 0, 0, 0, {}, k3, {}, {}, {}, {}, {},
                             QStringLiteral("W"));
        a.PozycjaKsiegowania({}, 0, QStringLiteral(";000090;"), 0, 0, 0, {}, k1 + k2 + k3, {}, {}, {}, {}, {},
                             QStringLiteral("M"));
        WTransakcji(&modul, [&] {
            modul.PobierzNumerDokumentu();
            modul.Dekretuj(definicja, 1, false);
        });
    }
}

// The baseline: the same rows through the client library, prepared once.
void Gole(const FbConnectOptions& options, int dokumentow) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement klucz(a.Handle(), t,
                               "SELECT NEXT VALUE FOR DAJ_DOKUMENTYKSIEGOWE_GEN FROM RDB$DATABASE");
    bench::BareStatement licznik(a.Handle(), t,
                                 "UPDATE OR INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES (?, "
                                 "COALESCE((SELECT LICZNIK FROM NUMERY_SERII WHERE SERIA = ?), 0) + 1) "
                                 "MATCHING (SERIA) RETURNING LICZNIK");
    bench::BareStatement naglowek(
        a.Handle(), t,
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, "
        "PODMIOT_FINANSOWY, NR_DOKUM, SERIA_NUMERU, DATA_REJ, WINIEN, MA) VALUES (?, ?, ?, "
        "'P', 'PB', ?, 0, ?, ?, ?, ?, ?)");
    bench::BareStatement linia(
        a.Handle(), t,
        "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, "
        "MA, LPDEFINICJI, DEFINICJA, PODMIOT_FINANSOWY) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, 0)");
    bench::BareAttachment::Commit(t);
    const QByteArray seria = QStringLiteral("DOKKS.0.%1.%2.-.P.PB").arg(kRok).arg(kMiesiac).toUtf8();
    for (int i = 1; i <= dokumentow; ++i) {
        t = a.Start();
        klucz.Execute(t);
        klucz.Fetch();
        const qint64 k = klucz.Int(0);
        while (klucz.Fetch()) {
        }
        licznik.SetText(0, seria);
        licznik.SetText(1, seria);
        licznik.Execute(t);
        const qint64 numer = licznik.Int(0);
        const double k1 = (100 + i % 97) / 100.0, k2 = (250 + i % 13) / 100.0, k3 = 0.75;
        naglowek.SetInt(0, k);
        naglowek.SetInt(1, kRok);
        naglowek.SetInt(2, kMiesiac);
        naglowek.SetInt(3, kDefinicja);
        naglowek.SetText(4, QByteArray::number(numer).rightJustified(15, ' '));
        naglowek.SetText(5, QStringLiteral("0.%1.%2.-.P.PB").arg(kRok).arg(kMiesiac).toUtf8());
        naglowek.SetTimestamp(6, QDate(kRok, kMiesiac, 31).startOfDay());
        naglowek.SetDouble(7, k1 + k2 + k3);
        naglowek.SetDouble(8, k1 + k2 + k3);
        naglowek.Execute(t);
        const struct {
            const char* konto;
            double winien, ma;
        } linie[] = {{";000010;000011;", k1, 0},
                     {";000010;000012;", k2, 0},
                     {";000020;000021;", k3, 0},
                     {";000090;", 0, k1 + k2 + k3}};
        int lp = 0;
        for (const auto& l : linie) {
            linia.SetInt(0, k);
            linia.SetInt(1, ++lp);
            linia.SetInt(2, kRok);
            linia.SetInt(3, kMiesiac);
            linia.SetText(4, l.konto);
            linia.SetDouble(5, l.winien);
            linia.SetDouble(6, l.ma);
            linia.SetInt(7, kDefinicja);
            linia.Execute(t);
        }
        bench::BareAttachment::Commit(t);
    }
}

// One numbered save of a new header in the register of the year, its median in ms.
double ZapisNumerowany(int razy) {
    Modul m(kDefinicjaRoku);
    TdmDokumentyKsiegowe& modul = m.modul;
    std::vector<double> czasy;
    for (int i = 0; i < razy; ++i) {
        modul.SetKluczDokumentu(0);
        QElapsedTimer timer;
        timer.start();
        modul.DokumentyZapisz();
        czasy.push_back(double(timer.nsecsElapsed()) / 1e6);
        modul.DokumentyUsun();
    }
    return bench::Median(czasy);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        const int dokumentow = Argument(1, 50000, 20);
        const int roku = Argument(2, 100000, 200);
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("PostingBench-%1.fdb").arg(roku),
                                [roku](const FbConnectOptions& o) { Generate(o, roku); });
        const bool forcedWrites = qEnvironmentVariable("KVN_BENCH_FORCED_WRITES") == QLatin1String("1");
        {
            FbConnectOptions switching = options;
            switching.forcedWrites = forcedWrites;
            FbConnection switcher;
            switcher.Open(switching);
        }
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        KvnClockScope zegar(QDateTime(QDate(kRok, 6, 17), QTime(9, 30)));
        Usun(options);
        const bench::Alternated dekretacja = bench::Alternate(
            kPairs, [&] { Gole(options, dokumentow); }, [&] { Nasze(dokumentow); }, [&] { Usun(options); });
        Usun(options);
        std::printf("%d dokumentów po 4 zapisy, %d w rejestrze roku%s\n", dokumentow, roku,
                    forcedWrites ? "" : " (bez zapisów synchronicznych)");
        bench::PrintRatio("Dekretuj, dokument na transakcję", dekretacja, 3.0);
        const double zapis = ZapisNumerowany(bench::Small() ? 3 : 51);
        std::printf("%-44s %9.2f ms  (aim <= 50 ms)%s\n", "zapis numerowanego dokumentu (mediana)", zapis,
                    zapis <= 50 ? "" : "  MISSED");
        return 0;
    });
}
