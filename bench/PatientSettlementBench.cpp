// The proposals of the patient settlement: a patient with 20 stays, 300 paid visits and 2,000
// procedures (half of them settled) in a database of 50,000 patients and 1,000,000 product
// components, the proposal dialog installed (its five readings, the composite prices of every
// proposal) against the client library alone running the same five statements and the composite
// look-up once per distinct price. Prints the medians and the median of the pairs' ratios (aim:
// at most 2).
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "clinic/dRozliczaniePacjenta.h"
#include "framework/program/KvnProgram.h"
#include "invoicing/gPropProdMed.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/controls/KvnCheckListBox.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

namespace {

const int kPacjenci = bench::Size(50000, 500);
const int kSkladniki = bench::Size(1000000, 10000);
constexpr int kPacjent = 1;
constexpr int kPobyty = 20;
const int kWizyty = bench::Size(300, 30);
const int kProcedury = bench::Size(2000, 200);
constexpr int kCenyProcedur = 20;
const QDate kDzien(2026, 6, 30);

void Wykonaj(FbConnection& c, const QString& sql) {
    FbStatement st(c, sql);
    st.Execute();
}

void Seed(FbConnection& c) {
    Wykonaj(c,
            QStringLiteral(
                "INSERT INTO CennikiSprzedazy (KLUCZ, TYP, NAZWA, TYPCENY) VALUES (1, 'D', 'Cennik', 'N')"));
    // Five units, the first four with a visit price each, the fifth the ward with its stay price;
    // twenty procedure prices and a composite over every fifth of them.
    Wykonaj(c, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5) DO BEGIN "
                              "INSERT INTO Zaklady (KLUCZ, NAZWA) VALUES (:I, 'Jednostka ' || :I); "
                              "INSERT INTO CenySprzedazy (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, "
                              "PUNKTY_ZL, CENA, AKTUALNE) "
                              "VALUES (500 + :I, 1, 'Porada', IIF(:I = 5, 'O', 'P'), 'S', 'Z', 100, 'T'); "
                              "INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (500 + :I, "
                              ":I); I = I + 1; END END"));
    Wykonaj(
        c,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Procedury (KLUCZ, MKPM, NAZWA) VALUES (:I, 'P' || :I, 'Procedura ' || :I); "
            "INSERT INTO CenySprzedazy (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA, "
            "AKTUALNE) "
            "VALUES (100 + :I, 1, 'Badanie', 'R', 'S', 'Z', 10 + :I, 'T'); "
            "INSERT INTO SkladnikiCen (CENASPRZEDAZY, TYP, SKLADNIK) VALUES (100 + :I, 'R', :I); "
            "IF (MOD(:I, 5) = 0) THEN BEGIN "
            "INSERT INTO CenySprzedazy (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA, "
            "AKTUALNE) "
            "VALUES (200 + :I, 1, 'Pakiet', 'W', 'W', 'Z', 300, 'T'); "
            "INSERT INTO SkladnikiCen (CENASPRZEDAZY, TYP, SKLADNIK) VALUES (200 + :I, 'I', 100 + :I); END "
            "I = I + 1; END END")
            .arg(kCenyProcedur));
    // The patients; the one settled has the stays, their ward movements, visits and procedures.
    Wykonaj(c, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                              "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:I, 'N' || :I, 'Jan'); "
                              "I = I + 1; END END")
                   .arg(kPacjenci));
    Wykonaj(c, QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                   "INSERT INTO Pobyty (KLUCZ, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:I, %2, 'P'); "
                   "INSERT INTO RuchOddzialowy (PACJENT, ROK, NUMER, POWROT, POBYT, WIZYTA, ZAKLAD, "
                   "PRZ_DATA, WYP_DATA) "
                   "VALUES (%2, 2026, :I, 0, :I, 1, 5, DATEADD(:I * 7 DAY TO TIMESTAMP '2026-01-01'), "
                   "DATEADD(:I * 7 + 3 DAY TO TIMESTAMP '2026-01-01')); I = I + 1; END END")
                   .arg(kPobyty)
                   .arg(kPacjent));
    Wykonaj(c, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                              "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, PRZ_DATA, "
                              "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:I, %2, 1 + MOD(:I, %3), 1 + MOD(:I, 4), "
                              "DATEADD(:I DAY TO TIMESTAMP '2026-01-01'), 'P'); I = I + 1; END END")
                   .arg(kWizyty)
                   .arg(kPacjent)
                   .arg(kPobyty));
    Wykonaj(
        c,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DATA) VALUES (:I, %2, "
            "1 + MOD(:I, %3), 1, 1 + MOD(:I, 4), 1 + MOD(:I, %4), DATEADD(MOD(:I, 180) DAY TO TIMESTAMP "
            "'2026-01-01')); I = I + 1; END END")
            .arg(kProcedury)
            .arg(kPacjent)
            .arg(kPobyty)
            .arg(kCenyProcedur));
    // Products of the other patients, ten components each; half the patient's procedures settled.
    Wykonaj(
        c, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
               "IF (MOD(:I, 10) = 0) THEN INSERT INTO Wykonania_prod_med (KLUCZ, PACJENT, DATA, ETAP, "
               "CENASPRZEDAZY) VALUES (:I / 10 + 1, 2 + MOD(:I / 10, %2), TIMESTAMP '2026-03-01', 'W', 101); "
               "INSERT INTO Skl_wyk_prod_med (WYK_PROD_MED, TYP, SKLADNIK, POBYT, WIZYTA, ZAKLAD, "
               "CENASPRZEDAZY) "
               "VALUES (:I / 10 + 1, IIF(MOD(:I, 3) = 0, 'O', 'R'), IIF(:I < %3, 2 * :I + 2, 1000000 + :I), "
               "IIF(MOD(:I, 3) = 0, 100000 + :I, NULL), 1, 1, 101); I = I + 1; END END")
               .arg(kSkladniki)
               .arg(kPacjenci - 1)
               .arg(kProcedury / 2));
    bench::UpdateIndexStatistics(c);
}

