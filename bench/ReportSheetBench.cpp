// The spreadsheet export of a printout window (every field of the main table) over 50,000 rows of
// 30 columns, against writing the same cells straight through TKvnSheetWriter, and against the
// bare file library (libxlsxwriter) given the same cells ready made: the floor. Each pair runs in
// turn.
// Aim: the window's export at most 1.5 times the direct writing.

#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncSheet.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/tmpKvnReportForm.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/grid/KvnSheetWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <variant>
#include <vector>
#include <xlsxwriter.h>

namespace {

const int Rows = bench::Size(50000, 500);
constexpr int Columns = 30;

const QString Template = QStringLiteral(R"(<report name="Arkusz">
 <page name="P">
  <band kind="masterdata" name="MD" height="4.94" source="Dane">
   <text name="T" width="20" source="Dane" field="K0"/>
  </band>
 </page>
</report>)");

class TprnBench : public TkvnReportForm {
public:
    explicit TprnBench(KvnDataSet& data) : m_source(QStringLiteral("Dane"), &data) {
        ActionList()->Info = QStringLiteral("BENCH");
        auto* engine = new RptReport(this);
        engine->AddDataSource(&m_source);
        engine->LoadFromText(Template);
        auto* report = new TKvnReport(this);
        report->SetReport(engine);
        report->SetReportType(QStringLiteral("A"));
        report->SetMainDataSet(&m_source);
    }

private:
    RptDataSource m_source;
};

// Ten integer, ten text and ten floating-point columns.
void Fill(KvnDataSet& data) {
    for (int c = 0; c < Columns; ++c) {
        const QString name = (c % 3 == 0   ? QStringLiteral("K")
                              : c % 3 == 1 ? QStringLiteral("T")
                                           : QStringLiteral("F")) +
                             QString::number(c);
        data.AddField(name,
                      c % 3 == 0   ? KvnFieldType::Integer
                      : c % 3 == 1 ? KvnFieldType::String
                                   : KvnFieldType::Float,
                      c % 3 == 1 ? 40 : 0);
    }
    data.CreateDataSet();
    for (int r = 0; r < Rows; ++r) {
        data.Append();
        for (int c = 0; c < Columns; ++c) {
            KvnField& field = *data.Field(c);
            if (c % 3 == 0)
                field.SetAsInteger(r * Columns + c);
            else if (c % 3 == 1)
                field.SetAsString(QStringLiteral("Pacjent %1 Żółć").arg(r + c));
            else
                field.SetAsFloat((r + c) * 1.25);
        }
        data.Post();
    }
    data.MergeChangeLog();
}

using Cell = std::variant<double, QString>;

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        KvnFormatSettings::SetCurrent(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
        // The window reads its rights and the printing firm at its installation.
        FbTestDatabase database;
        TKvnProgram program;
        bench::RequiredSession session(database.Database());
        QTemporaryDir dir;
        KvnDataSet data;
        Fill(data);

        // The same cells, made before the clock starts.
        std::vector<Cell> cells;
        cells.reserve(size_t(Rows) * Columns);
        QElapsedTimer textsTimer;
        textsTimer.start();
        for (data.First(); !data.Eof(); data.Next())
            for (int c = 0; c < Columns; ++c) {
                const KvnField& field = *data.Field(c);
                if (c % 3 == 0)
                    cells.emplace_back(double(field.AsLargeInt()));
                else
                    cells.emplace_back(FieldToSheetText(field).mid(1));
            }

        const double textsMs = double(textsTimer.nsecsElapsed()) / 1e6;

        const QString direct = dir.filePath(QStringLiteral("bezposrednio.xlsx"));
        const auto writer = [&] {
            TKvnSheetWriter sheet(direct);
            for (int c = 0; c < Columns; ++c)
                sheet.WriteText(0, c, data.Field(c)->FieldName());
            size_t i = 0;
            for (int r = 1; r <= Rows; ++r)
                for (int c = 0; c < Columns; ++c, ++i) {
                    if (const double* number = std::get_if<double>(&cells[i]))
                        sheet.WriteNumber(r, c, *number);
                    else
                        sheet.WriteText(r, c, std::get<QString>(cells[i]));
                }
            sheet.Close();
        };

        // The floor: the file library alone, given UTF-8 texts made outside the clock.
        std::vector<QByteArray> utf8(cells.size());
        for (size_t i = 0; i < cells.size(); ++i)
            if (const QString* text = std::get_if<QString>(&cells[i]))
                utf8[i] = text->toUtf8();
        const QByteArray bare = QFile::encodeName(dir.filePath(QStringLiteral("biblioteka.xlsx")));
        const auto library = [&] {
            lxw_workbook_options options{};
            options.constant_memory = LXW_TRUE;
            lxw_workbook* workbook = workbook_new_opt(bare.constData(), &options);
            lxw_worksheet* worksheet = workbook_add_worksheet(workbook, nullptr);
            for (int c = 0; c < Columns; ++c)
                worksheet_write_string(worksheet, 0, lxw_col_t(c),
                                       data.Field(c)->FieldName().toUtf8().constData(), nullptr);
            size_t i = 0;
            for (int r = 1; r <= Rows; ++r)
                for (int c = 0; c < Columns; ++c, ++i) {
                    if (const double* number = std::get_if<double>(&cells[i]))
                        worksheet_write_number(worksheet, lxw_row_t(r), lxw_col_t(c), *number, nullptr);
                    else
                        worksheet_write_string(worksheet, lxw_row_t(r), lxw_col_t(c), utf8[i].constData(),
                                               nullptr);
                }
            workbook_close(workbook);
        };

        auto* form = new TprnBench(data);
        form->Install();
        form->FindReport(QStringLiteral("A"));
        const QString exported = dir.filePath(QStringLiteral("okno.xlsx"));
        const bench::Alternated straight = bench::Alternate(3, library, writer);
        const bench::Alternated window =
            bench::Alternate(3, writer, [&] { form->WriteSheet(0, false, exported); });
        const bench::Alternated windowBare =
            bench::Alternate(3, library, [&] { form->WriteSheet(0, false, exported); });

        std::printf("rows %d, columns %d, files %lld and %lld bytes\n", Rows, Columns,
                    QFileInfo(direct).size(), QFileInfo(exported).size());
        std::printf("%-48s %9.1f ms (outside every clock)\n", "reading the rows and making the cells' texts",
                    textsMs);
        bench::PrintRatio("TKvnSheetWriter / libxlsxwriter alone", straight);
        bench::PrintRatio("printout window's export / TKvnSheetWriter", window, 1.5);
        bench::PrintRatio("printout window's export / libxlsxwriter", windowBare);
        delete form;
        return 0;
    });
}
