#include "reports/export/RptRtfExport.h"

#include "reports/engine/RptPreparedReport.h"
#include "reports/export/RptExportFile.h"
#include "reports/export/RptTextGrid.h"

#include <QHash>

namespace {

constexpr double TwipsPerMm = 1440 / 25.4;

int Twips(double mm) {
    return qRound(mm * TwipsPerMm);
}

// Font and colour tables filled as the cells need them.
struct Tables {
    QStringList fonts;
    QList<QColor> colors;
    int Font(const QString& family) {
        if (!fonts.contains(family))
            fonts << family;
        return int(fonts.indexOf(family));
    }
    // Colour 0 is the automatic one, so the table starts at 1.
    int Color(const QColor& color) {
        const QColor plain = QColor(color.rgb());
        if (!colors.contains(plain))
            colors << plain;
        return int(colors.indexOf(plain)) + 1;
    }
};

QByteArray CellText(const RptGridCell& cell, Tables& tables) {
    const RptDrawItem& item = cell.item;
    QByteArray rtf = "\\pard\\intbl";
    rtf += (item.alignment & Qt::AlignRight)     ? "\\qr"
           : (item.alignment & Qt::AlignHCenter) ? "\\qc"
           : (item.alignment & Qt::AlignJustify) ? "\\qj"
                                                 : "\\ql";
    if (cell.IsPicture()) {
        const QByteArray png = RptTextGrid::Png(item);
        if (!png.isEmpty())
            rtf += QStringLiteral("{\\pict\\pngblip\\picwgoal%1\\pichgoal%2 ")
                       .arg(Twips(item.rect.width()))
                       .arg(Twips(item.rect.height()))
                       .toLatin1() +
                   png.toHex() + "}";
        return rtf + "\\cell\n";
    }
    rtf += QStringLiteral("{\\f%1\\fs%2\\cf%3")
               .arg(tables.Font(item.fontFamily))
               .arg(qRound(item.fontSize * 2))
               .arg(tables.Color(item.color))
               .toLatin1();
    if (item.bold)
        rtf += "\\b";
    if (item.italic)
        rtf += "\\i";
    if (item.underline)
        rtf += "\\ul";
    rtf += ' ' + RptRtfExport::Escaped(cell.text) + "}\\cell\n";
    return rtf;
}

QByteArray CellDefinition(const RptGridCell* cell, int right, Tables& tables) {
    QByteArray rtf;
    if (cell) {
        const RptDrawItem& item = cell->item;
        const std::pair<QChar, const char*> sides[] = {{u'l', "l"}, {u't', "t"}, {u'r', "r"}, {u'b', "b"}};
        for (const auto& [letter, side] : sides)
            if (item.frame.contains(letter))
                rtf += QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" +
                       QByteArray::number(qMax(1, Twips(item.frameWidth)));
        if (item.fill.isValid() && item.fill.alpha() > 0)
            rtf += "\\clcbpat" + QByteArray::number(tables.Color(item.fill));
        rtf += (item.alignment & Qt::AlignBottom)    ? "\\clvertalb"
               : (item.alignment & Qt::AlignVCenter) ? "\\clvertalc"
                                                     : "\\clvertalt";
    }
    return rtf + "\\cellx" + QByteArray::number(right) + '\n';
}

} // namespace

QByteArray RptRtfExport::Escaped(const QString& text) {
    QByteArray rtf;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            rtf += '\\' + QByteArray(1, char(c.unicode()));
        else if (c == u'\n')
            rtf += "\\line ";
        else if (c == u'\r')
            continue;
        else if (c.unicode() < 128)
            rtf += char(c.unicode());
        else
            rtf += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    }
    return rtf;
}

void RptRtfExport::Write(const RptPreparedReport& pages, const QString& fileName) {
    const RptTextGrid grid(pages);
    std::vector<int> edges;
    int right = 0;
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        right += Twips(grid.ColumnWidth(column));
        edges.push_back(right);
    }
    Tables tables;
    QByteArray body;
    for (int page = 0; page < grid.PageCount(); ++page) {
        if (page > 0)
            body += "\\pard\\page\n";
        for (int row = grid.PageStart(page); row < grid.PageEnd(page); ++row) {
            QByteArray definitions =
                "\\trowd\\trgaph0\\trleft0\\trrh-" + QByteArray::number(Twips(grid.RowHeight(row))) + '\n';
            QByteArray cells;
            for (int column = 0; column < grid.ColumnCount();) {
                const RptGridCell* cell = grid.CellAt(row, column);
                // A cell spanning rows leaves its place empty below; one spanning columns is one wide cell.
                const int span = cell ? cell->columnSpan : 1;
                const int last = qMin(grid.ColumnCount(), column + span) - 1;
                definitions += CellDefinition(cell, edges[size_t(last)], tables);
                cells += cell ? CellText(*cell, tables) : QByteArray("\\pard\\intbl\\cell\n");
                column = last + 1;
            }
            body += definitions + cells + "\\row\n";
        }
        Progress(page + 1, grid.PageCount());
    }
    QByteArray header = "{\\rtf1\\ansi\\ansicpg1250\\deff0\n{\\fonttbl";
    for (int i = 0; i < tables.fonts.size(); ++i)
        header += "{\\f" + QByteArray::number(i) + "\\fcharset238 " + Escaped(tables.fonts[i]) + ";}";
    header += "}\n{\\colortbl;";
    for (const QColor& color : tables.colors)
        header += QStringLiteral("\\red%1\\green%2\\blue%3;")
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue())
                      .toLatin1();
    header += "}\n\\paperw11906\\paperh16838\\margl567\\margr567\\margt567\\margb567\n";
    RptExportFile file(fileName);
    file.Write(header);
    file.Write(body);
    file.Write("}\n");
    file.Commit();
}
