#include "platform/office/KvnXlsx.h"

#include "platform/os/KvnPartLibrary.h"

const KvnXlsx& KvnXlsx::Api() {
    return KvnPartLibrary::Functions<KvnXlsx>(
        QStringLiteral("libxlsxwriter.so.4"), QStringLiteral("zapisu arkuszy"),
        [](QLibrary& library, KvnXlsx& api, QString& missing) {
            KvnPartLibrary::Find(library, "workbook_new", api.workbook_new, missing);
            KvnPartLibrary::Find(library, "workbook_new_opt", api.workbook_new_opt, missing);
            KvnPartLibrary::Find(library, "workbook_add_worksheet", api.workbook_add_worksheet, missing);
            KvnPartLibrary::Find(library, "workbook_add_format", api.workbook_add_format, missing);
            KvnPartLibrary::Find(library, "workbook_close", api.workbook_close, missing);
            KvnPartLibrary::Find(library, "worksheet_write_string", api.worksheet_write_string, missing);
            KvnPartLibrary::Find(library, "worksheet_write_number", api.worksheet_write_number, missing);
            KvnPartLibrary::Find(library, "worksheet_set_row", api.worksheet_set_row, missing);
            KvnPartLibrary::Find(library, "worksheet_set_column", api.worksheet_set_column, missing);
            KvnPartLibrary::Find(library, "worksheet_merge_range", api.worksheet_merge_range, missing);
            KvnPartLibrary::Find(library, "worksheet_insert_image_buffer_opt",
                                 api.worksheet_insert_image_buffer_opt, missing);
            KvnPartLibrary::Find(library, "worksheet_set_h_pagebreaks", api.worksheet_set_h_pagebreaks,
                                 missing);
            KvnPartLibrary::Find(library, "lxw_strerror", api.lxw_strerror, missing);
            KvnPartLibrary::Find(library, "format_set_font_name", api.format_set_font_name, missing);
            KvnPartLibrary::Find(library, "format_set_font_size", api.format_set_font_size, missing);
            KvnPartLibrary::Find(library, "format_set_bold", api.format_set_bold, missing);
            KvnPartLibrary::Find(library, "format_set_italic", api.format_set_italic, missing);
            KvnPartLibrary::Find(library, "format_set_underline", api.format_set_underline, missing);
            KvnPartLibrary::Find(library, "format_set_font_color", api.format_set_font_color, missing);
            KvnPartLibrary::Find(library, "format_set_pattern", api.format_set_pattern, missing);
            KvnPartLibrary::Find(library, "format_set_bg_color", api.format_set_bg_color, missing);
            KvnPartLibrary::Find(library, "format_set_align", api.format_set_align, missing);
            KvnPartLibrary::Find(library, "format_set_text_wrap", api.format_set_text_wrap, missing);
            KvnPartLibrary::Find(library, "format_set_left", api.format_set_left, missing);
            KvnPartLibrary::Find(library, "format_set_top", api.format_set_top, missing);
            KvnPartLibrary::Find(library, "format_set_right", api.format_set_right, missing);
            KvnPartLibrary::Find(library, "format_set_bottom", api.format_set_bottom, missing);
        });
}
