#pragma once

#include <QString>
#include <optional>

class TKvnClientDataSet;

// The reads of the recipe library dialog: the stored recipes a user may choose from and the
// check of a new recipe's identifier.
class TdmReceptury {
public:
    // The stored recipes of the unit and of the person (either limit left out when not given),
    // by identifier, into the dialog's dataset.
    static void RecepturyOtworz(TKvnClientDataSet& AReceptury, std::optional<int> AZaklad,
                                std::optional<int> AOsoba);
    // A recipe is kept under the identifier already.
    static bool IdentyfikatorZajety(const QString& AIdent);
};
