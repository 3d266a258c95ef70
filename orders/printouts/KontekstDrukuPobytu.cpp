#include "orders/printouts/KontekstDrukuPobytu.h"

#include "hospital/stay/oSzpitala.h"
#include "ui/forms/KvnArgs.h"

TKontekstDrukuPobytu TKontekstDrukuPobytu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(1), AArgs.ArgsAsString(2), dynamic_cast<TobjSzpitala*>(AParam)};
}
