#pragma once

#include "reports/export/RptCsvExport.h"
#include "reports/export/RptDbfExport.h"
#include "reports/export/RptExcelXmlExport.h"
#include "reports/export/RptHtmlExport.h"
#include "reports/export/RptImageExport.h"
#include "reports/export/RptOdfExport.h"
#include "reports/export/RptPdfExport.h"
#include "reports/export/RptRtfExport.h"
#include "reports/export/RptTxtExport.h"
#include "reports/export/RptXlsxExport.h"

#include <memory>

// The file exports a printout window offers: one filter of each kind, made together and kept for
// the window's life, so that each remembers the file and options it was last given.
struct RptExportFilters {
    RptExportFilters();
    ~RptExportFilters();
    RptExportFilters(const RptExportFilters&) = delete;
    RptExportFilters& operator=(const RptExportFilters&) = delete;

    std::unique_ptr<RptPdfExport> PDFExport;
    std::unique_ptr<RptHtmlExport> HTMLExport;
    std::unique_ptr<RptXlsxExport> XLSExport;
    std::unique_ptr<RptExcelXmlExport> XMLExport;
    std::unique_ptr<RptDbfExport> DBFExport;
    std::unique_ptr<RptCsvExport> CSVExport;
    std::unique_ptr<RptRtfExport> RTFExport;
    std::unique_ptr<RptTxtExport> TextExport;
    std::unique_ptr<RptOdfExport> ODSExport;
    std::unique_ptr<RptOdfExport> ODTExport;
    std::unique_ptr<RptImageExport> BMPExport;
    std::unique_ptr<RptImageExport> JPEGExport;
    std::unique_ptr<RptImageExport> TIFFExport;
};
