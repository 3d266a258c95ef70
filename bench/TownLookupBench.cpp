// The town look-up over 100,000 towns: from making the window (which reads every town) to its
// first painted page on the offscreen platform, against the query of the same rows run by the
// client library alone, the two in turn, with the median of the pairs' ratios. The database is made in a
// temporary file.

#include "bench/BareFirebird.h"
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

// The window's query by the library alone, every town's name read.
int Surowe(bench::BareAttachment& bare) {
    qsizetype znaki = 0;
    const int wiersze = bench::BareRows(bare, QStringLiteral("SELECT * FROM Kody_miast ORDER BY Miasto"), {},
                                        [&](bench::BareStatement& row) { znaki += row.Text(2).size(); });
    if (znaki < 0)
        std::printf("?");
    return wiersze;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        FbTestDatabase database;
        Wypelnij(database.Connection());

        TKvnProgram program;
        program.Params.ReadFromString(QStringLiteral("[Wojewodztwa]\r\n10=łódzkie\r\n"), aplmOverWrite);
        bench::RequiredSession session(database.Database());
        program.UserId = QStringLiteral("SYSDBA");

        bench::BareAttachment bare(database.Options());
        int wiersze = 0;
        int surowe = 0;
        const bench::Alternated okno = bench::Alternate(
            3, [&] { surowe = Surowe(bare); },
            [&] {
                TskKodyMiast form;
                form.resize(900, 600);
                form.show();
                form.DataList->viewport()->repaint();
                wiersze = form.DataList->model() ? form.DataList->model()->rowCount() : 0;
            });
        if (wiersze != kMiasta || surowe != kMiasta) {
            std::fprintf(stderr, "Wierszy w oknie %d, w zapytaniu %d zamiast %d\n", wiersze, surowe, kMiasta);
            return 1;
        }
        std::printf("TownLookupBench: %d miast, mediana z 3 par\n", kMiasta);
        bench::PrintRatio("town window to its first page / library's query", okno);
        return 0;
    });
}
