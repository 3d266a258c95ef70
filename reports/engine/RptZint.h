#pragma once

#include <zint.h>

// libzint opened by name (libzint.so.2.11) at the first bar code drawn, so that a program's start
// binds none of its symbols. The functions the bar codes call, under the library's own names.
struct RptZint {
    decltype(&::ZBarcode_Create) ZBarcode_Create = nullptr;
    decltype(&::ZBarcode_Delete) ZBarcode_Delete = nullptr;
    decltype(&::ZBarcode_Encode_and_Buffer) ZBarcode_Encode_and_Buffer = nullptr;

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const RptZint& Api();
};
