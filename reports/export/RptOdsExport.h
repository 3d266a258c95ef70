#pragma once

#include "reports/export/RptOdfExport.h"

// The OpenOffice spreadsheet (.ods): one sheet per page.
class RptOdsExport : public RptOdfExport {
public:
    RptOdsExport() : RptOdfExport(Kind::Spreadsheet) {}
};
