#pragma once

#include <QString>

class TKvnClientDataSet;

// The rows of PodpowiedziMemo that the window for editing a field's hints lists.
class TdmPodpowiedziMemo {
public:
    // Opens ADane on the address's rows (matched exactly or in capitals) that the user may edit,
    // the unit's and the personal ones first. With the right to every hint: the rows for any
    // person and the user's, for any unit and the unit's (every unit's without a unit, key 0 or
    // less); without it only the user's own row of the unit.
    static void OtworzPodpowiedzi(TKvnClientDataSet& ADane, const QString& AAdres, int AOsoba, int AZaklad,
                                  bool AWszystkie);
};
