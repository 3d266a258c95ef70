#pragma once

#include "reports/export/RptExportFilter.h"

// One HTML file: a table of fixed column widths per page, pictures as PNG inside the file, empty
// lines kept, no page background, not centred.
class RptHtmlExport : public RptExportFilter {
public:
    QString NameFilter() const override { return QStringLiteral("Strona internetowa (*.html *.htm)"); }
    QString DefaultExtension() const override { return QStringLiteral("html"); }

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
};
