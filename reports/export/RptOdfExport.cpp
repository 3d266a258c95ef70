#include "reports/export/RptOdfExport.h"

#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptTextGrid.h"
#include "reports/export/RptZipWriter.h"

#include <QHash>
#include <QMap>

namespace {

const QString Namespaces =
    QStringLiteral("xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                   "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                   "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                   "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"");

QString Mm(double mm) {
    return QString::number(mm, 'f', 2) + QStringLiteral("mm");
}

QString TextProperties(const RptDrawItem& item) {
    QString text =
        QStringLiteral("<style:text-properties fo:font-family=\"%1\" fo:font-size=\"%2pt\" fo:color=\"%3\" "
                       "fo:language=\"en\"")
            .arg(item.fontFamily.toHtmlEscaped())
            .arg(item.fontSize)
            .arg(item.color.name());
    if (item.bold)
        text += QStringLiteral(" fo:font-weight=\"bold\"");
    if (item.italic)
        text += QStringLiteral(" fo:font-style=\"italic\"");
    if (item.underline)
        text += QStringLiteral(" style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" "
                               "style:text-underline-color=\"font-color\"");
    return text + QStringLiteral("/>");
}

QString ParagraphProperties(const RptDrawItem& item) {
    const QString align = (item.alignment & Qt::AlignRight)     ? QStringLiteral("end")
                          : (item.alignment & Qt::AlignHCenter) ? QStringLiteral("center")
                          : (item.alignment & Qt::AlignJustify) ? QStringLiteral("justify")
                                                                : QStringLiteral("start");
    return QStringLiteral("<style:paragraph-properties fo:text-align=\"%1\"/>").arg(align);
}

QString CellStyle(const QString& name, const RptDrawItem& item) {
    QString cell = QStringLiteral("<style:table-cell-properties");
    if (item.fill.isValid() && item.fill.alpha() > 0)
        cell += QStringLiteral(" fo:background-color=\"%1\"").arg(item.fill.name());
    const QString border = QStringLiteral("%1 solid %2").arg(Mm(item.frameWidth), item.frameColor.name());
    const std::pair<QChar, const char*> sides[] = {
        {u'l', "left"}, {u't', "top"}, {u'r', "right"}, {u'b', "bottom"}};
    for (const auto& [letter, side] : sides)
        if (item.frame.contains(letter))
            cell += QStringLiteral(" fo:border-%1=\"%2\"").arg(QString::fromLatin1(side), border);
    const QString vertical = (item.alignment & Qt::AlignBottom)    ? QStringLiteral("bottom")
                             : (item.alignment & Qt::AlignVCenter) ? QStringLiteral("middle")
                                                                   : QStringLiteral("top");
    cell += QStringLiteral(" style:vertical-align=\"%1\" fo:wrap-option=\"wrap\"/>").arg(vertical);
    return QStringLiteral(
               "<style:style style:name=\"ce%1\" style:family=\"table-cell\">%2%3%4</style:style>\n"
               "<style:style style:name=\"P%1\" style:family=\"paragraph\">%3%4</style:style>\n")
        .arg(name, cell, ParagraphProperties(item), TextProperties(item));
}

QString Paragraphs(const QString& text, const QString& style) {
    QString xml;
    for (const QString& line : text.split(u'\n'))
        xml += QStringLiteral("<text:p text:style-name=\"P%1\">%2</text:p>").arg(style, line.toHtmlEscaped());
    return xml;
}

} // namespace

QString RptOdfExport::NameFilter() const {
    return m_kind == Kind::Spreadsheet ? QStringLiteral("Arkusz OpenOffice (*.ods)")
                                       : QStringLiteral("Dokument OpenOffice (*.odt)");
}

QString RptOdfExport::DefaultExtension() const {
    return m_kind == Kind::Spreadsheet ? QStringLiteral("ods") : QStringLiteral("odt");
}

QString RptOdfExport::MimeType() const {
    return m_kind == Kind::Spreadsheet ? QStringLiteral("application/vnd.oasis.opendocument.spreadsheet")
                                       : QStringLiteral("application/vnd.oasis.opendocument.text");
}

void RptOdfExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const RptTextGrid grid(pages);
    const bool sheet = m_kind == Kind::Spreadsheet;
    RptZipWriter zip(fileName);
    zip.Add(QStringLiteral("mimetype"), MimeType().toLatin1(), true);

    QString styles;
    double tableWidth = 0;
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        tableWidth += grid.ColumnWidth(column);
        styles += QStringLiteral("<style:style style:name=\"co%1\" style:family=\"table-column\">"
                                 "<style:table-column-properties style:column-width=\"%2\"/></style:style>\n")
                      .arg(column + 1)
                      .arg(Mm(grid.ColumnWidth(column)));
    }
    styles += QStringLiteral("<style:style style:name=\"ta1\" style:family=\"table\"><style:table-properties "
                             "style:width=\"%1\" table:align=\"left\"%2/></style:style>\n")
                  .arg(Mm(tableWidth), sheet ? QStringLiteral(" table:display=\"true\"") : QString());
    QMap<QString, QString> rowStyles;
    for (int row = 0; row < grid.RowCount(); ++row) {
        const QString height = Mm(grid.RowHeight(row));
        if (rowStyles.contains(height))
            continue;
        const QString name = QStringLiteral("ro%1").arg(rowStyles.size() + 1);
        rowStyles.insert(height, name);
        styles += QStringLiteral(
                      "<style:style style:name=\"%1\" style:family=\"table-row\"><style:table-row-properties "
                      "style:row-height=\"%2\" style:use-optimal-row-height=\"false\"/></style:style>\n")
                      .arg(name, height);
    }
    QHash<QString, QString> cellStyles;
    for (const RptGridCell& cell : grid.Cells()) {
        const QString key = RptCellStyleKey(cell.item, false);
        if (cellStyles.contains(key))
            continue;
        const QString name = QString::number(cellStyles.size() + 1);
        cellStyles.insert(key, name);
        styles += CellStyle(name, cell.item);
    }

    QString body;
    QStringList pictures;
    for (int page = 0; page < grid.PageCount(); ++page) {
        body +=
            QStringLiteral("<table:table table:name=\"Strona %1\" table:style-name=\"ta1\">").arg(page + 1);
        for (int column = 0; column < grid.ColumnCount(); ++column)
            body += QStringLiteral("<table:table-column table:style-name=\"co%1\"/>").arg(column + 1);
        for (int row = grid.PageStart(page); row < grid.PageEnd(page); ++row) {
            body += QStringLiteral("<table:table-row table:style-name=\"%1\">")
                        .arg(rowStyles.value(Mm(grid.RowHeight(row))));
            for (int column = 0; column < grid.ColumnCount(); ++column) {
                if (grid.Covered(row, column)) {
                    body += QStringLiteral("<table:covered-table-cell/>");
                    continue;
                }
                const RptGridCell* cell = grid.CellAt(row, column);
                if (!cell) {
                    body += sheet ? QStringLiteral("<table:table-cell/>")
                                  : QStringLiteral("<table:table-cell><text:p/></table:table-cell>");
                    continue;
                }
                const QString style = cellStyles.value(RptCellStyleKey(cell->item, false));
                const int rowSpan = qMin(cell->rowSpan, grid.PageEnd(page) - row);
                body +=
                    QStringLiteral("<table:table-cell table:style-name=\"ce%1\"%2%3%4>")
                        .arg(
                            style,
                            cell->columnSpan > 1
                                ? QStringLiteral(" table:number-columns-spanned=\"%1\"").arg(cell->columnSpan)
                                : QString(),
                            rowSpan > 1 ? QStringLiteral(" table:number-rows-spanned=\"%1\"").arg(rowSpan)
                                        : QString(),
                            cell->IsPicture() ? QString() : QStringLiteral(" office:value-type=\"string\""));
                if (cell->IsPicture()) {
                    const QByteArray png = RptTextGrid::Png(cell->item);
                    if (!png.isEmpty()) {
                        const QString path = QStringLiteral("Pictures/obraz%1.png").arg(pictures.size() + 1);
                        zip.Add(path, png);
                        pictures << path;
                        const QString frame =
                            QStringLiteral("<draw:frame %1 svg:width=\"%2\" svg:height=\"%3\"><draw:image "
                                           "xlink:href=\"%4\" "
                                           "xlink:type=\"simple\" xlink:show=\"embed\" "
                                           "xlink:actuate=\"onLoad\"/></draw:frame>")
                                .arg(sheet ? QStringLiteral("svg:x=\"0mm\" svg:y=\"0mm\"")
                                           : QStringLiteral("text:anchor-type=\"as-char\""),
                                     Mm(cell->item.rect.width()), Mm(cell->item.rect.height()), path);
                        body += sheet ? frame : QStringLiteral("<text:p>%1</text:p>").arg(frame);
                    }
                } else {
                    body += Paragraphs(cell->text, style);
                }
                body += QStringLiteral("</table:table-cell>");
            }
            body += QStringLiteral("</table:table-row>");
        }
        body += QStringLiteral("</table:table>\n");
        if (!sheet)
            body += QStringLiteral("<text:p/>\n");
        Progress(page + 1, grid.PageCount());
    }

    const QString kind = sheet ? QStringLiteral("spreadsheet") : QStringLiteral("text");
    const QString content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content %1 "
                       "office:version=\"1.2\">\n"
                       "<office:automatic-styles>\n%2</office:automatic-styles>\n<office:body><office:%3>\n%4"
                       "</office:%3></office:body></office:document-content>\n")
            .arg(Namespaces, styles, kind, body);
    zip.Add(QStringLiteral("content.xml"), content.toUtf8());

    QString manifest =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                       "manifest:version=\"1.2\">\n<manifest:file-entry manifest:full-path=\"/\" "
                       "manifest:version=\"1.2\" manifest:media-type=\"%1\"/>\n<manifest:file-entry "
                       "manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n")
            .arg(MimeType());
    for (const QString& picture : pictures)
        manifest +=
            QStringLiteral(
                "<manifest:file-entry manifest:full-path=\"%1\" manifest:media-type=\"image/png\"/>\n")
                .arg(picture);
    manifest += QStringLiteral("</manifest:manifest>\n");
    zip.Add(QStringLiteral("META-INF/manifest.xml"), manifest.toUtf8());
    zip.Commit();
}
