#pragma once

#include <QRect>
#include <functional>

class KvnField;
class QHBoxLayout;
class QMenu;
class QString;
class QWidget;
class TKvnAction;
class TKvnActionList;
class TKvnBitBtn;
class TkvnForm;

// What the list look-up and the tree look-up share: the pick and cancel buttons closing their
// top row, their pop-up menu with the docking command, the cancel, and the states of a docked
// look-up.
namespace KvnSeekCommon {

// A look-up's key is read as a number from such a field only.
bool IsIntegerField(const KvnField& field);

// "&Pobierz" and "&Anuluj" at the end of the panel's row.
void AddButtons(QWidget* panel, QHBoxLayout* row, TKvnBitBtn*& pick, TKvnBitBtn*& cancel);

// The window's pop-up menu, shown at a right click in it.
QMenu* AddPopupMenu(QWidget& window);

// The cancel command on its button.
TKvnAction* AddCancel(TKvnActionList* list, const QString& caption, TKvnBitBtn* button,
                      std::function<void()> execute);
// "Dokuj na formie wywołania" in the menu, shown only while the window floats and is not modal.
TKvnAction* AddDocking(TKvnActionList* list, QMenu* menu, std::function<void()> execute);

// A modal window ends with Cancel; any other closes, floated back first when floatBack (to where
// it stood before docking, else where it is), and tells its caller.
void Cancel(TkvnForm& window, bool floatBack, const QRect& undockedRect);

// Sets DOCKED and EDIT (a docked look-up follows its master's editing) and captions the cancel
// button after what it does; gives whether the window is docked.
bool TestDocking(TkvnForm& window, TKvnBitBtn* cancel);

} // namespace KvnSeekCommon
