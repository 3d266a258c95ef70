#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// A panel of the main window's menu column with a title that folds and unfolds it; content is the
// layout the panel's buttons go into.
QWidget* PanelKategorii(const QString& title, QWidget* parent, QVBoxLayout*& content);
void RozwinPanel(QWidget* panel, bool rozwiniety);
