// Posting an invoice. The whole posting of a sales invoice of 1,000 lines (argument 1 changes the
// count) under a register definition of 20 lines: nine pairs splitting the net, VAT or gross
// amount 40/60 percent, the gross amount whole, and the net amount spread over five units by an
// auxiliary register of the month. Ours is the invoice window's DekretacjaDokumentu in its
// transaction; the baseline is the client library alone reading the lines, working out the same
// postings and inserting them through one prepared statement, after removing the previous ones.
// Then the median of one line save (its posting by difference) on an invoice of 10 and of 1,000
// lines: it must not grow with the invoice.

#include "accounting/dDokumentyKsiegowe.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnStatementCount.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/tests/OknoFakturSprzedazy.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/os/KvnClock.h"

#include <QApplication>
#include <QPointer>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kRok = 2026, kMiesiac = 5, kDefinicja = 150;
constexpr int kDuza = 1, kMala = 2;
constexpr int kZakladow = 5;
constexpr int kPairs = 3;
// The pairs' amounts: net, VAT, gross in turn.
const char* const kKwoty[] = {"N_", "V_", "B_"};

int Linii() {
    return bench::CountArgument(bench::Size(1000, 200));
}

// Line i's net amount in grosze; VAT is 23 percent of it.
qint64 NettoGr(int i) {
    return 1000 + (i * 37) % 5000;
}
qint64 VatGr(int i) {
    return (NettoGr(i) * 23 + 50) / 100;
}

// Account keys as the ledger stores them: ";000010;000011;".
QString Klucze(int syntetyka, int analityka = 0) {
    QString k = QStringLiteral(";%1;").arg(syntetyka, 6, 10, QChar(u'0'));
    if (analityka > 0)
        k += QStringLiteral("%1;").arg(analityka, 6, 10, QChar(u'0'));
    return k;
}

