#pragma once

#include "reports/tmpKvnPrintoutForm.h"

#include <memory>

class QLineEdit;
class TdmDokumentyKsiegowe;
class TKvnDataSumDataSet;
class TKvnOpenDataObject;
class TKvnRadioGroup;

// The group of an account in the per-account summary: the sum template with each '?' taking the
// symbol's character there, no longer than the symbol; empty without a template.
QString FragmentKonta(const QString& ASymbol, const QString& ASzablonSum);

// What the journal voucher printout is opened on: the caller's accounting module and the document.
struct TKontekstDrukuPK {
    static constexpr const char* Opis = "dokument i moduł dokumentów księgowych";
    TdmDokumentyKsiegowe* Dokumenty = nullptr;
    int Dokument = 0;
    // Argument 3 the document key; the parameter object the caller's accounting module.
    static TKontekstDrukuPK ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Drukowanie polecenia księgowania": the postings of one document as a journal voucher, plain
// (PK), summed by source-document symbol (PKS), by operation text (PKO) or per account (SUM).
// Opened with the arguments of the printouts (the report list, empty: all, its extra key and its
// name) on the context above. It reads through a module of its own, so printing leaves the
// caller's rows where they are.
class TprnPK : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnPK(QWidget* parent = nullptr);
    ~TprnPK() override;

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void AfterChangeReport() override;

    // Opens the document and its lines for the report of that type and, for SUM, fills Sumy.
    void PrzygotujRaport(const QString& ATyp);

    TdmDokumentyKsiegowe* Modul() const { return FdmDokumentyKsiegowe.get(); }
    TKvnDataSumDataSet* Sumy() const { return FSumy; }

    QLineEdit* Szablon = nullptr;
    TKvnRadioGroup* Zakres = nullptr;
    QLineEdit* SzablonSum = nullptr;
    QWidget* tsWarunki = nullptr;

private:
    void WypelnijSumy();

    TdmDokumentyKsiegowe* FdmPK = nullptr;
    std::unique_ptr<TdmDokumentyKsiegowe> FdmDokumentyKsiegowe;
    std::unique_ptr<TKvnOpenDataObject> FOpenDataObject;
    TKvnDataSumDataSet* FSumy = nullptr;
    int FKluczDokumentu = 0;
};
