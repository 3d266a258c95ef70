#pragma once

#include "ui/controls/KvnControlsFunc.h"

#include <QString>

// One column of a data grid: the dataset field it shows, its title and its width. The grid owns
// its columns; a column's address stays the same while it lives, so it can stand for "the sort
// column" or "the filter column".
struct TKvnGridColumn {
    QString FieldName;
    QString Title;
    bool Visible = true;
    int Width = 0;
    Qt::Alignment TitleAlignment = Qt::AlignLeft;

    // The title as the grid shows it: the field's name without one, never an accelerator marker.
    QString Caption() const { return StripMnemonic(Title.isEmpty() ? FieldName : Title); }
};
