// Prepares a report of 5,000 patients with 50,000 stays (two group levels, sums, 50 lines a page:
// about 1,100 pages) on the embedded engine, shows it in the preview control and writes it to PDF,
// XLSX and CSV. Every figure is a ratio to the read of the same rows through the client library's
// object API alone, the two run in turn and the median of the pairs' ratios printed.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnFormatSettings.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptCsvExport.h"
#include "reports/export/RptXlsxExport.h"
#include "reports/preview/RptPreview.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

namespace {

const int Patients = bench::Size(5000, 100);
constexpr int StaysEach = 10;
constexpr int Runs = 3;

const char* const PatientsSql =
    "SELECT KLUCZ, ODDZIAL, ROK, NAZWISKO FROM BENCH_PAC ORDER BY ODDZIAL, ROK, KLUCZ";
const char* const StaysSql = "SELECT KLUCZ, PACJENT, OPIS, KWOTA FROM BENCH_POB ORDER BY PACJENT, KLUCZ";

// 297 mm less 20 mm of margins and 10 mm of page header and footer: 50 lines of 4.94 mm.
const QString Template = QStringLiteral(R"(<report name="Pobyty pacjentów">
 <page name="P">
  <band kind="pageheader" name="PH"><text name="T" width="120" bold="true">Pobyty pacjentów</text></band>
  <band kind="groupheader" name="GO" height="4.94" condition="Pacjenci.ODDZIAL">
   <text name="O" width="120" bold="true">Oddział [Pacjenci.ODDZIAL]</text></band>
  <band kind="groupheader" name="GR" height="4.94" condition="Pacjenci.ROK">
   <text name="R" left="5" width="100">Rok [Pacjenci.ROK]</text></band>
  <band kind="masterdata" name="MD" height="4.94" source="Pacjenci">
   <text name="N" left="10" width="80" source="Pacjenci" field="NAZWISKO"/>
   <text name="K" left="90" width="20" halign="right">[Pacjenci.KLUCZ]</text></band>
  <band kind="detaildata" name="DD" height="4.94" source="Pobyty" masterfields="KLUCZ" detailfields="PACJENT">
   <text name="S" left="20" width="80" source="Pobyty" field="OPIS"/>
   <text name="W" left="100" width="30" halign="right" format="### ##0.00">[Pobyty.KWOTA]</text></band>
  <band kind="groupfooter" name="FR" height="4.94">
   <text name="SR" left="5" width="125" halign="right" format="### ##0.00">Razem rok: [SUM(Pobyty.KWOTA, DD)]</text></band>
  <band kind="groupfooter" name="FO" height="4.94">
   <text name="SO" width="130" halign="right" format="### ##0.00" bold="true">Razem oddział: [SUM(Pobyty.KWOTA, DD)]</text></band>
  <band kind="summary" name="SU" height="4.94">
   <text name="SS" width="130" halign="right" format="### ##0.00" bold="true">Razem: [SUM(Pobyty.KWOTA, DD)]</text></band>
  <band kind="pagefooter" name="PF"><text name="F" width="190" halign="center">Strona [Page] z [TotalPages]</text></band>
 </page>
</report>)");

qint64 ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void Fill(FbConnection& connection) {
    connection.ExecuteImmediate(QStringLiteral(
        "CREATE TABLE BENCH_PAC (KLUCZ INTEGER NOT NULL PRIMARY KEY, ODDZIAL VARCHAR(30), ROK INTEGER, "
        "NAZWISKO VARCHAR(40))"));
    connection.ExecuteImmediate(QStringLiteral(
        "CREATE TABLE BENCH_POB (KLUCZ INTEGER NOT NULL PRIMARY KEY, PACJENT INTEGER, OPIS VARCHAR(60), "
        "KWOTA NUMERIC(15,2))"));
    connection.ExecuteImmediate(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO BENCH_PAC VALUES (:I, 'Oddział ' || MOD(:I, 10), 2020 + MOD(:I / 10, 5), "
            "'Kowalski-Żółć ' || :I); J = 1; WHILE (J <= %2) DO BEGIN "
            "INSERT INTO BENCH_POB VALUES (:I * 100 + :J, :I, 'Pobyt numer ' || :J || ' pacjenta ' || :I, "
            "MOD(:I * 31 + :J * 7, 100000) / 100.0); J = J + 1; END I = I + 1; END END")
            .arg(Patients)
            .arg(StaysEach));
}

// The baseline: both queries read through the object API alone, every value taken in place.
int BareRead(bench::BareAttachment& attachment) {
    int rows = 0;
    Firebird::ITransaction* transaction = attachment.Start();
    for (const char* sql : {PatientsSql, StaysSql}) {
        bench::BareStatement statement(attachment.Handle(), transaction, sql);
        statement.Execute(transaction);
        const bool patients = sql == PatientsSql;
        while (statement.Fetch()) {
            ++rows;
            (void)statement.Int(0);
            if (patients) {
                (void)statement.Text(1);
                (void)statement.Int(2);
                (void)statement.Text(3);
            } else {
                (void)statement.Int(1);
                (void)statement.Text(2);
                (void)statement.Int(3);
            }
        }
    }
    bench::BareAttachment::Commit(transaction);
    return rows;
}

// Median times and the median of the pairs' ratios of runs already made in turn.
bench::Alternated Paired(const std::vector<double>& base, const std::vector<double>& ours) {
    std::vector<double> ratios;
    for (size_t i = 0; i < base.size() && i < ours.size(); ++i)
        ratios.push_back(base[i] > 0 ? ours[i] / base[i] : 0);
    return {bench::Median(base), bench::Median(ours), bench::Median(ratios)};
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
        FbTestDatabase database;
        Fill(database.Connection());
        TdmDataBase module;
        bench::RequireLogin(module, database.Database());
        TdmSystem system(module);
        bench::BareAttachment bare(database.Options());
        int rows = 0;
        const auto baseline = [&] { rows = BareRead(bare); };
        // Runs that take a time of their own (page 1, the painted page) are paired by hand.
        const auto timedBaseline = [&] {
            QElapsedTimer timer;
            timer.start();
            baseline();
            return double(timer.nsecsElapsed()) / 1e6;
        };

        TKvnClientDataSet patients;
        patients.SetProvider(system.NewProvider());
        TKvnClientDataSet stays;
        stays.SetProvider(system.NewProvider());
        const bench::Alternated open = bench::Alternate(
            Runs, baseline,
            [&] {
                patients.QuickExecSQL({QString::fromLatin1(PatientsSql)});
                stays.QuickExecSQL({QString::fromLatin1(StaysSql)});
            },
            [&] {
                patients.Close();
                stays.Close();
            });

        RptDataSource patientSource(QStringLiteral("Pacjenci"), &patients);
        RptDataSource staySource(QStringLiteral("Pobyty"), &stays);
        RptReport report;
        report.LoadFromText(Template);
        report.AddDataSource(&patientSource);
        report.AddDataSource(&staySource);
        std::vector<double> prepareBase;
        std::vector<double> firstPages;
        std::vector<double> prepares;
        qint64 memory = 0;
        for (int run = 0; run < (bench::Small() ? 1 : Runs); ++run) {
            prepareBase.push_back(timedBaseline());
            QElapsedTimer timer;
            double firstPage = -1;
            report.PreparedPages().OnPageAdded = [&](int index) {
                if (index == 0)
                    firstPage = double(timer.nsecsElapsed()) / 1e6;
            };
            report.PreparedPages().Clear();
            const qint64 before = ResidentBytes();
            timer.start();
            report.PrepareReport();
            prepares.push_back(double(timer.nsecsElapsed()) / 1e6);
            firstPages.push_back(firstPage);
            if (run == 0)
                memory = ResidentBytes() - before;
        }
        report.PreparedPages().OnPageAdded = nullptr;
        const int pages = report.PreparedPages().Count();
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("raport.pdf"));
        // A page is laid out when it is first painted: every export is of pages prepared afresh
        // (not counted), as the first export of a report is.
        const bench::Alternated pdfFigure = bench::AlternateTimed(Runs, timedBaseline, [&] {
            report.PreparedPages().Clear();
            report.PrepareReport();
            return bench::Timed([&] { report.ExportPdf(pdf); });
        });

