#include "ui/forms/KvnFitToScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QScreen* ScreenOf(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget())
        return parent->screen();
    if (QScreen* screen = window.screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

void FitToScreen(QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    // The frame the window system draws around the window is known once it has been shown.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QSize room = screen->availableGeometry().size() - frame.expandedTo(QSize(0, 0));
    if (const QSize minimum = window.minimumSize(); minimum.boundedTo(room) != minimum)
        window.setMinimumSize(minimum.boundedTo(room));
    QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
    if (window.testAttribute(Qt::WA_Resized))
        wanted = wanted.expandedTo(window.size());
    window.resize(wanted.boundedTo(room));
}
