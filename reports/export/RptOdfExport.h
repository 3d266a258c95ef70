#pragma once

#include "reports/export/RptExportFilter.h"

class RptTextGrid;

// The OpenOffice documents of the grid: a spreadsheet with one sheet per page or a text document
// with one table per page; fonts, frames, fills (the background) and pictures as PNG.
class RptOdfExport : public RptExportFilter {
public:
    enum class Kind { Spreadsheet, Text };
    explicit RptOdfExport(Kind kind) : m_kind(kind) {}

    QString NameFilter() const override;
    QString DefaultExtension() const override;

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;

private:
    QString MimeType() const;
    Kind m_kind;
};
