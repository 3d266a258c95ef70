#pragma once

#include "reports/export/RptExportFilter.h"

// Plain text in Windows-1250: the grid's texts in columns padded with spaces, without frames, empty
// lines or columns that are empty throughout.
class RptTxtExport : public RptExportFilter {
public:
    QString NameFilter() const override { return QStringLiteral("Plik tekstowy (*.txt)"); }
    QString DefaultExtension() const override { return QStringLiteral("txt"); }

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
};
