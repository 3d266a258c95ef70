#pragma once

#include "platform/os/KvnPartLibrary.h"

#include <xlsxwriter.h>

// libxlsxwriter opened by name (libxlsxwriter.so.4) at the first spreadsheet written, so that a
// program's start binds none of its symbols. The functions the grid's and the reports' spreadsheet
// exports call.
// clang-format off
#define KVN_XLSX_FUNCTIONS(F) \
    F(workbook_new) \
    F(workbook_new_opt) \
    F(workbook_add_worksheet) \
    F(workbook_add_format) \
    F(workbook_close) \
    F(worksheet_write_string) \
    F(worksheet_write_number) \
    F(worksheet_set_row) \
    F(worksheet_set_column) \
    F(worksheet_merge_range) \
    F(worksheet_insert_image_buffer_opt) \
    F(worksheet_set_h_pagebreaks) \
    F(lxw_strerror) \
    F(format_set_font_name) \
    F(format_set_font_size) \
    F(format_set_bold) \
    F(format_set_italic) \
    F(format_set_underline) \
    F(format_set_font_color) \
    F(format_set_pattern) \
    F(format_set_bg_color) \
    F(format_set_align) \
    F(format_set_text_wrap) \
    F(format_set_left) \
    F(format_set_top) \
    F(format_set_right) \
    F(format_set_bottom)
// clang-format on

struct KvnXlsx {
    KVN_XLSX_FUNCTIONS(KVN_LIBRARY_FUNCTION)

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnXlsx& Api();
};
