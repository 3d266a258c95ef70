#pragma once

#include <QObject>

class TdmDokumentyKsiegowe;

// The VAT registers of the documents of one accounting-documents module, which creates and owns
// it; it reads the current document through that module.
class TdmRejestryVAT : public QObject {
    Q_OBJECT

public:
    explicit TdmRejestryVAT(TdmDokumentyKsiegowe* dmDokumentyKsiegowe);

    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe; }

private:
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe;
};
