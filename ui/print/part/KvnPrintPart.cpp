#include "ui/print/part/KvnQtPrinter.h"

// The entry point of the print part (libkvn_print.so), which KvnPrinter::Create opens at the first
// print.
extern "C" Q_DECL_EXPORT KvnPrinter* KvnCreatePrinter(bool highResolution) {
    return new KvnQtPrinter(highResolution);
}
