// Accounting expressions. A statement of 300 expressions over a year of 500,000 posting lines (six
// synthetic accounts of 500 sub-accounts each) and twelve months of VAT-register positions, in one
// calculation: account sets by template (sets of 500 accounts, shared by the templates that
// differ only after their fixed part), balances of key paths, VAT sums of the months and sums
// over them. Against the bare SQL of its distinct questions (one grouped query per account set,
// balance and VAT month) prepared on the client library alone, the two run in turn. The query
// count of a calculation must equal the number of distinct questions.

#include "accounting/dmWyrazenia.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnStatementCount.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QCoreApplication>
#include <cstdio>
#include <set>

namespace {

constexpr int kRok = 2026;
constexpr int kSyntetyk = 6;
constexpr int kPairs = 5;
const int kAnalityk = bench::Size(500, 20);
const int kLinii = bench::Size(500000, 5000);
const int kPozycjiVat = bench::Size(24000, 240);
// Distinct balances of single key paths.
constexpr int kSald = 12;

QString Klucze(int s, int a) {
    return QStringLiteral(";%1;%2;")
        .arg(10 + s, 6, 10, QChar(u'0'))
        .arg(1000 * (s + 1) + a, 6, 10, QChar(u'0'));
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options, QStringLiteral("schemat, %1 zapisów roku").arg(kLinii));
    const QString konto =
        QStringLiteral("INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, "
                       "NAZWA, SYMBOL, BILANS) VALUES (?, ?, ?, ?, ?, 0, 'Konto', ?, ?)");
    db.Exec(konto, {1, kRok, "P", "S", 0, "", ""});
    for (int s = 0; s < kSyntetyk; ++s) {
        db.Exec(konto, {10 + s, kRok, "K", "S", 1, QString::number(401 + s), "W"});
        for (int a = 0; a < kAnalityk; ++a)
            db.Exec(konto, {1000 * (s + 1) + a, kRok, "K", "A", 10 + s,
                            QStringLiteral("%1").arg(a, 3, 10, QChar(u'0')), ""});
    }
    db.Exec(QStringLiteral(
                "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (300, ?, 'P', "
                "'PK', 'Polecenia księgowania')"),
            {kRok});
    db.Exec(QStringLiteral(
                "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (301, ?, 'Z', "
                "'Z', 'Faktury zakupu')"),
            {kRok});
    // Documents of ten lines each through the year; every line a sub-account of its own turn.
    db.Exec(
        QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?, A INTEGER = ?, R INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE "
            "D INTEGER; "
            "DECLARE M INTEGER; DECLARE S INTEGER; DECLARE K INTEGER; BEGIN WHILE (I < N) DO BEGIN "
            "D = I / 10 + 1; M = 1 + MOD(D, 12); "
            "IF (MOD(I, 10) = 0) THEN INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, "
            "DATA_REJ, "
            "ZATWIERDZIL) VALUES (:D, :R, :M, 'P', 300, DATEADD(MOD(:D, 27) DAY TO DATEADD(:M - 1 MONTH TO "
            "CAST(:R || '-01-01' AS DATE))), 1); "
            "S = MOD(I * 7, 6); K = MOD(I * 31, :A); "
            "INSERT INTO PozDokumentowKsiegowych (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, KLUCZE, WINIEN, MA) "
            "VALUES "
            "(:I + 1, :D, MOD(:I, 10) + 1, :R, :M, ';' || LPAD(10 + :S, 6, '0') || ';' || LPAD(1000 * (:S + "
            "1) + :K, "
            "6, '0') || ';', IIF(MOD(:I, 2) = 0, MOD(:I, 997) + 0.25, 0), IIF(MOD(:I, 2) = 1, MOD(:I, 991) "
            "+ 0.5, "
            "0)); I = I + 1; END END"),
        {kLinii, kAnalityk, kRok});
    // VAT registers: purchase documents of every month with positions of rates A, B and Z.
    db.Exec(
        QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?, R INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE M INTEGER; BEGIN "
            "WHILE (I < N) DO BEGIN M = 1 + MOD(I / 20, 12); "
            "IF (MOD(I, 20) = 0) THEN BEGIN "
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, DATA_REJ, VATROK, "
            "VATMIESIAC) VALUES "
            "(1000000 + :I, :R, :M, 'Z', 301, DATEADD(:M - 1 MONTH TO CAST(:R || '-01-05' AS DATE)), :R, "
            ":M); "
            "INSERT INTO RejestryVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC) VALUES (2000000 + :I, 1000000 + "
            ":I, 0, "
            ":R, :M); END "
            "INSERT INTO PozycjeRejestruVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, TYPVAT, VATTYP, "
            "DLAURZEDU, NETTO, "
            "VAT, VAT_KOSZTY, BRUTTO) VALUES (3000000 + :I, 2000000 + :I - MOD(:I, 20), MOD(:I, 20) + 1, :R, "
            ":M, "
            "SUBSTRING('ABZ' FROM MOD(:I, 3) + 1 FOR 1), 'O', 'ZO', 100 + MOD(:I, 50), IIF(MOD(:I, 3) = 2, "
            "0, 23), "
            "IIF(MOD(:I, 3) = 1, 2.5, 0), 123 + MOD(:I, 50)); I = I + 1; END END"),
        {kPozycjiVat, kRok});
    db.Commit();
}

