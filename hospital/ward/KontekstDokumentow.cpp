#include "hospital/ward/KontekstDokumentow.h"

#include "reports/documents/dDokumenty.h"
#include "ui/forms/KvnArgs.h"

TKontekstDokumentow TKontekstDokumentow::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TdmDokumenty*>(AParam)};
}
