#pragma once

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QRectF;
struct RptDrawItem;

// A plain text item's text laid out once, line by line as QPainter::drawText lays it out, at the
// fine resolution the preparation measures with: its glyphs and where they stand. Every device
// draws these same glyphs scaled to its millimetre, so a page is shaped once however often and
// wherever it is painted, and breaks its lines where the preparation measured them.
class RptTextLayout {
public:
    // `text` in `font` (the item's, made for MeasureDevice), at the item's width, with its
    // horizontal alignment and wrapping.
    RptTextLayout(const RptDrawItem& item, const QString& text, const QFont& font);

    // Layout is measured at a fixed fine resolution without hinting, whatever the device: this
    // image stands for it, with this many of its pixels to a millimetre.
    static const QImage& MeasureDevice();
    static constexpr double MeasurePixelsPerMm = 1200.0 / 25.4;
    // The item's font, its points scaled by `pointScale`.
    static QFont ItemFont(const RptDrawItem& item, double pointScale);

    // Whether a text can be laid out here; one with length variants (U+009C) is left to drawText.
    static bool Handles(const QString& text);

    // The height in millimetres of all its lines.
    double Height() const;
    // The height a layout of `text` would have, its lines broken but their glyphs not kept.
    static double MeasuredHeight(const RptDrawItem& item, const QString& text, const QFont& font);

    // The measured fonts at a device's size, as one painter uses them.
    class DeviceFonts {
    public:
        const QRawFont& At(quint16 font, double scale);

    private:
        struct Entry {
            quint16 font;
            double scale;
            QRawFont device;
        };
        std::vector<Entry> m_fonts;
    };

    // Drawn in the pen's colour in `rect` (the painter's coordinates), `scale` of those to a
    // measured pixel, aligned vertically as `alignment` says; clipped to `rect` only where it
    // reaches out of it, and with only the lines drawText would lay out in that height.
    void Draw(QPainter& painter, const QRectF& rect, double scale, int alignment, DeviceFonts& fonts) const;

private:
    struct Line {
        // Where the line ends below the top, counting the leading above it.
        float bottom;
        float naturalWidth;
        float advance;
        quint32 firstRun;
        quint32 runCount;
    };
    struct Run {
        float baseline;
        quint32 firstGlyph;
        quint32 glyphCount;
        // In the table of measured fonts every layout shares.
        quint16 font;
        quint8 flags;
    };
    const Line* Lines() const { return reinterpret_cast<const Line*>(m_data.get()); }
    const Run* Runs() const { return reinterpret_cast<const Run*>(Lines() + m_lineCount); }
    const float* Xs() const { return reinterpret_cast<const float*>(Runs() + m_runCount); }
    const quint16* Indexes() const { return reinterpret_cast<const quint16*>(Xs() + m_glyphCount); }

    // A thousand pages keep a hundred thousand of these: lines, runs, the glyphs' places and
    // their numbers in one block.
    std::unique_ptr<char[]> m_data;
    quint32 m_lineCount = 0;
    quint32 m_runCount = 0;
    quint32 m_glyphCount = 0;
    float m_emptyHeight = 0;
    int m_horizontal = 0;
};

// The layouts of one report's pages as they are painted. Only a text its template object repeats
// is shared: each object keeps the layout of the last text it showed, which the next item of that
// object takes when its text, width, font, alignment and wrapping are the same (a heading, a
// caption, a label on every page); a text shown once (a name, an amount) is laid out for its item
// alone and held by nothing else.
class RptTextLayouts {
public:
    std::shared_ptr<const RptTextLayout> Of(const RptDrawItem& item, const QString& text);
    // The item's height as RptPagePainter::TextHeight measures it, nothing kept but the font.
    double Height(const RptDrawItem& item);
    void Clear();

private:
    struct Key {
        QString text;
        double width = 0;
        int font = 0;
        int flags = 0;
        bool operator==(const Key& other) const = default;
    };
    struct Last {
        Key key;
        std::shared_ptr<const RptTextLayout> layout;
    };
    // An item font made for the measuring device.
    struct Font {
        QString family;
        double size;
        int style;
        QFont font;
    };
    const QFont& FontOf(const RptDrawItem& item, int& number);

    QHash<QString, Last> m_last;
    std::vector<Font> m_fonts;
};
