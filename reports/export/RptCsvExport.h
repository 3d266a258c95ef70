#pragma once

#include "reports/export/RptExportFilter.h"

// CSV in Windows-1250: a line per grid row, ";" between columns, quotes only where a value holds a
// separator, a quote or a line break.
class RptCsvExport : public RptExportFilter {
public:
    QString NameFilter() const override { return QStringLiteral("Plik CSV (*.csv)"); }
    QString DefaultExtension() const override { return QStringLiteral("csv"); }

    static QString Quoted(const QString& value);

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
};
