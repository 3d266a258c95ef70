#pragma once

#include <QFormLayout>
#include <QLineEdit>
#include <QString>

// A read-only row of a form for what a service answered about a firm: shown, never edited.
inline QLineEdit* PoleTylkoDoOdczytu(QFormLayout* layout, const QString& caption) {
    auto* edit = new QLineEdit(layout->parentWidget());
    edit->setReadOnly(true);
    layout->addRow(caption, edit);
    return edit;
}
