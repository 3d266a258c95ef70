#pragma once

#include "reports/export/RptExportFilter.h"

// An .xlsx workbook (in place of the binary xls): one sheet of the grid with its fonts, alignment,
// frames and fills, merged cells, pictures as PNG and a row break where each page ends.
class RptXlsxExport : public RptExportFilter {
public:
    QString NameFilter() const override { return QStringLiteral("Skoroszyt Excela (*.xlsx)"); }
    QString DefaultExtension() const override { return QStringLiteral("xlsx"); }

    // Excel's column width (characters) and row height (points) of grid measures in millimetres.
    static double ColumnChars(double mm);
    static double RowPoints(double mm);

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
};
