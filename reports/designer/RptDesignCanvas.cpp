#include "reports/designer/RptDesignCanvas.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "reports/designer/RptDesignDocument.h"
#include "reports/engine/RptComponent.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

const QString RptDesignCanvas::FieldMimeType = QStringLiteral("application/x-kvn-report-field");

namespace {

constexpr double Sheet = 12; // pixels around the sheet
constexpr double Handle = 6; // the side of the resize handle in pixels

QString BandCaption(const RptComponent& band) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("title"), QStringLiteral("Tytuł raportu")},
        {QStringLiteral("summary"), QStringLiteral("Podsumowanie raportu")},
        {QStringLiteral("pageheader"), QStringLiteral("Nagłówek strony")},
        {QStringLiteral("pagefooter"), QStringLiteral("Stopka strony")},
        {QStringLiteral("columnheader"), QStringLiteral("Nagłówek kolumny")},
        {QStringLiteral("masterdata"), QStringLiteral("Dane główne")},
        {QStringLiteral("detaildata"), QStringLiteral("Dane szczegółowe")},
        {QStringLiteral("subdetaildata"), QStringLiteral("Dane podszczegółowe")},
        {QStringLiteral("header"), QStringLiteral("Nagłówek")},
        {QStringLiteral("footer"), QStringLiteral("Stopka")},
        {QStringLiteral("groupheader"), QStringLiteral("Nagłówek grupy")},
        {QStringLiteral("groupfooter"), QStringLiteral("Stopka grupy")},
        {QStringLiteral("child"), QStringLiteral("Pasmo podrzędne")}};
    QString caption = captions.value(band.Attr(QStringLiteral("kind"))) + QStringLiteral(": ") + band.Name();
    if (!band.Attr(QStringLiteral("source")).isEmpty())
        caption += QStringLiteral(" (%1)").arg(band.Attr(QStringLiteral("source")));
    if (!band.Attr(QStringLiteral("condition")).isEmpty())
        caption += QStringLiteral(" [%1]").arg(band.Attr(QStringLiteral("condition")));
    return caption;
}

QColor ColorOf(const QString& text, const QColor& fallback) {
    const QColor color = QColor::fromString(text);
    return color.isValid() ? color : fallback;
}

} // namespace

RptDesignCanvas::RptDesignCanvas(RptDesignDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xa0, 0xa0, 0xa0));
    setPalette(palette);
    connect(&m_document, &RptDesignDocument::Changed, this, [this] {
        // After an undo the elements are made anew: the selection is kept by name.
        QStringList kept;
        for (const QString& name : m_selection)
            if (m_document.Find(name))
                kept << name;
        const bool changed = kept != m_selection;
        m_selection = kept;
        if (!Page() && !m_document.Pages().isEmpty())
            m_page = m_document.Pages().first();
        Relayout();
        if (changed)
            emit SelectionChanged();
    });
}

RptComponent* RptDesignCanvas::Page() const {
    RptComponent* page = m_document.Find(m_page);
    return page && (page->Element() == QStringLiteral("page") ||
                    page->Element() == QStringLiteral("dialogpage"))
               ? page
               : nullptr;
}

bool RptDesignCanvas::IsDialog() const {
    const RptComponent* page = Page();
    return page && page->Element() == QStringLiteral("dialogpage");
}

bool RptDesignCanvas::IsMovable(const RptComponent& component) {
    return RptSchema::IsView(component.Element()) || component.Element() == QStringLiteral("control");
}

double RptDesignCanvas::Scale() const {
    // Dialog pages are laid out in pixels, report pages in millimetres.
    return IsDialog() ? m_zoom : PixelsPerMm();
}

double RptDesignCanvas::Step() const {
    if (m_snap)
        return IsDialog() ? 4 : m_grid;
    return IsDialog() ? 1 : 0.1;
}

void RptDesignCanvas::SetPage(const QString& pageName) {
    m_page = pageName;
    Relayout();
}

void RptDesignCanvas::SetZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    Relayout();
}

void RptDesignCanvas::SetSnapToGrid(bool snap) {
    m_snap = snap;
}

