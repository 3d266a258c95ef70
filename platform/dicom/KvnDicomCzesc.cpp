#include "platform/dicom/KvnDicomCzesc.h"

#include "platform/os/KvnPartLibrary.h"

const KvnDicomFunkcje& KvnDicomCzesc() {
    using Entry = const KvnDicomFunkcje* (*)();
    // Retrieves run off the window thread; a part that failed to open is tried again next time.
    static const KvnDicomFunkcje* const funkcje = [] {
        const auto entry = reinterpret_cast<Entry>(KvnPartLibrary::Resolve(
            QStringLiteral("dicom"), "KvnDicomPart", QStringLiteral("obsługi DICOM")));
        return entry();
    }();
    return *funkcje;
}
