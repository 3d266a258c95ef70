#include "hospital/stay/ObiektSzpitala.h"

#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "reports/documents/dDokumenty.h"
#include "ui/forms/KvnArgs.h"

TKontekstSzpitala TKontekstSzpitala::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam)};
}

TKontekstRekorduPobytu TKontekstRekorduPobytu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam), AArgs.ArgsAsBoolean(0)};
}

TKontekstDokumentow TKontekstDokumentow::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TdmDokumenty*>(AParam)};
}

TobjSzpitala& ObiektSzpitala(QObject* AParamObject) {
    auto* obj = dynamic_cast<TobjSzpitala*>(AParamObject);
    if (!obj)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    return *obj;
}
