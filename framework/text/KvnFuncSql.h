#pragma once

#include <QChar>
#include <QString>

class KvnDataSet;

// Lists of values as SQL texts, for the statements whose lists cannot be parameters.

// --- SQL texts ---------------------------------------------------------------------------------

// "(a, b)" for use after IN. Text elements are quoted with their quotes doubled; with `numbers`
// every element must be a plain number, anything else is refused with an EKvnError.
QString SQLInList(const QString& list, bool numbers, QChar delimiter);
QString SQLLikeList(const QString& list, const QString& fieldName, QChar delimiter);
// "(1, 2, 3)" of an integer field's values from the current record to the end, where the
// dataset is left. A field that is not an integer is refused with an EKvnError, so that only
// digits ever reach the SQL text; null values are left out.
QString SQLInListOfField(KvnDataSet& dataset, const QString& fieldName);
