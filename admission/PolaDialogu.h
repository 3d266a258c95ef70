#pragma once

#include <QString>
#include <functional>

class KvnDataSource;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class TKvnDBAction;
class TKvnDBEdit;
class TdlgDialogs;

// The fields the admission room's decision dialogs are built of.

// A read-only edit of the field, named "e" + the field.
TKvnDBEdit* PoleOdczytu(QWidget* AParent, KvnDataSource* ASource, const QString& AField);
// A read-only edit of the field with a "..." button beside it (the button in AButton).
QWidget* PoleWyboru(QWidget* AParent, KvnDataSource* ASource, const QString& AField, QToolButton*& AButton);
// The day of a date-time field, fixed, and its hours and minutes, editable ("d"/"t" + the field).
QWidget* DzienIGodzina(QWidget* AParent, KvnDataSource* ASource, const QString& AField);
// "Zapisz" of a decision dialog on its OK button: the checks before the transaction, the writes
// inside it, and after the commit ADone, then the dialog closes with OK.
TKvnDBAction* AkcjaZapisu(TdlgDialogs& ADialog, std::function<void()> ACheck, std::function<void()> AWrite,
                          std::function<void()> ADone = {});
// The menu the button drops at once.
QMenu* MenuPrzycisku(QToolButton* AButton);
// "Wolne łóżka" with its read-only number, hidden until a ward with beds is chosen.
void WierszWolnychLozek(QWidget* AParent, QFormLayout* AForm, QLabel*& ALabel, QLineEdit*& AEdit);