double RptDesignCanvas::PixelsPerMm() const {
    return m_zoom * 96.0 / 25.4;
}

double RptDesignCanvas::Snap(double value) const {
    const double step = Step();
    return std::round(value / step) * step;
}

void RptDesignCanvas::SetSelection(const QStringList& names) {
    if (names == m_selection)
        return;
    m_selection = names;
    update();
    emit SelectionChanged();
}

void RptDesignCanvas::Rename(const QString& from, const QString& to) {
    for (QString& name : m_selection)
        if (name.compare(from, Qt::CaseInsensitive) == 0)
            name = to;
    if (m_band.compare(from, Qt::CaseInsensitive) == 0)
        m_band = to;
}

std::vector<RptComponent*> RptDesignCanvas::SelectedObjects() const {
    std::vector<RptComponent*> objects;
    for (const QString& name : m_selection)
        if (RptComponent* component = m_document.Find(name); component && IsMovable(*component))
            objects.push_back(component);
    return objects;
}

RptComponent* RptDesignCanvas::CurrentBand() const {
    for (const QString& name : m_selection) {
        RptComponent* component = m_document.Find(name);
        if (!component)
            continue;
        if (component->Element() == QStringLiteral("band"))
            return component;
        if (component->Parent() && component->Parent()->Element() == QStringLiteral("band"))
            return component->Parent();
    }
    return nullptr;
}

QSizeF RptDesignCanvas::PaperMm() const {
    const RptComponent* page = Page();
    if (!page)
        return {210, 297};
    static const QHash<QString, QSizeF> papers = {{QStringLiteral("A4"), {210, 297}},
                                                  {QStringLiteral("A3"), {297, 420}},
                                                  {QStringLiteral("A5"), {148, 210}},
                                                  {QStringLiteral("Letter"), {215.9, 279.4}},
                                                  {QStringLiteral("Legal"), {215.9, 355.6}}};
    const QString paper = page->Attr(QStringLiteral("paper"));
    QSizeF size = papers.value(paper, {page->Width(), page->Height()});
    if (page->Attr(QStringLiteral("orientation")) == QStringLiteral("landscape"))
        size.transpose();
    return size;
}

std::vector<RptDesignCanvas::BandPlace> RptDesignCanvas::Layout() const {
    std::vector<BandPlace> places;
    RptComponent* page = Page();
    if (!page)
        return places;
    if (IsDialog()) {
        BandPlace place;
        place.band = page;
        place.caption = QRectF(Sheet, Sheet, page->Width() * m_zoom, CaptionHeight);
        place.body = QRectF(Sheet, Sheet + CaptionHeight, page->Width() * m_zoom, page->Height() * m_zoom);
        places.push_back(place);
        return places;
    }
    const double ppm = PixelsPerMm();
    const double left = Sheet + page->AttrNumber(QStringLiteral("leftmargin")) * ppm;
    const double width = (PaperMm().width() - page->AttrNumber(QStringLiteral("leftmargin")) -
                          page->AttrNumber(QStringLiteral("rightmargin"))) *
                         ppm;
    double y = Sheet + page->AttrNumber(QStringLiteral("topmargin")) * ppm;
    for (const auto& band : page->Children()) {
        BandPlace place;
        place.band = band.get();
        place.caption = QRectF(left, y, width, CaptionHeight);
        y += CaptionHeight;
        place.body = QRectF(left, y, width, std::max(band->Height(), 0.0) * ppm);
        y += place.body.height() + 2;
        places.push_back(place);
    }
    return places;
}

QRectF RptDesignCanvas::SheetRect() const {
    if (IsDialog()) {
        const BandPlace place = Layout().front();
        return place.caption.united(place.body);
    }
    const double ppm = PixelsPerMm();
    double height = PaperMm().height() * ppm;
    const auto places = Layout();
    if (!places.empty())
        height = std::max(height, places.back().body.bottom() - Sheet + 10 * ppm);
    return QRectF(Sheet, Sheet, PaperMm().width() * ppm, height);
}

