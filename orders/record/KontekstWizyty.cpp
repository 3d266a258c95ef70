#include "orders/record/KontekstWizyty.h"

#include "registers/visit/oDaneWizyty.h"

TKontekstWizyty TKontekstWizyty::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {dynamic_cast<TobjDaneWizyty*>(AParam)};
}
