#pragma once

#include "reports/engine/RptPreparedReport.h"
#include "reports/engine/RptTextLayout.h"

#include <QFont>
#include <QHash>
#include <QString>

class KvnPrinter;
class QPainter;

// Draws prepared pages on any paint device: the screen, a printer, a QPdfWriter. Plain texts are
// laid out (RptTextLayout) at the resolution the preparation measures with when their page is
// first painted, kept on their items and drawn from those glyphs scaled to the device, so a page
// looks alike on each and is not shaped again; a page never shown is never laid out.
class RptPagePainter {
public:
    explicit RptPagePainter(const RptPreparedReport& report) : m_report(report) {}

    // The page at the painter's origin, `pixelsPerMm` device pixels to a millimetre.
    void Paint(QPainter& painter, int pageIndex, double pixelsPerMm) const;
    // Pages fromPage..toPage (from 1; 0 for the first or last), copies times. Raises EKvnError when
    // the printer cannot be started.
    void Print(KvnPrinter& printer, int copies = 1, int fromPage = 0, int toPage = 0) const;
    // PDF 1.6 with its fonts embedded and the report name as the document title, compressed at the
    // level of the setting KompresjaPDF (RptPdfCompression).
    void ExportPdf(const QString& path) const;

    // The height in millimetres the item's text takes at the item's width.
    static double TextHeight(const RptDrawItem& item);

private:
    void PaintItem(QPainter& painter, const RptDrawItem& item, double pixelsPerMm) const;
    void PaintText(QPainter& painter, const RptDrawItem& item, const QRectF& rect, double pixelsPerMm,
                   double pointScale) const;
    void PaintJustified(QPainter& painter, const RptDrawItem& item, const QRectF& rect,
                        double pointScale) const;
    QString PageText(const QString& text) const;
    const QFont& FontOf(const RptDrawItem& item, double pointScale) const;

    const RptPreparedReport& m_report;
    // Fonts made once per painter: a report has few and draws them thousands of times.
    mutable QHash<QString, QFont> m_fonts;
    mutable RptTextLayout::DeviceFonts m_deviceFonts;
};
