#pragma once

#include "platform/os/KvnPartLibrary.h"

#include <zint.h>

// libzint opened by name (libzint.so.2.11) at the first bar code drawn, so that a program's start
// binds none of its symbols. The functions the bar codes call.
// clang-format off
#define KVN_ZINT_FUNCTIONS(F) \
    F(ZBarcode_Create) \
    F(ZBarcode_Delete) \
    F(ZBarcode_Encode_and_Buffer)
// clang-format on

struct RptZint {
    KVN_ZINT_FUNCTIONS(KVN_LIBRARY_FUNCTION)

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const RptZint& Api();
};
