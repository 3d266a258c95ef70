#pragma once

#include <xlsxwriter.h>

// libxlsxwriter opened by name (libxlsxwriter.so.4) at the first spreadsheet written, so that a
// program's start binds none of its symbols. The functions the grid's and the reports' spreadsheet
// exports call, under the library's own names.
struct KvnXlsx {
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_set_row) worksheet_set_row = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_merge_range) worksheet_merge_range = nullptr;
    decltype(&::worksheet_insert_image_buffer_opt) worksheet_insert_image_buffer_opt = nullptr;
    decltype(&::worksheet_set_h_pagebreaks) worksheet_set_h_pagebreaks = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    decltype(&::format_set_font_name) format_set_font_name = nullptr;
    decltype(&::format_set_font_size) format_set_font_size = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_italic) format_set_italic = nullptr;
    decltype(&::format_set_underline) format_set_underline = nullptr;
    decltype(&::format_set_font_color) format_set_font_color = nullptr;
    decltype(&::format_set_pattern) format_set_pattern = nullptr;
    decltype(&::format_set_bg_color) format_set_bg_color = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_text_wrap) format_set_text_wrap = nullptr;
    decltype(&::format_set_left) format_set_left = nullptr;
    decltype(&::format_set_top) format_set_top = nullptr;
    decltype(&::format_set_right) format_set_right = nullptr;
    decltype(&::format_set_bottom) format_set_bottom = nullptr;

    // The library opened once; EKvnError with the Polish reason when it cannot be.
    static const KvnXlsx& Api();
};
