#pragma once

#include <QString>

class KvnDataSource;
class QTabWidget;
class TKvnDBComboBox;
class TKvnDBEdit;
class QVBoxLayout;
class QWidget;

// The pages of the stores' edit windows: a page tab set in front of the window's command column,
// and a scrolled page of the descendants' fields (its panel and the panel's layout).
QTabWidget* StronyOkna(QWidget* AMainPanel);
QVBoxLayout* StronaOpisu(QTabWidget* AStrony, const QString& ATytul, QWidget*& APanel);
// A field's edit on the page, named after the field.
TKvnDBEdit* PoleEdycji(QWidget* ARodzic, KvnDataSource* AZrodlo, const char* APole,
                       bool ATylkoOdczyt = false);
// A field's dictionary box on the page, named after the field; no dictionary for a null name.
TKvnDBComboBox* PoleSlownika(QWidget* ARodzic, KvnDataSource* AZrodlo, const char* APole,
                             const char* ASlownik);
