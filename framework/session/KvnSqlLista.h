#pragma once

#include <QString>
#include <QVariantList>

// A list of keys handed over as text ("12, 15,20") for an IN (...) of bound values. Every element
// must be a positive whole number, else EKvnError with AKomunikat followed by the text: nothing of
// the text itself reaches a statement.
QVariantList KluczeListy(const QString& ATekst, const QString& AKomunikat);

// The markers ":p0, :p1, ..." of AIle bound values, for an IN (...).
QString ZnacznikiListy(const QString& APrefiks, qsizetype AIle);