struct Definicja {
    QString operacja, klucze, szablon, strona, pocz, kon;
    QList<int> argumenty;
};

// The statement: 300 expressions; the keys of the sums' arguments refer to those before them.
std::vector<Definicja> Zestawienie() {
    std::vector<Definicja> d;
    // 120 turnovers: a set per account and month; the templates of one set differ after its
    // fixed part ("40s-" with another digit at the end).
    for (int i = 0; i < 120; ++i) {
        const int s = i % kSyntetyk, m = 1 + (i / kSyntetyk) % 12, cyfra = i / 72;
        d.push_back({QStringLiteral("OBR"),
                     {},
                     QStringLiteral("%1-??%2").arg(401 + s).arg(cyfra),
                     i % 3 ? QStringLiteral("W") : QStringLiteral("M"),
                     QStringLiteral("M%1").arg(m),
                     QStringLiteral("M%1").arg(m)});
    }
    // Balances of key paths at the end of the months.
    for (int i = 0; i < 40; ++i)
        d.push_back({QStringLiteral("SLA"),
                     Klucze(i % kSald % kSyntetyk, (i % kSald * 37) % kAnalityk),
                     {},
                     QStringLiteral("PSW"),
                     QStringLiteral("???"),
                     QStringLiteral("M%1").arg(1 + i % kSald)});
    // VAT sums of every month.
    const char* rj[] = {"RJNTT", "RJVAT", "RJBRT", "RJNTV", "RJNTA", "RJVKS"};
    for (int i = 0; i < 60; ++i)
        d.push_back({QString::fromLatin1(rj[i % 6]),
                     {},
                     {},
                     QStringLiteral("W"),
                     QStringLiteral("M%1").arg(1 + i % 12),
                     QStringLiteral("???")});
    // Sums of the others.
    for (int i = 0; i < 80; ++i)
        d.push_back({QStringLiteral("SUM"),
                     {},
                     {},
                     QStringLiteral("W"),
                     QStringLiteral("???"),
                     QStringLiteral("???"),
                     {(i * 7) % 220 + 1, (i * 7 + 73) % 220 + 1, (i * 7 + 146) % 220 + 1}});
    return d;
}

