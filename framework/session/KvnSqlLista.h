#pragma once

#include <QString>
#include <QVariantList>

// A list of keys handed over as text ("12, 15,20") for an IN (...) of bound values. Every element
// must be a positive whole number, else EKvnError with AKomunikat followed by the text: nothing of
// the text itself reaches a statement.
QVariantList KluczeListy(const QString& ATekst, const QString& AKomunikat);

// The markers ":p0, :p1, ..." of AIle bound values, for an IN (...).
QString ZnacznikiListy(const QString& APrefiks, qsizetype AIle);

// A sort order a caller hands a list ("PR.Nazwa_handlowa, I.Symbol DESC") checked before it goes
// into ORDER BY: each element one of the list's columns (AKolumny, any case; a column given with
// its table alias is also known without it) with an optional ASC or DESC. An empty order gives
// ADomyslny; anything else raises EKvnError with AKomunikat followed by the text.
QString PorzadekListy(const QString& APorzadek, const QString& ADomyslny, const QStringList& AKolumny,
                      const QString& AKomunikat);
