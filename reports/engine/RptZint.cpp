#include "reports/engine/RptZint.h"

#include "platform/os/KvnPartLibrary.h"

const RptZint& RptZint::Api() {
    return KvnPartLibrary::Functions<RptZint>(
        QStringLiteral("libzint.so.2.11"), QStringLiteral("kodów kreskowych"), [](QLibrary& library, RptZint& api, QString& missing) {
            KvnPartLibrary::Find(library, "ZBarcode_Create", api.ZBarcode_Create, missing);
            KvnPartLibrary::Find(library, "ZBarcode_Delete", api.ZBarcode_Delete, missing);
            KvnPartLibrary::Find(library, "ZBarcode_Encode_and_Buffer", api.ZBarcode_Encode_and_Buffer, missing);
        });
}
