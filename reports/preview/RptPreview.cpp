#include "reports/preview/RptPreview.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptPagePainter.h"
#include "reports/engine/RptReport.h"
#include "reports/preview/RptDialogPage.h"
#include "reports/preview/RptFindDialog.h"
#include "ui/forms/KvnModal.h"
#include "ui/print/KvnPrinter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

namespace {

constexpr double MmPerInch = 25.4;
// Grey around the paper, as wide on every side.
constexpr int PageMargin = 10;
constexpr double ThumbnailWidthPx = 90;

// The page's drawing surface inside the scroll area; everything it does is the preview's.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(RptPreview& preview) : QWidget(nullptr), m_preview(preview) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_preview.PaintCanvas(painter);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const double zoomPxPerMm = m_preview.Zoom() * logicalDpiX() / MmPerInch;
        const QPointF at = event->position() - QPointF(PageMargin, PageMargin);
        m_preview.ClickAt(at / zoomPxPerMm);
    }

private:
    RptPreview& m_preview;
};

bool Modal(QDialog& dialog) {
    return KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
}

bool IsTextItem(const RptDrawItem& item) {
    return item.kind == RptDrawItem::Kind::Text || item.kind == RptDrawItem::Kind::Html;
}

} // namespace

RptPreview::RptPreview(QWidget* parent) : QWidget(parent) {
    RptDialogPage::Install();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);

    m_outline = new QTreeWidget(m_splitter);
    m_outline->setHeaderHidden(true);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        SetPageNo(item->data(0, Qt::UserRole).toInt());
        const double top = item->data(0, Qt::UserRole + 1).toDouble();
        m_scroll->verticalScrollBar()->setValue(int(top * Zoom() * PixelsPerMm()));
    });

    m_thumbnails = new QListWidget(m_splitter);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setIconSize(QSize(int(ThumbnailWidthPx), int(ThumbnailWidthPx * 297 / 210)));
    m_thumbnails->setVisible(false);
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            SetPageNo(row + 1);
    });

    m_scroll = new QScrollArea(m_splitter);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas(*this);
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);
    SetOutlineWidth(121);
}

RptPreview::~RptPreview() {
    if (m_report)
        m_report->PreparedPages().OnPageAdded = nullptr;
}

void RptPreview::SetReport(RptReport* report) {
    if (m_report)
        m_report->PreparedPages().OnPageAdded = nullptr;
    m_report = report;
    m_hitPage = -1;
    if (m_report)
        m_report->PreparedPages().OnPageAdded = [this](int index) { PageAdded(index); };
    Refresh();
}

const RptPreparedReport* RptPreview::Pages() const {
    return m_report ? &m_report->PreparedPages() : nullptr;
}

bool RptPreview::Prepare(bool showDialogs) {
    if (!m_report)
        return false;
    m_pageNo = 0;
    m_hitPage = -1;
    try {
        m_report->PrepareReport(showDialogs);
    } catch (const EKvnAbort&) {
        Refresh();
        return false;
    }
    Refresh();
    return true;
}

void RptPreview::PageAdded(int index) {
    if (index != 0)
        return;
    // The first page is worth showing at once: a long report may take a while to finish.
    m_pageNo = 1;
    Relayout();
    if (m_canvas->isVisible())
        m_canvas->repaint();
    emit PageChanged(m_pageNo);
}

void RptPreview::Refresh() {
    const int count = PageCount();
    if (count == 0)
        m_pageNo = 0;
    else
        m_pageNo = qBound(1, m_pageNo, count);
    FillOutline();
    if (m_thumbnails->isVisible())
        FillThumbnails();
    Relayout();
    m_canvas->update();
    emit PageChanged(m_pageNo);
}

int RptPreview::PageCount() const {
    return Pages() ? Pages()->Count() : 0;
}

void RptPreview::SetPageNo(int pageNo) {
    if (pageNo < 1 || pageNo > PageCount() || pageNo == m_pageNo)
        return;
    m_pageNo = pageNo;
    Relayout();
    m_scroll->verticalScrollBar()->setValue(0);
    m_canvas->update();
    if (m_thumbnails->isVisible() && m_thumbnails->currentRow() != pageNo - 1)
        m_thumbnails->setCurrentRow(pageNo - 1);
    emit PageChanged(m_pageNo);
}

void RptPreview::Prior() {
    if (m_pageNo > 1)
        SetPageNo(m_pageNo - 1);
}

