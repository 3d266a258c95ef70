#include "reports/engine/RptTextLayout.h"

#include "reports/engine/RptDrawItem.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <deque>

namespace {

constexpr int Horizontal = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;

// What drawText makes of a text before it lays it out: a carriage return and a tab are spaces,
// a line feed starts a new line.
QString Plain(const QString& text) {
    const auto special = [](QChar c) { return c == u'\r' || c == u'\t' || c == u'\n'; };
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString result = text;
    for (QChar& c : result) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return result;
}

// Where a block `size` long stands in a room `room` long: at its start, its end or its middle.
// drawText puts a middle on a whole device pixel where the painter only moves and scales
// (`deviceScale` its scale, 0 otherwise), as the paint engines differ on fractional offsets, and
// rounds a vertical one towards the top.
qreal Offset(qreal room, qreal size, bool atEnd, bool inMiddle, qreal deviceScale, bool vertical) {
    if (atEnd)
        return room - size;
    if (!inMiddle)
        return 0;
    const qreal middle = (room - size) / 2;
    if (deviceScale == 0)
        return middle;
    return vertical ? -qRound(-middle * deviceScale) / deviceScale
                    : qRound(middle * deviceScale) / deviceScale;
}

// The text's lines broken as drawText breaks them, at the item's width (QTextLine::setLineWidth):
// `each` is told every line and where it ends below the top, counting the leading above it.
template <typename Each>
qreal BreakLines(QTextLayout& layout, const RptDrawItem& item, const QFontMetricsF& metrics, Each&& each) {
    // Lines are aligned when drawn, as drawText does; only justification changes the layout.
    QTextOption option(item.alignment & Qt::AlignJustify ? Qt::AlignJustify : Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    const qreal lineWidth =
        item.wrap ? qMax<qreal>(0, item.rect.width() * RptTextLayout::MeasurePixelsPerMm) : 0x01000000;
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
        each(line, height);
    }
    layout.endLayout();
    return height;
}

// The measured fonts of every layout, for as long as the program runs: a report uses a few, and a
// run keeps a number in here instead of a font handle of its own.
class MeasuredFonts {
public:
    static quint16 Number(const QRawFont& font) {
        const QMutexLocker lock(&Mutex());
        std::deque<QRawFont>& fonts = Fonts();
        const auto found = std::find(fonts.begin(), fonts.end(), font);
        if (found != fonts.end())
            return quint16(found - fonts.begin());
        // A font outliving the application would be freed after the font library it came from.
        if (fonts.empty())
            qAddPostRoutine(&Clear);
        fonts.push_back(font);
        return quint16(fonts.size() - 1);
    }
    // The font at a device's size. Made once for every painter of that size, so that the glyphs
    // a screen rasterises stay cached in the font from one paint of the preview to the next; the
    // sizes used longest ago go first.
    static QRawFont AtScale(quint16 number, double scale) {
        const QMutexLocker lock(&Mutex());
        std::deque<Scaled>& scaled = ScaledFonts();
        const auto found = std::find_if(scaled.begin(), scaled.end(), [&](const Scaled& entry) {
            return entry.number == number && entry.scale == scale;
        });
        if (found != scaled.end()) {
            std::rotate(scaled.begin(), found, found + 1);
            return scaled.front().font;
        }
        QRawFont font = Fonts().at(number);
        font.setPixelSize(font.pixelSize() * scale);
        scaled.push_front({number, scale, font});
        if (scaled.size() > 32)
            scaled.pop_back();
        return font;
    }

private:
    static void Clear() {
        const QMutexLocker lock(&Mutex());
        ScaledFonts().clear();
        Fonts().clear();
    }
    static QMutex& Mutex() {
        static QMutex mutex;
        return mutex;
    }
    static std::deque<QRawFont>& Fonts() {
        static std::deque<QRawFont> fonts;
        return fonts;
    }
    struct Scaled {
        quint16 number;
        double scale;
        QRawFont font;
    };
    static std::deque<Scaled>& ScaledFonts() {
        static std::deque<Scaled> fonts;
        return fonts;
    }
};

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

RptTextLayout::RptTextLayout(const RptDrawItem& item, const QString& text, const QFont& font)
    : m_horizontal(item.alignment & Horizontal) {
    const QFontMetricsF metrics(font);
    m_emptyHeight = float(metrics.height());
    const QString plain = Plain(text);
    if (plain.isEmpty())
        return;
    QTextLayout layout(plain, font, &MeasureDevice());
    // The glyphs shaped to break the lines are the ones kept.
    layout.setCacheEnabled(true);
    // Most texts are a line of a few dozen glyphs: laid out without the heap until kept.
    QVarLengthArray<Line, 4> lines;
    BreakLines(layout, item, metrics, [&](const QTextLine& line, qreal bottom) {
        lines.push_back(
            {float(bottom), float(line.naturalTextWidth()), float(line.horizontalAdvance()), 0, 0});
    });
    QVarLengthArray<Run, 4> runs;
    QVarLengthArray<float, 64> xs;
    QVarLengthArray<quint16, 64> indexes;
    for (int i = 0; i < layout.lineCount(); ++i) {
        Line& line = lines[i];
        line.firstRun = quint32(runs.size());
        for (const QGlyphRun& run : layout.lineAt(i).glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            if (glyphs.isEmpty())
                continue;
            runs.append({float(positions.first().y()), quint32(xs.size()), quint32(glyphs.size()),
                         MeasuredFonts::Number(run.rawFont()), quint8(run.flags())});
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                xs.append(float(positions[g].x()));
                // An OpenType font numbers at most 65535 glyphs.
                indexes.append(quint16(glyphs[g]));
            }
        }
        line.runCount = quint32(runs.size()) - line.firstRun;
    }
    m_lineCount = quint32(lines.size());
    m_runCount = quint32(runs.size());
    m_glyphCount = quint32(xs.size());
    const size_t lineBytes = size_t(lines.size()) * sizeof(Line);
    const size_t runBytes = size_t(runs.size()) * sizeof(Run);
    const size_t xBytes = size_t(xs.size()) * sizeof(float);
    const size_t indexBytes = size_t(indexes.size()) * sizeof(quint16);
    m_data.reset(new char[lineBytes + runBytes + xBytes + indexBytes]);
    char* at = m_data.get();
    std::memcpy(at, lines.data(), lineBytes);
    std::memcpy(at + lineBytes, runs.data(), runBytes);
    std::memcpy(at + lineBytes + runBytes, xs.data(), xBytes);
    std::memcpy(at + lineBytes + runBytes + xBytes, indexes.data(), indexBytes);
}

