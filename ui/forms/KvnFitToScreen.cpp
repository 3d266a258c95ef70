#include "ui/forms/KvnFitToScreen.h"

#include <QGuiApplication>
#include <QLayout>
#include <QList>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

QScreen* ScreenOf(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget())
        return parent->screen();
    if (QScreen* screen = window.screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// Before the window's first showing its frame is unknown: room for a title bar and borders.
constexpr QSize kFrameAllowance(16, 40);

// The room the screen leaves the window: its available area less the window system's frame.
QSize Room(const QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return {};
    const QSize frame =
        window.windowHandle()
            ? (window.frameGeometry().size() - window.geometry().size()).expandedTo(QSize(0, 0))
            : kFrameAllowance;
    return screen->availableGeometry().size() - frame;
}

bool Fits(const QSize& size, const QSize& room) {
    return size.boundedTo(room) == size;
}

// The widgets the layout places itself, in its nested layouts too.
void PlacedWidgets(QLayout& layout, QList<QWidget*>& widgets) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (QWidget* widget = item->widget())
            widgets << widget;
        else if (QLayout* nested = item->layout())
            PlacedWidgets(*nested, widgets);
    }
}

} // namespace

void FitToScreen(QWidget& window) {
    const QSize room = Room(window);
    if (room.isEmpty())
        return;
    if (const QSize minimum = window.minimumSize(); !Fits(minimum, room))
        window.setMinimumSize(minimum.boundedTo(room));
    QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
    if (window.testAttribute(Qt::WA_Resized))
        wanted = wanted.expandedTo(window.size());
    window.resize(wanted.boundedTo(room));
}

void KeepInsideScreen(QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    // A window its code sized past the screen (a design twice the screen's width) comes down
    // to the room; its layout's minimum already fits or scrolls.
    if (const QSize room = Room(window); !room.isEmpty() && !Fits(window.size(), room))
        window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (area.contains(frame))
        return;
    QPoint corner = frame.topLeft();
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - frame.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - frame.height())));
    // move() places the frame's corner for a window of its own.
    window.move(corner);
}

void ScrollWhenLargerThanScreen(QWidget& window) {
    QLayout* content = window.layout();
    const QSize room = Room(window);
    if (!content || room.isEmpty() || Fits(content->totalMinimumSize(), room))
        return;
    QWidget* menuBar = content->menuBar();
    content->setMenuBar(nullptr);
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("sbxForm"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* inner = new QWidget(area);
    // The layout leaves the window with the widgets it places; a new parent hides a widget, so
    // the ones shown before are shown again.
    QList<QWidget*> placed;
    PlacedWidgets(*content, placed);
    QList<QWidget*> shown;
    for (QWidget* widget : placed)
        if (!widget->isHidden())
            shown << widget;
    inner->setLayout(content);
    for (QWidget* widget : shown)
        widget->show();
    area->setWidget(inner);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(area);
    // Made while the window was being shown: a child made then stays hidden until shown.
    area->show();
    // At once, not at the next layout pass: the window's minimum is the old layout's until then.
    layout->activate();
    FitToScreen(window);
}