void Generate(const FbConnectOptions& options, int linii) {
    bench::NewDatabase db(options, QStringLiteral("schemat i faktura %1 pozycji").arg(linii));
    // The chart: 201-01 .. 209-01, 200, and 490 by the five units.
    const QString skladnik =
        QStringLiteral("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, "
                       "DOTYCZY, NAZWA, SYMBOL, BILANS) VALUES (?, ?, ?, ?, ?, ?, 'Konto', ?, ?)");
    db.Exec(skladnik, {1, kRok, "P", "S", 0, 0, "", ""});
    for (int k = 1; k <= 9; ++k) {
        db.Exec(skladnik,
                {10 * k, kRok, "K", "S", 1, 0, QStringLiteral("2%1").arg(k, 2, 10, QChar(u'0')), "A"});
        db.Exec(skladnik, {10 * k + 1, kRok, "K", "A", 10 * k, 0, "01", ""});
    }
    db.Exec(skladnik, {100, kRok, "K", "S", 1, 0, "200", "A"});
    db.Exec(skladnik, {110, kRok, "K", "S", 1, 0, "490", "W"});
    db.Exec(QStringLiteral(
                "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
                "(?, ?, 'F', 'F', 'XXX', 'Sprzedaż')"),
            {kDefinicja, kRok});
    const QString linia =
        QStringLiteral("INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, "
                       "OPERACJA, KLUCZE, STRONA, TYPDOTYCZY, DANE) VALUES (?, ?, ?, ?, ?, ?, "
                       "?, ?, ?)");
    for (int lp = 1; lp <= 18; ++lp)
        db.Exec(linia, {kDefinicja, kRok, lp, QStringLiteral("P%1").arg(lp), "Ksg",
                        Klucze(10 * ((lp + 1) / 2), 10 * ((lp + 1) / 2) + 1), lp % 2 ? "W" : "M", "",
                        QStringLiteral("[Dekretacja]\r\nKwota=%1\r\nProcent=%2\r\n")
                            .arg(QString::fromLatin1(kKwoty[((lp + 1) / 2) % 3]))
                            .arg(lp % 2 ? 40 : 60)});
    db.Exec(linia,
            {kDefinicja, kRok, 19, "P19", "Ksg", Klucze(100), "M", "", "[Dekretacja]\r\nKwota=B_\r\n"});
    db.Exec(linia, {kDefinicja, kRok, 20, "P20", "KEM", Klucze(110), "W", "M",
                    "[Dekretacja]\r\nKwota=N_\r\nEwidencjaPomocnicza=EW\r\n"});
    db.Exec(QStringLiteral("INSERT INTO DefEwidencjiPomocniczej (IDENT, TYP) VALUES ('EW', 'M')"), {});
    for (int z = 1; z <= kZakladow; ++z) {
        db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'A')"),
                {7800 + z, QStringLiteral("Ośrodek %1").arg(z)});
        db.Exec(QStringLiteral(
                    "INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('EW', ?, "
                    "?, ?, ?)"),
                {7800 + z, kRok, kMiesiac, z});
    }
    const QDateTime dzien = QDate(kRok, kMiesiac, 10).startOfDay();
    FbStatement pozycja(db.Connection(),
                        QStringLiteral("INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, ROK, MIESIAC, "
                                       "PODMIOT_FINANSOWY, ILOSC, CENA, NETTO, VAT, BRUTTO, TYPVAT, TYPCENY, "
                                       "DLAURZEDU, DO_FRY, OPIS) VALUES (?, ?, ?, ?, 0, 1, ?, ?, ?, ?, 'A', "
                                       "'N', 'FP', 'T', ?)"));
    for (const auto& [dokument, ile] : {std::pair{kDuza, linii}, std::pair{kMala, 10}}) {
        qint64 netto = 0, vat = 0;
        for (int i = 1; i <= ile; ++i) {
            const QVariantList v = {dokument,
                                    i,
                                    kRok,
                                    kMiesiac,
                                    NettoGr(i) / 100.0,
                                    NettoGr(i) / 100.0,
                                    VatGr(i) / 100.0,
                                    (NettoGr(i) + VatGr(i)) / 100.0,
                                    QStringLiteral("Usługa %1").arg(i)};
            for (int p = 0; p < v.size(); ++p)
                pozycja.SetParam(p, v.at(p));
            pozycja.Execute(&db.Transaction());
            netto += NettoGr(i);
            vat += VatGr(i);
        }
        db.Exec(QStringLiteral(
                    "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, "
                    "SYMBOL, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, VATROK, VATMIESIAC, "
                    "NETTO, VAT, RAZEM, WINIEN, MA, TERMIN_PLAT, TYPDOTYCZY, PODMIOT_FINANSOWY) VALUES "
                    "(?, ?, ?, 'F', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 7, 'K', 0)"),
                {dokument, kRok, kMiesiac, kDefinicja, QString::number(dokument),
                 QStringLiteral("FV/%1").arg(dokument), dzien, dzien, dzien, dzien, dzien, kRok, kMiesiac,
                 netto / 100.0, vat / 100.0, (netto + vat) / 100.0});
    }
    pozycja.Close();
    db.Commit();
    bench::UpdateIndexStatistics(db.Connection());
}

// The invoice window on the register and the period, on the invoice.
struct Okno {
    explicit Okno(int dokument) {
        OpenForm(okno);
        okno->PobierzWykazDefinicji(kRok, QStringLiteral("F"), {});
        okno->SetMiesiac(kMiesiac);
        okno->SetDefinicjaDokKsiegowego(kDefinicja);
        okno->SetBiezacyDokument(dokument);
    }
    ~Okno() { delete okno.data(); }
    QPointer<OknoFakturSprzedazy> okno;
};

// Ours: the whole posting of the large invoice in its transaction.
double Nasze() {
    Okno o(kDuza);
    return bench::Timed([&] { WTransakcji(o.okno, [&] { o.okno->DekretacjaDokumentu(); }); });
}

