#include "fiscal/CustomFiscal.h"

bool TCustomFiscal::InitPrinter() {
    return OpenPort() && Cancel() && SetErr2App();
}

void TCustomFiscal::FinitPrinter() {
    ClosePort();
}
