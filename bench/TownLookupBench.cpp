// The town look-up over 100,000 towns: from making the window (which reads every town) to its
// first painted page on the offscreen platform, against the bare query of the same rows through
// the Firebird object API in the same run, with the ratio. The database is made in a temporary
// file.

#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/lookups/sKodyMiast.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <cstdio>

namespace {

const int kMiasta = bench::Size(100000, 1000);

void Wypelnij(FbConnection& connection) {
    FbTransaction transaction(connection);
    transaction.Start();
    {
        FbStatement s(connection, QStringLiteral("INSERT INTO Powiaty (WOJEWODZTWO, POWIAT, NAZWA) VALUES "
                                                 "('10', '01', 'bełchatowski')"));
        s.Execute(&transaction);
        FbStatement g(connection,
                      QStringLiteral("INSERT INTO Gminy (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, "
                                     "NAZWA) VALUES ('10', '01', '01', '1', 'Bełchatów')"));
        g.Execute(&transaction);
    }
    const QString sylaby[] = {QStringLiteral("Ło"),  QStringLiteral("Zie"),  QStringLiteral("bór"),
                              QStringLiteral("Ka"),  QStringLiteral("wola"), QStringLiteral("Ró"),
                              QStringLiteral("żan"), QStringLiteral("ka"),   QStringLiteral("Sta"),
                              QStringLiteral("ry")};
    FbStatement miasto(connection, QStringLiteral("INSERT INTO Kody_miast (KOD_GMINY, KOD_MIASTA, MIASTO) "
                                                  "VALUES ('1001011', ?, ?)"));
    for (int i = 0; i < kMiasta; ++i) {
        QString nazwa = sylaby[i % 10] + sylaby[(i / 10) % 10].toLower() + sylaby[(i / 100) % 10].toLower() +
                        QStringLiteral(" %1").arg(i / 1000);
        miasto.SetParam(0, QStringLiteral("%1").arg(i, 7, 10, QChar(u'0')));
        miasto.SetParam(1, nazwa);
        miasto.Execute(&transaction);
    }
    transaction.Commit();
}

double Surowe(FbConnection& connection, int& wiersze) {
    return bench::Best(3, nullptr, [&] {
        FbTransaction transaction(connection);
        transaction.Start();
        FbStatement s(connection, QStringLiteral("SELECT * FROM Kody_miast ORDER BY Miasto"));
        s.Execute(&transaction);
        wiersze = 0;
        qsizetype znaki = 0;
        while (s.Fetch()) {
            znaki += s.Value(2).toString().size();
            ++wiersze;
        }
        s.Close();
        transaction.Commit();
        if (znaki < 0)
            std::printf("?");
    });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::Run([&] {
        FbTestDatabase database;
        Wypelnij(database.Connection());

        TKvnProgram program;
        program.Params.ReadFromString(QStringLiteral("[Wojewodztwa]\r\n10=łódzkie\r\n"), aplmOverWrite);
        bench::Session session(database.Database());
        if (!session.LoggedIn())
            return 1;
        program.UserId = QStringLiteral("SYSDBA");

        int wiersze = 0;
        const double okno = bench::Best(3, nullptr, [&] {
            TskKodyMiast form;
            form.resize(900, 600);
            form.show();
            form.DataList->viewport()->repaint();
            wiersze = form.DataList->model() ? form.DataList->model()->rowCount() : 0;
        });
        int surowe = 0;
        const double zapytanie = Surowe(database.Connection(), surowe);
        if (wiersze != kMiasta || surowe != kMiasta) {
            std::fprintf(stderr, "Wierszy w oknie %d, w zapytaniu %d zamiast %d\n", wiersze, surowe, kMiasta);
            return 1;
        }
        std::printf("TownLookupBench: %d miast, najlepszy z 3 przebiegów\n", kMiasta);
        std::printf("  okno wyboru miasta do pierwszej strony:   %9.1f ms\n", okno);
        std::printf("  API Firebird, SELECT ... ORDER BY Miasto: %9.1f ms\n", zapytanie);
        std::printf("  stosunek: %.2f\n", okno / zapytanie);
        return 0;
    });
}
