#pragma once

#include <QString>

class QTabWidget;
class QVBoxLayout;
class QWidget;

// The pages of the stores' edit windows: a page tab set in front of the window's command column,
// and a scrolled page of the descendants' fields (its panel and the panel's layout).
QTabWidget* StronyOkna(QWidget* AMainPanel);
QVBoxLayout* StronaOpisu(QTabWidget* AStrony, const QString& ATytul, QWidget*& APanel);
