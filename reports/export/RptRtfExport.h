#pragma once

#include "reports/export/RptExportFilter.h"

// A Word document in RTF: a table per page at the grid's widths, pictures as PNG, the page headers
// and footers as the text they are.
class RptRtfExport : public RptExportFilter {
public:
    QString NameFilter() const override { return QStringLiteral("Dokument RTF (*.rtf)"); }
    QString DefaultExtension() const override { return QStringLiteral("rtf"); }

    // The text with RTF's special characters escaped and anything beyond ASCII as \u.
    static QByteArray Escaped(const QString& text);

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
};
