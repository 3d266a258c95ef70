// Posting automata. Closing June with an automaton of 10 definitions over 200 cost centres and
// 1,000,000 posting lines of the year: each definition takes June's debit off the units of its
// cost account (a source template, grouped by unit) at a percentage from an expression, and
// spreads it onto the units of 490: the even definitions by the amounts taken off, the odd ones by
// an auxiliary register of the units. Against the bare SQL of the same work on the client library
// alone: the grouped take-off sums, the coefficient's expression row, the register's rows, and
// the inserts of the take-off and counter-side lines in one transaction. The two run in turn.

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/dmWyrazenia.h"
#include "accounting/oAutomaty.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"

#include <QCoreApplication>
#include <cstdio>
#include <map>

namespace {

constexpr int kRok = 2026;
constexpr int kMiesiac = 6;
constexpr int kDefinicji = 10;
constexpr int kAutomat = 900;
constexpr int kDokument = 5000000;
constexpr int kPairs = 5;
const int kJednostek = bench::Size(200, 10);
const int kLinii = bench::Size(1000000, 5000);

// Cost account d (401 + d) has key 10 + d and its unit u key 10000 * (d + 1) + u; 490's units
// are 500000 + u.

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options, QStringLiteral("schemat, %1 zapisów roku").arg(kLinii));
    db.Exec(
        QStringLiteral(
            "EXECUTE BLOCK (R INTEGER = ?, N INTEGER = ?, J INTEGER = ?) AS DECLARE D INTEGER = 0; "
            "DECLARE U INTEGER; BEGIN "
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS) "
            "VALUES (1, :R, 'P', 'S', 0, 0, 'Plan', '', ''); "
            "WHILE (D <= N) DO BEGIN "
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS) "
            "VALUES (10 + :D, :R, 'K', 'S', 1, 0, 'Koszty', IIF(:D = :N, '490', 401 + :D), 'W'); "
            "U = 1; WHILE (U <= J) DO BEGIN "
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS) "
            "VALUES (IIF(:D = :N, 500000, 10000 * (:D + 1)) + :U, :R, 'A', 'M', 10 + :D, :U, 'Ośrodek', "
            "LPAD(:U, 3, '0'), ''); U = U + 1; END D = D + 1; END "
            "U = 1; WHILE (U <= J) DO BEGIN INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (:U, 'Ośrodek ' || "
            ":U); "
            "INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('ROB', :U, :R, 6, "
            "1 + MOD(:U * 7, 13)); U = U + 1; END END"),
        {kRok, kDefinicji, kJednostek});
    db.Exec(QStringLiteral("INSERT INTO DefEwidencjiPomocniczej (IDENT, TYP) VALUES ('ROB', 'M')"));
    db.Exec(QStringLiteral(
                "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (300, ?, 'P', "
                "'PK', 'Polecenia księgowania')"),
            {kRok});
    // The year's lines: the months in turn, within each the cost accounts, within each the units.
    db.Exec(
        QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?, J INTEGER = ?, R INTEGER = ?, K INTEGER = ?) AS DECLARE I "
            "INTEGER = 0; "
            "DECLARE M INTEGER; DECLARE D INTEGER; DECLARE U INTEGER; BEGIN WHILE (I < N) DO BEGIN "
            "M = 1 + MOD(I, 12); D = MOD(I / 12, :K); U = 1 + MOD(I / (12 * :K), :J); "
            "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, "
            "WINIEN, MA, PODMIOT_FINANSOWY) VALUES (1 + :I / 100, 1 + MOD(:I, 100), :R, :M, ';' || "
            "LPAD(10 + :D, 6, '0') || ';' || LPAD(10000 * (:D + 1) + :U, 6, '0') || ';', 'M', :U, "
            "MOD(:I, 997) + 0.25, IIF(MOD(:I, 5) = 0, MOD(:I, 101), 0), 0); I = I + 1; END END"),
        {kLinii, kJednostek, kRok, kDefinicji});
    db.Exec(QStringLiteral(
                "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, DEFINICJA, "
                "PODMIOT_FINANSOWY, DATA_REJ, WINIEN, MA) VALUES (?, ?, ?, 'P', 'PK', 300, 0, ?, 0, 0)"),
            {kDokument, kRok, kMiesiac, QDate(kRok, kMiesiac, 30).startOfDay()});
    // The automaton: each definition's percentage from an expression.
    db.Exec(QStringLiteral(
                "INSERT INTO AutomatyPK (KLUCZ, ROK, PODMIOT_FINANSOWY, NAZWA) VALUES (?, ?, 0, 'Czerwiec')"),
            {kAutomat, kRok});
    for (int d = 0; d < kDefinicji; ++d) {
        db.Exec(QStringLiteral(
                    "INSERT INTO Wyrazenia (ROK, KLUCZ, OPERACJA, IDENT, STRONA, POCZ_OKRESU, KON_OKRESU, "
                    "WSPOLCZYNNIK, ZAOKRAGLENIE) VALUES (?, ?, 'CNST', ?, 'W', ?, ?, ?, 2)"),
                {kRok, 100 + d, QStringLiteral("P%1").arg(d), QString(3, u'?'), QString(3, u'?'),
                 QString::number(90 + d)});
        const int klucz = kAutomat * 100 + d + 1;
        db.Exec(QStringLiteral(
                    "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, AUTOMATPK, LP, TYP, RODZAJ, NAZWA, "
                    "SZABLON, TYPDOTYCZY, STRONA, DANE) VALUES (?, ?, ?, ?, 'A', 'M_W', ?, ?, 'M', 'M', ?)"),
                {klucz, kRok, kAutomat, d + 1, QStringLiteral("Rozliczenie %1").arg(401 + d),
                 QStringLiteral("%1-").arg(401 + d) + QString(3, u'?'),
                 QStringLiteral("[Wyksiegowanie]\r\nProcent=P%1\r\n").arg(d)});
        db.Exec(QStringLiteral(
                    "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
                    "TYPDOTYCZY, STRONA, DANE) VALUES (?, ?, 1, 'A', ?, ?, 'M', 'W', ?)"),
                {klucz, kRok, d % 2 ? QStringLiteral("KEM") : QStringLiteral("WWK"),
                 QStringLiteral("490-") + QString(3, u'?'),
                 QStringLiteral("[Dekretacja]\r\nEwidencjaPomocnicza=ROB\r\n")});
    }
    db.Commit();
    FbConnection statystyki;
    statystyki.Open(options);
    bench::UpdateIndexStatistics(statystyki);
}

