#pragma once

#include <QRect>

class QTabWidget;
class QWidget;
class TKvnDockPanel;
class TkvnForm;
class IKvnDockHost;

// Docking without dragging: a docked window is reparented into a dock site of another window,
// a floating one is a top-level window of its own.

// Whether the window is a top-level window of its own.
bool IsFloatingForm(const QWidget& form);
// The dock host (the main window) whose own form is the master, nullptr for any other master.
IKvnDockHost* MasterDockHost(const TkvnForm* master);
// The dock strip for look-up windows of the master: an edit window's or the main window's.
TKvnDockPanel* MasterDockPanel(const TkvnForm* master);
// The page control the window is a page of, nullptr when it is none.
QTabWidget* PageControlOf(const QWidget& form);
// Takes the window out of its dock site (a page control loses its page) and shows it as a
// top-level window at the screen rectangle.
void FloatForm(TkvnForm& form, const QRect& screenRect);
// The window's rectangle on the screen, wherever it is.
QRect ScreenRect(const QWidget& form);
