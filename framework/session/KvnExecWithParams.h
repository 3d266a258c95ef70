#pragma once

#include <QStringList>
#include <QVariantList>

// Executes the statement on the session's main connection with the values bound by position, on
// a query of its own; what a module would otherwise set up on a query by hand.
void ExecWithParams(const QStringList& sql, const QVariantList& params);
