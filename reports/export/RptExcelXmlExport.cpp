#include "reports/export/RptExcelXmlExport.h"

#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptExportFile.h"
#include "reports/export/RptTextGrid.h"

#include <QHash>

namespace {

constexpr double PtPerMm = 72 / 25.4;

QString Escaped(const QString& text) {
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("&#10;"));
}

QString Style(const QString& id, const RptDrawItem& item) {
    QString style =
        QStringLiteral("<Style ss:ID=\"%1\"><Font ss:FontName=\"%2\" ss:Size=\"%3\" ss:Color=\"%4\"%5%6%7/>")
            .arg(id, Escaped(item.fontFamily))
            .arg(item.fontSize)
            .arg(item.color.name(), item.bold ? QStringLiteral(" ss:Bold=\"1\"") : QString(),
                 item.italic ? QStringLiteral(" ss:Italic=\"1\"") : QString(),
                 item.underline ? QStringLiteral(" ss:Underline=\"Single\"") : QString());
    const QString horizontal = (item.alignment & Qt::AlignRight)     ? QStringLiteral("Right")
                               : (item.alignment & Qt::AlignHCenter) ? QStringLiteral("Center")
                                                                     : QStringLiteral("Left");
    const QString vertical = (item.alignment & Qt::AlignBottom)    ? QStringLiteral("Bottom")
                             : (item.alignment & Qt::AlignVCenter) ? QStringLiteral("Center")
                                                                   : QStringLiteral("Top");
    style += QStringLiteral("<Alignment ss:Horizontal=\"%1\" ss:Vertical=\"%2\"%3/>")
                 .arg(horizontal, vertical, item.wrap ? QStringLiteral(" ss:WrapText=\"1\"") : QString());
    style += QStringLiteral("<Borders>");
    const std::pair<QChar, const char*> sides[] = {
        {u'l', "Left"}, {u't', "Top"}, {u'r', "Right"}, {u'b', "Bottom"}};
    for (const auto& [letter, side] : sides)
        if (item.frame.contains(letter))
            style +=
                QStringLiteral("<Border ss:Position=\"%1\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>")
                    .arg(QString::fromLatin1(side));
    style += QStringLiteral("</Borders>");
    if (item.fill.isValid() && item.fill.alpha() > 0)
        style += QStringLiteral("<Interior ss:Color=\"%1\" ss:Pattern=\"Solid\"/>").arg(item.fill.name());
    return style + QStringLiteral("</Style>\n");
}

} // namespace

void RptExcelXmlExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const RptTextGrid grid(pages);
    QHash<QString, QString> ids;
    QString styles;
    for (const RptGridCell& cell : grid.Cells()) {
        const QString key = RptCellStyleKey(cell.item, true);
        if (ids.contains(key))
            continue;
        const QString id = QStringLiteral("s%1").arg(ids.size() + 1);
        ids.insert(key, id);
        styles += Style(id, cell.item);
    }
    RptExportFile file(fileName);
    file.Write(QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                   "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                   "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Styles>\n%1</Styles>\n"
                   "<Worksheet ss:Name=\"Raport\"><Table>\n")
                   .arg(styles)
                   .toUtf8());
    QString columns;
    for (int column = 0; column < grid.ColumnCount(); ++column)
        columns +=
            QStringLiteral("<Column ss:Width=\"%1\"/>\n").arg(grid.ColumnWidth(column) * PtPerMm, 0, 'f', 2);
    file.Write(columns.toUtf8());
    for (int page = 0; page < grid.PageCount(); ++page) {
        QString rows;
        for (int row = grid.PageStart(page); row < grid.PageEnd(page); ++row) {
            rows += QStringLiteral("<Row ss:Height=\"%1\">").arg(grid.RowHeight(row) * PtPerMm, 0, 'f', 2);
            for (int column = 0; column < grid.ColumnCount(); ++column) {
                const RptGridCell* cell = grid.CellAt(row, column);
                if (!cell || cell->IsPicture())
                    continue;
                rows +=
                    QStringLiteral("<Cell ss:Index=\"%1\" ss:StyleID=\"%2\"%3%4><Data "
                                   "ss:Type=\"String\">%5</Data></Cell>")
                        .arg(column + 1)
                        .arg(ids.value(RptCellStyleKey(cell->item, true)),
                             cell->columnSpan > 1
                                 ? QStringLiteral(" ss:MergeAcross=\"%1\"").arg(cell->columnSpan - 1)
                                 : QString(),
                             cell->rowSpan > 1 ? QStringLiteral(" ss:MergeDown=\"%1\"").arg(cell->rowSpan - 1)
                                               : QString(),
                             Escaped(cell->text));
            }
            rows += QStringLiteral("</Row>\n");
        }
        file.Write(rows.toUtf8());
        Progress(page + 1, grid.PageCount());
    }
    file.Write("</Table></Worksheet></Workbook>\n");
    file.Commit();
}
