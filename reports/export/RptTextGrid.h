#pragma once

#include "reports/engine/RptDrawItem.h"

#include <QString>
#include <vector>

class RptPreparedReport;

// A cell of the text grid: the drawn item it comes from, where it starts and how many rows and
// columns it covers.
struct RptGridCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    // Text as shown (the page count filled in, HTML reduced to its text); empty for a picture.
    QString text;
    RptDrawItem item;
    bool IsPicture() const { return item.kind == RptDrawItem::Kind::Picture; }
};

// The prepared pages as one grid of rows and columns, shared by the grid-type exports: columns are
// the edges of the drawn items over all pages, rows those of each page, one page after another; an
// item that spans several becomes a merged cell. Lines are left out (frames stay with their cells).
class RptTextGrid {
public:
    explicit RptTextGrid(const RptPreparedReport& pages);

    int RowCount() const { return int(m_rowHeights.size()); }
    int ColumnCount() const { return int(m_columnWidths.size()); }
    // Millimetres.
    double ColumnWidth(int column) const { return m_columnWidths.at(size_t(column)); }
    double RowHeight(int row) const { return m_rowHeights.at(size_t(row)); }
    int PageCount() const { return int(m_pageStarts.size()); }
    // The first row of a page (from 0) and the page a row belongs to.
    int PageStart(int page) const { return m_pageStarts.at(size_t(page)); }
    int PageEnd(int page) const;
    int PageOfRow(int row) const;
    // Ordered by row, then column.
    const std::vector<RptGridCell>& Cells() const { return m_cells; }
    // The cell that starts at the place, nullptr when none does.
    const RptGridCell* CellAt(int row, int column) const;
    QString Text(int row, int column) const;
    // A cell that starts elsewhere spans over the place.
    bool Covered(int row, int column) const;
    bool ColumnEmpty(int column) const;
    bool RowEmpty(int row) const;
    // A picture item as PNG bytes; empty when the picture cannot be read.
    static QByteArray Png(const RptDrawItem& item);

private:
    std::vector<double> m_columnEdges;
    std::vector<double> m_columnWidths;
    std::vector<double> m_rowHeights;
    std::vector<int> m_pageStarts;
    std::vector<RptGridCell> m_cells;
    // Per row, the indexes of its cells.
    std::vector<std::vector<int>> m_rowCells;
    std::vector<bool> m_covered;
};

// What tells one cell style from another in the spreadsheet and document exports: font, colours,
// frame and alignment, and the wrapping where the format keeps it in the style.
QString RptCellStyleKey(const RptDrawItem& item, bool withWrap);
