#include "platform/xml/KvnXslt.h"

KVN_LIBRARY_API(KvnXslt, "libxslt.so.1", "przekształceń XSL", KVN_XSLT_FUNCTIONS)
