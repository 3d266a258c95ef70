#pragma once

#include "reports/export/RptExportFilter.h"

// PDF through the engine's page painter; the file may be opened at once by the desktop's program.
class RptPdfExport : public RptExportFilter {
public:
    // When the desktop has no program for PDF the user is told where the file was saved.
    bool OpenAfterExport = true;

    // Back to what a file export from a window asks: no name, the dialog, opened afterwards.
    void Reset();

    QString NameFilter() const override { return QStringLiteral("Plik PDF (*.pdf)"); }
    QString DefaultExtension() const override { return QStringLiteral("pdf"); }

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
    void Finished(const QString& fileName) override;
};
