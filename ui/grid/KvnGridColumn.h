#pragma once

#include "ui/controls/KvnControlsFunc.h"

#include <QColor>
#include <QString>
#include <QStringList>

// One column of a data grid: the dataset field it shows, its title, its width and colour, and
// the values its editor offers. The grid owns
// its columns; a column's address stays the same while it lives, so it can stand for "the sort
// column" or "the filter column".
struct TKvnGridColumn {
    QString FieldName;
    QString Title;
    bool Visible = true;
    int Width = 0;
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    // The cells' background; the grid's own when not valid.
    QColor Color;
    // Values offered by the cell editor's list; a value not listed may still be typed.
    QStringList PickList;

    // The title as the grid shows it: blank without one (a field's name is no caption), never an
    // accelerator marker.
    QString Caption() const { return StripMnemonic(Title); }
};
