// Prepares a report of 5,000 patients with 50,000 stays (two group levels, sums, 50 lines a page:
// about 1,100 pages) on the embedded engine, shows it in the preview control and writes it to PDF,
// XLSX and CSV. Every figure is a ratio to the bare read of the same rows through an FbStatement
// cursor, measured in the same run.

#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/firebird/FbStatement.h"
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

// The baseline: both queries read through our cursor, every value taken.
int CursorRead(FbConnection& connection) {
    int rows = 0;
    for (const char* sql : {PatientsSql, StaysSql}) {
        FbStatement statement(connection, QString::fromLatin1(sql));
        statement.Execute();
        while (statement.Fetch()) {
            ++rows;
            for (int i = 0; i < statement.ColumnCount(); ++i)
                (void)statement.Value(i);
        }
    }
    return rows;
}

void Ratio(const char* what, double ms, double baseMs, const char* aim) {
    std::printf("%-40s %9.1f ms %7.2fx%s\n", what, ms, ms / baseMs, aim);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
    return bench::Run([&] {
        FbTestDatabase database;
        Fill(database.Connection());
        TdmDataBase module;
        if (!bench::Login(module, database.Database()))
            return 1;
        TdmSystem system(module);
        TKvnDataSetProvider* provider = system.NewProvider();
        FbConnection& connection = provider->DataSet().SqlConnection().Connection();

        int rows = 0;
        const double readMs = bench::Best(Runs, nullptr, [&] { rows = CursorRead(connection); });
        TKvnClientDataSet patients;
        patients.SetProvider(provider);
        TKvnClientDataSet stays;
        stays.SetProvider(system.NewProvider());
        const double openMs = bench::Best(
            Runs,
            [&] {
                patients.Close();
                stays.Close();
            },
            [&] {
                patients.QuickExecSQL({QString::fromLatin1(PatientsSql)});
                stays.QuickExecSQL({QString::fromLatin1(StaysSql)});
            });

        RptDataSource patientSource(QStringLiteral("Pacjenci"), &patients);
        RptDataSource staySource(QStringLiteral("Pobyty"), &stays);
        RptReport report;
        report.LoadFromText(Template);
        report.AddDataSource(&patientSource);
        report.AddDataSource(&staySource);
        double firstPageMs = 1e300;
        double prepareMs = 1e300;
        qint64 memory = 0;
        for (int run = 0; run < Runs; ++run) {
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
            prepareMs = std::min(prepareMs, double(timer.nsecsElapsed()) / 1e6);
            firstPageMs = std::min(firstPageMs, firstPage);
            if (run == 0)
                memory = ResidentBytes() - before;
        }
        const int pages = report.PreparedPages().Count();
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("raport.pdf"));
        const double pdfMs = bench::Best(1, nullptr, [&] { report.ExportPdf(pdf); });

        // The preview paints page 1 while the rest is still being prepared.
        RptPreview preview;
        preview.resize(1000, 800);
        preview.show();
        for (int i = 0; i < 20 && !(preview.windowHandle() && preview.windowHandle()->isExposed()); ++i)
            app.processEvents();
        preview.SetReport(&report);
        double paintedMs = 1e300;
        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer timer;
            double painted = -1;
            const QMetaObject::Connection connection =
                QObject::connect(&preview, &RptPreview::PagePainted, [&](int page) {
                    if (page == 1 && painted < 0)
                        painted = double(timer.nsecsElapsed()) / 1e6;
                });
            timer.start();
            preview.Prepare(false);
            QObject::disconnect(connection);
            if (painted >= 0)
                paintedMs = std::min(paintedMs, painted);
        }
        const auto exportMs = [&](RptExportFilter& filter, const QString& name) {
            filter.FileName = folder.filePath(name);
            filter.ShowDialog = false;
            return bench::Best(1, nullptr, [&] { filter.Export(report.PreparedPages()); });
        };
        RptXlsxExport xlsx;
        const double xlsxMs = exportMs(xlsx, QStringLiteral("raport.xlsx"));
        RptCsvExport csv;
        const double csvMs = exportMs(csv, QStringLiteral("raport.csv"));

        std::printf("rows: %d (%d patients, %d stays), pages: %d, PDF: %.1f MB\n", rows,
                    patients.RecordCount(), stays.RecordCount(), pages, double(QFile(pdf).size()) / 1e6);
        std::printf("%-40s %9.1f ms    1.00x  (baseline)\n", "(a) FbStatement cursor, every value:", readMs);
        Ratio("(b) client datasets opened:", openMs, readMs, "");
        Ratio("(c) page 1 handed over:", firstPageMs, readMs, "  (aim <= 2x)");
        Ratio("(d) whole preparation:", prepareMs, readMs, "  (aim <= 8x)");
        Ratio("(e) PDF of all pages:", pdfMs, readMs, "  (aim <= 20x)");
        Ratio("(f) page 1 painted by the preview:", paintedMs, readMs, "  (aim <= 2.5x)");
        Ratio("(g) XLSX of all pages:", xlsxMs, readMs, "  (aim <= 20x)");
        Ratio("(h) CSV of all pages:", csvMs, readMs, "  (aim <= 20x)");
        std::printf("memory of the prepared pages:  %9.1f kB per page (resident growth of the first run)\n",
                    double(memory) / 1024.0 / std::max(1, pages));
        return 0;
    });
}
