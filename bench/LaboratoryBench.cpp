// The laboratory results of one patient turned into tables, beside each other in the same run:
// the pivot by day of 2,000 results of one test with 30 measured fields over 5 years against
// flattening the same rows into the result table (aim: at most 2 times), the two in turn. The
// database is made once beside the program.

#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "orders/laboratory/dLaboratorium.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

constexpr int kLab = 1;
constexpr int kPatient = 1;
const int kResults = bench::Size(2000, 50);
constexpr int kFields = 30;
const QDate kStart(2021, 1, 1);

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    QRandomGenerator random(20261219);
    db.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (?, "
                           "'Laboratorium', 'L', 'T', 'T')"),
            {kLab});
    db.Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Nowak', 'Jan')"),
            {kPatient});
    db.Exec(QStringLiteral(
                "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, TYP, ZESTAW) VALUES (1, 'Profil', 'C55.01', "
                "'L', 1)"),
            {});
    db.Exec(QStringLiteral("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (?, 1)"), {kLab});
    db.Exec(
        QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (1, 'PROFIL', 'Profil', '')"),
        {});
    db.Exec(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (1, 1)"), {});
    for (int f = 1; f <= kFields; ++f) {
        db.Exec(QStringLiteral(
                    "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (?, ?, ?, 'N', ?)"),
                {f, QStringLiteral("P%1").arg(f), QStringLiteral("Pomiar %1").arg(f),
                 f % 3 == 0 ? QStringLiteral("mmol") : QString()});
        db.Exec(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (1, ?)"), {f});
    }
    for (int r = 1; r <= kResults; ++r) {
        QString dane = QStringLiteral("[MEMDANE]\r\n");
        for (int f = 1; f <= kFields; ++f)
            dane += QStringLiteral("P%1=%2\r\n").arg(f).arg(random.bounded(1000) / 10.0);
        const QDateTime data(kStart.addDays(random.bounded(5 * 365)), QTime(random.bounded(24), 0));
        db.Exec(QStringLiteral(
                    "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, PROCEDURA, DATA, TYP, RODZAJ, "
                    "DANE) VALUES (?, ?, 1, ?, 1, ?, 'L', 'W', ?)"),
                {r, kPatient, kLab, data, dane});
    }
    db.Commit();
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("LaboratoryBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        program.Params.WriteAsString(QStringLiteral("JednostkiMiary"), QStringLiteral("mmol"),
                                     QStringLiteral("mmol/l"));
        bench::RequiredSession session(path, &program);
        constexpr int kPairs = 5;

        TdmLaboratorium lab;
        lab.UtworzTabeleBadan(kLab);
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(kPatient);
        lab.WykazBadanOtworz(o);
        const bench::Alternated pivot = bench::Alternate(
            kPairs, [&] { lab.WykazDoTabeli(); }, [&] { lab.TabelaDoUkladuRodzajowego(); });
        std::printf(
            "Wyniki laboratoryjne: %d wyników x %d pól, %d kolumn dni, %d wierszy; mediana z %d par\n",
            lab.WykazBadanWTabeli()->RecordCount(), kFields, lab.BadaniaWgRodzaju()->FieldCount() - 6,
            lab.BadaniaWgRodzaju()->RecordCount(), kPairs);
        bench::PrintRatio("by day / flat table", pivot, 2);
        bench::PrintCounts("by day, one more run", [&] { lab.TabelaDoUkladuRodzajowego(); });
        return 0;
    });
}
