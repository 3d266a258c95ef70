// The physician orders window's drug table against opening the orders it is built from, in one
// run: rebuilding and painting the table of a 60-day stay (60 orders, 40 products each) against
// opening those orders and positions through the orders module (aim: at most 1). The database is
// made once beside the program.

#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fZleceniaLekarskie.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTableWidget>
#include <cstdio>

namespace {

constexpr int kPacjent = 1;
constexpr int kPobyt = 1;
constexpr int kOddzial = 10;
constexpr int kDni = 60;
constexpr int kProdukty = 40;
constexpr int kRuns = 7;

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    connection.Create(options);
    FbSchemaApplier(connection).Apply(FbSchemaApplier::SchemaFolder(QStringLiteral("main")));
    const QDateTime poczatek(QDate::currentDate().addDays(-kDni), QTime(0, 0));
    FbTransaction t(connection);
    t.Start();
    const auto exec = [&](FbStatement& s, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            s.SetParam(i, values.at(i));
        s.Execute(&t);
    };
    FbStatement(connection,
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Pacjent', 'Jan')"))
        .Execute(&t);
    FbStatement zlecenie(connection,
                         QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, "
                                        "STAN, DATA, WYK_DATA) VALUES (?, 1, 1, ?, 'F', 'S', ?, ?, ?)"));
    FbStatement pozycja(
        connection,
        QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, POBYT, ZLECENIE, POZYCJA, MATERIAL, PRODUKT, "
                       "NAZWAIOPIS, ILOSC, JM, DROGA_PODANIA, PORA_PODANIA, GODZ_PODANIA, DATA_OD) "
                       "VALUES (?, 1, ?, ?, ?, ?, ?, 2, 'tabl', 'U', ?, ?, ?)"));
    for (int z = 1; z <= kDni; ++z) {
        const QDateTime od = poczatek.addDays(z - 1);
        const bool ostatnie = z == kDni;
        exec(zlecenie, {z, kOddzial, ostatnie ? QStringLiteral("D") : QStringLiteral("Z"), od,
                        ostatnie ? QVariant() : QVariant(od)});
        for (int n = 1; n <= kProdukty; ++n)
            exec(pozycja, {z * 100 + n, z, n, n, n,
                           QStringLiteral("Lek numer %1 tabletki powlekane 500 mg w opakowaniu").arg(n),
                           n % 2 ? QStringLiteral("O") : QString(),
                           n % 2 ? QString() : QStringLiteral(";8;12;20"), od});
    }
    t.Commit();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("OrderWindowsBench.fdb"));
    FbConnectOptions options;
    options.user = QStringLiteral("SYSDBA");
    options.password = QStringLiteral("bench");
    try {
        if (!QFile::exists(path)) {
            options.database = path + QStringLiteral(".tworzona");
            QFile::remove(options.database);
            Generate(options);
            QFile::rename(options.database, path);
        }
        TKvnProgram program;
        TdmDataBase module;
        if (!bench::Login(module, path))
            return 1;
        module.BindProgram(program);
        TdmDataBase::SetGlobal(&module);

        TdmZlecenia dm;
        const double open = bench::Best(kRuns, nullptr, [&] {
            dm.ZleceniaLekarskieOtworz(kPacjent, kPobyt, kOddzial, true, true, QString());
        });

        TobjSzpitala obj;
        obj.SetState(QStringLiteral("ODDZIAL"));
        obj.SetPacjent(kPacjent);
        obj.SetPobyt(kPobyt);
        obj.SetZaklad(kOddzial);
        QPointer<TfrmZleceniaLekarskie> okno;
        OpenForm(okno, {.ParamObject = &obj, .ZakladOrg = kOddzial});
        okno->resize(1600, 1000);
        const double table = bench::Best(kRuns, nullptr, [&] {
            okno->BudujTabele();
            const QPixmap obraz = okno->Tabela->viewport()->grab();
            (void)obraz;
        });
        std::printf("OrderWindowsBench: %d zleceń po %d produktów (%d kolumn, %d wierszy); najlepszy z %d\n",
                    kDni, kProdukty, okno->Kolumny(), okno->Wiersze(), kRuns);
        std::printf(
            "  tabela leków (budowa i malowanie): %.2f ms, otwarcie zleceń i pozycji %.2f ms, stosunek %.2f "
            "(cel <= 1)\n",
            table, open, table / open);
        delete okno.data();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Błąd: %s\n", e.what());
        return 1;
    }
    return 0;
}
