// A list grid over 200,000 rows: the time from QuickExecSQL to the first painted page, and the
// time of a title-click sort with its repaint, on the offscreen platform; then the same rows in a
// list window opened with "Zastosuj", which reads in a read-only transaction.

#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/tmpKvnListForm.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const int Rows = bench::Size(200000, 2000);

// Counts the pages the grid's viewport painted.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void Fill(FbConnection& connection) {
    connection.ExecuteImmediate(
        QStringLiteral("CREATE TABLE BENCH_GRID (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWISKO VARCHAR(40), "
                       "IMIE VARCHAR(30), "
                       "PESEL VARCHAR(11), DATA DATE, KWOTA NUMERIC(15,2), UWAGI VARCHAR(100))"));
    connection.ExecuteImmediate(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO BENCH_GRID VALUES (:I, 'Kowalski' || MOD(:I * 7919, 100000), 'Małgorzata', "
            "80010100000 + :I, DATEADD(MOD(:I, 1500) DAY TO DATE '2020-01-01'), "
            "MOD(:I * 31, 1000000) / 100.0, IIF(MOD(:I, 3) = 0, 'Pacjent przyjęty w trybie nagłym', "
            "NULL)); I = I + 1; END END")
            .arg(Rows));
}

// The list window of the benchmark: every opening reads the whole table.
class BenchList : public TkvnListForm {
public:
    BenchList() {
        m_data = new TKvnClientDataSet(this);
        m_data->SetProvider(new TKvnDataSetProvider(TdmDataBase::Global()->NewQuery(), this));
        auto* source = new KvnDataSource(this);
        source->SetDataSet(m_data);
        SetDataSource(source);
        ReadOnActivate = false;
    }

    void OpenData(bool ARefresh) override {
        TkvnListForm::OpenData(ARefresh);
        m_data->QuickExecSQL({"SELECT * FROM BENCH_GRID"}, ConditionParams());
    }

    TKvnClientDataSet* Data() const { return m_data; }

private:
    TKvnClientDataSet* m_data = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
        FbTestDatabase database;
        Fill(database.Connection());
        TdmDataBase module;
        bench::RequireLogin(module, database.Database());
        TdmSystem system(module);
        TKvnDataSetProvider* provider = system.NewProvider();

        TKvnClientDataSet ds;
        ds.SetProvider(provider);
        KvnDataSource source;
        source.SetDataSet(&ds);
        TKvnDBGrid grid;
        grid.resize(1000, 700);
        grid.SetDataSource(&source);
        grid.show();
        QApplication::processEvents();
        PaintCounter counter;
        grid.viewport()->installEventFilter(&counter);

        const double openMs = bench::Best(
            3, [&] { ds.Close(); }, [&] { ds.QuickExecSQL({"SELECT * FROM BENCH_GRID"}); });
        const double firstPageMs = bench::Best(
            3, [&] { ds.Close(); },
            [&] {
                ds.QuickExecSQL({"SELECT * FROM BENCH_GRID"});
                grid.viewport()->repaint();
            });
        const int paints = counter.paints;

        // Every run sorts a freshly opened dataset, so that the index is built each time.
        TKvnGridColumn* column = grid.ColumnByFieldName(QStringLiteral("NAZWISKO"));
        const double sortMs = bench::Best(
            3,
            [&] {
                grid.UnSort();
                ds.Close();
                ds.QuickExecSQL({"SELECT * FROM BENCH_GRID"});
                grid.viewport()->repaint();
                column = grid.ColumnByFieldName(QStringLiteral("NAZWISKO"));
            },
            [&] {
                grid.TitleClick(column);
                grid.viewport()->repaint();
            });
        const double toggleMs = bench::Best(3, nullptr, [&] {
            grid.TitleClick(column);
            grid.viewport()->repaint();
        });

        const double repaintMs = bench::Best(3, nullptr, [&] { grid.viewport()->repaint(); });
        std::printf("rows: %d, columns: %d, rows on a page: %d\n", ds.RecordCount(), grid.ColumnCount(),
                    grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize());
        std::printf("QuickExecSQL alone:                       %8.1f ms\n", openMs);
        std::printf("QuickExecSQL to the first painted page:   %8.1f ms  (%d paints)\n", firstPageMs, paints);
        std::printf("repainting one page:                      %8.1f ms\n", repaintMs);
        std::printf("title-click sort (new index) and repaint: %8.1f ms\n", sortMs);
        std::printf("title-click toggle (ASC/DESC) and repaint:%8.1f ms\n", toggleMs);

        TdmDataBase::SetGlobal(&module);
        BenchList list;
        list.resize(1000, 700);
        list.show();
        QApplication::processEvents();
        const double listMs = bench::Best(
            3, [&] { list.Data()->Close(); },
            [&] {
                list.actOtworz->Execute();
                list.DataList->viewport()->repaint();
            });
        std::printf("list window, \"Zastosuj\" to the first painted page (read-only): %8.1f ms, %d rows\n",
                    listMs, list.Data()->RecordCount());
        list.close();
        TdmDataBase::SetGlobal(nullptr);
        TdmSystem::FreeProvider(provider);
        return 0;
    });
}
