#pragma once

#include <QString>

class KvnDataSource;
class QToolButton;
class QWidget;
class TKvnDBEdit;

// The fields the admission room's decision dialogs are built of.

// A read-only edit of the field, named "e" + the field.
TKvnDBEdit* PoleOdczytu(QWidget* AParent, KvnDataSource* ASource, const QString& AField);
// A read-only edit of the field with a "..." button beside it (the button in AButton).
QWidget* PoleWyboru(QWidget* AParent, KvnDataSource* ASource, const QString& AField, QToolButton*& AButton);
// The day of a date-time field, fixed, and its hours and minutes, editable ("d"/"t" + the field).
QWidget* DzienIGodzina(QWidget* AParent, KvnDataSource* ASource, const QString& AField);
