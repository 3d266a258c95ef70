#include "reports/export/RptTextGrid.h"

#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptPreparedReport.h"

#include <QBuffer>
#include <QImage>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {

// Edges closer than this are one edge: the same column drawn by different bands.
constexpr double Tolerance = 0.5;

bool InGrid(const RptDrawItem& item) {
    return item.kind != RptDrawItem::Kind::Line && item.rect.width() > 0.01 && item.rect.height() > 0.01;
}

std::vector<double> Edges(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::vector<double> edges;
    for (double value : values)
        if (edges.empty() || value - edges.back() > Tolerance)
            edges.push_back(value);
    return edges;
}

int IndexOf(const std::vector<double>& edges, double value) {
    const auto at = std::lower_bound(edges.begin(), edges.end(), value - Tolerance);
    return int(at - edges.begin());
}

QString ShownText(const RptDrawItem& item, int pageCount) {
    QString text = item.text;
    text.replace(RptEvaluator::TotalPagesMarker, QString::number(pageCount));
    if (item.kind == RptDrawItem::Kind::Html)
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

} // namespace

RptTextGrid::RptTextGrid(const RptPreparedReport& pages) {
    std::vector<double> xs;
    for (int page = 0; page < pages.Count(); ++page)
        for (const RptDrawItem& item : pages.Page(page).items)
            if (InGrid(item)) {
                xs.push_back(item.rect.left());
                xs.push_back(item.rect.right());
            }
    m_columnEdges = Edges(std::move(xs));
    for (size_t i = 1; i < m_columnEdges.size(); ++i)
        m_columnWidths.push_back(m_columnEdges[i] - m_columnEdges[i - 1]);

    for (int page = 0; page < pages.Count(); ++page) {
        const int firstRow = RowCount();
        m_pageStarts.push_back(firstRow);
        std::vector<double> ys;
        for (const RptDrawItem& item : pages.Page(page).items)
            if (InGrid(item)) {
                ys.push_back(item.rect.top());
                ys.push_back(item.rect.bottom());
            }
        const std::vector<double> rowEdges = Edges(std::move(ys));
        for (size_t i = 1; i < rowEdges.size(); ++i)
            m_rowHeights.push_back(rowEdges[i] - rowEdges[i - 1]);
        for (const RptDrawItem& item : pages.Page(page).items) {
            if (!InGrid(item))
                continue;
            RptGridCell cell;
            cell.row = firstRow + IndexOf(rowEdges, item.rect.top());
            cell.rowSpan =
                qMax(1, IndexOf(rowEdges, item.rect.bottom()) - IndexOf(rowEdges, item.rect.top()));
            cell.column = IndexOf(m_columnEdges, item.rect.left());
            cell.columnSpan =
                qMax(1, IndexOf(m_columnEdges, item.rect.right()) - IndexOf(m_columnEdges, item.rect.left()));
            cell.text = item.kind == RptDrawItem::Kind::Text || item.kind == RptDrawItem::Kind::Html
                            ? ShownText(item, pages.Count())
                            : QString();
            cell.item = item;
            m_cells.push_back(std::move(cell));
        }
    }
    // A later item at the same place drew over the earlier one: it wins, unless it is an empty
    // rectangle under a text.
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const RptGridCell& a, const RptGridCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    std::vector<RptGridCell> kept;
    for (RptGridCell& cell : m_cells) {
        if (!kept.empty() && kept.back().row == cell.row && kept.back().column == cell.column) {
            if (cell.text.isEmpty() && !cell.IsPicture() && !kept.back().text.isEmpty()) {
                if (!kept.back().item.fill.isValid())
                    kept.back().item.fill = cell.item.fill;
                continue;
            }
            kept.back() = std::move(cell);
            continue;
        }
        kept.push_back(std::move(cell));
    }
    m_cells = std::move(kept);
    m_rowCells.resize(size_t(RowCount()));
    m_covered.assign(size_t(RowCount()) * size_t(ColumnCount()), false);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const RptGridCell& cell = m_cells[i];
        m_rowCells[size_t(cell.row)].push_back(int(i));
        for (int row = cell.row; row < qMin(RowCount(), cell.row + cell.rowSpan); ++row)
            for (int column = cell.column; column < qMin(ColumnCount(), cell.column + cell.columnSpan);
                 ++column)
                if (row != cell.row || column != cell.column)
                    m_covered[size_t(row) * size_t(ColumnCount()) + size_t(column)] = true;
    }
}

bool RptTextGrid::Covered(int row, int column) const {
    return m_covered.at(size_t(row) * size_t(ColumnCount()) + size_t(column));
}

QByteArray RptTextGrid::Png(const RptDrawItem& item) {
    QImage picture;
    if (!picture.loadFromData(item.image))
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

int RptTextGrid::PageEnd(int page) const {
    return page + 1 < PageCount() ? PageStart(page + 1) : RowCount();
}

int RptTextGrid::PageOfRow(int row) const {
    const auto at = std::upper_bound(m_pageStarts.begin(), m_pageStarts.end(), row);
    return int(at - m_pageStarts.begin()) - 1;
}

const RptGridCell* RptTextGrid::CellAt(int row, int column) const {
    if (row < 0 || row >= RowCount())
        return nullptr;
    for (int index : m_rowCells[size_t(row)])
        if (m_cells[size_t(index)].column == column)
            return &m_cells[size_t(index)];
    return nullptr;
}

QString RptTextGrid::Text(int row, int column) const {
    const RptGridCell* cell = CellAt(row, column);
    return cell ? cell->text : QString();
}

bool RptTextGrid::ColumnEmpty(int column) const {
    return std::none_of(m_cells.begin(), m_cells.end(), [column](const RptGridCell& cell) {
        return cell.column == column && !cell.text.trimmed().isEmpty();
    });
}

bool RptTextGrid::RowEmpty(int row) const {
    return std::none_of(m_rowCells[size_t(row)].begin(), m_rowCells[size_t(row)].end(),
                        [this](int index) { return !m_cells[size_t(index)].text.trimmed().isEmpty(); });
}

QString RptCellStyleKey(const RptDrawItem& item, bool withWrap) {
    QString key = QStringLiteral("%1|%2|%3%4%5|%6|%7|%8|%9")
                      .arg(item.fontFamily)
                      .arg(item.fontSize)
                      .arg(item.bold)
                      .arg(item.italic)
                      .arg(item.underline)
                      .arg(item.color.name(), item.fill.isValid() ? item.fill.name() : QString(), item.frame)
                      .arg(item.alignment);
    if (withWrap)
        key += QStringLiteral("|%1").arg(item.wrap);
    return key;
}
