#include "hospital/stay/ObiektSzpitala.h"

#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"

TobjSzpitala& ObiektSzpitala(QObject* AParamObject) {
    auto* obj = dynamic_cast<TobjSzpitala*>(AParamObject);
    if (!obj)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    return *obj;
}