void RptPreview::Next() {
    if (m_pageNo < PageCount())
        SetPageNo(m_pageNo + 1);
}

// --- Zoom ------------------------------------------------------------------------------------------

void RptPreview::SetZoom(double zoom) {
    m_mode = ZoomMode::Default;
    m_zoom = qBound(0.05, zoom, 10.0);
    Relayout();
}

void RptPreview::SetZoomMode(ZoomMode mode) {
    m_mode = mode;
    Relayout();
}

double RptPreview::PixelsPerMm() const {
    return m_canvas->logicalDpiX() / MmPerInch;
}

double RptPreview::Zoom() const {
    if (m_mode == ZoomMode::Default || PageCount() == 0)
        return m_zoom;
    const QSizeF page = Pages()->Page(m_pageNo - 1).size * PixelsPerMm();
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PageMargin, 2 * PageMargin);
    const double widthZoom = room.width() / page.width();
    if (m_mode == ZoomMode::PageWidth)
        return qMax(0.05, widthZoom);
    return qMax(0.05, qMin(widthZoom, room.height() / page.height()));
}

void RptPreview::Relayout() {
    if (PageCount() == 0 || m_pageNo < 1) {
        m_canvas->resize(1, 1);
        return;
    }
    const QSizeF page = Pages()->Page(m_pageNo - 1).size * PixelsPerMm() * Zoom();
    m_canvas->resize(int(page.width()) + 2 * PageMargin, int(page.height()) + 2 * PageMargin);
}

void RptPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_sized) {
        // The splitter shares out its room only once it has some.
        m_sized = true;
        SetOutlineWidth(m_outlineWidth);
    }
    if (m_mode != ZoomMode::Default)
        Relayout();
}

void RptPreview::PaintCanvas(QPainter& painter) {
    painter.fillRect(m_canvas->rect(), palette().color(QPalette::Dark));
    if (PageCount() == 0 || m_pageNo < 1)
        return;
    const double pxPerMm = Zoom() * PixelsPerMm();
    const QSizeF size = Pages()->Page(m_pageNo - 1).size * pxPerMm;
    painter.translate(PageMargin, PageMargin);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    RptPagePainter(*Pages()).Paint(painter, m_pageNo - 1, pxPerMm);
    if (m_hitPage == m_pageNo - 1) {
        const QRectF hit = HitRect();
        painter.fillRect(QRectF(hit.topLeft() * pxPerMm, hit.size() * pxPerMm), QColor(255, 200, 0, 110));
    }
    emit PagePainted(m_pageNo);
}

// --- Outline and thumbnails --------------------------------------------------------------------------

void RptPreview::SetOutlineVisible(bool visible) {
    m_outline->setVisible(visible);
}

bool RptPreview::OutlineVisible() const {
    return !m_outline->isHidden();
}

void RptPreview::SetOutlineWidth(int width) {
    m_outlineWidth = width;
    const int thumbnails = m_thumbnails->isHidden() ? 0 : m_thumbnails->sizeHint().width();
    const int total = qMax(m_splitter->width(), width + thumbnails + 200);
    m_splitter->setSizes({width, thumbnails, total - width - thumbnails});
}

void RptPreview::SetThumbnailsVisible(bool visible) {
    m_thumbnails->setVisible(visible);
    if (visible)
        FillThumbnails();
}

bool RptPreview::ThumbnailsVisible() const {
    return !m_thumbnails->isHidden();
}

void RptPreview::FillOutline() {
    m_outline->clear();
    if (!Pages())
        return;
    std::vector<QTreeWidgetItem*> parents;
    for (const RptOutlineEntry& entry : Pages()->Outline()) {
        const size_t level = size_t(qMax(0, entry.level));
        parents.resize(qMin(parents.size(), level));
        auto* item = parents.empty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.text);
        item->setData(0, Qt::UserRole, entry.page + 1);
        item->setData(0, Qt::UserRole + 1, entry.top);
        parents.push_back(item);
    }
}

void RptPreview::FillThumbnails() {
    const QSignalBlocker blocker(m_thumbnails);
    m_thumbnails->clear();
    for (int page = 0; page < PageCount(); ++page) {
        const QSizeF size = Pages()->Page(page).size;
        const double pxPerMm = ThumbnailWidthPx / size.width();
        QImage image((size * pxPerMm).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        RptPagePainter(*Pages()).Paint(painter, page, pxPerMm);
        painter.end();
        new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(page + 1), m_thumbnails);
    }
    m_thumbnails->setCurrentRow(m_pageNo - 1);
}