// The baseline: the previous postings removed, the lines read, the definition's postings worked
// out and inserted through one prepared statement, in one transaction.
double Gole(const FbConnectOptions& options) {
    bench::BareAttachment a(options);
    return bench::Timed([&] {
        Firebird::ITransaction* t = a.Start();
        bench::BareStatement usun(
            a.Handle(), t, "DELETE FROM PozDokumentowKsiegowych WHERE DOKUMENT = ? AND LPDEFINICJI > 0");
        usun.SetInt(0, kDuza);
        usun.Execute(t);
        bench::BareStatement linie(a.Handle(), t,
                                   "SELECT CAST(NETTO * 100 AS BIGINT), CAST(VAT * 100 AS BIGINT), "
                                   "CAST(BRUTTO * 100 AS BIGINT), LPORYGINALU FROM SpecyfikacjaFaktury "
                                   "WHERE DOKUMENT = ? ORDER BY LP");
        linie.SetInt(0, kDuza);
        linie.Execute(t);
        // Per definition pair and amount kind: the 40 percent share and the rest of each line.
        qint64 czesc[9][2] = {};
        qint64 brutto = 0, netto = 0;
        while (linie.Fetch()) {
            const qint64 znak = !linie.IsNull(3) && linie.Int(3) >= 1 ? -1 : 1;
            const qint64 kwoty[3] = {linie.Int(0) * znak, linie.Int(1) * znak, linie.Int(2) * znak};
            for (int p = 0; p < 9; ++p) {
                const qint64 k = kwoty[(p + 1) % 3];
                const qint64 s = std::llround(double(k) * 40 / 100);
                czesc[p][0] += s;
                czesc[p][1] += k - s;
            }
            brutto += kwoty[2];
            netto += kwoty[0];
        }
        bench::BareStatement ewidencja(a.Handle(), t,
                                       "SELECT ZAKLAD, ILOSC FROM EwidencjaPomocnicza WHERE IDENT = 'EW' AND "
                                       "ROK = ? AND MIESIAC >= ? AND MIESIAC <= ?");
        ewidencja.SetInt(0, kRok);
        ewidencja.SetInt(1, kMiesiac);
        ewidencja.SetInt(2, kMiesiac);
        ewidencja.Execute(t);
        std::vector<std::pair<qint64, double>> udzialy;
        double suma = 0;
        while (ewidencja.Fetch()) {
            udzialy.emplace_back(ewidencja.Int(0), double(ewidencja.Int(1)));
            suma += double(ewidencja.Int(1));
        }
        bench::BareStatement wstaw(
            a.Handle(), t,
            "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, KLUCZE, "
            "TYPDOTYCZY, DOTYCZY, WINIEN, MA, LPDEFINICJI, DEFINICJA, PODMIOT_FINANSOWY) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        int lp = 0;
        const auto pozycja = [&](const QByteArray& konto, const QByteArray& typ, qint64 dotyczy,
                                 qint64 grosze, bool winien, int lpDefinicji) {
            wstaw.SetInt(0, kDuza);
            wstaw.SetInt(1, ++lp);
            wstaw.SetInt(2, kRok);
            wstaw.SetInt(3, kMiesiac);
            wstaw.SetText(4, konto);
            wstaw.SetText(5, typ);
            wstaw.SetInt(6, dotyczy);
            wstaw.SetDouble(7, winien ? grosze / 100.0 : 0);
            wstaw.SetDouble(8, winien ? 0 : grosze / 100.0);
            wstaw.SetInt(9, lpDefinicji);
            wstaw.SetInt(10, kDefinicja);
            wstaw.Execute(t);
        };
        for (int p = 0; p < 9; ++p)
            for (int s = 0; s < 2; ++s)
                pozycja(Klucze(10 * (p + 1), 10 * (p + 1) + 1).toUtf8(), {}, 0, czesc[p][s], s == 0,
                        2 * p + s + 1);
        pozycja(Klucze(100).toUtf8(), {}, 0, brutto, false, 19);
        qint64 rozdzielone = 0;
        for (size_t i = 0; i < udzialy.size(); ++i) {
            const qint64 k = i + 1 == udzialy.size() ? netto - rozdzielone
                                                     : std::llround(double(netto) * udzialy[i].second / suma);
            rozdzielone += k;
            pozycja(Klucze(110).toUtf8(), "M", udzialy[i].first, k, true, 20);
        }
        bench::BareAttachment::Commit(t);
    });
}

// The median of one line save on the invoice: the last line's net moved by a grosz each time.
double ZapisLinii(int dokument, int razy) {
    Okno o(dokument);
    TKvnClientDataSet& s = *o.okno->dmSprzedazZakupy()->SpecyfikacjaFaktury();
    s.Last();
    std::vector<double> czasy;
    for (int i = 0; i < razy; ++i) {
        s.Edit();
        s.FieldByName(QStringLiteral("NETTO")).SetAsFloat(100 + (i % 2) * 0.01);
        czasy.push_back(bench::Timed([&] { WTransakcji(o.okno, [&] { o.okno->ZapiszPozycje(); }); }));
    }
    return bench::Median(czasy);
}

int PostingCount(const FbConnectOptions& options) {
    bench::BareAttachment a(options);
    Firebird::ITransaction* t = a.Start();
    bench::BareStatement q(a.Handle(), t, "SELECT COUNT(*) FROM PozDokumentowKsiegowych WHERE DOKUMENT = ?");
    q.SetInt(0, kDuza);
    q.Execute(t);
    q.Fetch();
    const int n = int(q.Int(0));
    while (q.Fetch()) {
    }
    bench::BareAttachment::Commit(t);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [] {
        const int linii = Linii();
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("InvoicePostingBench-%1.fdb").arg(linii),
                                [linii](const FbConnectOptions& o) { Generate(o, linii); });
        TKvnProgram program;
        program.Params.WriteAsString(QString::number(kRok) + ":ProcentyVat", "A", "23");
        program.SetProcessedYear(kRok);
        program.SetProcessedMonth(kMiesiac);
        bench::RequiredSession session(options.database, &program);
        program.UserKey = session.Module().UserKey();
        KvnClockScope zegar(QDateTime(QDate(kRok, kMiesiac, 31), QTime(9, 30)));
        const bench::Alternated dekretacja = bench::AlternateTimed(
            kPairs, [&] { return Gole(options); }, [&] { return Nasze(); });
        std::printf("faktura %d pozycji, definicja 20 pozycji (9 par procentowych, ewidencja pomocnicza %d "
                    "jednostek), zapisów dekretu %d\n",
                    linii, kZakladow, PostingCount(options));
        bench::PrintRatio("DekretacjaDokumentu całej faktury", dekretacja, 3.0);
        {
            Okno o(kDuza);
            const qint64 przed = KvnStatementCount();
            WTransakcji(o.okno, [&] { o.okno->DekretacjaDokumentu(); });
            std::printf("  %-42s %6lld\n", "jej zapytania",
                        static_cast<long long>(KvnStatementCount() - przed));
        }
        const int razy = bench::Small() ? 5 : 31;
        const double mala = ZapisLinii(kMala, razy);
        const double duza = ZapisLinii(kDuza, razy);
        std::printf("%-44s %9.2f ms\n", "zapis pozycji, faktura 10 pozycji (mediana)", mala);
        const QByteArray opis =
            QStringLiteral("zapis pozycji, faktura %1 pozycji (mediana)").arg(linii).toUtf8();
        std::printf("%-44s %9.2f ms  (aim: as at 10 lines)%s\n", opis.constData(), duza,
                    duza <= 2 * mala + 1 ? "" : "  MISSED");
        return 0;
    });
}
