#include "reports/engine/RptPagePainter.h"

#include "platform/core/KvnError.h"
#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptPdfCompression.h"
#include "reports/engine/RptTextDocument.h"
#include "reports/engine/RptTextLayout.h"
#include "ui/print/KvnPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr double MmPerInch = 25.4;

int TextFlags(const RptDrawItem& item) {
    int flags = item.alignment;
    if (item.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QRectF ToPixels(const QRectF& mm, double pixelsPerMm) {
    return {mm.x() * pixelsPerMm, mm.y() * pixelsPerMm, mm.width() * pixelsPerMm, mm.height() * pixelsPerMm};
}

void DrawFrame(QPainter& painter, const RptDrawItem& item, const QRectF& rect, double pixelsPerMm) {
    if (item.frame.isEmpty())
        return;
    QPen pen(item.frameColor);
    pen.setWidthF(item.frameWidth * pixelsPerMm);
    painter.setPen(pen);
    if (item.frame.contains(u'l'))
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (item.frame.contains(u't'))
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (item.frame.contains(u'r'))
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (item.frame.contains(u'b'))
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

} // namespace

double RptPagePainter::TextHeight(const RptDrawItem& item) {
    if (item.kind != RptDrawItem::Kind::Html)
        return RptTextLayouts().Height(item);
    const double pixelsPerMm = RptTextLayout::MeasurePixelsPerMm;
    RptTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(RptTextLayout::ItemFont(item, 1.0));
    document.documentLayout()->setPaintDevice(const_cast<QImage*>(&RptTextLayout::MeasureDevice()));
    document.setHtml(item.text);
    document.setTextWidth(item.rect.width() * pixelsPerMm);
    return document.size().height() / pixelsPerMm;
}

const QFont& RptPagePainter::FontOf(const RptDrawItem& item, double pointScale) const {
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(item.fontFamily)
                            .arg(item.fontSize * pointScale)
                            .arg(item.bold)
                            .arg(item.italic)
                            .arg(item.underline);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end())
        found = m_fonts.insert(key, RptTextLayout::ItemFont(item, pointScale));
    return found.value();
}

QString RptPagePainter::PageText(const QString& text) const {
    if (!text.contains(RptEvaluator::TotalPagesMarker))
        return text;
    QString result = text;
    return result.replace(RptEvaluator::TotalPagesMarker, QString::number(m_report.Count()));
}

void RptPagePainter::Paint(QPainter& painter, int pageIndex, double pixelsPerMm) const {
    const RptPreparedPage& page = m_report.Page(pageIndex);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const RptDrawItem& item : page.items)
        PaintItem(painter, item, pixelsPerMm);
    painter.restore();
}

void RptPagePainter::PaintItem(QPainter& painter, const RptDrawItem& item, double pixelsPerMm) const {
    const QRectF rect = ToPixels(item.rect, pixelsPerMm);
    // Fonts are given in points: scaled so that a point is a point at this size of millimetre.
    const double pointScale = pixelsPerMm * MmPerInch / painter.device()->logicalDpiY();
    switch (item.kind) {
    case RptDrawItem::Kind::Line: {
        QPen pen(item.color);
        pen.setWidthF(item.lineWidth * pixelsPerMm);
        painter.setPen(pen);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        return;
    }
    case RptDrawItem::Kind::Rect: {
        QPen pen(item.color);
        pen.setWidthF(item.lineWidth * pixelsPerMm);
        painter.setPen(item.lineWidth > 0 ? pen : QPen(Qt::NoPen));
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(rect);
        painter.setBrush(Qt::NoBrush);
        return;
    }
    case RptDrawItem::Kind::Picture: {
        QImage image;
        if (image.loadFromData(item.image)) {
            if (item.stretch) {
                painter.drawImage(rect, image);
            } else {
                const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(rect.topLeft(), size), image);
            }
        }
        DrawFrame(painter, item, rect, pixelsPerMm);
        return;
    }
    case RptDrawItem::Kind::Html: {
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        RptTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(RptTextLayout::ItemFont(item, pointScale));
        document.setHtml(PageText(item.text));
        document.setTextWidth(rect.width());
        painter.save();
        painter.translate(rect.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, item.color);
        context.clip = QRectF(0, 0, rect.width(), rect.height());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        DrawFrame(painter, item, rect, pixelsPerMm);
        return;
    }
    case RptDrawItem::Kind::Text:
        if (item.fill.isValid())
            painter.fillRect(rect, item.fill);
        if (item.alignment & Qt::AlignJustify) {
            PaintJustified(painter, item, rect, pointScale);
            DrawFrame(painter, item, rect, pixelsPerMm);
            return;
        }
        PaintText(painter, item, rect, pixelsPerMm, pointScale);
        DrawFrame(painter, item, rect, pixelsPerMm);
        return;
    }
}

