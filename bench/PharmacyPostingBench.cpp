// The ward pharmacy's month closing: its side test (the debit and credit of the posting lines of
// the store's accounting documents of a year, summed by account, off-balance accounts left out)
// over a year of posting lines (arguments: the documents, default 24,000 with 20 lines each),
// against the same grouped query run by the client library alone with the balance marks read once.
// Aim: at most 2. The database is made once beside the program.
//
// Then the posting run of a register month (default 2,000 receipts, each posted into 20 lines by
// its definition) driven through its window in one transaction, against the same mirror
// documents and posting lines written by prepared statements of the client library alone in one
// transaction (second argument: the receipts), each run of either side from the month without
// mirror documents. Aim: at most 4.

#include "accounting/oFinanse.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "pharmacy/accounting/tmpDekretacjaMagazynu.h"
#include "pharmacy/accounting/wZamkniecieMiesiaca.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/actions/KvnDBAction.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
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
    bench::NewDatabase db(
        options, QStringLiteral("schemat i %1 dokumentów po %2 pozycji").arg(dokumentow).arg(kLinii));
    // Ten synthetic accounts, the last one off balance.
    for (int k = 1; k <= 10; ++k)
        db.Exec(QStringLiteral(
                    "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
                    "BILANS) VALUES (?, ?, 'K', 'S', 0, 0, 'Konto', ?, ?)"),
                {k, kRok, QString::number(100 + k), k == 10 ? QStringLiteral("Z") : QStringLiteral("A")});
    FbStatement naglowek(db.Connection(),
                         QStringLiteral("INSERT INTO DokumentyKsiegowe (KLUCZ, ZAKLAD, ROK, MIESIAC, "
                                        "TYP, WINIEN, MA, ZATWIERDZIL) VALUES (?, ?, ?, ?, 'E', ?, ?, 1)"));
    FbStatement linia(db.Connection(),
                      QStringLiteral("INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, "
                                     "MIESIAC, KLUCZE, WINIEN, MA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    int klucz = 0;
    for (int d = 1; d <= dokumentow; ++d) {
        const int miesiac = 1 + (d - 1) * 12 / dokumentow;
        const double kwota = 1 + d % 97;
        const QVariantList h = {d, kZaklad, kRok, miesiac, kwota * kLinii / 2, kwota * kLinii / 2};
        for (int p = 0; p < h.size(); ++p)
            naglowek.SetParam(p, h.at(p));
        naglowek.Execute(&db.Transaction());
        for (int l = 1; l <= kLinii; ++l) {
            const int konto = 1 + (d + l) % 10;
            const QVariantList v = {
                ++klucz,
                d,
                l,
                kRok,
                miesiac,
                QStringLiteral(";%1;%2;").arg(konto, 6, 10, QChar(u'0')).arg(l, 6, 10, QChar(u'0')),
                l % 2 ? kwota : 0.0,
                l % 2 ? 0.0 : kwota};
            for (int p = 0; p < v.size(); ++p)
                linia.SetParam(p, v.at(p));
            linia.Execute(&db.Transaction());
        }
    }
    naglowek.Close();
    linia.Close();
    db.Commit();
}

// The baseline: the grouped query and the balance marks through the client library.
void Gole(const FbConnectOptions& options, double& winien, double& ma) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement bilans(a.Handle(), t,
                                "SELECT BILANS FROM SkladnikiKont WHERE ROK = ? AND KLUCZ = ?");
    bench::BareStatement sumy(
        a.Handle(), t,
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

// The posting run's register month: a ward pharmacy, one drug on stock, a receipts definition of
// 20 lines (ten debit, ten credit accounts, each the receipt's value).
constexpr int kApteczka = 870;
constexpr int kStan = 873;
constexpr int kDefinicja = 880;
constexpr int kMiesiac = 5;
constexpr int kBareKlucz = 50000000;

void SeedRun(FbConnection& connection) {
    FbTransaction transaction(connection);
    transaction.Start();
    const auto exec = [&](const QString& sql, const QVariantList& params = {}) {
        bench::Exec(connection, transaction, sql, params);
    };
    exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (?, 'Apteczka', 'O')"),
         {kApteczka});
    exec(QStringLiteral(
        "INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA, TYP) VALUES (871, 'Amoksycylina', 'AN', 'L')"));
    exec(QStringLiteral(
        "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, VAT) VALUES (872, 871, 'Amotaks', "
        "'A')"));
    exec(QStringLiteral(
             "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES (?, "
             "?, 872, 871, 0, 0, 0)"),
         {kStan, kApteczka});
    exec(QStringLiteral(
             "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
             "BILANS) VALUES (1, ?, 'P', 'S', 0, 0, 'Plan', '', '')"),
         {kRok});
    exec(QStringLiteral(
             "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, ZAKLAD) "
             "VALUES (?, ?, 'E', 'PZ', 'REC', 'Zakup leków', ?)"),
         {kDefinicja, kRok, kApteczka});
    for (int l = 1; l <= kLinii; ++l) {
        exec(QStringLiteral(
                 "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
                 "BILANS) VALUES (?, ?, 'K', 'S', 1, 0, 'Konto', ?, 'A')"),
             {100 + l, kRok, QString::number(400 + l)});
        exec(QStringLiteral(
                 "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
                 "STRONA, DANE) VALUES (?, ?, ?, ?, 'Ksg', ?, ?, ?)"),
             {kDefinicja, kRok, l, QString(QChar(u'A' + l - 1)), QString::number(400 + l),
              l % 2 ? QStringLiteral("W") : QStringLiteral("M"),
              QStringLiteral("[Dekretacja]\r\nKwota=_D+\r\n")});
    }
    transaction.Commit();
}

// The register month's receipts, one line each, written as the stock windows write them.
void Przyjecia(int dokumentow) {
    TdmDokumentyMagazynowe dm;
    dm.Magazyn = kApteczka;
    dm.Rok = kRok;
    dm.Miesiac = kMiesiac;
    dm.TypMaterialu = QStringLiteral("L");
    dm.Przych_rozch = QStringLiteral("+");
    dm.Typ_dokum = QStringLiteral("PZ");
    dm.PodTyp_dokum = QStringLiteral("REC");
    for (int d = 1; d <= dokumentow; ++d) {
        TLiniaObrotu l;
        l.Obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(kRok, kMiesiac, 1 + d % 28), QTime(9, 0)));
        l.Przych_rozch = QStringLiteral("+");
        l.WMagazynie = kStan;
        l.Ilosc = 1;
        l.Wartosc = KvnCurrency::FromInteger(1 + d % 97);
        dm.PozycjaObrotuZapisz(l);
    }
}

