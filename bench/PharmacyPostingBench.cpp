// The ward pharmacy's month closing: its side test (the debit and credit of the posting lines of
// the store's accounting documents of a year, summed by account, off-balance accounts left out)
// over a year of posting lines (arguments: the documents, default 24,000 with 20 lines each),
// against the same grouped query run by the client library alone with the balance marks read once.
// Aim: at most 2. The database is made once beside the program.
//
// The posting run of a register month is measured by the tests' own figures only: it runs in its
// window, one document after another through the stock and ledger modules.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/accounting/wZamkniecieMiesiaca.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kRok = 2026;
constexpr int kZaklad = 10;
constexpr int kLinii = 20;
constexpr int kPairs = 5;

int Argument(int index, int full, int small) {
    const QStringList args = QCoreApplication::arguments();
    return args.size() > index ? args.at(index).toInt() : bench::Size(full, small);
}

void Generate(const FbConnectOptions& options, int dokumentow) {
    FbConnection connection;
    connection.Create(options);
    std::fprintf(stderr, "Baza %s: schemat i %d dokumentów po %d pozycji ...\n", qPrintable(options.database),
                 dokumentow, kLinii);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    FbTransaction transaction(connection);
    transaction.Start();
    const auto exec = [&](const QString& sql, const QVariantList& params) {
        bench::Exec(connection, transaction, sql, params);
    };
    // Ten synthetic accounts, the last one off balance.
    for (int k = 1; k <= 10; ++k)
        exec(QStringLiteral("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
                            "BILANS) VALUES (?, ?, 'K', 'S', 0, 0, 'Konto', ?, ?)"),
             {k, kRok, QString::number(100 + k), k == 10 ? QStringLiteral("Z") : QStringLiteral("A")});
    FbStatement naglowek(connection, QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ZAKLAD, ROK, MIESIAC, "
                                                    "TYP, WINIEN, MA, ZATWIERDZIL) VALUES (?, ?, ?, ?, 'E', ?, ?, 1)"));
    FbStatement linia(connection, QStringLiteral("INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, "
                                                 "MIESIAC, KLUCZE, WINIEN, MA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    int klucz = 0;
    for (int d = 1; d <= dokumentow; ++d) {
        const int miesiac = 1 + (d - 1) * 12 / dokumentow;
        const double kwota = 1 + d % 97;
        const QVariantList h = {d, kZaklad, kRok, miesiac, kwota * kLinii / 2, kwota * kLinii / 2};
        for (int p = 0; p < h.size(); ++p)
            naglowek.SetParam(p, h.at(p));
        naglowek.Execute(&transaction);
        for (int l = 1; l <= kLinii; ++l) {
            const int konto = 1 + (d + l) % 10;
            const QVariantList v = {++klucz, d, l, kRok, miesiac,
                                    QStringLiteral(";%1;%2;").arg(konto, 6, 10, QChar(u'0')).arg(l, 6, 10, QChar(u'0')),
                                    l % 2 ? kwota : 0.0, l % 2 ? 0.0 : kwota};
            for (int p = 0; p < v.size(); ++p)
                linia.SetParam(p, v.at(p));
            linia.Execute(&transaction);
        }
    }
    naglowek.Close();
    linia.Close();
    transaction.Commit();
}

// The baseline: the grouped query and the balance marks through the client library.
void Gole(const FbConnectOptions& options, double& winien, double& ma) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement bilans(a.Handle(), t, "SELECT BILANS FROM SkladnikiKont WHERE ROK = ? AND KLUCZ = ?");
    bench::BareStatement sumy(a.Handle(), t,
                              "SELECT P.KLUCZE, SUM(P.WINIEN), SUM(P.MA) FROM DokumentyKsiegowe D JOIN "
                              "PozDokumentowKsiegowych P ON P.DOKUMENT = D.KLUCZ WHERE D.ZAKLAD = ? AND D.ROK = ? "
                              "AND D.MIESIAC BETWEEN 0 AND ? AND D.TYP = 'E' GROUP BY P.KLUCZE");
    sumy.SetInt(0, kZaklad);
    sumy.SetInt(1, kRok);
    sumy.SetInt(2, 12);
    sumy.Execute(t);
    QHash<int, bool> poza;
    winien = ma = 0;
    while (sumy.Fetch()) {
        const int syntetyka = sumy.Text(0).mid(1, 6).toInt();
        auto it = poza.find(syntetyka);
        if (it == poza.end()) {
            bilans.SetInt(0, kRok);
            bilans.SetInt(1, syntetyka);
            bilans.Execute(t);
            bool z = false;
            while (bilans.Fetch())
                z = bilans.Text(0).trimmed() == "Z";
            it = poza.insert(syntetyka, z);
        }
        if (*it)
            continue;
        // The sums of NUMERIC(18,4) come as 64-bit integers of ten-thousandths.
        winien = std::round((winien + double(sumy.Int(1)) / 10000) * 100) / 100;
        ma = std::round((ma + double(sumy.Int(2)) / 10000) * 100) / 100;
    }
    bench::BareAttachment::Commit(t);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Run([] {
        const int dokumentow = Argument(1, 24000, 50);
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("PharmacyPostingBench-%1.fdb").arg(dokumentow),
                                [dokumentow](const FbConnectOptions& o) { Generate(o, dokumentow); });
        TKvnProgram program;
        bench::Session session(options.database, &program);
        if (!session.LoggedIn())
            return 1;
        double nWinien = 0, nMa = 0, gWinien = 0, gMa = 0;
        const bench::Alternated test = bench::Alternate(
            kPairs, [&] { Gole(options, gWinien, gMa); },
            [&] { SumyStronKsiegowan(kZaklad, kRok, 12, QStringLiteral("E"), nWinien, nMa); }, [] {});
        if (nWinien != gWinien || nMa != gMa) {
            std::fprintf(stderr, "Różne sumy: %.2f/%.2f wobec %.2f/%.2f\n", nWinien, nMa, gWinien, gMa);
            return 1;
        }
        std::printf("%d dokumentów po %d pozycji (rok), WN = %.2f, MA = %.2f\n", dokumentow, kLinii, nWinien, nMa);
        bench::PrintRatio("test zgodności stron zamknięcia miesiąca", test, 2.0);
        return 0;
    });
}
