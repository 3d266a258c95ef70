#pragma once

#include <QStringList>
#include <QVariantList>

// The small statements the hospital-stay object runs on the session's connection.
namespace hospital {

// The integer of the first column of the first row, 0 for none or NULL.
int Policz(const QStringList& sql, const QVariantList& params);
// A statement that returns no rows.
void Wykonaj(const QStringList& sql, const QVariantList& params);

} // namespace hospital
