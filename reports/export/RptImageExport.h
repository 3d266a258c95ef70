#pragma once

#include "reports/export/RptExportFilter.h"

#include <QByteArray>

// One picture per page (BMP, JPEG, TIFF), drawn by the page painter; page n is written to the
// file name with "_n" before the extension.
class RptImageExport : public RptExportFilter {
public:
    // format: a format Qt's image writer knows ("BMP", "JPEG", "TIFF"); extension without the dot.
    RptImageExport(const QByteArray& format, const QString& extension, const QString& description);

    int Dpi = 96;

    QString NameFilter() const override;
    QString DefaultExtension() const override { return m_extension; }

    // The file of a page (from 1).
    static QString PageFileName(const QString& fileName, int page);

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;

private:
    QByteArray m_format;
    QString m_extension;
    QString m_description;
};
