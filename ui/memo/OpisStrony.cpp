#include "ui/memo/OpisStrony.h"

TOpisPojecia* TOpisStrony::Pojecie(int AKlucz) const {
    for (const PolePojecia& pole : polaStrony)
        if (pole.pojecie->klucz == AKlucz)
            return pole.pojecie;
    return nullptr;
}

TOpisPojecia* TOpisStrony::PojecieWgIdent(const QString& AIdent) const {
    for (const PolePojecia& pole : polaStrony)
        if (pole.ident.compare(AIdent, Qt::CaseInsensitive) == 0)
            return pole.pojecie;
    return nullptr;
}

void TOpisStrony::DodajPojecie(TOpisPojecia* APojecie) {
    polaStrony.push_back({APojecie->ident, APojecie});
}