// The expressions into the database, keys from 1 in the order of the statement.
void Zapisz(const FbConnectOptions& options, const std::vector<Definicja>& d) {
    bench::BareAttachment a(options);
    a.ExecuteImmediate("DELETE FROM Argumenty");
    a.ExecuteImmediate("DELETE FROM Wyrazenia");
    FbConnection connection;
    connection.Open(options);
    FbTransaction t(connection);
    t.Start();
    FbStatement w(connection,
                  QStringLiteral("INSERT INTO Wyrazenia (ROK, KLUCZ, OPERACJA, IDENT, KLUCZE, SZABLON, "
                                 "STRONA, POCZ_OKRESU, KON_OKRESU, ZAOKRAGLENIE, WSPOLCZYNNIK) VALUES "
                                 "(?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 0)"));
    FbStatement arg(
        connection,
        QStringLiteral("INSERT INTO Argumenty (ROK, WYRAZENIE, ARGUMENT, ZNAK, LP) VALUES (?, ?, ?, ?, ?)"));
    for (std::size_t i = 0; i < d.size(); ++i) {
        const int klucz = int(i) + 1;
        const QVariantList v = {kRok,
                                klucz,
                                d[i].operacja,
                                QStringLiteral("W%1").arg(klucz),
                                d[i].klucze.isEmpty() ? QVariant() : QVariant(d[i].klucze),
                                d[i].szablon.isEmpty() ? QVariant() : QVariant(d[i].szablon),
                                d[i].strona,
                                d[i].pocz,
                                d[i].kon};
        for (int p = 0; p < v.size(); ++p)
            w.SetParam(p, v.at(p));
        w.Execute(&t);
        int lp = 0;
        for (int a : d[i].argumenty) {
            const QVariantList av = {kRok, klucz, a, QStringLiteral("+"), ++lp};
            for (int p = 0; p < av.size(); ++p)
                arg.SetParam(p, av.at(p));
            arg.Execute(&t);
        }
    }
    w.Close();
    arg.Close();
    t.Commit();
}

// The distinct questions of the statement as bare SQL with their parameters.
struct Pytanie {
    QByteArray sql;
    QVariantList params;
};

std::vector<Pytanie> Pytania(const std::vector<Definicja>& d) {
    std::vector<Pytanie> p;
    std::set<std::pair<int, int>> zbiory;
    std::set<std::pair<QString, int>> salda;
    std::set<int> miesiace;
    for (const Definicja& w : d) {
        if (w.operacja == u"OBR") {
            const int s = w.szablon.left(3).toInt() - 401, m = w.pocz.mid(1).toInt();
            if (zbiory.insert({s, m}).second)
                p.push_back(
                    {"SELECT P.Klucze, P.TypDotyczy, P.Dotyczy, SUM(P.Winien), SUM(P.Ma) FROM "
                     "PozDokumentowKsiegowych P JOIN DokumentyKsiegowe D ON D.Klucz = P.Dokument WHERE D.Rok "
                     "= "
                     "? AND D.Data_rej >= ? AND D.Data_rej < ? AND D.Miesiac BETWEEN ? AND ? AND "
                     "(P.Podmiot_finansowy IS NULL OR P.Podmiot_finansowy = 0) AND P.Klucze STARTING WITH ? "
                     "GROUP BY P.Klucze, P.TypDotyczy, P.Dotyczy HAVING SUM(P.Winien) <> 0 OR SUM(P.Ma) <> 0",
                     {kRok, QDate(kRok, m, 1), QDate(kRok, m, 1).addMonths(1), m, m,
                      QStringLiteral(";%1;").arg(10 + s, 6, 10, QChar(u'0'))}});
        } else if (w.operacja == u"SLA") {
            const int m = w.kon.mid(1).toInt();
            if (salda.insert({w.klucze, m}).second)
                p.push_back(
                    {"SELECT P.Klucze, Sum(P.Winien), Sum(P.Ma) FROM PozDokumentowKsiegowych P, "
                     "DokumentyKsiegowe D WHERE (P.Podmiot_finansowy IS NULL OR P.Podmiot_finansowy = 0) AND "
                     "D.Klucz = P.Dokument AND D.Rok = ? AND P.Klucze LIKE ? AND P.Miesiac <= ? AND "
                     "D.Data_rej < ? GROUP BY P.Klucze HAVING Sum(P.Winien) != Sum(P.Ma) OR Sum(P.Winien) IS "
                     "NULL OR Sum(P.Ma) IS NULL",
                     {kRok, u'%' + w.klucze + u'%', m,
                      m >= 12 ? QDate(kRok + 1, 1, 1) : QDate(kRok, m + 1, 1)}});
        } else if (w.operacja.startsWith(QStringLiteral("RJ"))) {
            const int m = w.pocz.mid(1).toInt();
            if (miesiace.insert(m).second)
                p.push_back(
                    {"SELECT P.TypVat, SUM(P.Netto), SUM(P.Vat), SUM(P.Vat_koszty), SUM(P.Brutto) FROM "
                     "PozycjeRejestruVAT P JOIN RejestryVAT R ON R.Klucz = P.Rejestr JOIN DokumentyKsiegowe "
                     "D "
                     "ON D.Klucz = R.Dokument WHERE P.VatRok = ? AND P.VatMiesiac = ? AND D.Typ IN ('R', "
                     "'F', "
                     "'Z') GROUP BY P.TypVat",
                     {kRok, m}});
        }
    }
    return p;
}

