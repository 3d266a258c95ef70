#include "reports/engine/RptTextLayout.h"

#include "reports/engine/RptDrawItem.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

constexpr int Horizontal = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;

// What drawText makes of a text before it lays it out: a carriage return and a tab are spaces,
// a line feed starts a new line.
QString Plain(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return result;
}

// drawText puts a centred text on a whole device pixel where the painter only moves and scales,
// as the paint engines differ on fractional offsets.
qreal OnDevicePixel(qreal offset, qreal deviceScale, bool up) {
    if (deviceScale == 0)
        return offset;
    return up ? -qRound(-offset * deviceScale) / deviceScale : qRound(offset * deviceScale) / deviceScale;
}

} // namespace

const QImage& RptTextLayout::MeasureDevice() {
    static const QImage image = [] {
        QImage result(1, 1, QImage::Format_RGB32);
        result.setDotsPerMeterX(int(MeasurePixelsPerMm * 1000));
        result.setDotsPerMeterY(int(MeasurePixelsPerMm * 1000));
        return result;
    }();
    return image;
}

QFont RptTextLayout::ItemFont(const RptDrawItem& item, double pointScale) {
    QFont font(item.fontFamily);
    font.setPointSizeF(qMax(1.0, item.fontSize * pointScale));
    font.setBold(item.bold);
    font.setItalic(item.italic);
    font.setUnderline(item.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool RptTextLayout::Handles(const QString& text) {
    return !text.contains(QChar(0x9c));
}

RptTextLayout::RptTextLayout(const RptDrawItem& item, const QString& text)
    : m_horizontal(item.alignment & Horizontal) {
    const QFont font(ItemFont(item, 1.0), &MeasureDevice());
    const QFontMetricsF metrics(font);
    m_emptyHeight = float(metrics.height());
    const QString plain = Plain(text);
    if (plain.isEmpty())
        return;
    QTextLayout layout(plain, font, &MeasureDevice());
    // Lines are aligned when drawn, as drawText does; only justification changes the layout.
    QTextOption option(item.alignment & Qt::AlignJustify ? Qt::AlignJustify : Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    const qreal lineWidth = item.wrap ? qMax<qreal>(0, item.rect.width() * MeasurePixelsPerMm) : 0x01000000;
    const qreal leading = metrics.leading();
    qreal height = -leading;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
        m_lines.append({float(height), float(line.naturalTextWidth()), float(line.horizontalAdvance()), 0, 0});
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        Line& line = m_lines[i];
        line.firstRun = quint16(m_runs.size());
        for (const QGlyphRun& run : layout.lineAt(i).glyphRuns()) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            if (indexes.isEmpty())
                continue;
            m_runs.append({run.rawFont(), float(positions.first().y()), quint32(m_glyphs.size()),
                           quint32(indexes.size()), int(run.flags())});
            for (qsizetype g = 0; g < indexes.size(); ++g)
                m_glyphs.push_back({float(positions[g].x()), indexes[g]});
        }
        line.runCount = quint16(m_runs.size() - line.firstRun);
    }
    m_glyphs.shrink_to_fit();
}

double RptTextLayout::Height() const {
    return (m_lines.isEmpty() ? m_emptyHeight : m_lines.last().bottom) / MeasurePixelsPerMm;
}

const QRawFont& RptTextLayout::DeviceFonts::At(const QRawFont& measured, double scale) {
    for (const Entry& entry : m_fonts)
        if (entry.scale == scale && entry.measured == measured)
            return entry.device;
    QRawFont device = measured;
    device.setPixelSize(measured.pixelSize() * scale);
    m_fonts.push_back({measured, scale, device});
    return m_fonts.back().device;
}

void RptTextLayout::Draw(QPainter& painter, const QRectF& rect, double scale, int alignment,
                         DeviceFonts& fonts) const {
    if (m_lines.isEmpty())
        return;
    // drawText lays lines out only until they fill the rectangle's height.
    const qreal available = rect.height() / scale;
    qsizetype count = 0;
    qreal width = 0;
    while (count < m_lines.size()) {
        width = std::max<qreal>(width, m_lines[count].naturalWidth);
        if (m_lines[count++].bottom >= available)
            break;
    }
    width *= scale;
    const qreal height = m_lines[count - 1].bottom * scale;
    const QTransform& transform = painter.transform();
    const bool scalesOnly = transform.type() <= QTransform::TxScale;
    qreal top = 0;
    if (alignment & Qt::AlignBottom) {
        top = rect.height() - height;
    } else if (alignment & Qt::AlignVCenter) {
        top = (rect.height() - height) / 2;
        if (scalesOnly)
            top = OnDevicePixel(top, transform.m22(), true);
    }
    qreal left = 0;
    if (m_horizontal & Qt::AlignRight) {
        left = rect.width() - width;
    } else if (m_horizontal & Qt::AlignHCenter) {
        left = (rect.width() - width) / 2;
        if (scalesOnly)
            left = OnDevicePixel(left, transform.m11(), false);
    }
    const bool clip = !rect.contains(QRectF(rect.x() + left, rect.y() + top, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    QVarLengthArray<quint32, 64> indexes;
    QVarLengthArray<QPointF, 64> positions;
    for (qsizetype i = 0; i < count; ++i) {
        const Line& line = m_lines[i];
        qreal x = rect.x();
        if (m_horizontal & Qt::AlignRight)
            x += rect.width() - line.advance * scale;
        else if (m_horizontal & Qt::AlignHCenter)
            x += (rect.width() - line.advance * scale) / 2;
        const qreal y = rect.y() + top;
        for (int r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
            const Run& run = m_runs[r];
            indexes.resize(run.glyphCount);
            positions.resize(run.glyphCount);
            // Glyphs stand from the run's start, where an underline starts too.
            const float start = m_glyphs[run.firstGlyph].x;
            for (quint32 g = 0; g < run.glyphCount; ++g) {
                const Glyph& glyph = m_glyphs[run.firstGlyph + g];
                indexes[g] = glyph.index;
                positions[g] = QPointF((glyph.x - start) * scale, 0);
            }
            QGlyphRun glyphs;
            glyphs.setRawFont(fonts.At(run.font, scale));
            glyphs.setRawData(indexes.constData(), positions.constData(), int(run.glyphCount));
            glyphs.setFlags(QGlyphRun::GlyphRunFlags(run.flags));
            painter.drawGlyphRun(QPointF(x + start * scale, y + run.baseline * scale), glyphs);
        }
    }
    if (clip)
        painter.restore();
}

size_t qHash(const RptTextLayouts::Key& key, size_t seed) {
    return qHashMulti(seed, key.text, key.family, key.size, key.width, key.flags);
}

std::shared_ptr<const RptTextLayout> RptTextLayouts::Of(const RptDrawItem& item, const QString& text) {
    Key key{text,
            item.fontFamily,
            item.fontSize,
            item.rect.width(),
            (item.alignment & Horizontal) | (item.wrap << 8) | (item.bold << 9) | (item.italic << 10) |
                (item.underline << 11)};
    auto found = m_layouts.constFind(key);
    if (found != m_layouts.constEnd())
        return found.value();
    auto layout = std::make_shared<RptTextLayout>(item, text);
    // A run's font is a handle of its own: the runs of one font share one.
    for (RptTextLayout::Run& run : layout->m_runs) {
        const auto same = std::find(m_fonts.begin(), m_fonts.end(), run.font);
        if (same == m_fonts.end())
            m_fonts.push_back(run.font);
        else
            run.font = *same;
    }
    m_layouts.insert(std::move(key), layout);
    return layout;
}

double RptTextLayouts::Height(const RptDrawItem& item) {
    // An empty text is as high as one line.
    return Of(item, item.text.isEmpty() ? QStringLiteral(" ") : item.text)->Height();
}
