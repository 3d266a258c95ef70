#pragma once

#include "invoicing/tmpFakturyZakupy.h"

// A sales invoice register window as the invoicing window builds it.
class OknoFakturSprzedazy : public TfrmFakturyZakupyTemplate {
public:
    OknoFakturSprzedazy() {
        Typ = QStringLiteral("F");
        TypZasobu = QStringLiteral("F");
        NazwaZasobu = QStringLiteral("FAKTURY");
    }
};