void Gole(bench::BareAttachment& a, const std::vector<Pytanie>& pytania) {
    Firebird::ITransaction* t = a.Start();
    for (const Pytanie& p : pytania) {
        bench::BareStatement s(a.Handle(), t, p.sql.constData());
        for (int i = 0; i < p.params.size(); ++i) {
            const QVariant& v = p.params.at(i);
            if (v.typeId() == QMetaType::QDate)
                s.SetTimestamp(i, v.toDate().startOfDay());
            else if (v.typeId() == QMetaType::QString)
                s.SetText(i, v.toString().toUtf8());
            else
                s.SetInt(i, v.toInt());
        }
        s.Execute(t);
        while (s.Fetch()) {
        }
    }
    bench::BareAttachment::Commit(t);
}

KvnCurrency Nasze(TdmWyrazenia& m, int wyrazen) {
    m.NoweObliczenia();
    KvnCurrency suma;
    for (int k = 1; k <= wyrazen; ++k)
        suma += KvnCurrency::FromDouble(
            m.WartoscWyrazenia(k, QDate(kRok, 1, 1), QDate(kRok + 1, 1, 1), 1, 12, {}, 0, 0));
    return suma;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("ExpressionBench-%1.fdb").arg(kLinii),
                                [](const FbConnectOptions& o) { Generate(o); });
        const std::vector<Definicja> zestawienie = Zestawienie();
        Zapisz(options, zestawienie);
        const std::vector<Pytanie> pytania = Pytania(zestawienie);
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        RejestrujModulWyrazen();
        TRoczneDaneFinansowe dane(0, kRok);
        auto& modul = dynamic_cast<TdmWyrazenia&>(dane.dmWyrazenia());
        // The first calculation reads the definitions; the statement is then asked as a report
        // asks it again.
        Nasze(modul, int(zestawienie.size()));
        const qint64 przed = KvnStatementCount();
        Nasze(modul, int(zestawienie.size()));
        const qint64 zapytan = KvnStatementCount() - przed;
        bench::BareAttachment bare(options);
        const bench::Alternated obliczenie = bench::Alternate(
            kPairs, [&] { Gole(bare, pytania); }, [&] { Nasze(modul, int(zestawienie.size())); });
        std::printf("%zu wyrażeń, %d zapisów roku, %zu różnych pytań, %lld zapytań obliczenia%s\n",
                    zestawienie.size(), kLinii, pytania.size(), static_cast<long long>(zapytan),
                    zapytan == qint64(pytania.size()) ? "" : "  MISSED");
        bench::PrintRatio("jedno obliczenie zestawienia", obliczenie, 2.0);
        return zapytan == qint64(pytania.size()) ? 0 : 1;
    });
}