// --- Find ----------------------------------------------------------------------------------------------

bool RptPreview::ShowFindDialog() {
    RptFindDialog dialog(this);
    dialog.TextEdit()->setText(m_findText);
    dialog.CaseBox()->setChecked(m_findCase);
    if (!Modal(dialog))
        return false;
    return Find(dialog.TextEdit()->text(), dialog.CaseBox()->isChecked());
}

bool RptPreview::Find(const QString& text, bool caseSensitive) {
    m_findText = text;
    m_findCase = caseSensitive;
    m_hitPage = -1;
    m_hitItem = -1;
    return FindFrom(0, 0);
}

bool RptPreview::FindNext() {
    if (m_findText.isEmpty())
        return false;
    if (m_hitPage < 0)
        return FindFrom(qMax(0, m_pageNo - 1), 0);
    return FindFrom(m_hitPage, m_hitItem + 1);
}

bool RptPreview::FindFrom(int page, int item) {
    const Qt::CaseSensitivity sensitivity = m_findCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (; page < PageCount(); ++page, item = 0) {
        const std::vector<RptDrawItem>& items = Pages()->Page(page).items;
        for (; item < int(items.size()); ++item) {
            if (!IsTextItem(items[size_t(item)]) ||
                !items[size_t(item)].text.contains(m_findText, sensitivity))
                continue;
            m_hitPage = page;
            m_hitItem = item;
            SetPageNo(page + 1);
            m_scroll->ensureVisible(0, int(HitRect().top() * Zoom() * PixelsPerMm()) + PageMargin);
            m_canvas->update();
            return true;
        }
    }
    ShowMsg(QStringLiteral("Nie znaleziono tekstu \"%1\"").arg(m_findText));
    return false;
}

QRectF RptPreview::HitRect() const {
    if (m_hitPage < 0 || m_hitPage >= PageCount())
        return {};
    const std::vector<RptDrawItem>& items = Pages()->Page(m_hitPage).items;
    return m_hitItem < int(items.size()) ? items[size_t(m_hitItem)].rect : QRectF();
}

// --- Drill-down and printing ----------------------------------------------------------------------------

bool RptPreview::HasDrillDown() const {
    if (!m_report)
        return false;
    for (RptComponent* header : m_report->GroupHeaders())
        if (RptReport::DrillDown(*header))
            return true;
    return false;
}

void RptPreview::ExpandAll(bool expand) {
    if (!m_report)
        return;
    for (RptComponent* header : m_report->GroupHeaders())
        if (RptReport::DrillDown(*header) && RptReport::ExpandDrillDown(*header) != expand)
            RptReport::SetExpandDrillDown(*header, expand);
    Prepare(false);
}

KvnPrinter& RptPreview::Printer() {
    if (!m_printer)
        m_printer = KvnPrinter::Create(true);
    return *m_printer;
}

bool RptPreview::Print() {
    if (!m_report || PageCount() == 0)
        return false;
    KvnPrinter& printer = Printer();
    const std::unique_ptr<QDialog> dialog = printer.PrintDialog(this, PageCount());
    if (!Modal(*dialog))
        return false;
    const auto [fromPage, toPage] = printer.PageRange();
    m_report->Print(printer, 1, fromPage, toPage);
    return true;
}

bool RptPreview::PageSetup() {
    const std::unique_ptr<QDialog> dialog = Printer().PageSetupDialog(this);
    return Modal(*dialog);
}

// --- Mouse ------------------------------------------------------------------------------------------------

void RptPreview::ScrollByWheel(int angleDelta) {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int step = -angleDelta * bar->singleStep() * 3 / 120;
    if (step > 0 && bar->value() >= bar->maximum() && m_pageNo < PageCount()) {
        Next();
        return;
    }
    if (step < 0 && bar->value() <= bar->minimum() && m_pageNo > 1) {
        Prior();
        bar->setValue(bar->maximum());
        return;
    }
    bar->setValue(bar->value() + step);
}

bool RptPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        ScrollByWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RptPreview::ClickAt(const QPointF& mm) {
    if (!Pages() || m_pageNo < 1)
        return;
    const RptDrawItem* item = Pages()->ItemAt(m_pageNo - 1, mm);
    if (!item)
        return;
    emit ObjectClicked(item->objectName, item->tag);
    if (m_report && m_report->OnClickObject)
        m_report->OnClickObject(*m_report, *item);
}