void RptPagePainter::PaintText(QPainter& painter, const RptDrawItem& item, const QRectF& rect,
                               double pixelsPerMm, double pointScale) const {
    painter.setPen(item.color);
    const double scale = pixelsPerMm / RptTextLayout::MeasurePixelsPerMm;
    if (!item.layout) {
        const QString text = PageText(item.text);
        if (!RptTextLayout::Handles(text)) {
            painter.setFont(FontOf(item, pointScale));
            painter.drawText(rect, TextFlags(item), text);
            return;
        }
        std::shared_ptr<const RptTextLayout> layout = m_report.Layouts().Of(item, text);
        // The number of pages is final only once the preparation is over: such a text is laid
        // out again at every paint.
        if (item.text.contains(RptEvaluator::TotalPagesMarker)) {
            layout->Draw(painter, rect, scale, item.alignment, m_deviceFonts);
            return;
        }
        item.layout = std::move(layout);
    }
    item.layout->Draw(painter, rect, scale, item.alignment, m_deviceFonts);
}

void RptPagePainter::PaintJustified(QPainter& painter, const RptDrawItem& item, const QRectF& rect,
                                    double pointScale) const {
    // Plain drawText does not justify; a text document does, with the same font and width.
    RptTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(FontOf(item, pointScale));
    QTextOption option(Qt::AlignJustify);
    option.setWrapMode(item.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(PageText(item.text));
    document.setTextWidth(rect.width());
    painter.save();
    painter.translate(rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, item.color);
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void RptPagePainter::Print(KvnPrinter& printer, int copies, int fromPage, int toPage) const {
    if (m_report.Count() == 0)
        return;
    const int first = qBound(1, fromPage <= 0 ? 1 : fromPage, m_report.Count());
    const int last = qBound(first, toPage <= 0 ? m_report.Count() : toPage, m_report.Count());
    const auto layoutOf = [this](int index) {
        const RptPreparedPage& page = m_report.Page(index);
        const QSizeF portrait = page.landscape ? page.size.transposed() : page.size;
        return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                           page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    };
    QPagedPaintDevice& device = printer.Device();
    printer.SetFullPage(true);
    device.setPageLayout(layoutOf(first - 1));
    QPainter painter;
    if (!painter.begin(&device))
        throw EKvnError(QStringLiteral("Nie można rozpocząć drukowania"));
    const double pixelsPerMm = printer.Resolution() / MmPerInch;
    bool firstPage = true;
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (int index = first - 1; index < last; ++index) {
            if (!firstPage) {
                device.setPageLayout(layoutOf(index));
                device.newPage();
            }
            firstPage = false;
            Paint(painter, index, pixelsPerMm);
        }
    }
    painter.end();
}

void RptPagePainter::ExportPdf(const QString& path) const {
    const RptPdfCompression compression(RptPdfCompression::SettingLevel());
    QPdfWriter writer(path);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setTitle(m_report.ReportName());
    writer.setCreator(QStringLiteral("S.VORN"));
    writer.setResolution(600);
    const auto layoutOf = [this](int index) {
        const RptPreparedPage& page = m_report.Page(index);
        const QSizeF portrait = page.landscape ? page.size.transposed() : page.size;
        return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                           page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    };
    if (m_report.Count() > 0)
        writer.setPageLayout(layoutOf(0));
    QPainter painter;
    if (!painter.begin(&writer))
        throw EKvnError(QStringLiteral("Nie można utworzyć pliku %1").arg(path));
    const double pixelsPerMm = writer.resolution() / MmPerInch;
    for (int index = 0; index < m_report.Count(); ++index) {
        if (index > 0) {
            writer.setPageLayout(layoutOf(index));
            writer.newPage();
        }
        Paint(painter, index, pixelsPerMm);
    }
    painter.end();
}
