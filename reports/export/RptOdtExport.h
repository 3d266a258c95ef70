#pragma once

#include "reports/export/RptOdfExport.h"

// The OpenOffice text document (.odt): one table per page.
class RptOdtExport : public RptOdfExport {
public:
    RptOdtExport() : RptOdfExport(Kind::Text) {}
};