// The baseline: per receipt its value read, a mirror header and the definition's lines inserted
// by prepared statements, the header's sides updated; rolled back at the end.
double BareRun(const FbConnectOptions& options, double& winien) {
    bench::BareAttachment a(options);
    QElapsedTimer timer;
    timer.start();
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement obroty(
        a.Handle(), t,
        "SELECT O.KLUCZ, (SELECT SUM(P.WARTOSC) FROM PozycjaObrotu P WHERE P.OBROTYMAGAZYNU = "
        "O.KLUCZ) FROM ObrotyMagazynu O WHERE O.ZAKLAD = ? AND O.ROK = ? AND O.MIESIAC = ? "
        "AND O.TYP_DOKUM = 'PZ' AND O.PODTYP_DOKUM = 'REC' ORDER BY O.KLUCZ");
    bench::BareStatement linie(
        a.Handle(), t,
        "SELECT LP, SZABLON, STRONA FROM PozDefinicjiDokKsiegowych WHERE DEFINICJA = ? AND "
        "ROK = ? ORDER BY LP");
    bench::BareStatement naglowek(
        a.Handle(), t,
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, DEFINICJA, "
        "ORYGINAL, NR_DOKUM) VALUES (?, ?, ?, ?, 'E', ?, ?, ?)");
    bench::BareStatement linia(
        a.Handle(), t,
        "INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, KLUCZE, "
        "WINIEN, MA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    bench::BareStatement strony(a.Handle(), t,
                                "UPDATE DokumentyKsiegowe SET WINIEN = ?, MA = ? WHERE KLUCZ = ?");
    struct Linia {
        int lp;
        QByteArray konto;
        bool winien;
    };
    QList<Linia> definicja;
    linie.SetInt(0, kDefinicja);
    linie.SetInt(1, kRok);
    linie.Execute(t);
    while (linie.Fetch())
        definicja.append(
            Linia{int(linie.Int(0)), ';' + linie.Text(1).trimmed() + ';', linie.Text(2).trimmed() == "W"});
    obroty.SetInt(0, kApteczka);
    obroty.SetInt(1, kRok);
    obroty.SetInt(2, kMiesiac);
    obroty.Execute(t);
    QList<QPair<qint64, double>> lista;
    while (obroty.Fetch())
        lista.append({obroty.Int(0), double(obroty.Int(1)) / 10000});
    qint64 klucz = kBareKlucz;
    winien = 0;
    for (const auto& [obrot, wartosc] : lista) {
        const qint64 dokument = ++klucz;
        const qint64 h[] = {dokument, kApteczka, kRok, kMiesiac, kDefinicja, obrot};
        for (unsigned p = 0; p < std::size(h); ++p)
            naglowek.SetInt(p, h[p]);
        naglowek.SetText(6, QByteArray::number(dokument));
        naglowek.Execute(t);
        double w = 0, m = 0;
        for (const Linia& l : definicja) {
            linia.SetInt(0, ++klucz);
            linia.SetInt(1, dokument);
            linia.SetInt(2, l.lp);
            linia.SetInt(3, kRok);
            linia.SetInt(4, kMiesiac);
            linia.SetText(5, l.konto);
            linia.SetDouble(6, l.winien ? wartosc : 0);
            linia.SetDouble(7, l.winien ? 0 : wartosc);
            linia.Execute(t);
            (l.winien ? w : m) += wartosc;
        }
        strony.SetDouble(0, w);
        strony.SetDouble(1, m);
        strony.SetInt(2, dokument);
        strony.Execute(t);
        winien += w;
    }
    bench::BareStatus status;
    t->rollback(&status);
    return double(timer.nsecsElapsed()) / 1e6;
}

