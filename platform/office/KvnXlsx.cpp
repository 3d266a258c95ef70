#include "platform/office/KvnXlsx.h"

KVN_LIBRARY_API(KvnXlsx, "libxlsxwriter.so.4", "zapisu arkuszy", KVN_XLSX_FUNCTIONS)
