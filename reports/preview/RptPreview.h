#pragma once

#include "reports/engine/RptReport.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>

class QListWidget;
class KvnPrinter;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class RptPreparedReport;

// The preview control: shows the prepared pages of a report one at a time through the engine's
// page painter, pages and zooms through them, searches their texts, shows the outline and page
// thumbnails, and prints. Page 1 is painted as soon as the engine hands it over, while the rest
// is still being prepared. Its dialogs run through KvnModal.
class RptPreview : public QWidget {
    Q_OBJECT

public:
    enum class ZoomMode { Default, WholePage, PageWidth };

    explicit RptPreview(QWidget* parent = nullptr);
    ~RptPreview() override;

    // The report whose prepared pages are shown; it must outlive its time here. The preview takes
    // the report's page-added event for itself while it shows the report.
    void SetReport(RptReport* report);
    RptReport* Report() const { return m_report.data(); }
    // Prepares the report anew and shows it. False when it was cancelled (a dialog page answered
    // Cancel or the run was terminated); errors are raised.
    bool Prepare(bool showDialogs = true);
    // Shows the pages the report holds now (after loading saved pages).
    void Refresh();

    // --- Pages (numbered from 1; 0 when there are none) -------------------------------------------
    int PageCount() const;
    int PageNo() const { return m_pageNo; }
    void SetPageNo(int pageNo);
    void First() { SetPageNo(1); }
    void Prior();
    void Next();
    void Last() { SetPageNo(PageCount()); }

    // --- Zoom -------------------------------------------------------------------------------------
    // The factor of the default mode; the whole-page and page-width modes work theirs out.
    void SetZoom(double zoom);
    void SetZoomMode(ZoomMode mode);
    ZoomMode Mode() const { return m_mode; }
    // The factor in effect.
    double Zoom() const;

    // --- Outline and thumbnails --------------------------------------------------------------------
    void SetOutlineVisible(bool visible);
    bool OutlineVisible() const;
    void SetOutlineWidth(int width);
    void SetThumbnailsVisible(bool visible);
    bool ThumbnailsVisible() const;
    QTreeWidget* OutlineTree() const { return m_outline; }
    QListWidget* Thumbnails() const { return m_thumbnails; }

    // --- Find ---------------------------------------------------------------------------------------
    // The find dialog, then the first hit; false when cancelled or nothing was found.
    bool ShowFindDialog();
    // From the first page; the hit is shown on its page and highlighted.
    bool Find(const QString& text, bool caseSensitive = false);
    bool FindNext();
    // The hit shown (page from 1, rectangle in millimetres); page 0 when there is none.
    int HitPage() const { return m_hitPage + 1; }
    QRectF HitRect() const;

    // --- Drill-down groups and printing ---------------------------------------------------------------
    // The report has a group header that may be collapsed.
    bool HasDrillDown() const;
    // Sets every drill-down group expanded or collapsed and prepares the report again.
    void ExpandAll(bool expand);
    // The print dialog, then the engine's print; false when the dialog was cancelled.
    bool Print();
    // The page set-up dialog for the printer the next print uses.
    bool PageSetup();
    KvnPrinter& Printer();

    // The wheel of another widget (the window around the control) scrolls the pages.
    void ScrollByWheel(int angleDelta);
    // A click at a point of the current page (millimetres).
    void ClickAt(const QPointF& mm);

    // Paints the current page into the canvas (used by the canvas itself).
    void PaintCanvas(QPainter& painter);

signals:
    void PageChanged(int pageNo);
    void ObjectClicked(const QString& name, const QString& tag);
    // After a page was drawn on the screen.
    void PagePainted(int pageNo);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const RptPreparedReport* Pages() const;
    void PageAdded(int index);
    void Relayout();
    void FillOutline();
    void FillThumbnails();
    bool FindFrom(int page, int item);
    double PixelsPerMm() const;

    QPointer<RptReport> m_report;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_outline = nullptr;
    QListWidget* m_thumbnails = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_canvas = nullptr;
    std::unique_ptr<KvnPrinter> m_printer;
    int m_outlineWidth = 121;
    bool m_sized = false;
    int m_pageNo = 0;
    double m_zoom = 1.0;
    ZoomMode m_mode = ZoomMode::Default;
    QString m_findText;
    bool m_findCase = false;
    int m_hitPage = -1;
    int m_hitItem = -1;
};
