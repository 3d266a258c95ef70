#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

class QAction;
class QKeyEvent;

enum TKvnControlMode { cmStandard = 0, cmVorn = 1 };
enum TKvnControlState { acsNormal = 0, acsWarning = 1 };
enum TKvnShowType { stName = 0, stValue = 1, stBoth = 2 };

// Raised before keyboard movement by a container; may change the destination. The key arrives
// already consumed (0).
using TOnNextControl =
    std::function<void(QWidget* sender, QWidget*& destination, int key, Qt::KeyboardModifiers shift)>;
using TLBItemColor = std::function<void(QWidget* sender, const QString& value, QColor& color)>;
using TOnValueColor = std::function<void(QWidget* sender, const QString& value, QColor& color)>;

// The read-only state of one control of the library; any other widget is left alone.
void SetControlReadOnly(QWidget* control, bool value);
// Every lockable direct child (nested containers are not descended into) whose action does not
// own its read-only state.
void LockControls(QWidget* container, bool value);
bool ActionAllowsLock(const QAction* action);

// Arrows, Page Up, Page Down and Enter move the focus between the controls of the container as
// the control's group allows. A key that matched is consumed (set to 0); true when the focus
// moved.
bool HandleNavigationKey(QWidget* container, QWidget* control, int& key, Qt::KeyboardModifiers shift);
// A control's key as its own handling gets it: first the designer's handler (which may change or
// swallow it; it gets the modifiers without the keypad flag), then the movement between controls.
// 0 when either took the key.
int KeyAfterHandlers(
    QWidget* control, const QKeyEvent& event,
    const std::function<void(QWidget* sender, int& key, Qt::KeyboardModifiers shift)>& onKeyDown);
bool IsFocusable(const QWidget* control);
QWidget* LeftNeighbour(QWidget* container, QWidget* control);
QWidget* RightNeighbour(QWidget* container, QWidget* control);
QWidget* UpperNeighbour(QWidget* container, QWidget* control);
QWidget* LowerNeighbour(QWidget* container, QWidget* control);
// Inside one of the library's containers the next or prior control in tab order; elsewhere the
// control itself.
QWidget* NextTabControl(QWidget* container, QWidget* control);
QWidget* PriorTabControl(QWidget* container, QWidget* control);
// The nearest window among the control's parents.
QWidget* ParentForm(QWidget* control);

// Captions come with the accelerator markers of their designs. Qt takes '&' for one on buttons,
// menu items, tabs, group boxes and labels with a buddy; a grid title, a window title or a label
// naming nothing shows it as it stands, so those texts are shown without it ("&&" stays "&").
bool HasMnemonic(const QString& text);
QString StripMnemonic(const QString& text);
// A label with an accelerator and no buddy names the field after it in its layout: that field,
// the first one after it taking the focus, becomes its buddy; with none, the marker goes.
void BindLabelBuddies(QWidget& root);
// A column of buttons at least `least` wide and as wide as its widest button needs; a width
// fixed from a design cut the longer captions.
void FitColumnWidth(QWidget& column, int least);

// The Polish message of an error, for the person and for LastError.
QString ErrorText(const std::exception& error);
// Runs a step started by the person (a click, a key): a silent abort ends it quietly, any other
// error is shown. Qt's event loop must never see an exception.
void RunReported(const std::function<void()>& step);
