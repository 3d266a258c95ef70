// The laboratory results of one patient turned into tables, beside each other in the same run:
// the pivot by day of 2,000 results of one test with 30 measured fields over 5 years against
// flattening the same rows into the result table (aim: at most 2 times). The database is made
// once beside the program.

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
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    connection.Create(options);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    QRandomGenerator random(20261219);
    FbTransaction transaction(connection);
    transaction.Start();
    const auto run = [&](const QString& sql, const QVariantList& values) {
        FbStatement statement(connection, sql);
        for (int i = 0; i < values.size(); ++i)
            statement.SetParam(i, values.at(i));
        statement.Execute(&transaction);
    };
    run(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (?, "
                       "'Laboratorium', 'L', 'T', 'T')"),
        {kLab});
    run(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Nowak', 'Jan')"),
        {kPatient});
    run(QStringLiteral(
            "INSERT INTO Procedury (KLUCZ, NAZWA, MKPM, TYP, ZESTAW) VALUES (1, 'Profil', 'C55.01', "
            "'L', 1)"),
        {});
    run(QStringLiteral("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (?, 1)"), {kLab});
    run(QStringLiteral("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (1, 'PROFIL', 'Profil', '')"),
        {});
    run(QStringLiteral("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (1, 1)"), {});
    for (int f = 1; f <= kFields; ++f) {
        run(QStringLiteral(
                "INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM) VALUES (?, ?, ?, 'N', ?)"),
            {f, QStringLiteral("P%1").arg(f), QStringLiteral("Pomiar %1").arg(f),
             f % 3 == 0 ? QStringLiteral("mmol") : QString()});
        run(QStringLiteral("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (1, ?)"), {f});
    }
    for (int r = 1; r <= kResults; ++r) {
        QString dane = QStringLiteral("[MEMDANE]\r\n");
        for (int f = 1; f <= kFields; ++f)
            dane += QStringLiteral("P%1=%2\r\n").arg(f).arg(random.bounded(1000) / 10.0);
        const QDateTime data(kStart.addDays(random.bounded(5 * 365)), QTime(random.bounded(24), 0));
        run(QStringLiteral(
                "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, PROCEDURA, DATA, TYP, RODZAJ, "
                "DANE) VALUES (?, ?, 1, ?, 1, ?, 'L', 'W', ?)"),
            {r, kPatient, kLab, data, dane});
    }
    transaction.Commit();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::Run([&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("LaboratoryBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        program.Params.WriteAsString(QStringLiteral("JednostkiMiary"), QStringLiteral("mmol"),
                                     QStringLiteral("mmol/l"));
        bench::Session session(path, &program);
        if (!session.LoggedIn())
            return 1;
        constexpr int kRuns = 5;

        TdmLaboratorium lab;
        lab.UtworzTabeleBadan(kLab);
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("pacjent"))->SetAsInteger(kPatient);
        lab.WykazBadanOtworz(o);
        const double flat = bench::Best(kRuns, nullptr, [&] { lab.WykazDoTabeli(); });
        const double pivot = bench::Best(kRuns, nullptr, [&] { lab.TabelaDoUkladuRodzajowego(); });
        std::printf("Wyniki laboratoryjne: %d wyników x %d pól, %d kolumn dni, %d wierszy\n",
                    lab.WykazBadanWTabeli()->RecordCount(), kFields, lab.BadaniaWgRodzaju()->FieldCount() - 6,
                    lab.BadaniaWgRodzaju()->RecordCount());
        std::printf("  tabela płaska (WykazDoTabeli):        %8.1f ms\n", flat);
        std::printf("  układ wg dni (TabelaDoUkladuRodzajowego): %8.1f ms\n", pivot);
        std::printf("  stosunek: %.2f (cel: najwyżej 2)\n", pivot / flat);
        return 0;
    });
}
