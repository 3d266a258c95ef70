#include "accounting/dRejestryVAT.h"

#include "accounting/dDokumentyKsiegowe.h"

TdmRejestryVAT::TdmRejestryVAT(TdmDokumentyKsiegowe* dmDokumentyKsiegowe)
    : QObject(dmDokumentyKsiegowe), FdmDokumentyKsiegowe(dmDokumentyKsiegowe) {}