double RptTextLayout::MeasuredHeight(const RptDrawItem& item, const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    float bottom = float(metrics.height());
    const QString plain = Plain(text);
    if (!plain.isEmpty()) {
        QTextLayout layout(plain, font, &MeasureDevice());
        BreakLines(layout, item, metrics,
                   [&](const QTextLine&, qreal lineBottom) { bottom = float(lineBottom); });
    }
    return bottom / MeasurePixelsPerMm;
}

double RptTextLayout::Height() const {
    return (m_lineCount == 0 ? m_emptyHeight : Lines()[m_lineCount - 1].bottom) / MeasurePixelsPerMm;
}

const QRawFont& RptTextLayout::DeviceFonts::At(quint16 font, double scale) {
    for (const Entry& entry : m_fonts)
        if (entry.font == font && entry.scale == scale)
            return entry.device;
    m_fonts.push_back({font, scale, MeasuredFonts::AtScale(font, scale)});
    return m_fonts.back().device;
}

void RptTextLayout::Draw(QPainter& painter, const QRectF& rect, double scale, int alignment,
                         DeviceFonts& fonts) const {
    if (m_lineCount == 0)
        return;
    const Line* lines = Lines();
    // drawText lays lines out only until they fill the rectangle's height.
    const qreal available = rect.height() / scale;
    quint32 count = 0;
    qreal width = 0;
    while (count < m_lineCount) {
        width = std::max<qreal>(width, lines[count].naturalWidth);
        if (lines[count++].bottom >= available)
            break;
    }
    width *= scale;
    const qreal height = lines[count - 1].bottom * scale;
    const QTransform& transform = painter.transform();
    const bool scalesOnly = transform.type() <= QTransform::TxScale;
    const qreal top = Offset(rect.height(), height, alignment & Qt::AlignBottom, alignment & Qt::AlignVCenter,
                             scalesOnly ? transform.m22() : 0, true);
    const qreal left = Offset(rect.width(), width, m_horizontal & Qt::AlignRight,
                              m_horizontal & Qt::AlignHCenter, scalesOnly ? transform.m11() : 0, false);
    const bool clip = !rect.contains(QRectF(rect.x() + left, rect.y() + top, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    const Run* runs = Runs();
    const float* xs = Xs();
    const quint16* numbers = Indexes();
    QVarLengthArray<quint32, 64> indexes;
    QVarLengthArray<QPointF, 64> positions;
    for (quint32 i = 0; i < count; ++i) {
        const Line& line = lines[i];
        qreal x = rect.x();
        if (m_horizontal & Qt::AlignRight)
            x += rect.width() - line.advance * scale;
        else if (m_horizontal & Qt::AlignHCenter)
            x += (rect.width() - line.advance * scale) / 2;
        const qreal y = rect.y() + top;
        for (quint32 r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
            const Run& run = runs[r];
            indexes.resize(run.glyphCount);
            positions.resize(run.glyphCount);
            // Glyphs stand from the run's start, where an underline starts too.
            const float start = xs[run.firstGlyph];
            for (quint32 g = 0; g < run.glyphCount; ++g) {
                indexes[g] = numbers[run.firstGlyph + g];
                positions[g] = QPointF((xs[run.firstGlyph + g] - start) * scale, 0);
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

const QFont& RptTextLayouts::FontOf(const RptDrawItem& item, int& number) {
    const int style = int(item.bold) | int(item.italic) << 1 | int(item.underline) << 2;
    // A report has a few fonts: found by looking, not by hashing.
    auto font = std::find_if(m_fonts.begin(), m_fonts.end(), [&](const Font& f) {
        return f.size == item.fontSize && f.style == style && f.family == item.fontFamily;
    });
    if (font == m_fonts.end()) {
        m_fonts.push_back({item.fontFamily, item.fontSize, style,
                           QFont(RptTextLayout::ItemFont(item, 1.0), &RptTextLayout::MeasureDevice())});
        font = m_fonts.end() - 1;
    }
    number = int(font - m_fonts.begin());
    return font->font;
}

std::shared_ptr<const RptTextLayout> RptTextLayouts::Of(const RptDrawItem& item, const QString& text) {
    int font = 0;
    const QFont& measured = FontOf(item, font);
    Key key{text, item.rect.width(), font, (item.alignment & Horizontal) | int(item.wrap) << 8};
    if (item.objectName.isEmpty())
        return std::make_shared<const RptTextLayout>(item, text, measured);
    Last& last = m_last[item.objectName];
    if (!last.layout || !(last.key == key)) {
        last.layout = std::make_shared<const RptTextLayout>(item, text, measured);
        last.key = std::move(key);
    }
    return last.layout;
}

double RptTextLayouts::Height(const RptDrawItem& item) {
    int font = 0;
    const QFont& measured = FontOf(item, font);
    // An empty text is as high as one line.
    return RptTextLayout::MeasuredHeight(item, item.text.isEmpty() ? QStringLiteral(" ") : item.text,
                                         measured);
}

void RptTextLayouts::Clear() {
    m_last.clear();
}