        // The preview paints page 1 while the rest is still being prepared.
        RptPreview preview;
        preview.resize(1000, 800);
        preview.show();
        for (int i = 0; i < 20 && !(preview.windowHandle() && preview.windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        preview.SetReport(&report);
        std::vector<double> paintBase;
        std::vector<double> painted;
        for (int run = 0; run < (bench::Small() ? 1 : Runs); ++run) {
            paintBase.push_back(timedBaseline());
            QElapsedTimer timer;
            double paintedAt = -1;
            const QMetaObject::Connection connection =
                QObject::connect(&preview, &RptPreview::PagePainted, [&](int page) {
                    if (page == 1 && paintedAt < 0)
                        paintedAt = double(timer.nsecsElapsed()) / 1e6;
                });
            timer.start();
            preview.Prepare(false);
            QObject::disconnect(connection);
            painted.push_back(paintedAt);
        }
        const auto exportFigure = [&](RptExportFilter& filter, const QString& name) {
            filter.FileName = folder.filePath(name);
            filter.ShowDialog = false;
            return bench::Alternate(Runs, baseline, [&] { filter.Export(report.PreparedPages()); });
        };
        RptXlsxExport xlsx;
        const bench::Alternated xlsxFigure = exportFigure(xlsx, QStringLiteral("raport.xlsx"));
        RptCsvExport csv;
        const bench::Alternated csvFigure = exportFigure(csv, QStringLiteral("raport.csv"));

        std::printf("rows: %d (%d patients, %d stays), pages: %d, PDF: %.1f MB\n", rows,
                    patients.RecordCount(), stays.RecordCount(), pages, double(QFile(pdf).size()) / 1e6);
        std::printf("baseline: both queries read through the object API, every value taken\n");
        bench::PrintRatio("(b) client datasets opened:", open);
        bench::PrintRatio("(c) page 1 handed over:", Paired(prepareBase, firstPages), 2);
        bench::PrintRatio("(d) whole preparation:", Paired(prepareBase, prepares), 5);
        bench::PrintRatio("(e) PDF of all pages:", pdfFigure, 12);
        bench::PrintRatio("(f) page 1 painted by the preview:", Paired(paintBase, painted), 2.5);
        bench::PrintRatio("(g) XLSX of all pages:", xlsxFigure, 20);
        bench::PrintRatio("(h) CSV of all pages:", csvFigure, 20);
        std::printf("memory of the prepared pages:  %9.1f kB per page (resident growth of the first run)\n",
                    double(memory) / 1024.0 / std::max(1, pages));
        return 0;
    });
}