QSize RptDesignCanvas::sizeHint() const {
    const QRectF sheet = SheetRect();
    return QSize(int(sheet.right() + Sheet), int(sheet.bottom() + Sheet));
}

void RptDesignCanvas::Relayout() {
    const QSize size = sizeHint();
    setMinimumSize(size);
    resize(size);
    update();
}

QRectF RptDesignCanvas::RectOf(const RptComponent& component) const {
    for (const BandPlace& place : Layout()) {
        if (place.band == &component)
            return place.body;
        if (component.Parent() != place.band)
            continue;
        const double ppm = Scale();
        return QRectF(place.body.left() + component.Left() * ppm, place.body.top() + component.Top() * ppm,
                      std::max(component.Width() * ppm, 1.0), std::max(component.Height() * ppm, 1.0));
    }
    return {};
}

RptComponent* RptDesignCanvas::BandAt(const QPointF& point) const {
    for (const BandPlace& place : Layout())
        if (place.caption.united(place.body).contains(point))
            return place.band;
    return nullptr;
}

QRectF RptDesignCanvas::HandleOf(const RptComponent& object) const {
    const QRectF rect = RectOf(object);
    return QRectF(rect.right() - Handle / 2, rect.bottom() - Handle / 2, Handle, Handle);
}

RptComponent* RptDesignCanvas::ObjectAt(const QPointF& point) const {
    const auto places = Layout();
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        const auto& children = place->band->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (RectOf(**child).adjusted(-2, -2, 2, 2).contains(point))
                return child->get();
    }
    return nullptr;
}

void RptDesignCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF sheet = SheetRect();
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet);
    for (const BandPlace& place : Layout()) {
        const bool bandSelected = m_selection.contains(place.band->Name(), Qt::CaseInsensitive);
        painter.fillRect(place.caption, bandSelected ? QColor(0x9c, 0xc3, 0xf0) : QColor(0xe4, 0xe4, 0xe4));
        painter.setPen(Qt::black);
        QFont captionFont = font();
        captionFont.setPixelSize(CaptionHeight - 5);
        painter.setFont(captionFont);
        painter.drawText(place.caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         IsDialog()
                             ? QStringLiteral("Strona dialogowa: %1 - %2")
                                   .arg(place.band->Name(), place.band->Attr(QStringLiteral("caption")))
                             : BandCaption(*place.band));
        if (IsDialog())
            painter.fillRect(place.body, QColor(0xf0, 0xf0, 0xf0));
        const double line = Scale() * Step() * 5;
        if (m_snap && line >= 8) {
            painter.setPen(QColor(0xe0, 0xe0, 0xec));
            for (double x = place.body.left(); x < place.body.right(); x += line)
                painter.drawLine(QPointF(x, place.body.top()), QPointF(x, place.body.bottom()));
            for (double y = place.body.top(); y < place.body.bottom(); y += line)
                painter.drawLine(QPointF(place.body.left(), y), QPointF(place.body.right(), y));
        }
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        painter.drawRect(place.body);
        for (const auto& object : place.band->Children())
            PaintObject(painter, *object, RectOf(*object));
    }
    painter.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (RptComponent* object : SelectedObjects()) {
        painter.drawRect(RectOf(*object));
        painter.fillRect(HandleOf(*object), QColor(0x20, 0x60, 0xd0));
    }
}

