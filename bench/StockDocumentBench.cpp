// The two one-button works of the pharmacy's stock-document windows against the client library
// alone doing the same line writes, in one run each: the import of a 300-line issue transfer of
// the hospital pharmacy into the ward's receipt transfer (ImportMM: per line the ward's batch
// looked up or made, the receipt line with its stock update), and the write-off of 200 expired
// stock records onto an issue document (ZdjeciePrzeterminowanych: per record the issue line taking
// its batch). The baseline runs, per line in one transaction for the whole document, the stock
// record's insert or look-up, the line's insert, the batch's and link's writes for an issue, the
// stock record's, the document's and the month's update, with prepared statements. Aim: at most 3
// times, each under 5 s. The lines, batches and records made go between runs; the database is
// made once beside the program.

#include "accounting/oFinanse.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnStatementCount.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/fObrotyApteczki.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr int kMagazyn = 10;
constexpr int kApteka = 11;
constexpr int kMMMinus = 1;
constexpr int kMMPlus = 2;
constexpr int kIR = 3;
constexpr int kBO = 4;
const int kLinieMM = bench::Size(300, 30);
const int kPrzeterminowane = bench::Size(200, 20);
constexpr int kRuns = 5;
// Keys of the stock records: the pharmacy's sources, the ward's expired ones, those made by runs.
constexpr int kZrodla = 1000;
constexpr int kWygasle = 5000;
constexpr int kNowe = 9000000;

QDate Dzien() {
    return QDate::currentDate();
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options, QString(), bench::NewDatabase::kLater);
    // The records and lines the runs make draw keys above those written here.
    for (const char* sekwencja : {"DAJ_WMAGAZYNIE_GEN", "DAJ_POZYCJAOBROTU_GEN"})
        db.Connection().ExecuteImmediate(
            QStringLiteral("ALTER SEQUENCE %1 RESTART WITH 1000000").arg(QLatin1String(sekwencja)));
    db.Begin();
    const QDate d = Dzien();
    db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Apteczka', 'O')"));
    db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (11, "
                           "'Apteka', 'T', 'T', 'T')"));
    db.Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, NAZWA, JM) VALUES (1, 'L', 'Lek', 'mg')"));
    const auto naglowek = [&](int klucz, int zaklad, int przyj, const char* kier, const char* typ) {
        db.Exec(
            QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, TYP, "
                           "PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM, DATA_WYST, KOREKTA, PRZYCHOD, "
                           "ROZCHOD) VALUES (?, ?, ?, ?, ?, 'L', ?, ?, 'XXX', ?, ?, 'N', 0, 0)"),
            {klucz, zaklad, przyj > 0 ? QVariant(przyj) : QVariant(), d.year(), d.month(),
             QString::fromLatin1(kier), QString::fromLatin1(typ), QString::number(klucz).rightJustified(15),
             QDateTime(d, QTime(8, 0))});
    };
    naglowek(kMMMinus, kApteka, kMagazyn, "-", "MM-");
    naglowek(kMMPlus, kMagazyn, kApteka, "+", "MM+");
    naglowek(kIR, kMagazyn, 0, "-", "IR");
    naglowek(kBO, kMagazyn, 0, "+", "BO");
    FbStatement produkt(db.Connection(),
                        QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, "
                                       "ILOSC_W_OPAK, ILOSC_J_MIARY, DAWKA) VALUES (?, 1, ?, 10, 1, 1)"));
    FbStatement stan(db.Connection(),
                     QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, "
                                    "WARTOSC, CENA, SERIA, DATA_WAZNOSCI) VALUES (?, ?, ?, 1, ?, ?, 2, "
                                    "?, ?)"));
    FbStatement linia(
        db.Connection(),
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                       "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, "
                       "ZDJETO_ILOSCI, ZDJETO_WARTOSCI, ORYGILOSC, ORYGWARTOSC) VALUES (?, ?, ?, ?, "
                       "1, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"));
    const auto ustaw = [](FbStatement& s, const QVariantList& p) {
        for (int i = 0; i < p.size(); ++i)
            s.SetParam(i, p.at(i));
    };
    int klucz = 100000;
    for (int n = 0; n < kLinieMM; ++n) {
        ustaw(produkt, {n + 1, QStringLiteral("Lek %1").arg(n + 1)});
        produkt.Execute(&db.Transaction());
        ustaw(stan, {kZrodla + n, kApteka, n + 1, 0, 0, QStringLiteral("S%1").arg(n),
                     QDateTime(d.addYears(1), {})});
        stan.Execute(&db.Transaction());
        ustaw(linia, {++klucz, kMMMinus, n + 1, QStringLiteral("-"), kZrodla + n, 3, 6, QVariant(),
                      QVariant(), QVariant()});
        linia.Execute(&db.Transaction());
    }
    for (int n = 0; n < kPrzeterminowane; ++n) {
        ustaw(stan, {kWygasle + n, kMagazyn, 1 + n % kLinieMM, 4, 8, QStringLiteral("W%1").arg(n),
                     QDateTime(d.addDays(-1 - n % 30), {})});
        stan.Execute(&db.Transaction());
        ++klucz;
        ustaw(linia, {klucz, kBO, n + 1, QStringLiteral("+"), kWygasle + n, 4, 8, klucz, 4, 8});
        linia.Execute(&db.Transaction());
    }
    db.Commit();
    bench::UpdateIndexStatistics(db.Connection());
}

