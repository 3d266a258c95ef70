#include "reports/engine/RptZint.h"

KVN_LIBRARY_API(RptZint, "libzint.so.2.11", "kodów kreskowych", KVN_ZINT_FUNCTIONS)
