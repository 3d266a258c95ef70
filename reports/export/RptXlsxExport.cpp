#include "reports/export/RptXlsxExport.h"

#include "platform/core/KvnError.h"
#include "platform/office/KvnXlsx.h"
#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptTextGrid.h"

#include <QFile>
#include <QHash>

namespace {

constexpr double MmPerInch = 25.4;
// Excel's breaks between rows stop at this many.
constexpr size_t MaxRowBreaks = 1023;

lxw_format* MakeFormat(lxw_workbook* workbook, const RptDrawItem& item) {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    lxw_format* format = xlsx.workbook_add_format(workbook);
    const QByteArray family = item.fontFamily.toUtf8();
    xlsx.format_set_font_name(format, family.constData());
    xlsx.format_set_font_size(format, item.fontSize);
    if (item.bold)
        xlsx.format_set_bold(format);
    if (item.italic)
        xlsx.format_set_italic(format);
    if (item.underline)
        xlsx.format_set_underline(format, LXW_UNDERLINE_SINGLE);
    xlsx.format_set_font_color(format, lxw_color_t(item.color.rgb() & 0xFFFFFF));
    if (item.fill.isValid() && item.fill.alpha() > 0) {
        xlsx.format_set_pattern(format, LXW_PATTERN_SOLID);
        xlsx.format_set_bg_color(format, lxw_color_t(item.fill.rgb() & 0xFFFFFF));
    }
    if (item.alignment & Qt::AlignRight)
        xlsx.format_set_align(format, LXW_ALIGN_RIGHT);
    else if (item.alignment & Qt::AlignHCenter)
        xlsx.format_set_align(format, LXW_ALIGN_CENTER);
    else if (item.alignment & Qt::AlignJustify)
        xlsx.format_set_align(format, LXW_ALIGN_JUSTIFY);
    if (item.alignment & Qt::AlignBottom)
        xlsx.format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
    else if (item.alignment & Qt::AlignVCenter)
        xlsx.format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    else
        xlsx.format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    if (item.wrap)
        xlsx.format_set_text_wrap(format);
    if (item.frame.contains(u'l'))
        xlsx.format_set_left(format, LXW_BORDER_THIN);
    if (item.frame.contains(u't'))
        xlsx.format_set_top(format, LXW_BORDER_THIN);
    if (item.frame.contains(u'r'))
        xlsx.format_set_right(format, LXW_BORDER_THIN);
    if (item.frame.contains(u'b'))
        xlsx.format_set_bottom(format, LXW_BORDER_THIN);
    return format;
}

void Check(lxw_error error, const QString& fileName) {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    if (error != LXW_NO_ERROR)
        throw EKvnError(
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, xlsx.lxw_strerror(error)));
}

} // namespace

double RptXlsxExport::ColumnChars(double mm) {
    const double pixels = mm * 96 / MmPerInch;
    return qMax(0.5, (pixels - 5) / 7);
}

double RptXlsxExport::RowPoints(double mm) {
    return qMax(1.0, mm * 72 / MmPerInch);
}

void RptXlsxExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const KvnXlsx& xlsx = KvnXlsx::Api();
    const RptTextGrid grid(pages);
    // Written beside the file and moved over it at the end, so a failure keeps what was there.
    const QString partial = fileName + QStringLiteral(".part");
    lxw_workbook* workbook = xlsx.workbook_new(QFile::encodeName(partial).constData());
    if (!workbook)
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
    lxw_worksheet* sheet = xlsx.workbook_add_worksheet(workbook, nullptr);
    for (int column = 0; column < grid.ColumnCount(); ++column)
        xlsx.worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                                  ColumnChars(grid.ColumnWidth(column)), nullptr);
    for (int row = 0; row < grid.RowCount(); ++row)
        xlsx.worksheet_set_row(sheet, lxw_row_t(row), RowPoints(grid.RowHeight(row)), nullptr);

    QHash<QString, lxw_format*> formats;
    std::vector<QByteArray> images;
    int page = 0;
    for (const RptGridCell& cell : grid.Cells()) {
        const QString key = RptCellStyleKey(cell.item, true);
        lxw_format* format = formats.value(key);
        if (!format)
            format = formats.insert(key, MakeFormat(workbook, cell.item)).value();
        const lxw_row_t row = lxw_row_t(cell.row);
        const lxw_col_t column = lxw_col_t(cell.column);
        if (cell.IsPicture()) {
            images.push_back(RptTextGrid::Png(cell.item));
            if (images.back().isEmpty())
                continue;
            lxw_image_options options = {};
            options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
            xlsx.worksheet_insert_image_buffer_opt(
                sheet, row, column, reinterpret_cast<const unsigned char*>(images.back().constData()),
                size_t(images.back().size()), &options);
            continue;
        }
        const QByteArray text = cell.text.toUtf8();
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            xlsx.worksheet_merge_range(sheet, row, column, lxw_row_t(cell.row + cell.rowSpan - 1),
                                       lxw_col_t(cell.column + cell.columnSpan - 1), text.constData(),
                                       format);
        else
            xlsx.worksheet_write_string(sheet, row, column, text.constData(), format);
        if (grid.PageOfRow(cell.row) != page) {
            page = grid.PageOfRow(cell.row);
            Progress(page, grid.PageCount());
        }
    }
    std::vector<lxw_row_t> breaks;
    for (int p = 1; p < grid.PageCount() && breaks.size() < MaxRowBreaks; ++p)
        breaks.push_back(lxw_row_t(grid.PageStart(p)));
    breaks.push_back(0);
    if (breaks.size() > 1)
        xlsx.worksheet_set_h_pagebreaks(sheet, breaks.data());
    const lxw_error closed = xlsx.workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        QFile::remove(partial);
    Check(closed, fileName);
    QFile::remove(fileName);
    if (!QFile::rename(partial, fileName)) {
        QFile::remove(partial);
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(fileName));
    }
    Progress(grid.PageCount(), grid.PageCount());
}
