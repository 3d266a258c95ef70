#pragma once

#include <QString>
#include <QtGlobal>

class TKvnFields;

// The routines of the NFZ message register that need no module.

// The calculated fields of a register row: OpisTypu and OpisMiesiaca from the dictionaries
// "TypKomunikatuNFZ" and "Miesiace" of the program's system parameters (empty when absent or
// without a program), OpisKierunku "Wysłane" for exactly "W", else "Odebrane".
void KomunikacjaNFZOblicz(TKvnFields& AFields);

// The service-report identifier of a stay and visit: the stay's digits followed by the visit's
// last three (padded with zeros), or 0 when that text is no number (a negative visit). The JGP
// grouper's service identifier is this one as well.
qint64 ZnormalizowaneIdSwiad(int pobyt, int wizyta);
// The stay and the visit an identifier of a non-negative visit was made of.
int PobytIdSwiad(qint64 id);
int WizytaIdSwiad(qint64 id);

// The kinds of data of "RodzajDanych" ("'M', 'A'"): quoted single capital letters separated by
// commas. Anything else raises "Błędny rodzaj danych komunikatu : " with the text, so that no
// text of the caller's reaches a statement.
QStringList RodzajeDanychKomunikatu(const QString& ARodzajDanych);