struct Baza {
    bench::BareAttachment& c;
    void Przywroc() {
        c.ExecuteImmediate("DELETE FROM ListaPrzychodowDlaRozchodu");
        c.ExecuteImmediate("DELETE FROM PozycjaObrotu WHERE OBROTYMAGAZYNU IN (2, 3)");
        c.ExecuteImmediate("DELETE FROM ObrotyMiesieczne");
        c.ExecuteImmediate("DELETE FROM WMagazynie WHERE ZAKLAD = 10 AND (KLUCZ < 5000 OR KLUCZ >= 6000)");
        c.ExecuteImmediate(
            "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 0, ZDJETO_WARTOSCI = 0, JEST_ZERO = NULL "
            "WHERE OBROTYMAGAZYNU = 4");
        c.ExecuteImmediate("UPDATE WMagazynie SET ILOSC = 4, WARTOSC = 8, CENA = 2 WHERE ZAKLAD = 10");
        c.ExecuteImmediate("UPDATE ObrotyMagazynu SET PRZYCHOD = 0, ROZCHOD = 0, DOKUMENT_MM = NULL "
                           "WHERE KLUCZ IN (2, 3)");
    }
};

// The statements the last bare run executed.
int g_bareStatements = 0;

// The transfer's line writes by the library alone: one transaction, statements prepared once.
void BareImport(bench::BareAttachment& c) {
    int wykonane = 0;
    Firebird::ITransaction* t = c.Start();
    bench::BareStatement zrodlo(
        c.Handle(), t,
        "SELECT P.POZYCJA, P.ILOSC, P.WARTOSC, W.PRODUKT, W.SERIA FROM PozycjaObrotu P "
        "JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE WHERE P.OBROTYMAGAZYNU = 1 ORDER BY "
        "P.POZYCJA");
    bench::BareStatement szukaj(
        c.Handle(), t,
        "SELECT FIRST 1 KLUCZ FROM WMagazynie WHERE ZAKLAD = 10 AND PRODUKT = ? AND SERIA = ?");
    bench::BareStatement stan(
        c.Handle(), t,
        "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC, CENA) "
        "VALUES (?, 10, ?, 1, ?, 0, 0, 0)");
    bench::BareStatement linia(
        c.Handle(), t,
        "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
        "WMAGAZYNIE, ILOSC, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, "
        "ZDJETO_WARTOSCI) VALUES (?, 2, ?, '+', 1, ?, ?, ?, ?, ?, ?, 0, 0)");
    bench::BareStatement naStan(
        c.Handle(), t, "UPDATE WMagazynie SET ILOSC = ILOSC + ?, WARTOSC = WARTOSC + ? WHERE KLUCZ = ?");
    bench::BareStatement naglowek(c.Handle(), t,
                                  "UPDATE ObrotyMagazynu SET PRZYCHOD = PRZYCHOD + ? WHERE KLUCZ = 2");
    bench::BareStatement miesiac(
        c.Handle(), t,
        "UPDATE OR INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD, "
        "WPRZYCHOD) VALUES (?, ?, ?, ?, ?) MATCHING (WMAGAZYNIE, ROK, MIESIAC)");
    struct Wiersz {
        int pozycja, produkt;
        double ilosc, wartosc;
        std::string seria;
    };
    std::vector<Wiersz> wiersze;
    zrodlo.Execute(t);
    ++wykonane;
    while (zrodlo.Fetch())
        wiersze.push_back({int(zrodlo.Int(0)), int(zrodlo.Int(3)), zrodlo.Double(1), zrodlo.Double(2),
                           zrodlo.Text(4).toStdString()});
    qint64 klucz = kNowe + 100000;
    qint64 nowyStan = kNowe;
    for (const Wiersz& w : wiersze) {
        szukaj.SetParams({w.produkt, QString::fromStdString(w.seria)});
        szukaj.Execute(t);
        qint64 s = szukaj.Fetch() ? szukaj.Int(0) : 0;
        if (s == 0) {
            s = ++nowyStan;
            stan.SetParams({s, w.produkt, QString::fromStdString(w.seria)});
            stan.Execute(t);
            ++wykonane;
        }
        ++klucz;
        linia.SetParams({klucz, w.pozycja, s, w.ilosc, w.wartosc, klucz, w.ilosc, w.wartosc});
        linia.Execute(t);
        naStan.SetParams({w.ilosc, w.wartosc, s});
        naStan.Execute(t);
        naglowek.SetParams({w.wartosc});
        naglowek.Execute(t);
        miesiac.SetParams({s, Dzien().year(), Dzien().month(), w.ilosc, w.wartosc});
        miesiac.Execute(t);
        wykonane += 5;
    }
    bench::BareAttachment::Commit(t);
    g_bareStatements = wykonane;
}

