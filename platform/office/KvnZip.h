#pragma once

#include "platform/os/KvnPartLibrary.h"

#include <zip.h>

// libzip opened by name (libzip.so.4) at the first package of an office document or export read or
// written, so that a program's start binds none of its symbols (nor those of libcrypto under it).
// The functions the office layer and the reports' package writer call.
// clang-format off
#define KVN_ZIP_FUNCTIONS(F) \
    F(zip_open) \
    F(zip_close) \
    F(zip_discard) \
    F(zip_fopen) \
    F(zip_fread) \
    F(zip_fclose) \
    F(zip_stat) \
    F(zip_stat_init) \
    F(zip_name_locate) \
    F(zip_source_buffer) \
    F(zip_source_free) \
    F(zip_file_add) \
    F(zip_file_replace) \
    F(zip_set_file_compression) \
    F(zip_open_from_source) \
    F(zip_get_num_entries) \
    F(zip_fopen_index) \
    F(zip_stat_index) \
    F(zip_error_init) \
    F(zip_error_fini) \
    F(zip_source_buffer_create)
// clang-format on

struct KvnZip {
    KVN_ZIP_FUNCTIONS(KVN_LIBRARY_FUNCTION)

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnZip& Api();
};
