#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class KvnField;

// Spreadsheet columns and cells, and the variant arrays of multi-key locates.

// --- Spreadsheet and variant routines ----------------------------------------------------------

QString SheetColumnName(int column);
// A text field: an apostrophe and its display text; a floating-point or money field: an
// apostrophe and the value as "#0.00##"; anything else: its display text.
QString FieldToSheetText(const KvnField& field);
// A list of the lines for a multi-key locate; an empty list gives the integer 1.
QVariant StringsToVarArray(const QStringList& lines);
