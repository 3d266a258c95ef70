#include "platform/office/KvnZip.h"

KVN_LIBRARY_API(KvnZip, "libzip.so.4", "plików pakietów", KVN_ZIP_FUNCTIONS)