int PostingRun() {
    const int dokumentow = Argument(2, 2000, 30);
    FbTestDatabase database;
    SeedRun(database.Connection());
    TKvnProgram program;
    program.Params.WriteAsString(QString::number(kRok) + QStringLiteral(":ProcentyVat"), QStringLiteral("A"),
                                 QStringLiteral("23"));
    bench::RequiredSession session(database.Database(), &program, QStringLiteral("DORAVIZI"));
    program.SystemYear = kRok;
    program.SystemMonth = 1;
    std::fprintf(stderr, "Przyjęcia: %d ...\n", dokumentow);
    Przyjecia(dokumentow);
    TobjFinanse finanse(nullptr, nullptr);
    finanse.SetZaklad(kApteczka);
    KvnInteractionScope rozmowa;
    QPointer<TfrmDekretacjaApteczki> okno;
    if (!OpenForm(okno, {.ParamObject = &finanse}))
        throw EKvnError(QStringLiteral("Okno dekretacji się nie otworzyło"));
    okno->UstawRok(kRok);
    okno->UstawMiesiac(kMiesiac);
    okno->UstawRejestr(QStringLiteral("+;PZ;REC"));
    if (!okno->DekretacjaDostepna())
        throw EKvnError(QStringLiteral("Dekretacja niedostępna: ") + okno->StatusPanel->text());
    QString wynik;
    double gWinien = 0;
    // Both sides start every run from the month without mirror documents: the bare one rolls its
    // writing back, ours commits it, so what our previous run wrote is deleted before the next one
    // (outside the timing). Otherwise each repeated run of ours would find its mirrors and delete
    // their lines first, work the bare side never does.
    const auto bezDekretacji = [&] {
        FbTransaction t(database.Connection());
        t.Start();
        const QVariantList p = {kApteczka, kRok, kMiesiac};
        bench::Exec(database.Connection(), t,
                    QStringLiteral("DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT IN (SELECT KLUCZ FROM "
                                   "DokumentyKsiegowe WHERE ZAKLAD = ? AND ROK = ? AND MIESIAC = ?)"),
                    p);
        bench::Exec(
            database.Connection(), t,
            QStringLiteral("DELETE FROM DokumentyKsiegowe WHERE ZAKLAD = ? AND ROK = ? AND MIESIAC = ?"), p);
        t.Commit();
    };
    const bench::Alternated run = bench::AlternateTimed(
        3, [&] { return BareRun(database.Options(), gWinien); },
        [&] {
            bezDekretacji();
            return bench::Timed([&] {
                rozmowa.Script().Clear();
                rozmowa.Script().AnswerNext(true);
                okno->actDekretuj->Execute();
                wynik = rozmowa.Script().Messages().value(0);
            });
        });
    const QString nWinien = okno->Winien->text();
    auto q = session.Module().NewQuery();
    q->SQL = {QStringLiteral("SELECT COUNT(*) AS N FROM PozDokumentowKsiegowych WHERE ROK = :r")};
    q->Params = {kRok};
    q->Open();
    const int linii = q->FieldByName(QStringLiteral("N")).AsInteger();
    q.reset();
    std::printf("Dekretacja: %d przyjęć po %d pozycji, WN = %s (bez naszej warstwy %.2f), %d pozycji, %s\n",
                dokumentow, kLinii, qPrintable(nWinien), gWinien, linii, qPrintable(wynik));
    bench::PrintRatio("dekretacja miesiąca rejestru / gołe instrukcje", run, 4.0);
    ReleaseForm(okno);
    session.Logout();
    return wynik == QStringLiteral("Dekretacja zakończona pomyślnie") && linii == dokumentow * kLinii ? 0 : 1;
}

// The closing's side test over the kept year.
int SideTest() {
    const int dokumentow = Argument(1, 24000, 50);
    const FbConnectOptions options =
        bench::KeptDatabase(QStringLiteral("PharmacyPostingBench-%1.fdb").arg(dokumentow),
                            [dokumentow](const FbConnectOptions& o) { Generate(o, dokumentow); });
    TKvnProgram program;
    bench::RequiredSession session(options.database, &program);
    double nWinien = 0, nMa = 0, gWinien = 0, gMa = 0;
    const bench::Alternated test = bench::Alternate(
        kPairs, [&] { Gole(options, gWinien, gMa); },
        [&] { SumyStronKsiegowan(kZaklad, kRok, 12, QStringLiteral("E"), nWinien, nMa); }, [] {});
    if (nWinien != gWinien || nMa != gMa) {
        std::fprintf(stderr, "Różne sumy: %.2f/%.2f wobec %.2f/%.2f\n", nWinien, nMa, gWinien, gMa);
        return 1;
    }
    std::printf("%d dokumentów po %d pozycji (rok), WN = %.2f, MA = %.2f\n", dokumentow, kLinii, nWinien,
                nMa);
    bench::PrintRatio("test zgodności stron zamknięcia miesiąca", test, 2.0);
    session.Logout();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [] {
        const int wynik = SideTest();
        return wynik ? wynik : PostingRun();
    });
}
