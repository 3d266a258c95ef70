#include "reports/export/RptExportFilters.h"

#include "reports/export/RptOdsExport.h"
#include "reports/export/RptOdtExport.h"

RptExportFilters::RptExportFilters()
    : PDFExport(std::make_unique<RptPdfExport>()), HTMLExport(std::make_unique<RptHtmlExport>()),
      XLSExport(std::make_unique<RptXlsxExport>()), XMLExport(std::make_unique<RptExcelXmlExport>()),
      DBFExport(std::make_unique<RptDbfExport>()), CSVExport(std::make_unique<RptCsvExport>()),
      RTFExport(std::make_unique<RptRtfExport>()), TextExport(std::make_unique<RptTxtExport>()),
      ODSExport(std::make_unique<RptOdsExport>()), ODTExport(std::make_unique<RptOdtExport>()),
      BMPExport(std::make_unique<RptImageExport>("BMP", QStringLiteral("bmp"), QStringLiteral("Obraz BMP"))),
      JPEGExport(
          std::make_unique<RptImageExport>("JPEG", QStringLiteral("jpg"), QStringLiteral("Obraz JPEG"))),
      TIFFExport(
          std::make_unique<RptImageExport>("TIFF", QStringLiteral("tif"), QStringLiteral("Obraz TIFF"))) {}

RptExportFilters::~RptExportFilters() = default;