// The dialog's own statements with their parameters by position.
struct Odczyt {
    QByteArray sql;
    QVariantList parametry;
};

QList<Odczyt> Odczyty() {
    static const QRegularExpression nazwany(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*"));
    QList<Odczyt> wynik;
    for (const auto& [zrodlo, ceny] : TdlgPropProdMed::Odczyty(0, {}, kDzien, 0)) {
        const rozliczenie::TZapytanieZdarzen z = rozliczenie::ZapytanieZdarzen(zrodlo, kPacjent, 0, ceny);
        wynik << Odczyt{QString(z.sql).replace(nazwany, QStringLiteral("?")).toUtf8(), z.parametry};
    }
    return wynik;
}

int Bare(bench::BareAttachment& c, const QList<Odczyt>& odczyty) {
    Firebird::ITransaction* t = c.Start();
    int n = 0;
    {
        QSet<qint64> ceny;
        QList<qint64> kolejne;
        for (const Odczyt& o : odczyty) {
            bench::BareStatement st(c.Handle(), t, o.sql.constData());
            st.SetParams(o.parametry);
            st.Execute(t);
            const unsigned cena = st.ColumnByAlias("CKLUCZ");
            while (st.Fetch()) {
                ++n;
                const qint64 k = st.Int(cena);
                if (!ceny.contains(k)) {
                    ceny.insert(k);
                    kolejne << k;
                }
            }
        }
        bench::BareStatement zlozone(
            c.Handle(), t,
            "SELECT C.Klucz, C.Nazwa FROM SkladnikiCen S JOIN CenySprzedazy C ON C.Klucz = "
            "S.CenaSprzedazy WHERE S.Typ = 'I' AND S.Skladnik = ? AND (C.Aktualne IS NULL OR "
            "C.Aktualne = 'T') ORDER BY C.Klucz");
        for (const qint64 k : kolejne) {
            zlozone.SetParams({k});
            zlozone.Execute(t);
            zlozone.FetchAll();
        }
    }
    bench::BareAttachment::Commit(t);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        bench::Seeded bed(Seed, QStringLiteral("RODUROZ"));
        {
            TdmRozliczaniePacjenta dm;
            const QList<Odczyt> odczyty = Odczyty();
            int propozycje = 0;
            const auto nasze = [&] {
                TdlgPropProdMed d;
                d.ParamObject = &dm;
                d.SetArgs({kPacjent, 0, 0, QString(), int(QDate(1899, 12, 30).daysTo(kDzien)), 0});
                d.Install();
                propozycje = d.Wykaz()->count();
            };
            int wiersze = 0;
            std::printf(
                "PatientSettlementBench: %d pacjentów, %d składników; pacjent z %d pobytami, %d wizytami, "
                "%d procedurami\n",
                kPacjenci, kSkladniki, kPobyty, kWizyty, kProcedury);
            const bench::Alternated figura = bench::Alternate(
                5, [&] { wiersze = Bare(bed.Bare(), odczyty); }, nasze);
            std::printf("  %d wierszy odczytów, %d propozycji w oknie\n", wiersze, propozycje);
            bench::PrintCounts("  one more run through our layer", nasze);
            bench::PrintRatio("proposal dialog / bare five readings", figura, 2);
        }
        bed.Session().Logout();
        return 0;
    });
}
