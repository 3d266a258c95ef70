#pragma once

#include "platform/core/KvnError.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "testsupport/SpreadsheetCells.h"

#include <QFile>
#include <QRegularExpression>
#include <libxml/parser.h>
#include <zip.h>

// Three pages: a page header over two columns, an empty line under it, then rows of a town, an
// empty column and an amount.
struct ExportFixture {
    KvnDataSet dataSet;
    RptDataSource source{QStringLiteral("Wiersze"), &dataSet};
    RptReport report;
    ExportFixture() {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= 60; ++i)
            rows.push_back({i == 1 ? QStringLiteral("Łódź") : QStringLiteral("Miasto %1").arg(i), "12,50"});
        FillDataSet(dataSet, {"MIASTO:s", "KWOTA:s"}, rows);
        report.AddDataSource(&source);
        report.LoadFromText(QStringLiteral(R"X(<report name="Eksport"><page>
            <band kind="pageheader" name="PH" height="15"><text name="Naglowek" width="60" bold="true">Strona [Page]</text></band>
            <band kind="masterdata" name="MD" source="Wiersze" height="10">
              <text name="Miasto" width="40" height="10" frame="lrtb">[Wiersze.MIASTO]</text>
              <text name="Pusty" left="40" height="10"></text>
              <text name="Kwota" left="60" width="30" height="10" halign="right">[Wiersze.KWOTA]</text>
            </band></page></report>)X"));
        report.PrepareReport();
    }
    const RptPreparedReport& Pages() const { return report.PreparedPages(); }
};

inline QByteArray ReadFile(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One member of a ZIP file (an office document), empty when missing.
using spreadsheet_cells::ZipEntry;

// The bytes are one sound XML document.
inline bool WellFormed(const QByteArray& xml) {
    xmlDoc* doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR);
    xmlFreeDoc(doc);
    return doc != nullptr;
}