// The same closing on the client library alone.
void Gole(bench::BareAttachment& a) {
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement sumy(a.Handle(), t,
                              "SELECT klucze, typDotyczy, dotyczy, CAST(SUM(winien) AS NUMERIC(18,2)), "
                              "CAST(SUM(ma) AS NUMERIC(18,2)) "
                              "FROM PozDokumentowKsiegowych WHERE (Podmiot_finansowy IS NULL OR "
                              "Podmiot_finansowy = 0) AND rok = ? AND "
                              "miesiac >= ? AND miesiac <= ? AND klucze STARTING WITH ? AND typDotyczy = 'M' "
                              "GROUP BY klucze, typDotyczy, "
                              "dotyczy HAVING SUM(winien) <> 0 OR SUM(ma) <> 0");
    bench::BareStatement wsp(
        a.Handle(), t,
        "SELECT CAST(WSPOLCZYNNIK AS NUMERIC(18,4)) FROM Wyrazenia WHERE ROK = ? AND IDENT = ?");
    bench::BareStatement ewidencja(
        a.Handle(), t,
        "SELECT zaklad, CAST(ilosc AS NUMERIC(18,4)) FROM EwidencjaPomocnicza WHERE "
        "ident = 'ROB' AND rok = ? AND miesiac >= ? AND miesiac <= ?");
    bench::BareStatement linia(
        a.Handle(), t,
        "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, TYP, DEFINICJA, "
        "AUTOMATPK, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, WINIEN, MA, "
        "PODMIOT_FINANSOWY) VALUES (?, ?, ?, ?, 'P', ?, ?, ?, ?, 'M', ?, ?, ?, ?, 0)");
    int lp = 0;
    qint64 razem = 0;
    for (int d = 0; d < kDefinicji; ++d) {
        wsp.SetParams({kRok, QStringLiteral("P%1").arg(d)});
        wsp.Execute(t);
        const qint64 procent = wsp.Fetch() ? wsp.Int(0) : 10000 * 100;
        sumy.SetParams({kRok, kMiesiac, kMiesiac, QStringLiteral(";%1;").arg(10 + d, 6, 10, QChar(u'0'))});
        sumy.Execute(t);
        std::map<int, qint64> zdjete;
        const auto wstaw = [&](int dotyczy, const QString& klucze, qint64 grosze, bool winien) {
            linia.SetParams({kDokument, ++lp, kRok, kMiesiac, kAutomat * 100 + d + 1, kAutomat, d + 1, klucze,
                             dotyczy, QStringLiteral("Rozliczenie"), winien ? double(grosze) / 100 : 0.0,
                             winien ? 0.0 : double(grosze) / 100});
            linia.Execute(t);
        };
        while (sumy.Fetch()) {
            const int dotyczy = int(sumy.Int(2));
            // The coefficient of a fresh calculation per unit, as the automaton asks it.
            const qint64 grosze = (sumy.Int(3) * procent + 500000) / 1000000;
            if (grosze == 0)
                continue;
            zdjete[dotyczy] = grosze;
            wstaw(dotyczy, QString::fromUtf8(sumy.Text(0)), grosze, false);
        }
        qint64 suma = 0;
        for (const auto& [u, g] : zdjete)
            suma += g;
        std::map<int, qint64> czesci;
        if (d % 2) {
            ewidencja.SetParams({kRok, kMiesiac, kMiesiac});
            ewidencja.Execute(t);
            std::map<int, qint64> ilosci;
            qint64 wszystkie = 0;
            while (ewidencja.Fetch())
                wszystkie += (ilosci[int(ewidencja.Int(0))] = ewidencja.Int(1));
            qint64 reszta = suma;
            for (const auto& [u, i] : ilosci)
                reszta -= (czesci[u] = suma * i / wszystkie);
            czesci.begin()->second += reszta;
        } else {
            czesci = zdjete;
        }
        for (const auto& [u, g] : czesci)
            wstaw(u,
                  QStringLiteral(";%1;%2;")
                      .arg(10 + kDefinicji, 6, 10, QChar(u'0'))
                      .arg(500000 + u, 6, 10, QChar(u'0')),
                  g, true);
        razem += suma;
    }
    bench::BareStatement naglowek(a.Handle(), t,
                                  "UPDATE DokumentyKsiegowe SET WINIEN = ?, MA = ? WHERE KLUCZ = ?");
    naglowek.SetParams({double(razem) / 100, double(razem) / 100, kDokument});
    naglowek.Execute(t);
    bench::BareAttachment::Commit(t);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("AutomatBench-%1.fdb").arg(kLinii),
                                [](const FbConnectOptions& o) { Generate(o); });
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        RejestrujModulWyrazen();
        KvnClockScope zegar(QDateTime(QDate(kRok, 7, 2), QTime(8, 0)));
        TRoczneDaneFinansowe dane(0, kRok);
        TdmDokumentyKsiegowe modul;
        modul.SetRoczneDaneFinansowe(&dane);
        modul.SetMiesiac(kMiesiac);
        modul.SetDefinicjaDokKsiegowego(300);
        TOpisAutomatu automat(kAutomat, kRok);
        bench::BareAttachment bare(options);
        const auto wyczysc = [&] {
            bare.ExecuteImmediate(QStringLiteral("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT = %1")
                                      .arg(kDokument)
                                      .toUtf8()
                                      .constData());
            bare.ExecuteImmediate(
                QStringLiteral("UPDATE DokumentyKsiegowe SET WINIEN = 0, MA = 0 WHERE KLUCZ = %1")
                    .arg(kDokument)
                    .toUtf8()
                    .constData());
        };
        const auto nasze = [&] {
            modul.SetKluczDokumentu(kDokument);
            modul.WykonajAutomat(automat);
        };
        // One run first, so that both sides find the engine's pages as the next closing would.
        wyczysc();
        nasze();
        FbConnection licz;
        licz.Open(options);
        FbStatement ile(licz,
                        QStringLiteral("SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = ?"));
        ile.SetParam(0, kDokument);
        ile.Execute();
        const int linii = ile.Fetch() ? ile.Value(0).toInt() : 0;
        ile.Close();
        const bench::Alternated figura = bench::Alternate(
            kPairs, [&] { Gole(bare); }, nasze, wyczysc);
        std::printf("%d definicji, %d ośrodków, %d zapisów roku, %d linii zamknięcia%s\n", kDefinicji,
                    kJednostek, kLinii, linii, modul.Pominiete().empty() ? "" : "  POMINIĘTE");
        bench::PrintRatio("zamknięcie miesiąca automatem", figura, 3.0);
        return modul.Pominiete().empty() ? 0 : 1;
    });
}
