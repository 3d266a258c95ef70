#include "reports/export/RptHtmlExport.h"

#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptExportFile.h"
#include "reports/export/RptTextGrid.h"

namespace {

constexpr double PxPerMm = 96 / 25.4;

int Px(double mm) {
    return qMax(1, qRound(mm * PxPerMm));
}

QString CellStyle(const RptDrawItem& item) {
    QString style = QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                        .arg(item.fontFamily.toHtmlEscaped())
                        .arg(item.fontSize)
                        .arg(item.color.name());
    if (item.bold)
        style += QStringLiteral("font-weight:bold;");
    if (item.italic)
        style += QStringLiteral("font-style:italic;");
    if (item.underline)
        style += QStringLiteral("text-decoration:underline;");
    if (item.fill.isValid() && item.fill.alpha() > 0)
        style += QStringLiteral("background-color:%1;").arg(item.fill.name());
    if (item.alignment & Qt::AlignRight)
        style += QStringLiteral("text-align:right;");
    else if (item.alignment & Qt::AlignHCenter)
        style += QStringLiteral("text-align:center;");
    else if (item.alignment & Qt::AlignJustify)
        style += QStringLiteral("text-align:justify;");
    if (item.alignment & Qt::AlignBottom)
        style += QStringLiteral("vertical-align:bottom;");
    else if (item.alignment & Qt::AlignVCenter)
        style += QStringLiteral("vertical-align:middle;");
    const QString border =
        QStringLiteral("%1px solid %2").arg(qMax(1, Px(item.frameWidth))).arg(item.frameColor.name());
    const std::pair<QChar, const char*> sides[] = {
        {u'l', "left"}, {u't', "top"}, {u'r', "right"}, {u'b', "bottom"}};
    for (const auto& [letter, side] : sides)
        if (item.frame.contains(letter))
            style += QStringLiteral("border-%1:%2;").arg(QString::fromLatin1(side), border);
    return style;
}

QString CellContent(const RptGridCell& cell) {
    if (cell.IsPicture()) {
        const QByteArray png = RptTextGrid::Png(cell.item);
        return png.isEmpty()
                   ? QString()
                   : QStringLiteral("<img src=\"data:image/png;base64,%1\" style=\"width:%2px;height:%3px\">")
                         .arg(QString::fromLatin1(png.toBase64()))
                         .arg(Px(cell.item.rect.width()))
                         .arg(Px(cell.item.rect.height()));
    }
    return cell.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

} // namespace

void RptHtmlExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const RptTextGrid grid(pages);
    RptExportFile file(fileName);
    file.Write(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                              "<style>table{border-collapse:collapse;table-layout:fixed;margin:0 0 20px 0}"
                              "td{padding:0;overflow:hidden;vertical-align:top;white-space:pre-wrap}</style>"
                              "</head><body>\n")
                   .arg(pages.ReportName().toHtmlEscaped())
                   .toUtf8());
    int tableWidth = 0;
    QString columns;
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        tableWidth += Px(grid.ColumnWidth(column));
        columns += QStringLiteral("<col style=\"width:%1px\">").arg(Px(grid.ColumnWidth(column)));
    }
    for (int page = 0; page < grid.PageCount(); ++page) {
        QString html = QStringLiteral("<table style=\"width:%1px\"><colgroup>%2</colgroup>\n")
                           .arg(tableWidth)
                           .arg(columns);
        for (int row = grid.PageStart(page); row < grid.PageEnd(page); ++row) {
            html += QStringLiteral("<tr style=\"height:%1px\">").arg(Px(grid.RowHeight(row)));
            for (int column = 0; column < grid.ColumnCount(); ++column) {
                if (grid.Covered(row, column))
                    continue;
                const RptGridCell* cell = grid.CellAt(row, column);
                if (!cell) {
                    html += QStringLiteral("<td></td>");
                    continue;
                }
                const int rowSpan = qMin(cell->rowSpan, grid.PageEnd(page) - row);
                html +=
                    QStringLiteral("<td%1%2 style=\"%3\">%4</td>")
                        .arg(cell->columnSpan > 1 ? QStringLiteral(" colspan=\"%1\"").arg(cell->columnSpan)
                                                  : QString(),
                             rowSpan > 1 ? QStringLiteral(" rowspan=\"%1\"").arg(rowSpan) : QString(),
                             CellStyle(cell->item), CellContent(*cell));
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
        file.Write(html.toUtf8());
        Progress(page + 1, grid.PageCount());
    }
    file.Write("</body></html>\n");
    file.Commit();
}
