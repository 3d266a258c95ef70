#pragma once

#include "platform/office/KvnTableFile.h"
#include "platform/os/KvnPartLibrary.h"

#include <QStringList>
#include <freexl.h>

// FreeXL opened by name (libfreexl.so.1) at the first spreadsheet read.
// clang-format off
#define KVN_FREEXL_FUNCTIONS(F) \
    F(freexl_open) \
    F(freexl_close) \
    F(freexl_get_info) \
    F(freexl_get_worksheet_name) \
    F(freexl_select_active_worksheet) \
    F(freexl_worksheet_dimensions) \
    F(freexl_get_cell_value)
// clang-format on

struct KvnFreeXl {
    KVN_FREEXL_FUNCTIONS(KVN_LIBRARY_FUNCTION)

    static const KvnFreeXl& Api();
};

// An Excel 97-2003 workbook (.xls) read only, one sheet at a time. With the header switch the
// first row names the columns (an empty or repeated name, and every name without the switch, is
// F and the column's number from 1). A column whose cells are all numbers is a number column,
// all dates a date (or date-time) column, anything else text; numbers in a text column read as
// their shortest exact text. Raises EKvnError when the file cannot be read.
class KvnXls final : public KvnTableFile {
public:
    explicit KvnXls(const QString& path);
    ~KvnXls() override;
    KvnXls(const KvnXls&) = delete;
    KvnXls& operator=(const KvnXls&) = delete;

    const QStringList& SheetNames() const { return m_sheets; }
    // Makes the named sheet the table; EKvnError when the workbook has no such sheet.
    void SelectSheet(const QString& name, bool headerRow);
    const QString& Sheet() const { return m_sheet; }

    const std::vector<KvnTableColumn>& Columns() const override { return m_columns; }
    void Fill(KvnRowLoader& loader) const override;

private:
    const void* m_handle = nullptr;
    QStringList m_sheets;
    QString m_sheet;
    unsigned m_rows = 0;
    unsigned short m_columnCount = 0;
    unsigned m_firstRow = 0;
    std::vector<KvnTableColumn> m_columns;
};