void RptDesignCanvas::PaintObject(QPainter& painter, const RptComponent& object, const QRectF& rect) const {
    const QString& element = object.Element();
    const double ppm = Scale();
    if (element == QStringLiteral("control")) {
        PaintControl(painter, object, rect);
        return;
    }
    painter.save();
    if (element == QStringLiteral("line")) {
        painter.setPen(QPen(ColorOf(object.Attr(QStringLiteral("color")), Qt::black),
                            std::max(1.0, object.AttrNumber(QStringLiteral("linewidth")) * ppm)));
        painter.drawLine(rect.topLeft(), QPointF(object.Width() > 0 ? rect.right() : rect.left(),
                                                 object.Height() > 0 ? rect.bottom() : rect.top()));
        painter.restore();
        return;
    }
    const QString fill = object.Attr(QStringLiteral("fill"));
    if (!fill.isEmpty())
        painter.fillRect(rect, ColorOf(fill, Qt::white));
    painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
    painter.drawRect(rect);
    if (element == QStringLiteral("rect")) {
        painter.setPen(QPen(ColorOf(object.Attr(QStringLiteral("color")), Qt::black),
                            std::max(1.0, object.AttrNumber(QStringLiteral("linewidth")) * ppm)));
        painter.drawRect(rect);
    } else if (element == QStringLiteral("picture")) {
        const QImage image = QImage::fromData(QByteArray::fromBase64(object.Content().toLatin1()));
        if (!image.isNull())
            painter.drawImage(rect, image);
        else
            painter.drawText(rect, Qt::AlignCenter,
                             object.Attr(QStringLiteral("field")).isEmpty()
                                 ? QStringLiteral("Obraz")
                                 : QStringLiteral("[%1.%2]").arg(object.Attr(QStringLiteral("source")),
                                                                 object.Attr(QStringLiteral("field"))));
    } else {
        QFont font(object.Attr(QStringLiteral("font")).isEmpty() ? QStringLiteral("Arial")
                                                                 : object.Attr(QStringLiteral("font")));
        const double size = object.Schema().index.contains(QStringLiteral("size"))
                                ? object.AttrNumber(QStringLiteral("size"))
                                : 10;
        font.setPixelSize(std::max(1, int(size * 25.4 / 72 * ppm)));
        font.setBold(object.AttrFlag(QStringLiteral("bold")));
        font.setItalic(object.AttrFlag(QStringLiteral("italic")));
        font.setUnderline(object.AttrFlag(QStringLiteral("underline")));
        painter.setFont(font);
        painter.setPen(ColorOf(object.Attr(QStringLiteral("color")), Qt::black));
        QString text = object.Content();
        if (!object.Attr(QStringLiteral("field")).isEmpty())
            text = QStringLiteral("[%1.%2]").arg(object.Attr(QStringLiteral("source")),
                                                 object.Attr(QStringLiteral("field")));
        if (element == QStringLiteral("crosstab"))
            text = QStringLiteral("Tabela krzyżowa %1").arg(object.Attr(QStringLiteral("source")));
        if (element == QStringLiteral("richtext"))
            text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        int flags = Qt::TextWordWrap;
        const QString halign = object.Attr(QStringLiteral("halign"));
        flags |= halign == QStringLiteral("center")  ? Qt::AlignHCenter
                 : halign == QStringLiteral("right") ? Qt::AlignRight
                                                     : Qt::AlignLeft;
        const QString valign = object.Attr(QStringLiteral("valign"));
        flags |= valign == QStringLiteral("center")   ? Qt::AlignVCenter
                 : valign == QStringLiteral("bottom") ? Qt::AlignBottom
                                                      : Qt::AlignTop;
        painter.setClipRect(rect);
        painter.drawText(rect.adjusted(1, 0, -1, 0), flags, text);
        painter.setClipping(false);
        const QString frame = object.Attr(QStringLiteral("frame"));
        if (!frame.isEmpty()) {
            painter.setPen(QPen(ColorOf(object.Attr(QStringLiteral("framecolor")), Qt::black), 1));
            if (frame.contains(u'l'))
                painter.drawLine(rect.topLeft(), rect.bottomLeft());
            if (frame.contains(u't'))
                painter.drawLine(rect.topLeft(), rect.topRight());
            if (frame.contains(u'r'))
                painter.drawLine(rect.topRight(), rect.bottomRight());
            if (frame.contains(u'b'))
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }
    painter.restore();
}

void RptDesignCanvas::PaintControl(QPainter& painter, const RptComponent& control, const QRectF& rect) const {
    painter.save();
    QFont font = this->font();
    font.setPixelSize(std::max(6, int(12 * m_zoom)));
    painter.setFont(font);
    const QString kind = control.Attr(QStringLiteral("kind"));
    const QString caption = control.Attr(QStringLiteral("caption"));
    const QString value = control.Attr(QStringLiteral("value"));
    painter.setPen(Qt::black);
    if (kind == QStringLiteral("label")) {
        painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, caption);
    } else if (kind == QStringLiteral("checkbox")) {
        const double side = std::min(rect.height(), 13 * m_zoom);
        const QRectF box(rect.left(), rect.center().y() - side / 2, side, side);
        painter.fillRect(box, Qt::white);
        painter.drawRect(box);
        if (value == QStringLiteral("true"))
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("✓"));
        painter.drawText(rect.adjusted(side + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    } else if (kind == QStringLiteral("button")) {
        painter.fillRect(rect, QColor(0xdd, 0xdd, 0xdd));
        painter.drawRect(rect);
        painter.drawText(rect, Qt::AlignCenter, caption);
    } else {
        painter.fillRect(rect, Qt::white);
        painter.drawRect(rect);
        painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         kind == QStringLiteral("combobox")
                             ? value.isEmpty() ? control.Attr(QStringLiteral("items")).section(u';', 0, 0)
                                               : value
                             : value);
        if (kind == QStringLiteral("combobox") || kind == QStringLiteral("date"))
            painter.drawText(rect.adjusted(0, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight,
                             QStringLiteral("▾"));
    }
    painter.restore();
}

void RptDesignCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    m_drag = Drag::None;
    for (RptComponent* object : SelectedObjects()) {
        if (HandleOf(*object).adjusted(-2, -2, 2, 2).contains(point)) {
            m_drag = Drag::Resize;
            break;
        }
    }
    if (m_drag == Drag::None && !IsDialog() && !ObjectAt(point)) {
        if (RptComponent* band = BandEdgeAt(point)) {
            SetSelection({band->Name()});
            m_drag = Drag::BandHeight;
            m_band = band->Name();
            m_bandHeight = band->Height();
        }
    }
    if (m_drag == Drag::None) {
        RptComponent* object = ObjectAt(point);
        if (object) {
            const QString name = object->Name();
            QStringList selection = m_selection;
            const bool selected = selection.contains(name, Qt::CaseInsensitive);
            if (adding) {
                if (selected)
                    selection.removeAll(name);
                else
                    selection << name;
            } else if (!selected) {
                selection = {name};
            }
            selection.removeIf([this](const QString& other) {
                const RptComponent* component = m_document.Find(other);
                return !component || !IsMovable(*component);
            });
            SetSelection(selection);
            m_drag = selection.contains(name) ? Drag::Move : Drag::None;
        } else if (RptComponent* band = BandAt(point)) {
            SetSelection({band->Name()});
        } else {
            SetSelection({});
        }
    }
    if (m_drag == Drag::None)
        return;
    m_pressPoint = point;
    m_pressGeometry.clear();
    for (RptComponent* object : SelectedObjects())
        m_pressGeometry.insert(object->Name(),
                               QRectF(object->Left(), object->Top(), object->Width(), object->Height()));
    m_document.Begin();
}

