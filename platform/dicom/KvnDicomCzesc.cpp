#include "platform/dicom/KvnDicomCzesc.h"

#include "platform/os/KvnPartLibrary.h"

const KvnDicomFunkcje& KvnDicomCzesc() {
    using Entry = const KvnDicomFunkcje* (*)();
    // Looked up at each call (the part library keeps it open): retrieves run off the window thread,
    // and a part that failed to open is tried again next time.
    const auto entry = reinterpret_cast<Entry>(
        KvnPartLibrary::Resolve(QStringLiteral("dicom"), "KvnDicomPart", QStringLiteral("obsługi DICOM")));
    return *entry();
}
