#include "reports/export/RptTxtExport.h"

#include "framework/text/KvnFuncPolish.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptExportFile.h"
#include "reports/export/RptTextGrid.h"

#include <QRegularExpression>

namespace {

QString OneLine(const QString& text) {
    return text.simplified();
}

} // namespace

void RptTxtExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const RptTextGrid grid(pages);
    // Every kept column is as wide as its widest text that starts in it and fits in it.
    std::vector<int> widths(size_t(grid.ColumnCount()), 0);
    for (const RptGridCell& cell : grid.Cells())
        if (cell.columnSpan == 1)
            widths[size_t(cell.column)] = qMax(widths[size_t(cell.column)], int(OneLine(cell.text).size()));
    std::vector<bool> kept(widths.size());
    for (int column = 0; column < grid.ColumnCount(); ++column)
        kept[size_t(column)] = !grid.ColumnEmpty(column);

    RptExportFile file(fileName);
    for (int page = 0; page < grid.PageCount(); ++page) {
        for (int row = grid.PageStart(page); row < grid.PageEnd(page); ++row) {
            if (grid.RowEmpty(row))
                continue;
            QString line;
            for (int column = 0; column < grid.ColumnCount();) {
                const RptGridCell* cell = grid.CellAt(row, column);
                const int span = cell ? cell->columnSpan : 1;
                int width = 0;
                int keptColumns = 0;
                for (int c = column; c < column + span && c < grid.ColumnCount(); ++c)
                    if (kept[size_t(c)]) {
                        width += widths[size_t(c)];
                        ++keptColumns;
                    }
                width += qMax(0, keptColumns - 1);
                column += span;
                if (keptColumns == 0)
                    continue;
                const QString text = cell ? OneLine(cell->text) : QString();
                const bool right = cell && (cell->item.alignment & Qt::AlignRight);
                const QString padded = right ? text.rightJustified(width) : text.leftJustified(width);
                if (!line.isEmpty())
                    line += u' ';
                line += padded;
            }
            file.Write(ToAnsi(line.trimmed().isEmpty()
                                  ? QString()
                                  : QString(line).remove(QRegularExpression(QStringLiteral("\\s+$"))) +
                                        QStringLiteral("\r\n")));
        }
        Progress(page + 1, grid.PageCount());
    }
    file.Commit();
}