RptComponent* RptDesignCanvas::BandEdgeAt(const QPointF& point) const {
    for (const BandPlace& place : Layout())
        if (point.x() >= place.body.left() && point.x() <= place.body.right() &&
            std::abs(point.y() - place.body.bottom()) <= 3)
            return place.band;
    return nullptr;
}

void RptDesignCanvas::MoveOrResize(const QPointF& deltaMm) {
    if (m_drag == Drag::BandHeight) {
        if (RptComponent* band = m_document.Find(m_band))
            band->SetHeight(std::max(0.0, Snap(m_bandHeight + deltaMm.y())));
        Relayout();
        return;
    }
    for (RptComponent* object : SelectedObjects()) {
        const QRectF start = m_pressGeometry.value(object->Name());
        if (m_drag == Drag::Move) {
            // Above its band while dragged: it may be going onto another band.
            object->SetLeft(std::max(0.0, Snap(start.left() + deltaMm.x())));
            object->SetTop(Snap(start.top() + deltaMm.y()));
        } else {
            object->SetWidth(std::max(object->Element() == QStringLiteral("line") ? 0.0 : Step(),
                                      Snap(start.width() + deltaMm.x())));
            object->SetHeight(std::max(object->Element() == QStringLiteral("line") ? 0.0 : Step(),
                                       Snap(start.height() + deltaMm.y())));
        }
    }
    update();
}

void RptDesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag == Drag::None)
        return;
    MoveOrResize((event->position() - m_pressPoint) / Scale());
}

void RptDesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (m_drag == Drag::None)
        return;
    MoveOrResize((event->position() - m_pressPoint) / Scale());
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Move)
        MoveToBands();
    m_document.Commit(drag == Drag::Move ? QStringLiteral("Przesunięcie")
                                         : QStringLiteral("Zmiana rozmiaru"));
}

void RptDesignCanvas::MoveToBands() {
    if (IsDialog())
        return;
    const double ppm = PixelsPerMm();
    for (RptComponent* object : SelectedObjects()) {
        const QRectF rect = RectOf(*object);
        RptComponent* band = BandAt(QPointF(rect.left() + 1, rect.top() + 1));
        if (!band || band == object->Parent() || !object->Parent()) {
            object->SetTop(std::max(0.0, object->Top()));
            continue;
        }
        const double top = (rect.top() - RectOf(*band).top()) / ppm;
        auto moved = object->Parent()->Take(*object);
        moved->SetTop(std::max(0.0, Snap(top)));
        band->Add(std::move(moved));
    }
}

void RptDesignCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (RptComponent* object = ObjectAt(event->position())) {
        SetSelection({object->Name()});
        emit EditRequested(object->Name());
    }
}

void RptDesignCanvas::KeyStep(int dx, int dy, bool resize) {
    const std::vector<RptComponent*> objects = SelectedObjects();
    if (objects.empty())
        return;
    const double step = Step();
    m_document.Change(resize ? QStringLiteral("Zmiana rozmiaru") : QStringLiteral("Przesunięcie"), [&] {
        for (RptComponent* object : objects) {
            if (resize) {
                object->SetWidth(std::max(0.0, Snap(object->Width() + dx * step)));
                object->SetHeight(std::max(0.0, Snap(object->Height() + dy * step)));
            } else {
                object->SetLeft(std::max(0.0, Snap(object->Left() + dx * step)));
                object->SetTop(std::max(0.0, Snap(object->Top() + dy * step)));
            }
        }
    });
}

void RptDesignCanvas::keyPressEvent(QKeyEvent* event) {
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        KeyStep(-1, 0, resize);
        return;
    case Qt::Key_Right:
        KeyStep(1, 0, resize);
        return;
    case Qt::Key_Up:
        KeyStep(0, -1, resize);
        return;
    case Qt::Key_Down:
        KeyStep(0, 1, resize);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void RptDesignCanvas::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(FieldMimeType))
        event->acceptProposedAction();
}

void RptDesignCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(FieldMimeType) && !IsDialog() && BandAt(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RptDesignCanvas::dropEvent(QDropEvent* event) {
    RptComponent* band = IsDialog() ? nullptr : BandAt(event->position());
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(FieldMimeType)).split(u'\n');
    if (!band || parts.size() != 2)
        return;
    event->acceptProposedAction();
    const QString bandName = band->Name();
    QString made;
    const QRectF body = RectOf(*band);
    const double ppm = PixelsPerMm();
    const double left = std::max(0.0, Snap((event->position().x() - body.left()) / ppm));
    const double top = std::max(0.0, Snap((event->position().y() - body.top()) / ppm));
    try {
        m_document.Change(QStringLiteral("Pole danych"), [&] {
            RptComponent* target = m_document.Find(bandName);
            RptComponent* text = m_document.Add(*target, QStringLiteral("text"));
            text->SetAttr(QStringLiteral("source"), parts[0]);
            text->SetAttr(QStringLiteral("field"), parts[1]);
            text->SetLeft(left);
            text->SetTop(std::min(top, std::max(0.0, target->Height() - text->Height())));
            text->SetWidth(40);
            made = text->Name();
        });
    } catch (const EKvnError& error) {
        ShowMsg(error.Message());
        return;
    }
    SetSelection({made});
}
