#pragma once

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSize>

// The common workstation screen every window of the programs must fit.
inline constexpr QSize kWorkstationScreen(1366, 768);

// Whether a shown scroll area holds all of its content without a scroll bar.
inline bool ScrollBarsShown(const QAbstractScrollArea& area) {
    return area.verticalScrollBar()->isVisible() || area.horizontalScrollBar()->isVisible();
}
