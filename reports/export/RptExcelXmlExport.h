#pragma once

#include "reports/export/RptExportFilter.h"

// An Excel XML (SpreadsheetML 2003) workbook: one sheet of the grid with its styles, merged cells
// and empty lines kept.
class RptExcelXmlExport : public RptExportFilter {
public:
    QString NameFilter() const override { return QStringLiteral("Arkusz XML Excela (*.xml)"); }
    QString DefaultExtension() const override { return QStringLiteral("xml"); }

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
};
