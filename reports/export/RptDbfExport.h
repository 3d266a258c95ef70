#pragma once

#include "reports/export/RptExportFilter.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// A dBase III table in the Windows-1250 code page: one character field per grid column (KOL1,
// KOL2, …), one record per grid row that holds any text.
class RptDbfExport : public RptExportFilter {
public:
    QString NameFilter() const override { return QStringLiteral("Tabela dBase (*.dbf)"); }
    QString DefaultExtension() const override { return QStringLiteral("dbf"); }

    // The code-page byte of Windows-1250 (Eastern European Windows) in the header.
    static constexpr char CodePageByte = char(0xC8);

    // The whole table of the records given, fields as wide as their widest value.
    static QByteArray Table(const std::vector<QStringList>& records, int fieldCount);

protected:
    void Write(const RptPreparedReport& pages, const QString& fileName) override;
};
