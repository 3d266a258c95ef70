#include "ui/print/KvnPrinter.h"

#include "platform/os/KvnPartLibrary.h"

std::unique_ptr<KvnPrinter> KvnPrinter::Create(bool highResolution) {
    using CreatePrinter = KvnPrinter* (*)(bool);
    const auto create = reinterpret_cast<CreatePrinter>(
        KvnPartLibrary::Resolve(QStringLiteral("print"), "KvnCreatePrinter", QStringLiteral("drukowania")));
    return std::unique_ptr<KvnPrinter>(create(highResolution));
}
