#pragma once

#include <QString>

// The hints of a memo field: the PODPOWIEDZI text of the row of PodpowiedziMemo that the user's
// menu uses for the address (matched exactly or in capitals): a personal row before a general
// one, the unit's before any unit's. Without a unit (key 0 or less) only rows for any unit
// count. Empty when there is no row. Text as stored is translated from the stored encoding.
QString PodpowiedziPola(const QString& adres, int osoba, int zaklad);

// Whether a row of hints exists for the address (exactly or in capitals), unit and person.
bool IstniejaPodpowiedzi(const QString& adres, int zaklad, int osoba);