// The write-off's line writes by the library alone.
void BareWriteOff(bench::BareAttachment& c) {
    int wykonane = 0;
    Firebird::ITransaction* t = c.Start();
    bench::BareStatement stany(
        c.Handle(), t,
        "SELECT KLUCZ, ILOSC FROM WMagazynie WHERE ZAKLAD = 10 AND ILOSC > 0.00001 AND "
        "DATA_WAZNOSCI < ? ORDER BY DATA_WAZNOSCI, KLUCZ");
    bench::BareStatement partia(
        c.Handle(), t,
        "SELECT FIRST 1 KLUCZ, PARTIWARTOSC FROM PozycjaObrotu WHERE WMAGAZYNIE = ? AND "
        "PRZYCH_ROZCH = '+' AND PARTIA = KLUCZ AND (JEST_ZERO IS NULL OR JEST_ZERO <> 'T')");
    bench::BareStatement zdejmij(c.Handle(), t,
                                 "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = PARTIILOSC, ZDJETO_WARTOSCI = "
                                 "PARTIWARTOSC, JEST_ZERO = 'T' WHERE KLUCZ = ?");
    bench::BareStatement link(
        c.Handle(), t,
        "INSERT INTO ListaPrzychodowDlaRozchodu (PRZYCHOD, ROZCHOD, KOLEJNOSC, ILOSC, WARTOSC, "
        "KOREKTAWARTOSCI) VALUES (?, ?, 1, ?, ?, 0)");
    bench::BareStatement linia(
        c.Handle(), t,
        "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
        "WMAGAZYNIE, ILOSC, WARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (?, 3, ?, '-', 1, "
        "?, ?, ?, 0, 0)");
    bench::BareStatement naStan(
        c.Handle(), t, "UPDATE WMagazynie SET ILOSC = ILOSC - ?, WARTOSC = WARTOSC - ? WHERE KLUCZ = ?");
    bench::BareStatement naglowek(c.Handle(), t,
                                  "UPDATE ObrotyMagazynu SET ROZCHOD = ROZCHOD + ? WHERE KLUCZ = 3");
    bench::BareStatement miesiac(c.Handle(), t,
                                 "UPDATE OR INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, ROZCHOD, "
                                 "WROZCHOD) VALUES (?, ?, ?, ?, ?) MATCHING (WMAGAZYNIE, ROK, MIESIAC)");
    std::vector<std::pair<qint64, double>> wygasle;
    stany.SetParams({QDateTime(Dzien().addDays(1), {})});
    stany.Execute(t);
    ++wykonane;
    while (stany.Fetch())
        wygasle.push_back({stany.Int(0), stany.Double(1)});
    qint64 klucz = kNowe + 200000;
    int pozycja = 0;
    for (const auto& [s, ilosc] : wygasle) {
        partia.SetParams({s});
        partia.Execute(t);
        qint64 p = 0;
        double wartosc = 0;
        if (partia.Fetch()) {
            p = partia.Int(0);
            wartosc = partia.Int(1) / 10000.0;
        }
        ++klucz;
        zdejmij.SetParams({p});
        zdejmij.Execute(t);
        link.SetParams({p, klucz, ilosc, wartosc});
        link.Execute(t);
        linia.SetParams({klucz, ++pozycja, s, ilosc, wartosc});
        linia.Execute(t);
        naStan.SetParams({ilosc, wartosc, s});
        naStan.Execute(t);
        naglowek.SetParams({wartosc});
        naglowek.Execute(t);
        miesiac.SetParams({s, Dzien().year(), Dzien().month(), ilosc, wartosc});
        miesiac.Execute(t);
        wykonane += 7;
    }
    bench::BareAttachment::Commit(t);
    g_bareStatements = wykonane;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("StockDocumentBench.fdb"), Generate);
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        program.UserId = QStringLiteral("SYSDBA");
        bench::BareAttachment bare(options);
        Baza baza{bare};
        baza.Przywroc();
        TobjFinanse finanse(nullptr, nullptr);
        finanse.SetZaklad(kMagazyn);
        QPointer<TfrmPrzychodyApteczki> przychody;
        QPointer<TfrmRozchodyApteczki> rozchody;
        OpenForm(przychody, {.ParamObject = &finanse});
        OpenForm(rozchody, {.ParamObject = &finanse});
        if (!przychody || !rozchody)
            return 1;
        przychody->UstawRejestry(QStringLiteral("MM+;XXX=Z apteki"));
        rozchody->UstawRejestry(QStringLiteral("IR;XXX=Likwidacja"));
        const QDate d = Dzien();
        const auto import = [&] {
            przychody->OtworzDokumentMagazynowy(QStringLiteral("MM+"), QStringLiteral("XXX"), kMMPlus,
                                                d.month(), d.year());
            przychody->WTransakcji([&] { przychody->ImportMM(kMMMinus); });
        };
        const auto zdjecie = [&] {
            rozchody->OtworzDokumentMagazynowy(QStringLiteral("IR"), QStringLiteral("XXX"), kIR, d.month(),
                                               d.year());
            rozchody->WTransakcji([&] { rozchody->ZdjeciePrzeterminowanych(); });
        };
        const auto przywroc = [&] {
            przychody->WyczyscDane();
            rozchody->WyczyscDane();
            baza.Przywroc();
        };
        const bench::Alternated mm = bench::Alternate(
            kRuns, [&] { BareImport(bare); }, import, przywroc);
        const bench::Alternated ir = bench::Alternate(
            kRuns, [&] { BareWriteOff(bare); }, zdjecie, przywroc);
        // What one more run of each costs in statements, through our layer and by the library.
        struct Polecenia {
            qint64 nasze, przygotowane, transakcje;
            int biblioteka;
        };
        const auto policz = [&](const std::function<void()>& nasze, const std::function<void()>& biblioteka) {
            przywroc();
            biblioteka();
            przywroc();
            const qint64 zapytania = KvnStatementCount();
            const FbCounts przed = FbCounters::Now();
            nasze();
            const FbCounts zuzyte = FbCounters::Now() - przed;
            return Polecenia{KvnStatementCount() - zapytania, zuzyte.prepares, zuzyte.transactions,
                             g_bareStatements};
        };
        const Polecenia mmPolecenia = policz(import, [&] { BareImport(bare); });
        const Polecenia irPolecenia = policz(zdjecie, [&] { BareWriteOff(bare); });
        przywroc();
        delete przychody.data();
        delete rozchody.data();
        std::printf(
            "StockDocumentBench: import MM- z %d pozycji, zdjęcie %d przeterminowanych stanów; mediana z %d "
            "par\n",
            kLinieMM, kPrzeterminowane, kRuns);
        std::printf("  import: nasze %.1f ms, biblioteka %.1f ms (cel < 5000 ms)\n", mm.oursMs,
                    mm.baselineMs);
        bench::PrintRatio("ImportMM / library's lines", mm, 3);
        std::printf("  zdjęcie: nasze %.1f ms, biblioteka %.1f ms (cel < 5000 ms)\n", ir.oursMs,
                    ir.baselineMs);
        bench::PrintRatio("ZdjeciePrzeterminowanych / library's lines", ir, 3);
        for (const auto& [co, p] : {std::pair{"import", mmPolecenia}, std::pair{"zdjęcie", irPolecenia}})
            std::printf("  %s, jeden przebieg: polecenia nasze %lld (przygotowane %lld, transakcje %lld), "
                        "biblioteka %d\n",
                        co, static_cast<long long>(p.nasze), static_cast<long long>(p.przygotowane),
                        static_cast<long long>(p.transakcje), p.biblioteka);
        return 0;
    });
}
