#pragma once

#include <zip.h>

// libzip opened by name (libzip.so.4) at the first package of an office document or export read or
// written, so that a program's start binds none of its symbols (nor those of libcrypto under it).
// The functions the office layer and the reports' package writer call, under the library's own
// names.
struct KvnZip {
    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_close) zip_close = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_fopen) zip_fopen = nullptr;
    decltype(&::zip_fread) zip_fread = nullptr;
    decltype(&::zip_fclose) zip_fclose = nullptr;
    decltype(&::zip_stat) zip_stat = nullptr;
    decltype(&::zip_stat_init) zip_stat_init = nullptr;
    decltype(&::zip_name_locate) zip_name_locate = nullptr;
    decltype(&::zip_source_buffer) zip_source_buffer = nullptr;
    decltype(&::zip_source_free) zip_source_free = nullptr;
    decltype(&::zip_file_add) zip_file_add = nullptr;
    decltype(&::zip_file_replace) zip_file_replace = nullptr;
    decltype(&::zip_set_file_compression) zip_set_file_compression = nullptr;

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnZip& Api();
};
